/*
 * Loads, shows and releases two banners, an interstitial, a rewarded video and an app-open ad
 * through the ad SDK. Init starts the SDK, whose adapter report leads to MediationAdapterConsent;
 * that sets the initialized flags and requests the first ads. After that a Load method checks its
 * guards and sends a request, the answer stores the ad with its event handlers, and a Show method
 * uses what is stored. The status values and loaded flags link these steps: events write them, and
 * later Load and Show calls read them to decide whether a request is needed.
 */
#include "ads/AdmobAdsManager.h"

#include <exception>
#include <utility>

#include "ads/AdmobGA_Helper.h"
#include "ads/Logging.h"
#include "ads/Online.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/FullScreenAd.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/tasks/MainThreadQueue.h"

namespace game {
namespace sdk = platform::sdk;

platform::Ref<AdmobAdsManager> AdmobAdsManager::Instance;
// Set just before each full-screen Show and cleared by OnAppPaused. It is a flag and not a count,
// so two shows before one resume still suppress only that resume.
bool AdmobAdsManager::ForeGroundedAD = false;
bool AdmobAdsManager::isSmallBannerLoaded = false;
bool AdmobAdsManager::isMediumBannerLoaded = false;
// Empty means no payout is owed; OnRewardEarned empties it when it pays.
MediationHandler::RewardUserDelegate AdmobAdsManager::NotifyReward;

namespace {

void Report(AdmobGAEvents event) {
  AdmobGA_Helper::GA_Log(event);
}

// Converts by number, so both enums must give the same value to the same position. Reordering
// either one would still compile but would move the banners.
sdk::AdPosition ToSdk(AdPosition position) {
  return static_cast<sdk::AdPosition>(static_cast<int32_t>(position));
}

// Gives nullopt for a number outside the four enumerators, for example 7 set from data.
// LoadBannerAd then creates no banner.
std::optional<sdk::AdSize> SdkBannerSize(BannerSize size) {
  switch (size) {
    case BannerSize::Small:
      return sdk::kBannerSize;
    case BannerSize::Smart:
      return sdk::kSmartBannerSize;
    case BannerSize::LeaderBoard:
      return sdk::kLeaderboardSize;
    case BannerSize::Adaptive:
      return sdk::AnchoredAdaptiveBannerSize(-1);
  }
  return std::nullopt;
}

// Shared by the paid handlers of all five formats. The value is printed as the SDK reports it,
// with no unit conversion.
void LogPaid(const char* what, const sdk::AdValue& value) {
  Logging::Log(std::string(what) + " (currency: " + value.currencyCode +
               ", value: " + std::to_string(value.value));
}

// The app-state step: the log line where the SDK calls, the rest on the main
// thread at the next frame.
void AppStateChanged(platform::MainThreadQueue& mainThread, platform::Ref<AdmobAdsManager> manager,
                     sdk::AppState state) {
  Logging::Log(std::string("App State is ") + sdk::AppStateName(state));
  // Manager and state are captured by value because the posted step runs after this call has
  // returned.
  mainThread.Post([manager, state] {
    // Looked up when the step runs, not when it is posted, since the manager may be destroyed in
    // between.
    AdmobAdsManager* self = manager.get();
    if (self != nullptr && state == sdk::AppState::Foreground) self->ShowAppOpenAd();
  });
}

}  // namespace

// Args are spelled out by the caller to match the SDK's callback signature, while Step is deduced
// from the lambda. Sdk() must have succeeded first: the queue is captured here, at the moment the
// callback is built, and a callback built earlier would hold a null queue.
template <class... Args, class Step>
auto AdmobAdsManager::OnMainThread(Step step) {
  return [queue = mainThread_, self = platform::Ref<AdmobAdsManager>(this), step](Args... args) {
    // Capturing args copies them, even those declared as references. With Args = const
    // sdk::AdError&, the posted lambda owns its own AdError, so the step can read it after the
    // SDK's object is gone.
    queue->Post([self, step, args...] {
      if (AdmobAdsManager* manager = self.get()) step(*manager, args...);
    });
  };
}

// Fetches the SDK module on each call and keeps its main-thread queue the first time it is found.
// Callers must handle null, which means this run has no ad SDK.
sdk::MobileAds* AdmobAdsManager::Sdk() {
  sdk::MobileAds* ads = runtime().GetModule<sdk::MobileAds>();
  if (ads != nullptr && mainThread_ == nullptr) mainThread_ = ads->mainThreadQueue();
  return ads;
}

bool AdmobAdsManager::Online() const {
  return DeviceOnline(runtime());
}

void AdmobAdsManager::OnCreated() {
  // A second manager removes its own game object and returns before registering, so the first
  // stays both Instance and the registered ad manager.
  if (Instance && Instance.get() != this) {
    runtime().Destroy(&gameObject());
    return;
  }
  Instance = this;
  runtime().DontDestroyOnLoad(gameObject());
  RegisterAdManager(this);
  // The ID set is copied once here. Switching enableTestAds later does not change the IDs used by
  // requests.
  ADMOB_ID = enableTestAds ? TestAdmob_ID : AndroidAdmob_ID;
  bannerSize = SdkBannerSize(_BannerSize);
}

// Acts only on a resume outside the scene with build index 0. A resume in that scene returns
// before the flag is looked at, so a set flag survives it.
void AdmobAdsManager::OnAppPaused(bool paused) {
  if (paused || runtime().scenes().GetActiveScene().buildIndex() == 0) return;
  // Example: ShowInterstitial sets the flag; the resume after that ad clears it and stops here;
  // the next resume finds it false and goes on to ShowAppOpenAd.
  if (ForeGroundedAD) {
    ForeGroundedAD = false;
    return;
  }
  ShowAppOpenAd();
}

// Also the fallback of several Load and Show methods called before the SDK is ready. It returns
// before initialization has finished and does not replay the call that led here; the first loads
// come from MediationAdapterConsent.
void AdmobAdsManager::Init() {
  // Must come before the callbacks below are built, because it fills mainThread_, which both of
  // them capture.
  sdk::MobileAds* ads = Sdk();
  if (ads == nullptr) {
    platform::log::Error("QX >> Admob: no ad SDK in this run");
    return;
  }
  Report(AdmobGAEvents::Initializing);
  ads->Initialize(OnMainThread<const sdk::InitializationStatus&>(
      [](AdmobAdsManager& self, const sdk::InitializationStatus& status) {
        self.OnInitialized(status);
      }));
  ads->SubscribeAppState([queue = mainThread_, self = platform::Ref<AdmobAdsManager>(this)](
                             sdk::AppState state) { AppStateChanged(*queue, self, state); });
}

// Does nothing until Sdk() has stored the queue, since there would be no way to reach the main
// thread.
void AdmobAdsManager::OnAppStateChanged(sdk::AppState state) {
  if (mainThread_ != nullptr) AppStateChanged(*mainThread_, this, state);
}

// Handles each adapter by itself, so one that is not ready does not hold back the others. With two
// adapters, one ready and one not, it reports one Initialized and one AdaptersNotInitialized
// event.
void AdmobAdsManager::OnInitialized(const sdk::InitializationStatus& status) {
  Logging::Log("QX >> Admob:Initialized");
  for (const auto& [className, adapter] : status) {
    if (adapter.state != sdk::AdapterState::Ready) {
      Logging::Log("QX >> Adapter: " + adapter.description + " not ready.Name=" + className);
      Report(AdmobGAEvents::AdaptersNotInitialized);
      continue;
    }
    Report(AdmobGAEvents::Initialized);
    Logging::Log("QX >> Adapter: " + className + " is initialized.");
    MediationAdapterConsent(className);
  }
}

// Matches on part of the class name, so a package prefix does not matter: a name ending in
// ".ads.MobileAds" takes the first branch. The two tests are independent, and a name matching
// neither changes nothing.
void AdmobAdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
  if (AdapterClassname.find("MobileAds") != std::string::npos) {
    Logging::Log("QX >> Admob consent is send");
    // Must be set before the loads below. With it false, LoadSmallBanner and LoadAppOpenAd would
    // return without a request, and the other three would call Init again.
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    if (enableRewardedAds) LoadRewardedVideo();
    LoadSmallBanner();
    LoadMediumBanner();
    LoadInterstitial();
    LoadAppOpenAd();
  }
  if (AdapterClassname.find("AppLovin") != std::string::npos) {
    if (sdk::MobileAds* ads = Sdk()) {
      ads->appLovin().hasUserConsent = true;
      ads->appLovin().isAgeRestrictedUser = false;
    }
    Logging::Log("QX >> AppLovin Consent is sent");
  }
}

// --- small banner -----------------------------------------------------------

void AdmobAdsManager::LoadSmallBanner() {
  // Before initialization this simply returns, where LoadMediumBanner would start Init. A
  // NoInventory status passes the guard, so calling again after a failed load sends a new request.
  if (!isAdmobInitialized || IsSmallBannerReady() ||
      smallBannerStatus == AdLoadingStatus::Loading || !Online()) {
    return;
  }
  Report(AdmobGAEvents::LoadSmallBanner_H_Ecpm);
  Logging::Log("QX >> Admob:smallBanner:LoadRequest");
  // Set before the request goes out, so a second call made before the loaded or failed event stops
  // at the guard above.
  smallBannerStatus = AdLoadingStatus::Loading;
  LoadBannerAd(ADMOB_ID.ADMOB_BANNER_AD_ID);
}

void AdmobAdsManager::LoadBannerAd(const std::string& ID) {
  sdk::MobileAds* ads = Sdk();
  if (ads == nullptr || !bannerSize) return;
  banner = ads->CreateBannerView(ID, *bannerSize, ToSdk(bannerPos));
  // Handlers are attached before LoadAd so that an early answer cannot be missed.
  SubscribeSmallBanner();
  banner->LoadAd(CreateAdRequest());
}

// Needs banner to be set. Only the loaded and failed handlers change state; the rest report and
// log.
void AdmobAdsManager::SubscribeSmallBanner() {
  using M = AdmobAdsManager;
  sdk::BannerViewEvents events;
  events.loaded = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::SmallBannerLoaded_H_Ecpm);
    Logging::Log("QX >> Admob:smallBanner:Loaded.");
    // The status blocks a second request while one is pending, and the flag answers
    // IsSmallBannerReady. Both must change together.
    smallBannerStatus = AdLoadingStatus::Loaded;
    isSmallBannerLoaded = true;
  });
  events.loadFailed = OnMainThread<const sdk::AdError&>([](M&, const sdk::AdError& error) {
    Report(AdmobGAEvents::SmallBannerNoInventory_H_Ecpm);
    Logging::Log("QX >> Admob:smallBanner:NoInventory :: " + error.message);
    // Leaves Loading so that a later LoadSmallBanner can try again. Nothing here retries by
    // itself.
    smallBannerStatus = AdLoadingStatus::NoInventory;
    isSmallBannerLoaded = false;
  });
  events.impression = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::SmallBannerDisplayed_H_Ecpm);
    Logging::Log("QX >> Admob:smallBanner:Displayed");
    Logging::Log("QX >> Admob:smallBanner:Displayed recorded an impression");
  });
  events.clicked = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::SmallBannerClicked);
    Logging::Log("QX >> Admob:smallBanner : Click.");
  });
  events.opened = OnMainThread<>([](M&) { Logging::Log("QX >> Admob:smallBanner : Opening."); });
  events.closed = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::SmallBannerClosed_H_Ecpm);
    Logging::Log("QX >> Admob:smallBanner : Closed.");
  });
  events.paid = OnMainThread<const sdk::AdValue&>(
      [](M&, const sdk::AdValue& value) { LogPaid("Banner ad received a paid event.", value); });
  banner->SetEvents(std::move(events));
}

// The argument is ignored and bannerPos decides. Asking for Center with the default settings still
// shows the banner at Bottom; ShowCustomSmallBanner is the call that honours a position.
void AdmobAdsManager::ShowSmallBanner(AdPosition /*pos*/) {
  ShowSmallBannerAt(bannerPos);
}

void AdmobAdsManager::ShowCustomSmallBanner(AdPosition position) {
  ShowSmallBannerAt(position);
}

// Shows the banner object if there is one, without checking that its ad has loaded. With no object
// it returns and requests nothing, unlike the medium banner.
void AdmobAdsManager::ShowSmallBannerAt(AdPosition position) {
  if (!isAdmobBannerInitialized) return;
  // Keeps a std::exception from the connectivity check or the SDK away from the game code that
  // asked for the banner. Other exception types still pass through.
  try {
    // Offline leaves the banner as it is: one already on screen is neither hidden nor moved.
    if (!Online()) return;
    Logging::Log("QX >> Admob:smallBanner:ShowCall");
    if (banner == nullptr) return;
    Logging::Log("QX >> Admob:smallBanner:Hide Previous");
    // Hidden first so that Show starts from the same state whether or not the banner was already
    // visible.
    banner->Hide();
    Logging::Log("QX >> Admob:smallBanner:WillDisplay");
    banner->Show();
    banner->SetPosition(ToSdk(position));
    Report(AdmobGAEvents::ShowSmallBanner_H_Ecpm);
  } catch (const std::exception& e) {
    Logging::Log(std::string("Small Banner Error: ") + e.what());
  }
}

// Keeps the banner object, so a later show needs no new request. DestroyBannerAd is the call that
// gives it up.
void AdmobAdsManager::HideSmallBannerEvent() {
  if (banner == nullptr) return;
  Logging::Log("QX >> Admob:smallBanner:Hide");
  banner->Hide();
}

void AdmobAdsManager::DestroyBannerAd() {
  if (banner == nullptr) return;
  Logging::Log("QX >> Admob:smallBanner : Destroyed");
  banner->Destroy();
  // Cleared after Destroy so that the null checks in the show and hide methods stop any use of the
  // destroyed view.
  banner = nullptr;
}

// --- medium banner ----------------------------------------------------------

void AdmobAdsManager::LoadMediumBanner() {
  // Checked before initialization, so a loaded or pending banner never leads to Init. When Init is
  // started below, this request is dropped, and MediationAdapterConsent makes it again once the
  // SDK is ready.
  if (IsMediumBannerReady() || mediumBannerStatus == AdLoadingStatus::Loading) return;
  if (!isAdmobInitialized) return Init();
  if (!Online()) return;
  Report(AdmobGAEvents::LoadMediumBanner_H_Ecpm);
  Logging::Log("QX >> Admob:mediumBanner:LoadRequest");
  mediumBannerStatus = AdLoadingStatus::Loading;
  LoadMediumBannerAd(ADMOB_ID.ADMOB_MEDIUMBANNER_AD_ID);
}

void AdmobAdsManager::LoadMediumBannerAd(const std::string& ID) {
  sdk::MobileAds* ads = Sdk();
  // Repeats the loaded check because this method is public and can be called without going through
  // LoadMediumBanner.
  if (isMediumBannerLoaded || ads == nullptr) return;
  mediumbanner = ads->CreateBannerView(ID, sdk::kMediumRectangleSize, ToSdk(mediumBannerPos));
  SubscribeMediumBanner();
  mediumbanner->LoadAd(CreateAdRequest());
  // Hidden from the start, so it stays off screen until ShowMediumBannerAt calls Show. The small
  // banner gets no such call.
  mediumbanner->Hide();
}

// Needs mediumbanner to be set. As with the small banner, only the loaded and failed handlers
// touch the status and the flag.
void AdmobAdsManager::SubscribeMediumBanner() {
  using M = AdmobAdsManager;
  sdk::BannerViewEvents events;
  events.loaded = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::MediumBannerLoaded_H_Ecpm);
    Logging::Log("QX >> Admob:mediumBanner:Loaded.");
    mediumBannerStatus = AdLoadingStatus::Loaded;
    isMediumBannerLoaded = true;
  });
  events.loadFailed = OnMainThread<const sdk::AdError&>([](M&, const sdk::AdError& error) {
    Report(AdmobGAEvents::MediumBannerNoInventory_H_Ecpm);
    Logging::Log("QX >> Admob:mediumBanner:NoInventory :: " + error.message);
    mediumBannerStatus = AdLoadingStatus::NoInventory;
    isMediumBannerLoaded = false;
  });
  events.impression = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::MediumBannerDisplayed_H_Ecpm);
    Logging::Log("QX >> Admob:mediumBanner:Displayed");
    Logging::Log("QX >> Admob:mediumBanner:Displayed recorded an impression");
  });
  events.clicked = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::MediumBannerClicked);
    Logging::Log("QX >> Admob:mediumBanner : Click.");
  });
  events.opened = OnMainThread<>([](M&) { Logging::Log("QX >> Admob:mediumBanner : Opening."); });
  events.closed = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::MediumBannerClosed_H_Ecpm);
    Logging::Log("QX >> Admob:mediumBanner : Closed.");
  });
  events.paid = OnMainThread<const sdk::AdValue&>(
      [](M&, const sdk::AdValue& value) { LogPaid("mediumBanner received a paid event.", value); });
  mediumbanner->SetEvents(std::move(events));
}

// Ignores its argument in favour of mediumBannerPos; ShowCustomMediumBanner passes the caller's
// position through.
void AdmobAdsManager::ShowMediumBanner(AdPosition /*pos*/) {
  ShowMediumBannerAt(mediumBannerPos);
}

void AdmobAdsManager::ShowCustomMediumBanner(AdPosition position) {
  ShowMediumBannerAt(position);
}

void AdmobAdsManager::ShowMediumBannerAt(AdPosition position) {
  if (!isAdmobBannerInitialized || !isAdmobInitialized) return;
  try {
    if (!Online()) return;
    Logging::Log("QX >> Admob:MediumBanner:ShowCall");
    if (mediumbanner == nullptr) {
      Logging::Log("QX >> Admob: MediumBanner: No Ad Loaded");
      // Only starts a load. The new banner is created hidden, so the caller has to ask again to
      // see it.
      return LoadMediumBanner();
    }
    Logging::Log("QX >> Admob:MediumBanner:WillDisplay");
    mediumbanner->Show();
    mediumbanner->SetPosition(ToSdk(position));
  } catch (const std::exception& e) {
    Logging::Log(std::string("Medium Banner Error: ") + e.what());
  }
}

void AdmobAdsManager::HideMediumBannerEvent() {
  if (mediumbanner == nullptr) return;
  Logging::Log("QX >> Admob:mediumbanner:Hide");
  mediumbanner->Hide();
}

void AdmobAdsManager::DestroyMediumBannerAd() {
  if (mediumbanner == nullptr) return;
  Logging::Log("QX >> Admob: Medium Banner Ad Destroyed.");
  mediumbanner->Destroy();
  mediumbanner = nullptr;
}

// --- interstitial -----------------------------------------------------------

bool AdmobAdsManager::IsInterstitialAdReady() {
  // A held pointer is not enough: a full-screen ad can be shown once, and the pointer stays set
  // afterwards. CanShowAd tells a used ad from a fresh one.
  return interstitialAd != nullptr && interstitialAd->CanShowAd();
}

// The guards run from cheapest to the network check. A ready ad or a pending request ends the
// call, and an uninitialized SDK turns it into Init.
void AdmobAdsManager::LoadInterstitial() {
  if (IsInterstitialAdReady() || iAdStatus == AdLoadingStatus::Loading) return;
  if (!isAdmobInitialized) return Init();
  if (!Online()) return;
  Report(AdmobGAEvents::LoadInterstitialHighAd);
  Logging::Log("QX >> Admob: inter ad :LoadRequest");
  iAdStatus = AdLoadingStatus::Loading;
  LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

void AdmobAdsManager::LoadInterAd(const std::string& ID) {
  sdk::MobileAds* ads = Sdk();
  if (ads == nullptr) return;
  // The answer carries an ad or an error. Both are copied into the posted step, and the shared
  // pointer keeps the ad alive until the main thread takes it.
  ads->LoadInterstitial(
      ID, CreateAdRequest(),
      OnMainThread<std::shared_ptr<sdk::FullScreenAd>, std::optional<sdk::AdError>>(
          [](AdmobAdsManager& self, std::shared_ptr<sdk::FullScreenAd> ad,
             std::optional<sdk::AdError> error) { self.OnInterstitialLoaded(ad, error); }));
}

// Runs on the main thread. Both failure paths leave interstitialAd untouched and set NoInventory,
// which lets LoadInterstitial send another request.
void AdmobAdsManager::OnInterstitialLoaded(std::shared_ptr<sdk::FullScreenAd> ad,
                                           std::optional<sdk::AdError> error) {
  using M = AdmobAdsManager;
  if (error) {
    Report(AdmobGAEvents::InterstitialAdNoInventoryHigh);
    iAdStatus = AdLoadingStatus::NoInventory;
    Logging::Log("QX >> Admob:Interstitial Ad failed to load with error: " + error->message);
    return;
  }
  if (ad == nullptr) {
    Report(AdmobGAEvents::InterstitialAdNoInventoryHigh);
    iAdStatus = AdLoadingStatus::NoInventory;
    Logging::Log("QX >> Admob:Interstitial Ad failed to load.");
    return;
  }
  Report(AdmobGAEvents::InterstitialAdLoadedHigh);
  iAdStatus = AdLoadingStatus::Loaded;
  Logging::Log("QX >> Admob:Interstitial Ad loaded.");
  interstitialAd = ad;
  sdk::FullScreenAdEvents events;
  events.opened = OnMainThread<>([](M&) {
    // The ad is used up once it opens. NotLoaded is the status from which ShowInterstitial starts
    // the next load.
    iAdStatus = AdLoadingStatus::NotLoaded;
    Logging::Log("QX >> Admob:Interstitial Ad open.");
  });
  // Does not load a replacement, unlike the rewarded video; the next ShowInterstitial or
  // LoadInterstitial call does.
  events.closed = OnMainThread<>([](M&) {
    iAdStatus = AdLoadingStatus::NotLoaded;
    Report(AdmobGAEvents::InterstitialAdClosed_High_ECPM);
    Logging::Log("QX >> Admob: Interstitial Ad closed.");
  });
  events.impression = OnMainThread<>(
      [](M&) { Logging::Log("QX >> Admob:Interstitial Ad recorded an impression."); });
  events.clicked = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::InterstitialAdClicked);
    Logging::Log("QX >> Admob:Interstitial Ad recorded a click.");
  });
  events.failedToShow = OnMainThread<const sdk::AdError&>([](M&, const sdk::AdError& e) {
    Report(AdmobGAEvents::InterstitialAdNoInventoryHigh);
    Logging::Log("QX >> Admob:Interstitial Ad failed to show with error: " + e.message);
  });
  events.paid = OnMainThread<const sdk::AdValue&>([](M&, const sdk::AdValue& value) {
    LogPaid("Interstitial ad received a paid event.", value);
  });
  ad->SetEvents(std::move(events));
}

// May load instead of show. Example: the first call, with nothing held and NotLoaded, only sends a
// request; a second call while it is Loading reports no inventory; a call after it has loaded
// shows the ad.
void AdmobAdsManager::ShowInterstitial() {
  if (!isAdmobInitialized) return Init();
  if (!IsInterstitialAdReady() && iAdStatus == AdLoadingStatus::NotLoaded) {
    return LoadInterstitial();
  }
  // Connectivity only decides what is reported here. An ad that is already loaded is shown offline
  // too.
  if (Online()) {
    Logging::Log("QX >> Admob:iad:ShowCall");
  } else {
    Report(AdmobGAEvents::InterstialOffline);
    Logging::Log("QX >> Admob:iad:ShowCall:Offline");
  }
  if (!IsInterstitialAdReady()) {
    Report(AdmobGAEvents::InterstitialAdNoInventoryHigh);
    Logging::Log("QX >> Admob:Interstitial Ad No Inventory.");
    return;
  }
  Report(AdmobGAEvents::InterstitialAdWillDisplayHigh);
  Logging::Log("QX >> Admob:iad:WillDisplay");
  // Set before Show so that the flag is already in place when the ad covers the game and the app
  // is resumed afterwards.
  ForeGroundedAD = true;
  interstitialAd->Show();
}

void AdmobAdsManager::DestroyInterstitialAd() {
  if (interstitialAd == nullptr) return;
  Logging::Log("QX >> Admob:Interstitial Ad Destroyed.");
  interstitialAd->Destroy();
  interstitialAd = nullptr;
}

// --- rewarded video ---------------------------------------------------------

bool AdmobAdsManager::IsRewardedAdReady() {
  return rewardedAd != nullptr && rewardedAd->CanShowAd();
}

void AdmobAdsManager::LoadRewardedVideo() {
  // The closed handler relies on this guard letting it through: by then the shown ad can no longer
  // be shown and the status is NotLoaded.
  if (IsRewardedAdReady() || rAdStatus == AdLoadingStatus::Loading) return;
  if (!isAdmobInitialized) return Init();
  if (!Online()) return;
  Report(AdmobGAEvents::LoadRewardedAd_H_Ecpm);
  Logging::Log("QX >> Admob:rad:LoadRequest");
  LoadRewardedAd(ADMOB_ID.ADMOB_REWARDED_AD_ID);
  rAdStatus = AdLoadingStatus::Loading;
}

void AdmobAdsManager::LoadRewardedAd(const std::string& ID) {
  sdk::MobileAds* ads = Sdk();
  if (ads == nullptr) return;
  ads->LoadRewarded(
      ID, CreateAdRequest(),
      OnMainThread<std::shared_ptr<sdk::FullScreenAd>, std::optional<sdk::AdError>>(
          [](AdmobAdsManager& self, std::shared_ptr<sdk::FullScreenAd> ad,
             std::optional<sdk::AdError> error) { self.OnRewardedLoaded(ad, error); }));
}

void AdmobAdsManager::OnRewardedLoaded(std::shared_ptr<sdk::FullScreenAd> ad,
                                       std::optional<sdk::AdError> error) {
  using M = AdmobAdsManager;
  if (error || ad == nullptr) {
    Report(AdmobGAEvents::RewardedAdNoInventory_H_ECPM);
    rAdStatus = AdLoadingStatus::NoInventory;
    // The error may be absent here, since a null ad without an error also counts as a failure.
    Logging::Log("QX >> Admob:rad:noinventory" + (error ? error->message : std::string()));
    return;
  }
  Logging::Log("QX >> Admob:rad:Loaded.");
  rAdStatus = AdLoadingStatus::Loaded;
  rewardedAd = ad;
  sdk::FullScreenAdEvents events;
  events.opened = OnMainThread<>([](M&) {
    rAdStatus = AdLoadingStatus::NotLoaded;
    Logging::Log("QX >> Admob:rad:opened");
  });
  events.closed = OnMainThread<>([](M& self) {
    // Must be cleared on closing, or each later ShowRewardedVideo would stop at its on-screen
    // check.
    self.rewardedOnScreen_ = false;
    rAdStatus = AdLoadingStatus::NotLoaded;
    Report(AdmobGAEvents::RewardedAdClosed_H_ECPM);
    Logging::Log("QX >> Admob:rad:closed");
    // Fetches the next video at once, so one can be ready before the player asks again. The status
    // was set to NotLoaded above so that a leftover Loading cannot block this.
    self.LoadRewardedVideo();
  });
  events.impression = OnMainThread<>([](M&) {
    rAdStatus = AdLoadingStatus::NotLoaded;
    Report(AdmobGAEvents::RewardedAdNoInventory_H_ECPM);
    Logging::Log("QX >> Admob: Rewarded Ad recorded an impression.");
  });
  events.clicked = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::RewardedAdClicked);
    Logging::Log("QX >> Admob: Rewarded Ad recorded a click.");
  });
  events.failedToShow = OnMainThread<const sdk::AdError&>([](M& self, const sdk::AdError& e) {
    // A video that failed to show sends no reward, so the screen is marked free here as well. No
    // new load is started from this handler.
    self.rewardedOnScreen_ = false;
    Report(AdmobGAEvents::RewardedAdNoInventory_H_ECPM);
    Logging::Log("QX >> Admob:rad:noinventory" + e.message);
  });
  events.paid = OnMainThread<const sdk::AdValue&>(
      [](M&, const sdk::AdValue& value) { LogPaid("Rewarded ad received a paid event.", value); });
  ad->SetEvents(std::move(events));
}

// The delegate runs only if a reward is earned. It is dropped without being stored when the SDK is
// not initialized, when the device is offline, or when no ad is ready and the status is Loading or
// NotLoaded. With NoInventory the call goes on and reports the missing ad.
void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate _delegate) {
  if (!isAdmobInitialized) return Init();
  if (!IsRewardedAdReady()) {
    if (rAdStatus == AdLoadingStatus::Loading) return;
    if (rAdStatus == AdLoadingStatus::NotLoaded) return LoadRewardedVideo();
  }
  if (!Online()) return;
  Report(AdmobGAEvents::RewardedAdStarted_H_ECPM);
  Logging::Log("QX >> Admob:rad:ShowCall");
  NotifyReward = std::move(_delegate);
  if (!IsRewardedAdReady()) {
    Report(AdmobGAEvents::RewardedAdNoInventory_H_ECPM);
    Logging::Log("QX >> Admob:rad:noinventory");
    return;
  }
  if (rewardedOnScreen_) {
    // The video on screen now pays this payout instead of the one it was shown for.
    Logging::Log("QX >> Admob:rad:already on screen");
    return;
  }
  // Set before Show, so that a closed or failed event, which runs later from the queue, always
  // clears a flag that is already set.
  rewardedOnScreen_ = true;
  ForeGroundedAD = true;
  Report(AdmobGAEvents::RewardedAdWillDisplay_H_Ecpm);
  Logging::Log("QX >> Admob:rad:willdisplay");
  // The SDK's reward amount is ignored; what the player receives is decided by the stored payout
  // alone.
  rewardedAd->Show(OnMainThread<const sdk::Reward&>(
      [](AdmobAdsManager& self, const sdk::Reward&) { self.OnRewardEarned(); }));
}

// Reports the event even when no payout is stored. If the SDK reported a reward twice for one
// video, the event would be logged twice but the payout would run the first time only.
void AdmobAdsManager::OnRewardEarned() {
  Report(AdmobGAEvents::RewardedAdReward_H_ECPM);
  Logging::Log("QX >> Admob:rad:rewardgiven");
  // Taken, so a payout runs once whatever the SDK reports later.
  if (RewardUserDelegate payout = std::exchange(NotifyReward, nullptr)) payout();
}

// Uses a payout that only writes a log line. It goes through ShowRewardedVideo, so it replaces a
// waiting payout like any other request.
void AdmobAdsManager::ShowRewardedAd() {
  ShowRewardedVideo([] { Logging::Log("QX >> Admob: Rewarded Ad granted a reward: "); });
}

void AdmobAdsManager::DestroyRewardedlAd() {
  if (rewardedAd == nullptr) return;
  Logging::Log("QX >> Admob: Rewarded Ad Destroyed.");
  rewardedAd->Destroy();
  rewardedAd = nullptr;
}

// --- app-open ad ------------------------------------------------------------

bool AdmobAdsManager::IsAppOpenAdAvailable() const {
  // An ad is usable only before its expiry time. One received at 10:00 with the 4-hour timeout is
  // available at 13:59 and no longer at 14:00, because the comparison is strict.
  return appOpenAd != nullptr && appOpenAd->CanShowAd() &&
         platform::LocalClock::Now() < appOpenExpireTime;
}

void AdmobAdsManager::LoadAppOpenAd() {
  // An expired ad counts as unavailable, so it does not block a new request. Before initialization
  // the call is dropped without starting Init.
  if (!isAdmobInitialized || IsAppOpenAdAvailable() || !Online()) return;
  Report(AdmobGAEvents::LoadAppOpenHighAd);
  Logging::Log("QX >> Admob: AppOpen Ad : LoadRequest");
  LoadOpenAd(ADMOB_ID.ADMOB_AppOpen_AD_ID);
}

void AdmobAdsManager::LoadOpenAd(const std::string& ID) {
  sdk::MobileAds* ads = Sdk();
  if (ads == nullptr) return;
  ads->LoadAppOpen(ID, /*landscape=*/true, CreateAdRequest(),
                   OnMainThread<std::shared_ptr<sdk::FullScreenAd>, std::optional<sdk::AdError>>(
                       [](AdmobAdsManager& self, std::shared_ptr<sdk::FullScreenAd> ad,
                          std::optional<sdk::AdError> error) { self.OnAppOpenLoaded(ad, error); }));
}

// A failed load leaves the held ad and its expiry time as they were; only a success replaces them,
// and both together.
void AdmobAdsManager::OnAppOpenLoaded(std::shared_ptr<sdk::FullScreenAd> ad,
                                      std::optional<sdk::AdError> error) {
  using M = AdmobAdsManager;
  if (error) {
    Report(AdmobGAEvents::AppOpenAdNoInventoryHigh);
    Logging::Log("QX >> Admob: AppOpen Ad : failed to load with error: " + error->message);
    return;
  }
  if (ad == nullptr) {
    Report(AdmobGAEvents::AppOpenAdNoInventoryHigh);
    Logging::Log("QX >> Admob: AppOpen Ad : failed to load : ");
    return;
  }
  Logging::Log("QX >> Admob: AppOpen Ad : loaded. Please background the app and return.");
  appOpenAd = ad;
  // Counted from when the main thread receives the ad, not from the request. It must use the same
  // clock as IsAppOpenAdAvailable.
  appOpenExpireTime = platform::LocalClock::Now() + APPOPEN_TIMEOUT;
  sdk::FullScreenAdEvents events;
  events.opened = OnMainThread<>([](M&) { Logging::Log("QX >> Admob: AppOpen Ad : opened : "); });
  events.closed = OnMainThread<>([](M& self) {
    Report(AdmobGAEvents::AppOpenAdClosed_High_ECPM);
    Logging::Log("QX >> Admob: AppOpen Ad : closed : ");
    // The ad just closed cannot be shown again, so the next one is requested now to be ready for a
    // later return to the app.
    self.LoadAppOpenAd();
  });
  events.impression = OnMainThread<>(
      [](M&) { Logging::Log("QX >> Admob: App open ad recorded an impression : "); });
  events.clicked = OnMainThread<>([](M&) {
    Report(AdmobGAEvents::AppOpenAdClicked_H_ECPM);
    Logging::Log("QX >> Admob: App open ad recorded a click : ");
  });
  events.failedToShow = OnMainThread<const sdk::AdError&>([](M&, const sdk::AdError& e) {
    Report(AdmobGAEvents::AppOpenAdNoInventoryHigh);
    Logging::Log("QX >> Admob: App open ad failed to show with error: " + e.message);
  });
  events.paid = OnMainThread<const sdk::AdValue&>(
      [](M&, const sdk::AdValue& value) { LogPaid("App open ad received a paid event.", value); });
  ad->SetEvents(std::move(events));
}

// Reached from OnAppPaused and from the SDK's app-state event. A held ad is shown without a
// connectivity check.
void AdmobAdsManager::ShowAppOpenAd() {
  if (!isAdmobInitialized) return Init();
  Logging::Log("QX >> Admob: AppOpen Ad:ShowCall");
  if (!IsAppOpenAdAvailable()) {
    Logging::Log("QX >> Admob: AppOpen Ad: No Ad Loaded");
    // The ad is not shown when it arrives; it waits for the next call, usually the next return to
    // the app.
    return LoadAppOpenAd();
  }
  // Without this, the resume that follows closing this ad could show the next app-open ad straight
  // away, and so on after each one.
  ForeGroundedAD = true;
  Logging::Log("QX >> Admob: AppOpen Ad:WillDisplay");
  appOpenAd->Show();
}

// Safe to repeat, since a null pointer ends it. The expiry time needs no reset because
// IsAppOpenAdAvailable tests the pointer first.
void AdmobAdsManager::DestroyAppOpenAd() {
  if (appOpenAd == nullptr) return;
  appOpenAd->Destroy();
  appOpenAd = nullptr;
}

}  // namespace game
