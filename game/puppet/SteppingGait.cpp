/*
 * Drives two feet through a four-phase walk by giving each foot's IK a world-space target, and
 * supplies the small helpers its walkers need around that. Run reads the bodies, sets the targets
 * for the current phase and moves `phase` and `timer` on; Placement works out where a stepping
 * foot goes. The body helpers use a body's position and rotation only, so scale plays no part.
 * What must survive between steps lives in the gait object, while heading and ground height stay
 * with the caller.
 */
#include "game/puppet/SteppingGait.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/serial/SceneFile.h"
#include "game/core/DebugDraw.h"

namespace Varnholt::Strideon::Gameplay {

using engine::Vec3;
namespace math = engine::math;

namespace {
const Vec3 kDown{0.0f, -1.0f, 0.0f};
}

Vec3 BodyPoint(const engine::Rigidbody& rb, Vec3 local) { return rb.Position() + rb.Rotation() * local; }
Vec3 BodyDirection(const engine::Rigidbody& rb, Vec3 local) { return rb.Rotation() * local; }
Vec3 BodyLocalPoint(const engine::Rigidbody& rb, Vec3 world) {
  return glm::inverse(rb.Rotation()) * (world - rb.Position());
}

// With the hips at x = 0, the chest at 0.05 and the hips moving at 1 m/s, the foot goes 2 * 0.05 +
// 0.4 * 1 = 0.5 m along x, before the side and walk offsets. The height starts from the ground,
// not from the hips.
Vec3 SteppingGait::Placement(Vec3 side, bool left, const Input& in, const engine::Rigidbody& hips,
                             const engine::Rigidbody& chest) {
  const Vec3 H = hips.Position(), C = chest.Position(), V = hips.Velocity();
  const Vec3 d = BodyDirection(hips, side);
  const Vec3& w = in.walk;
  Vec3 P(H.x + 2.0f * (C.x - H.x) + 0.4f * V.x + d.x + w.x, in.groundHeight + d.y + w.y,
         H.z + 2.0f * (C.z - H.z) + 0.4f * V.z + d.z + w.z);
  const Vec3 L = BodyLocalPoint(hips, P);
  const float len = glm::length(L);
  const float n = len > 0.00001f ? L.y / len : 0.0f;
  // A left foot at positive x, or a right foot at negative x, has crossed over. If the target also
  // has a front-back share below 0.3, its front-back distance is doubled and x is kept: (0.1,
  // -0.2, -0.9) has a share of -0.22, so y becomes -0.4.
  if ((left ? L.x > 0.0f : L.x < 0.0f) && std::abs(n) < 0.3f) P = BodyPoint(hips, Vec3(L.x, 2.0f * L.y, L.z));
  return P;
}

StepPhase SteppingGait::Run(float dt, const Input& in, const Bodies& b) {
  const Vec3 H = b.hips.Position();
  const Vec3 rightPlant = BodyPoint(b.hips, Vec3(0.2f, 0.0f, -1.5f));
  const Vec3 leftPlant = BodyPoint(b.hips, Vec3(-0.2f, 0.0f, -1.5f));
  // The lifting phase of one foot: drawn up under its hip, the other planted or hanging.
  auto lifting = [&](bool left, StepPhase next) {
    const float side = left ? -0.2f : 0.2f;
    (left ? b.leftFootIK : b.rightFootIK).SetTargetPosition(H + BodyDirection(b.hips, Vec3(side, 0, 0)) + kDown * in.lift);
    Physics::IK& otherIK = left ? b.rightFootIK : b.leftFootIK;
    engine::Rigidbody& other = left ? b.rightFoot : b.leftFoot;
    const bool supports = left ? in.rightSupports : in.leftSupports;
    if (supports) {
      otherIK.SetTargetPosition((left ? rightPlant : leftPlant) + in.walk);
      other.SetVelocity(-other.Velocity());
    } else {
      otherIK.SetTargetPosition(H + BodyDirection(b.hips, Vec3(-side, 0, 0)) + kDown * 1.5f);
    }
    // The timer goes on growing while the other foot lacks support, so the phase ends on the first
    // late step that finds it. After the reset dt is still added: with dt = 0.02 the next phase,
    // run in the same call, starts at 0.02 and leaves the call at 0.04.
    if (timer >= duration && supports) {
      phase = next;
      timer = 0.0f;
    }
    timer += dt;
  };
  // The step phase of one foot: placed, the other held under its hip.
  auto stepping = [&](bool left, StepPhase next) {
    (left ? b.rightFootIK : b.leftFootIK).SetTargetPosition(left ? rightPlant : leftPlant);
    (left ? b.leftFootIK : b.rightFootIK)
        .SetTargetPosition(Placement(Vec3(left ? -0.2f : 0.2f, 0.04f, 0.0f), left, in, b.hips, b.chest));
    if (timer >= duration) {
      phase = next;
      timer = 0.0f;
    }
    timer += dt;
    stepBlockRan = true;
  };
  StepPhase ran = phase;
  stepBlockRan = false;
  if (phase == StepPhase::LeftUp) {
    ran = phase;
    lifting(true, StepPhase::LeftStep);
  }
  if (phase == StepPhase::LeftStep) {
    ran = phase;
    stepping(true, StepPhase::RightUp);
  }
  if (phase == StepPhase::RightUp) {
    ran = phase;
    lifting(false, StepPhase::RightStep);
  }
  if (phase == StepPhase::RightStep) {
    // Saved before the call, since stepping may already move `phase` on to LeftUp. That block lies
    // above, so LeftUp waits for the next Run.
    ran = phase;
    stepping(false, StepPhase::LeftUp);
  }
  return ran;
}

void TurnFacingFrame(engine::Transform& frame, engine::Quat hipsRotation, float& yaw) {
  const Vec3 look = -(hipsRotation * math::kUp);
  const float horizontal = std::sqrt(look.x * look.x + look.z * look.z);
  // The finite check keeps an infinite length from reaching yaw. A look along +x gives 90 degrees,
  // one along +z gives 0.
  if (horizontal > 1e-6f && std::isfinite(horizontal)) yaw = std::atan2(look.x, look.z) * math::kRad2Deg;
  frame.SetEulerAngles(Vec3(-90.0f, yaw + 90.0f, -90.0f));
}

void GroundRay(Vec3 origin, int layers, float& height) {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(origin, kDown, hit, 5.0f, layers)) height = hit.point.y;
}

void DrawFootTargetsAndBones(const Physics::PuppetPoseControl& pose, Vec3 leftTarget, Vec3 rightTarget) {
  using Utils::DebugDraw;
  DebugDraw::DrawWireSphere(leftTarget, 0.2f, engine::Vec4(1, 0, 0, 1), 18);
  DebugDraw::DrawWireSphere(rightTarget, 0.2f, engine::Vec4(1, 0, 0, 1), 18);
  for (const auto& mapping : pose.JointMappings) {
    engine::Transform* target = mapping.Target.Get();
    if (!target || !target->Parent()) continue;
    const Vec3 p = target->Position();
    const Vec3 q = target->Parent()->Position();
    // The box drawn with this matrix covers y from 0 to 1, so scaling by the bone's length and
    // turning up onto q - p makes it run from the bone to its parent.
    DebugDraw::Matrix = math::TRS(p, math::FromToRotation(math::kUp, q - p), Vec3(0.1f, glm::length(q - p), 0.1f));
    DebugDraw::DrawWireBox(Vec3(0, 0.5f, 0), Vec3(1.0f), engine::Vec4(0, 0, 1, 1));
  }
}

engine::Rigidbody* ThrowCube(const engine::Rigidbody& cube, Vec3 chest, Vec3 spine, engine::Random& random,
                             bool activate) {
  Vec3 u(random.Range(-1.0f, 1.0f), random.Range(-0.1f, 0.5f), random.Range(-1.0f, 1.0f));
  // A draw too short to normalise becomes zero, which starts the cube at the chest itself.
  u = glm::length(u) > 0.00001f ? u / glm::length(u) : Vec3(0.0f);
  const Vec3 at = chest + 3.0f * u;
  engine::GameObject* copy = engine::Templates::Instantiate(cube.GetGameObject(), at, math::kIdentity);
  if (activate) copy->SetActive(true);
  engine::Rigidbody* body = copy->GetComponent<engine::Rigidbody>();
  if (body) body->SetVelocity(10.0f * (spine - at));
  return body;
}

}  // namespace Varnholt::Strideon::Gameplay
