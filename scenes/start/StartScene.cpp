/*
 * Builds the start scene: a black camera, the canvas with the agreement, picture and loading
 * label, and an ads object that outlives the scene. The screen's parts are made first and then
 * wired into StartImagecontroller, whose handlers the agreement's buttons call. The ads object
 * carries the consent flow, its form and the ad manager; the last two steps link them, so that
 * consent can start the ads. A null catalogue is accepted throughout and just leaves the buttons
 * without click sounds.
 */
#include "scenes/start/StartScene.h"

#include "ads/AdmobAdsManager.h"
#include "ads/Ads_Active.h"
#include "ads/ConsentFormPanel.h"
#include "ads/FadeAnimator.h"
#include "ads/GDPRS.h"
#include "ads/StartImagecontroller.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "scenes/SceneSounds.h"
#include "scenes/start/StartPictures.h"
#include "scenes/ui/UiParts.h"
#include "ui/MenuFocus.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Transform;
using scene::Box;
using scene::kBottom;
using scene::kCentre;

constexpr platform::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr const char* kAgreementLines[] = {
    "欢迎来到《油门城市》！",
    "在开始游戏之前，请阅读并同意我们的《用户协议》与《隐私政策》。",
    "我们会在本机保存您的游戏进度，并在您同意后展示广告。",
    "点击“同意”即表示您已阅读并同意上述条款。",
};

void AddCamera(Runtime& rt) {
  auto& camera = rt.CreateObject("StartCamera").AddComponent<platform::Camera>();
  camera.clearFlags = platform::Camera::ClearFlags::SolidColor;
  camera.backgroundColor = kBlack;
}

GameObject& AddPrivacyPanel(Runtime& rt, Transform& canvas, StartImagecontroller& start) {
  GameObject& panel = scene::Screen(rt, canvas, "PrivacyPanel");
  Transform& at = panel.transform();
  scene::Label(rt, at, "Title", "用户协议与隐私政策", {kCentre, {0, -300}, {1200, 110}}, 68);
  // The four lines land at y -150, -70, 10 and 90, between the title at -300 and the buttons at
  // 260; a longer text would need the buttons moved.
  float y = -150.0f;
  for (const char* line : kAgreementLines) {
    scene::Label(rt, at, "Line", line, {kCentre, {0, y}, {1500, 80}}, 40);
    y += 80.0f;
  }
  // The button handlers outlast this call, so they hold a Ref and test it on each press instead of
  // keeping the bare reference.
  platform::Ref<StartImagecontroller> controller(&start);
  scene::AddButton(rt, at, "PrivacyPolicyButton", "隐私政策", {kCentre, {-260, 260}, {420, 120}},
                   {[controller] {
                     if (controller) controller->On_PrivacyButton();
                   }});
  scene::AddButton(rt, at, "AgreeButton", "同意", {kCentre, {260, 260}, {420, 120}}, {[controller] {
                     if (controller) controller->On_AgreeButton();
                   }});
  // The agreement starts out showing, while AddStartScreen leaves the picture and the loading
  // label inactive.
  panel.SetActive(true);
  return panel;
}

// Both callers run this last, when the buttons under `screens` have been made.
void AddClicks(GameObject& screens, const GameDataManager* catalogue) {
  if (catalogue != nullptr) scene::AddClickSounds(screens, *catalogue);
}

void AddStartScreen(Runtime& rt, const GameDataManager* catalogue) {
  GameObject& root = rt.CreateObject("StartCanvas");
  root.AddComponent<platform::Canvas>();
  Transform& canvas = root.transform();
  scene::Backed(scene::Stretched(rt, canvas, "Backdrop"), kBlack);
  // Made ahead of the agreement panel, whose buttons need the controller to call.
  auto& start = rt.CreateObject("StartImageController").AddComponent<StartImagecontroller>();
  // The box is three times the painted 640 x 360 on both sides, so the picture scales without
  // distortion.
  platform::Image& picture = scene::Picture(
      rt, canvas, "StartImage", {kCentre, {0, 0}, {1920, 1080}}, scene::CompanyPicture());
  picture.gameObject().AddComponent<FadeAnimator>();
  picture.gameObject().SetActive(false);
  GameObject& loading =
      scene::Label(rt, canvas, "AssetLoading", "加载中…", {kBottom, {0, -90}, {800, 90}}, 48)
          .gameObject();
  loading.SetActive(false);
  GameObject& privacy = AddPrivacyPanel(rt, canvas, start);
  // The controller gets its objects only here, once all of them exist; it holds both pictures, the
  // image starting with the company's.
  start.startimage = &picture.gameObject();
  start.PrivacyObj = &privacy;
  start.assetloading = &loading;
  start.AccImg = scene::CompanyPicture();
  start.GameImg = scene::GamePicture();
  rt.CreateObject("StartFocus").AddComponent<MenuFocus>().panels.emplace_back(&privacy);
  AddClicks(root, catalogue);
}

// The panel the consent service's forms show on, over every scene.
void AddConsentFormPanel(Runtime& rt, GameObject& owner, const GameDataManager* catalogue) {
  // A child of the ads object, so the form stays with it from scene to scene.
  GameObject& root = rt.CreateObject("ConsentCanvas", &owner.transform());
  root.AddComponent<platform::Canvas>();
  Transform& canvas = root.transform();
  GameObject& panel = scene::Screen(rt, canvas, "ConsentFormPanel");
  Transform& at = panel.transform();
  // The component sits on the canvas root and not on the panel it drives, so switching the panel
  // off leaves the component's own object active.
  auto& form = root.AddComponent<ConsentFormPanel>();
  form.panel = &panel;
  form.title = &scene::Label(rt, at, "Title", ConsentFormPanel::kConsentTitle,
                             {kCentre, {0, -220}, {1200, 110}}, 64);
  form.body = &scene::Label(rt, at, "Body", ConsentFormPanel::kConsentBody,
                            {kCentre, {0, -60}, {1400, 200}}, 42);
  platform::Ref<ConsentFormPanel> owned(&form);
  // Makes a click handler from a member function: answer(&ConsentFormPanel::Close) yields one that
  // calls Close on this form, or does nothing once the form is gone.
  const auto answer = [owned](void (ConsentFormPanel::*choice)()) {
    return [owned, choice] {
      if (owned) (owned.get()->*choice)();
    };
  };
  scene::AddButton(rt, at, "ConsentButton", "同意", {kCentre, {-420, 180}, {360, 110}},
                   {answer(&ConsentFormPanel::Consent)});
  scene::AddButton(rt, at, "DoNotConsentButton", "不同意", {kCentre, {0, 180}, {360, 110}},
                   {answer(&ConsentFormPanel::DoNotConsent)});
  scene::AddButton(rt, at, "CloseConsentButton", "关闭", {kCentre, {420, 180}, {360, 110}},
                   {answer(&ConsentFormPanel::Close)});
  root.AddComponent<MenuFocus>().panels.emplace_back(&panel);
  AddClicks(root, catalogue);
}

// The game's ad unit ids with the ad network; the simulated SDK fills any.
AdmobId ProductionIds() {
  // Filled in by position, so the order here and in TestIds has to follow AdmobId's own.
  return {"tc-app-6720481",        "tc-banner-6720481/1101",   "tc-mrec-6720481/1102",
          "tc-inter-6720481/1103", "tc-rewarded-6720481/1104", "tc-appopen-6720481/1105"};
}

AdmobId TestIds() {
  return {"tc-app-test",   "tc-banner-test",   "tc-mrec-test",
          "tc-inter-test", "tc-rewarded-test", "tc-appopen-test"};
}

// Left disabled, as Ads_Active switches it on with the consent flow once the device is online.
AdmobAdsManager& AddAdManager(GameObject& owner) {
  auto& manager = owner.AddComponent<AdmobAdsManager>();
  manager.enableTestAds = false;
  manager.enableRewardedAds = true;
  manager.bannerPos = AdPosition::Bottom;
  manager.mediumBannerPos = AdPosition::Center;
  manager._BannerSize = BannerSize::Small;
  manager.AndroidAdmob_ID = ProductionIds();
  manager.TestAdmob_ID = TestIds();
  manager.SetEnabled(false);
  return manager;
}

}  // namespace

void AddAdsObject(Runtime& rt, const GameDataManager* catalogue) {
  // The object persists across scene loads, so building the start scene again must not add a
  // second one. GDPRS serves as the mark, and it is added before the early return below, so the
  // check also works on devices without the ad SDK.
  if (rt.FindObjectOfType<GDPRS>(true) != nullptr) return;
  Runtime::BuildScope scope(rt);
  GameObject& owner = rt.CreateObject(kAdsObjectName);
  rt.DontDestroyOnLoad(owner);
  auto& consent = owner.AddComponent<GDPRS>();
  consent.SetEnabled(false);  // enabled once the device is online
  AddConsentFormPanel(rt, owner, catalogue);
  // A device without the ad SDK shows no ads: the consent flow never starts.
  if (rt.GetModule<platform::sdk::MobileAds>() == nullptr) return;
  platform::Ref<AdmobAdsManager> manager(&AddAdManager(owner));
  // The consent flow reaches the ad manager only through this callback, which does nothing if the
  // manager is gone.
  consent.initAds = [manager] {
    if (manager) manager->Init();
  };
  // Comes last, so that initAds is already set when Ads_Active gets hold of the consent flow.
  owner.AddComponent<Ads_Active>().consent = &consent;
}

void BuildStartScene(Runtime& runtime, const GameDataManager* catalogue) {
  AddCamera(runtime);
  AddStartScreen(runtime, catalogue);
  AddAdsObject(runtime, catalogue);
}

void RegisterStartScene(platform::SceneManager& scenes,
                        std::shared_ptr<GameDataManager> catalogue) {
  scenes.Register(kStartSceneName, kStartBuildIndex,
                  [catalogue](Runtime& runtime, platform::Scene&) {
                    // The captured shared_ptr keeps the catalogue alive for as long as the scene
                    // stays registered, which is why the builder can take a plain pointer.
                    BuildStartScene(runtime, catalogue.get());
                  });
}

}  // namespace game
