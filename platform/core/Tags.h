#pragma once
// Registered tags and the 32 named layers. A tag must be registered before an
// object can carry it; the game registers its own tags at start.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TagRegistry {
 public:
  TagRegistry();  // the engine's built-in tags: "Untagged", "Respawn", "Finish", "EditorOnly",
                  // "MainCamera", "Player", "GameController"

  void Add(std::string_view tag);
  bool Contains(std::string_view tag) const;
  const std::vector<std::string>& All() const { return tags_; }

 private:
  std::vector<std::string> tags_;
};

class LayerRegistry {
 public:
  static constexpr int kCount = 32;

  LayerRegistry();  // 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"

  void SetName(int layer, std::string name);
  const std::string& LayerToName(int layer) const;  // empty for unnamed or out of range
  int NameToLayer(std::string_view name) const;     // -1 when no layer has the name
  // Mask with the bits of the named layers; unknown names add nothing.
  uint32_t GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace platform
