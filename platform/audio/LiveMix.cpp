/*
 * Publish fills the back frame completely before handing it over; Fill counts frames only once
 * they are rendered.
 */
#include "platform/audio/LiveMix.h"

namespace platform {

void LiveMix::Publish(const AudioMix& mix) {
  framer_.Build(mix, frames_.back());
  frames_.Publish();
}

void LiveMix::Fill(float* out, int frames) {
  renderer_.Render(frames_.Latest(), out, frames);
  framesFilled_.fetch_add(frames, std::memory_order_relaxed);
}

}  // namespace platform
