#pragma once
// The controls screen, opened from the pause panel: a row per driving action
// with its keyboard and controller controls. Pressing a cell waits for the
// next key (or controller button or axis), which the input binds, saves with
// the progress and applies at once; the cell says so while it waits. The
// input itself reads the saved mapping before the game's first frame.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/Text.h"

namespace game {

class ControlsScreen : public platform::Component {
 public:
  static constexpr const char* kWaitingText = "请按键…";

  struct Row {
    platform::InputAction action = platform::InputAction::Throttle;
    platform::Ref<platform::Text> keyboard;
    platform::Ref<platform::Text> gamepad;
  };

  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::GameObject> pausePanel;
  std::vector<Row> rows;

  bool isOpen() const { return panel && panel->activeInHierarchy(); }
  // In place of the pause panel, and back.
  void Open();
  void Back();
  // A cell was pressed: its action takes the device's next control.
  void Listen(platform::InputAction action, platform::InputDevice device);

  void OnTick() override;

 private:
  std::string CellText(platform::InputAction action, platform::InputDevice device) const;
};

}  // namespace game
