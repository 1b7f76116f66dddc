/*
 * Chooses skins for a vehicle and puts their materials on its renderers. The first tick fills
 * defaultSkin from the saved id without wearing it; ApplyDefaultSkin does that. The other calls
 * look a skin up by id or name, put it on and record the choice through skinsRecord. Lookups for
 * wearing search the colour skins before the texture skins.
 */
#include "garage/ModelSkinsManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"

namespace game {
namespace {

// The first match wins when entries repeat. The result points into the list itself, so it must not
// be kept across a change to that list.
template <class Skins, class Match>
const typename Skins::value_type* FirstOf(const Skins& skins, Match match) {
  auto it = std::find_if(skins.begin(), skins.end(), match);
  return it == skins.end() ? nullptr : &*it;
}

}  // namespace

// Replaces only the first material of each renderer and leaves its other slots alone; a renderer
// without materials gains one, and a pair whose renderer is gone is skipped.
void PutOn(const std::vector<SkinsMeshData>& meshData) {
  for (const SkinsMeshData& pair : meshData) {
    platform::MeshRenderer* renderer = pair.meshRenderer.get();
    if (renderer == nullptr) continue;
    if (renderer->materials.empty()) {
      renderer->materials.push_back(pair.material);
    } else {
      renderer->materials.front() = pair.material;
    }
  }
}

void ModelSkinsManager::OnFirstTick() {
  UpdateDefaultSkin();
}

void ModelSkinsManager::UpdateDefaultSkin() {
  const int32_t id = skinsRecord.GetSelectedSkinID();
  GameManager* session = GameManager::instance();
  const std::string vehicle =
      session != nullptr ? session->selectedPlayerVehicle->vehicleName_ : "";
  // The flag belongs to vehicle and id together: "Truck" with id 4 tests "Truck4", so the same id
  // may be bought for one vehicle and not for another.
  if (vehiclesRecord.GetVehicleColorSkinUnlockStatus(savekeys::ComposeKey(vehicle, id))) {
    platform::log::Info("SelectedSkinId IN SkinManager " + std::to_string(id));
    // Without colour skins, defaultSkin keeps what it held before.
    if (colorMaterials.empty()) return;
    const PlayerColorSkins& first = colorMaterials.front();
    defaultSkin.meshData = first.meshData.empty() ? stockSkin.meshData : first.meshData;
    return;
  }
  // Reached only when that colour flag is not set; an id that no texture skin carries falls back
  // to the stock skin.
  const PlayerSkins* texture =
      FirstOf(skinMaterials, [id](const PlayerSkins& skin) { return skin.id == id; });
  defaultSkin.meshData = texture != nullptr ? texture->meshData : stockSkin.meshData;
}

void ModelSkinsManager::ApplyDefaultSkin() {
  PutOn(defaultSkin.meshData);
}

// Changes the renderers only; the saved skin name stays as it was.
void ModelSkinsManager::ApplyStockSkin() {
  PutOn(stockSkin.meshData);
}

// The result borrows pointers from the skin lists, and a null name means nothing matched. An id
// present in both lists gives the colour skin.
ModelSkinsManager::Found ModelSkinsManager::FindById(int32_t skinId) const {
  if (const auto* colour = FirstOf(
          colorMaterials, [skinId](const PlayerColorSkins& skin) { return skin.id == skinId; })) {
    return {&colour->name, &colour->meshData};
  }
  if (const auto* texture =
          FirstOf(skinMaterials, [skinId](const PlayerSkins& skin) { return skin.id == skinId; })) {
    return {&texture->name, &texture->meshData};
  }
  return {};
}

ModelSkinsManager::Found ModelSkinsManager::FindByName(const std::string& skinName) const {
  if (const auto* colour = FirstOf(colorMaterials, [&skinName](const PlayerColorSkins& skin) {
        return skin.name == skinName;
      })) {
    return {&colour->name, &colour->meshData};
  }
  if (const auto* texture = FirstOf(
          skinMaterials, [&skinName](const PlayerSkins& skin) { return skin.name == skinName; })) {
    return {&texture->name, &texture->meshData};
  }
  return {};
}

void ModelSkinsManager::Apply(const Found& skin, const std::string& selectedName) {
  if (skin.name == nullptr) return;
  const std::string name = *skin.name;
  PutOn(*skin.meshData);
  skinsRecord.SaveSelectedSkin(selectedName);
  // Writing only when the flag is not yet set spares a repeated store write and its log line.
  if (!skinsRecord.GetModelSkinUnlockStatus(name)) skinsRecord.LockUnlockModelSkin(name, 1);
}

void ModelSkinsManager::ApplySkinById(int32_t skinId) {
  const Found skin = FindById(skinId);
  // The test must come before the call, because building the second argument already dereferences
  // the name.
  if (skin.name != nullptr) Apply(skin, *skin.name);
}

// An unknown name gives an empty result, which Apply ignores, so nothing is worn or saved.
void ModelSkinsManager::ApplySkinOnPlayer(const std::string& skinName) {
  Apply(FindByName(skinName), skinName);
}

// Wears the skin without unlocking it. The choice is saved only for a skin already unlocked, so
// trying a locked one leaves the saved name alone.
void ModelSkinsManager::TestSkinOnPlayer(int32_t skinId) {
  const Found skin = FindById(skinId);
  if (skin.name == nullptr) return;
  PutOn(*skin.meshData);
  if (skinsRecord.GetModelSkinUnlockStatus(*skin.name)) skinsRecord.SaveSelectedSkin(*skin.name);
}

// Searches texture skins first, unlike FindByName: a name listed as texture 7 and colour 3 gives
// 7. An unknown name gives 0, the same answer as a skin whose id is 0.
int32_t ModelSkinsManager::GetSkinId(const std::string& skinName) const {
  if (const auto* texture = FirstOf(
          skinMaterials, [&skinName](const PlayerSkins& skin) { return skin.name == skinName; })) {
    return texture->id;
  }
  if (const auto* colour = FirstOf(colorMaterials, [&skinName](const PlayerColorSkins& skin) {
        return skin.name == skinName;
      })) {
    return colour->id;
  }
  return 0;
}

}  // namespace game
