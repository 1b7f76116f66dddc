#pragma once
// A gameplay scene cut down to what a mission touches: physics, the session,
// the global events object, the in-game screens (panels, status texts, four
// race table rows, three countdown images, the police bars, one sprite per
// mood face) and one mission whose waypoint container ends at the finish, on
// the origin.
// Vehicles are built on demand and registered in the session's lists the way
// the content loader registers spawned ones.

#include <memory>
#include <string>
#include <vector>

#include "ads/GlobleEvents.h"
#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "missions/NPC_Status.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Texture.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/Harness.h"
#include "ui/UiManager.h"

namespace testing_support {

struct MissionScene {
  MissionScene();

  // A car: a Rigidbody that ignores gravity (it stays where it is put), a box
  // chassis, four wheels and a vehicle controller, at `position`.
  platform::VehicleController& AddVehicle(const std::string& name, const platform::Vec3& position);
  // The session's player vehicle (selectedPlayerVehicle and playerVehicles).
  platform::GameObject& AddPlayer(const platform::Vec3& position);
  // Opponents spawned not accepting input, with an NPC_Status whose race tag
  // has its name, rank and face controls; listed in racingVehicles / copVehicles.
  platform::GameObject& AddRacer(const std::string& name, const platform::Vec3& position);
  platform::GameObject& AddCop(const platform::Vec3& position);

  game::NPC_RaceData& RaceTag(platform::GameObject& racer) const;
  platform::VehicleController& Controller(platform::GameObject& vehicle) const;
  // What race table row `row` shows: its rank and name texts.
  std::string RowRank(size_t row) const;
  std::string RowName(size_t row) const;

  std::vector<std::string> raised;  // event names, in order; written by callbacks
  Harness h;
  platform::PhysicsWorld& physics;
  game::GameManager* session;
  game::GlobleEvents* globals;
  game::UiManager* ui;
  game::MissionsManager* mission;
  platform::GameObject* finish;
  std::shared_ptr<platform::Texture> teaseFace;
  std::shared_ptr<platform::Texture> sadFace;
  std::shared_ptr<platform::Texture> aggressiveFace;
};

}  // namespace testing_support
