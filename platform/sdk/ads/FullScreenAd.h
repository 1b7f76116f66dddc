#pragma once
// A loaded interstitial, rewarded video or app-open ad. It shows once; its
// events come on the SDK thread. Showing it covers the game: the application
// pauses while it is on screen and resumes when it closes, as on a phone.
// The watch behaviour decides what the simulated player does: watch to the
// end (a rewarded video then earns its reward before it closes), close it
// early, or the ad never shows (the failed-to-show event).

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/AdsSimulation.h"

namespace platform::sdk {

enum class AdFormat { Interstitial, Rewarded, AppOpen };

struct FullScreenAdEvents {
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void(const AdError&)> failedToShow;
  std::function<void(const AdValue&)> paid;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  using EarnedReward = std::function<void(const Reward&)>;

  FullScreenAd(std::weak_ptr<AdsSimulation> simulation, AdFormat format, LoadAnswer answer);

  AdFormat format() const { return format_; }
  const std::string& adapterClass() const { return answer_.adapterClass; }

  // Any thread.
  void SetEvents(FullScreenAdEvents events);
  bool CanShowAd() const;
  // Main thread. An ad that cannot show reports failed-to-show.
  void Show();
  void Show(EarnedReward earned);  // rewarded videos
  void Destroy();

 private:
  FullScreenAdEvents Events() const;
  void Play(EarnedReward earned);
  void Fail(const std::string& message);

  const std::weak_ptr<AdsSimulation> simulation_;
  const AdFormat format_;
  const LoadAnswer answer_;
  mutable std::mutex mutex_;
  FullScreenAdEvents events_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace platform::sdk
