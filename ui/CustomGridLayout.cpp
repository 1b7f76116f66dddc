#include "ui/CustomGridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

int32_t CeilDiv(int32_t n, int32_t by) {
  return static_cast<int32_t>(std::ceil(static_cast<float>(n) / static_cast<float>(by)));
}

// The cell size that stretches `count` cells over `extent`. It takes twice the spacing over the
// count, so a stretched line meets the panel's edge exactly with three cells.
float Stretched(float extent, int32_t count, float gap, int low, int high) {
  const auto n = static_cast<float>(count);
  return extent / n - (gap / n) * 2.0f - static_cast<float>(low) / n - static_cast<float>(high) / n;
}

}  // namespace

void CustomGridLayout::CalculateLayoutInputHorizontal() {
  rows = std::clamp(rows, 0, kMaxCount);
  columns = std::clamp(columns, 0, kMaxCount);
  LayoutGroup::CalculateLayoutInputHorizontal();
  // Every child counts, active or not; only the active ones are placed.
  FindCounts(static_cast<int32_t>(transform().children().size()));
  Place();
}

void CustomGridLayout::FindCounts(int32_t children) {
  const auto root = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(children))));
  switch (fitType) {
    case FitType::Uniform:
      rows = root;
      columns = root;
      break;
    case FitType::Width:
      columns = root;
      if (columns > 0) rows = CeilDiv(children, columns);
      break;
    case FitType::Height:
      rows = root;
      if (rows > 0) columns = CeilDiv(children, rows);
      break;
    case FitType::FixedRows:
      if (rows > 0) columns = CeilDiv(children, rows);
      break;
    case FitType::FixedColumns:
      if (columns > 0) rows = CeilDiv(children, columns);
      break;
  }
}

void CustomGridLayout::Place() {
  // No grid without a row and a column (a fixed count of 0): the children stay where they are.
  if (rows <= 0 || columns <= 0) return;
  const platform::Rect panel = rect();
  if (fitX) cellSize.x = Stretched(panel.width, columns, spacing.x, padding.left, padding.right);
  if (fitY) cellSize.y = Stretched(panel.height, rows, spacing.y, padding.top, padding.bottom);
  const auto& children = rectChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    const auto column = static_cast<float>(index % columns);
    const auto row = static_cast<float>(index / columns);
    SetChildAlongAxis(*children[i], 0,
                      static_cast<float>(padding.left) + column * (cellSize.x + spacing.x),
                      cellSize.x);
    SetChildAlongAxis(*children[i], 1,
                      static_cast<float>(padding.top) + row * (cellSize.y + spacing.y), cellSize.y);
  }
}

}  // namespace game
