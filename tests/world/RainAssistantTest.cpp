// The rain's assistant: two seconds on the car as the loader hung it, then
// free of it, following the car horizontally at the rain's own height.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SpawnedRecords.h"
#include "platform/core/Runtime.h"
#include "tests/support/Harness.h"
#include "world/RainAssistant.h"

namespace {

using platform::Vec3;

TEST(RainAssistant, LetsGoOfTheCarAfterTwoSecondsAndFollowsItOnlyHorizontally) {
  testing_support::Harness h;
  game::GameManager* session = game::GameManager::instance();
  ASSERT_NE(session, nullptr);
  platform::GameObject& car = h.Create("Car");
  car.transform().SetPosition(Vec3(10, 1, 20));
  session->selectedPlayerVehicle->playerVehicle_ = &car;
  platform::GameObject& rain = h.Create("Rain", &car.transform());
  // The car stands at height 1, so this offset hangs the rain at 1 + 9.5 = 10.5 in the world, and
  // 6.5 away from the car in z.
  rain.transform().SetLocalPosition(Vec3(0, 9.5f, 6.5f));
  auto& assistant = rain.AddComponent<game::RainAssistant>();

  h.RunSeconds(1.9f);
  EXPECT_EQ(rain.transform().parent(), &car.transform()) << "still on the car";
  EXPECT_FALSE(assistant.playerVehicle);
  // Takes the total to 2.1 s, just past the release. The 6.5 in z is gone by then, since following
  // sets x and z to the car's.
  h.RunSeconds(0.2f);
  EXPECT_EQ(rain.transform().parent(), nullptr);
  EXPECT_EQ(assistant.playerVehicle.get(), &car);
  EXPECT_EQ(rain.transform().position(), Vec3(10, 10.5f, 20)) << "over the car, at its own height";

  // The car rises from 1 to 4 here, but the rain must keep its 10.5.
  car.transform().SetPosition(Vec3(-5, 4, 3));
  h.RunFrames(1);
  EXPECT_EQ(rain.transform().position(), Vec3(-5, 10.5f, 3));
}

TEST(RainAssistant, WithoutACarTheRainStaysWhereItIs) {
  testing_support::Harness h;
  platform::GameObject& rain = h.Create("Rain");
  rain.transform().SetPosition(Vec3(0, 20, 0));
  auto& assistant = rain.AddComponent<game::RainAssistant>();
  // Runs past the two-second mark, so the missing car is met at the release too.
  h.RunSeconds(3.0f);
  EXPECT_FALSE(assistant.playerVehicle);
  EXPECT_EQ(rain.transform().position(), Vec3(0, 20, 0));
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

}  // namespace
