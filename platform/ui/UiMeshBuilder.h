#pragma once
// Turns a canvas's tree into triangles, in drawing order (see Canvas):
// panels as rectangles in their colour, images as their picture tinted by
// their colour (a plain rectangle without one; a filled image only its
// filled part, showing the part of the picture under it), texts as glyph quads from the atlas (laid
// out at the canvas's pixel scale, so they stay sharp), a caret after the text of the input field
// that has the keyboard. A control tints the graphic that shows it with the colour of its state.
// Without an atlas (no font) texts are skipped. Screen canvases come out in pixels, world canvases
// in the world.

#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiMesh.h"

namespace platform {

class Canvas;
class GameObject;
class Graphic;
class GlyphAtlas;
class Image;
class Text;

class UiMeshBuilder {
 public:
  explicit UiMeshBuilder(GlyphAtlas* atlas) : atlas_(atlas) {}

  void Add(const Canvas& canvas, UiMesh& mesh);

 private:
  void CollectStates(const Canvas& canvas);
  Color TintOf(const Graphic& graphic) const;
  Vec3 Point(float x, float y) const;
  // What a shape samples: page 0's solid texel, or a picture spread over
  // the image's whole rectangle.
  struct Fill {
    UiSource source;
    Rect whole;
  };

  Vec2 SolidUv() const;
  Vec2 Uv(const Fill& fill, float x, float y) const;
  void Rectangle(const Rect& rect, Color color, UiMesh& mesh);
  void Part(const Rect& rect, Color color, const Fill& fill, UiMesh& mesh);
  void AddImage(const Image& image, const Rect& rect, UiMesh& mesh);
  void RadialFill(const Rect& rect, float amount, Color color, const Fill& fill, UiMesh& mesh);
  void AddText(const Text& text, const Rect& rect, UiMesh& mesh);
  void Element(GameObject& object, const Rect& rect, UiMesh& mesh);

  GlyphAtlas* atlas_;
  const Canvas* canvas_ = nullptr;
  bool world_ = false;
  float scale_ = 1.0f;  // pixels per canvas unit of the canvas being added
  std::vector<std::pair<const Graphic*, Color>> tints_;
  std::vector<const Text*> carets_;
};

}  // namespace platform
