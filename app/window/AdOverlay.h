#pragma once
// What the simulated ad SDK puts over the game in its window, as a phone's
// SDK draws its own views: the banners filled and shown, at their positions
// and sizes, and each full-screen ad that opens, over everything, with the
// seconds its video has left, the moment a rewarded video earns its reward,
// and the close button once the video has played. The pointer, a finger,
// Return or Esc, and a controller's A or B close it; the close ends the ad
// through the SDK, whose closed and reward callbacks then flow as usual. Once
// the ad has closed (also when the SDK's own player closed it) the screen goes.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace platform {
class Runtime;
}

namespace platform::sdk {
class BannerView;
class FullScreenAd;
class MobileAds;
}  // namespace platform::sdk

namespace game::window {

class AdOverlay : public platform::Component {
 public:
  static constexpr const char* kInterstitialTitle = "广告";
  static constexpr const char* kRewardedTitle = "奖励视频";
  static constexpr const char* kAppOpenTitle = "开屏广告";
  static constexpr const char* kSecondsLeft = "广告剩余 %d 秒";
  static constexpr const char* kPlayed = "广告已播放完毕";
  static constexpr const char* kRewardEarned = "已获得奖励！";
  static constexpr const char* kCloseHint = "点击“关闭”，或按 回车 / Esc / 手柄 A / B";
  static constexpr const char* kBannerCaption = "广告 · 横幅";
  static constexpr const char* kMediumCaption = "广告 · 中矩形";
  // Canvas units per density-independent pixel of an ad's size.
  static constexpr float kUnitsPerDp = 2.25f;

  platform::Ref<platform::GameObject> screen;  // the full-screen ad
  platform::Ref<platform::Text> title;
  platform::Ref<platform::Text> countdown;
  platform::Ref<platform::GameObject> reward;
  platform::Ref<platform::Button> closeButton;
  platform::Ref<platform::GameObject> banner;
  platform::Ref<platform::GameObject> mediumBanner;

  // The player's close: ends the ad once its video has played.
  void Close();

  void OnCreated() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  platform::sdk::MobileAds* Sdk() const;
  void Open(std::shared_ptr<platform::sdk::FullScreenAd> ad);
  void FollowAd();
  void FollowBanners();
  bool ClosePressed() const;

  std::shared_ptr<platform::sdk::FullScreenAd> ad_;
  platform::Ref<platform::GameObject> focusBefore_;  // the game's focus, back after the ad
};

// The overlay's canvas over every other, kept across scenes; only where the runtime has the ad
// SDK (null otherwise).
AdOverlay* AddAdOverlay(platform::Runtime& runtime);

}  // namespace game::window
