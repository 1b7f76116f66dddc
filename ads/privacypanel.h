#pragma once
// The menu's privacy button: shown when the consent service says the player's
// region needs a privacy options entry point, and it reopens the service's
// privacy options form.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tasks/MainThreadQueue.h"
#include "platform/ui/Button.h"

namespace game {

class privacypanel : public platform::Component {
 public:
  static constexpr const char* kShowingLine = "Showing privacy options form.";
  static constexpr const char* kErrorLine = "Error showing privacy options form with error: ";

  platform::Ref<platform::Button> _privacyButton;  // may be absent

  void ShowPrivacyOptionsForm();

  void OnFirstTick() override;
  void OnTick() override;

 private:
  bool OptionsRequired() const;

  std::shared_ptr<platform::MainThreadQueue> work_ = std::make_shared<platform::MainThreadQueue>();
};

}  // namespace game
