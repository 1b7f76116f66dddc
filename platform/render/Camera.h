#pragma once
// A view the window draws: a perspective projection from the object's
// placement looking along its forward axis, into its viewport rectangle of
// the screen. Cameras draw in order of depth (lower first, so higher ones
// lie on top).

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// A part of the screen as shares of its size, from the bottom-left corner:
// {0, 0, 1, 1} is the whole screen, {0.75, 0.7, 0.23, 0.28} a top-right corner.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;

  bool operator==(const ViewportRect&) const = default;
};

class Camera : public Component {
 public:
  static constexpr int kLayerCount = 32;

  // What the camera's rectangle holds before it draws: the scene's sky (the
  // background colour without one), the background colour, or what lower
  // cameras drew (only depth is cleared).
  enum class ClearFlags { Skybox, SolidColor, Depth };

  float fieldOfView = 60.0f;     // vertical, degrees
  float nearClipPlane = 0.3f;    // m
  float farClipPlane = 1000.0f;  // m
  // Per layer: objects farther than this are not drawn; 0 means the far plane.
  std::array<float, kLayerCount> layerCullDistances{};
  float depth = 0.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  ClearFlags clearFlags = ClearFlags::Skybox;
  ViewportRect rect;
  uint32_t cullingMask = 0xffffffffu;  // bit i: objects of layer i are drawn
  // Objects whose bounding sphere spans fewer pixels of the camera's picture
  // than this are not drawn; 0 draws them however small.
  float smallestPixels = 0.0f;
  // The sun's shadows and highlights on what the camera draws; a view from
  // high above, a few pixels a metre, shows neither.
  bool sunShadows = true;
  bool highlights = true;
  // Layers of still things (a map's roads and blocks) for a camera looking
  // straight down onto its background colour without sun shadows: drawn
  // into a kept picture of the ground around it and laid back under the
  // rest each frame, drawn anew only once the camera has travelled or what
  // those layers show, or the light on them, has changed. 0, or any other
  // camera, draws them as the rest.
  uint32_t keptLayers = 0;
  float groundHeight = 0.0f;  // m: the plane the kept picture is laid on

  // How far objects of a layer are drawn: its cull distance when positive,
  // never beyond the far plane; the far plane for 0 and for unknown layers.
  float CullDistance(int layer) const;
  // Pixels across that a sphere of `radius` at `distance` spans on a picture
  // `pictureHeight` pixels high.
  float PixelsAcross(float radius, float distance, float pictureHeight) const;
  // The clip planes as GL's projection uses them, at least 0.01 m and the
  // far one beyond the near one.
  float NearPlane() const;
  float FarPlane() const;
  // GL's perspective projection for a viewport of this width / height.
  Mat4 ProjectionMatrix(float aspect) const;
  // GL's view matrix for a camera placed at `position` turned by `rotation`:
  // the engine looks along +Z, GL's view space along -Z.
  static Mat4 WorldToViewMatrix(const Vec3& position, const Quat& rotation);

  // The first enabled camera, in the order they were enabled, whose object
  // is tagged "MainCamera"; null when there is none.
  static Camera* main();
  // Every enabled camera, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  void OnActivated() override;
  void OnDeactivated() override;
};

}  // namespace platform
