/*
 * Translates ad events into analytics names and sends them. GA_Log asks EventName for the name in
 * a fixed table and passes it to the runtime's analytics module. If the name, the runtime or the
 * module is missing, nothing is sent and the caller is not told, so ad code can report without
 * checking first.
 */
#include "ads/AdmobGA_Helper.h"

#include <array>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/sdk/analytics/Analytics.h"

namespace game {
namespace {

using E = AdmobGAEvents;

// The size must match the rows: one row too many fails to compile, while one too few leaves a
// blank pair at the end. A new event needs a row here, or GA_Log drops it.
constexpr std::array<std::pair<E, std::string_view>, 34> kNames{{
    {E::Initializing, "Admob_Initializing"},
    {E::Initialized, "Admob_Initialized"},
    {E::AdaptersNotInitialized, "Admob_Adapters_NotInitialized"},
    {E::LoadSmallBanner_H_Ecpm, "Admob_SB_Request_H_Ecpm"},
    {E::SmallBannerLoaded_H_Ecpm, "Admob_SB_Loaded_H_Ecpm"},
    {E::SmallBannerNoInventory_H_Ecpm, "Admob_SB_NoInventory_H_Ecpm"},
    {E::SmallBannerDisplayed_H_Ecpm, "Admob_SB_Displayed_H_Ecpm"},
    {E::ShowSmallBanner_H_Ecpm, "Admob_SB_Show_H_Ecpm"},
    {E::SmallBannerClicked, "Admob_SB_Clicked"},
    {E::SmallBannerClosed_H_Ecpm, "Admob_SB_Closed_H_Ecpm"},
    {E::LoadMediumBanner_H_Ecpm, "Admob_MB_Request_H_Ecpm"},
    {E::MediumBannerLoaded_H_Ecpm, "Admob_MB_Loaded_H_Ecpm"},
    {E::MediumBannerNoInventory_H_Ecpm, "Admob_MB_NoInventory_H_Ecpm"},
    {E::MediumBannerDisplayed_H_Ecpm, "Admob_MB_Displayed_H_Ecpm"},
    {E::MediumBannerClicked, "Admob_MB_Clicked"},
    {E::MediumBannerClosed_H_Ecpm, "Admob_MB_Closed_H_Ecpm"},
    {E::LoadInterstitialHighAd, "Admob_iAd_Request_H_Ecpm"},
    {E::InterstitialAdLoadedHigh, "Admob_iAd_Loaded_H_Ecpm"},
    {E::InterstitialAdNoInventoryHigh, "Admob_iAd_NoInventory_H_Ecpm"},
    {E::InterstitialAdWillDisplayHigh, "Admob_iAd_WillDisplay_H_Ecpm"},
    {E::InterstitialAdClicked, "Admob_iAd_Clicked"},
    {E::InterstitialAdClosed_High_ECPM, "Admob_iAd_Closed_H_Ecpm"},
    {E::InterstialOffline, "Admob_iAd_ShowCall_Offline"},
    {E::LoadRewardedAd_H_Ecpm, "Admob_rAd_Request_H_Ecpm"},
    {E::RewardedAdNoInventory_H_ECPM, "Admob_rAd_NoInventory_H_Ecpm"},
    {E::RewardedAdStarted_H_ECPM, "Admob_rAd_Show_H_Ecpm"},
    {E::RewardedAdWillDisplay_H_Ecpm, "Admob_rAd_WillDisplay_H_Ecpm"},
    {E::RewardedAdReward_H_ECPM, "Admob_rAd_Reward_H_Ecpm"},
    {E::RewardedAdClicked, "Admob_rAd_Clicked"},
    {E::RewardedAdClosed_H_ECPM, "Admob_rAd_Closed_H_Ecpm"},
    {E::LoadAppOpenHighAd, "Admob_AppOpen_Request_H_Ecpm"},
    {E::AppOpenAdNoInventoryHigh, "Admob_AppOpen_NoInventory_H_Ecpm"},
    {E::AppOpenAdClicked_H_ECPM, "Admob_AppOpen_Clicked_H_Ecpm"},
    {E::AppOpenAdClosed_High_ECPM, "Admob_AppOpen_Closed_H_Ecpm"},
}};

}  // namespace

// Searches from the top and returns the first match, or an empty view for an event with no row.
// The names are string literals, so the view stays valid.
std::string_view AdmobGA_Helper::EventName(AdmobGAEvents event) {
  for (const auto& [known, name] : kNames) {
    if (known == event) return name;
  }
  return {};
}

void AdmobGA_Helper::GA_Log(AdmobGAEvents event) {
  // Written before the checks below, so this event leaves a log line even when no analytics event
  // can be sent.
  if (event == E::InterstialOffline) platform::log::Info("QX >> Admob_iad_ShowCall_Offline");
  const std::string_view name = EventName(event);
  // May be null when no runtime exists, in which case the event is dropped.
  platform::Runtime* runtime = platform::Runtime::CurrentOrNull();
  if (name.empty() || runtime == nullptr) return;
  if (auto* analytics = runtime->GetModule<platform::Analytics>()) analytics->LogEvent(name);
}

}  // namespace game
