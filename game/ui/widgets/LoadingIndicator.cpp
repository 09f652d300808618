/*
 * One sine wave over real time sets how fast the image turns and a cosine, a quarter wave ahead,
 * sets its fill, both between Min and Max.
 */
#include "game/ui/widgets/LoadingIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::LoadingIndicator, "LoadingIndicator");

namespace Varnholt::Strideon::Snippets {

void LoadingIndicator::Visit(engine::FieldVisitor& v) {
  v.Field("Fill", Fill);
  v.Field("Speed", Speed);
  v.Field("Min", Min);
  v.Field("Max", Max);
}

void LoadingIndicator::Update() {
  if (!Fill) return;
  double t = engine::Time::UnscaledTime();
  // Speed doubles as the wave's rate: 180 gives 0.5 radians per second, a full wave in about 12.6
  // s.
  double w = Speed / 360.0;
  float a = std::clamp(static_cast<float>((std::sin(t * w) + 1.0) * 0.5), 0.0f, 1.0f);
  float k = Min + (Max - Min) * a;
  Fill->GetTransform().Rotate({0.0f, 0.0f, -(engine::Time::DeltaTime() * k * Speed)});
  float b = std::clamp(static_cast<float>((std::cos(t * w) + 1.0) * 0.5), 0.0f, 1.0f);
  Fill->SetFillAmount(Min + (Max - Min) * b);
}

}  // namespace Varnholt::Strideon::Snippets
