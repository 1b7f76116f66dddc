/*
 * Builds UI elements in layers: one helper creates an object under its parent and gives it a rect,
 * another adds a coloured panel, and the cards, screens, labels, buttons and pictures combine
 * these. No state is kept between calls. Each returns a reference to what it made or was given, so
 * calls nest and the caller can adjust the result.
 */
#include "scenes/ui/UiParts.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game::scene {

using platform::GameObject;
using platform::Runtime;
using platform::Transform;
using platform::Vec2;

GameObject& Element(Runtime& rt, Transform& parent, std::string name, const Box& box) {
  GameObject& element = rt.CreateObject(std::move(name), &parent);
  auto& rect = element.AddComponent<platform::RectTransform>();
  // One point serves as both anchors and the pivot, so a zero offset lines the element's own
  // corner up with the parent's. With y down, kBottomRight and an offset of (-20, -20) leave 20
  // units free at the right and bottom edges.
  rect.anchorMin = rect.anchorMax = rect.pivot = box.anchor;
  rect.anchoredPosition = box.offset;
  rect.sizeDelta = box.size;
  return element;
}

GameObject& Stretched(Runtime& rt, Transform& parent, std::string name) {
  GameObject& element = rt.CreateObject(std::move(name), &parent);
  auto& rect = element.AddComponent<platform::RectTransform>();
  rect.anchorMin = Vec2(0.0f, 0.0f);
  rect.anchorMax = Vec2(1.0f, 1.0f);
  // With the anchors at opposite corners, sizeDelta is added to the parent's size; zero makes the
  // two equal.
  rect.sizeDelta = Vec2(0.0f, 0.0f);
  return element;
}

GameObject& Backed(GameObject& element, platform::Color color) {
  element.AddComponent<platform::Panel>().color = color;
  return element;
}

GameObject& Screen(Runtime& rt, Transform& parent, std::string name) {
  GameObject& screen = Backed(Stretched(rt, parent, std::move(name)), kShade);
  screen.SetActive(false);
  return screen;
}

GameObject& Card(Runtime& rt, Transform& parent, std::string name, const Box& box) {
  GameObject& card = Backed(Element(rt, parent, std::move(name), box), kCard);
  card.SetActive(false);
  return card;
}

platform::Text& Label(Runtime& rt, Transform& parent, std::string name, std::string text,
                      const Box& box, int fontSize) {
  auto& label = Element(rt, parent, std::move(name), box).AddComponent<platform::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.alignment = platform::TextAnchor::MiddleCenter;
  return label;
}

platform::Button& AddButton(Runtime& rt, Transform& parent, std::string name, std::string caption,
                            const Box& box, std::vector<std::function<void()>> onClick) {
  GameObject& object = Backed(Element(rt, parent, std::move(name), box), kButton);
  auto& button = object.AddComponent<platform::Button>();
  for (auto& call : onClick) button.onClick.AddListener(std::move(call));
  // Only the size is reused: the caption is the button's child, so box.offset would shift it a
  // second time.
  Label(rt, object.transform(), "Caption", std::move(caption), {kCentre, {0, 0}, box.size});
  return button;
}

platform::Image& Picture(Runtime& rt, Transform& parent, std::string name, const Box& box,
                         std::shared_ptr<platform::Texture> sprite) {
  auto& image = Element(rt, parent, std::move(name), box).AddComponent<platform::Image>();
  image.sprite = std::move(sprite);
  image.raycastTarget = false;
  return image;
}

}  // namespace game::scene
