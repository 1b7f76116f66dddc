// The menus' grid layout: how each fit kind finds rows and columns, the clamp of the counts,
// the stretched cells, and where the children land.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/UiFixture.h"
#include "ui/CustomGridLayout.h"

namespace {

using game::CustomGridLayout;
using FitType = CustomGridLayout::FitType;
using platform::Vec2;

struct Grid : testing_support::UiFixture {};

// A step is a cell plus its spacing, 60 across and 45 down, counted from the padding. For five
// children the square root, 2.24, rounds up to 3. Uniform uses that for both counts, while Width
// and Height use it for one and get the other from 5 / 3 rounded up, 2. In three columns child 4
// is in row 1, column 1, at (67, 48); in two columns it is in row 2, column 0, at (7, 93).
TEST_F(Grid, FitKindsFindTheCountsAndPlaceTheActiveChildrenRowByRow) {
  struct Case {
    const char* name;
    FitType fit;
    int32_t rows;
    int32_t columns;
    int children;
    int inactive;  // index of a child switched off, or -1
    int32_t rowsAfter;
    int32_t columnsAfter;
    Vec2 lastPlaced;  // where the last active child lands
  };
  // Cells 50 x 40, spacing 10 x 5, padding left 7 and top 3.
  const std::vector<Case> cases = {
      {"uniform, five", FitType::Uniform, 0, 0, 5, -1, 3, 3, {7 + 60, 3 + 45}},
      {"width, five", FitType::Width, 0, 0, 5, -1, 2, 3, {7 + 60, 3 + 45}},
      {"height, five", FitType::Height, 0, 0, 5, -1, 3, 2, {7, 3 + 90}},
      {"two fixed columns, five", FitType::FixedColumns, 9, 2, 5, -1, 3, 2, {7, 3 + 90}},
      {"two fixed rows, five", FitType::FixedRows, 2, 9, 5, -1, 2, 3, {7 + 60, 3 + 45}},
      {"an inactive child still counts", FitType::Uniform, 0, 0, 5, 1, 3, 3, {7, 3 + 45}},
      {"rows past the limit", FitType::FixedRows, 5000, 0, 3, -1, 1000, 1, {7, 3 + 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GameObject& panel = Element(std::string("Panel ") + c.name, {0, 0, 600, 400});
    auto& grid = panel.AddComponent<CustomGridLayout>();
    grid.fitType = c.fit;
    grid.rows = c.rows;
    grid.columns = c.columns;
    grid.cellSize = {50, 40};
    grid.spacing = {10, 5};
    // Left comes first and top third, which is why the first child is expected at (7, 3).
    grid.padding = {7, 0, 3, 0};
    std::vector<platform::RectTransform*> children;
    for (int i = 0; i < c.children; ++i) {
      children.push_back(Element("Card " + std::to_string(i), {0, 0, 1, 1}, &panel)
                             .GetComponent<platform::RectTransform>());
    }
    // The child still counts towards rows and columns but takes no cell. The four others close up,
    // so the last one is the fourth placed: row 1, column 0, at (7, 48).
    if (c.inactive >= 0) children[static_cast<size_t>(c.inactive)]->gameObject().SetActive(false);
    h.RunFrames(1);
    // The layout writes the counts it settled on back into its own fields. A count that the fit
    // kind does not fix is replaced, such as the 9 rows given with two fixed columns, and 5000
    // rows come back as 1000.
    EXPECT_EQ(grid.rows, c.rowsAfter);
    EXPECT_EQ(grid.columns, c.columnsAfter);
    EXPECT_EQ(children.back()->anchoredPosition, c.lastPlaced);
    EXPECT_EQ(children.back()->sizeDelta, Vec2(50, 40));
    EXPECT_EQ(children.front()->anchoredPosition, Vec2(7, 3));
    // The cases share one runtime, so a finished panel is switched off before the next case runs
    // its frame.
    panel.SetActive(false);
  }
}

// The card starts at (11, 12), away from the corner where a first cell would put it, so an
// unchanged position proves that it was not placed.
TEST_F(Grid, ANegativeFixedCountBecomesZeroAndPlacesNothing) {
  platform::GameObject& panel = Element("Panel", {0, 0, 600, 400});
  auto& grid = panel.AddComponent<CustomGridLayout>();
  grid.fitType = FitType::FixedRows;
  grid.rows = -3;
  grid.cellSize = {50, 40};
  auto& card = *Element("Card", {11, 12, 1, 1}, &panel).GetComponent<platform::RectTransform>();
  h.RunFrames(1);
  EXPECT_EQ(grid.rows, 0);
  EXPECT_EQ(card.anchoredPosition, Vec2(11, 12));
}

// A stretched cell is the panel's size over the count, less twice the spacing over the count: 300
// / 3 - 2 * 10 / 3 = 93.33 wide and 90 / 3 - 2 * 6 / 3 = 26 high. A side that is not stretched
// keeps its 50 or 40.
TEST_F(Grid, StretchedCellsTakeTwiceTheSpacingOverTheCount) {
  struct Case {
    bool fitX;
    bool fitY;
    Vec2 cell;
  };
  // A 300 x 90 panel, three columns and rows, spacing 10 x 6, no padding.
  const std::vector<Case> cases = {
      {true, false, {100.0f - 20.0f / 3.0f, 40}},
      {false, true, {50, 30.0f - 4.0f}},
      {true, true, {100.0f - 20.0f / 3.0f, 30.0f - 4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fitX << c.fitY);
    platform::GameObject& panel = Element("Panel", {0, 0, 300, 90});
    auto& grid = panel.AddComponent<CustomGridLayout>();
    grid.fitType = FitType::FixedColumns;
    grid.columns = 3;
    grid.cellSize = {50, 40};
    grid.spacing = {10, 6};
    grid.fitX = c.fitX;
    grid.fitY = c.fitY;
    std::vector<platform::RectTransform*> cards;
    // Nine cards in three fixed columns make three rows, the count by which the height is divided.
    for (int i = 0; i < 9; ++i) {
      cards.push_back(
          Element("Card", {0, 0, 1, 1}, &panel).GetComponent<platform::RectTransform>());
    }
    h.RunFrames(1);
    EXPECT_NEAR(grid.cellSize.x, c.cell.x, 1e-4f);
    EXPECT_NEAR(grid.cellSize.y, c.cell.y, 1e-4f);
    // Card 8 sits in row 2, column 2, two steps from the corner. With both sides stretched that is
    // 2 * (93.33 + 10) = 206.67 across and 2 * (26 + 6) = 64 down.
    EXPECT_NEAR(cards[8]->anchoredPosition.x, 2 * (c.cell.x + 10), 1e-3f);
    EXPECT_NEAR(cards[8]->anchoredPosition.y, 2 * (c.cell.y + 6), 1e-3f);
    panel.SetActive(false);
  }
}

}  // namespace
