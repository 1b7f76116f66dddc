#pragma once
// A grid layout for menu panels of buttons and cards: the children in rows and columns, the
// cells stretched to the panel when asked. All placement happens in the horizontal input pass.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/ui/LayoutGroup.h"

namespace game {

class CustomGridLayout : public platform::LayoutGroup {
 public:
  enum class FitType : int32_t {
    Uniform = 0,       // rows and columns: the square root of the child count, rounded up
    Width = 1,         // columns as Uniform, rows as many as needed
    Height = 2,        // rows as Uniform, columns as many as needed
    FixedRows = 3,     // rows as set, columns as many as needed
    FixedColumns = 4,  // columns as set, rows as many as needed
  };

  static constexpr int32_t kMaxCount = 1000;

  FitType fitType = FitType::Uniform;
  int32_t rows = 0;
  int32_t columns = 0;
  platform::Vec2 cellSize{0.0f};
  platform::Vec2 spacing{0.0f};
  bool fitX = false;  // stretch the cell width to the panel
  bool fitY = false;  // stretch the cell height to the panel

  void CalculateLayoutInputHorizontal() override;

 private:
  void FindCounts(int32_t children);
  void Place();
};

}  // namespace game
