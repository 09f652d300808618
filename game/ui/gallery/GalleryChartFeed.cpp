/*
 * Adds points of a computed wave to a line chart on a timer. Start fills the whole window at once,
 * then Update turns elapsed time into further samples, and AddSample drops the oldest and redraws.
 */
#include "game/ui/gallery/GalleryChartFeed.h"

#include <cmath>

#include "engine/time/Time.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::GalleryChartFeed, "GalleryChartFeed");

namespace Varnholt::Strideon::UI {

void GalleryChartFeed::Visit(engine::FieldVisitor& v) {
  v.Field("Chart", Chart);
  v.Field("Interval", Interval);
  v.Field("Window", Window);
}

void GalleryChartFeed::AddSample() {
  const float x = static_cast<float>(next_++);
  samples_.push_back({x, std::sin(x * 0.35f) + 0.4f * std::sin(x * 1.3f) + 0.02f * x});
  while (Window > 1 && static_cast<int>(samples_.size()) > Window) samples_.erase(samples_.begin());
  if (!Chart) return;
  Chart->ClearData();
  for (engine::Vec2 p : samples_) Chart->AddDataPoint(p);
  Chart->DrawChart();
}

void GalleryChartFeed::Start() {
  for (int i = 0; i < Window; ++i) AddSample();
}

void GalleryChartFeed::Update() {
  // A zero interval would never end the loop below; written this way, the test also stops on
  // not-a-number.
  if (!(Interval > 0)) return;
  wait_ += engine::Time::UnscaledDeltaTime();
  // Catches up after a slow frame: 0.6 s at an interval of 0.25 adds two samples and carries 0.1
  // over.
  while (wait_ >= Interval) {
    wait_ -= Interval;
    AddSample();
  }
}

}  // namespace Varnholt::Strideon::UI
