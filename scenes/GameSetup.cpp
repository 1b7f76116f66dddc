/*
 * Fills a runtime in order of dependence: tags and layers first, then the engine modules, then the
 * content and the game's sounds, and the scenes last. One catalogue, made as soon as the asset
 * loader exists, goes to the three scene registrations and back to the caller, so they work from
 * the same content.
 */
#include "scenes/GameSetup.h"

#include "core/GameTags.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/device/Network.h"
#include "platform/device/ScreenSleep.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/sdk/consent/ConsentSdk.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"
#include "scenes/Catalogue.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "scenes/menu/MainMenuScene.h"
#include "scenes/sounds/GameSounds.h"
#include "scenes/start/StartScene.h"

namespace game {

std::shared_ptr<GameDataManager> SetUpGame(platform::Runtime& runtime,
                                           const GameSetupOptions& options) {
  RegisterGameTags(runtime);
  RegisterGameLayers(runtime);
  // UiEventSystem takes this reference on the next line, so input has to be added before it.
  auto& input = runtime.AddModule<platform::Input>(runtime);
  runtime.AddModule<platform::UiEventSystem>(runtime, input);
  runtime.AddModule<platform::PhysicsWorld>(runtime);
  runtime.AddModule<platform::NavMesh>();
  runtime.AddModule<platform::VehicleSettings>();
  runtime.AddModule<platform::VehicleSceneManager>();
  runtime.AddModule<platform::RenderSettings>();
  runtime.AddModule<platform::Audio>(runtime);
  runtime.AddModule<platform::Network>(runtime);
  runtime.AddModule<platform::Analytics>(options.dataDirectory);
  runtime.AddModule<platform::ScreenSleep>();
  runtime.AddModule<platform::sdk::ConsentSdk>(options.sdk);
  auto& assets = runtime.AddModule<platform::AssetLoader>(runtime);
  // This call stands between two modules for a reason: it needs the asset loader, and GameSounds
  // below reads the clips from the catalogue it returns.
  std::shared_ptr<GameDataManager> catalogue = RegisterContent(assets);
  runtime.AddModule<GameSounds>(runtime, catalogue->audioClipsData);
  RegisterStartScene(runtime.scenes(), catalogue);
  RegisterMainMenuScene(runtime.scenes(), catalogue);
  RegisterGamePlayScene(runtime.scenes(), catalogue);
  return catalogue;
}

}  // namespace game
