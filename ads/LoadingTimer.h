#pragma once
// A small countdown panel shown while an ad is awaited, with the two texts of
// an ad that did not come.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class LoadingTimer : public platform::Component {
 public:
  static constexpr float kCountdownSeconds = 5.0f;
  static constexpr float kNoInternetCloseSeconds = 3.0f;
  static constexpr const char* kFailText = "AD COULD NOT BE LOADED PLEASE TRAY AGAIN LATER";
  static constexpr const char* kNoInternetText = "No Internet Connection.";

  // The last one created.
  static LoadingTimer* instance() { return instance_.get(); }

  float timeRemaining = kCountdownSeconds;
  platform::Ref<platform::Text> timer;            // the countdown
  platform::Ref<platform::Text> adloadingstatus;  // the failure texts
  bool allowcheck = false;                        // counting down

  void showfailtext();
  void showfailtextnointernet();
  void closeloadingPanal();

  void OnCreated() override;
  void OnActivated() override;
  void OnTick() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  void ShowStatus(const char* text);

  static platform::Ref<LoadingTimer> instance_;
};

}  // namespace game
