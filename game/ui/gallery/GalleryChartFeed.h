#pragma once
// Feeds the gallery's line chart: every Interval seconds of real time one more sample of a
// fixed wave, the chart redrawn from the last Window samples.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "game/ui/graphics/UILineChart.h"

namespace Varnholt::Strideon::UI {

class GalleryChartFeed : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("GalleryChartFeed")
  engine::Ref<UILineChart> Chart;
  float Interval = 0.25f;
  int Window = 40;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  void AddSample();
  std::vector<engine::Vec2> samples_;
  int next_ = 0;
  float wait_ = 0;
};

}  // namespace Varnholt::Strideon::UI
