/*
 * Computes the swing's angles from the task manager's time on each clock update and writes them as
 * the object's whole rotation. A base pose therefore has to come from AxisOffset, as the rotation
 * the object had before is replaced.
 */
#include "game/tasks/objects/AutoSwing.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Props::AutoSwing, "AutoSwing");

namespace Varnholt::Strideon::Resources::Props {

using Gameplay::Managers::TaskManager;

void AutoSwing::Visit(engine::FieldVisitor& v) {
  v.Field("AxisAmplitude", AxisAmplitude);
  v.Field("AxisOffset", AxisOffset);
  v.Field("Frequency", Frequency);
  v.Field("PhaseOffset", PhaseOffset);
  v.Field("Space", Space);
}

void AutoSwing::OnEnable() { Systems::Clock::OnUpdate.Add(this, &AutoSwing::ClockUpdate); }
void AutoSwing::OnDisable() { Systems::Clock::OnUpdate.Remove(this, &AutoSwing::ClockUpdate); }

engine::Vec3 AutoSwing::AnglesAt(float t) const {
  // Frequency counts radians per second, so 2 gives a period of about 3.14 s. A PhaseOffset of 0.5
  // starts at the peak: amplitude 30 with offset 10 gives 40 degrees at t = 0.
  const float s = std::sin(t * Frequency + PhaseOffset * 3.1415927f);
  return AxisAmplitude * s + AxisOffset;
}

void AutoSwing::ClockUpdate() {
  TaskManager* manager = TaskManager::Instance();
  if (!manager) return;
  const engine::Vec3 e = AnglesAt(manager->Time);
  if (Space == Snippets::Space::Self)
    GetTransform().SetLocalEulerAngles(e);
  else
    GetTransform().SetEulerAngles(e);
}

}  // namespace Varnholt::Strideon::Resources::Props
