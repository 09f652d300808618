#include "game/ui/widgets/FPSCounter.h"

#include <cmath>
#include <string>

#include "engine/time/Time.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::FPSCounter, "FPSCounter");

namespace Varnholt::Strideon::Resources::Scripts {

void FPSCounter::OnEnable() { Systems::Clock::OnUpdate.Add(this, &FPSCounter::ClockUpdate); }
void FPSCounter::OnDisable() { Systems::Clock::OnUpdate.Remove(this, &FPSCounter::ClockUpdate); }

void FPSCounter::ClockUpdate() {
  float dt = engine::Time::UnscaledDeltaTime();
  if (!(dt > 0) || !Text) return;
  double rate = std::round(1.0 / dt);  // halves away from zero
  std::string s = std::to_string(static_cast<long long>(rate)) + " FPS";
  if (Text->GetText() != s) Text->SetText(s);
}

}  // namespace Varnholt::Strideon::Resources::Scripts
