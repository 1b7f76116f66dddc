#pragma once
// A picture that materials and UI images show.

#include "platform/assets/Asset.h"

namespace platform {

class Texture : public Asset {
 public:
  Texture(std::string name, int w, int h) : Asset(std::move(name)), width(w), height(h) {}

  int width;
  int height;
};

}  // namespace platform
