/*
 * Builds a small gameplay scene for mission tests and adds cars to it on demand. The constructor
 * creates the events object, the mission and the screens, selects the mission in the shared
 * GameManager session and records raised events by name. AddVehicle makes the bare car; AddPlayer,
 * AddRacer and AddCop call it and then enter the car in the session, which is how it becomes more
 * than scenery. The remaining methods read back a car's parts or the text of a race table row.
 */
#include "tests/missions/MissionTestScene.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/WheelCollider.h"

namespace testing_support {

using platform::GameObject;
using platform::Runtime;
using platform::Vec3;

namespace {

platform::Text& AddText(Harness& h, GameObject& parent, const char* name) {
  return h.Create(name, &parent.transform()).AddComponent<platform::Text>();
}

}  // namespace

// The initialisers follow the member order in the header: physics needs h to exist already. There
// `raised` also comes before h, so it is destroyed after the harness and the callbacks can still
// write to it during teardown.
MissionScene::MissionScene()
    : physics(h.runtime.AddModule<platform::PhysicsWorld>(h.runtime)),
      session(game::GameManager::instance()),
      teaseFace(std::make_shared<platform::Texture>("tease", 64, 64)),
      sadFace(std::make_shared<platform::Texture>("sad", 64, 64)),
      aggressiveFace(std::make_shared<platform::Texture>("aggressive", 64, 64)) {
  session->playerName = "Ana";

  globals = &h.Create("Globle Events").AddComponent<game::GlobleEvents>();
  game::GlobleEventsData& g = globals->globleEventsData;
  // The callbacks capture `this`, so the scene must stay at its address. The prefixes separate
  // events that exist twice: onBusted is on both the global object and the mission, and a test can
  // tell which was raised, and in what order.
  g.onStartRaceMissions.AddListener([this] { raised.push_back("global race start"); });
  g.onStartCopMissions.AddListener([this] { raised.push_back("global chase start"); });
  g.onBusted.AddListener([this] { raised.push_back("global busted"); });
  g.onEvadeCop.AddListener([this] { raised.push_back("global evaded"); });
  g.onMisisonFail.AddListener([this] { raised.push_back("global fail"); });
  g.onCompleteRaceMissions.AddListener([this] { raised.push_back("global race complete"); });

  Runtime::BuildScope scope(h.runtime);  // fields first, as scene data sets them

  GameObject& waypoints = h.Create("Waypoints");
  // Earlier waypoints lie far off, so a ranking towards any but the last would differ.
  h.Create("Waypoint 0", &waypoints.transform()).transform().SetPosition(Vec3(0, 0, -400));
  h.Create("Waypoint 1", &waypoints.transform()).transform().SetPosition(Vec3(400, 0, 0));
  // Created after the two waypoints, which makes it the last child of the container.
  finish = &h.Create("Finish", &waypoints.transform());

  mission = &h.Create("Mission").AddComponent<game::MissionsManager>();
  mission->missionName = "Sprint";
  mission->missionID = 2;
  mission->AiVehicleWaypoints = waypoints;
  mission->events.onBusted.AddListener([this] { raised.push_back("mission busted"); });
  mission->events.onEvadeCop.AddListener([this] { raised.push_back("mission evaded"); });
  mission->events.onMisisonFail.AddListener([this] { raised.push_back("mission fail"); });
  // The scene therefore starts with a mission selected; a test that wants none has to reset this
  // first.
  session->selectedMission_ = mission;

  GameObject& canvas = h.Create("Screens");
  ui = &canvas.AddComponent<game::UiManager>();
  // Iterates over the addresses of the UI's fields, so each pass creates a panel and stores it in
  // its field. Panels start hidden, so one found active was shown by the code under test or by the
  // test itself.
  for (auto* panel : {&ui->successPanel, &ui->failPanel, &ui->copStatusPanel, &ui->raceStatusPanel,
                      &ui->checkpointsStatusPanel}) {
    GameObject& o = h.Create("Panel", &canvas.transform());
    o.SetActive(false);
    *panel = o;
  }
  ui->failText = AddText(h, canvas, "Fail Text");
  ui->cashPrice = AddText(h, canvas, "Cash Price");
  ui->playerPositionText = AddText(h, canvas, "Player Position");
  for (int row = 0; row < 4; ++row) {
    GameObject& o = h.Create("Row", &canvas.transform());
    // The braces fill rank, name and time in that order, and braced lists are evaluated left to
    // right, so the text objects are created in the same order.
    ui->raceStatus.push_back({AddText(h, o, "Rank"), AddText(h, o, "Name"), AddText(h, o, "Time")});
  }
  // Index 0 gets "Counter 3" and index 2 "Counter 1", so walking the list upwards counts down. All
  // start hidden.
  for (int i = 0; i < 3; ++i) {
    GameObject& o = h.Create("Counter " + std::to_string(3 - i), &canvas.transform());
    o.SetActive(false);
    ui->raceCounterImages.push_back(o.AddComponent<platform::Image>());
  }
  for (auto* bar : {&ui->copVisionBar, &ui->evadeBar}) {
    *bar = h.Create("Bar", &canvas.transform()).AddComponent<platform::Slider>();
  }
  ui->tease = {teaseFace};
  ui->sad = {sadFace};
  ui->aggressive = {aggressiveFace};
}

platform::VehicleController& MissionScene::AddVehicle(const std::string& name,
                                                      const Vec3& position) {
  // This scope ends on return. AddRacer and AddCop therefore open their own around the call, to
  // cover the fields and components they set afterwards.
  Runtime::BuildScope build(h.runtime);
  GameObject& root = h.Create(name);
  root.transform().SetPosition(position);
  auto& body = root.AddComponent<platform::Rigidbody>();
  body.mass = 1200.0f;
  body.useGravity = false;

  GameObject& chassis = h.Create("Chassis", &root.transform());
  chassis.transform().SetLocalPosition(Vec3(0, 0.6f, 0));
  // Centred at height 0.6 and 0.55 tall, the box spans 0.325 to 0.875 above the root, while a
  // wheel at 0.44 with radius 0.34 reaches down to 0.10.
  chassis.AddComponent<platform::BoxCollider>().size = Vec3(1.8f, 0.55f, 4.3f);

  auto& car = root.AddComponent<platform::VehicleController>();
  // Negative x is the left side and positive z the front, giving a track of 1.6 and a wheelbase of
  // 2.7.
  auto wheel = [&](const char* wheelName, float x, float z) {
    GameObject& mount = h.Create(wheelName, &root.transform());
    mount.transform().SetLocalPosition(Vec3(x, 0.44f, z));
    auto& w = mount.AddComponent<platform::WheelCollider>();
    w.radius = 0.34f;
    return &w;
  };
  car.frontLeftWheel = wheel("FrontLeft", -0.8f, 1.35f);
  car.frontRightWheel = wheel("FrontRight", 0.8f, 1.35f);
  car.rearLeftWheel = wheel("RearLeft", -0.8f, -1.35f);
  car.rearRightWheel = wheel("RearRight", 0.8f, -1.35f);
  // Tests compare against this value to show that a car's speed was left alone.
  car.maximumSpeed = 170.0f;
  return car;
}

GameObject& MissionScene::AddPlayer(const Vec3& position) {
  GameObject& player = AddVehicle("Player", position).gameObject();
  // Fills in the record the session already holds, where AddRacer and AddCop make a new one, so
  // selectedPlayerVehicle must be set before this call.
  session->selectedPlayerVehicle->vehicleName_ = "Coupe";
  session->selectedPlayerVehicle->playerVehicle_ = player;
  session->playerVehicles.push_back(session->selectedPlayerVehicle);
  return player;
}

GameObject& MissionScene::AddRacer(const std::string& name, const Vec3& position) {
  Runtime::BuildScope build(h.runtime);
  platform::VehicleController& car = AddVehicle(name, position);
  car.acceptsInput = false;
  GameObject& racer = car.gameObject();
  auto& status = racer.AddComponent<game::NPC_Status>();
  GameObject& tag = h.Create("Tag", &racer.transform());
  status.npcRaceData.nameText = AddText(h, tag, "Name");
  status.npcRaceData.rankText = AddText(h, tag, "Rank");
  status.npcRaceData.npcBehaviour =
      h.Create("Face", &tag.transform()).AddComponent<platform::Image>();
  auto record = std::make_shared<game::AiRacingVehicles>();
  record->vehicleName = name;
  // Read before the push, so the id equals the record's index: 0 for the first racer, 1 for the
  // second.
  record->id = static_cast<int32_t>(session->racingVehicles.size());
  record->racingVehicle = racer;
  session->racingVehicles.push_back(record);
  return racer;
}

GameObject& MissionScene::AddCop(const Vec3& position) {
  Runtime::BuildScope build(h.runtime);
  platform::VehicleController& car = AddVehicle("Police", position);
  car.acceptsInput = false;
  // The race tag's controls stay unset here, unlike in AddRacer.
  car.gameObject().AddComponent<game::NPC_Status>();
  auto record = std::make_shared<game::AiCopVehicles>();
  record->vehicleName = "Patrol";
  // Counted apart from the racers, so a racer and a police car can both have id 0.
  record->id = static_cast<int32_t>(session->copVehicles.size());
  record->copVehicle = car.gameObject();
  session->copVehicles.push_back(record);
  return car.gameObject();
}

game::NPC_RaceData& MissionScene::RaceTag(GameObject& racer) const {
  // The component is dereferenced unchecked: pass only a vehicle from AddRacer or AddCop.
  return racer.GetComponent<game::NPC_Status>()->npcRaceData;
}

platform::VehicleController& MissionScene::Controller(GameObject& vehicle) const {
  return *vehicle.GetComponent<platform::VehicleController>();
}

std::string MissionScene::RowRank(size_t row) const {
  // at() throws for a row past the four that were built, so a wrong index fails the test instead
  // of reading stray memory.
  return ui->raceStatus.at(row).playerRankText->text;
}

std::string MissionScene::RowName(size_t row) const {
  return ui->raceStatus.at(row).playerNameText->text;
}

}  // namespace testing_support
