#pragma once
// Paints a small RGBA picture in code: smooth-edged discs, rings, arcs,
// strokes and rounded boxes, each laid over what is already there. A shape
// covers a pixel by how far its centre lies inside the shape's edge, so edges
// blend over one pixel. Coordinates are pixels, origin top left, y down;
// angles are degrees clockwise from +x (so 90 points down).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/Rect.h"

namespace game::scene {

class PixelPainter {
 public:
  // `edge` is the colour the clear pixels carry, so that filtering beside a
  // shape blends towards its outline rather than towards black.
  PixelPainter(int width, int height, platform::Color edge);

  void Disc(platform::Vec2 centre, float radius, platform::Color color);
  void Ring(platform::Vec2 centre, float radius, float halfWidth, platform::Color color);
  void Arc(platform::Vec2 centre, float radius, float fromDegrees, float toDegrees, float halfWidth,
           platform::Color color);
  void Stroke(platform::Vec2 from, platform::Vec2 to, float halfWidth, platform::Color color);
  void RoundedBox(const platform::Rect& box, float cornerRadius, platform::Color color);

  std::shared_ptr<platform::Texture> Finish(std::string name) const;

 private:
  // `distance` is signed: negative inside the shape, in pixels.
  void Paint(const std::function<float(platform::Vec2)>& distance, platform::Color color);

  int width_;
  int height_;
  std::vector<platform::Color> pixels_;  // rows from the top
};

// The picture painted under `name`, painted by `paint` the first time it is asked for and
// shared by every later scene build of the run.
std::shared_ptr<platform::Texture> CachedPicture(
    const std::string& name, const std::function<std::shared_ptr<platform::Texture>()>& paint);

}  // namespace game::scene
