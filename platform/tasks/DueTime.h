#pragma once

namespace platform {

// Game times are sums of 32-bit frame steps: a wait or call that falls due
// within rounding of a frame's time is due in that frame.
inline bool IsDue(double due, double now) {
  return due <= now + 1e-6;
}

}  // namespace platform
