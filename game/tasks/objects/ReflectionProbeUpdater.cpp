/*
 * Compares the object's position with the last rendered one at each clock update and renders the
 * probe once the gap is large enough.
 */
#include "game/tasks/objects/ReflectionProbeUpdater.h"

#include "engine/core/Log.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/scene/Transform.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::ReflectionProbeUpdater, "ReflectionProbeUpdater");

namespace Varnholt::Strideon::Snippets {

void ReflectionProbeUpdater::OnEnable() {
  Systems::Clock::OnUpdate.Add(this, &ReflectionProbeUpdater::ClockUpdate);
  probe_ = GetComponent<engine::ReflectionProbe>();
}

void ReflectionProbeUpdater::OnDisable() {
  Systems::Clock::OnUpdate.Remove(this, &ReflectionProbeUpdater::ClockUpdate);
}

void ReflectionProbeUpdater::ClockUpdate() {
  const engine::Vec3 d = GetTransform().Position() - lastRenderPosition_;
  // Squared lengths spare the root: a move of 0.70 gives 0.49 and is skipped, 0.71 gives 0.5041
  // and renders.
  if (d.x * d.x + d.y * d.y + d.z * d.z <= 0.5f) return;
  engine::ReflectionProbe* probe = probe_.Get();
  if (!probe) {
    if (!warned_) engine::Log::Warning("ReflectionProbeUpdater on '" + Name() + "' has no reflection probe to render");
    warned_ = true;
    return;
  }
  probe->RenderProbe();
  // Stored after a render alone, so small moves add up until they pass the threshold.
  lastRenderPosition_ = GetTransform().Position();
}

}  // namespace Varnholt::Strideon::Snippets
