#pragma once
// What the two stepping walkers (the menu's puppet and the developer's bench) share: the
// four-phase gait that places the feet, the facing frame turned with the hips' heading, the
// ground ray, the bone gizmos and the thrown cube.
//
// The bodies' frames are the puppet model's: local +z up the spine, x lateral with the right
// foot on +x, -y to the front.
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/puppet/IK.h"
#include "game/puppet/PuppetPoseControl.h"
#include "game/puppet/StepPhase.h"

namespace Varnholt::Strideon::Gameplay {

// A point and a direction of a body's local frame, in world space, and back.
engine::Vec3 BodyPoint(const engine::Rigidbody& rb, engine::Vec3 local);
engine::Vec3 BodyDirection(const engine::Rigidbody& rb, engine::Vec3 local);
engine::Vec3 BodyLocalPoint(const engine::Rigidbody& rb, engine::Vec3 world);

class SteppingGait {
 public:
  // What one physics step of the gait needs.
  struct Input {
    engine::Vec3 walk{0.0f};  // walk offset in world space, added to planted and placed feet
    float lift = 0.4f;        // how far below the hips a lifted foot is drawn up
    float groundHeight = 0.0f;
    bool leftSupports = false, rightSupports = false;
  };
  struct Bodies {
    engine::Rigidbody& hips;
    engine::Rigidbody& chest;
    engine::Rigidbody& leftFoot;
    engine::Rigidbody& rightFoot;
    Physics::IK& leftFootIK;
    Physics::IK& rightFootIK;
  };

  StepPhase phase = StepPhase::LeftUp;
  float timer = 0.0f;
  float duration = 0.2f;
  bool stepBlockRan = false;

  // Runs the phase blocks in the order LeftUp, LeftStep, RightUp, RightStep, each if the
  // phase holds its value when the block is reached (so a phase entered by an earlier block
  // runs its own block in the same step). A lifting phase draws its foot up under the hip and
  // plants the other (when it supports, with its velocity negated against sliding); it ends
  // once its time is up and the other foot supports. A step phase places its foot at the
  // placement point and holds the other; it ends once its time is up. Returns the phase of the
  // last block that ran; `stepBlockRan` tells whether a step phase's block ran.
  StepPhase Run(float dt, const Input& in, const Bodies& b);

  // The placement point of a stepping foot with side offset `side` (hips frame): ahead of the
  // hips by twice the chest's lean and 0.4 s of the hips' motion; a foot that would cross over
  // to the other side is pushed out.
  static engine::Vec3 Placement(engine::Vec3 side, bool left, const Input& in, const engine::Rigidbody& hips,
                                const engine::Rigidbody& chest);
  static bool IsLifting(StepPhase p) { return p == StepPhase::LeftUp || p == StepPhase::RightUp; }
};

// The facing frame on the hips, keeping only their heading (read from the hips' negative up
// axis): its local z is world up, x and y horizontal. With that axis vertical (the hips lying
// flat) the heading is lost and `yaw` (degrees, kept by the caller) stays.
void TurnFacingFrame(engine::Transform& frame, engine::Quat hipsRotation, float& yaw);

// A ray from `origin` straight down, at most 5 m, against `layers`: the hit's height, or
// `height` unchanged without one.
void GroundRay(engine::Vec3 origin, int layers, float& height);

// Debug shapes: red spheres at the two foot targets and a blue box along every target bone.
void DrawFootTargetsAndBones(const Physics::PuppetPoseControl& pose, engine::Vec3 leftTarget, engine::Vec3 rightTarget);

// A copy of the cube template at the chest + 3 m in a random direction (a little upward),
// flying at the spine so that it reaches it in 0.1 s. The copy is switched on when `activate`.
engine::Rigidbody* ThrowCube(const engine::Rigidbody& cube, engine::Vec3 chest, engine::Vec3 spine, engine::Random& random,
                             bool activate);

}  // namespace Varnholt::Strideon::Gameplay
