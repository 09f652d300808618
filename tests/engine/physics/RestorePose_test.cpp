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

}  // namespace
}  // namespace engine
