// The racers' floating name tags in the real "GamePlay" scene: every racer
// carries one, it names the racer and shows its place, and the mood the race
// gives it is the face the tag draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "missions/MissionsManager.h"
#include "missions/NPC_Status.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiMeshBuilder.h"
#include "tests/support/GamePlaySession.h"
#include "ui/UiManager.h"
#include "world/FloatingTag.h"

namespace {

using game::NPC_RaceData;
using Sprites = std::vector<std::shared_ptr<platform::Texture>>;

struct RacerNameTags : testing_support::GamePlaySession {
  // Opens the first sprint race and runs until every racer is ranked.
  void StartRace() {
    Open(20);
    // The mission has to be chosen before the next wait, whose condition reads through it.
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(session->selectedMission_); }, 20));
    ASSERT_TRUE(h.RunUntil([&] { return session->selectedMission_->isRaceMission; }, 200));
    h.RunFrames(2);
    // Three racers and the player make four places, enough for each of the three moods to have a
    // place of its own.
    ASSERT_GE(session->racingVehicles.size(), 3u);
  }

  // A reference into the racer's own component, valid only while that racer lives. The racer has
  // to carry an NPC_Status.
  static NPC_RaceData& TagOf(platform::GameObject& racer) {
    return racer.GetComponent<game::NPC_Status>()->npcRaceData;
  }

  // With four entries, place 1 teases, place 3 is sad, and places 2 and 4 are aggressive. The
  // result refers to the UiManager's own list, so the manager has to exist.
  static const Sprites& FacesFor(int rank, int entries) {
    const game::UiManager& ui = *game::UiManager::instance();
    if (rank == 1) return ui.tease;
    if (rank == entries - 1) return ui.sad;
    return ui.aggressive;
  }

  // The pictures the tag's canvas would draw this frame.
  static std::vector<const platform::Texture*> DrawnPictures(const platform::Canvas& canvas) {
    // Builds the canvas's mesh and keeps the batches that have a picture. The mesh ends with the
    // call, so the returned pointers serve only to be compared by address.
    platform::UiMesh mesh;
    platform::UiMeshBuilder(nullptr).Add(canvas, mesh);
    std::vector<const platform::Texture*> pictures;
    for (const platform::UiBatch& batch : mesh.batches) {
      if (batch.source.picture) pictures.push_back(batch.source.picture.get());
    }
    return pictures;
  }

  // The player is not among racingVehicles but takes a place too, hence the one added.
  int Entries() const { return static_cast<int>(session->racingVehicles.size()) + 1; }
};

TEST_F(RacerNameTags, EveryRacerCarriesAWorldTagWithItsNamePlaceAndMoodFace) {
  StartRace();
  for (const auto& record : session->racingVehicles) {
    platform::GameObject& racer = *record->racingVehicle;
    SCOPED_TRACE(record->vehicleName);
    NPC_RaceData& tag = TagOf(racer);
    // All three are followed below, so a missing one ends the test here.
    ASSERT_TRUE(tag.nameText && tag.rankText && tag.npcBehaviour);
    const platform::Canvas* canvas =
        tag.nameText->gameObject().GetComponentInParent<platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, platform::Canvas::RenderMode::WorldSpace);
    EXPECT_TRUE(canvas->transform().IsChildOf(racer.transform()));
    EXPECT_EQ(tag.npcBehaviour->gameObject().GetComponentInParent<platform::Canvas>(), canvas);
    EXPECT_NE(canvas->GetComponent<game::FloatingTag>(), nullptr);

    EXPECT_EQ(tag.nameText->text, record->vehicleName);
    // stoi throws if the text does not begin with a number, so a tag without a place fails as
    // well.
    const int rank = std::stoi(tag.rankText->text);
    EXPECT_GE(rank, 1);
    EXPECT_LE(rank, Entries());
    const Sprites& faces = FacesFor(rank, Entries());
    EXPECT_NE(std::find(faces.begin(), faces.end(), tag.npcBehaviour->sprite), faces.end())
        << "the face is of the mood of place " << rank;
    EXPECT_TRUE(tag.npcBehaviour->gameObject().activeInHierarchy());
  }
  ExpectNoErrors();
}

// Through the race the faces change with the places: each new face is one of
// the mood of the racer's place, and it is the picture its tag draws.
TEST_F(RacerNameTags, EachNewFaceIsOfTheMoodOfThePlaceAndIsDrawnOnTheTag) {
  StartRace();
  // The face last seen on each racer, by its index in racingVehicles; the loop below relies on
  // that list keeping its order and length.
  std::vector<std::shared_ptr<platform::Texture>> shown;
  for (const auto& record : session->racingVehicles) {
    const NPC_RaceData& tag = TagOf(*record->racingVehicle);
    ASSERT_TRUE(tag.rankText && tag.npcBehaviour) << record->vehicleName;
    shown.push_back(tag.npcBehaviour->sprite);
  }
  // Counts every new face, while moodChanges counts only those whose old face is not in the list
  // for the racer's present place.
  int changes = 0;
  int moodChanges = 0;
  // 1500 frames of 20 ms are 30 s of racing.
  for (int frame = 0; frame < 1500; ++frame) {
    h.RunFrames(1);
    for (size_t i = 0; i < shown.size(); ++i) {
      NPC_RaceData& tag = TagOf(*session->racingVehicles[i]->racingVehicle);
      const std::shared_ptr<platform::Texture>& face = tag.npcBehaviour->sprite;
      if (face == shown[i]) continue;
      SCOPED_TRACE(session->racingVehicles[i]->vehicleName + " at frame " + std::to_string(frame));
      const Sprites& faces = FacesFor(std::stoi(tag.rankText->text), Entries());
      EXPECT_NE(std::find(faces.begin(), faces.end(), face), faces.end());
      if (std::find(faces.begin(), faces.end(), shown[i]) == faces.end()) ++moodChanges;
      const auto* canvas = tag.npcBehaviour->gameObject().GetComponentInParent<platform::Canvas>();
      ASSERT_NE(canvas, nullptr);
      const std::vector<const platform::Texture*> drawn = DrawnPictures(*canvas);
      // Equality with a list of one means that the face is drawn and that no other picture is on
      // the tag.
      EXPECT_EQ(drawn, std::vector<const platform::Texture*>{face.get()});
      shown[i] = face;
      ++changes;
    }
  }
  // Without a change the checks inside the loop would never have run, and the test would pass
  // having shown nothing.
  EXPECT_GT(changes, 0);
  EXPECT_GT(moodChanges, 0) << "no racer changed its mood in 30 s of racing";
  ExpectNoErrors();
}

}  // namespace
