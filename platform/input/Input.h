#pragma once
// The player's input: keys, the pointer (mouse or first touch), touches, and
// the two driving axes. The window feeds events between frames; on-screen
// controls and autopilots feed the virtual axes. Components read it.
//
// "Horizontal" (steer: -1 left .. 1 right) and "Vertical" (throttle 1,
// brake/reverse -1) combine the keyboard (arrows or WASD) with the virtual
// axis of the same name; GetAxis eases keyboard values towards their target
// at `sensitivity` per second and back at `gravity` per second, snapping
// through zero on a reversal; GetAxisRaw gives the target at once.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RuntimeModule.h"

namespace platform {

class Runtime;

enum class Key : uint8_t {
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  Space,
  LeftShift,
  LeftControl,
  Return,
  Escape,
  P,
  C,
  R,
  Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};  // pixels, origin top left
  TouchPhase phase = TouchPhase::Began;
};

class Input : public RuntimeModule {
 public:
  explicit Input(Runtime& runtime) : runtime_(runtime) {}

  // --- fed by the window, tests or an autopilot (between frames) ----------
  void SetKey(Key key, bool down);
  void SetPointer(const Vec2& position, bool pressed);
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  // A value in [-1, 1] for "Horizontal" or "Vertical" from on-screen
  // controls or an autopilot; it adds to the keyboard's and is clamped.
  void SetVirtualAxis(std::string_view axis, float value);
  void ReleaseAll();  // focus lost: nothing stays held

  // --- read by components --------------------------------------------------
  bool GetKey(Key key) const { return keys_[Index(key)].held; }
  bool GetKeyDown(Key key) const;  // went down for this frame
  bool GetKeyUp(Key key) const;    // went up for this frame
  float GetAxis(std::string_view axis) const;
  float GetAxisRaw(std::string_view axis) const;

  Vec2 pointerPosition() const { return pointer_; }
  bool GetPointer() const { return pointerButton_.held; }
  bool GetPointerDown() const;
  bool GetPointerUp() const;
  const std::vector<Touch>& touches() const { return touches_; }

  float sensitivity = 3.0f;
  float gravity = 3.0f;

  void FrameStarted() override;

 private:
  struct Button {
    bool held = false;
    int64_t downFrame = -1;  // the frame that sees the press
    int64_t upFrame = -1;
  };
  enum AxisId { kHorizontal, kVertical, kAxisCount };

  static size_t Index(Key key) { return static_cast<size_t>(key); }
  static int AxisIndex(std::string_view axis);
  int64_t NextFrame() const;
  int64_t ThisFrame() const;
  void Press(Button& button, bool down);
  float KeyboardTarget(int axis) const;

  Runtime& runtime_;
  std::array<Button, static_cast<size_t>(Key::Count)> keys_{};
  Button pointerButton_;
  Vec2 pointer_{0.0f};
  std::vector<Touch> touches_;
  std::array<float, kAxisCount> virtual_{0.0f, 0.0f};
  std::array<float, kAxisCount> eased_{0.0f, 0.0f};
};

}  // namespace platform
