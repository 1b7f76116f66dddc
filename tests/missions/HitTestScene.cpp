/*
 * Sets up a mission scene whose cars can touch finish lines, checkpoints, furniture and pickups,
 * and supplies the cars and trigger volumes for it. The constructor fills the screen references
 * first, then registers a police prefab and names it in a one-entry catalogue held by the content
 * loader. Players, racers and volumes are built directly within a build scope. A police car
 * instead goes from catalogue to prefab to session list, which takes frames to run, so spawning
 * one advances the scene.
 */
#include "tests/missions/HitTestScene.h"

#include <memory>

#include "core/GameTags.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/VehicleParts.h"

namespace testing_support {

using platform::GameObject;
using platform::Runtime;
using platform::Vec3;

namespace {

constexpr char kCopPrefab[] = "test/cop";

// Clears the downforce only; gravity is not touched here.
void Float(platform::VehicleController& car) {
  car.downForce = 0.0f;
}

}  // namespace

// `h` and `assets` are bound from members declared before them, so the order `s`, `h`, `assets` in
// the struct has to stay.
HitScene::HitScene() : h(s.h), assets(h.runtime.AddModule<platform::AssetLoader>(h.runtime)) {
  game::RegisterGameTags(h.runtime);
  Runtime::BuildScope scope(h.runtime);
  slowmo = &h.Create("SlowmoController").AddComponent<game::SlowmoController>();

  game::UiManager& ui = *s.ui;
  GameObject& screens = ui.gameObject();
  // The loop walks pointers to the manager's own fields, so assigning through `notice` fills the
  // field itself. The notices start inactive, which lets a test tell when a pickup shows one.
  for (auto* notice : {&ui.Coins2xImage, &ui.Coins4xImage, &ui.Coins6xImage, &ui.Coins8xImage,
                       &ui.Coins10xImage, &ui.Coins2xPartical, &ui.Coins4xPartical}) {
    GameObject& o = h.Create("Notice", &screens.transform());
    o.SetActive(false);
    *notice = o;
  }
  ui.collectedCheckpoints =
      h.Create("Collected", &screens.transform()).AddComponent<platform::Text>();
  ui.requiredCheckpointsText =
      h.Create("Required", &screens.transform()).AddComponent<platform::Text>();
  ui.destroyedCopVehiclesText =
      h.Create("Destroyed", &screens.transform()).AddComponent<platform::Text>();

  // The factory captures `this` and runs at each instantiation, so it reads `copsWithBumper` at
  // that time, and the scene must stay in place while cars can still be spawned.
  assets.RegisterPrefab(kCopPrefab, [this](Runtime& rt) -> GameObject& {
    platform::VehicleController& car = s.AddVehicle("Police", Vec3(0.0f));
    Float(car);
    car.acceptsInput = false;
    GameObject& cop = car.gameObject();
    if (copsWithBumper) {
      GameObject& bumper = h.Create("Bumper", &cop.transform());
      bumper.transform().SetLocalPosition(Vec3(0, 0.6f, 0));
      bumper.AddComponent<platform::BoxCollider>().size = Vec3(1.0f, 0.3f, 4.3f);
    }
    cop.AddComponent<game::NPC_Status>();
    game::TagCar(cop, game::tags::kCop);
    game::AddPoliceHealth(rt, cop);
    return cop;
  });
  auto catalogue = std::make_shared<game::GameDataManager>();
  game::AiCopVehiclesData cop;
  cop.name = "Patrol";
  cop.AI_Vehicle = platform::AssetRef(kCopPrefab);
  catalogue->spawningData.AI_CopVehicles = {cop};
  loader = &h.Create("DataLoader").AddComponent<game::DataLoader>();
  loader->dataManager = catalogue;
}

GameObject& HitScene::AddPlayer(const Vec3& position) {
  Runtime::BuildScope scope(h.runtime);
  GameObject& player = s.AddPlayer(position);
  Float(s.Controller(player));
  game::TagCar(player, game::tags::kPlayer);
  game::AddPlayerHitReactions(h.runtime, player);
  return player;
}

GameObject& HitScene::AddRacer(const std::string& name, const Vec3& position) {
  Runtime::BuildScope scope(h.runtime);
  GameObject& racer = s.AddRacer(name, position);
  Float(s.Controller(racer));
  game::AddRacerHitReactions(h.runtime, racer);
  return racer;
}

GameObject& HitScene::SpawnCop(const Vec3& position) {
  GameObject& spawn = h.Create("PoliceSpawn");
  spawn.transform().SetPosition(position);
  platform::LoadHandle handle = loader->instantiateAiPoliceVehicle(0, spawn.transform());
  // Counted after the request, so the wait below relies on the car being listed in a later frame,
  // not during the call.
  const size_t listed = s.session->copVehicles.size();
  h.RunUntil([&] { return s.session->copVehicles.size() > listed; }, 10);
  // The marker goes only after the wait, because the loader was handed its transform as the place
  // to spawn.
  h.runtime.Destroy(&spawn);
  return *handle.Object();
}

GameObject& HitScene::AddVolume(const std::string& name, const char* tag, const Vec3& position,
                                const Vec3& size) {
  Runtime::BuildScope scope(h.runtime);
  GameObject& volume = h.Create(name);
  volume.transform().SetPosition(position);
  volume.SetTag(tag);
  auto& box = volume.AddComponent<platform::BoxCollider>();
  box.isTrigger = true;
  box.size = size;
  // Raises the box by half its height so that its bottom lies at `position`: a height of 4 puts
  // the centre at 2 and the box spans 0 to 4.
  box.center = Vec3(0.0f, size.y * 0.5f, 0.0f);
  return volume;
}

platform::Rigidbody& HitScene::Body(GameObject& vehicle) {
  return *vehicle.GetComponent<platform::Rigidbody>();
}

game::NPC_Status& HitScene::Status(GameObject& vehicle) {
  return *vehicle.GetComponent<game::NPC_Status>();
}

// Works only for a vehicle that has both the status component and a slider set in it; neither is
// checked.
float HitScene::Health(GameObject& vehicle) {
  return Status(vehicle).NPC_data.healthSlider->value();
}

}  // namespace testing_support
