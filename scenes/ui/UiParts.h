#pragma once
// The building blocks of the game's screens, shared by the gameplay overlay
// and the menu: elements pinned in their parent, backed cards and screens,
// labels, buttons and pictures, in the game's colours. Each is built in the
// active scene; call them inside a build scope.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Runtime;
class Text;
class Texture;
class Transform;
}  // namespace platform

namespace game::scene {

// Anchor points in UI space (origin top left, y down).
inline constexpr platform::Vec2 kTopLeft{0.0f, 0.0f};
inline constexpr platform::Vec2 kTop{0.5f, 0.0f};
inline constexpr platform::Vec2 kTopRight{1.0f, 0.0f};
inline constexpr platform::Vec2 kLeft{0.0f, 0.5f};
inline constexpr platform::Vec2 kCentre{0.5f, 0.5f};
inline constexpr platform::Vec2 kRight{1.0f, 0.5f};
inline constexpr platform::Vec2 kBottomLeft{0.0f, 1.0f};
inline constexpr platform::Vec2 kBottom{0.5f, 1.0f};
inline constexpr platform::Vec2 kBottomRight{1.0f, 1.0f};

inline constexpr platform::Color kShade{0.0f, 0.0f, 0.0f, 0.7f};
inline constexpr platform::Color kBackdrop{0.06f, 0.07f, 0.1f, 1.0f};  // nothing shows through
inline constexpr platform::Color kCard{0.1f, 0.12f, 0.16f, 0.85f};
inline constexpr platform::Color kButton{0.95f, 0.6f, 0.1f, 1.0f};

// Pinned at `anchor` of its parent (its own pivot there too), moved by
// `offset`, `size` canvas units large.
struct Box {
  platform::Vec2 anchor;
  platform::Vec2 offset;
  platform::Vec2 size;
};

platform::GameObject& Element(platform::Runtime& rt, platform::Transform& parent, std::string name,
                              const Box& box);
// Covers its parent.
platform::GameObject& Stretched(platform::Runtime& rt, platform::Transform& parent,
                                std::string name);
platform::GameObject& Backed(platform::GameObject& element, platform::Color color);
// A full-screen panel over a shade, hidden at first.
platform::GameObject& Screen(platform::Runtime& rt, platform::Transform& parent, std::string name);
// A backed card, hidden at first.
platform::GameObject& Card(platform::Runtime& rt, platform::Transform& parent, std::string name,
                           const Box& box);
platform::Text& Label(platform::Runtime& rt, platform::Transform& parent, std::string name,
                      std::string text, const Box& box, int fontSize = 36);
// A button in the game's colour with its caption over it (child "Caption").
platform::Button& AddButton(platform::Runtime& rt, platform::Transform& parent, std::string name,
                            std::string caption, const Box& box,
                            std::vector<std::function<void()>> onClick);
// A picture that takes no pointer.
platform::Image& Picture(platform::Runtime& rt, platform::Transform& parent, std::string name,
                         const Box& box, std::shared_ptr<platform::Texture> sprite);

}  // namespace game::scene
