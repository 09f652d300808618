#pragma once
// Reach an ordered list of waypoints one after the other. Progress is (waypoints reached
// + leg progress) / count; the leg progress is (d - L) / (WaypointRange - L), d the masked
// centre of mass's distance to the current waypoint and L the leg's length (from the
// origin for the first leg). A flag stands on the current waypoint; a guide arrow floats
// one metre ahead of the centre of mass, turned about the vertical towards it, and goes to
// local (0, -1, 0) at a pass or a termination.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Transform.h"
#include "game/tasks/ScoredTask.h"

namespace Varnholt::Strideon::Resources::Tasks {

class WaypointTask : public ScoredTask {
 public:
  STRIDEON_COMPONENT_TYPE("WaypointTask")
  int Axis = 0;
  std::vector<engine::Ref<engine::Transform>> Waypoints;
  float WaypointRange = 0.0f;
  engine::Ref<engine::Transform> Arrow;
  engine::Ref<engine::Transform> Flag;

  int CurrentWaypoint() const { return currentWaypoint_; }
  void ResetWaypoints();
  void HideArrow();
  void UpdateArrow();

  // A stored list without waypoints fails the read.
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnTaskCreated() override { ResetWaypoints(); }
  float Progress(engine::Vec3 com) override;
  void AfterReward(float progress) override;

 private:
  engine::Vec3 WaypointPosition(int i) const;
  void PlaceFlag();
  int currentWaypoint_ = 0;
  float legProgress_ = 0.0f;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
