/*
 * Builds the menu scene in code: first the camera, the lights and the garage rig, then the
 * screens, then the components that work on them, and last the button bindings. The layout is the
 * hub, a set of pointers to widgets that the later steps copy into the garage, the levels manager,
 * the daily bonus and the loading panel. What is sold and paid comes from one offers table,
 * matched to the widgets by position in their lists. The catalogue is shared: the steps only read
 * it, until the loader takes the pointer near the end.
 */
#include "scenes/menu/MainMenuScene.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/privacypanel.h"
#include "content/AsyncSceneLoading.h"
#include "content/DataLoader.h"
#include "content/MainMenuDataSpawner.h"
#include "core/GameDataManager.h"
#include "core/SaveKeys.h"
#include "core/UpdateCashGold.h"
#include "garage/PinchZoomControl.h"
#include "garage/Specs.h"
#include "garage/VehicleSelectionScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/SceneSounds.h"
#include "scenes/menu/MenuBindings.h"
#include "ui/CoinsCounter.h"
#include "ui/CustomGridLayout.h"
#include "ui/GUI_DailyBonus_Script.h"
#include "ui/LevelsManager.h"
#include "ui/MenuFocus.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Vec3;
using scene::MenuLayout;

constexpr char kGamePlay[] = "GamePlay";
constexpr float kLoadingSpeed = 5.0f;  // the timed bar passes 30 % within a second or two
constexpr float kZoomPerNotch = 1.0f;  // degrees of field of view a wheel notch
constexpr platform::Color kSkyZenith{0.05f, 0.06f, 0.09f, 1.0f};
constexpr platform::Color kSkyGround{0.12f, 0.12f, 0.14f, 1.0f};
// The car stands on the turntable, turned so the camera sees its front and side.
const Vec3 kTurntableTop(0.0f, 0.12f, 0.0f);
constexpr float kCarYaw = 215.0f;
const Vec3 kCameraStart(0.0f, 1.7f, -7.2f);
const Vec3 kCameraLooksAt(0.0f, 0.6f, 0.0f);

// Pointers to objects that the runtime creates, passed between the build steps; the rig frees none
// of them. BuildGarage sets all four, with or without a catalogue.
struct GarageRig {
  GameObject* vehicleRoot = nullptr;
  GameObject* spawnPoint = nullptr;
  GameObject* mapSpawnPoint = nullptr;
  VehicleSelectionScript* garage = nullptr;
};

// The camera that renders the menu: it orbits the turntable, and in photo
// mode its chase camera follows the shown car, zoomed by the wheel or a pinch.
GameObject& BuildCamera(Runtime& runtime) {
  GameObject& object = runtime.CreateObject("GarageCamera");
  object.SetTag("MainCamera");
  object.transform().SetPosition(kCameraStart);
  object.transform().LookAt(kCameraLooksAt);
  object.AddComponent<platform::Camera>();
  object.AddComponent<platform::AudioListener>();
  auto& chase = object.AddComponent<platform::VehicleCamera>();
  chase.followDistance = 6.5f;
  chase.height = 1.6f;
  chase.minimumFieldOfView = 40.0f;
  // The component is added switched off so that it does not steer the camera while the menu orbits
  // the turntable.
  chase.SetEnabled(false);  // photo mode switches it on
  object.AddComponent<PinchZoomControl>().speed = kZoomPerNotch;
  // Without the vehicle module the camera is still built and returned; only this link is left out.
  if (auto* vehicles = runtime.GetModule<platform::VehicleSceneManager>()) {
    vehicles->activeMainCamera = &object;
  }
  return object;
}

// Adds one directional light, for which the angles matter and the position does not, and a
// two-colour sky. The sky needs the render settings module; without it the light stands alone.
void BuildLights(Runtime& runtime) {
  GameObject& key = runtime.CreateObject("KeyLight");
  key.transform().SetEulerAngles(Vec3(55.0f, 30.0f, 0.0f));
  auto& light = key.AddComponent<platform::Light>();
  light.type = platform::Light::Type::Directional;
  light.intensity = 0.55f;
  if (auto* settings = runtime.GetModule<platform::RenderSettings>()) {
    auto sky = std::make_shared<platform::Material>("Showroom sky", kSkyZenith);
    sky->SetColor("_GroundColor", kSkyGround);
    settings->skybox = std::move(sky);
  }
}

// Makes the spawn objects and the garage component, then lists the catalogue's vehicles with their
// prices. The catalogue is only borrowed for the call. The models are not made here: the entries
// carry name, id and price.
GarageRig BuildGarage(Runtime& runtime, GameObject& camera, const GameDataManager* catalogue,
                      const MainMenuOffers& offers) {
  GarageRig rig;
  rig.mapSpawnPoint = &runtime.CreateObject("MapSpawnPoint");
  rig.vehicleRoot = &runtime.CreateObject("VehicleRoot");
  rig.vehicleRoot->transform().SetPosition(kTurntableTop);
  // A child of the vehicle root, so its position adds to the root's: 0.12 + 0.05 puts the spawn
  // point 0.17 above the origin. Moving the root moves the car with it.
  rig.spawnPoint =
      &runtime.CreateObject("PlayerVehiclesSpawnPosition", &rig.vehicleRoot->transform());
  rig.spawnPoint->transform().SetLocalPosition(Vec3(0.0f, 0.05f, 0.0f));
  rig.spawnPoint->transform().SetLocalEulerAngles(Vec3(0.0f, kCarYaw, 0.0f));
  rig.garage = &camera.AddComponent<VehicleSelectionScript>();
  rig.garage->vehicleRoot = rig.vehicleRoot;
  // The return comes after the garage component is made, because the caller dereferences
  // rig.garage even when there is no catalogue. The vehicle list then stays empty.
  if (catalogue == nullptr) return rig;
  // Every player vehicle of the catalogue, its id its place in the list.
  int32_t position = 0;
  for (const PlayerVehiclesData& vehicle : catalogue->spawningData.playerVehicles) {
    VehicleSetting entry;
    entry.name = vehicle.vehicleName;
    entry.vehicleID = position;
    const size_t at = static_cast<size_t>(position);
    // Prices go by place, not by the catalogue's own id: place 1 costs 800 and place 3 costs 3000.
    // A fifth vehicle, at place 4, lies past the end of the four prices and gets 0, so a new
    // vehicle needs a new price in the table.
    entry.requiredCash = at < offers.vehiclePrices.size() ? offers.vehiclePrices[at] : 0;
    // A differing id is only logged. The entry is still added with its place as the id, so
    // reordering the catalogue changes which id and price a vehicle has here.
    if (vehicle.vehicle_ID != position) {
      platform::log::Error("The catalogue's player vehicle " + vehicle.vehicleName + " has id " +
                           std::to_string(vehicle.vehicle_ID) + " at place " +
                           std::to_string(position) + "; the garage shows it by its place");
    }
    rig.garage->playerVehicles.push_back(std::move(entry));
    ++position;
  }
  return rig;
}

// Hands the garage its buttons, panels and texts, then its paint swatches. It needs a finished
// layout, since the pointers are followed at once to reach the buttons' objects.
void FillGarage(VehicleSelectionScript& garage, const MenuLayout& layout,
                const MainMenuOffers& offers) {
  garage.buyVehicleButton = &layout.buyVehicleButton->gameObject();
  garage.buySkinButton = &layout.buySkinButton->gameObject();
  garage.playButton = &layout.garagePlayButton->gameObject();
  garage.RequiredCashContainer = layout.requiredCashContainer;
  garage.OnAdRewardCashButton = &layout.adRewardCashButton->gameObject();
  garage.bodyColorUI = layout.bodyColorUI;
  garage.rimsColorUI = layout.rimsColorUI;
  garage.cashText = layout.cashText;
  garage.RequiredCash = layout.requiredCashText;
  garage.insufficiantCashText = layout.insufficientCashText;
  // The buy button and the body colour panel are each held twice, in the garage itself and in its
  // skins data. A change to one has to be made to the other.
  garage.skinsUiData.buySkinButton = &layout.buySkinButton->gameObject();
  garage.skinsUiData.colorPalettePanel = layout.bodyColorUI;
  // Swatch i of the offers belongs to button i of the layout. The loop ends with the shorter list,
  // so a surplus on either side is left out of the garage.
  for (size_t i = 0; i < offers.swatches.size() && i < layout.swatches.size(); ++i) {
    PlayerVehicleSkinsData swatch;
    swatch.name = offers.swatches[i].name;
    swatch.skinID = offers.swatches[i].skinID;
    swatch.requiredCash = offers.swatches[i].price;
    swatch.colorSampleButton = layout.swatches[i].button;
    swatch.lockImage = layout.swatches[i].lockImage;
    garage.playerVehicleColorSkinsData.push_back(std::move(swatch));
  }
  garage.vdcUiDrag = layout.photoModeControls;
}

// Puts a grid with a fixed number of columns on the panel; the rows follow from how many children
// there are.
void AddGrid(GameObject& panel, int32_t columns, platform::Vec2 cell, platform::Vec2 spacing) {
  auto& grid = panel.AddComponent<CustomGridLayout>();
  grid.fitType = CustomGridLayout::FitType::FixedColumns;
  grid.columns = columns;
  grid.cellSize = cell;
  grid.spacing = spacing;
}

void AddGrids(const MenuLayout& layout) {
  // Three cells of 300 and two gaps of 30 take 960 across, before any padding. The colour panels
  // below take 4 × 110 + 3 × 12 = 476. Check these widths against the panels when changing a cell
  // or a column count.
  for (const scene::ModeTab& tab : layout.modes) AddGrid(*tab.levelGrid, 3, {300, 180}, {30, 30});
  AddGrid(*layout.bodyColorUI, 4, {110, 110}, {12, 12});
  AddGrid(*layout.rimsColorUI, 4, {110, 110}, {12, 12});
}

// The detail card of a level button: title, price, bars and description.
void AddSpecs(const scene::LevelCard& card, const scene::MenuLevel& level) {
  auto& specs = card.button->gameObject().AddComponent<Specs>();
  specs.setValuesOnEnable = true;
  specs.imageForDisplay = card.picture;
  specs.specificationPanel = card.detailsPanel;
  specs.titleText = card.titleText;
  specs.price = level.price;
  // A free level leaves specs.priceText unset and has its label written here once. This covers the
  // first level of a mode too, as its price is set to 0 when the offers are made.
  if (level.price > 0) {
    specs.priceText = card.priceText;
  } else {
    card.priceText->text = "免费";
  }
  specs.description = level.description;
  specs.descriptionText = card.descriptionText;
  // Bar k shows value k under name k. The shorter of bars and values ends the loop, and
  // kLevelValueNames is read with the same index, so it needs at least as many names.
  for (size_t k = 0; k < card.valueBars.size() && k < level.values.size(); ++k) {
    specs.specifications.push_back(
        {scene::kLevelValueNames[k], level.values[k], card.valueBars[k]});
  }
}

// Pairs mode m with tab m and level l with card l, stopping at the shorter list each time. The
// order of the offers therefore decides which button starts which mission, and the id stored is
// the mission's id.
void FillLevels(LevelsManager& menu, const MenuLayout& layout, const MainMenuOffers& offers) {
  for (size_t m = 0; m < offers.modes.size() && m < layout.modes.size(); ++m) {
    const scene::MenuMode& mode = offers.modes[m];
    const scene::ModeTab& tab = layout.modes[m];
    Modes entry;
    entry.name = mode.name;
    entry.id = mode.id;
    entry.modeButton = tab.button;
    for (size_t l = 0; l < mode.levels.size() && l < tab.levels.size(); ++l) {
      // The price and details go to the Specs component on the button's object. The Levels entry
      // made next holds the name, id, button and lock image, and no price.
      AddSpecs(tab.levels[l], mode.levels[l]);
      Levels level;
      level.name = mode.levels[l].title;
      level.id = mode.levels[l].id;
      level.levelButton = tab.levels[l].button;
      level.lock_Image = tab.levels[l].lockImage;
      entry.totalLevels.push_back(std::move(level));
    }
    menu.totalModes.push_back(std::move(entry));
  }
}

// Creates the manager and links its texts and panels. The modes, the garage script and the daily
// bonus are still missing on return; BuildMainMenuScene adds them once they exist.
LevelsManager& BuildLevelsManager(Runtime& runtime, const MenuLayout& layout) {
  auto& menu = runtime.CreateObject("LevelsManager").AddComponent<LevelsManager>();
  menu.cashText = layout.cashText;
  menu.goldText = layout.goldText;
  menu.genericStatement = layout.genericStatement;
  menu.genericStatementPanel = layout.genericStatementPanel;
  menu.vehicleSelectionPanel = layout.vehicleSelectionPanel;
  menu.mainMenuPanel = layout.mainMenuPanel;
  menu.modesPanel = layout.modesPanel;
  menu.photoModePanel = layout.photoModePanel;
  menu.vehicleCustomizationNavigation = layout.vehicleCustomizationNavigation;
  menu.vehicleSelectionNavigation = layout.vehicleSelectionNavigation;
  menu.customizationButton = &layout.customizationButton->gameObject();
  menu.loadingPanel = layout.loadingPanel;
  menu.quitPanel = layout.quitPanel;
  menu.enterYourNamePanel = layout.enterYourNamePanel;
  // The three panels are told apart only by index, so their order in the layout matters. Number 2
  // is also the one the daily bonus uses.
  menu.loadingForIntersitial = layout.interstitialLoadingPanels[0];
  menu.loadingForIntersitialhideMediumBannar = layout.interstitialLoadingPanels[1];
  menu.loadingForIntersitialhideMediumBannar2 = layout.interstitialLoadingPanels[2];
  menu.unlockLevelButton = &layout.unlockLevelButton->gameObject();
  menu.playButton = &layout.levelPlayButton->gameObject();
  menu.watchAdUnlockLevelBtn = &layout.watchAdUnlockLevelButton->gameObject();
  menu.dailyRewardPanel = layout.dailyRewardPanel;
  menu.rateUsAddress = "https://throttle-city.example/rate";
  menu.moreGamesAddress = "https://throttle-city.example/games";
  return menu;
}

// On an object that is always active, so the day check runs at every start
// and may open the hidden panel itself.
GUI_DailyBonus_Script& BuildDailyBonus(Runtime& runtime, const MenuLayout& layout,
                                       const MainMenuOffers& offers) {
  GameObject& object = runtime.CreateObject("DailyBonus");
  // The counter is made before the bonus, which keeps a pointer to it.
  auto& counter = object.AddComponent<CoinsCounter>();
  counter.counterText = layout.dailyCounterText;
  auto& bonus = object.AddComponent<GUI_DailyBonus_Script>();
  bonus.cashOrGoldText = layout.rewardAmountText;
  bonus.goldCoinsManager = &counter;
  bonus.rewardNotification = layout.rewardNotification;
  // Rewards, selection markers and claimed markers are parallel lists with the day as index: entry
  // 0 pays 100 and entry 6 pays 500. Their lengths are not compared here, so a change in the
  // number of days has to reach all three.
  for (int32_t amount : offers.dailyRewards) bonus.rewards.push_back({amount});
  for (GameObject* marker : layout.daySelections) bonus.selections.emplace_back(marker);
  for (GameObject* marker : layout.dayClaimed) bonus.claimed.emplace_back(marker);
  bonus.thisPanel = layout.dailyRewardPanel;
  bonus.interstitialLoadingPanel = layout.interstitialLoadingPanels[2];
  return bonus;
}

// The loader component sits on the loading panel itself, and its target scene is fixed here. Which
// level was chosen has to travel another way.
void BuildLoading(const MenuLayout& layout) {
  auto& loading = layout.loadingPanel->AddComponent<AsyncSceneLoading>();
  loading.fillBar = layout.loadingFillBar;
  loading.percentAgeText = layout.loadingPercentText;
  loading.useAsyncLoading = true;
  loading.speed = kLoadingSpeed;
  loading.loadingSceneName = kGamePlay;
}

// Takes the catalogue pointer by value and moves it into the loader, which thereby shares
// ownership of the data. The pointer may be null; it is passed on as it is.
MainMenuDataSpawner& BuildSpawner(Runtime& runtime, std::shared_ptr<GameDataManager> catalogue,
                                  const GarageRig& rig) {
  GameObject& systems = runtime.CreateObject("MenuSystems");
  auto& loader = systems.AddComponent<DataLoader>();
  loader.dataManager = std::move(catalogue);
  auto& spawner = systems.AddComponent<MainMenuDataSpawner>();
  spawner.dataLoader = &loader;
  spawner.mainmenuVehicles = rig.garage;
  // Vehicles get the turntable's spawn point. The map and the garage positions below share the
  // other object, which keeps its default place.
  spawner.playerVehiclesSpawnPosition = rig.spawnPoint;
  spawner.mapSpawnPoint = rig.mapSpawnPoint;
  spawner.garageSpawnPosition = rig.mapSpawnPoint;
  return spawner;
}

// The screens in drawing order, the lowest first: the keys and pads work the
// one on top.
void BuildFocus(Runtime& runtime, const MenuLayout& layout) {
  auto& focus = runtime.CreateObject("MenuFocus").AddComponent<MenuFocus>();
  // The order of this list carries the meaning: a new screen belongs at its drawing position, or
  // the keys may work a screen that lies under it.
  for (GameObject* panel : {layout.mainMenuPanel, layout.modesPanel, layout.vehicleSelectionPanel,
                            layout.photoModeControls, layout.enterYourNamePanel, layout.quitPanel,
                            layout.dailyRewardPanel}) {
    focus.panels.emplace_back(panel);
  }
}

// The privacy button reopens the consent service's privacy options form.
void BuildPrivacyButton(Runtime& runtime, const MenuLayout& layout) {
  auto& privacy = runtime.CreateObject("PrivacyOptions").AddComponent<privacypanel>();
  privacy._privacyButton = layout.privacyButton;
  // The listener holds a checked reference instead of a plain pointer, so a click after the
  // component is gone does nothing.
  platform::Ref<privacypanel> owner(&privacy);
  layout.privacyButton->onClick.AddListener([owner] {
    if (owner) owner->ShowPrivacyOptionsForm();
  });
}

// Fills the label once, from the save. The save button's binding refreshes it after a change of
// name.
void ShowPlayerName(Runtime& runtime, const MenuLayout& layout) {
  layout.playerNameText->text = runtime.save().GetString(savekeys::kPlayerName);
}

}  // namespace

// Runs the build steps in order of need: the layout needs the offers, the fillers need the layout,
// and the bindings need all of it. A missing catalogue is logged and the screens are still built,
// with no vehicles and no sounds.
void BuildMainMenuScene(Runtime& runtime, std::shared_ptr<GameDataManager> catalogue) {
  if (!catalogue) platform::log::Error("The menu scene has no content catalogue; no garage");
  const MainMenuOffers offers = MakeMainMenuOffers();
  GameObject& camera = BuildCamera(runtime);
  BuildLights(runtime);
  const GarageRig rig = BuildGarage(runtime, camera, catalogue.get(), offers);
  const MenuLayout layout = scene::BuildMenuLayout(runtime, offers.modes, offers.swatches,
                                                   offers.rimColors, offers.dailyRewards);
  auto& accounts = layout.cashText->gameObject().AddComponent<UpdateCashGold>();
  accounts.cashText = layout.cashText;
  accounts.goldText = layout.goldText;
  ShowPlayerName(runtime, layout);
  FillGarage(*rig.garage, layout, offers);
  AddGrids(layout);
  LevelsManager& menu = BuildLevelsManager(runtime, layout);
  // One of the links that BuildLevelsManager leaves open; the daily bonus follows below, once it
  // is built.
  menu.vehicleSelectionScript = rig.garage;
  FillLevels(menu, layout, offers);
  GUI_DailyBonus_Script& bonus = BuildDailyBonus(runtime, layout, offers);
  menu.dailyRewardScript = &bonus;
  BuildLoading(layout);
  BuildFocus(runtime, layout);
  BuildPrivacyButton(runtime, layout);
  // The sounds dereference the catalogue, so they need this check, and they must come before the
  // move into BuildSpawner, which leaves the local pointer empty.
  if (catalogue) {
    scene::AddBackgroundSounds(runtime, *catalogue, {});
    scene::AddClickSounds(*layout.canvas, *catalogue);
  }
  MainMenuDataSpawner& spawner = BuildSpawner(runtime, std::move(catalogue), rig);
  // Comes last because the bindings refer to all the built parts. The offers and the layout are
  // locals that end with this function, so what has to outlive it must be copied into the
  // components or listeners.
  scene::BindMenu({layout, menu, *rig.garage, bonus, spawner});
}

void RegisterMainMenuScene(platform::SceneManager& scenes,
                           std::shared_ptr<GameDataManager> catalogue) {
  // The builder keeps its own shared pointer and passes a copy on each run. BuildMainMenuScene can
  // move that copy away, and the menu can still be built again with the same catalogue.
  scenes.Register(
      kMainMenuSceneName, kMainMenuBuildIndex,
      [catalogue](Runtime& runtime, platform::Scene&) { BuildMainMenuScene(runtime, catalogue); });
}

}  // namespace game
