#pragma once
// The menu's puppet walks by itself, next to its Character, with no player input.
//
// It balances with a four-phase stepping gait: while the body is steady both feet stay
// planted; when it tilts, moves or twists too much it steps (lift the left foot, place it,
// lift the right, place it) until it has settled. The walk offset (WalkVector, in the facing
// frame) is added to every planted and placed foot, so a non-zero offset keeps it leaning
// into the next step and walking on. Before each physics step it writes the four IK targets
// and the head's look, keeps the hips upright while a foot is grounded, pulls the head up,
// and has the pose control solve the pose. A torso part touching the ground fails it: it
// turns red and goes back to its start pose 0.2 s of real time later. With Bully on it
// throws cubes at itself.
//
// The head follows LookTarget, a plain scene transform that anything may move.
//
// A walker whose scene references are missing logs one error naming the field and stays
// inert. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/BodyPartState.h"
#include "game/puppet/IK.h"
#include "game/puppet/StepPhase.h"
#include "game/puppet/SteppingGait.h"

namespace Varnholt::Strideon::Gameplay {

class Character;

class MenuAgentLocomotion : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("MenuAgentLocomotion")

  static constexpr engine::Vec4 kFailColor{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr engine::Vec4 kResetLightBarColor{0.11f, 0.1f, 1.0f, 1.0f};
  static constexpr float kResetDelay = 0.2f;

  // Scene settings.
  engine::Ref<Gameplay::Character> Character;
  engine::Ref<Physics::BodyPart> Hips, Chest, Spine, Head;
  engine::Ref<Physics::BodyPart> LeftFoot, RightFoot;
  engine::Ref<engine::Transform> Orientation;
  int GroundLayers = 0;
  bool UpdateOrientation = true;
  bool PullHead = true;
  bool KeepFeetLevel = true;
  engine::Vec2 WalkVector{0.0f};
  engine::Ref<engine::Transform> HeadTarget;
  engine::Ref<engine::Transform> LookTarget;
  // The scene light tinted red on failure (a light component).
  engine::Ref<engine::Component> FakeGI;
  engine::Vec4 StartingLightColor{1.0f};
  engine::Ref<engine::Rigidbody> Cube;
  bool Bully = false;
  bool DrawGizmos = false;

  // State, scene-visible.
  bool Failed = false;
  bool Stagger = false;
  float Angle = 0.0f;
  float GroundHeight = 0.0f;

  // Raised once per failure, with this walker.
  engine::Event<MenuAgentLocomotion&> OnFell;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool Grounded() const { return rightFootGrounded || leftFootGrounded; }
  // Fails now: red, limp, reset 0.2 s of real time later (once until that reset).
  void Fail();

  // Clock handlers (public for tests and benchmarks).
  void ClockUpdate();
  void PrePhysicsStep(float dt);

  // Contact handlers.
  void OnRightFootEnter(const engine::Collision& c, Physics::BodyPart& part);
  void OnRightFootExit(const engine::Collision& c, Physics::BodyPart& part);
  void OnLeftFootEnter(const engine::Collision& c, Physics::BodyPart& part);
  void OnLeftFootExit(const engine::Collision& c, Physics::BodyPart& part);
  void OnTorsoCollision(const engine::Collision& c, Physics::BodyPart& part);

  // Inspection, for tests and the run report.
  StepPhase Phase() const { return gait_.phase; }
  float StepTimer() const { return gait_.timer; }
  bool LeftFootGrounded() const { return leftFootGrounded; }
  bool RightFootGrounded() const { return rightFootGrounded; }
  engine::Rigidbody* ThrownCube() const { return thrownCube.Get(); }
  bool Inert() const { return inert_; }
  float FeetOffset() const { return feetOffset; }
  engine::Vec3 AdjustmentForce() const { return adjustmentForce; }
  // The cube thrower's random source; a seeded run repeats its throws.
  void SeedRandom(uint64_t seed) { random_.Seed(seed); }

 private:
  bool IsGround(const engine::Collision& c) const;
  void ResetAgent();
  void RestoreInitialState();
  void TurnOrientation();
  engine::Routine DelayedResetRoutine(float delay);
  engine::Routine BullyRoutine();
  void DrawDebug();
  void Step(float dt);
  // The first missing scene reference, or none.
  const char* MissingReference() const;

  // The gait's phase, its timer and its minimum phase time of 0.2 s.
  SteppingGait gait_;
  bool rightFootGrounded = false;
  bool leftFootGrounded = false;
  Physics::IK rightHandIK, leftHandIK, rightFootIK, leftFootIK;
  std::vector<BodyPartState> initialBodyState;
  engine::Ref<engine::Rigidbody> thrownCube;
  engine::Vec3 feetPositionPlane{0.0f};
  engine::Vec3 centerOfMassPlane{0.0f};
  float feetOffset = 0.0f;
  engine::Vec3 adjustmentForce{0.0f};

  engine::Random random_;
  float facingYaw_ = 0.0f;
  bool inert_ = true;
  bool subscribed_ = false;
  bool colorsLogged_ = false;
  bool cubeLogged_ = false;
  engine::RoutineHandle bully_;
};

}  // namespace Varnholt::Strideon::Gameplay
