#pragma once
// A line graph of 2D data points: on DrawChart the points are sorted by x (stably), both axes
// scaled to 0..1 by the data's own minimum and maximum, and handed to a line renderer, which
// rebuilds; the group's opacity shows the chart (1) while it has at least two points.
// Nothing is drawn per frame.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/graphics/UILineRenderer.h"

namespace Varnholt::Strideon::UI {

class UILineChart : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UILineChart")
  engine::Ref<Utils::UILineRenderer> LineRenderer;
  engine::Ref<engine::ui::CanvasGroup> FadeGroup;

  void AddDataPoint(engine::Vec2 point) { points_.push_back(point); }
  // Sorts and scales the points into the line; with fewer than two, hides the chart and
  // leaves the line as it was.
  void DrawChart();
  // Forgets the points; the line stays until the next DrawChart or ClearGraph.
  void ClearData() { points_.clear(); }
  // Empties the line; the points and the opacity stay.
  void ClearGraph();
  void HideChart();
  const std::vector<engine::Vec2>& DataPoints() const { return points_; }

  void Visit(engine::FieldVisitor& v) override;

 private:
  void Rebuild();
  std::vector<engine::Vec2> points_;
};

}  // namespace Varnholt::Strideon::UI
