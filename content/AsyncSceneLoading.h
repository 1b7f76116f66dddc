#pragma once
// A loading panel: a fill bar and a percentage that advance while the next scene is prepared,
// then the switch. Three modes, from scene data: a timed bar that then loads the scene at once;
// a timed bar that follows a background load once it passes 30 %; and a timed bar that loads
// nothing and only fires its completion event. It loads scenes through the engine directly,
// so spawned content is not released.

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/events/SceneEvent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class AsyncSceneLoading : public platform::Component {
 public:
  // Held back, a background load must reach this before the panel lets it activate.
  static constexpr float kReadyProgress = 0.85f;
  static constexpr float kHandOverFill = 0.3f;     // the bar past this starts the background load
  static constexpr float kFollowProgress = 0.31f;  // progress above this moves the bar

  platform::Ref<platform::Image> fillBar;
  platform::Ref<platform::Text> percentAgeText;
  bool isLoadingDone = false;  // final: the panel does nothing more
  bool useAsyncLoading = false;
  bool dontLoadMySceneOnComplete = false;
  bool aSyncLoadingState = false;  // a background load is started and held back
  float speed = 0.1f;              // growth factor of the timed bar
  std::string loadingSceneName = "Enter Your Loading Scene Name";
  // Unset in scene data: created empty on activation.
  std::optional<platform::SceneEvent<>> onStartLoading;
  platform::SceneEvent<> onCompleteLoading;
  std::shared_ptr<platform::SceneLoadOperation> asyncLoad;

  void AssignAndOverrideSceneName(std::string name) { loadingSceneName = std::move(name); }
  void LoadSceneWithoutAsync();
  void AsyncLoadScene();

  void OnActivated() override;
  void OnTick() override;

 private:
  float Fill() const;
  void SetFill(float amount);
  void ShowPercent();
  void Complete();
  void FollowBackgroundLoad();
};

}  // namespace game
