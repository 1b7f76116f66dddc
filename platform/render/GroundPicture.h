#pragma once
// A camera's kept layers as a picture of the ground around it: drawn from
// the camera's spot straight down with north up, over a square wide enough
// for the camera to turn any way and travel a little, then laid back on the
// ground plane each frame. From the spot it was drawn at the picture is exact
// for whatever height things stand at, since both views share every ray;
// after a short travel only tall things shift, by a small share of a pixel.

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTarget.h"

namespace platform {

class GroundPicture {
 public:
  // Frames in a row with changed contents after which the picture is given
  // up for drawing the layers directly, until they keep still again.
  static constexpr int kBusyFrames = 3;

  // Counts this frame's `contents` (a digest of what the kept layers show);
  // true when the picture must be drawn anew for an eye at `eye` that needs
  // `needed` m of ground either side of the spot under it: none yet, another
  // size, other contents, or the eye too far from where it was drawn.
  bool Stale(const Vec3& eye, float needed, int texels, uint64_t contents);
  // Contents changed on each of the last kBusyFrames frames.
  bool busy() const { return changes_ >= kBusyFrames; }

  // Aims it from `eye` over `reach` m of ground either side, the ground
  // `groundHeight` high, and binds it `texels` a side for drawing, cleared
  // to `background`.
  void BeginDrawing(const Vec3& eye, float reach, int texels, float groundHeight, float nearPlane,
                    float farPlane, const Color& background);

  const Mat4& view() const { return view_; }
  const Mat4& projection() const { return projection_; }
  const Vec3& eye() const { return eye_; }
  float reach() const { return reach_; }
  int texels() const { return texels_; }
  GLuint colour() const { return target_.colour(); }

 private:
  RenderTarget target_{true};
  Vec3 eye_{0.0f};
  float reach_ = 0.0f;
  int texels_ = 0;
  bool drawn_ = false;
  uint64_t drawnContents_ = 0;
  bool counted_ = false;  // lastContents_ holds a frame's
  uint64_t lastContents_ = 0;
  int changes_ = 0;
  Mat4 view_{1.0f};
  Mat4 projection_{1.0f};
};

}  // namespace platform
