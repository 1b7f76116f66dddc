#pragma once
// A 1920 x 1080 canvas at scale 1 with the input and the UI event system, and
// helpers that place elements in pixels and work the pointer between frames.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/Harness.h"

namespace testing_support {

struct UiFixture : ::testing::Test {
  UiFixture()
      : input(h.runtime.AddModule<platform::Input>(h.runtime)),
        ui(h.runtime.AddModule<platform::UiEventSystem>(h.runtime, input)) {
    canvas = &h.Create("Canvas").AddComponent<platform::Canvas>();
  }

  // An element whose top-left corner and size are given in pixels of its
  // parent (the canvas by default).
  platform::GameObject& Element(const std::string& name, platform::Rect at,
                                platform::GameObject* parent = nullptr) {
    platform::GameObject& parentObject = parent != nullptr ? *parent : canvas->gameObject();
    platform::GameObject& o = h.Create(name, &parentObject.transform());
    auto& rect = o.AddComponent<platform::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {at.x, at.y};
    rect.sizeDelta = {at.width, at.height};
    return o;
  }

  void Press(platform::Vec2 at) {
    input.SetPointer(at, true);
    h.RunFrames(1);
  }
  void MoveTo(platform::Vec2 at) {
    input.SetPointer(at, true);
    h.RunFrames(1);
  }
  void Hover(platform::Vec2 at) {
    input.SetPointer(at, false);
    h.RunFrames(1);
  }
  void Release(platform::Vec2 at) {
    input.SetPointer(at, false);
    h.RunFrames(1);
  }
  void Click(platform::Vec2 at) {
    Press(at);
    Release(at);
  }

  Harness h;
  platform::Input& input;
  platform::UiEventSystem& ui;
  platform::Canvas* canvas = nullptr;
};

}  // namespace testing_support
