#pragma once
// Samples a colour from a picker texture at the apply button's rectangle, and builds a grey
// ramp texture beside it. The sampled colour is kept in setColor and lastSetColor.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace game {

class ColorPicker : public platform::Component {
 public:
  static constexpr int kSaturationWidth = 20;

  bool showPicker = false;
  platform::Color setColor;
  std::shared_ptr<platform::Texture> colorPicker;
  platform::Ref<platform::Image> applyColorButton;
  bool clickDown = false;
  platform::Color lastSetColor;
  std::shared_ptr<platform::Texture> displayPicker;  // the texture sampled
  int32_t positionLeft = 0;
  int32_t positionTop = 0;
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  std::shared_ptr<platform::Texture> saturationTexture;  // grey ramp, built at creation
  std::shared_ptr<platform::Texture> styleTexture;
  platform::Vec2 positionOffset{0.0f};
  std::vector<std::shared_ptr<platform::Texture>> colorSamples;

  // Samples from colorSamples[index] from now on and shows the apply button.
  void ChangeColorSample(int32_t index);
  void OnApplyColorButton();

  void OnCreated() override;

  // The pixel at (x, y), y counted from the bottom row as the picker's coordinates are;
  // outside the texture, the nearest edge pixel. Clear for a texture without pixels.
  static platform::Color PixelAt(const platform::Texture& texture, int x, int y);
  // A texture `width` wide whose every column runs from black in the top row towards white,
  // 1 / height brighter a row.
  static std::shared_ptr<platform::Texture> GreyRamp(int width, int height);
};

}  // namespace game
