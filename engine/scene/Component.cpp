/*
 * Switches a component's live state when its enabled flag changes, and passes name, transform and
 * routine calls on to its object or the scheduler.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // During construction only the flag is stored; ActivateComponent reads it later.
  if (destroyed_ || gameObject_->Constructing()) return;
  if (!enabled && live_) {
    // Cleared before the hook, so OnDisable already sees IsActiveAndEnabled as false.
    live_ = false;
    SceneRuntime::HooksChanged();
    SceneRuntime::CallHook(this, [this] { OnDisable(); });
  } else if (enabled && !live_ && awoken_ && gameObject_->ActiveInHierarchy()) {
    live_ = true;
    SceneRuntime::HooksChanged();
    SceneRuntime::CallHook(this, [this] { OnEnable(); });
    // Start is queued only until it has run, so enabling again later repeats OnEnable alone.
    if (!started_) SceneRuntime::QueueStart(this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }
// Only the handle is passed, not this component as host.
void Component::StopRoutine(RoutineHandle h) { RoutineScheduler::Stop(h); }
RoutineHandle Component::StartRoutine(const char* name, Routine routine) {
  return RoutineScheduler::Start(this, std::move(routine), name);
}
void Component::StopRoutine(const char* name) { RoutineScheduler::StopNamed(this, name); }
void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

}  // namespace engine
