/*
 * Takes a banner from a load request to its events and its single impression. LoadAd draws the
 * answer on the caller's thread, and the SDK worker runs Answer once the latency has passed.
 * Answer and Show both try to record the impression, since either the fill or the visibility may
 * come last. The mutex guards the state, but handlers are copied and run outside it, so they can
 * call back into the view.
 */
#include "platform/sdk/ads/BannerView.h"

namespace platform::sdk {

BannerView::BannerView(std::weak_ptr<AdsSimulation> simulation, std::string id, AdSize adSize,
                       AdPosition position)
    : adUnitId(std::move(id)),
      size(adSize),
      simulation_(std::move(simulation)),
      position_(position) {}

void BannerView::SetEvents(BannerViewEvents events) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_ = std::move(events);
}

BannerViewEvents BannerView::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
  std::shared_ptr<AdsSimulation> simulation = simulation_.lock();
  if (simulation == nullptr) return;
  const LoadAnswer answer = simulation->DrawLoad();
  // Holding the view by shared pointer keeps it alive until its answer arrives, so the view must
  // itself be owned by a shared_ptr.
  simulation->worker.After(answer.latency,
                           [self = shared_from_this(), answer] { self->Answer(answer); });
}

void BannerView::Answer(const LoadAnswer& answer) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (destroyed_) return;
    // A failed reload keeps the earlier fill and its value.
    filled_ = filled_ || answer.filled;
    if (answer.filled) value_ = answer.value;
  }
  const BannerViewEvents events = Events();
  if (!answer.filled) {
    if (events.loadFailed) events.loadFailed(AdError{"No fill."});
    return;
  }
  if (events.loaded) events.loaded();
  if (std::shared_ptr<AdsSimulation> simulation = simulation_.lock()) {
    RecordImpressionIfDue(*simulation);
  }
}

void BannerView::RecordImpressionIfDue(AdsSimulation& simulation) {
  AdValue value;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Test and set share one lock, so Show and Answer on different threads cannot both record, and
    // a refill does not pay again.
    if (!visible_ || !filled_ || impressed_ || destroyed_) return;
    impressed_ = true;
    value = value_;
  }
  // Show may run on any thread; queueing with no delay still delivers these events on the SDK
  // thread.
  simulation.worker.After(0, [self = shared_from_this(), value] {
    const BannerViewEvents events = self->Events();
    if (events.impression) events.impression();
    if (events.paid) events.paid(value);
  });
}

void BannerView::Show() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    visible_ = true;
  }
  if (std::shared_ptr<AdsSimulation> simulation = simulation_.lock()) {
    RecordImpressionIfDue(*simulation);
  }
}

void BannerView::Hide() {
  std::lock_guard<std::mutex> lock(mutex_);
  visible_ = false;
}

void BannerView::SetPosition(AdPosition position) {
  std::lock_guard<std::mutex> lock(mutex_);
  position_ = position;
}

void BannerView::Destroy() {
  std::lock_guard<std::mutex> lock(mutex_);
  destroyed_ = true;
  visible_ = false;
}

bool BannerView::visible() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return visible_;
}

bool BannerView::filled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return filled_;
}

bool BannerView::destroyed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return destroyed_;
}

AdPosition BannerView::position() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return position_;
}

}  // namespace platform::sdk
