#pragma once
// The UI's part of the frame, after the renderer's: the world canvases
// through the main camera, depth tested against the scene, then the screen
// canvases over everything.

#include "platform/core/RuntimeModule.h"
#include "platform/ui/UiRenderer.h"

namespace platform {
class Runtime;
}

namespace game::window {

class UiDrawing : public platform::RuntimeModule {
 public:
  explicit UiDrawing(platform::Runtime& runtime) : runtime_(runtime) {}

  void SetOutputSize(int width, int height);
  void Draw() override;

  platform::UiRenderer ui;

 private:
  void DrawWorldCanvases();

  platform::Runtime& runtime_;
  int width_ = 1280;
  int height_ = 720;
};

}  // namespace game::window
