// The live race ranking: places by straight-line distance to the finish in the
// race table, the player's place and the racers' tags, ties, a destroyed racer,
// and the racers' mood faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/missions/MissionTestScene.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using testing_support::MissionScene;

// Stages races with three racers and one player, moves the vehicles to chosen points, runs frames
// and reads the outcome from the table rows, the racers' tags and the player's text. The ranking
// is worked out while a frame runs, so each check follows the same path: set positions, run a
// frame, then read. The RaceRanking fixture prepares a started race for the place tests, while the
// two face tests build their own scenes because they vary the face lists or the number of racers.
// In those, a marker texture put on each racer before a frame reveals whether that frame set a
// face.
constexpr const char* kRacerNames[] = {"Red", "Blue", "Green"};

// Holds a race that is already running: the vehicles must exist and one frame must have passed
// before StartRaceMission is called. The start positions matter little, since the tests move the
// vehicles before they check places.
struct RaceRanking : ::testing::Test {
  RaceRanking() {
    player = &s.AddPlayer(Vec3(0, 0, 200));
    for (const char* name : kRacerNames) racers.push_back(&s.AddRacer(name, Vec3(0, 0, 300)));
    s.h.RunFrames(1);  // first ticks: the global events object registers
    s.mission->StartRaceMission();
  }

  // The four vehicles: the three racers in list order, then the player.
  std::array<GameObject*, 4> Vehicles() const { return {racers[0], racers[1], racers[2], player}; }
  // Takes the positions in the order of Vehicles(): Red, Blue, Green, player. The shown places do
  // not follow until a frame is run afterwards.
  void Place(const std::array<Vec3, 4>& positions) {
    for (size_t i = 0; i < 4; ++i) Vehicles()[i]->transform().SetPosition(positions[i]);
  }
  // Reads four rows whatever the number of vehicles still racing, so it also shows texts left
  // standing from an earlier frame.
  std::vector<std::string> TableRanks() const {
    std::vector<std::string> ranks;
    for (size_t row = 0; row < 4; ++row) ranks.push_back(s.RowRank(row));
    return ranks;
  }
  std::vector<std::string> TableNames() const {
    std::vector<std::string> names;
    for (size_t row = 0; row < 4; ++row) names.push_back(s.RowName(row));
    return names;
  }
  // Each vehicle's place as it shows it: the racers' tags, then the player's text.
  std::vector<std::string> ShownPlaces() const {
    // Goes through the tag of each racer, so it is meant for tests in which the three racers still
    // exist.
    std::vector<std::string> places;
    for (GameObject* racer : racers) places.push_back(s.RaceTag(*racer).rankText->text);
    places.push_back(s.ui->playerPositionText->text);
    return places;
  }

  MissionScene s;
  // Not owned: the player and the racers are objects that the scene handed out, and the scene is
  // declared first so that it exists when they are added.
  GameObject* player;
  std::vector<GameObject*> racers;
};

TEST_F(RaceRanking, PlacesFollowTheStraightLineDistanceToTheLastWaypointEveryFrame) {
  EXPECT_TRUE(s.mission->isRaceMission);
  EXPECT_TRUE(s.mission->race().calculateRaceResult());
  EXPECT_EQ(s.finish, s.mission->race().finishLine());
  // Exactly one event is expected, so starting the race twice or raising something else on the way
  // would fail here.
  EXPECT_EQ(std::vector<std::string>{"global race start"}, s.raised);

  struct Case {
    const char* what;
    std::array<Vec3, 4> positions;  // Red, Blue, Green, player
    std::vector<std::string> order;
  };
  // The finish lies at the origin, so a distance is the length of the position. In the first case
  // Red is at 40, Blue 30, Green 35 and the player 10, which gives Ana, Blue, Green, Red. In the
  // last, Red is at about 45.3, between Ana at 20 and Green at 50; without height it would be at 5
  // and lead.
  const std::vector<Case> cases = {
      {"player leads",
       {Vec3(0, 40, 0), Vec3(0, 0, -30), Vec3(35, 0, 0), Vec3(0, 0, 10)},
       {"Ana", "Blue", "Green", "Red"}},
      {"player last",
       {Vec3(3, 4, 0), Vec3(0, 0, 50), Vec3(60, 0, 70), Vec3(0, 0, -100)},
       {"Red", "Blue", "Green", "Ana"}},
      // Red is 5 m from the finish seen from above but 45 m away in 3-D.
      {"height counts",
       {Vec3(0, 45, 5), Vec3(0, 0, -10), Vec3(40, 0, 30), Vec3(0, 0, 20)},
       {"Blue", "Ana", "Red", "Green"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(c.positions);
    // A single frame must be enough for the table, the tags and the player's text to agree on the
    // new positions.
    s.h.RunFrames(1);

    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), TableRanks());
    EXPECT_EQ(c.order, TableNames());
    for (size_t i = 0; i < 3; ++i) {
      // The index in the expected order counts from zero and ranks count from one: Blue at index 1
      // of "player leads" must show rank 2.
      const auto place =
          std::find(c.order.begin(), c.order.end(), kRacerNames[i]) - c.order.begin();
      const game::NPC_RaceData& tag = s.RaceTag(*racers[i]);
      EXPECT_EQ(place + 1, tag.NPC_rank) << kRacerNames[i];
      EXPECT_EQ(std::to_string(place + 1), tag.rankText->text) << kRacerNames[i];
      EXPECT_EQ(kRacerNames[i], tag.NPC_Name);
      EXPECT_EQ(kRacerNames[i], tag.nameText->text);
    }
    // "Ana" is the name under which the player's row appears in the table.
    const auto playerPlace = std::find(c.order.begin(), c.order.end(), "Ana") - c.order.begin();
    EXPECT_EQ(std::to_string(playerPlace + 1), s.ui->playerPositionText->text);
    EXPECT_TRUE(s.mission->race().onRaceVehicles.empty()) << "the list is rebuilt every frame";
  }
}

TEST_F(RaceRanking, EqualDistancesStillGiveRanksOneToNWithoutGaps) {
  struct Case {
    const char* what;
    std::array<Vec3, 4> positions;  // Red, Blue, Green, player
  };
  // The tied distances are 20 and 20 for Red and Blue, then 20 and 20 for Red and the player, then
  // 25 for the whole field. The tied vehicles stand at different points, so the tie is in distance
  // and not in position.
  for (const Case& c : std::vector<Case>{
           {"two racers tie", {Vec3(0, 0, 20), Vec3(20, 0, 0), Vec3(0, 0, -50), Vec3(0, 0, 90)}},
           {"racer ties the player",
            {Vec3(0, 0, 20), Vec3(0, 0, -80), Vec3(0, 0, 60), Vec3(-20, 0, 0)}},
           {"all four tie", {Vec3(0, 0, 25), Vec3(25, 0, 0), Vec3(0, 0, -25), Vec3(-25, 0, 0)}},
       }) {
    SCOPED_TRACE(c.what);
    Place(c.positions);
    // Nothing moves between these frames, so the ranks must stay complete each time the same tie
    // is sorted again.
    for (int frame = 0; frame < 3; ++frame) {
      s.h.RunFrames(1);
      // The table's ranks are compared unsorted, because row order is fixed. The shown places and
      // the names are sorted first, because the test leaves open which of the tied vehicles comes
      // first.
      std::vector<std::string> ranks = TableRanks();
      EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), ranks);
      std::vector<std::string> places = ShownPlaces();
      std::sort(places.begin(), places.end());
      EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), places)
          << "each vehicle shows a place of its own";
      // Sorting the names shows that no vehicle is listed twice or left out, whichever way the tie
      // fell.
      std::vector<std::string> names = TableNames();
      std::sort(names.begin(), names.end());
      EXPECT_EQ((std::vector<std::string>{"Ana", "Blue", "Green", "Red"}), names);
    }
  }
}

TEST_F(RaceRanking, ADestroyedRacerEmptiesTheRankingAndTheTableKeepsItsTexts) {
  Place({Vec3(0, 0, 10), Vec3(0, 0, 20), Vec3(0, 0, 30), Vec3(0, 0, 40)});
  s.h.RunFrames(1);
  // A copy taken before the destruction, against which the table is compared later.
  const std::vector<std::string> names = TableNames();
  ASSERT_EQ((std::vector<std::string>{"Red", "Blue", "Green", "Ana"}), names);

  s.h.runtime.Destroy(racers[1]);  // Blue, in the middle of the list
  racers[0]->transform().SetPosition(Vec3(0, 0, 50));
  racers[2]->transform().SetPosition(Vec3(0, 0, 60));
  // The distances are now 5 for the player, 50 for Red and 60 for Green. A fresh ranking would put
  // the player first, so unchanged texts prove that no new ranking was shown.
  player->transform().SetPosition(Vec3(0, 0, 5));
  s.h.RunFrames(5);
  EXPECT_EQ(names, TableNames());
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), TableRanks());
  EXPECT_EQ("4", s.ui->playerPositionText->text);
  // Ranks 1 and 3 date from the frame before the destruction; ranking the remaining vehicles would
  // have given Red 2.
  EXPECT_EQ(1, s.RaceTag(*racers[0]).NPC_rank);
  EXPECT_EQ(3, s.RaceTag(*racers[2]).NPC_rank);
  EXPECT_TRUE(s.mission->race().onRaceVehicles.empty());

  // Once its record is gone too, the others are ranked again.
  s.session->racingVehicles.erase(s.session->racingVehicles.begin() + 1);
  // With the record erased, the same positions now count: player 5, Red 50, Green 60 become ranks
  // 1, 2 and 3. The fourth row is not checked.
  s.h.RunFrames(1);
  EXPECT_EQ("Ana", s.RowName(0));
  EXPECT_EQ("Red", s.RowName(1));
  EXPECT_EQ("Green", s.RowName(2));
  EXPECT_EQ("1", s.ui->playerPositionText->text);
  EXPECT_EQ(2, s.RaceTag(*racers[0]).NPC_rank);
  EXPECT_EQ(3, s.RaceTag(*racers[2]).NPC_rank);
}

// Faces: the leader teases, the second-last (rank 3 of 4) is sad, ranks 2 and 4
// are aggressive. Each frame the test clears every face to a marker, so any
// other sprite afterwards is a face shown in that frame.
TEST(RaceRankingFaces, EveryMoodFaceMatchesTheRacersRankInThatFrame) {
  // The first three values also index the shown counters, so kNone must stay last. As an emptyList
  // it means that no face list is cleared.
  enum Kind { kTease, kSad, kAggressive, kNone };
  struct Case {
    const char* what;
    Kind emptyList;
  };
  for (const Case& c : std::vector<Case>{{"all faces", kNone},
                                         {"no tease faces", kTease},
                                         {"no sad faces", kSad},
                                         {"no aggressive faces", kAggressive}}) {
    SCOPED_TRACE(c.what);
    MissionScene scene;
    GameObject& you = scene.AddPlayer(Vec3(0, 0, 200));
    std::vector<GameObject*> field;
    for (const char* name : kRacerNames) field.push_back(&scene.AddRacer(name, Vec3(0, 0, 300)));
    // The player goes in last, so indexes 0 to 2 are the racers that carry a face and index 3 only
    // takes part in the ranking.
    field.push_back(&you);
    if (c.emptyList == kTease) scene.ui->tease.clear();
    if (c.emptyList == kSad) scene.ui->sad.clear();
    if (c.emptyList == kAggressive) scene.ui->aggressive.clear();
    // A texture of its own, compared by pointer, so it cannot be mistaken for one of the scene's
    // mood faces.
    const auto marker = std::make_shared<platform::Texture>("marker", 8, 8);
    const std::map<const platform::Texture*, Kind> kinds = {
        {scene.teaseFace.get(), kTease},
        {scene.sadFace.get(), kSad},
        {scene.aggressiveFace.get(), kAggressive}};
    scene.h.RunFrames(1);
    scene.mission->StartRaceMission();

    // A fixed seed repeats the same run. The checks use the rank read in each frame, so they do
    // not depend on the particular order it produces.
    std::mt19937 shuffle(7);
    std::array<float, 4> distances = {20, 40, 60, 80};
    std::array<int, 3> shown = {0, 0, 0};
    int changes = 0;
    for (int frame = 0; frame < 3000; ++frame) {
      if (frame % 3 == 0) {
        std::shuffle(distances.begin(), distances.end(), shuffle);
        for (size_t i = 0; i < 4; ++i) {
          // The sideways offset of up to 24 m keeps the vehicles apart without changing the order:
          // 20 becomes at most about 31.2, still below 40, and 60 at most about 64.6, still below
          // 80.
          field[i]->transform().SetPosition(Vec3(8.0f * static_cast<float>(i), 0, distances[i]));
        }
      }
      // Must come before the frame runs; a sprite that differs from the marker afterwards was set
      // during that frame.
      for (size_t i = 0; i < 3; ++i) scene.RaceTag(*field[i]).npcBehaviour->sprite = marker;
      scene.h.RunFrames(1);
      int changesThisFrame = 0;
      for (size_t i = 0; i < 3; ++i) {
        const game::NPC_RaceData& tag = scene.RaceTag(*field[i]);
        if (tag.npcBehaviour->sprite == marker) continue;
        ++changesThisFrame;
        const auto kind = kinds.find(tag.npcBehaviour->sprite.get());
        // Has to stop the test, because the end iterator is dereferenced just below.
        ASSERT_NE(kinds.end(), kind) << "frame " << frame << ": not a mood face";
        const Kind expected = tag.NPC_rank == 1 ? kTease : tag.NPC_rank == 3 ? kSad : kAggressive;
        EXPECT_EQ(expected, kind->second) << "frame " << frame << ", rank " << tag.NPC_rank;
        ++shown[kind->second];
      }
      // Only checked with the lists filled: with one list empty, the racer whose rank calls for
      // that mood gets no face, and fewer than three change.
      if (c.emptyList == kNone) {
        EXPECT_TRUE(changesThisFrame == 0 || changesThisFrame == 3)
            << "frame " << frame << ": the faces change together";
      }
      changes += changesThisFrame;
    }
    for (Kind k : {kTease, kSad, kAggressive}) {
      if (k == c.emptyList) {
        EXPECT_EQ(0, shown[k]) << "kind " << k;
      } else {
        EXPECT_GT(shown[k], 0) << "kind " << k;
      }
    }
    // The 3000 frames of 0.02 s hold changes at about 0, 5, ... 55 s, which is 12. Holding a face
    // for 251 frames still fits the twelfth, at frame 2761, and holding it for 250 puts a
    // thirteenth at frame 3000, just past the end.
    if (c.emptyList == kNone) {
      // 60 s of race, new faces every 5 s for the three racers.
      EXPECT_EQ(12 * 3, changes);
    }
  }
}

// Each racer's face holds 5 s of game time (250 frames of 0.02 s, give or take
// the rounding of the count) while the places keep changing, and the race table
// is written once a frame, for a field of any size.
TEST(RaceRankingPace, FacesHoldFiveSecondsAndTheTableIsRebuiltOnceAFrame) {
  const char* const names[] = {"Red", "Blue", "Green", "Gold", "Grey"};
  // The names array holds five entries, so a larger field needs more names.
  for (size_t racers : {3u, 5u}) {
    SCOPED_TRACE(std::to_string(racers) + " racers");
    MissionScene scene;
    scene.AddPlayer(Vec3(0, 0, 200));
    std::vector<GameObject*> field;
    for (size_t i = 0; i < racers; ++i) field.push_back(&scene.AddRacer(names[i], Vec3(0, 0, 300)));
    scene.h.RunFrames(1);
    scene.mission->StartRaceMission();
    const auto marker = std::make_shared<platform::Texture>("marker", 8, 8);

    std::vector<std::vector<int>> changedAt(racers);
    std::mt19937 shuffle(11);
    std::vector<float> distances;
    // The racers lie between 100 and 180 m, and their offset of up to 32 m adds less than 6 m.
    // Their order follows the shuffled distances, and the player at 200 m stays last.
    for (size_t i = 0; i < racers; ++i) distances.push_back(100.0f + 20.0f * static_cast<float>(i));
    // The difference is what counts, so rebuilds made before the measured frames do not matter.
    const int64_t rebuildsBefore = scene.ui->raceStatusRebuilds();
    constexpr int kFrames = 1500;  // 30 s
    for (int frame = 0; frame < kFrames; ++frame) {
      // Neither 250 nor 251 is a multiple of 7, so face changes are not tied to the frames in
      // which the places move.
      if (frame % 7 == 0) {
        std::shuffle(distances.begin(), distances.end(), shuffle);
        for (size_t i = 0; i < racers; ++i) {
          field[i]->transform().SetPosition(Vec3(8.0f * static_cast<float>(i), 0, distances[i]));
        }
      }
      for (GameObject* racer : field) scene.RaceTag(*racer).npcBehaviour->sprite = marker;
      scene.h.RunFrames(1);
      for (size_t i = 0; i < racers; ++i) {
        if (scene.RaceTag(*field[i]).npcBehaviour->sprite != marker) changedAt[i].push_back(frame);
      }
    }
    // The same total is required for three and five racers, so a table written once per vehicle
    // would fail.
    EXPECT_EQ(kFrames, scene.ui->raceStatusRebuilds() - rebuildsBefore);
    for (size_t i = 0; i < racers; ++i) {
      SCOPED_TRACE(names[i]);
      // Six changes fit, the last at frame 1250 or a little later. The assertion also protects the
      // index 0 read below.
      ASSERT_GE(changedAt[i].size(), 5u);
      EXPECT_EQ(0, changedAt[i][0]) << "a face from the first ranked frame";
      for (size_t k = 1; k < changedAt[i].size(); ++k) {
        const int held = changedAt[i][k] - changedAt[i][k - 1];
        EXPECT_GE(held, 250) << "change " << k;
        EXPECT_LE(held, 251) << "change " << k;
      }
    }
  }
}

}  // namespace
