/*
 * Decides each late tick whether the tag's canvas is drawn, then turns and scales it for the main
 * camera. Visibility is settled first, and a hidden tag skips the placement work. A missing camera
 * hides the tag.
 */
#include "world/FloatingTag.h"

#include <algorithm>

#include "core/SessionLookups.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace game {

platform::Canvas* FloatingTag::OwnCanvas() const {
  return GetComponent<platform::Canvas>();
}

bool FloatingTag::shown() const {
  const platform::Canvas* canvas = OwnCanvas();
  return canvas != nullptr && canvas->enabled();
}

bool FloatingTag::InView(const platform::Camera& camera) const {
  const platform::Vec3 position = transform().position();
  if (platform::Distance(position, camera.transform().position()) > maxDistance) return false;
  if (!hidesBehindPlayer) return true;
  const platform::GameObject* player = PlayerVehicleObject();
  if (player == nullptr) return true;
  const platform::Transform& car = player->transform();
  // The sign tells front from back: a tag exactly beside the car gives 0 and still shows. Without
  // a player vehicle the test above lets the tag show.
  return platform::Dot(position - car.position(), car.forward()) >= 0.0f;
}

void FloatingTag::OnLateTick() {
  platform::Canvas* canvas = OwnCanvas();
  if (canvas == nullptr) return;
  const platform::Camera* camera = platform::Camera::main();
  const bool show = camera != nullptr && InView(*camera);
  canvas->SetEnabled(show);
  if (!show) return;
  // Parallel to the screen, so the text reads straight whichever way the car turns.
  const platform::Transform& eye = camera->transform();
  transform().SetRotation(eye.rotation());
  const float distance = platform::Distance(transform().position(), eye.position());
  // With the defaults, 6 m gives 0.01 and 24 m gives 0.01 * 2 = 0.02.
  const float scale = unitSize * std::max(1.0f, distance / fullSizeDistance);
  transform().SetLocalScale(platform::Vec3(scale, scale, scale));
}

}  // namespace game
