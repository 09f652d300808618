#pragma once
// An experiment with rolling the physics world back and simulating it forward again.
//
// While enabled it steps the world itself (the clock's AutoSimulatePhysics is off): every
// frame's time is cut into fixed steps through the clock's SimulatePhysics, a snapshot of
// every listed body (pose and velocities) and of the extra `transforms` is kept per step
// number, and in every frame that advances time the world is put back to the snapshot
// `rollbackFrames` steps ago and simulated forward to the present again, recording fresh
// snapshots. Every OnPrePhysics/OnPostPhysics subscriber therefore runs rollbackFrames
// times per frame in the steady state.
//
// A body is put back from the simulation's own frame (RigidbodyState::Frame), so a body
// without contacts re-runs bit for bit. Contact does not repeat exactly: the snapshot holds
// no contacts, and a re-simulated step finds the contact points, and the impulses the solver
// warm-starts from, that the steps ahead of it left. A tumbling body's re-run parts from the
// straight run at the first step in which it has contact points.
//
// Records dropped from the history lend their storage to new ones, so a steady frame
// allocates nothing.
//
// On disable the AutoSimulatePhysics found at enable is put back (not always switched on),
// and bodies or objects destroyed meanwhile are skipped by records and restores.
// rollbackFrames outside 0..100 is clamped with a warning when the scene is loaded.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Varnholt::Testing {

class RollbackTest : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("RollbackTest")

  struct RigidbodyState {
    engine::Ref<engine::Rigidbody> Body;
    engine::Vec3 Position{0.0f};
    engine::Quat Rotation{1, 0, 0, 0};
    engine::Vec3 Velocity{0.0f};
    engine::Vec3 AngularVelocity{0.0f};
    // The physics body's frame behind Position and Rotation, exactly as the simulation held
    // it: restored from it, a body without contacts re-runs bit for bit.
    engine::Rigidbody::SimFrame Frame;
  };
  struct TransformState {
    engine::Ref<engine::Transform> Transform;
    engine::Vec3 Position{0.0f};
    engine::Quat Rotation{1, 0, 0, 0};
  };
  struct GameState {
    float Time = 0.0f;
    int Frame = 0;
    std::vector<RigidbodyState> rigidbodyStates;
    std::vector<TransformState> transformStates;
  };

  static constexpr int kMaxRollbackFrames = 100;

  std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
  std::vector<engine::Ref<engine::Transform>> transforms;
  using History = std::map<int, std::unique_ptr<GameState>>;
  History history;
  int rollbackFrames = 0;
  float physicsTime = 0.0f;
  float realTime = 0.0f;
  int currentFrame = 0;
  int realFrame = 0;
  int historyFrames = 0;

  void PrePhysicsStep(float dt);
  void PostPhysicsStep(float dt);
  void ClockUpdate();
  void StepPhysics(float dt);
  void RecordState(int frame, float time);
  void RestoreState(const GameState& state);

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Takes a record out of the history; its storage (map node, record, lists and the
  // references in them) serves a later record, so a steady frame allocates nothing.
  void Retire(History::iterator it);
  GameState& RecordUnder(int frame);

  std::vector<History::node_type> spare_;
  float accumulator = 0.0f;
  bool autoSimulateAtEnable_ = true;
};

}  // namespace Varnholt::Testing
