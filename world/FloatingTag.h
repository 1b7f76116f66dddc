#pragma once
// A world-space tag that floats over a vehicle (a racer's name and mood
// face, a police car's health bar). Every frame it turns to face the main
// camera and keeps a readable size on screen at race distance. It hides
// beyond maxDistance from the camera, and, with hidesBehindPlayer, when it is
// behind the player's car, where it would only clutter the view back over the
// player's shoulder. It shows and hides the canvas on its own object, so it
// keeps ticking while hidden.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Camera;
class Canvas;
}  // namespace platform

namespace game {

class FloatingTag : public platform::Component {
 public:
  float maxDistance = 150.0f;      // m from the camera; further tags hide
  float fullSizeDistance = 12.0f;  // m; nearer tags keep their size in the world,
                                   // further ones grow to keep their size on screen
  float unitSize = 0.01f;          // m per canvas unit at full size (under an unscaled parent)
  // Off for what the player has to see wherever it is, such as the health of
  // a police car that rams the player from behind.
  bool hidesBehindPlayer = true;

  // Whether the tag's canvas is drawn.
  bool shown() const;

  void OnLateTick() override;

 private:
  bool InView(const platform::Camera& camera) const;
  platform::Canvas* OwnCanvas() const;
};

}  // namespace game
