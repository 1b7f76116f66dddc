/*
 * Reads a colour from one pixel of the current source texture and keeps it on the component.
 * Creation takes colorPicker as the first source and builds the grey ramp; ChangeColorSample swaps
 * the source, and OnApplyColorButton turns the button's rectangle into coordinates for PixelAt.
 * Both PixelAt and GreyRamp rely on pixels being stored row by row from the top.
 */
#include "garage/ColorPicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

std::string ColorText(const platform::Color& c) {
  char text[64];
  // snprintf cuts the text to fit the buffer, so very large components shorten the log text
  // instead of overrunning it.
  std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(c.r),
                static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
  return text;
}

// The button's own rectangle: canvas units, its pivot at the origin.
platform::Rect LocalRect(const platform::GameObject& object) {
  const platform::Canvas* canvas = object.GetComponentInParent<platform::Canvas>();
  // A button 200 pixels wide under a scale factor of 2 measures 100 canvas units; without a
  // canvas, pixels are used unchanged.
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  const platform::Rect onCanvas =
      platform::RectTransform::ScreenRectOf(object).Scaled(1.0f / scale);
  platform::Vec2 pivot{0.5f, 0.5f};
  if (const auto* rect = object.GetComponent<platform::RectTransform>()) pivot = rect->pivot;
  // A 160 by 30 button with a centred pivot starts at (-80, -15).
  return {-pivot.x * onCanvas.width, -pivot.y * onCanvas.height, onCanvas.width, onCanvas.height};
}

}  // namespace

void ColorPicker::OnCreated() {
  if (!colorPicker) return;
  displayPicker = colorPicker;
  textureWidth = colorPicker->width;
  textureHeight = colorPicker->height;
  saturationTexture = GreyRamp(kSaturationWidth, textureHeight);
}

void ColorPicker::ChangeColorSample(int32_t index) {
  // A negative index becomes a huge unsigned value, so the one comparison below rejects both ends.
  const auto i = static_cast<size_t>(index);
  if (i >= colorSamples.size()) return;
  displayPicker = colorSamples[i];
  if (applyColorButton) applyColorButton->gameObject().SetActive(true);
}

void ColorPicker::OnApplyColorButton() {
  // Set even when the missing texture or button ends the call before a colour is sampled.
  clickDown = true;
  if (!displayPicker || !applyColorButton) return;
  const platform::Rect rect = LocalRect(applyColorButton->gameObject());
  const platform::Color color = PixelAt(*displayPicker, static_cast<int>(std::trunc(rect.x)),
                                        static_cast<int>(std::trunc(rect.y)));
  setColor = color;
  lastSetColor = color;
  platform::log::Info("Color Pixels " + ColorText(color));
}

platform::Color ColorPicker::PixelAt(const platform::Texture& texture, int x, int y) {
  if (texture.width <= 0 || texture.height <= 0) return platform::Color::clear;
  const auto pixels = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height);
  // Guards the indexing below against a texture whose pixel list is shorter than its stated size.
  if (texture.pixels.size() < pixels) return platform::Color::clear;
  const int column = std::clamp(x, 0, texture.width - 1);
  // y counts from the bottom but storage from the top: with height 128, y 0 reads row 127 and y
  // 127 reads row 0.
  const int rowFromTop = texture.height - 1 - std::clamp(y, 0, texture.height - 1);
  const auto at = static_cast<size_t>(rowFromTop) * static_cast<size_t>(texture.width) +
                  static_cast<size_t>(column);
  return platform::ToColor(texture.pixels[at]);
}

std::shared_ptr<platform::Texture> ColorPicker::GreyRamp(int width, int height) {
  auto ramp = std::make_shared<platform::Texture>("Saturation", width, height);
  if (width <= 0 || height <= 0) return ramp;
  ramp->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row) {
    // Dividing by height keeps the ramp short of white: four rows give 0, 0.25, 0.5 and 0.75.
    const float v = static_cast<float>(row) / static_cast<float>(height);
    const platform::Color32 grey = platform::ToColor32({v, v, v, 1.0f});
    auto first = ramp->pixels.begin() + static_cast<std::ptrdiff_t>(row) * width;
    std::fill(first, first + width, grey);
  }
  return ramp;
}

}  // namespace game
