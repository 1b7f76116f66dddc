#pragma once
// The start screen's pictures, painted in code: the company's badge (a
// steering wheel on a dark plate) and the game's picture (a car on a road
// into the dusk). Painted once and shared.

#include <memory>

#include "platform/render/Texture.h"

namespace game::scene {

inline constexpr int kStartPictureWidth = 640;
inline constexpr int kStartPictureHeight = 360;

std::shared_ptr<platform::Texture> CompanyPicture();
std::shared_ptr<platform::Texture> GamePicture();

}  // namespace game::scene
