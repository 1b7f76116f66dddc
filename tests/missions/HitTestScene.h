#pragma once
// The mission scene with what hits and pickups need besides: the game's
// tags, the finish slow motion, the pickup notices and checkpoint texts of the
// screens, and a content loader whose police prefab is a test car with the
// real police health part. Cars here float (no gravity, no downforce), so
// they glide level at the speed they are given.

#include <string>

#include "content/DataLoader.h"
#include "missions/SlowmoController.h"
#include "platform/assets/AssetLoader.h"
#include "platform/physics/Rigidbody.h"
#include "tests/missions/MissionTestScene.h"

namespace testing_support {

struct HitScene {
  HitScene();

  // The player car with the player's hit reactions.
  platform::GameObject& AddPlayer(const platform::Vec3& position);
  // A racer with the racers' hit reactions.
  platform::GameObject& AddRacer(const std::string& name, const platform::Vec3& position);
  // A police car spawned through the content loader and listed in the session.
  platform::GameObject& SpawnCop(const platform::Vec3& position);
  // A static trigger box standing on the ground at `position`.
  platform::GameObject& AddVolume(const std::string& name, const char* tag,
                                  const platform::Vec3& position, const platform::Vec3& size);

  static platform::Rigidbody& Body(platform::GameObject& vehicle);
  static game::NPC_Status& Status(platform::GameObject& vehicle);
  // What the health bar of an opponent reads.
  static float Health(platform::GameObject& vehicle);
  double GameTime() const { return s.h.runtime.clock().time; }

  MissionScene s;
  Harness& h;
  platform::AssetLoader& assets;
  game::DataLoader* loader = nullptr;
  game::SlowmoController* slowmo = nullptr;
  // Extra parts on police cars built after this is set: a second box at
  // the chassis' place, so a ram meets two parts at once.
  bool copsWithBumper = false;
};

}  // namespace testing_support
