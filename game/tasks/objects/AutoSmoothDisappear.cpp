/*
 * Runs one coroutine per enabling that waits, shrinks the object frame by frame and then destroys
 * it.
 */
#include "game/tasks/objects/AutoSmoothDisappear.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::AutoSmoothDisappear, "AutoSmoothDisappear");

namespace Varnholt::Strideon::Snippets {

void AutoSmoothDisappear::Visit(engine::FieldVisitor& v) {
  v.Field("Lifetime", Lifetime);
  v.Field("Realtime", Realtime);
  v.Field("FadeDuration", FadeDuration);
}

void AutoSmoothDisappear::OnEnable() { StartRoutine(DisappearRoutine()); }

engine::Routine AutoSmoothDisappear::DisappearRoutine() {
  if (Realtime)
    co_await engine::WaitRealSeconds{Lifetime};
  else
    co_await engine::WaitSeconds{Lifetime};
  float timer = 0.0f;
  // Read after the wait, so a scale changed during the lifetime is the one the fade starts from.
  const engine::Vec3 fromScale = GetTransform().LocalScale();
  // A FadeDuration of 0 skips the loop and so its division. With 2 seconds, a timer of 0.5 gives
  // three quarters of the scale.
  while (timer < FadeDuration) {
    const float f = std::clamp(timer / FadeDuration, 0.0f, 1.0f);
    GetTransform().SetLocalScale(fromScale * (1.0f - f));
    co_await engine::WaitFrame{};
    timer += engine::Time::DeltaTime();
  }
  // The loop ends without drawing the full fade, so zero is set here.
  GetTransform().SetLocalScale(engine::Vec3(0.0f));
  if (destroyWhenDone_) engine::Destroy(&GetGameObject());
}

}  // namespace Varnholt::Strideon::Snippets
