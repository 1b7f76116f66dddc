#pragma once
// The skins of one vehicle model and the one it shows. A skin is a list of renderer-material
// pairs; putting it on sets each listed renderer's material and leaves the others alone. The
// stored choices (the global colour id, the per-vehicle bought colours, the per-model stock-skin
// key) decide which skin the garage restores.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ModelsSkinsRecord.h"
#include "core/PlayerVehiclesRecord.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

struct SkinsMeshData {
  platform::Ref<platform::MeshRenderer> meshRenderer;
  std::shared_ptr<platform::Material> material;
};

// A texture skin, the stock skin or the default skin. The name is also its save key.
struct PlayerSkins {
  std::string name;
  int32_t id = 0;
  std::vector<SkinsMeshData> meshData;
};

// A paintable skin: the garage recolours its materials.
struct PlayerColorSkins {
  std::string name;
  int32_t id = 0;
  std::vector<SkinsMeshData> meshData;
};

class ModelSkinsManager : public platform::Component {
 public:
  PlayerSkins stockSkin;    // the factory look; its name is the model's stock-skin key
  PlayerSkins defaultSkin;  // what ApplyDefaultSkin puts on
  std::vector<PlayerSkins> skinMaterials;        // texture skins
  std::vector<PlayerColorSkins> colorMaterials;  // colour skins
  ModelsSkinsRecord skinsRecord;
  PlayerVehiclesRecord vehiclesRecord;

  // Picks the default skin's pairs from the stored choice; puts nothing on.
  void UpdateDefaultSkin();
  void ApplyDefaultSkin();
  void ApplyStockSkin();
  // Colour skins are searched before texture skins. An id or name no skin carries changes
  // nothing. The first application of a skin marks its key.
  void ApplySkinById(int32_t skinId);
  void ApplySkinOnPlayer(const std::string& skinName);
  // Shows the skin; remembers it as the last applied only when it was applied before.
  void TestSkinOnPlayer(int32_t skinId);
  // Texture skins first; 0 for an unknown name.
  int32_t GetSkinId(const std::string& skinName) const;

  void OnFirstTick() override;

 private:
  // The skin's name and pairs, or null.
  struct Found {
    const std::string* name = nullptr;
    const std::vector<SkinsMeshData>* meshData = nullptr;
  };
  Found FindById(int32_t skinId) const;
  Found FindByName(const std::string& skinName) const;
  void Apply(const Found& skin, const std::string& selectedName);
};

// Sets each pair's renderer's material, in list order.
void PutOn(const std::vector<SkinsMeshData>& meshData);

}  // namespace game
