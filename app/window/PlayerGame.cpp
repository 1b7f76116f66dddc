/*
 * Puts a playable game together in a fixed order: save store, game setup, ad SDK if wanted, key
 * bindings, window, and last the first scene. Both constructors share SetUp and differ in the SDK
 * and in the scene they open. Frames then simply pass through to the WindowedGame.
 */
#include "app/window/PlayerGame.h"

#include <optional>

#include "app/autoplay/SimulatedAds.h"
#include "app/window/WindowedGame.h"
#include "core/GameManager.h"
#include "core/SaveKeys.h"
#include "platform/input/Input.h"
#include "platform/save/SqliteSaveStore.h"
#include "scenes/GameSetup.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "scenes/start/StartScene.h"

namespace game::window {
namespace {

// The saved mission, when it is one the scene still has; free driving otherwise.
autoplay::AutoplayOptions SavedChoice(const platform::SaveStore& save,
                                      const autoplay::PlayableContent& content) {
  autoplay::AutoplayOptions options;
  options.mode = autoplay::PlayMode::Free;
  const std::optional<int32_t> level = save.TryGetInt(savekeys::kCurrentMissionID);
  // Without a saved number there is no lookup, and a number the content does not know gives null
  // too; both leave the options on free driving.
  const autoplay::PlayableContent::Mission* mission = level ? content.FindMission(*level) : nullptr;
  if (mission == nullptr) return options;
  options.mode = mission->mode;
  options.level = mission->id;
  return options;
}

}  // namespace

PlayerGame::PlayerGame(platform::Window& window, const std::filesystem::path& dataDirectory,
                       const platform::sdk::SdkBehaviour& sdk)
    : saveFile_(autoplay::UseSaveFile(runtime_, dataDirectory)) {
  SetUp(window, dataDirectory, &sdk);
  runtime_.scenes().LoadScene(kStartBuildIndex);
}

PlayerGame::PlayerGame(platform::Window& window, const std::filesystem::path& dataDirectory,
                       const autoplay::PlayableContent& content)
    : saveFile_(autoplay::UseSaveFile(runtime_, dataDirectory)) {
  // A null SDK means no simulated ads, and so no AdOverlay on this path.
  SetUp(window, dataDirectory, nullptr);
  // The session is set before the scene loads, so the scene opens on the chosen mission. SetUp
  // must have run, as the GameManager instance is used unchecked.
  autoplay::SetUpSession(*GameManager::instance(), SavedChoice(runtime_.save(), content), content);
  runtime_.scenes().LoadScene(kGamePlaySceneName);
}

void PlayerGame::SetUp(platform::Window& window, const std::filesystem::path& dataDirectory,
                       const platform::sdk::SdkBehaviour* sdk) {
  SetUpGame(runtime_, {dataDirectory, sdk != nullptr ? *sdk : platform::sdk::SdkBehaviour{}});
  // The player closes the full-screen ads in the window (its overlay needs the SDK first).
  if (sdk != nullptr) autoplay::AddSimulatedAdSdk(runtime_, *sdk, 1.0, true);
  // Needs the Input module to exist already, so it must stay after SetUpGame.
  runtime_.GetModule<platform::Input>()->LoadBindings();
  // Comes last: its constructor adds the ad overlay only if the SDK module is there, and applies
  // the stored display settings.
  game_ = std::make_unique<WindowedGame>(window, runtime_);
}

// The windowed game's drawing goes before the runtime it belongs to.
PlayerGame::~PlayerGame() = default;

bool PlayerGame::RunFrame(float dt, const std::filesystem::path& screenshot) {
  return game_->RunFrame(dt, screenshot);
}

int64_t PlayerGame::unsavedWrites() const {
  return saveFile_.unsavedWrites();
}

}  // namespace game::window
