#include "game/ui/widgets/ButtonShaper.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::ButtonShaper, "ButtonShaper");

namespace Varnholt::Strideon::UI {

void ButtonShaper::Visit(engine::FieldVisitor& v) {
  v.Field("Images", Images);
  v.Field("TransitionTime", TransitionTime);
  v.Field("SelectedRoundness", SelectedRoundness);
  v.Field("NormalRoundness", NormalRoundness);
}

bool ButtonShaper::Animating() const { return engine::RoutineScheduler::IsRunning(roundnessRoutine_); }

void ButtonShaper::Animate(float target) {
  if (roundnessRoutine_) StopRoutine(roundnessRoutine_);
  roundnessRoutine_ = {};
  if (GetGameObject().ActiveInHierarchy()) roundnessRoutine_ = StartRoutine(AnimateRoundness(target));
}

engine::Routine ButtonShaper::AnimateRoundness(float targetRoundness) {
  for (;;) {
    if (Images.empty() || !Images.front()) co_return;
    if (std::fabs(targetRoundness - Images.front()->PixelsPerUnitMultiplier()) > 0.1f) {
      float f = TransitionTime > 0 ? std::clamp(engine::Time::UnscaledDeltaTime() / TransitionTime, 0.0f, 1.0f)
                                   : 1.0f;
      for (auto& img : Images) {
        if (!img) continue;
        float r = img->PixelsPerUnitMultiplier();
        img->SetPixelsPerUnitMultiplier(r + (targetRoundness - r) * f);
        img->SetAllDirty();
      }
      co_await engine::WaitFrame{};  // as long as the last frame took
    } else {
      for (auto& img : Images) {
        if (!img) continue;
        img->SetPixelsPerUnitMultiplier(targetRoundness);
        img->SetAllDirty();
      }
      co_return;
    }
  }
}

}  // namespace Varnholt::Strideon::UI
