/*
 * Plays the start scene as a sequence of checked steps and hands the sequence to the shared scene
 * runner as two callbacks, one that loads the scene and one that plays it. Whether the agreement
 * is already stored decides the path: either the privacy step runs first, or the pictures are
 * expected at once. The steps share the report list and the moment the pictures began, which an
 * earlier step must set before the last one measures their length. A failed step that the next
 * depends on ends the script early, with the reports so far.
 */
#include "app/autoplay/StartRun.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdmobAdsManager.h"
#include "app/autoplay/AutoplayRun.h"
#include "app/autoplay/MenuPlayer.h"
#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/ui/Image.h"
#include "scenes/menu/MainMenuScene.h"
#include "scenes/start/StartPictures.h"
#include "scenes/start/StartScene.h"

namespace game::autoplay {
namespace {

constexpr float kPatienceSeconds = 20.0f;  // the agreement must still wait after this long
constexpr float kFirstPicturesSeconds = 9.0f;
constexpr float kLaterPicturesSeconds = 10.0f;
// Applied both ways: an expected 9 s accepts 8.75 to 9.25 s.
constexpr float kSlackSeconds = 0.25f;  // frames and the scene switch round the times up
constexpr float kSceneSeconds = 30.0f;

class StartScript {
 public:
  StartScript(platform::Runtime& runtime, RecordingSaveStore& store, MenuPlayer& player)
      : runtime_(runtime), store_(store), player_(player) {}

  // The agreement is read once, before any step, because the privacy step changes the stored value
  // and the picture length must follow the state at the start. The reports are moved out, so a
  // script plays once.
  std::vector<MenuStepReport> Play() {
    const bool agreed = runtime_.save().GetInt(savekeys::kGDPRConsentAd) == 1;
    bool goOn = Step("Start scene", [&](MenuStepReport& r) { return Opens(r, agreed); });
    if (goOn && !agreed)
      goOn = Step("Privacy agreement", [&](MenuStepReport& r) { return Agree(r); });
    if (goOn) {
      const float seconds = agreed ? kLaterPicturesSeconds : kFirstPicturesSeconds;
      Step("Start pictures", [&](MenuStepReport& r) { return Pictures(r, seconds); });
    }
    return std::move(reports_);
  }

 private:
  using Body = std::function<bool(MenuStepReport&)>;

  // The first TakeChanges discards what was written before the step, so the report lists only keys
  // changed while its body ran. The report is kept even when the body returns false; that result
  // only tells Play whether to go on.
  bool Step(const std::string& name, const Body& body) {
    store_.TakeChanges();
    MenuStepReport report;
    report.name = name;
    report.seconds = runtime_.clock().time;
    const bool goOn = body(report);
    report.changes = store_.TakeChanges();
    reports_.push_back(std::move(report));
    return goOn;
  }

  // Returns the condition unchanged, so a caller can stop on it or ignore it and collect further
  // failures. A later success does not clear an earlier failure.
  static bool Check(MenuStepReport& r, bool holds, const std::string& what) {
    if (!holds) {
      r.ok = false;
      r.notes.push_back("FAILED: " + what);
    }
    return holds;
  }

  bool InStart() const { return runtime_.scenes().GetActiveScene().name() == kStartSceneName; }

  bool Opens(MenuStepReport& r, bool agreed) {
    if (!Check(r, player_.WaitUntil([&] { return InStart(); }, kSceneSeconds),
               "the start scene opens"))
      return false;
    player_.Frame();
    // Start of the pictures when the agreement was stored; otherwise Agree overwrites it.
    picturesFrom_ = runtime_.clock().time;
    r.notes.push_back(agreed ? "the agreement is stored: the pictures play"
                             : "the privacy panel waits");
    // The panel must show exactly when there is no agreement. A failure here marks the step but
    // does not stop the script; the picture check below decides that.
    Check(r, player_.Shown("PrivacyPanel") != agreed,
          agreed ? "no privacy panel once agreed" : "the privacy panel is shown");
    return Check(r, player_.Shown("StartImage") == agreed,
                 agreed ? "the company picture shows" : "no picture before agreeing");
  }

  bool Agree(MenuStepReport& r) {
    // Nothing is pressed during the wait, so a panel that closed by itself or pictures that
    // started early would show up in the check after it.
    player_.Wait(kPatienceSeconds);
    Check(r, InStart() && player_.Shown("PrivacyPanel") && !player_.Shown("StartImage"),
          "the privacy panel still waits after " + std::to_string(int(kPatienceSeconds)) + " s");
    const std::string problem = player_.Press("AgreeButton");
    if (!Check(r, problem.empty(), "press AgreeButton: " + problem)) return false;
    // Timed from the press, so the patience wait is not counted in the pictures' length.
    picturesFrom_ = runtime_.clock().time;
    r.notes.push_back("agreed");
    Check(r, runtime_.save().GetInt(savekeys::kGDPRConsentAd) == 1, "GDPRConsentAd is 1");
    return Check(r, !player_.Shown("PrivacyPanel") && player_.Shown("StartImage"),
                 "the pictures replace the privacy panel");
  }

  // Looks the object up on every call, as the wait polls it across frames; a missing object or
  // image counts as not shown yet.
  bool GamePictureShown() const {
    platform::GameObject* picture = player_.Find("StartImage");
    const auto* image = picture != nullptr ? picture->GetComponent<platform::Image>() : nullptr;
    return image != nullptr && image->sprite == scene::GamePicture();
  }

  bool Pictures(MenuStepReport& r, float seconds) {
    // A missed game picture is recorded, but the wait for the menu still follows, with its own
    // limit of 30 s.
    const bool game = player_.WaitUntil([&] { return GamePictureShown(); }, kSceneSeconds);
    Check(r, game, "the game picture follows the company picture");
    const bool menu = player_.WaitUntil(
        [&] { return runtime_.scenes().GetActiveScene().name() == kMainMenuSceneName; },
        kSceneSeconds);
    if (!Check(r, menu, "\"MainMenu\" opens")) return false;
    // Checked only with the ad module present, since a run without the SDK has no ad manager to
    // carry over.
    if (runtime_.GetModule<platform::sdk::MobileAds>() != nullptr) {
      const AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
      Check(r, ads != nullptr && ads->gameObject().name() == kAdsObjectName,
            "the start scene's ad manager goes on into the menu");
    }
    const double took = runtime_.clock().time - picturesFrom_;
    char line[96];
    std::snprintf(line, sizeof line, "the pictures took %.2f s; \"MainMenu\" opened", took);
    r.notes.push_back(line);
    return Check(r, took >= seconds - kSlackSeconds && took <= seconds + kSlackSeconds,
                 "the pictures take " + std::to_string(int(seconds)) + " s");
  }

  platform::Runtime& runtime_;
  RecordingSaveStore& store_;
  MenuPlayer& player_;
  double picturesFrom_ = 0.0;
  std::vector<MenuStepReport> reports_;
};

}  // namespace

MenuRunResult RunStart(const StartRunOptions& options) {
  std::optional<platform::sdk::SdkBehaviour> behaviour = options.sdk;
  // The run's seed replaces the behaviour's own, in a copy as the options are const; an unset
  // behaviour stays unset.
  if (behaviour) behaviour->seed = options.seed;
  ScriptedScenes scenes;
  scenes.open = [](platform::Runtime& runtime, const GameDataManager&) {
    runtime.scenes().LoadScene(kStartBuildIndex);
  };
  scenes.play = [](platform::Runtime& runtime, RecordingSaveStore& store, MenuPlayer& player) {
    return StartScript(runtime, store, player).Play();
  };
  return RunScriptedScenes(options.seed, options.dataDirectory, behaviour, options.view, scenes);
}

}  // namespace game::autoplay
