// The line chart: sorting and scaling the data into its line, showing and hiding itself.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/graphics/UILineChart.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Vec2;

// Puts a chart, its line renderer and its fade group on one object, so a test can feed points to
// the chart and read the outcome from the other two.
class ChartTest : public engine::test::EngineFixture {
 protected:
  // The base fixture is set up before any object is created. The line uses relative points,
  // matching the chart's 0..1 output, and alpha starts at 0.5 so that both showing and hiding
  // change it.
  void SetUp() override {
    EngineFixture::SetUp();
    auto& rt = engine::ui::RectTransform::Create("Chart");
    rt.SetSizeDelta({200, 100});
    group_ = rt.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    group_->SetAlpha(0.5f);
    line_ = rt.GetGameObject().AddComponent<Utils::UILineRenderer>();
    line_->SetRelativeSize(true);
    chart_ = rt.GetGameObject().AddComponent<UILineChart>();
    chart_->LineRenderer = line_;
    chart_->FadeGroup = group_;
  }
  void Add(std::initializer_list<Vec2> points) {
    for (Vec2 p : points) chart_->AddDataPoint(p);
  }
  engine::ui::CanvasGroup* group_ = nullptr;
  Utils::UILineRenderer* line_ = nullptr;
  UILineChart* chart_ = nullptr;
};

TEST_F(ChartTest, PointsAreSortedByXAndScaledByTheirOwnRange) {
  struct Case {
    std::vector<Vec2> data, sorted, line;
  };
  // In the first row x spans 1 to 3 and y spans 2 to 8, so (3, 5) becomes (1, 0.5). A range of
  // zero puts that coordinate at 0 instead of dividing by it.
  const Case cases[] = {
      {{{3, 5}, {1, 2}, {2, 8}}, {{1, 2}, {2, 8}, {3, 5}}, {{0, 0}, {0.5f, 1}, {1, 0.5f}}},
      {{{4, 1}, {4, 3}, {4, 2}}, {{4, 1}, {4, 3}, {4, 2}}, {{0, 0}, {0, 1}, {0, 0.5f}}},  // equal x: order kept
      {{{2, 7}, {0, 7}, {1, 7}}, {{0, 7}, {1, 7}, {2, 7}}, {{0, 0}, {0.5f, 0}, {1, 0}}},  // equal y
  };
  for (const Case& c : cases) {
    // The chart is shared by the rows, so the old points must go first.
    chart_->ClearData();
    for (Vec2 p : c.data) chart_->AddDataPoint(p);
    chart_->DrawChart();
    // Drawing sorts the stored data itself, not a copy made for the line.
    EXPECT_EQ(chart_->DataPoints(), c.sorted);
    EXPECT_EQ(line_->Points(), c.line);
    EXPECT_EQ(group_->Alpha(), 1);
  }
  // The line is rebuilt from the new points and fills its rectangle.
  EXPECT_GT(line_->Mesh().CurrentVertCount(), 0);
}

TEST_F(ChartTest, FewerThanTwoPointsHideTheChartAndKeepTheLine) {
  Add({{0, 0}, {1, 1}});
  chart_->DrawChart();
  // Holds a copy, so later changes to the line would show up in the comparison.
  const auto shown = line_->Points();
  for (int n : {1, 0}) {
    chart_->ClearData();
    if (n) chart_->AddDataPoint({5, 5});
    chart_->DrawChart();
    EXPECT_EQ(group_->Alpha(), 0) << n;
    // The old line stays in place, hidden by the alpha of 0.
    EXPECT_EQ(line_->Points(), shown) << n;
  }
}

TEST_F(ChartTest, ClearGraphEmptiesTheLineAndHideChartOnlyFades) {
  Add({{0, 0}, {1, 1}, {2, 0}});
  chart_->DrawChart();
  EXPECT_GT(line_->Mesh().CurrentVertCount(), 0);
  chart_->HideChart();
  EXPECT_EQ(group_->Alpha(), 0);
  // Fading leaves the geometry built.
  EXPECT_GT(line_->Mesh().CurrentVertCount(), 0);
  chart_->ClearGraph();
  EXPECT_EQ(line_->Mesh().CurrentVertCount(), 0);
  // The data outlives the drawn line, so the three points are still there to draw again.
  EXPECT_EQ(chart_->DataPoints().size(), 3u);
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
