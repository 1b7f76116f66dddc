// The tag that floats over a vehicle: it faces the main camera, keeps its
// size on screen beyond fullSizeDistance, and hides beyond maxDistance or,
// unless told otherwise, behind the player's car.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "tests/support/Harness.h"
#include "world/FloatingTag.h"

namespace {

using game::FloatingTag;
using platform::Vec3;

// Places a camera, a player's car and a tag in one scene. The member initialisers create the
// objects in declaration order, harness first, and the constructor body then finishes them before
// the first frame runs.
struct FloatingTagScene : ::testing::Test {
  FloatingTagScene() {
    // The tag looks for the main camera, so without this mark it would stay hidden in all of the
    // tests.
    camera.SetTag("MainCamera");
    camera.AddComponent<platform::Camera>();
    tagObject.AddComponent<platform::Canvas>().renderMode =
        platform::Canvas::RenderMode::WorldSpace;
    session.selectedPlayerVehicle->playerVehicle_ = player;
    tag.maxDistance = 150.0f;
    tag.fullSizeDistance = 15.0f;
  }

  // One frame with the tag at `position`.
  bool ShownAt(const Vec3& position) {
    tagObject.transform().SetPosition(position);
    // Visibility is worked out during the frame, so the position must be set before it and the
    // result read after it.
    h.RunFrames(1);
    return tag.shown();
  }

  testing_support::Harness h;
  game::GameManager& session = h.Create("Session").AddComponent<game::GameManager>();
  platform::GameObject& camera = h.Create("Camera");
  platform::GameObject& player = h.Create("Player");
  platform::GameObject& tagObject = h.Create("Tag");
  FloatingTag& tag = tagObject.AddComponent<FloatingTag>();
};

// One placement with two expected answers, so the same list serves both settings of
// hidesBehindPlayer.
struct VisibilityCase {
  std::string what;
  float playerYaw;  // degrees; the camera looks along +Z from the origin
  Vec3 tag;
  bool shown;
  bool shownAnyway;  // by a tag that does not hide behind the player
};

TEST_F(FloatingTagScene, ShowsOnlyNearEnoughTagsAheadOfThePlayerUnlessToldToShowBehindIt) {
  // With the car 8 ahead of the camera, the distance cases show where the distance is measured
  // from: a tag at 150.5 is only 142.5 from the car, yet it is hidden, so the camera counts.
  player.transform().SetPosition({0.0f, 0.0f, 8.0f});
  // Ahead means on the side the car faces. At yaw 0 a tag at z 8.5 is half a unit ahead and one at
  // z 7 is one unit behind. At yaw 90 the car faces +X, so x 20 is ahead and x -20 is behind,
  // however far along Z it lies.
  const std::vector<VisibilityCase> cases{
      {"ahead", 0.0f, {0.0f, 2.4f, 40.0f}, true, true},
      {"just ahead", 0.0f, {2.0f, 2.4f, 8.5f}, true, true},
      {"at the furthest distance", 0.0f, {0.0f, 0.0f, 150.0f}, true, true},
      {"beyond the furthest distance", 0.0f, {0.0f, 0.0f, 150.5f}, false, false},
      {"behind the player, ahead of the camera", 0.0f, {2.0f, 2.4f, 7.0f}, false, true},
      {"ahead of a player turned round", 180.0f, {0.0f, 2.4f, 40.0f}, false, true},
      {"beside a player turned to the right", 90.0f, {20.0f, 2.4f, 8.0f}, true, true},
      {"left of a player turned to the right", 90.0f, {-20.0f, 2.4f, 40.0f}, false, true},
      {"behind the camera and far", 0.0f, {0.0f, 2.4f, -151.0f}, false, false},
  };
  for (const bool hidesBehind : {true, false}) {
    tag.hidesBehindPlayer = hidesBehind;
    for (const VisibilityCase& c : cases) {
      // Set for each case, so no turn carries over from the one before.
      player.transform().SetEulerAngles({0.0f, c.playerYaw, 0.0f});
      EXPECT_EQ(ShownAt(c.tag), hidesBehind ? c.shown : c.shownAnyway)
          << c.what << (hidesBehind ? "" : ", shown behind the player");
    }
  }
}

TEST_F(FloatingTagScene, WithoutAPlayerCarOnlyTheDistanceCounts) {
  session.selectedPlayerVehicle->playerVehicle_ = nullptr;
  // This tag is behind the camera too; with no car to compare against, that does not hide it.
  EXPECT_TRUE(ShownAt({0.0f, 0.0f, -20.0f}));
  EXPECT_FALSE(ShownAt({0.0f, 0.0f, -151.0f}));
  EXPECT_TRUE(ShownAt({0.0f, 0.0f, 20.0f})) << "shown again once back in range";
}

TEST_F(FloatingTagScene, WithoutAMainCameraItHides) {
  // An inactive camera no longer counts as the main one. The tag's position, ahead and within
  // range, would show it otherwise.
  camera.SetActive(false);
  EXPECT_FALSE(ShownAt({0.0f, 0.0f, 40.0f}));
}

TEST_F(FloatingTagScene, FacesTheCameraAndKeepsItsScreenSizeBeyondTheFullSizeDistance) {
  camera.transform().SetEulerAngles({10.0f, 30.0f, 0.0f});
  // The car is turned with the camera so that the tag, placed along the camera's view, is also
  // ahead of the car and not hidden.
  player.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
  struct ScaleCase {
    float distance;
    float scale;  // times unitSize
  };
  // Within 15 the scale stays at 1 and does not shrink; beyond it the scale is the distance
  // divided by 15, so 45 gives 3.
  for (const ScaleCase& c : std::vector<ScaleCase>{{5.0f, 1.0f}, {15.0f, 1.0f}, {45.0f, 3.0f}}) {
    ASSERT_TRUE(ShownAt(camera.transform().forward() * c.distance)) << c.distance;
    EXPECT_NEAR(tagObject.transform().localScale().x, tag.unitSize * c.scale, 1e-6f) << c.distance;
    EXPECT_NEAR(tagObject.transform().localScale().y, tag.unitSize * c.scale, 1e-6f) << c.distance;
    // The tag takes over the camera's rotation, pitch included, so its plane stays parallel to the
    // screen.
    EXPECT_LT(platform::Angle(tagObject.transform().rotation(), camera.transform().rotation()),
              0.01f)
        << c.distance;
  }
}

}  // namespace
