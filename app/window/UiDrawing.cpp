/*
 * Draws the UI in two passes over the finished scene. The world canvases use the main camera's
 * viewport and matrices, and the overlay pass follows so that it lies on top.
 */
#include "app/window/UiDrawing.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace game::window {

// At least one pixel each way, so a window with no drawable area cannot give an empty output.
void UiDrawing::SetOutputSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void UiDrawing::Draw() {
  DrawWorldCanvases();
  ui.DrawOverlay(runtime_, width_, height_);
}

void UiDrawing::DrawWorldCanvases() {
  const platform::Camera* camera = platform::Camera::main();
  // Without an active main camera only the world canvases are left out; Draw still goes on to the
  // overlay.
  if (camera == nullptr || !camera->gameObject().activeInHierarchy()) return;
  const platform::ViewportRect& rect = camera->rect;
  const int x = static_cast<int>(rect.x * static_cast<float>(width_));
  const int y = static_cast<int>(rect.y * static_cast<float>(height_));
  // Kept at 1 or more, as h divides in the aspect below. Example: a half-width rect on 1280 x 720
  // gives 640 x 720 and an aspect of about 0.89.
  const int w = std::max(1, static_cast<int>(rect.width * static_cast<float>(width_)));
  const int h = std::max(1, static_cast<int>(rect.height * static_cast<float>(height_)));
  glViewport(x, y, w, h);
  const platform::Transform& t = camera->transform();
  const platform::Mat4 view = platform::Camera::WorldToViewMatrix(t.position(), t.rotation());
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  ui.DrawWorld(runtime_, camera->ProjectionMatrix(aspect) * view);
}

}  // namespace game::window
