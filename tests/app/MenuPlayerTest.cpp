// The scripted player's hands: a press goes through the pointer to the
// control the player sees at the button's middle, a covered or hidden button
// is reported instead of pressed, a press waits while a loading panel covers
// the game, and typing reaches the pressed field.

#include <gtest/gtest.h>

#include <string>

#include "ads/LoadingDelay.h"
#include "app/autoplay/MenuPlayer.h"
#include "app/autoplay/RecordingSaveStore.h"
#include "platform/save/MemorySaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using game::autoplay::MenuPlayer;
using game::autoplay::RecordingSaveStore;

struct MenuPlayerTest : testing_support::UiFixture {
  MenuPlayer player{h.runtime, nullptr};
  int clicks = 0;

  platform::Button& CountingButton(const std::string& name, platform::Rect at) {
    platform::GameObject& object = Element(name, at);
    object.AddComponent<platform::Panel>();
    auto& button = object.AddComponent<platform::Button>();
    button.onClick.AddListener([this] { ++clicks; });
    return button;
  }
};

TEST_F(MenuPlayerTest, APressClicksTheButtonThroughThePointer) {
  CountingButton("Go", {100, 100, 200, 80});
  EXPECT_EQ(player.Press("Go"), "");
  EXPECT_EQ(clicks, 1);
}

TEST_F(MenuPlayerTest, ACoveredHiddenOrMissingButtonIsReportedAndNotPressed) {
  struct Case {
    const char* name;
    std::string problem;
  };
  CountingButton("Under", {100, 100, 200, 80});
  Element("Cover", {50, 50, 400, 300}).AddComponent<platform::Panel>();
  CountingButton("Hidden", {600, 100, 200, 80}).gameObject().SetActive(false);
  CountingButton("Twice", {900, 100, 100, 80});
  CountingButton("Twice", {900, 300, 100, 80});
  const Case cases[] = {
      {"Under", "\"Under\" is covered by \"Cover\""},
      {"Hidden", "\"Hidden\" is not on screen"},
      {"Nowhere", "\"Nowhere\" is not on screen"},
      {"Twice", "\"Twice\" is not on screen"},
  };
  for (const Case& c : cases) EXPECT_EQ(player.Press(c.name), c.problem) << c.name;
  EXPECT_EQ(clicks, 0);
}

// A player cannot reach the menu while an interstitial loading panel fills over it: the hands
// wait for the bar to fill and close the panel, then press.
TEST_F(MenuPlayerTest, APressWaitsWhileAnInterstitialLoadingPanelCoversTheButton) {
  CountingButton("Under", {100, 100, 200, 80});
  platform::GameObject& cover = Element("LoadingForInterstitial", {0, 0, 1920, 1080});
  cover.AddComponent<platform::Panel>();
  auto& bar = Element("Bar", {0, 1000, 1920, 40}, &cover).AddComponent<platform::Image>();
  bar.SetFillAmount(0.0f);
  auto& loading = cover.AddComponent<game::LoadingDelay>();
  loading.SliderBar = &bar;
  loading.IsInterStitial = true;
  h.RunFrames(1);
  const double opened = h.runtime.clock().time;
  EXPECT_EQ(player.Press("Under"), "");
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(cover.activeSelf());
  // Without an ad manager the bar runs at its slow rate: 20 s.
  EXPECT_GE(h.runtime.clock().time - opened, 1.0 / game::LoadingDelay::kFillPerSecond - 0.1);
}

// The consent service's form may come up over any screen: the hands answer it first.
TEST_F(MenuPlayerTest, AConsentFormThatCameUpIsAnsweredBeforeThePress) {
  CountingButton("Under", {100, 100, 200, 80});
  platform::GameObject& form = Element("ConsentFormPanel", {0, 0, 1920, 1080});
  form.AddComponent<platform::Panel>();
  int consents = 0;
  platform::GameObject& consent = Element("ConsentButton", {800, 500, 300, 100}, &form);
  consent.AddComponent<platform::Panel>();
  consent.AddComponent<platform::Button>().onClick.AddListener([&] {
    ++consents;
    form.SetActive(false);
  });
  EXPECT_EQ(player.Press("Under"), "");
  EXPECT_EQ(consents, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MenuPlayerTest, TypingGoesIntoThePressedField) {
  platform::GameObject& box = Element("Field", {100, 400, 400, 80});
  box.AddComponent<platform::Panel>();
  auto& field = box.AddComponent<platform::InputField>();
  EXPECT_EQ(player.Type("Field", "车手7"), "");
  EXPECT_EQ(field.text(), "车手7");
}

TEST(RecordingSaveStore, NotesEachKeyChangedWithItsFirstValueAndLeavesOutWhatCameBack) {
  auto memory = std::make_unique<platform::MemorySaveStore>();
  memory->SetInt("Cash", 500);
  memory->SetString("playerName", "Ann");
  RecordingSaveStore store(std::move(memory));
  store.SetInt("Cash", 750);
  store.SetInt("Cash", 700);
  store.SetString("playerName", "Bo");
  store.SetString("playerName", "Ann");  // back as it was
  store.SetInt("Level41", 1);
  store.SetFloat("SoundVolume", 0.5f);
  const std::vector<RecordingSaveStore::Change> changes = store.TakeChanges();
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].key, "Cash");
  EXPECT_EQ(changes[0].before, "500");
  EXPECT_EQ(changes[0].after, "700");
  EXPECT_EQ(changes[1].key, "Level41");
  EXPECT_EQ(changes[1].before, "");
  EXPECT_EQ(changes[1].after, "1");
  EXPECT_EQ(changes[2].key, "SoundVolume");
  EXPECT_EQ(changes[2].after, "0.5");
  EXPECT_EQ(store.GetInt("Cash"), 700) << "writes reach the wrapped store";
  EXPECT_TRUE(store.TakeChanges().empty()) << "taken once";
}

}  // namespace
