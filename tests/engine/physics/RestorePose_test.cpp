// Putting a body back into a recorded pose: the next step and the drawn pose start there.
#include <gtest/gtest.h>

#include "engine/core/PhysicsHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class RestorePoseTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PhysicsWorld::Get();
    Physics::SetGravity({0, -9.81f, 0});
  }
  Rigidbody* Box(Vec3 at) {
    auto* go = GameObject::Create("Box");
    go->GetTransform().SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    return go->AddComponent<Rigidbody>();
  }
  void Step(int n) {
    for (int i = 0; i < n; ++i) PhysicsHost::Simulate(0.02f);
  }
};

TEST_F(RestorePoseTest, StepsFromTheRestoredPoseAsTheRecordedRunDid) {
  Rigidbody* body = Box({0, 10, 0});
  body->SetAngularVelocity({0, 2, 0});
  Step(5);
  const Vec3 p = body->Position(), v = body->Velocity(), w = body->AngularVelocity();
  const Quat q = body->Rotation();
  Step(10);
  const Vec3 expected = body->Position();
  const Quat expectedRotation = body->Rotation();

  body->RestorePose(p, q);
  body->SetVelocity(v);
  body->SetAngularVelocity(w);
  EXPECT_EQ(body->GetTransform().Position(), p) << "drawn at the restored pose at once";
  EXPECT_EQ(body->Position(), p);
  Step(10);
  EXPECT_NEAR(glm::distance(body->Position(), expected), 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(body->Rotation(), expectedRotation)), 1.0f, 1e-6f);
  EXPECT_EQ(body->GetTransform().Position(), body->Position());
}

TEST_F(RestorePoseTest, AStaleTransformIsNotWrittenOverTheRestoredPose) {
  Rigidbody* body = Box({0, 10, 0});
  Step(3);
  // The transform is moved by game code, then the body is restored: the restore wins.
  body->GetTransform().SetPosition({5, 5, 5});
  body->RestorePose({1, 2, 3}, math::kIdentity);
  body->SetVelocity({0, 0, 0});
  PhysicsHost::Simulate(0.02f);
  EXPECT_NEAR(body->Position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(body->Position().y, 2.0f - 9.81f * 0.02f * 0.02f, 1e-4f);
}

// A long box spinning about two axes, so that its inertia turns with it and the gyroscopic
// term acts.
Rigidbody* Spinner(Rigidbody* body) {
  body->GetGameObject().GetComponent<BoxCollider>()->SetSize({0.2f, 0.4f, 1.2f});
  body->SetUseGravity(false);
  body->SetAngularVelocity({0.5f, 3, 0.2f});
  return body;
}

TEST_F(RestorePoseTest, PutBackFromItsFrameABodyRerunsBitForBit) {
  Rigidbody* body = Spinner(Box({0, 10, 0}));
  Step(5);
  Vec3 p, v = body->Velocity(), w = body->AngularVelocity();
  Quat q;
  Rigidbody::SimFrame frame;
  body->ReadPose(p, q, frame);
  EXPECT_EQ(p, body->Position());
  EXPECT_EQ(q, body->Rotation());
  Step(20);
  const Vec3 expected = body->Position();
  const Quat expectedRotation = body->Rotation();

  body->RestorePose(p, q, frame);
  body->SetVelocity(v);
  body->SetAngularVelocity(w);
  EXPECT_EQ(body->GetTransform().Rotation(), q) << "drawn at the restored pose at once";
  Step(20);
  EXPECT_EQ(body->Position(), expected);
  EXPECT_EQ(body->Rotation(), expectedRotation);
  EXPECT_EQ(body->GetTransform().Rotation(), expectedRotation);
}

// A frame whose centre of mass has moved since, or one read outside a world, still puts the
// body at the recorded pose.
TEST_F(RestorePoseTest, AFrameThatNoLongerFitsRestoresThePose) {
  Rigidbody* body = Spinner(Box({0, 10, 0}));
  Step(5);
  Vec3 p;
  Quat q;
  Rigidbody::SimFrame frame;
  body->ReadPose(p, q, frame);
  Step(10);
  body->SetCenterOfMass({0, 0, 0.3f});
  body->RestorePose(p, q, frame);
  EXPECT_LT(glm::distance(body->Position(), p), 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(body->Rotation(), q)), 1.0f, 1e-6f);

  Rigidbody::SimFrame none;
  body->RestorePose({1, 2, 3}, q, none);
  EXPECT_LT(glm::distance(body->Position(), Vec3(1, 2, 3)), 1e-5f);
}

// Right after either restore a torque turns the body as it did at the recorded pose: the
// world inertia is the restored pose's, not the one the body had before.
TEST_F(RestorePoseTest, TheWorldInertiaTurnsWithTheRestoredPose) {
  for (const bool fromFrame : {false, true}) {
    SCOPED_TRACE(fromFrame ? "from the frame" : "from position and rotation");
    Rigidbody* body = Spinner(Box({0, 10, 0}));
    Step(5);
    Vec3 p, w = body->AngularVelocity();
    Quat q;
    Rigidbody::SimFrame frame;
    body->ReadPose(p, q, frame);
    body->AddTorque({0, 0, 0.01f}, ForceMode::Impulse);
    const Vec3 recorded = body->AngularVelocity() - w;
    body->SetAngularVelocity(w);
    Step(15);  // a quarter turn and more about y
    if (fromFrame) body->RestorePose(p, q, frame);
    else body->RestorePose(p, q);
    body->SetAngularVelocity(w);
    body->AddTorque({0, 0, 0.01f}, ForceMode::Impulse);
    EXPECT_LT(glm::distance(body->AngularVelocity() - w, recorded), 1e-4f * glm::length(recorded));
    DestroyImmediate(&body->GetGameObject());
  }
}

}  // namespace
}  // namespace engine
