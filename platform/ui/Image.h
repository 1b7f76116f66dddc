#pragma once
// A picture tinted by its colour. A filled image shows only the part given by
// its fill amount: a bar growing from the left or the bottom, or a clockwise
// sweep from the top.

#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::shared_ptr<Texture> sprite;  // none: a plain rectangle in the colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; NaN is refused with an error line.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform
