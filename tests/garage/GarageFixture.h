/*
 * Constructing a Garage wires the whole scene by hand: the save store first, then input and UI
 * events, the session manager, the menu and the garage screen, and last the vehicles and swatches
 * the screen lists. Tests act on the screen through the public pointers and read the outcome from
 * the store, the texts and the materials. Each paint material is shared by the model's skins, its
 * vehicle entry and the Model record, so a tint made through one is seen through the others. The
 * write list also collects setup writes, so a test clears it just before the action it checks.
 */
#pragma once
// A small garage: a rig with the garage screen, its buttons, three vehicle models (each with a
// skins component, one renderer and its own paint), two colour swatches, and a save store that
// lists every write. The session manager exists from the start, as in the menu.

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "garage/GarageMenu.h"
#include "garage/ModelSkinsManager.h"
#include "garage/VehicleSelectionScript.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/MemorySaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/Harness.h"

namespace garage_test {

// The keys written, in order.
class WriteLog : public platform::MemorySaveStore {
 public:
  std::vector<std::string> writes;

 protected:
  // Records the key and ignores the value; tests read values back through the store itself.
  void Persist(const std::string& key, const Value&) override { writes.push_back(key); }
};

// The menu's message panel, as the garage sees it.
class FakeMenu : public platform::Component, public game::GarageMenu {
 public:
  // Holds the latest message alone; a second call overwrites the first.
  std::string lastText;
  float lastSeconds = 0.0f;
  void EnableGenericStatementPanel(const std::string& text_, float duration) override {
    lastText = text_;
    lastSeconds = duration;
  }
  platform::GameObject* mainMenuPanelObject() const override { return nullptr; }
  platform::GameObject* vehicleSelectionPanelObject() const override { return nullptr; }
  // Registers this component as the menu that the garage code looks up, and OnDestroyed takes it
  // back so that no stale pointer stays behind.
  void OnCreated() override { Provide(*this); }
  void OnDestroyed() override { Withdraw(*this); }
};

// Handles for checking one vehicle. The renderer starts with stock on it, so finding paint there
// shows that a skin was applied.
struct Model {
  platform::GameObject* object = nullptr;
  game::ModelSkinsManager* skins = nullptr;
  platform::MeshRenderer* renderer = nullptr;
  std::shared_ptr<platform::Material> paint;  // the body colour material
  std::shared_ptr<platform::Material> stock;  // the factory material
};

struct Garage {
  static constexpr int kVehicles = 3;

  // MakeStore uses h while log is being initialised, so h must stay declared above log.
  Garage() : log(MakeStore()) {
    input = &h.runtime.AddModule<platform::Input>(h.runtime);
    events = &h.runtime.AddModule<platform::UiEventSystem>(h.runtime, *input);
    session = game::GameManager::instance();
    // Creating the session manager seeds the cash account, so the zero has to be written after it.
    // Tests then start without money.
    h.runtime.save().SetInt("Cash", 0);
    menu = &h.Create("Menu").AddComponent<FakeMenu>();
    platform::GameObject& rig = h.Create("Rig");
    // The fields below are filled after the component is added. No frame runs in this constructor,
    // so the screen is completely wired before its first one.
    garage = &rig.AddComponent<game::VehicleSelectionScript>();
    for (auto* field : {&garage->playButton, &garage->buyVehicleButton,
                        &garage->OnAdRewardCashButton, &garage->RequiredCashContainer,
                        &garage->insufficiantCashText, &garage->skinsUiData.buySkinButton}) {
      *field = &h.Create("Control");
    }
    garage->RequiredCash = &h.Create("Price").AddComponent<platform::Text>();
    garage->cashText = &h.Create("Cash").AddComponent<platform::Text>();
    for (int i = 0; i < kVehicles; ++i) AddVehicle(i);
    // The ids 3 and 4 differ from the list positions 0 and 1. Press takes the position, while
    // store keys use the id.
    AddSwatch(3, 400, platform::Color::red);
    AddSwatch(4, 900, platform::Color::blue);
  }

  platform::MemorySaveStore* MakeStore() {
    auto store = std::make_unique<WriteLog>();
    // The raw pointer is taken before the runtime becomes the owner, and is valid for as long as
    // the runtime keeps this store.
    WriteLog* raw = store.get();
    h.runtime.SetSaveStore(std::move(store));
    return raw;
  }

  void AddVehicle(int i) {
    Model model;
    model.object = &h.Create("Car " + std::to_string(i));
    model.renderer = &model.object->AddComponent<platform::MeshRenderer>();
    model.stock = std::make_shared<platform::Material>("stock" + std::to_string(i));
    model.paint = std::make_shared<platform::Material>("paint" + std::to_string(i));
    model.renderer->materials = {model.stock};
    model.skins = &model.object->AddComponent<game::ModelSkinsManager>();
    // The stock skin uses the factory material, while the default skin and the single colour skin
    // both use the paint.
    model.skins->stockSkin = {"Stock" + std::to_string(i), 0, {{model.renderer, model.stock}}};
    model.skins->defaultSkin = {"Default", 0, {{model.renderer, model.paint}}};
    model.skins->colorMaterials = {{"", 0, {{model.renderer, model.paint}}}};
    models.push_back(model);
    game::VehicleSetting entry;
    entry.name = "Car" + std::to_string(i);
    entry.vehicleID = i;
    // Vehicle 0 is free, vehicle 1 costs 1000 and vehicle 2 costs 2000. The id equals the list
    // position, so tests use one number for both.
    entry.requiredCash = 1000 * i;
    entry.vehicle = model.object;
    // The same paint object as in the colour skin, so recolouring it changes the model as soon as
    // that skin is on.
    entry.vehicleMaterials.bodyColorMaterials = {model.paint};
    garage->playerVehicles.push_back(entry);
  }

  void AddSwatch(int id, int price, platform::Color colour) {
    game::PlayerVehicleSkinsData swatch;
    swatch.skinID = id;
    swatch.requiredCash = price;
    platform::GameObject& button = h.Create("Swatch" + std::to_string(id));
    button.AddComponent<platform::Image>().color = colour;
    swatch.colorSampleButton = &button.AddComponent<platform::Button>();
    swatch.lockImage = &h.Create("Lock" + std::to_string(id));
    garage->playerVehicleColorSkinsData.push_back(swatch);
  }

  // The player presses a swatch.
  void Press(int swatch) {
    // TestColorSkinOnVehicle takes no argument and finds the swatch through the selected button,
    // so the selection must come first.
    events->SetSelectedGameObject(
        &garage->playerVehicleColorSkinsData[swatch].colorSampleButton->gameObject());
    garage->TestColorSkinOnVehicle();
  }

  bool Active(platform::GameObject* object) const { return object->activeSelf(); }
  int Stored(const std::string& key) { return h.runtime.save().GetInt(key); }
  // The cast holds because MakeStore, the sole source of log, creates a WriteLog.
  std::vector<std::string>& writes() { return static_cast<WriteLog*>(log)->writes; }

  testing_support::Harness h;
  platform::MemorySaveStore* log;
  platform::Input* input = nullptr;
  platform::UiEventSystem* events = nullptr;
  game::GameManager* session = nullptr;
  FakeMenu* menu = nullptr;
  game::VehicleSelectionScript* garage = nullptr;
  std::vector<Model> models;
};

}  // namespace garage_test
