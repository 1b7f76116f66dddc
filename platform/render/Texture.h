#pragma once
// A picture that materials and UI images show. Pixels are optional: a
// texture without them (or with fewer than width x height) is drawn white,
// so the material's colour alone shows. Drawing reads the pixels once, the
// first time the texture is drawn.

#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Color.h"

namespace platform {

class Texture : public Asset {
 public:
  Texture(std::string name, int w, int h) : Asset(std::move(name)), width(w), height(h) {}

  int width;
  int height;
  std::vector<Color32> pixels;  // rows from the top, width x height
};

}  // namespace platform
