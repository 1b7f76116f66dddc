#pragma once
// Shows an interstitial at a fixed interval while it runs. It belongs only
// where an interstitial may interrupt the player, never on a race's screens.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/SceneEvent.h"

namespace game {

class AutoAdLoader : public platform::Component {
 public:
  static constexpr float kShowDelaySeconds = 2.5f;

  // The last one activated.
  static AutoAdLoader* instance() { return instance_.get(); }

  float maxDelayInSeconds = 60.0f;
  float delay = 0.0f;                             // seconds since the last show
  platform::SceneEvent<> onCompleteTimeInterval;  // an interstitial is about to show
  bool autoAdState = false;                       // running

  void ShowInterstitialAd();
  void LoadInterstetialAd();
  void StartOrStopAutoAdLoader(bool state);

  void OnActivated() override;
  void OnLateTick() override;
  void OnDestroyed() override;

 private:
  static platform::Ref<AutoAdLoader> instance_;
};

}  // namespace game
