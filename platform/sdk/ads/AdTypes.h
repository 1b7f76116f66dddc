#pragma once
// Plain records of the simulated ad SDK: requests, sizes, positions, errors,
// paid values, rewards and adapter states.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::sdk {

// Screen positions of banner views.
enum class AdPosition : int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

struct AdSize {
  int width = 0;   // density-independent pixels; -1 is the full screen width
  int height = 0;  // 0 lets the SDK pick the height for the width
  bool operator==(const AdSize&) const = default;
};

inline constexpr AdSize kBannerSize{320, 50};
inline constexpr AdSize kSmartBannerSize{-1, 0};
inline constexpr AdSize kLeaderboardSize{728, 90};
inline constexpr AdSize kMediumRectangleSize{300, 250};
// An anchored adaptive banner of the given width for the current orientation.
inline AdSize AnchoredAdaptiveBannerSize(int width) {
  return {width, 0};
}

// A request without targeting, keywords or extras: the simulation honours none.
struct AdRequest {};

struct AdError {
  std::string message;
};

enum class AdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

struct AdValue {
  int64_t value = 0;  // micros of the currency
  std::string currencyCode;
  AdValuePrecision precision = AdValuePrecision::Unknown;
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AppState { Background, Foreground };
const char* AppStateName(AppState state);

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
};

// Adapter class name → status, in the order the SDK lists them.
using InitializationStatus = std::vector<std::pair<std::string, AdapterStatus>>;

inline constexpr const char* kNetworkAdapterClass = "com.sim.ads.MobileAds";
inline constexpr const char* kAppLovinAdapterClass =
    "com.sim.ads.mediation.AppLovinMediationAdapter";

}  // namespace platform::sdk
