#pragma once
// Children in cells of one size, filled row by row (or column by column) from a
// start corner; the column or row count is free or fixed.
// Serialized fields: "Padding", "ChildAlignment", "CellSize", "Spacing" ([x, y]),
// "StartCorner" (0 upper left, 1 upper right, 2 lower left, 3 lower right),
// "StartAxis" (0 horizontal, 1 vertical), "Constraint" (0 flexible, 1 fixed
// column count, 2 fixed row count), "ConstraintCount".
#include <cstdint>
#include <utility>

#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
 public:
  STRIDEON_COMPONENT_TYPE("GridLayoutGroup")
  void Visit(FieldVisitor& v) override;

  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
  Vec2 CellSize{100, 100};
  Vec2 Spacing{0, 0};
  int StartCorner = 0;
  int StartAxis = 0;
  Constraint ConstraintMode = Constraint::Flexible;
  int ConstraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }
  // Cells are fixed: the children's own sizes change neither the grid nor its cells.
  bool UsesChildSizes() const override { return false; }

 private:
  void SetCellsAlongAxis(int axis);
};
constexpr std::pair<int64_t, int64_t> EnumLimits(GridLayoutGroup::Constraint) { return {0, 2}; }

}  // namespace engine::ui
