/*
 * Draws the random answers of a simulated run from one seeded generator and holds its changeable
 * watch behaviour. The public draws take mutex_ before calling Uniform, which does not lock for
 * itself. The order and number of draws decide what a seed replays, so an added or moved draw
 * changes later answers.
 */
#include "platform/sdk/ads/AdsSimulation.h"

namespace platform::sdk {

AdsSimulation::AdsSimulation(const MobileAdsSettings& s)
    : settings(s), random_(s.seed), watch_(s.behaviour.watch), worker(s.timeFactor) {}

double AdsSimulation::Uniform() {
  // Keeps the top 53 bits and scales by 2^-53, giving [0, 1): a fill of 1 always fills, 0 never
  // does.
  return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

LoadAnswer AdsSimulation::DrawLoad() {
  std::lock_guard<std::mutex> lock(mutex_);
  LoadAnswer answer;
  answer.filled = Uniform() < settings.behaviour.fill;
  // Somewhere between half and one and a half times the mean.
  answer.latency = settings.behaviour.latency * (0.5 + Uniform());
  const bool appLovin = settings.appLovinReady && Uniform() < 0.5;
  answer.adapterClass = appLovin ? kAppLovinAdapterClass : kNetworkAdapterClass;
  // Pays 1000 to 49999 micros; a draw of 0.5 gives 25500.
  answer.value = {static_cast<int64_t>(1000 + Uniform() * 49000), "USD",
                  appLovin ? AdValuePrecision::Estimated : AdValuePrecision::Precise};
  return answer;
}

double AdsSimulation::DrawInitLatency() {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings.behaviour.latency * (0.25 + 0.5 * Uniform());
}

WatchBehaviour AdsSimulation::watch() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return watch_;
}

void AdsSimulation::SetWatch(WatchBehaviour watch) {
  std::lock_guard<std::mutex> lock(mutex_);
  watch_ = watch;
}

const char* AppStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

}  // namespace platform::sdk
