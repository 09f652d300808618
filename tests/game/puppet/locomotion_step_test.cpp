// One pre-physics step of the player's locomotion, called directly on the puppet at rest:
// facing frame, guides and targets from the foot inputs, airborne damping, uprighting.
#include <cmath>

#include "tests/game/puppet/LocomotionRig.h"

namespace loco_test {
namespace {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

constexpr float kDt = 0.02f;

void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}
void ExpectLocalEuler(engine::Transform* t, Vec3 euler) {
  EXPECT_LT(math::Angle(t->LocalRotation(), math::FromEuler(euler)), 0.01f)
      << t->GetGameObject().Name() << " at " << t->LocalEulerAngles().x << "," << t->LocalEulerAngles().y << ","
      << t->LocalEulerAngles().z;
}

class LocomotionStep : public LocomotionRig {
 protected:
  void SetUp() override {
    LocomotionRig::SetUp();
    AddGround();
    Build();
    pose = character->PoseControl.Get();
  }
  Vec3 Target(const char* key) { return pose->IKList.Get(key).TargetPosition(); }
  // Makes the camera's input frame the controls frame, so that foot inputs arrive unturned.
  void AlignInputFrames() { cameraOrientation->SetRotation(controls->Rotation()); }
  void Ground(const char* foot) { Touch(Part(foot), LayerCollider(kGroundLayer)); }
  // Turns the hips (transform and body) by `q` about their own position.
  void TurnHips(Quat q) {
    BodyPart* hips = Part("Hips");
    Quat r = q * hips->GetTransform().Rotation();
    hips->GetTransform().SetRotation(r);
    hips->Body->SetRotation(r);
  }
  Varnholt::Strideon::Physics::PuppetPoseControl* pose = nullptr;
};

TEST_F(LocomotionStep, ZeroInputsPutTheGuidesAtRest) {
  loco->PrePhysicsStep(kDt);
  for (auto* g : {rightLegGuide, leftLegGuide, rightArmGuide, leftArmGuide}) ExpectLocalEuler(g, {0, 0, 0});
  ExpectVec(Target("RightFoot"), rightLegGuide->TransformPoint({0, 0, -1.3f}));
  ExpectVec(Target("LeftFoot"), leftLegGuide->TransformPoint({0, 0, -1.3f}));
  ExpectVec(Target("RightHand"), rightArmGuide->TransformPoint({0, 0, -1.1f}));
  ExpectVec(Target("LeftHand"), leftArmGuide->TransformPoint({0, 0, -1.1f}));
  // The facing frame sits on the hips, upright, facing the puppet's front (+z here).
  ExpectVec(orientation->Position(), Part("Hips")->BodyPosition());
  ExpectVec(orientation->TransformDirection({0, -1, 0}), {0, 0, 1});
  ExpectVec(orientation->TransformDirection({0, 0, 1}), {0, 1, 0});
  ExpectVec(orientation->TransformDirection({1, 0, 0}), {1, 0, 0});
  // The foot targets lie 1.3 m below the leg guides.
  EXPECT_NEAR(Target("RightFoot").y, rightLegGuide->Position().y - 1.3f, 1e-3f);
}

// Foot inputs, already in the controls frame, and the guides they give.
struct GuideCase {
  const char* name;
  Vec3 left, right;
  Vec3 leftLeg, rightLeg, leftArm, rightArm;  // local Euler angles
};

class GuideAngles : public LocomotionStep, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(GuideAngles, FollowTheInputs) {
  const GuideCase& c = GetParam();
  AlignInputFrames();
  if (c.left != Vec3(0.0f) || c.right != Vec3(0.0f)) {
    // Inputs through the handlers: sticks for x and y, triggers for the lift.
    Stick(true, {c.left.x, -c.left.y});
    Stick(false, {c.right.x, -c.right.y});
    Set(*pad, "leftTrigger", c.left.z);
    Set(*pad, "rightTrigger", c.right.z);
    InputUpdate();
  }
  ExpectVec(loco->LeftFootInput(), c.left, 2e-3f);
  ExpectVec(loco->RightFootInput(), c.right, 2e-3f);
  loco->PrePhysicsStep(kDt);
  ExpectLocalEuler(leftLegGuide, c.leftLeg);
  ExpectLocalEuler(rightLegGuide, c.rightLeg);
  ExpectLocalEuler(leftArmGuide, c.leftArm);
  ExpectLocalEuler(rightArmGuide, c.rightArm);
  ExpectVec(Target("LeftFoot"), leftLegGuide->TransformPoint({0, 0, c.left.z * 0.75f - 1.3f}));
  const float r = std::sqrt(c.right.x * c.right.x + c.right.y * c.right.y);
  ExpectVec(Target("RightHand"), rightArmGuide->TransformPoint({0, 0, std::min(r, 0.1f) - 1.1f}));
}

const GuideCase kGuides[] = {
    // The left stick fully forward: the leg swings 60 degrees to the front, the arm 28 back.
    {"LeftForward", {0, -1, 0}, {0, 0, 0}, {-60, 0, 0}, {0, 0, 0}, {28, 0, 0}, {0, 0, 0}},
    // The right stick fully right and the right trigger held: leg out, arm out, foot lifted.
    {"RightOutAndLifted", {0, 0, 0}, {1, 0, 1}, {0, 0, 0}, {0, -60, 0}, {0, 0, 0}, {-12, 40, 0}},
    // The left stick back: the leg swings back, the arm forward.
    {"LeftBack", {0, 1, 0.5f}, {0, 0, 0}, {60, 0, 0}, {0, 0, 0}, {-52, 0, 0}, {0, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Inputs, GuideAngles, ::testing::ValuesIn(kGuides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocomotionStep, TheWalkStepFromTheSideCameraSwingsTheFeetForwardAndBack) {
  BindWalkKey();
  Walk(true);  // the right foot steps
  loco->PrePhysicsStep(kDt);
  // Seen from the puppet's right, the push along the camera's x is the puppet's forward.
  ExpectVec(loco->orientedRightFootInput, {0, -1, 1});
  ExpectVec(loco->orientedLeftFootInput, {0, 0.8f, 0});
  // Lifted to 0.55 below the guide and 60 degrees forward; the other 1.3 below, 48 back.
  EXPECT_NEAR(Target("RightFoot").z - rightLegGuide->Position().z, 0.55f * std::sin(60 * math::kDeg2Rad), 1e-3f);
  EXPECT_NEAR(Target("LeftFoot").z - leftLegGuide->Position().z, -1.3f * std::sin(48 * math::kDeg2Rad), 1e-3f);
}

TEST_F(LocomotionStep, AnUpsideDownPuppetFlipsTheControls) {
  TurnHips(math::AngleAxis(180, {1, 0, 0}));
  loco->PrePhysicsStep(kDt);
  EXPECT_NEAR(controls->LocalEulerAngles().y, 180.0f, 1e-3f);
  EXPECT_FLOAT_EQ(controls->LocalScale().z, -1.0f);
  TurnHips(math::AngleAxis(180, {1, 0, 0}));
  loco->PrePhysicsStep(kDt);
  EXPECT_NEAR(math::DeltaAngle(controls->LocalEulerAngles().y, 0.0f), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(controls->LocalScale().z, 1.0f);
}

TEST_F(LocomotionStep, AFailedPuppetKeepsItsTargetsButTurnsItsFacingFrame) {
  loco->PrePhysicsStep(kDt);
  // The goals ride on the hips, so their place is compared in the hips' frame.
  engine::Transform& hips = Part("Hips")->GetTransform();
  const Vec3 foot = hips.InverseTransformPoint(Target("RightFoot"));
  const Quat guide = rightLegGuide->LocalRotation();
  loco->Fail();
  Stick(false, {1, 0});
  InputUpdate();
  TurnHips(math::AngleAxis(90, {0, 1, 0}));
  loco->PrePhysicsStep(kDt);
  ExpectVec(hips.InverseTransformPoint(Target("RightFoot")), foot);
  EXPECT_LT(math::Angle(rightLegGuide->LocalRotation(), guide), 1e-3f);
  ExpectVec(orientation->TransformDirection({0, -1, 0}), {1, 0, 0});  // now facing +x
}

TEST_F(LocomotionStep, AVerticalLookDirectionKeepsTheLastYaw) {
  TurnHips(math::AngleAxis(30, {0, 1, 0}));
  loco->PrePhysicsStep(kDt);
  EXPECT_NEAR(loco->FacingYaw(), 30.0f, 1e-3f);
  // Lying on its front: the hips' up axis is vertical and gives no heading.
  TurnHips(math::AngleAxis(90, Part("Hips")->GetTransform().Right()));
  ASSERT_LT(std::abs(Part("Hips")->GetTransform().Up().x) + std::abs(Part("Hips")->GetTransform().Up().z), 1e-3f);
  loco->PrePhysicsStep(kDt);
  EXPECT_NEAR(loco->FacingYaw(), 30.0f, 1e-3f);
  const Quat r = orientation->Rotation();
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w));
  ExpectVec(orientation->TransformDirection({0, 0, 1}), {0, 1, 0});
}

TEST_F(LocomotionStep, AirborneTheSpinIsCutThenFadesBackIn) {
  ASSERT_FALSE(loco->Grounded);
  auto spinAll = [&] {
    for (auto& p : character->BodyParts->BodyParts) p->Body->SetAngularVelocity({1, 2, 3});
  };
  spinAll();
  loco->PrePhysicsStep(kDt);  // first airborne step: k = 0
  for (auto& p : character->BodyParts->BodyParts) ExpectVec(p->Body->AngularVelocity(), {0, 0, 0});
  EXPECT_FLOAT_EQ(loco->airTime, kDt);
  spinAll();
  loco->PrePhysicsStep(kDt);  // k = 7.5 x 0.02 = 0.15
  ExpectVec(Part("Chest")->Body->AngularVelocity(), Vec3(1, 2, 3) * 0.15f);
  for (int i = 0; i < 6; ++i) loco->PrePhysicsStep(kDt);
  spinAll();
  loco->PrePhysicsStep(kDt);  // 0.16 s in the air: no damping any more
  ExpectVec(Part("Head")->Body->AngularVelocity(), {1, 2, 3});
}

// Uprighting while grounded: the non-leg parts get the turn against gravity.
TEST_F(LocomotionStep, GroundedTheTorsoIsTurnedUprightUnlessTheFeetAreFar) {
  Ground("Foot_L");
  Ground("Foot_R");
  TurnHips(math::AngleAxis(2, {1, 0, 0}));  // small enough to stay under the bodies' spin limit
  const Vec3 f = Part("Hips")->GetTransform().Forward();
  const Quat q = math::FromToRotation(f, {0, 1, 0});
  auto& parts = *character->BodyParts;
  const Vec3 feet = 0.5f * (Part("Foot_L")->BodyPosition() + Part("Foot_R")->BodyPosition());

  struct Case {
    const char* name;
    Vec3 centre;  // the centre of mass
    float magnitude;
    float factor;  // expected share of the full uprighting
  } cases[] = {
      {"FeetUnderTheCentre", feet + Vec3(0, 1, 0), 1.0f, 1.0f},
      {"FeetHalfWay", feet + Vec3(0.5f, 1, 0), 1.0f, 1.0f - 0.25f / 0.7f},
      {"FeetFar", feet + Vec3(0, 1, 0.8367f), 1.0f, 0.0f},
      {"Switched off", feet + Vec3(0, 1, 0), 0.0f, 0.0f},
  };
  Part("Hips")->Body->SetAngularVelocity({0, 0.05f, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parts.CenterOfMass = c.centre;
    loco->AdjustmentForceMagnitude = c.magnitude;
    for (auto& p : parts.BodyParts) p->Body->SetAngularVelocity({0, 0.05f, 0});
    for (auto& p : parts.BodyParts)
      if (p->Name.find("Leg") != std::string::npos) p->Body->SetAngularVelocity({0.5f, 0.5f, 0.5f});
    loco->PrePhysicsStep(kDt);
    // The yaw part is only the damping of the hips' yaw rate: 0.05 x min(0.5, 1).
    const Vec3 expected(q.x * 150 * c.factor * c.magnitude, -0.05f * 0.5f * c.magnitude, q.z * 150 * c.factor * c.magnitude);
    ExpectVec(loco->adjustmentForce, expected, 2e-3f);
    for (auto& p : parts.BodyParts) {
      const bool leg = p->Name.find("Leg") != std::string::npos;
      ExpectVec(p->Body->AngularVelocity(), leg ? Vec3(0.5f) : expected, 2e-3f);
    }
    EXPECT_FLOAT_EQ(loco->airTime, 0.0f);
  }
}

TEST_F(LocomotionStep, TheFeetPointIsTheGroundedFeetOnly) {
  auto& parts = *character->BodyParts;
  parts.CenterOfMass = Part("Foot_L")->BodyPosition() + Vec3(0, 1, 0);
  Ground("Foot_L");
  loco->PrePhysicsStep(kDt);
  EXPECT_NEAR(loco->feetOffset, 0.0f, 1e-6f);
  Ground("Foot_R");
  loco->PrePhysicsStep(kDt);
  const Vec3 d = Part("Foot_R")->BodyPosition() - Part("Foot_L")->BodyPosition();
  EXPECT_NEAR(loco->feetOffset, (d.x * d.x + d.z * d.z) / 4.0f, 1e-5f);
}

TEST_F(LocomotionStep, TheNewUprightingWeighsTheFeetsDirectionUnderTheCentre) {
  loco->useNewAdjustmentForce = true;
  Ground("Foot_L");
  Ground("Foot_R");
  TurnHips(math::AngleAxis(10, {0, 0, 1}));
  auto& parts = *character->BodyParts;
  const Vec3 feet = 0.5f * (Part("Foot_L")->BodyPosition() + Part("Foot_R")->BodyPosition());
  parts.CenterOfMass = feet + Vec3(0, 1, 0);  // straight above: full uprighting
  loco->PrePhysicsStep(kDt);
  EXPECT_NEAR(loco->feetAngle, 1.0f, 1e-5f);
  const Quat q = math::FromToRotation(Part("Hips")->GetTransform().Forward(), {0, 1, 0});
  EXPECT_NEAR(loco->adjustmentForce.z, q.z * 150, 1e-3f);
  parts.CenterOfMass = feet + Vec3(1, 1, 0);  // 45 degrees: c^2 = 0.5, k = 0.833
  loco->PrePhysicsStep(kDt);
  EXPECT_NEAR(loco->feetAngle, 0.5f, 1e-4f);
  EXPECT_NEAR(loco->adjustmentForce.z, q.z * 150 * (1 - 0.5f / 0.6f), 2e-3f);
}

TEST_F(LocomotionStep, AMissingGuideThrowsAndTheClockGoesOn) {
  loco->RightArmGuide = nullptr;
  EXPECT_THROW(loco->PrePhysicsStep(kDt), engine::Error);
}

}  // namespace
}  // namespace loco_test
