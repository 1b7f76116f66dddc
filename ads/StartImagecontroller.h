#pragma once
// The start scene: the game's privacy agreement stays on screen until the
// player agrees once (remembered in the save store), then the company picture
// and the game picture play and the menu scene (build index 1) opens. The
// scene entered again in the same run opens the menu at once.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace game {

class StartImagecontroller : public platform::Component {
 public:
  static constexpr const char* kPrivacyPolicyAddress = "https://throttlecity.example.com/privacy";
  static constexpr int kNextScene = 1;

  platform::Ref<platform::GameObject> startimage;  // an image and a FadeAnimator
  platform::Ref<platform::GameObject> PrivacyObj;
  platform::Ref<platform::GameObject> assetloading;
  std::string filePath;
  std::string imagePath;
  std::shared_ptr<platform::Texture> tempaddsprite;
  std::shared_ptr<platform::Texture> AccImg;
  std::shared_ptr<platform::Texture> GameImg;

  static int32_t firstcount;  // 1 once a start screen was created in this run

  void On_AgreeButton();
  void On_PrivacyButton();

  void OnCreated() override;
  void OnFirstTick() override;

 private:
  void ShowPictures(float companySeconds);
  void companyimagefadein();
  void load_gameimage();
  void gameimagefadein();
  void Trigger(const char* trigger);
};

}  // namespace game
