/*
 * Keeps the list of known tags and a fixed table of 32 layer names, and turns layer names into
 * indices and bit masks.
 */
#include "platform/core/Tags.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace platform {

TagRegistry::TagRegistry()
    : tags_{"Untagged",   "Respawn", "Finish",        "EditorOnly",
            "MainCamera", "Player",  "GameController"} {}

void TagRegistry::Add(std::string_view tag) {
  if (tag.empty()) {
    log::Error("An empty tag cannot be registered");
    return;
  }
  // Adding a known tag again changes nothing, so the list holds no duplicates.
  if (!Contains(tag)) tags_.emplace_back(tag);
}

bool TagRegistry::Contains(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// Slots not set here, such as 3, stay empty, which marks a layer as unnamed.
LayerRegistry::LayerRegistry() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

void LayerRegistry::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    log::Error("Layer " + std::to_string(layer) + " is out of range 0-31; name not set");
    return;
  }
  names_[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& LayerRegistry::LayerToName(int layer) const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string kNone;
  if (layer < 0 || layer >= kCount) return kNone;
  return names_[static_cast<size_t>(layer)];
}

int LayerRegistry::NameToLayer(std::string_view name) const {
  // Without this check an empty name would match the first unnamed slot. If two layers share a
  // name, the lower index is returned.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names_[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

uint32_t LayerRegistry::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    // "Water" and "UI" give bits 4 and 5, so the mask is 16 + 32 = 48. The unsigned 1 keeps the
    // shift valid for layer 31.
    if (layer >= 0) mask |= 1u << static_cast<unsigned>(layer);
  }
  return mask;
}

}  // namespace platform
