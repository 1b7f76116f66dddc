#include "platform/sdk/ads/FullScreenAd.h"

namespace platform::sdk {
namespace {

constexpr double kSkipFraction = 1.0 / 3.0;  // of the video's length, when skipped

}  // namespace

FullScreenAd::FullScreenAd(std::weak_ptr<AdsSimulation> simulation, AdFormat format,
                           LoadAnswer answer)
    : simulation_(std::move(simulation)), format_(format), answer_(std::move(answer)) {}

void FullScreenAd::SetEvents(FullScreenAdEvents events) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_ = std::move(events);
}

FullScreenAdEvents FullScreenAd::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

bool FullScreenAd::CanShowAd() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !shown_ && !destroyed_;
}

void FullScreenAd::Destroy() {
  std::lock_guard<std::mutex> lock(mutex_);
  destroyed_ = true;
}

void FullScreenAd::Show() {
  Show(nullptr);
}

void FullScreenAd::Show(EarnedReward earned) {
  bool showable = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    showable = !shown_ && !destroyed_;
    shown_ = true;  // an ad shows once
  }
  if (!showable) return Fail("The ad has already been shown or destroyed.");
  Play(std::move(earned));
}

void FullScreenAd::Fail(const std::string& message) {
  std::shared_ptr<AdsSimulation> simulation = simulation_.lock();
  if (simulation == nullptr) return;
  simulation->worker.After(simulation->settings.showDelay, [self = shared_from_this(), message] {
    if (auto failed = self->Events().failedToShow) failed(AdError{message});
  });
}

void FullScreenAd::Play(EarnedReward earned) {
  std::shared_ptr<AdsSimulation> simulation = simulation_.lock();
  if (simulation == nullptr) return;
  const WatchBehaviour watch = simulation->watch();
  if (watch == WatchBehaviour::Never) return Fail("The ad's activity could not start.");
  AdsSimulation* sim = simulation.get();  // outlives its worker's actions
  const double open = simulation->settings.showDelay;
  const double length = simulation->settings.videoSeconds;
  const bool full = watch == WatchBehaviour::Full;
  sim->worker.After(open, [self = shared_from_this(), sim] {
    sim->mainThread->Post([sim] {
      if (sim->appCovered) sim->appCovered(true);
    });
    const FullScreenAdEvents events = self->Events();
    if (events.opened) events.opened();
    if (events.impression) events.impression();
    if (events.paid) events.paid(self->answer_.value);
  });
  sim->worker.After(open + (full ? length : length * kSkipFraction),
                    [self = shared_from_this(), sim, full, earned] {
                      if (full && earned) {
                        sim->rewardsGranted.fetch_add(1);
                        earned(Reward{"coins", 1});
                      }
                      const FullScreenAdEvents events = self->Events();
                      if (events.closed) events.closed();
                      sim->mainThread->Post([sim] {
                        if (sim->appCovered) sim->appCovered(false);
                      });
                    });
}

}  // namespace platform::sdk
