#pragma once
// A shared asset (material, texture, audio clip, scene-object template).
// Assets are shared: every user of a loaded asset sees the same object, so
// recolouring a material recolours every renderer that uses it.

#include <string>

namespace platform {

class Asset {
 public:
  explicit Asset(std::string name = "") : name(std::move(name)) {}
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  std::string name;
};

}  // namespace platform
