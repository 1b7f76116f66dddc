// UI rectangles: anchors, pivots and sizes resolve inside the parent, and the
// canvas scales its reference layout to the screen.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"

namespace {

using platform::Canvas;
using platform::GameObject;
using platform::Rect;
using platform::RectTransform;
using platform::Vec2;
using testing_support::Harness;

// Checks the arithmetic that turns anchors, pivots and offsets into rectangles, first for a lone
// element in a given parent, then through a canvas and its hierarchy. Tables of cases drive the
// first two tests, each reusing one component and overwriting its fields before every check. The
// last test builds a small tree at half scale and compares the rectangles asked for one by one
// with those handed out by the canvas's walk.
struct Placement {
  std::string what;
  // Anchors are fractions of the parent and the pivot is a fraction of the element itself, with
  // (0, 0) at the top left and y growing downwards.
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // in a parent at (100, 50) sized 400 x 200
};

TEST(RectTransform, ResolvesAnchorsPivotAndOffsetsInsideTheParent) {
  const Rect parent{100, 50, 400, 200};
  // In the first case the anchor point is (100 + 200, 50 + 100) = (300, 150), and taking off half
  // of 100 x 40 gives (250, 130). Between spread anchors sizeDelta is added to the stretch: 400 -
  // 20 = 380 wide and 200 - 10 = 190 high.
  const Placement cases[] = {
      {"centred point anchor",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 40},
       {250, 130, 100, 40}},
      {"top-left anchor, top-left pivot",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {50, 30},
       {110, 70, 50, 30}},
      {"bottom-right anchor, bottom-right pivot, moved up and left",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -5},
       {50, 30},
       {440, 215, 50, 30}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -10},
       {110, 55, 380, 190}},
      {"stretched horizontally along the top",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 8},
       {0, 60},
       {100, 58, 400, 60}},
      {"pivot off the anchor point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 1},
       {0, 0},
       {80, 20},
       {300, 130, 80, 20}},
  };
  Harness h;
  auto& rect = h.Create("element").AddComponent<RectTransform>();
  // All five inputs are set on every pass, so no case inherits a value from the one before.
  for (const Placement& c : cases) {
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    const Rect r = rect.Resolve(parent);
    EXPECT_EQ(r, c.expected) << c.what << ": got " << r.x << ", " << r.y << ", " << r.width << " x "
                             << r.height;
  }
}

struct Screen {
  Vec2 size;
  float match;
  float scale;
};

TEST(Canvas, ScalesTheReferenceLayoutToTheScreen) {
  // A 3840 x 540 screen is twice the reference width and half its height. Match 0 takes the 2,
  // match 1 takes the 0.5, and halfway gives 1.0, the geometric mean, where a plain average would
  // give 1.25. A screen with no width falls back to scale 1.
  const Screen cases[] = {
      {{1920, 1080}, 0.5f, 1.0f}, {{960, 540}, 0.5f, 0.5f},  {{3840, 540}, 0.5f, 1.0f},
      {{3840, 540}, 0.0f, 2.0f},  {{3840, 540}, 1.0f, 0.5f}, {{0, 540}, 0.5f, 1.0f},
  };
  Harness h;
  auto& canvas = h.Create("Canvas").AddComponent<Canvas>();
  for (const Screen& c : cases) {
    canvas.screenSize = c.size;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale) << c.size.x << " x " << c.size.y;
  }
}

TEST(Canvas, ScreenRectsFollowTheHierarchyAndTheScale) {
  Harness h;
  GameObject& root = h.Create("Canvas");
  auto& canvas = root.AddComponent<Canvas>();
  canvas.screenSize = {960, 540};  // half the reference: scale 0.5

  GameObject& panel = h.Create("Panel", &root.transform());
  auto& panelRect = panel.AddComponent<RectTransform>();
  panelRect.anchorMin = {0, 0};
  panelRect.anchorMax = {0, 0};
  panelRect.pivot = {0, 0};
  panelRect.anchoredPosition = {200, 100};
  // At scale 0.5 the panel's (200, 100) and 800 x 400 become (100, 50) and 400 x 200 on the
  // screen.
  panelRect.sizeDelta = {800, 400};

  GameObject& holder = h.Create("Holder without a rect", &panel.transform());
  GameObject& button = h.Create("Button", &holder.transform());
  auto& buttonRect = button.AddComponent<RectTransform>();
  buttonRect.anchorMin = {1, 1};
  buttonRect.anchorMax = {1, 1};
  buttonRect.pivot = {1, 1};
  // The button hangs from the panel's bottom right corner, (500, 250) on the screen. Its size
  // halves to 50 x 25, which puts its top left at (450, 225).
  buttonRect.sizeDelta = {100, 50};

  EXPECT_EQ(RectTransform::ScreenRectOf(root), (Rect{0, 0, 960, 540}));
  EXPECT_EQ(panelRect.ScreenRect(), (Rect{100, 50, 400, 200}));
  EXPECT_EQ(RectTransform::ScreenRectOf(holder), (Rect{100, 50, 400, 200}))
      << "an object without a rect fills its parent";
  EXPECT_EQ(buttonRect.ScreenRect(), (Rect{450, 225, 50, 25}));

  // The drawing walk gives the same rectangles, parents first.
  std::vector<std::string> order;
  // The order is recorded along with the rectangles, because a parent drawn after its child would
  // cover it.
  canvas.ForEachElement([&](GameObject& o, const Rect& r) {
    order.push_back(o.name());
    EXPECT_EQ(r, RectTransform::ScreenRectOf(o)) << o.name();
  });
  EXPECT_EQ(order,
            (std::vector<std::string>{"Canvas", "Panel", "Holder without a rect", "Button"}));

  // With no canvas above it there is nothing to resolve against, and the result is an empty
  // rectangle.
  auto& loose = h.Create("Not under a canvas").AddComponent<RectTransform>();
  EXPECT_EQ(loose.ScreenRect(), Rect{});
}

}  // namespace
