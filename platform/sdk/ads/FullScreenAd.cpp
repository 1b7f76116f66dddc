/*
 * Plays a full-screen ad as a chain of actions on the SDK worker. Show claims the ad, then Play
 * schedules Opened and Ended, while Fail reports an ad that cannot start. Closed follows Ended at
 * once for the simulated player, or waits for Close() when a player is in front of the screen. The
 * mutex guards the flags and is released before any handler runs. The count raised in Show is
 * lowered by whichever of Fail or Closed finishes the attempt.
 */
#include "platform/sdk/ads/FullScreenAd.h"

#include <algorithm>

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
  if (std::shared_ptr<AdsSimulation> simulation = simulation_.lock()) {
    // Counted before the check below, because a refused show also ends in Fail, which takes one
    // off again.
    simulation->fullScreenShows.fetch_add(1);
  }
  bool showable = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    showable = !shown_ && !destroyed_;
    shown_ = true;  // an ad shows once
  }
  if (!showable) return Fail("The ad has already been shown or destroyed.");
  Play(std::move(earned));
}

FullScreenAd::Progress FullScreenAd::progress() const {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::chrono::duration<double> left = endsAt_ - Clock::now();
  // Converts real time back to the SDK's clock: at a time factor of 0.1, 0.75 real seconds left
  // read as 7.5. The clamp keeps the result at zero once the video's end has passed.
  return {std::max(0.0, left.count() / timeFactor_), earned_, ended_ && !closing_, closed_};
}

void FullScreenAd::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only an early exit: closing_ is set later, in Closed, so two quick calls can both queue an
    // action, and Closed drops the second.
    if (!ended_ || closing_) return;
  }
  std::shared_ptr<AdsSimulation> simulation = simulation_.lock();
  if (simulation == nullptr) return;
  AdsSimulation* sim = simulation.get();  // outlives its worker's actions
  sim->worker.After(0, [self = shared_from_this(), sim] { self->Closed(*sim); });
}

void FullScreenAd::Fail(const std::string& message) {
  std::shared_ptr<AdsSimulation> simulation = simulation_.lock();
  if (simulation == nullptr) return;
  AdsSimulation* sim = simulation.get();
  sim->worker.After(sim->settings.showDelay, [self = shared_from_this(), sim, message] {
    // The event goes out before the count drops, so an observer that sees this show gone knows its
    // failure was reported.
    if (auto failed = self->Events().failedToShow) failed(AdError{message});
    sim->fullScreenShows.fetch_sub(1);
  });
}

void FullScreenAd::Play(EarnedReward earned) {
  std::shared_ptr<AdsSimulation> simulation = simulation_.lock();
  if (simulation == nullptr) return;
  const WatchBehaviour watch = simulation->watch();
  // Tested before closedByPlayer matters, so Never fails the show even with a player in front of
  // the screen.
  if (watch == WatchBehaviour::Never) return Fail("The ad's activity could not start.");
  AdsSimulation* sim = simulation.get();  // outlives its worker's actions
  const double open = sim->settings.showDelay;
  const double length = sim->settings.videoSeconds;
  const bool byPlayer = sim->settings.closedByPlayer;
  const bool full = byPlayer || watch == WatchBehaviour::Full;
  sim->worker.After(open, [self = shared_from_this(), sim] { self->Opened(*sim); });
  // With the default settings Ended is due after 0.3 + 15 = 15.3 simulated seconds, or 0.3 + 5 =
  // 5.3 when the video is skipped.
  sim->worker.After(open + (full ? length : length * kSkipFraction),
                    [self = shared_from_this(), sim, full, byPlayer, earned] {
                      self->Ended(*sim, full, earned);
                      if (!byPlayer) self->Closed(*sim);
                    });
}

void FullScreenAd::Opened(AdsSimulation& sim) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    timeFactor_ = sim.settings.timeFactor;
    endsAt_ =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(sim.settings.videoSeconds * timeFactor_));
  }
  // Both hooks belong to the main thread, so they are posted rather than called here; the game is
  // covered before the ad is presented.
  sim.mainThread->Post([self = shared_from_this(), simulation = &sim] {
    if (simulation->appCovered) simulation->appCovered(true);
    if (simulation->presenter) simulation->presenter(self);
  });
  const FullScreenAdEvents events = Events();
  if (events.opened) events.opened();
  if (events.impression) events.impression();
  if (events.paid) events.paid(answer_.value);
}

void FullScreenAd::Ended(AdsSimulation& sim, bool watched, const EarnedReward& earned) {
  // The reward is handed over before the ad may close, as the close button
  // and the closed event must never come before it.
  const bool pays = watched && earned;
  // The plain Show() passes an empty handler, so such an ad neither grants nor counts a reward,
  // even when watched to the end.
  if (pays) {
    sim.rewardsGranted.fetch_add(1);
    earned(Reward{"coins", 1});
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // This flag lets Close() through, so it is set only after the reward handler has returned.
  ended_ = true;
  earned_ = pays;
}

void FullScreenAd::Closed(AdsSimulation& sim) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Makes closing happen once, so the closed event and the count's decrease are not repeated.
    if (closing_) return;
    closing_ = true;
  }
  if (auto closed = Events().closed) closed();
  sim.mainThread->Post([simulation = &sim] {
    if (simulation->appCovered) simulation->appCovered(false);
  });
  sim.fullScreenShows.fetch_sub(1);
  // Whoever sees the ad closed sees its closed event delivered and the show count down.
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
}

}  // namespace platform::sdk
