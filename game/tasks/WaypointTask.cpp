/*
 * Turns the distance to the current waypoint into a progress value and steps through the list in
 * order. Progress stores the leg's result in legProgress_, and AfterReward reads that field to
 * move on or pass, so Progress has to run first. The index currentWaypoint_ ties the rest
 * together: it selects the leg, the flag's place and the arrow's target. Event handlers added in
 * OnEnable turn the arrow on each clock update and restart the list on a reset.
 */
#include "game/tasks/WaypointTask.h"

#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/tasks/AxisMask.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::WaypointTask, "WaypointTask");

namespace Varnholt::Strideon::Resources::Tasks {

using Gameplay::Managers::TaskManager;

void WaypointTask::Visit(engine::FieldVisitor& v) {
  Task::Visit(v);
  v.Field("Axis", Axis);
  v.Field("Waypoints", Waypoints);
  // Checked only when reading, so a task with an empty list can still be written.
  if (v.Reading() && Waypoints.empty()) throw engine::Error(v.Where() + ": a waypoint task needs at least one waypoint");
  v.Field("WaypointRange", WaypointRange);
  VisitRewards(v);
  v.Field("Arrow", Arrow);
  v.Field("Flag", Flag);
}

void WaypointTask::OnEnable() {
  ScoredTask::OnEnable();
  // The member's address serves only as a tag beside `this`; OnDisable must build the same pairs
  // to remove these handlers, which capture `this`.
  Systems::Clock::OnUpdate.Add(engine::HandlerKey::Tagged(this, &Waypoints), [this] { UpdateArrow(); });
  TaskManager::OnReset.Add(engine::HandlerKey::Tagged(this, &currentWaypoint_), [this] { ResetWaypoints(); });
  TaskManager::OnTerminate.Add(engine::HandlerKey::Tagged(this, &Arrow), [this] { HideArrow(); });
  TaskManager::OnPass.Add(engine::HandlerKey::Tagged(this, &Flag), [this](Task*, float) { HideArrow(); });
}

void WaypointTask::OnDisable() {
  ScoredTask::OnDisable();
  Systems::Clock::OnUpdate.Remove(engine::HandlerKey::Tagged(this, &Waypoints));
  TaskManager::OnReset.Remove(engine::HandlerKey::Tagged(this, &currentWaypoint_));
  TaskManager::OnTerminate.Remove(engine::HandlerKey::Tagged(this, &Arrow));
  TaskManager::OnPass.Remove(engine::HandlerKey::Tagged(this, &Flag));
}

engine::Vec3 WaypointTask::WaypointPosition(int i) const {
  // A bad index or an unresolved reference gives the origin instead of failing.
  if (i < 0 || i >= static_cast<int>(Waypoints.size())) return engine::Vec3(0.0f);
  engine::Transform* t = Waypoints[i].Get();
  return t ? t->Position() : engine::Vec3(0.0f);
}

void WaypointTask::PlaceFlag() {
  if (engine::Transform* flag = Flag.Get()) flag->SetPosition(WaypointPosition(currentWaypoint_));
}

void WaypointTask::ResetWaypoints() {
  currentWaypoint_ = 0;
  PlaceFlag();
}

void WaypointTask::HideArrow() {
  if (engine::Transform* arrow = Arrow.Get()) arrow->SetLocalPosition(engine::Vec3(0.0f, -1.0f, 0.0f));
}

void WaypointTask::UpdateArrow() {
  TaskManager* tm = Manager();
  engine::Transform* arrow = Arrow.Get();
  if (!tm || !tm->Active() || !arrow) return;
  const engine::Vec3 com = CenterOfMass();
  arrow->SetPosition(com);
  engine::Vec3 to = WaypointPosition(currentWaypoint_) - com;
  // A direction of almost no length has no rotation, so the arrow then keeps its last one.
  if (glm::length(to) > engine::math::kEpsilon) arrow->SetRotation(engine::math::LookRotation(to, engine::math::kUp));
  // Dropping pitch and roll keeps Forward() level for the final offset.
  arrow->SetEulerAngles(engine::Vec3(0.0f, arrow->EulerAngles().y, 0.0f));
  arrow->SetPosition(com + arrow->Forward());
}

float WaypointTask::Progress(engine::Vec3 com) {
  const int count = static_cast<int>(Waypoints.size());
  if (count == 0) return 0.0f;
  const engine::Vec3 masked = AxisMask::Apply(Axis, com);
  const engine::Vec3 start = currentWaypoint_ == 0 ? engine::Vec3(0.0f) : WaypointPosition(currentWaypoint_ - 1);
  const engine::Vec3 target = WaypointPosition(currentWaypoint_);
  const float legLength = glm::distance(start, target);
  const float d = glm::distance(target, masked);
  // With L = 10 and a range of 1, d = 5.5 gives -4.5 / -9 = 0.5; on the second of four waypoints
  // the result is (1 + 0.5) / 4 = 0.375. Equal lengths would divide by zero.
  legProgress_ = legLength == WaypointRange ? 0.0f : Clamp((d - legLength) / (WaypointRange - legLength));
  return (static_cast<float>(currentWaypoint_) + legProgress_) / static_cast<float>(count);
}

void WaypointTask::AfterReward(float) {
  if (legProgress_ < 1.0f) return;
  // At the last waypoint the index stays put, so it remains valid for the flag and arrow.
  if (currentWaypoint_ >= static_cast<int>(Waypoints.size()) - 1) {
    if (TaskManager* tm = Manager()) tm->Pass();
    return;
  }
  ++currentWaypoint_;
  PlaceFlag();
}

}  // namespace Varnholt::Strideon::Resources::Tasks
