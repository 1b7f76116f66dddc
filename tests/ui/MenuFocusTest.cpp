// The menu's focus follows the screen on top: its first button takes the
// focus, only its controls are navigable, and play's switched-off navigation
// comes back.

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "tests/platform/ui/UiFixture.h"
#include "ui/MenuFocus.h"

namespace {

// Builds each screen as a 1920 by 1080 panel with two named buttons under it. The test then
// switches panels on and off, runs a frame, and reads the selected object and each button's
// navigation.
struct MenuFocusTest : testing_support::UiFixture {
  platform::GameObject& PanelWith(const char* name, const char* first, const char* second) {
    platform::GameObject& panel = Element(name, {0, 0, 1920, 1080});
    for (const char* button : {first, second}) {
      platform::GameObject& object = Element(button, {100, 100, 200, 80}, &panel);
      object.AddComponent<platform::Panel>();
      object.AddComponent<platform::Button>();
    }
    return panel;
  }
  // Neither the lookup nor the component is checked for null, so a misspelled button name crashes
  // the test instead of failing it.
  static platform::Navigation NavigationOf(platform::GameObject& panel, const char* button) {
    return panel.transform()
        .Find(button)
        ->gameObject()
        .GetComponent<platform::Button>()
        ->navigation;
  }
};

TEST_F(MenuFocusTest, TheScreenOnTopHasTheFocusAndTheOnlyNavigableControls) {
  platform::GameObject& menu = PanelWith("Menu", "Play", "Garage");
  platform::GameObject& bonus = PanelWith("Bonus", "Claim", "Close");
  bonus.SetActive(false);
  auto& focus = h.Create("Focus").AddComponent<game::MenuFocus>();
  // While both panels are active the later one in this list takes the focus.
  focus.panels = {&menu, &bonus};
  ui.sendNavigationEvents = false;  // as play leaves it
  h.RunFrames(1);
  ASSERT_NE(ui.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(ui.currentSelectedGameObject()->name(), "Play");
  EXPECT_TRUE(ui.sendNavigationEvents);

  bonus.SetActive(true);
  h.RunFrames(1);
  ASSERT_NE(ui.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(ui.currentSelectedGameObject()->name(), "Claim");
  // The second button is checked because it never holds the focus, so its navigation mode shows
  // what was done to the whole panel.
  EXPECT_EQ(NavigationOf(menu, "Garage"), platform::Navigation::None) << "covered";
  EXPECT_EQ(NavigationOf(bonus, "Close"), platform::Navigation::Automatic);

  // Uncovering the menu has to restore both the selection and the navigation that the bonus screen
  // took away.
  bonus.SetActive(false);
  h.RunFrames(1);
  EXPECT_EQ(ui.currentSelectedGameObject()->name(), "Play");
  EXPECT_EQ(NavigationOf(menu, "Garage"), platform::Navigation::Automatic);
}

}  // namespace
