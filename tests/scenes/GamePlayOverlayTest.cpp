// The real "GamePlay" scene's overlay in a race: the race table names the
// player as the session does, and a reload shows the very pictures painted
// before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/ui/Image.h"
#include "tests/support/GamePlaySession.h"
#include "ui/UiManager.h"

namespace {

using game::UiManager;

struct GamePlayOverlay : testing_support::GamePlaySession {
  // Opens the race and runs until it ranks the field.
  void StartRace() {
    Open(20);
    ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr && !PlayerRow().empty(); }, 600));
  }

  // The name in the race table's row of the player's place; empty before ranking.
  std::string PlayerRow() const {
    const UiManager* ui = UiManager::instance();
    if (ui == nullptr || !ui->raceStatusPanel || !ui->raceStatusPanel->activeSelf()) return "";
    const std::string place = ui->playerPositionText->text;
    for (const game::RaceMissionStatus& row : ui->raceStatus) {
      if (row.playerRankText->text == place) return row.playerNameText->text;
    }
    return "";
  }

  static std::vector<const platform::Texture*> Pictures() {
    const UiManager* ui = UiManager::instance();
    std::vector<const platform::Texture*> pictures;
    for (const auto* faces : {&ui->tease, &ui->sad, &ui->aggressive}) {
      for (const auto& face : *faces) pictures.push_back(face.get());
    }
    for (const auto* notice : {&ui->Coins2xImage, &ui->Coins10xImage, &ui->Coins4xPartical}) {
      pictures.push_back((*notice)->GetComponent<platform::Image>()->sprite.get());
    }
    return pictures;
  }
};

TEST_F(GamePlayOverlay, ThePlayersRowShowsTheSessionsNameOrPlayer01WhileItIsBlank) {
  StartRace();
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {{"Ana", "Ana"},
                        {"", "Player01"},
                        {" \t ", "Player01"},
                        {"\u3000", "Player01"},  // an ideographic space from a touch keyboard
                        {" Bo ", " Bo "}};
  for (const Case& c : cases) {
    session->playerName = c.name;
    h.RunFrames(2);
    EXPECT_EQ(PlayerRow(), c.shown) << "name \"" << c.name << "\"";
  }
  EXPECT_EQ(session->playerName, " Bo ") << "the session keeps its own name";
  ExpectNoErrors();
}

TEST_F(GamePlayOverlay, AReloadShowsThePicturesPaintedBefore) {
  StartRace();
  const UiManager* first = UiManager::instance();
  const std::vector<const platform::Texture*> before = Pictures();
  UiManager::instance()->OnRestartLevelButton();
  ASSERT_TRUE(h.RunUntil(
      [&] { return UiManager::instance() != nullptr && UiManager::instance() != first; }, 600));
  EXPECT_EQ(Pictures(), before);
  ExpectNoErrors();
}

}  // namespace
