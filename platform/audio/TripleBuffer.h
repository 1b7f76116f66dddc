#pragma once
// Hands the latest of a stream of values from one thread to another without
// a lock: the writer fills back() and publishes it, the reader takes the
// newest published value with Latest(). Neither ever waits for the other;
// values the reader did not get to in time are skipped.

#include <array>
#include <atomic>
#include <cstdint>

namespace platform {

template <class T>
class TripleBuffer {
 public:
  // Writer side.
  T& back() { return slots_[back_]; }
  void Publish() { back_ = latest_.exchange(back_ | kFresh) & kIndex; }

  // Reader side: the newest published value (the previous one when nothing
  // new came).
  const T& Latest() {
    if ((latest_.load(std::memory_order_acquire) & kFresh) != 0) {
      front_ = latest_.exchange(front_) & kIndex;
    }
    return slots_[front_];
  }

 private:
  static constexpr uint8_t kFresh = 4;
  static constexpr uint8_t kIndex = 3;

  std::array<T, 3> slots_{};
  std::atomic<uint8_t> latest_{1};
  uint8_t back_ = 0;
  uint8_t front_ = 2;
};

}  // namespace platform
