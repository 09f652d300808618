/*
 * Lays children out in cells of one fixed size. The horizontal and vertical input methods report
 * the space the grid wants, and SetCellsAlongAxis then sizes the children in the x pass and
 * positions them in the y pass. The order matters: with no fixed count, the number of rows follows
 * from the width the grid has been given, so the width must be settled before the vertical input
 * is calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

STRIDEON_COMPONENT(engine::ui::GridLayoutGroup, "GridLayoutGroup");

namespace engine::ui {

void GridLayoutGroup::Visit(FieldVisitor& v) {
  VisitBase(v);
  v.Field("CellSize", CellSize);
  v.Field("Spacing", Spacing);
  v.Field("StartCorner", StartCorner);
  v.Field("StartAxis", StartAxis);
  v.Field("Constraint", ConstraintMode);
  v.Field("ConstraintCount", ConstraintCount);
  if (v.Reading()) {
    if (StartCorner < 0 || StartCorner > 3) throw Error(v.Where() + ": start corner must be 0..3");
    if (StartAxis < 0 || StartAxis > 1) throw Error(v.Where() + ": start axis must be 0 or 1");
    // The enum is compared as an integer because a file can hold a number that names none of its
    // values.
    if (static_cast<int>(ConstraintMode) < 0 || static_cast<int>(ConstraintMode) > 2)
      throw Error(v.Where() + ": constraint must be 0, 1 or 2");
    if (ConstraintCount < 1) throw Error(v.Where() + ": constraint count must be at least 1");
  }
}

// Rounds up for positive b: 7 children in rows of 3 give (7 + 2) / 3 = 3, and 6 give 2.
static int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(Children().size());
  // Visit refuses counts below 1 only when reading; code can set the public field to anything, so
  // it is bounded again here.
  const int count = std::max(1, ConstraintCount);
  int minColumns, preferredColumns;
  if (ConstraintMode == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = count;
  } else if (ConstraintMode == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(n, count);
  } else {
    minColumns = 1;
    // Prefers a roughly square grid: 7 children have a root of 2.65 and so ask for 3 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  // Each column brings its spacing and the last one's is taken off. With 10 of padding, cells of
  // 100 and spacing 5, 3 columns need 10 + 105 * 3 - 5 = 320.
  SetInput(Pad.Horizontal() + (CellSize.x + Spacing.x) * minColumns - Spacing.x,
           Pad.Horizontal() + (CellSize.x + Spacing.x) * preferredColumns - Spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(Children().size());
  const int count = std::max(1, ConstraintCount);
  int minRows;
  if (ConstraintMode == Constraint::FixedColumnCount) {
    minRows = CeilDiv(n, count);
  } else if (ConstraintMode == Constraint::FixedRowCount) {
    minRows = count;
  } else {
    const float width = GetRectTransform().GetRect().width;
    // One spacing is added back since the last column has none: a width of 320 with the same
    // numbers gives 315 / 105 = 3. The 0.001 keeps rounding from losing a column that fits
    // exactly, and the lower bound on the divisor prevents division by zero.
    const int columns = std::max(1, static_cast<int>(std::floor((width - Pad.Horizontal() + Spacing.x + 0.001f) /
                                                                std::max(CellSize.x + Spacing.x, 1e-3f))));
    minRows = CeilDiv(n, columns);
  }
  const float space = Pad.Vertical() + (CellSize.y + Spacing.y) * minRows - Spacing.y;
  SetInput(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const int n = static_cast<int>(Children().size());
  if (axis == 0) {
    // Only the x pass sets sizes and anchors; the y pass places everything.
    for (RectTransform* child : Children()) {
      // Position 0 is provisional; the y pass calls this again with the real offsets on both axes.
      SetChildAlongAxis(*child, 0, 0, CellSize.x);
      SetChildAlongAxis(*child, 1, 0, CellSize.y);
    }
    return;
  }
  const Vec2 size = GetRectTransform().GetRect().Size();
  int cellsX = 1, cellsY = 1;
  const int count = std::max(1, ConstraintCount);
  if (ConstraintMode == Constraint::FixedColumnCount) {
    cellsX = count;
    cellsY = n > cellsX ? CeilDiv(n, cellsX) : 1;
  } else if (ConstraintMode == Constraint::FixedRowCount) {
    cellsY = count;
    cellsX = n > cellsY ? CeilDiv(n, cellsY) : 1;
  } else {
    cellsX = CellSize.x + Spacing.x <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((size.x - Pad.Horizontal() + Spacing.x + 0.001f) /
                                                           (CellSize.x + Spacing.x))));
    cellsY = CellSize.y + Spacing.y <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((size.y - Pad.Vertical() + Spacing.y + 0.001f) /
                                                           (CellSize.y + Spacing.y))));
  }
  // The low bit mirrors columns and the high bit mirrors rows, so corner 3 mirrors both.
  const int cornerX = StartCorner % 2, cornerY = StartCorner / 2;
  int perMain, actualX, actualY;
  if (StartAxis == 0) {
    // perMain is how many cells are filled before the next line starts. The actual counts are
    // limited to what the children use, so that 2 children in 5 columns are aligned as a block of
    // 2.
    perMain = cellsX;
    actualX = std::clamp(cellsX, 1, std::max(n, 1));
    actualY = std::clamp(cellsY, 1, CeilDiv(std::max(n, 1), perMain));
  } else {
    perMain = cellsY;
    actualY = std::clamp(cellsY, 1, std::max(n, 1));
    actualX = std::clamp(cellsX, 1, CeilDiv(std::max(n, 1), perMain));
  }
  const Vec2 required(actualX * CellSize.x + (actualX - 1) * Spacing.x, actualY * CellSize.y + (actualY - 1) * Spacing.y);
  const Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
  for (int i = 0; i < n; ++i) {
    // With 3 per row, child 5 lands in column 2 of row 1; mirrored in x over 3 columns it moves to
    // column 0.
    int px = StartAxis == 0 ? i % perMain : i / perMain;
    int py = StartAxis == 0 ? i / perMain : i % perMain;
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(*Children()[i], 0, start.x + (CellSize.x + Spacing.x) * px, CellSize.x);
    SetChildAlongAxis(*Children()[i], 1, start.y + (CellSize.y + Spacing.y) * py, CellSize.y);
  }
}

}  // namespace engine::ui
