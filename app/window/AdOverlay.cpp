/*
 * Mirrors the ad SDK's state on a canvas of its own, by polling it rather than reacting to each
 * change. AddAdOverlay builds the hidden parts, and OnCreated registers a presenter through which
 * the SDK hands over each full-screen ad. From then on OnTick copies the state of the banner views
 * and of the open ad to the canvas. Closing is a round trip: Close only asks the ad, and FollowAd
 * takes the screen down when the ad's progress says closed, whoever closed it.
 */
#include "app/window/AdOverlay.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/FullScreenAd.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "scenes/ui/UiParts.h"

namespace game::window {
namespace {

using platform::GameObject;
using platform::Vec2;
namespace sdk = platform::sdk;

constexpr int kOverEverything = 1000;  // the canvas's sorting order
constexpr platform::Color kAdWhite{0.96f, 0.96f, 0.94f, 1.0f};
constexpr platform::Color kAdInk{0.15f, 0.15f, 0.2f, 1.0f};
// 1920 / 2.25 is about 853.3 dp, so a full-width ad comes out at 1920 canvas units again when
// UnitsOf multiplies.
constexpr float kFullWidthDp = 1920.0f / AdOverlay::kUnitsPerDp;
constexpr float kSmartHeightDp = 50.0f;

// Centre is the return after the switch, so a value outside the listed cases also lands there.
Vec2 AnchorOf(sdk::AdPosition position) {
  switch (position) {
    case sdk::AdPosition::Top:
      return scene::kTop;
    case sdk::AdPosition::Bottom:
      return scene::kBottom;
    case sdk::AdPosition::TopLeft:
      return scene::kTopLeft;
    case sdk::AdPosition::TopRight:
      return scene::kTopRight;
    case sdk::AdPosition::BottomLeft:
      return scene::kBottomLeft;
    case sdk::AdPosition::BottomRight:
      return scene::kBottomRight;
    case sdk::AdPosition::Center:
      break;
  }
  return scene::kCentre;
}

// A full-width size (-1) spans the screen; a height of 0 is the SDK's pick for the width.
Vec2 UnitsOf(sdk::AdSize size) {
  const float width = size.width < 0 ? kFullWidthDp : static_cast<float>(size.width);
  // Example: a size of (-1, 0) becomes 853.3 x 50 dp, which is 1920 x 112.5 canvas units.
  const float height = size.height <= 0 ? kSmartHeightDp : static_cast<float>(size.height);
  return Vec2(width, height) * AdOverlay::kUnitsPerDp;
}

// Anchors and pivot share one point, so with a zero offset the slot's own corner or edge sits on
// the same corner or edge of the canvas and the ad stays inside it. With the anchors together,
// sizeDelta is the slot's full size.
void Place(GameObject& slot, const sdk::BannerView& view) {
  auto* rect = slot.GetComponent<platform::RectTransform>();
  if (rect == nullptr) return;
  rect->anchorMin = rect->anchorMax = rect->pivot = AnchorOf(view.position());
  rect->anchoredPosition = Vec2(0.0f, 0.0f);
  rect->sizeDelta = UnitsOf(view.size);
}

const char* TitleOf(sdk::AdFormat format) {
  switch (format) {
    case sdk::AdFormat::Rewarded:
      return AdOverlay::kRewardedTitle;
    case sdk::AdFormat::AppOpen:
      return AdOverlay::kAppOpenTitle;
    case sdk::AdFormat::Interstitial:
      break;
  }
  return AdOverlay::kInterstitialTitle;
}

// The position and size given here only last until Place sets them from a live view; the slot
// stays hidden until FollowBanners finds one for it.
GameObject& AddBannerSlot(platform::Runtime& rt, platform::Transform& canvas, const char* name,
                          const char* caption) {
  GameObject& slot = scene::Backed(
      scene::Element(rt, canvas, name, {scene::kBottom, {0, 0}, UnitsOf(sdk::kBannerSize)}),
      kAdWhite);
  scene::Label(rt, slot.transform(), "Caption", caption, {scene::kCentre, {0, 0}, {640, 90}}, 40)
      .color = kAdInk;
  slot.SetActive(false);
  return slot;
}

// Fills in the overlay's references, which FollowAd then drives. The reward line and the close
// button start hidden, as they depend on the ad's progress.
void AddFullScreen(platform::Runtime& rt, platform::Transform& canvas, AdOverlay& overlay) {
  GameObject& screen = scene::Screen(rt, canvas, "AdScreen");
  scene::Backed(scene::Stretched(rt, screen.transform(), "AdPicture"), scene::kBackdrop);
  platform::Transform& at = screen.transform();
  overlay.screen = &screen;
  overlay.title = &scene::Label(rt, at, "AdTitle", AdOverlay::kInterstitialTitle,
                                {scene::kCentre, {0, -200}, {1200, 140}}, 96);
  overlay.countdown =
      &scene::Label(rt, at, "AdCountdown", "", {scene::kCentre, {0, 0}, {1200, 100}}, 56);
  GameObject& reward = scene::Label(rt, at, "AdRewardEarned", AdOverlay::kRewardEarned,
                                    {scene::kCentre, {0, 140}, {1200, 110}}, 72)
                           .gameObject();
  reward.SetActive(false);
  overlay.reward = &reward;
  // The button's callback holds a Ref and tests it, so a press after the overlay has gone does
  // nothing.
  platform::Ref<AdOverlay> owner(&overlay);
  platform::Button& close = scene::AddButton(rt, at, "AdCloseButton", "关闭",
                                             {scene::kTopRight, {-40, 40}, {260, 110}}, {[owner] {
                                               if (owner) owner->Close();
                                             }});
  scene::Label(rt, close.transform(), "AdCloseHint", AdOverlay::kCloseHint,
               {scene::kBottomRight, {0, 70}, {900, 60}}, 30);
  close.gameObject().SetActive(false);
  overlay.closeButton = &close;
}

}  // namespace

AdOverlay* AddAdOverlay(platform::Runtime& rt) {
  if (rt.GetModule<sdk::MobileAds>() == nullptr) return nullptr;
  platform::Runtime::BuildScope scope(rt);
  GameObject& root = rt.CreateObject("AdOverlayCanvas");
  rt.DontDestroyOnLoad(root);
  root.AddComponent<platform::Canvas>().sortingOrder = kOverEverything;
  auto& overlay = root.AddComponent<AdOverlay>();
  platform::Transform& canvas = root.transform();
  overlay.banner = &AddBannerSlot(rt, canvas, "BannerAd", AdOverlay::kBannerCaption);
  overlay.mediumBanner = &AddBannerSlot(rt, canvas, "MediumBannerAd", AdOverlay::kMediumCaption);
  AddFullScreen(rt, canvas, overlay);
  return &overlay;
}

// Looked up on each call and not kept, so callers must test for null every time.
sdk::MobileAds* AdOverlay::Sdk() const {
  return runtime().GetModule<sdk::MobileAds>();
}

void AdOverlay::OnCreated() {
  sdk::MobileAds* ads = Sdk();
  if (ads == nullptr) return;
  // The SDK keeps this callback, so it captures a Ref and not a bare pointer; OnDestroyed takes it
  // out again.
  ads->SetFullScreenPresenter(
      [self = platform::Ref<AdOverlay>(this)](std::shared_ptr<sdk::FullScreenAd> ad) {
        if (self) self->Open(std::move(ad));
      });
}

void AdOverlay::OnDestroyed() {
  if (sdk::MobileAds* ads = Sdk()) ads->SetFullScreenPresenter(nullptr);
}

// The ad must not be null. It is stored first because FollowAd reads ad_, and the focus is saved
// before FollowAd clears the selection, or there would be nothing to give back. Calling FollowAd
// here, without waiting for the next tick, replaces what the countdown, reward line and button
// still show from the ad before.
void AdOverlay::Open(std::shared_ptr<sdk::FullScreenAd> ad) {
  ad_ = std::move(ad);
  if (title) title->text = TitleOf(ad_->format());
  auto* events = runtime().GetModule<platform::UiEventSystem>();
  focusBefore_ = events != nullptr ? events->currentSelectedGameObject() : nullptr;
  if (screen) screen->SetActive(true);
  FollowAd();
}

// Makes no check of its own that the ad may close yet: the button shows only when it may, but the
// keys get here at any moment of the ad. Without an ad it does nothing.
void AdOverlay::Close() {
  if (ad_) ad_->Close();
}

void AdOverlay::OnTick() {
  FollowBanners();
  if (!ad_) return;
  // Asked before FollowAd, so a close that takes effect at once removes the screen in the same
  // tick.
  if (ClosePressed()) Close();
  FollowAd();
}

// Reads the keys straight from the input, since FollowAd keeps the UI selection empty and no
// focused button could receive them.
bool AdOverlay::ClosePressed() const {
  const auto* input = runtime().GetModule<platform::Input>();
  if (input == nullptr) return false;
  return input->GetKeyDown(platform::Key::Return) || input->GetKeyDown(platform::Key::Escape) ||
         input->GetGamepadButtonDown(platform::GamepadButton::A) ||
         input->GetGamepadButtonDown(platform::GamepadButton::B);
}

void AdOverlay::FollowAd() {
  const sdk::FullScreenAd::Progress progress = ad_->progress();
  auto* events = runtime().GetModule<platform::UiEventSystem>();
  // Handled before anything else, because ad_ is gone after this and the rest is only for a
  // running ad. The selection returns to what Open saved, or to none if nothing was selected.
  if (progress.closed) {
    ad_.reset();
    if (screen) screen->SetActive(false);
    if (events != nullptr) events->SetSelectedGameObject(focusBefore_.get());
    return;
  }
  // The game's controls under the ad take no keys while it is on.
  if (events != nullptr) events->SetSelectedGameObject(nullptr);
  if (countdown) {
    char text[64];
    // Rounded up, so 4.2 s shows as 5 and 0.3 s still as 1; 0 appears only when no time is left.
    // In UTF-8 the text takes 17 bytes and at most 11 for the number, well within the buffer.
    std::snprintf(text, sizeof text, kSecondsLeft,
                  static_cast<int>(std::ceil(progress.secondsLeft)));
    countdown->text = progress.closable ? kPlayed : text;
  }
  if (reward) reward->SetActive(progress.rewardEarned);
  if (closeButton) closeButton->gameObject().SetActive(progress.closable);
}

// The SDK's banner views that are filled and shown, one slot for each kind.
void AdOverlay::FollowBanners() {
  sdk::MobileAds* ads = Sdk();
  // Both start false on every tick, so a slot whose view was hidden or removed, or that has no SDK
  // behind it, goes dark below without any event.
  bool small = false;
  bool medium = false;
  if (ads != nullptr) {
    for (const std::shared_ptr<sdk::BannerView>& view : ads->bannerViews()) {
      if (!view->visible() || !view->filled()) continue;
      // Only the exact medium rectangle counts as medium; every other size, full-width ones
      // included, uses the small slot. If two views of one kind show, the later in the list sets
      // the place.
      const bool isMedium = view->size == sdk::kMediumRectangleSize;
      GameObject* slot = isMedium ? mediumBanner.get() : banner.get();
      if (slot == nullptr) continue;
      Place(*slot, *view);
      (isMedium ? medium : small) = true;
    }
  }
  if (banner) banner->SetActive(small);
  if (mediumBanner) mediumBanner->SetActive(medium);
}

}  // namespace game::window
