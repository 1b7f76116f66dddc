/*
 * Builds the gameplay scene's user interface in code on one canvas object: the driving display,
 * the touch pads, the panels for missions, pausing and results, and the loading screens.
 * BuildOverlay makes the canvas and its components, then runs one builder per part. A builder
 * creates its objects and stores pointers to them in the component that updates them or in the
 * returned GamePlayOverlay. Presses travel the other way, through listeners bound to those
 * components. The order of the builders matters twice: a later part lies over an earlier one, and
 * some builders use what an earlier step stored.
 */
#include "scenes/gameplay/GamePlayOverlay.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/LoadingDelay.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchDrivingControls.h"
#include "scenes/gameplay/OverlayPictures.h"
#include "scenes/gameplay/SceneCalls.h"
#include "scenes/ui/UiParts.h"
#include "ui/ControlsScreen.h"
#include "ui/SettingsSection.h"
#include "ui/UiManager.h"

namespace game::scene {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Runtime;
using platform::Text;
using platform::Texture;
using platform::Transform;
using platform::Vec2;

constexpr Color kNitro{0.2f, 0.8f, 1.0f, 1.0f};

// The largest race has five racers, which with the player makes six rows. A bigger grid needs more
// rows here and a taller panel in AddRaceStatus.
constexpr int kRaceTableRows = 6;
constexpr int kCountdownFontSize = 240;

// A display bar from 0 to 1 that the player cannot drag; UiManager sets its range.
platform::Slider& Bar(Runtime& rt, Transform& parent, std::string name, const Box& box) {
  GameObject& object = Backed(Element(rt, parent, std::move(name), box), kShade);
  auto& bar = object.AddComponent<platform::Slider>();
  bar.interactable = false;
  return bar;
}

// Makes one picture for each variant of a mood, from 0 to kFaceVariants - 1, so an index into the
// list is the variant's number.
std::vector<std::shared_ptr<Texture>> Faces(MissionScreens::Mood mood) {
  std::vector<std::shared_ptr<Texture>> faces;
  for (int k = 0; k < kFaceVariants; ++k) faces.push_back(MoodFace(mood, k));
  return faces;
}

// Leaving or restarting from a screen first puts time and sound back.
std::vector<std::function<void()>> Leave(UiManager& ui, void (UiManager::*go)()) {
  return {Call(ui, &UiManager::OnDisablePauseFailSuccessPanel), Call(ui, go)};
}

// Parts that UiManager animates, the nitro fill and the countdown, are stored in it; the clock and
// the free driving notice go into the overlay for the scene's own wiring.
void AddHud(Runtime& rt, Transform& canvas, UiManager& ui, GamePlayOverlay& overlay) {
  // Pointer and touch only: the steering keys and stick must not reach it while driving.
  AddButton(rt, canvas, "PauseButton", "II", {kTopRight, {-30, 30}, {110, 110}},
            {Call(ui, &UiManager::ActivePausePanel)})
      .navigation = platform::Navigation::None;
  GameObject& gauge =
      Backed(Element(rt, canvas, "NitroGauge", {kBottomLeft, {40, -40}, {360, 36}}), kShade);
  auto& fill = Stretched(rt, gauge.transform(), "NitroFill").AddComponent<Image>();
  // The image covers the whole gauge and is cut to its fill amount from one side: at 0.25 a
  // quarter of the width shows. It starts empty.
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.color = kNitro;
  fill.SetFillAmount(0.0f);
  ui.nosImageFill = &fill;

  Text& clock = Label(rt, canvas, "MissionTimer", "0 : 0", {kTop, {0, 30}, {320, 80}}, 60);
  // The overlay starts out in its free driving state: the clock is hidden and the notice below is
  // left showing. The two restart buttons of the pause panel start to match.
  clock.gameObject().SetActive(false);
  overlay.timerText = &clock;
  Text& notice = Label(rt, canvas, "FreeDrivingNotice", "自由驾驶：驶入任务点开始任务",
                       {kTop, {0, 130}, {1000, 70}}, 44);
  overlay.freeDrivingNotice = &notice.gameObject();

  // Each count is its number over a clear image (the countdown shows and
  // hides the images): a picture without pixels would be a white square.
  for (const char* count : {"3", "2", "1"}) {
    const Box box{kCentre, {0, 0}, {320, 320}};
    Image& image = Picture(rt, canvas, std::string("Countdown ") + count, box, nullptr);
    image.color = Color::clear;
    // The number is a child of the image, so hiding or showing the image takes the number with it.
    Text& number = Label(rt, image.transform(), "Number", count, {kCentre, {0, 0}, box.size},
                         kCountdownFontSize);
    number.color = kButton;
    image.gameObject().SetActive(false);
    // The list follows the order of the count: index 0 is "3" and index 2 is "1".
    ui.raceCounterImages.push_back(&image);
  }
}

// The multiplier pickup notices and their sparkle, hidden until a pickup.
void AddPickupNotices(Runtime& rt, Transform& canvas, UiManager& ui) {
  // The notices share one box, 260 above the centre, so two shown at once would cover each other.
  auto notice = [&](const char* name, std::shared_ptr<Texture> picture) -> GameObject* {
    GameObject& object =
        Picture(rt, canvas, name, {kCentre, {0, -260}, {420, 130}}, std::move(picture))
            .gameObject();
    object.SetActive(false);
    return &object;
  };
  ui.Coins2xImage = notice("Coins2xImage", CoinNotice(2));
  ui.Coins4xImage = notice("Coins4xImage", CoinNotice(4));
  ui.Coins6xImage = notice("Coins6xImage", CoinNotice(6));
  ui.Coins8xImage = notice("Coins8xImage", CoinNotice(8));
  ui.Coins10xImage = notice("Coins10xImage", CoinNotice(10));
  // The sparkles use the same box as the notices and are made after them, so a sparkle lies over
  // its notice.
  ui.Coins2xPartical = notice("Coins2xPartical", Sparkle(2));
  ui.Coins4xPartical = notice("Coins4xPartical", Sparkle(4));
}

void AddRaceStatus(Runtime& rt, Transform& canvas, UiManager& ui) {
  // This panel, the police panel and the checkpoint panel share the same top left corner, so they
  // can't be shown together without covering one another.
  GameObject& panel = Card(rt, canvas, "RaceStatusPanel", {kTopLeft, {30, 30}, {440, 470}});
  Transform& at = panel.transform();
  Label(rt, at, "PositionLabel", "名次", {kTopLeft, {10, 10}, {120, 70}});
  ui.playerPositionText =
      &Label(rt, at, "PlayerPosition", "1", {kTopLeft, {140, 10}, {80, 70}}, 56);
  // The slash is a label of its own, so an update replaces just the numbers on either side of it.
  // The police and checkpoint panels are laid out the same way.
  Label(rt, at, "Of", "/", {kTopLeft, {220, 10}, {40, 70}}, 56);
  ui.totalAiPlayersText = &Label(rt, at, "TotalPlayers", "0", {kTopLeft, {260, 10}, {80, 70}}, 56);
  for (int row = 0; row < kRaceTableRows; ++row) {
    // Rows stand 60 apart, below the position line. The sixth starts at 100 + 60 * 5 = 400 and
    // ends at 454, just inside the panel's height of 470.
    const float y = 100.0f + 60.0f * static_cast<float>(row);
    Transform& line =
        Element(rt, at, "Row " + std::to_string(row + 1), {kTopLeft, {10, y}, {420, 54}})
            .transform();
    RaceMissionStatus status;
    // The three texts start empty, so a row that is never filled in shows nothing.
    status.playerRankText = &Label(rt, line, "Rank", "", {kTopLeft, {0, 0}, {60, 54}}, 30);
    status.playerNameText = &Label(rt, line, "Name", "", {kTopLeft, {70, 0}, {240, 54}}, 30);
    status.raceTimeText = &Label(rt, line, "Time", "", {kTopLeft, {320, 0}, {100, 54}}, 30);
    // Rows are added from the top down, so index 0 is the first line of the table.
    ui.raceStatus.push_back(status);
  }
  ui.raceStatusPanel = &panel;
}

// A race's end opens this card and the success panel together: it is made
// after that panel, so it lies over the panel's shade, and it sits above the
// panel's title, clear of the amount and the buttons.
void AddRaceResult(Runtime& rt, Transform& canvas, UiManager& ui) {
  const Box box{kTop, {0, 40}, {700, 120}};
  ui.raceResultPanel = &Card(rt, canvas, "RaceResultPanel", box);
  Label(rt, ui.raceResultPanel->transform(), "Title", "比赛结束", {kCentre, {0, 0}, box.size}, 56);
}

void AddCopStatus(Runtime& rt, Transform& canvas, UiManager& ui) {
  GameObject& panel = Card(rt, canvas, "CopStatusPanel", {kTopLeft, {30, 30}, {500, 250}});
  Transform& at = panel.transform();
  Label(rt, at, "VisionLabel", "警方视野", {kTopLeft, {10, 10}, {180, 50}}, 32);
  // A bar 30 high at y 20 is centred on its label, which is 50 high at y 10: both have their
  // middle at 35. The evade bar below follows the same sum.
  ui.copVisionBar = &Bar(rt, at, "CopVisionBar", {kTopLeft, {200, 20}, {280, 30}});
  Label(rt, at, "EvadeLabel", "逃脱", {kTopLeft, {10, 80}, {180, 50}}, 32);
  ui.evadeBar = &Bar(rt, at, "EvadeBar", {kTopLeft, {200, 90}, {280, 30}});
  Label(rt, at, "DestroyedLabel", "摧毁", {kTopLeft, {10, 160}, {180, 70}}, 32);
  ui.destroyedCopVehiclesText =
      &Label(rt, at, "DestroyedCops", "0", {kTopLeft, {200, 160}, {80, 70}}, 48);
  Label(rt, at, "Of", "/", {kTopLeft, {280, 160}, {40, 70}}, 48);
  ui.totalCopVehiclesText = &Label(rt, at, "TotalCops", "0", {kTopLeft, {320, 160}, {80, 70}}, 48);
  ui.copStatusPanel = &panel;
}

void AddCheckpointStatus(Runtime& rt, Transform& canvas, UiManager& ui) {
  GameObject& panel = Card(rt, canvas, "CheckpointsStatusPanel", {kTopLeft, {30, 30}, {400, 100}});
  Transform& at = panel.transform();
  Label(rt, at, "Label", "检查点", {kTopLeft, {10, 15}, {150, 70}});
  ui.collectedCheckpoints = &Label(rt, at, "Collected", "0", {kTopLeft, {170, 15}, {80, 70}}, 48);
  Label(rt, at, "Of", "/", {kTopLeft, {250, 15}, {40, 70}}, 48);
  ui.requiredCheckpointsText = &Label(rt, at, "Required", "0", {kTopLeft, {290, 15}, {80, 70}}, 48);
  ui.checkpointsStatusPanel = &panel;
}

// A slider the player drags or steps with the focus, its fill up to the value.
platform::Slider& SettingSlider(Runtime& rt, Transform& parent, std::string name, const Box& box) {
  GameObject& object = Backed(Element(rt, parent, std::move(name), box), kShade);
  auto& slider = object.AddComponent<platform::Slider>();
  GameObject& fill = Backed(Stretched(rt, object.transform(), "Fill"), kButton);
  // The slider has to be told which rect is its fill; without this the value would change with
  // nothing to show it. No range or value is set here.
  slider.fillRect = fill.GetComponent<platform::RectTransform>();
  return slider;
}

// Beside the pause panel's buttons: a label and a control per setting.
void AddSettings(Runtime& rt, Transform& panel, SettingsSection& settings) {
  // The block is 400 wide around x 430, so it starts at 230, clear of the pause buttons, which are
  // 420 wide around 0 and end at 210.
  Transform& at = Element(rt, panel, "Settings", {kCentre, {430, 50}, {400, 420}}).transform();
  Label(rt, at, "Title", "设置", {kTop, {0, 0}, {400, 60}}, 40);
  auto label = [&](const char* name, const char* text, float y) {
    Label(rt, at, name, text, {kTopLeft, {0, y}, {170, 60}}, 30);
  };
  // The button is made without a caption and its text is returned, so that the settings section
  // can be given the text that shows the setting's state.
  auto toggle = [&](const char* name, void (SettingsSection::*flip)(), float y) {
    return AddButton(rt, at, name, "", {kTopRight, {0, y}, {220, 60}}, {Call(settings, flip)})
        .gameObject()
        .GetComponentInChildren<Text>(true);
  };
  // Rows stand 70 apart and are 60 high, so the last, at 360, ends at 420, the full height of the
  // block. A slider sits 15 lower than its label to be centred on it; another row needs a taller
  // block.
  label("RenderScaleLabel", "画面比例", 80);
  settings.renderScale = &SettingSlider(rt, at, "RenderScale", {kTopRight, {0, 95}, {220, 30}});
  label("FullscreenLabel", "全屏", 150);
  settings.fullscreenText = toggle("FullscreenButton", &SettingsSection::ToggleFullscreen, 150);
  label("VsyncLabel", "垂直同步", 220);
  settings.vsyncText = toggle("VsyncButton", &SettingsSection::ToggleVsync, 220);
  label("MusicVolumeLabel", "音乐音量", 290);
  settings.musicVolume = &SettingSlider(rt, at, "MusicVolume", {kTopRight, {0, 305}, {220, 30}});
  label("SoundVolumeLabel", "音效音量", 360);
  settings.soundVolume = &SettingSlider(rt, at, "SoundVolume", {kTopRight, {0, 375}, {220, 30}});
}

void AddPausePanel(Runtime& rt, Transform& canvas, UiManager& ui, GamePlayOverlay& overlay,
                   SettingsSection& settings) {
  GameObject& panel = Screen(rt, canvas, "PausePanel");
  Transform& at = panel.transform();
  Label(rt, at, "Title", "暂停", {kCentre, {0, -260}, {600, 120}}, 80);
  AddButton(rt, at, "ResumeButton", "继续", {kCentre, {0, -130}, {420, 110}},
            {Call(ui, &UiManager::OnResumeButton)});
  // The two restart buttons have the same place and caption but different calls: this one restarts
  // the mission, the next reloads the scene for free driving. Code that switches between the two
  // states has to hide one and show the other.
  GameObject& restartMission =
      AddButton(rt, at, "RestartButton", "重新开始", {kCentre, {0, -10}, {420, 110}},
                Leave(ui, &UiManager::OnRestartLevelButton))
          .gameObject();
  restartMission.SetActive(false);
  overlay.restartMissionButton = &restartMission;
  overlay.restartFreeDrivingButton =
      &AddButton(rt, at, "RestartFreeDrivingButton", "重新开始", {kCentre, {0, -10}, {420, 110}},
                 Leave(ui, &UiManager::RestartGamePlayScene))
           .gameObject();
  // Opening the controls is not leaving the scene, so Leave is not used and time and sound are not
  // put back. The controls screen is dereferenced here, so BuildOverlay must have stored it before
  // this panel is built.
  AddButton(rt, at, "ControlsButton", "操作设置", {kCentre, {0, 110}, {420, 110}},
            {Call(*ui.controlsScreen.get(), &ControlsScreen::Open)});
  AddButton(rt, at, "HomeButton", "主菜单", {kCentre, {0, 230}, {420, 110}},
            Leave(ui, &UiManager::GoToMainMenu));
  AddSettings(rt, at, settings);
  ui.pausePanel = &panel;
}

// A row per action: its name, then a cell per device that waits for a new
// control when pressed; a back button returns to the pause panel.
void AddControlsPanel(Runtime& rt, Transform& canvas, ControlsScreen& controls) {
  using platform::InputAction;
  using platform::InputDevice;
  GameObject& panel = Screen(rt, canvas, "ControlsPanel");
  Transform& at = panel.transform();
  Label(rt, at, "Title", "操作设置", {kCentre, {0, -310}, {600, 80}}, 60);
  Label(rt, at, "KeyboardHeader", "键盘", {kCentre, {0, -250}, {340, 50}}, 32);
  Label(rt, at, "GamepadHeader", "手柄", {kCentre, {360, -250}, {340, 50}}, 32);
  struct Action {
    InputAction action;
    const char* name;
  };
  // The table sets the order of the rows from top to bottom. An action left out of it gets no row,
  // and so can't be rebound on this panel.
  const Action actions[] = {{InputAction::Throttle, "油门"},  {InputAction::Brake, "刹车"},
                            {InputAction::SteerLeft, "左转"}, {InputAction::SteerRight, "右转"},
                            {InputAction::Handbrake, "手刹"}, {InputAction::Nitro, "氮气"},
                            {InputAction::Pause, "暂停"}};
  // Makes the button for one action on one device and returns its text, which the screen keeps to
  // show the control in use. The listener captures the action and the device by value, because it
  // runs long after the loop that made it has ended.
  auto cell = [&](Transform& row, InputAction action, InputDevice device, float x) {
    const std::string name(platform::InputDeviceName(device));
    platform::Button& button = AddButton(rt, row, name + "Cell", "", {kCentre, {x, 0}, {340, 56}},
                                         {Call(controls, [action, device](ControlsScreen& screen) {
                                           screen.Listen(action, device);
                                         })});
    return button.gameObject().GetComponentInChildren<Text>(true);
  };
  // Seven rows 65 apart run from -180 to 210. The last is 56 high and ends at 238, and the back
  // button, 80 high around 300, starts at 260; an eighth row would run into it.
  float y = -180.0f;
  for (const Action& entry : actions) {
    Transform& row = Element(rt, at, std::string(platform::InputActionName(entry.action)),
                             {kCentre, {0, y}, {1100, 56}})
                         .transform();
    Label(rt, row, "Name", entry.name, {kCentre, {-360, 0}, {340, 56}}, 32);
    // The order of the two cells matters: keyboard first, at x 0, then gamepad, at x 360, under
    // the headers placed at the same x above.
    controls.rows.push_back({entry.action, cell(row, entry.action, InputDevice::Keyboard, 0.0f),
                             cell(row, entry.action, InputDevice::Gamepad, 360.0f)});
    y += 65.0f;
  }
  AddButton(rt, at, "BackButton", "返回", {kCentre, {0, 300}, {420, 80}},
            {Call(controls, &ControlsScreen::Back)});
  controls.panel = &panel;
}

// Steering at the bottom left, the pedals, handbrake and nitro at the bottom
// right, each held while a finger lies on it.
void AddTouchControls(Runtime& rt, Transform& canvas, platform::TouchDrivingControls& touch) {
  // A pad is a plain backed box without a button or listener. TouchDrivingControls is given the
  // object itself, since driving needs to know how long a pad is held and not just that it was
  // pressed.
  auto pad = [&](const char* name, const char* caption, const Box& box) {
    GameObject& object = Backed(Element(rt, canvas, name, box), kCard);
    Label(rt, object.transform(), "Caption", caption, {kCentre, {0, 0}, box.size}, 32);
    return &object;
  };
  // Pads keep a gap of 30. The left one spans 40 to 210 from the edge and the right one starts at
  // 240; the throttle reaches from 100 to 320 above the bottom and the nitro pad starts at 350.
  // Starting at 100 also keeps them above the nitro gauge, which ends at 76.
  touch.steerLeft = pad("TouchSteerLeft", "左", {kBottomLeft, {40, -100}, {170, 170}});
  touch.steerRight = pad("TouchSteerRight", "右", {kBottomLeft, {240, -100}, {170, 170}});
  touch.throttle = pad("TouchThrottle", "油门", {kBottomRight, {-40, -100}, {170, 220}});
  touch.brake = pad("TouchBrake", "刹车", {kBottomRight, {-240, -100}, {170, 170}});
  touch.handbrake = pad("TouchHandbrake", "手刹", {kBottomRight, {-240, -300}, {170, 110}});
  touch.nitro = pad("TouchNitro", "氮气", {kBottomRight, {-40, -350}, {170, 110}});
}

void AddSuccessPanel(Runtime& rt, Transform& canvas, UiManager& ui) {
  GameObject& panel = Screen(rt, canvas, "SuccessPanel");
  Transform& at = panel.transform();
  Label(rt, at, "Title", "任务完成", {kCentre, {0, -300}, {800, 120}}, 80);
  ui.cashPrice = &Label(rt, at, "CashPrice", "0", {kCentre, {0, -170}, {600, 100}}, 72);
  // One multiplier per success: the row goes as soon as one is chosen, so
  // payouts cannot be stacked beyond the amount shown.
  GameObject& row = Element(rt, at, "Multipliers", {kCentre, {0, 0}, {1300, 120}});
  // Pairs a button's name and caption with the UiManager method it calls, so one loop can build
  // the whole row.
  struct Offer {
    const char* name;
    const char* caption;
    void (UiManager::*ask)();
  };
  const Offer offers[] = {{"DoubleCashButton", "2倍", &UiManager::DoubleCashOnRewardedAd},
                          {"Cash4XButton", "4倍", &UiManager::Cash4XOnRewardedAd},
                          {"Cash6XButton", "6倍", &UiManager::Cash6XOnRewardedAd},
                          {"Cash8XButton", "8倍", &UiManager::Cash8XOnRewardedAd},
                          {"Cash10XButton", "10倍", &UiManager::Cash10XOnRewardedAd}};
  // Five buttons 260 apart run from -520 to 520, which centres them on 0. Each is 240 wide, so
  // they reach from -640 to 640 and fit the row's 1300. Changing the number of offers means
  // changing this start as well.
  float x = -520.0f;
  for (const Offer& offer : offers) {
    // The row is hidden before the offer is asked for, so the buttons are already gone while the
    // request runs.
    AddButton(rt, row.transform(), offer.name, offer.caption, {kCentre, {x, 0}, {240, 110}},
              {SetActive(row, false), Call(ui, offer.ask)});
    x += 260.0f;
  }
  AddButton(rt, at, "RestartButton", "重新开始", {kCentre, {-460, 200}, {420, 110}},
            Leave(ui, &UiManager::OnRestartLevelButton));
  // Free driving goes through the scene restart, not the level restart of the button beside it.
  AddButton(rt, at, "FreeDrivingButton", "自由驾驶", {kCentre, {0, 200}, {420, 110}},
            Leave(ui, &UiManager::RestartGamePlayScene));
  AddButton(rt, at, "HomeButton", "主菜单", {kCentre, {460, 200}, {420, 110}},
            Leave(ui, &UiManager::GoToMainMenu));
  ui.successPanel = &panel;
}

void AddFailPanel(Runtime& rt, Transform& canvas, UiManager& ui) {
  GameObject& panel = Screen(rt, canvas, "FailPanel");
  Transform& at = panel.transform();
  // UiManager keeps this label, so the default text can be replaced by the reason for the failure.
  ui.failText = &Label(rt, at, "FailText", "任务失败", {kCentre, {0, -200}, {900, 140}}, 80);
  AddButton(rt, at, "RestartButton", "重新开始", {kCentre, {-240, 100}, {420, 110}},
            Leave(ui, &UiManager::OnRestartLevelButton));
  AddButton(rt, at, "HomeButton", "主菜单", {kCentre, {240, 100}, {420, 110}},
            Leave(ui, &UiManager::GoToMainMenu));
  ui.failPanel = &panel;
}

void AddMissionPanel(Runtime& rt, Transform& canvas, UiManager& ui, GamePlayOverlay& overlay) {
  GameObject& panel = Card(rt, canvas, "MissionPanel", {kCentre, {0, 0}, {820, 420}});
  Transform& at = panel.transform();
  Label(rt, at, "Title", "任务", {kTop, {0, 20}, {800, 80}}, 56);
  ui.missionTriggerPanel_MissionName =
      &Label(rt, at, "MissionName", "", {kTop, {0, 120}, {800, 90}}, 52);
  // The start button gets no listener here, because this builder doesn't know which mission was
  // offered. The overlay hands the button on, and whoever opens the panel has to connect it.
  overlay.startMissionButton =
      &AddButton(rt, at, "StartButton", "开始", {kTop, {-200, 270}, {340, 110}}, {});
  // Closing hides the panel and does nothing else; no mission is started or given up here.
  AddButton(rt, at, "CloseButton", "关闭", {kTop, {200, 270}, {340, 110}},
            {SetActive(panel, false)});
  // The overlay and UiManager point at the same panel, so hiding it through one hides it for the
  // other.
  overlay.missionPanel = &panel;
  ui.missionPanel = &panel;
}

void AddLoadingPanels(Runtime& rt, Transform& canvas, UiManager& ui) {
  GameObject& loading = Screen(rt, canvas, "DataLoadingPanel");
  Label(rt, loading.transform(), "Text", "加载中…", {kCentre, {0, 0}, {800, 120}}, 64);
  ui.dataLoadingPanel = &loading;
  // Carries the interstitial's loading bar.
  GameObject& interstitial = Screen(rt, canvas, "LoadingForInterstitial");
  auto& bar = Element(rt, interstitial.transform(), "SliderBar", {kCentre, {0, 80}, {900, 40}})
                  .AddComponent<Image>();
  bar.type = Image::Type::Filled;
  bar.SetFillAmount(0.0f);
  // LoadingDelay sits on the panel it serves and is given the bar and the number as its two
  // displays, both starting at 0.
  auto& delay = interstitial.AddComponent<game::LoadingDelay>();
  delay.IsInterStitial = true;
  delay.SliderBar = &bar;
  delay.loadingText =
      &Label(rt, interstitial.transform(), "LoadingText", "0", {kCentre, {0, -40}, {600, 100}}, 64);
  ui.loadingForIntersitial = &interstitial;
}

}  // namespace

// Creates its objects in the runtime and returns a small struct of pointers to them, so the result
// is of use only while those objects exist.
GamePlayOverlay BuildOverlay(Runtime& runtime) {
  GameObject& root = runtime.CreateObject("GamePlayCanvas");
  root.AddComponent<platform::Canvas>();
  UiManager& ui = root.AddComponent<UiManager>();
  ui.aggressive = Faces(MissionScreens::Mood::Aggressive);
  ui.tease = Faces(MissionScreens::Mood::Tease);
  ui.sad = Faces(MissionScreens::Mood::Sad);
  GamePlayOverlay overlay;
  overlay.ui = &ui;
  Transform& canvas = root.transform();
  // AddPausePanel and AddControlsPanel both dereference this component, so it is added ahead of
  // them. Its own panel is filled in later by AddControlsPanel.
  ui.controlsScreen = &root.AddComponent<ControlsScreen>();
  AddHud(runtime, canvas, ui, overlay);
  ui.touchControls = &root.AddComponent<platform::TouchDrivingControls>();
  // The pads come after the driving display but before the panels, so an open pause or result
  // panel lies over them.
  AddTouchControls(runtime, canvas, *ui.touchControls.get());
  AddPickupNotices(runtime, canvas, ui);
  AddRaceStatus(runtime, canvas, ui);
  AddCopStatus(runtime, canvas, ui);
  AddCheckpointStatus(runtime, canvas, ui);
  AddMissionPanel(runtime, canvas, ui, overlay);
  AddPausePanel(runtime, canvas, ui, overlay, root.AddComponent<SettingsSection>());
  AddControlsPanel(runtime, canvas, *ui.controlsScreen.get());
  // Copied after AddPausePanel has set the pointer; any earlier, the controls screen would have no
  // pause panel to go back to.
  ui.controlsScreen->pausePanel = ui.pausePanel;
  AddSuccessPanel(runtime, canvas, ui);
  AddRaceResult(runtime, canvas, ui);
  AddFailPanel(runtime, canvas, ui);
  // Built last so that the loading screens cover whatever else is open.
  AddLoadingPanels(runtime, canvas, ui);
  return overlay;
}

}  // namespace game::scene
