#pragma once
// A reference to loadable content by its catalogue key. A fresh reference is
// empty and refers to nothing.

#include <string>

namespace platform {

struct AssetRef {
  AssetRef() = default;
  explicit AssetRef(std::string k) : key(std::move(k)) {}

  bool RuntimeKeyIsValid() const { return !key.empty(); }
  friend bool operator==(const AssetRef&, const AssetRef&) = default;

  std::string key;
};

// What a load asks for; a load of another kind than the asset's fails.
enum class AssetKind { Prefab, Material, Texture, AudioClip };

}  // namespace platform
