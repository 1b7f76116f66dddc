// The scene manager's active player vehicle: the chase camera follows it, it
// carries the indicators, and the dashboard's buttons act on it.

#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "tests/platform/vehicle/TestCar.h"

namespace {

using platform::DashboardButton;
using platform::IndicatorState;
using platform::VehicleSceneManager;

// A smaller setting than the town: only physics, the scene manager and one car, because nothing
// here has to drive. The scene manager holds the active player vehicle, and indicators and
// dashboard buttons reach a car only through it; the lit state itself lives on the car. The
// fixture leaves that vehicle unset, so tests can first check that requests without one do
// nothing. They then set it directly, or through RegisterPlayerVehicle when the camera should
// follow as well.
struct Dashboard : ::testing::Test {
  Dashboard()
      : physics(h.runtime.AddModule<platform::PhysicsWorld>(h.runtime)),
        scene(h.runtime.AddModule<VehicleSceneManager>()),
        car(testing_support::AddTestCar(h, platform::Vec3(0), 0)) {}

  void Press(DashboardButton::ButtonType type) {
    // A new button for each press, so a toggle cannot depend on anything the button remembers; it
    // has to read the state of the active car.
    DashboardButton button;
    button.buttonType = type;
    button.Press(scene);
  }

  // Built first, since the modules and the car below are created inside its runtime.
  testing_support::Harness h;
  platform::PhysicsWorld& physics;
  VehicleSceneManager& scene;
  platform::VehicleController& car;
};

TEST_F(Dashboard, IndicatorsBelongToTheActivePlayerVehicleOnly) {
  scene.SetActivePlayerIndicators(IndicatorState::Right);
  EXPECT_EQ(car.indicators, IndicatorState::Off) << "no active player vehicle yet";
  EXPECT_EQ(scene.activePlayerIndicators(), IndicatorState::Off);

  scene.activePlayerVehicle = &car;
  scene.SetActivePlayerIndicators(IndicatorState::Left);
  EXPECT_EQ(car.indicators, IndicatorState::Left);
  EXPECT_EQ(scene.activePlayerIndicators(), IndicatorState::Left);

  // No frame runs before the checks, so the manager's reference reads as empty at once instead of
  // pointing at a destroyed car.
  h.runtime.Destroy(&car.gameObject());
  EXPECT_FALSE(scene.activePlayerVehicle);
  EXPECT_EQ(scene.activePlayerIndicators(), IndicatorState::Off);
  // Nothing to compare: the call only has to get through without a vehicle.
  scene.SetActivePlayerIndicators(IndicatorState::Right);  // nothing to light
}

TEST_F(Dashboard, ARegisteredPlayerVehicleIsFollowedByTheMainCamerasChaseCamera) {
  scene.RegisterPlayerVehicle(car);
  EXPECT_EQ(scene.activePlayerVehicle.get(), &car) << "without a camera it still registers";

  // The chase camera sits on the root of the render camera's object.
  platform::GameObject& rig = h.Create("Camera rig");
  auto& chase = rig.AddComponent<platform::VehicleCamera>();
  // The main camera is a child of the rig, so the manager has to go from the camera it knows up to
  // the root to find the chase component.
  platform::GameObject& lens = h.Create("Main camera", &rig.transform());
  scene.activeMainCamera = &lens;
  platform::VehicleController& other = testing_support::AddTestCar(h, platform::Vec3(10, 0, 0), 0);
  // The second car replaces the first as the active one, and this time the camera's target is set
  // with it.
  scene.RegisterPlayerVehicle(other);
  EXPECT_EQ(scene.activePlayerVehicle.get(), &other);
  EXPECT_EQ(chase.target.get(), &other.gameObject());
}

TEST_F(Dashboard, ButtonsToggleIndicatorsAndSwitchTheEngine) {
  Press(DashboardButton::ButtonType::RightIndicator);
  EXPECT_EQ(car.indicators, IndicatorState::Off) << "no active player vehicle yet";

  scene.activePlayerVehicle = &car;
  Press(DashboardButton::ButtonType::RightIndicator);
  EXPECT_EQ(car.indicators, IndicatorState::Right);
  // Pressing the other side while one is lit switches straight over; it does not need an off press
  // first.
  Press(DashboardButton::ButtonType::LeftIndicator);
  EXPECT_EQ(car.indicators, IndicatorState::Left);
  // Pressing the side that is already lit puts it out.
  Press(DashboardButton::ButtonType::LeftIndicator);
  EXPECT_EQ(car.indicators, IndicatorState::Off);
  Press(DashboardButton::ButtonType::HazardLights);
  EXPECT_EQ(car.indicators, IndicatorState::Hazard);
  Press(DashboardButton::ButtonType::IndicatorsOff);
  EXPECT_EQ(car.indicators, IndicatorState::Off);

  // Unlike the indicators these are not toggles: one button stops the engine and another starts
  // it.
  Press(DashboardButton::ButtonType::StopEngine);
  EXPECT_FALSE(car.engineRunning());
  Press(DashboardButton::ButtonType::StartEngine);
  EXPECT_TRUE(car.engineRunning());
}

}  // namespace
