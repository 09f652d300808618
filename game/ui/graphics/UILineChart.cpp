/*
 * Collects data points, then on request normalises them and writes them straight into a line
 * renderer, which must be made to rebuild after every such write. Opacity is handled separately
 * from the line, so hiding the chart leaves the line's points in place.
 */
#include "game/ui/graphics/UILineChart.h"

#include <algorithm>

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UILineChart, "UILineChart");

namespace Varnholt::Strideon::UI {

void UILineChart::Visit(engine::FieldVisitor& v) {
  v.Field("LineRenderer", LineRenderer);
  v.Field("FadeGroup", FadeGroup);
}

// Both callers check LineRenderer before calling, and this needs it set.
void UILineChart::Rebuild() {
  // A disable and enable at once: the renderer rebuilds from its new points.
  LineRenderer->SetEnabled(false);
  LineRenderer->SetEnabled(true);
}

void UILineChart::DrawChart() {
  if (FadeGroup) FadeGroup->SetAlpha(points_.size() >= 2 ? 1.0f : 0.0f);
  if (points_.size() < 2) return;
  // Sorts the stored points themselves, so DataPoints returns them in x order afterwards.
  std::stable_sort(points_.begin(), points_.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
  float minX = points_[0].x, maxX = minX, minY = points_[0].y, maxY = minY;
  for (engine::Vec2 p : points_) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (!LineRenderer) return;
  // An axis where all values are equal maps to 0, avoiding 0 / 0. Values 2, 4 and 10 become 0,
  // 0.25 and 1.
  auto scaled = [](float v, float lo, float hi) { return lo == hi ? 0.0f : std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f); };
  std::vector<engine::Vec2> line(points_.size());
  for (size_t i = 0; i < points_.size(); ++i)
    line[i] = {scaled(points_[i].x, minX, maxX), scaled(points_[i].y, minY, maxY)};
  LineRenderer->m_points = std::move(line);
  Rebuild();
}

void UILineChart::ClearGraph() {
  if (!LineRenderer) return;
  // With its points empty, the renderer falls back to its segments if it has any.
  LineRenderer->m_points.clear();
  Rebuild();
}

void UILineChart::HideChart() {
  if (FadeGroup) FadeGroup->SetAlpha(0);
}

}  // namespace Varnholt::Strideon::UI
