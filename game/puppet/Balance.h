#pragma once
// A developer's bench for the stepping gait, driven from the keyboard. It steps like the
// menu walker, with these differences: it holds the bodies directly, a foot supports when it
// is within 0.3 m of the ground (no contacts), there is no uprighting and no head pull, the
// head coming within 0.7 m of the ground makes it go limp for good, and the walk offset comes
// from W/A/S/D. R reloads the scene, G draws gizmos in slow motion, B throws cubes, H shows
// the hints. While the hips are below height 0 a drag mode holds the trunk.
//
// A bench whose scene references are missing logs one error naming the field and stays
// still. Main thread only.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/puppet/IK.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetPoseControl.h"
#include "game/puppet/SteppingGait.h"

namespace Varnholt::Testing {

class Balance : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Balance")
  using JointMapping = Strideon::Physics::PuppetPoseControl::JointMapping;

  // The keys, as control paths.
  static constexpr const char* kReloadKey = "<Keyboard>/r";
  static constexpr const char* kGizmosKey = "<Keyboard>/g";
  static constexpr const char* kBullyKey = "<Keyboard>/b";
  static constexpr const char* kHintsKey = "<Keyboard>/h";

  engine::Ref<Strideon::Physics::PuppetPoseControl> PoseControl;
  engine::Ref<Strideon::Physics::PuppetBodyParts> BodyParts;
  engine::Ref<engine::Rigidbody> Hips, Chest, Spine;
  engine::Ref<engine::Rigidbody> LeftFoot, RightFoot;
  engine::Ref<engine::Transform> Head;
  engine::Ref<engine::Transform> Orientation;
  int GroundLayers = 0;
  engine::Ref<engine::GameObject> Hints;
  engine::Ref<engine::Rigidbody> Cube;
  bool Bully = false;
  bool DrawGizmos = false;
  bool UseDrag = false;
  std::vector<JointMapping> LimitlessJoints;
  float Angle = 0.0f;
  float GroundHeight = 0.0f;
  bool Failed = false;
  bool Stagger = false;
  engine::Vec2 WalkVector{0.0f};

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void ClockUpdate();
  void PrePhysicsStep(float dt);

  Strideon::Gameplay::StepPhase Phase() const { return gait_.phase; }
  bool Inert() const { return inert_; }
  void SeedRandom(uint64_t seed) { random_.Seed(seed); }
  engine::Rigidbody* ThrownCube() const { return thrownCube_.Get(); }

 private:
  const char* MissingReference() const;
  void GoLimp();
  engine::Routine BullyRoutine();
  static bool HasNoLimits(const JointMapping& m);

  Strideon::Gameplay::SteppingGait gait_;
  Strideon::Physics::IK rightHandIK, leftHandIK, rightFootIK, leftFootIK;
  engine::Ref<engine::Rigidbody> thrownCube_;
  engine::Random random_;
  engine::RoutineHandle bully_;
  float facingYaw_ = 0.0f;
  bool inert_ = true;
  bool cubeLogged_ = false;
};

}  // namespace Varnholt::Testing
