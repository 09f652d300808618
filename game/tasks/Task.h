#pragma once
// The base of every task kind: one level's identity (code and display name) and its
// presentation settings, on the root of the level object made from a task template.
//
// When the task object is created (its Awake, as the task manager copies the template under
// its task parent) it caches the task manager and its agent, registers its code and name
// with the manager, applies the sun yaw, the camera yaw and the puppet's adjustment force,
// subscribes its camera reset to the manager's OnReset, then calls OnTaskCreated. The
// camera reset is removed when the object is destroyed, not when it is disabled.
//
// The kinds score in the clock's post-physics step while the manager is active: the reward
// is progress x TotalReward - Time x TimeDecay, written before a pass.
// Main thread only.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/tasks/TaskBounds.h"

namespace Varnholt::Strideon::Gameplay {
class Character;
namespace Managers {
class TaskManager;
}
}  // namespace Varnholt::Strideon::Gameplay

namespace Varnholt::Strideon::Resources::Tasks {

class Task : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Task")

  static constexpr const char* kBestTimeSuffix = "_bestTime";

  std::string TaskCode;
  // The name the info text, the task list and the save slots show.
  std::string TaskFullName;
  // Yaw of the sun, degrees.
  float SunDirection = 248.0f;
  // Yaw of the agent camera, degrees, at creation and at every reset.
  float InitialCameraOrientation = 270.0f;
  // The locomotion's adjustment-force magnitude given at creation.
  float InitialAdjustmentForceMagnitude = 1.0f;
  // Leaving it ends an active attempt (none when of zero size).
  TaskBounds KillBounds;

  engine::Event<> OnSpawn;

  // The key of `code`'s best time in the current save slot.
  static std::string BestTimeKey(const std::string& code) { return code + kBestTimeSuffix; }
  // The current slot holds this task's best time (whatever time it holds).
  bool HasBeenCompleted() const;
  // Raises OnSpawn; the manager calls it once the object is its loaded task.
  void Spawned();

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 protected:
  // The last step of the creation sequence.
  virtual void OnTaskCreated() {}

  engine::Ref<Gameplay::Managers::TaskManager> managerRef_;
  engine::Ref<Gameplay::Character> agentRef_;

  // The cached manager and agent, or null once destroyed.
  Gameplay::Managers::TaskManager* Manager() const;
  Gameplay::Character* Agent() const;

 private:
  void ResetCamera();
  bool subscribedReset_ = false;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
