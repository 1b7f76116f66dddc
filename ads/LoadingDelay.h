#pragma once
// A timed loading bar on a panel: while it fills it loads the panel's ads, and
// when it is full it shows them and closes the panel. It runs fast (4 s) when
// its ads are ready and slow otherwise, so a missing ad costs the player a
// longer wait rather than an empty screen.

#include "ads/MediationHandler.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class LoadingDelay : public platform::Component {
 public:
  static constexpr float kFillPerSecond = 0.05f;  // times Loading_Time
  static constexpr float kFastLoadingTime = 5.0f;
  static constexpr float kSlowLoadingTime = 1.2f;

  // The last one created.
  static LoadingDelay* Ins() { return ins_.get(); }

  platform::Ref<MediationHandler> md;  // found when the panel opens
  bool once = false;                   // the bar has completed since the panel opened
  platform::Ref<platform::Image> SliderBar;
  platform::Ref<platform::Text> loadingText;
  bool IsMediumRactangle = false;
  bool IsMediumOnPanel = false;  // the medium banner stays up when the panel closes
  bool IsInterStitial = false;
  bool IsRewardVideo = false;
  bool Police = false;
  platform::Ref<platform::GameObject> pOLICEMan;  // activated when the panel closes
  float Loading_Time = 1.0f;
  AdPosition medRecBannerPosition = AdPosition::Center;

  void OnCreated() override;
  void OnActivated() override;
  void OnTick() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  void PrepareAds(MediationHandler& ads);
  void ShowAds();
  void Close();

  static platform::Ref<LoadingDelay> ins_;
};

}  // namespace game
