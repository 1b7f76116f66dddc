/*
 * Walks a canvas twice and appends its triangles to a mesh. The first walk collects what the
 * controls impose on other objects, namely tints and the text that needs a caret; the second draws
 * the elements using those lists. Shapes end in Quad or Fan, with Point choosing between pixels
 * and world space and Uv choosing between a picture and the atlas's solid texel. Add sets the
 * canvas, mode and scale that these helpers read, so nothing else may run before it.
 */
#include "platform/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace platform {
namespace {

constexpr float kCaretWidth = 2.0f;  // pixels

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void UiMeshBuilder::Add(const Canvas& canvas, UiMesh& mesh) {
  canvas_ = &canvas;
  world_ = canvas.renderMode == Canvas::RenderMode::WorldSpace;
  scale_ = canvas.scaleFactor();
  // A control may tint a graphic that is visited before the control itself, so the states of the
  // whole canvas are gathered before anything is drawn.
  CollectStates(canvas);
  canvas.ForEachElement([&](GameObject& object, const Rect& rect) { Element(object, rect, mesh); });
}

void UiMeshBuilder::CollectStates(const Canvas& canvas) {
  // The lists hold plain pointers into the canvas, so they are rebuilt for each canvas added.
  tints_.clear();
  carets_.clear();
  canvas.ForEachElement([&](GameObject& object, const Rect&) {
    for (Selectable* control : object.GetComponents<Selectable>()) {
      if (!control->isActiveAndEnabled()) continue;
      if (const Graphic* shown = control->TintedGraphic()) {
        tints_.emplace_back(shown, control->colors.Of(control->currentSelectionState()));
      }
      const auto* field = dynamic_cast<const InputField*>(control);
      if (field != nullptr && field->isFocused() && field->textComponent) {
        carets_.push_back(field->textComponent.get());
      }
    }
  });
}

Color UiMeshBuilder::TintOf(const Graphic& graphic) const {
  // The first entry wins when two controls tint the same graphic; the tints are not combined.
  for (const auto& [shown, tint] : tints_) {
    if (shown == &graphic) return Multiply(graphic.color, tint);
  }
  return graphic.color;
}

// Pixels of a screen canvas stay where they are; units of a world canvas go
// through its object into the world.
Vec3 UiMeshBuilder::Point(float x, float y) const {
  if (world_) return canvas_->WorldPoint({x, y});
  return {x, y, 0.0f};
}

Vec2 UiMeshBuilder::SolidUv() const {
  // With no atlas there is no solid texel to look up, so the middle of the texture stands in.
  if (atlas_ == nullptr) return {0.5f, 0.5f};
  return atlas_->solidTexel() / static_cast<float>(atlas_->pageSize());
}

// A picture's rows run from the top, and its first row is the top of the rectangle.
Vec2 UiMeshBuilder::Uv(const Fill& fill, float x, float y) const {
  if (!fill.source.picture) return SolidUv();
  // Measured against the whole image, not the part drawn, so a partial fill cuts the picture
  // instead of squeezing it. For an image 100 high filled vertically to 0.25, the part runs from
  // 75 to 100 and v from 0.25 to 0.
  return {(x - fill.whole.x) / fill.whole.width, 1.0f - (y - fill.whole.y) / fill.whole.height};
}

void UiMeshBuilder::Rectangle(const Rect& rect, Color color, UiMesh& mesh) {
  // The empty source equals that of page 0 glyphs, so plain rectangles and neighbouring text can
  // share a batch.
  Part(rect, color, {{}, rect}, mesh);
}

void UiMeshBuilder::Part(const Rect& rect, Color color, const Fill& fill, UiMesh& mesh) {
  // Empty or fully transparent shapes add no vertices, which also keeps zero sizes out of the
  // division in Uv.
  if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) return;
  const float x1 = rect.x + rect.width;
  const float y1 = rect.y + rect.height;
  mesh.Quad(
      {Point(rect.x, rect.y), Point(x1, rect.y), Point(x1, y1), Point(rect.x, y1)},
      {Uv(fill, rect.x, rect.y), Uv(fill, x1, rect.y), Uv(fill, x1, y1), Uv(fill, rect.x, y1)},
      ToColor32(color), fill.source);
}

void UiMeshBuilder::AddImage(const Image& image, const Rect& rect, UiMesh& mesh) {
  const Color color = TintOf(image);
  const Fill fill{{0, image.sprite}, rect};
  if (image.type != Image::Type::Filled) return Part(rect, color, fill, mesh);
  const float amount = image.fillAmount();
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
      return Part({rect.x, rect.y, rect.width * amount, rect.height}, color, fill, mesh);
    case Image::FillMethod::Vertical: {
      const float height = rect.height * amount;
      // y runs down, so the top edge is moved to make the fill grow from the bottom.
      return Part({rect.x, rect.y + rect.height - height, rect.width, height}, color, fill, mesh);
    }
    case Image::FillMethod::Radial360:
      return RadialFill(rect, amount, color, fill, mesh);
  }
}

// A clockwise sweep from the top, cut by the rectangle: a fan from the
// centre through the sweep's ends and the corners it passes.
void UiMeshBuilder::RadialFill(const Rect& rect, float amount, Color color, const Fill& fill,
                               UiMesh& mesh) {
  if (amount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  const float hw = rect.width * 0.5f;
  const float hh = rect.height * 0.5f;
  const Vec2 centre{rect.x + hw, rect.y + hh};
  const float end = amount * 360.0f;
  // The angle from straight up to the top right corner: 45 degrees for a square, about 63 for a
  // rectangle twice as wide as high.
  const float corner = glm::degrees(std::atan2(hw, hh));
  std::vector<float> angles{0.0f};
  for (float a : {corner, 180.0f - corner, 180.0f + corner, 360.0f - corner}) {
    // Strictly less, so a sweep ending exactly on a corner does not add that point twice. A square
    // filled to 0.25 ends at 90 and gets the angles 0, 45 and 90: with the centre four points, or
    // two triangles.
    if (a < end) angles.push_back(a);
  }
  angles.push_back(end);
  std::vector<Vec3> fan{Point(centre.x, centre.y)};
  std::vector<Vec2> uvs{Uv(fill, centre.x, centre.y)};
  for (float degrees : angles) {
    const float a = glm::radians(degrees);
    const Vec2 dir{std::sin(a), -std::cos(a)};  // y runs down
    // The distance to the nearer of the side and the top or bottom edge along this direction. A
    // direction parallel to an edge never meets it, so a huge value lets the other one decide.
    const float reach = std::min(std::abs(dir.x) > 1e-6f ? hw / std::abs(dir.x) : 1e30f,
                                 std::abs(dir.y) > 1e-6f ? hh / std::abs(dir.y) : 1e30f);
    const Vec2 p = centre + dir * reach;
    fan.push_back(Point(p.x, p.y));
    uvs.push_back(Uv(fill, p.x, p.y));
  }
  mesh.Fan(fan, uvs, ToColor32(color), fill.source);
}

void UiMeshBuilder::AddText(const Text& text, const Rect& rect, UiMesh& mesh) {
  const bool caret = std::find(carets_.begin(), carets_.end(), &text) != carets_.end();
  // An empty text is still laid out when it has the caret, since the layout gives the caret's
  // place.
  if (atlas_ == nullptr || (text.text.empty() && !caret)) return;
  TextStyle style;
  // Rounded to whole pixels and at least 1: size 14 at scale 1.5 becomes 21.
  style.pixelHeight = std::max(1, static_cast<int>(std::lround(text.fontSize * scale_)));
  style.alignment = text.alignment;
  style.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
  style.lineSpacing = text.lineSpacing;
  style.richText = text.supportRichText;
  style.unitPixels = scale_;
  const TextLayout layout = LayOutText(*atlas_, text.text, style, rect);
  const Color32 color = ToColor32(TintOf(text));
  const auto page = static_cast<float>(atlas_->pageSize());
  for (const PlacedGlyph& placed : layout.glyphs) {
    const AtlasGlyph& g = *placed.glyph;
    const float x0 = placed.x;
    const float y0 = placed.y;
    const float x1 = placed.x + static_cast<float>(g.width);
    const float y1 = placed.y + static_cast<float>(g.height);
    // Glyph positions are texels in the page; dividing by the page size brings them to the range 0
    // to 1. Unlike pictures in Uv, v grows downwards here.
    const float u0 = static_cast<float>(g.x) / page;
    const float v0 = static_cast<float>(g.y) / page;
    const float u1 = static_cast<float>(g.x + g.width) / page;
    const float v1 = static_cast<float>(g.y + g.height) / page;
    mesh.Quad({Point(x0, y0), Point(x1, y0), Point(x1, y1), Point(x0, y1)},
              {Vec2(u0, v0), Vec2(u1, v0), Vec2(u1, v1), Vec2(u0, v1)}, color, {g.page, nullptr});
  }
  if (caret) {
    // Drawn after the glyphs, so it lies over them, in the text's own tinted colour.
    Rectangle({layout.caret.x, layout.caret.y, kCaretWidth, layout.lineHeight}, TintOf(text), mesh);
  }
}

// Rectangles are pixels on a screen canvas and units on a world one (whose
// scale is 1), so both take the same steps.
void UiMeshBuilder::Element(GameObject& object, const Rect& rect, UiMesh& mesh) {
  // Graphics on one object are drawn in component order, so a later one covers an earlier one.
  for (const auto& c : object.components()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c.get())) {
      AddImage(*image, rect, mesh);
    } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
      AddText(*text, rect, mesh);
    } else if (const auto* panel = dynamic_cast<const Panel*>(c.get())) {
      Rectangle(rect, TintOf(*panel), mesh);
    }
  }
}

}  // namespace platform
