// The keyboard on the real scene's panels, as the screens handle it: each panel starts on its
// going-on or restart button, Return takes it, Escape pauses and resumes, and while driving the
// arrow keys move no focus.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/GamePlaySession.h"
#include "ui/UiManager.h"

namespace {

using game::UiManager;
using platform::GameObject;
using platform::Key;

// Keys go straight into the input module, frames run so the scene can react, and the event
// system's selection is read back by object name. Each test calls Start first: it opens the
// mission, waits until the player exists and fills the two module pointers that Press and Selected
// dereference unchecked.
struct PanelFocusOnGamePlay : testing_support::GamePlaySession {
  void Start(int32_t mission) {
    events = h.runtime.GetModule<platform::UiEventSystem>();
    input = h.runtime.GetModule<platform::Input>();
    ASSERT_NE(events, nullptr);
    Open(mission);
    ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 20));
    h.RunFrames(5);
  }

  // Down for one frame and up for the next, so pressing the same key again counts as a new press,
  // as the Escape test needs. Two frames have run by the time it returns.
  void Press(Key key) {
    input->SetKey(key, true);
    h.RunFrames(1);
    input->SetKey(key, false);
    h.RunFrames(1);
  }

  std::string Selected() const {
    const GameObject* selected = events->currentSelectedGameObject();
    return selected != nullptr ? selected->name() : "nothing";
  }

  platform::UiEventSystem* events = nullptr;
  platform::Input* input = nullptr;
};

TEST_F(PanelFocusOnGamePlay, WhileDrivingTheArrowKeysSelectNothing) {
  Start(20);
  Press(Key::Right);
  Press(Key::Up);
  EXPECT_EQ(Selected(), "nothing") << "the arrows steer; Return would press what they selected";
  EXPECT_FALSE(events->sendNavigationEvents);
}

TEST_F(PanelFocusOnGamePlay, EachPanelStartsOnItsChoiceAndReturnTakesIt) {
  Start(20);
  UiManager& ui = *UiManager::instance();
  ui.ActivePausePanel();
  h.RunFrames(2);
  EXPECT_EQ(Selected(), "ResumeButton");
  Press(Key::Return);
  EXPECT_FALSE(ui.pausePanel->activeSelf()) << "Return resumed";
  // With the panel gone the arrows must steer again, so navigation has to be off as it was before
  // the pause.
  EXPECT_FALSE(events->sendNavigationEvents);

  ui.failPanel->SetActive(true);
  h.RunFrames(2);
  EXPECT_EQ(Selected(), "RestartButton");
  ASSERT_NE(events->currentSelectedGameObject(), nullptr);
  // The name alone would not settle it: the success panel has a RestartButton too, so the parent
  // is checked.
  EXPECT_TRUE(events->currentSelectedGameObject()->transform().IsChildOf(ui.failPanel->transform()))
      << "the failure panel's own restart";
  ExpectNoErrors();
}

TEST_F(PanelFocusOnGamePlay, EscapePausesAndResumes) {
  Start(20);
  UiManager& ui = *UiManager::instance();
  Press(Key::Escape);
  EXPECT_TRUE(ui.pausePanel->activeSelf());
  Press(Key::Escape);
  EXPECT_FALSE(ui.pausePanel->activeSelf());
  ui.failPanel->SetActive(true);
  Press(Key::Escape);
  EXPECT_FALSE(ui.pausePanel->activeSelf()) << "no pause over the outcome";
}

TEST_F(PanelFocusOnGamePlay, TheArrowsMoveBetweenTheSuccessPanelsButtons) {
  Start(20);
  UiManager& ui = *UiManager::instance();
  ui.successPanel->SetActive(true);
  h.RunFrames(2);
  EXPECT_EQ(Selected(), "RestartButton");
  Press(Key::Right);
  // "nothing" would pass here as well; the next two checks rule that out and keep the focus inside
  // the panel.
  EXPECT_NE(Selected(), "RestartButton");
  ASSERT_NE(events->currentSelectedGameObject(), nullptr);
  EXPECT_TRUE(
      events->currentSelectedGameObject()->transform().IsChildOf(ui.successPanel->transform()));
}

}  // namespace
