/*
 * Stores how much of a filled image shows, keeping the previous amount when given NaN.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/log/Log.h"

namespace platform {

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) {
    log::Error("Image \"" + name() + "\": fill amount NaN ignored");
    return;
  }
  fillAmount_ = Clamp01(amount);
}

}  // namespace platform
