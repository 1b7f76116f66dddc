#pragma once
// A loaded interstitial, rewarded video or app-open ad. It shows once; its
// events come on the SDK thread. Showing it covers the game: the application
// pauses while it is on screen and resumes when it closes, as on a phone.
// The watch behaviour decides what the simulated player does: watch to the
// end (a rewarded video then earns its reward before it closes), close it
// early, or the ad never shows (the failed-to-show event). With a player in
// front of the screen (MobileAdsSettings::closedByPlayer) the video plays its
// length and then waits for Close().

#include <chrono>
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
  using Clock = std::chrono::steady_clock;

  // How far an ad that opened has played, for what the screen shows.
  struct Progress {
    double secondsLeft = 0;  // of the video, on the SDK's clock
    bool rewardEarned = false;
    bool closable = false;  // played to its end: the player may close it
    bool closed = false;
  };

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
  // Any thread.
  Progress progress() const;
  // The player's close: ends an ad that has played to its end (nothing before that, nor
  // twice); the closed event follows on the SDK thread.
  void Close();

 private:
  FullScreenAdEvents Events() const;
  void Play(EarnedReward earned);
  void Fail(const std::string& message);
  void Opened(AdsSimulation& simulation);
  void Ended(AdsSimulation& simulation, bool watched, const EarnedReward& earned);
  void Closed(AdsSimulation& simulation);

  const std::weak_ptr<AdsSimulation> simulation_;
  const AdFormat format_;
  const LoadAnswer answer_;
  mutable std::mutex mutex_;
  FullScreenAdEvents events_;
  bool shown_ = false;
  bool destroyed_ = false;
  Clock::time_point endsAt_{};  // when the video has played, once it opened
  double timeFactor_ = 1;       // real seconds per second of the SDK's clock
  bool earned_ = false;
  bool ended_ = false;
  bool closing_ = false;  // the close has begun: its events are on their way
  bool closed_ = false;   // they have been delivered
};

}  // namespace platform::sdk
