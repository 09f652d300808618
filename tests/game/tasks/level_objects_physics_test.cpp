// The level objects in a real physics world, stepped as the game's clock steps it.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/PhysicsHost.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "game/puppet/BodyPart.h"
#include "game/tasks/objects/ArtificialFriction.h"
#include "game/tasks/objects/AutoMovers.h"
#include "game/tasks/objects/Conveyor.h"
#include "game/tasks/objects/Fan.h"
#include "game/tasks/objects/TaskTransformReset.h"
#include "tests/game/tasks/TaskFlowFixture.h"

namespace tasks_test {
namespace {

using engine::Vec3;
using Varnholt::Strideon::Resources::Props::Fan;
using Varnholt::Strideon::Resources::Tasks::TaskTransformReset;
using Varnholt::Strideon::Snippets::ArtificialFriction;
using Varnholt::Strideon::Snippets::AutoMove;
using Varnholt::Strideon::Snippets::AutoRotate;
using Varnholt::Strideon::Snippets::Conveyor;

// Fifty steps make one second, which is how the step counts below turn into times.
constexpr float kStep = 0.02f;

class LevelObjectsPhysics : public TaskFlowFixture {
 protected:
  void SetUp() override {
    TaskFlowFixture::SetUp();
    // The result is dropped; the call is made for its effect on the world, before any body is
    // added.
    engine::PhysicsWorld::Get();
    engine::Physics::SetGravity({0, -9.81f, 0});
  }
  // Goes through the clock rather than PhysicsHost, so the level objects' own work runs in each
  // step along with the bodies.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Clock::SimulatePhysics(kStep);
  }
  // A kinematic slab of `size` at `at`.
  engine::GameObject* Platform(Vec3 at, Vec3 size) {
    auto* go = engine::GameObject::Create("Platform");
    go->GetTransform().SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    return go;
  }
  // A dynamic cube with edge length `size`; it falls and slides under gravity and friction, unlike
  // the platform.
  engine::Rigidbody* Box(Vec3 at, float size = 0.5f) {
    auto* go = engine::GameObject::Create("Box");
    go->GetTransform().SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize(Vec3(size));
    return go->AddComponent<engine::Rigidbody>();
  }
};

TEST_F(LevelObjectsPhysics, MoverBringsItsBodyThereByAMoveAndCarriesABox) {
  auto* go = Platform({0, 0, 0}, {4, 0.2f, 4});
  auto* mover = go->AddComponent<AutoMove>();
  mover->Axis = {0, 0, 2};
  mover->Rigidbody = go->GetComponent<engine::Rigidbody>();
  // The two halves of a step are run separately here: the mover only asks for the move, and the
  // simulation then carries it out. At 2 m/s one step of 0.02 s gives the 0.04 m checked below.
  mover->PrePhysicsStep(kStep);
  EXPECT_EQ(go->GetComponent<engine::Rigidbody>()->Position(), Vec3(0)) << "a move, not a jump";
  engine::PhysicsHost::Simulate(kStep);
  EXPECT_NEAR(go->GetTransform().Position().z, 0.04f, 1e-6f);
  EXPECT_NEAR(go->GetComponent<engine::Rigidbody>()->Velocity().z, 2.0f, 1e-3f);

  // The slab's top is at 0.1 and the box's half height is 0.25, so it rests at 0.35. It starts a
  // centimetre above that and drops on.
  engine::Rigidbody* box = Box({0, 0.36f, 0});
  // The platform covers 4 m in this time, so the 3.4 m asked of the box leaves about 0.6 m for
  // slipping.
  Steps(100);  // two seconds
  // It slips while friction brings it up to speed, then rides along.
  EXPECT_GT(box->Position().z, 3.4f);
  EXPECT_NEAR(box->Velocity().z, 2.0f, 0.1f);
}

TEST_F(LevelObjectsPhysics, BeltCarriesABoxAgainstItsAxisAndStaysInPlace) {
  auto* belt = Platform({0, 0, 0}, {3, 0.2f, 12});
  auto* c = belt->AddComponent<Conveyor>();
  // The load travels opposite to this axis: +1.5 along z carries the box at -1.5.
  c->Axis = {0, 0, 1.5f};
  c->Rigidbody = belt->GetComponent<engine::Rigidbody>();
  engine::Rigidbody* box = Box({0, 0.36f, 2});
  float worst = 0;
  for (int i = 0; i < 500; ++i) {
    Steps(1);
    // The largest distance over all steps is kept, because a belt that moves and is put back
    // within the run would look unmoved at the end.
    worst = std::max(worst, glm::length(belt->GetComponent<engine::Rigidbody>()->Position()));
    // About 3 s in, the box has reached its speed and is near z -2.5, still on the belt, whose end
    // lies at -6. Later it may have run off, so its speed is not checked then.
    if (i == 150) {
      EXPECT_NEAR(box->Velocity().z, -1.5f, 0.1f) << "carried at about -v";
      EXPECT_NEAR(box->Velocity().x, 0.0f, 0.05f);
    }
  }
  EXPECT_LT(worst, 1e-5f) << "the belt never leaves its place";
  EXPECT_LT(box->Position().z, -3.0f) << "the box travelled along -z";
  // 500 steps of 0.03 m is 15 m: wrapped by the 1 m grid, back where it started.
  const float z = c->TextureOffset().z;
  EXPECT_TRUE(z >= 0.0f && z < 1.0f) << z;
  // Rounding can leave the wrapped offset just above 0 or just below 1. Both mean the same place
  // on the grid, so the distance to the nearer end is measured.
  EXPECT_LT(std::min(z, 1.0f - z), 1e-3f) << z;
}

TEST_F(LevelObjectsPhysics, TurntableCarriesABoxAtItsSurfaceSpeedWithoutRunningAway) {
  auto* table = Platform({0, 0, 0}, {14, 0.2f, 14});
  auto* rot = table->AddComponent<AutoRotate>();
  rot->Axis = {0, 60, 0};
  rot->Rigidbody = table->GetComponent<engine::Rigidbody>();
  auto* friction = table->AddComponent<ArtificialFriction>();
  // The object is off while the flag is set, so the component is enabled again with the setting
  // already in place.
  table->SetActive(false);
  friction->EstimateAngularVelocity = true;
  table->SetActive(true);
  engine::Rigidbody* box = Box({3, 0.36f, 0});
  // 60 degrees a second is about 1.047 rad/s, so the surface under the box, 3 m out, moves at
  // about 3.14 m/s.
  const float omega = glm::radians(60.0f);
  for (int i = 1; i <= 500; ++i) {
    Steps(1);
    const Vec3 p = box->Position();
    const float r = std::hypot(p.x, p.z);
    const Vec3 v = box->Velocity();
    const float speed = std::hypot(v.x, v.z);
    // The first second is left out, while friction brings the box up to speed.
    if (i > 50) {
      ASSERT_NEAR(speed, omega * r, 0.1f * omega * r) << "step " << i;
      // The box may creep outward, and the speed check follows its current radius. The limit of 6
      // m keeps it inside the table's edge at 7 m.
      ASSERT_LT(r, 6.0f) << "step " << i;
    }
  }
}

TEST_F(LevelObjectsPhysics, FanPushesAPuppetAlongItsForwardOnlyDuringTheRun) {
  engine::PhysicsWorld::Get();
  // Builds a whole scene of its own and returns how far the puppet's centre of mass moved along x
  // in 0.4 s.
  auto drift = [&](float force, bool active) {
    auto* floor = engine::GameObject::Create("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    auto* puppet = engine::Templates::Instantiate("Puppet");
    auto* character = puppet->GetComponent<Character>();
    manager->Agent = character;
    PuppetBodyParts* parts = character->BodyParts.Get();
    auto* fanObject = engine::GameObject::Create("Fan");
    // Kept off until all the fan's fields are filled in, so that it is enabled with them in place.
    fanObject->SetActive(false);
    fanObject->GetTransform().SetEulerAngles({0, 90, 0});  // blowing along +x
    auto* area = fanObject->AddComponent<engine::BoxCollider>();
    area->SetIsTrigger(true);
    area->SetSize({20, 20, 20});
    auto* propeller = engine::GameObject::Create("Propeller");
    propeller->GetTransform().SetParent(&fanObject->GetTransform(), false);
    auto* wind = engine::GameObject::Create("Wind");
    auto* windParticles = wind->AddComponent<engine::ParticleSystem>();
    wind->SetActive(false);
    auto* fan = fanObject->AddComponent<Fan>();
    fan->EffectArea = area;
    fan->Force = force;
    fan->Propeller = &propeller->GetTransform();
    fan->Particles = windParticles;
    fanObject->SetActive(true);
    // Refreshed by hand, since no step has run yet and the start position is read from it below.
    parts->UpdateCenterOfMass(kStep);
    if (active) manager->Activate();
    EXPECT_EQ(wind->ActiveSelf(), active) << "the wind shows at activation";
    const Vec3 start = parts->CenterOfMass;
    Steps(20);  // -288 degrees of spin
    // The dot product with the identity is the cosine of half the angle: 288 degrees gives about
    // 0.81, no turn gives 1. The absolute value is needed because a quaternion and its negative
    // are the same rotation.
    const float spun = std::abs(glm::dot(propeller->GetTransform().LocalRotation(), engine::math::kIdentity));
    if (active) {
      EXPECT_LT(spun, 0.9f) << "the propeller turned";
    } else {
      EXPECT_EQ(spun, 1.0f) << "no spin before the run";
    }
    const float moved = parts->CenterOfMass.x - start.x;
    // Ends the run so that the next call starts idle. The objects are destroyed for the same
    // reason: the next scene must not meet them.
    manager->Deactivate();
    for (auto* go : {floor, puppet, fanObject, wind}) engine::DestroyImmediate(go);
    return moved;
  };
  // The baseline is an active run without force. Whatever the puppet does by itself appears in all
  // three runs and cancels out in the differences.
  const float still = drift(0, true);
  const float idle = drift(60, false);
  const float pushed = drift(60, true);
  EXPECT_NEAR(idle, still, 1e-4f) << "no push before the first input";
  // 60 N on each part for 0.4 s pushes the whole puppet well along +x.
  EXPECT_GT(pushed - still, 0.3f);
}

TEST_F(LevelObjectsPhysics, APushedSpinningCrateIsBackAtRestAfterTheNextLoad) {
  MakeList(2);
  auto* floor = engine::GameObject::Create("Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
  engine::Rigidbody* crate = Box({2, 0.5f, 1}, 1.0f);
  crate->GetGameObject().AddComponent<TaskTransformReset>();
  Frames(1);  // started
  Steps(20);
  // Taken after settling, so it may differ a little from the placed pose. The reset goes back to
  // the pose at Start, which is why the check after loading uses (2, 0.5, 1) and not this.
  const Vec3 rest = crate->Position();
  crate->SetVelocity({3, 1, 2});
  crate->SetAngularVelocity({0, 6, 2});
  Steps(15);
  // Makes sure the crate really went somewhere; otherwise the reset would have nothing to prove.
  ASSERT_GT(glm::length(crate->Position() - rest), 0.5f);
  manager->LoadTask(1);
  EXPECT_NEAR(glm::length(crate->Position() - Vec3(2, 0.5f, 1)), 0.0f, 1e-5f);
  // Read before any further step: the load itself must clear both velocities, or the crate would
  // set off again from its restored place.
  EXPECT_EQ(crate->Velocity(), Vec3(0));
  EXPECT_EQ(crate->AngularVelocity(), Vec3(0));
  Steps(10);
  EXPECT_LT(glm::length(crate->Velocity()), 0.5f) << "it stays put, settling on the floor";
  EXPECT_LT(glm::length(crate->Position() - rest), 0.05f);
}

}  // namespace
}  // namespace tasks_test
