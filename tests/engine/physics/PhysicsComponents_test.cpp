/*
 * Tests the physics components through the engine: objects are built in code or from a scene
 * document, the host is stepped, and the outcome is read from transforms, bodies, queries and the
 * counters of a probe component. Step() runs the simulation alone, while Frames() runs engine
 * frames, which matters where a removal waits for the end of the frame. One JSON arm, a kinematic
 * upper part with a jointed limb, serves the replay, joint, serialization and world teardown
 * tests. The closing fixture throws a fast cube at a capsule to compare swept with discrete
 * collision.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/PhysicsHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Records the contact hooks its object receives.
class Probe : public Component {
 public:
  void OnCollisionEnter(const Collision& c) override {
    ++enters;
    // Kept as a copy so that a test can read the contact after the step that raised it.
    lastEnter = c;
  }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision& c) override {
    ++exits;
    lastExit = c;
  }
  void OnTriggerEnter(Collider&) override { ++triggerEnters; }
  void OnTriggerExit(Collider&) override { ++triggerExits; }
  int enters = 0, stays = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
  Collision lastEnter, lastExit;
};

// Destroys whatever touches its object, from inside the hook.
class Destroyer : public Component {
 public:
  void OnCollisionEnter(const Collision& c) override {
    // The reference may already be empty, hence the check. The destruction happens at once, while
    // the contact hooks are still being raised.
    if (Collider* other = c.collider.Get()) DestroyImmediate(&other->GetGameObject());
  }
};

// Declared here because the replay test uses it above its definition; inside the unnamed namespace
// it stays local to this translation unit even with extern.
extern const char* kArmDoc;

class PhysicsComponents : public test::EngineFixture {
 protected:
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) PhysicsHost::Simulate(0.02f);
  }
  // Has a collider but no Rigidbody, which is why contacts with it report an empty rigidbody. The
  // top face lies at y = 0.
  GameObject* Floor() {
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
    return floor;
  }
  GameObject* Ball(Vec3 at, float radius = 0.5f) {
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition(at);
    ball->AddComponent<SphereCollider>()->SetRadius(radius);
    ball->AddComponent<Rigidbody>();
    return ball;
  }
};

TEST_F(PhysicsComponents, InstallsItsWorldAndOneStepOfFreeFallIsExact) {
  // Set explicitly because the velocity below is compared exactly, not within a tolerance.
  PhysicsHost::World().SetGravity(Vec3(0, -9.81f, 0));
  GameObject* ball = Ball(Vec3(0, 10, 0));
  ASSERT_NE(PhysicsWorld::Current(), nullptr);
  auto* body = ball->GetComponent<Rigidbody>();
  Step();
  // One step must give exactly gravity times the step, -0.1962 m/s, so any damping would fail
  // this.
  EXPECT_EQ(body->Velocity().y, -9.81f * 0.02f);
  // The pose went back to the transform.
  EXPECT_FLOAT_EQ(ball->GetTransform().Position().y, body->Position().y);
  EXPECT_LT(ball->GetTransform().Position().y, 10.0f);
}

TEST_F(PhysicsComponents, DropRaisesOneEnterAtImpactSpeedAndOneExitWhenLifted) {
  Floor();
  const float h = 2.0f;
  // The radius is added so that the ball's lowest point, not its centre, falls h.
  GameObject* ball = Ball(Vec3(0, h + 0.5f, 0));
  auto* probe = ball->AddComponent<Probe>();
  Step(100);
  EXPECT_EQ(probe->enters, 1);
  EXPECT_EQ(probe->exits, 0);
  // Falling 2 m takes about 0.64 s, or 32 of the 100 steps, which leaves far more than 10 steps of
  // contact.
  EXPECT_GT(probe->stays, 10);
  float expected = std::sqrt(2.0f * 9.81f * h);
  // The expected speed is about 6.26 m/s. The 5% margin, 0.31 m/s, is wider than the 0.196 m/s
  // that gravity adds in one step, so it does not matter where within a step the impact falls.
  EXPECT_NEAR(glm::length(probe->lastEnter.relativeVelocity), expected, 0.05f * expected);
  EXPECT_GT(probe->lastEnter.relativeVelocity.y, 0.0f);  // the floor, seen from the falling ball, comes up
  ASSERT_TRUE(probe->lastEnter.collider);
  EXPECT_EQ(probe->lastEnter.collider->GetGameObject().Name(), "Floor");
  EXPECT_FALSE(probe->lastEnter.rigidbody);
  ASSERT_GT(probe->lastEnter.ContactCount(), 0);
  EXPECT_NEAR(probe->lastEnter.GetContact(0).normal.y, 1.0f, 1e-3f);  // toward the ball
  EXPECT_GT(probe->lastEnter.impulse.y, 0.0f);
  // At 6 m/s the ball is still rising after these 10 steps (about 4 m/s left), so it cannot land
  // again and raise a second enter.
  ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 6, 0));
  Step(10);
  EXPECT_EQ(probe->exits, 1);
  EXPECT_EQ(probe->enters, 1);
}

TEST_F(PhysicsComponents, TransformWrittenByGameCodeMovesItsBody) {
  GameObject* ball = Ball(Vec3(0, 5, 0));
  auto* body = ball->GetComponent<Rigidbody>();
  Step(5);
  // Read before the move, because writing the transform must change the pose and keep the
  // velocity.
  Vec3 v = body->Velocity();
  ball->GetTransform().SetPosition(Vec3(3, 20, 1));
  Step();
  EXPECT_NEAR(body->Position().x, 3.0f, 1e-5f);
  // Gravity is added to the velocity before the position moves: v.y is about -0.981 after five
  // steps, so the ball ends near 20 - 1.177 * 0.02 = 19.976.
  EXPECT_NEAR(body->Position().y, 20.0f + (v.y - 9.81f * 0.02f) * 0.02f, 1e-4f);
  EXPECT_NEAR(ball->GetTransform().Position().x, 3.0f, 1e-5f);
}

TEST_F(PhysicsComponents, ChildBodiesWriteBackAfterTheirParents) {
  GameObject* parent = Ball(Vec3(0, 5, 0));
  GameObject* child = GameObject::Create("Child");
  child->GetTransform().SetParent(&parent->GetTransform());
  // Set after parenting and in world space, so the child starts level with its parent, 3 m to the
  // side and clear of its collider.
  child->GetTransform().SetPosition(Vec3(3, 5, 0));
  child->AddComponent<SphereCollider>();
  child->AddComponent<Rigidbody>()->SetUseGravity(false);
  Step(10);
  // The child floats while its parent falls: its own pose wins over the inherited one.
  EXPECT_NEAR(child->GetTransform().Position().y, 5.0f, 1e-4f);
  // Ten steps drop the parent by 9.81 * 0.0004 * 55 = 0.216 m, to about 4.78. If the child merely
  // inherited that motion, the check above would fail by the same amount.
  EXPECT_LT(parent->GetTransform().Position().y, 4.85f);
}

TEST_F(PhysicsComponents, KinematicMoveReachesItsTargetAndTheTransform) {
  GameObject* platform = GameObject::Create("Platform");
  platform->AddComponent<BoxCollider>()->SetSize(Vec3(4, 0.2f, 4));
  auto* body = platform->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->MovePosition(Vec3(0, 0, 0.04f));
  EXPECT_NEAR(body->Position().z, 0.0f, 1e-6f);  // moves during the step, not before
  Step();
  EXPECT_NEAR(body->Position().z, 0.04f, 1e-6f);
  // A kinematic body reports the speed its move implies: 0.04 m in 0.02 s is 2 m/s.
  EXPECT_NEAR(body->Velocity().z, 2.0f, 1e-3f);
  EXPECT_NEAR(platform->GetTransform().Position().z, 0.04f, 1e-6f);
}

TEST_F(PhysicsComponents, TriggersReachBothSidesAndDoNotPush) {
  GameObject* zone = GameObject::Create("Zone");
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize(Vec3(2, 2, 2));
  box->SetIsTrigger(true);
  auto* zoneProbe = zone->AddComponent<Probe>();
  GameObject* ball = Ball(Vec3(0, 2, 0), 0.2f);
  auto* ballProbe = ball->AddComponent<Probe>();
  // The ball touches the zone between y = 1.2 and y = -1.2. In 60 steps it falls about 7.2 m from
  // y = 2, so it has both entered and left.
  Step(60);
  EXPECT_EQ(zoneProbe->triggerEnters, 1);
  EXPECT_EQ(zoneProbe->triggerExits, 1);
  EXPECT_EQ(ballProbe->triggerEnters, 1);
  EXPECT_EQ(ballProbe->triggerExits, 1);
  EXPECT_EQ(ballProbe->enters, 0);
  // Equal to undisturbed free fall, which shows that the overlap did not slow the ball.
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().y, -9.81f * 0.02f * 60, 1e-3f);
}

TEST_F(PhysicsComponents, DestroyedOrDisabledBodyRaisesExitOnTheOtherSide) {
  enum Action { kDestroyObject, kDisableBody, kDisableCollider, kDeactivateObject };
  // Four ways for a body to leave a contact without moving apart. Each pass builds its own floor
  // and ball so that the counters start from zero.
  for (Action action : {kDestroyObject, kDisableBody, kDisableCollider, kDeactivateObject}) {
    GameObject* floor = Floor();
    auto* floorProbe = floor->AddComponent<Probe>();
    GameObject* ball = Ball(Vec3(0, 0.5f, 0));
    Step(3);
    EXPECT_EQ(floorProbe->enters, 1);
    switch (action) {
      case kDestroyObject: DestroyImmediate(ball); break;
      case kDisableBody: ball->GetComponent<Rigidbody>()->SetEnabled(false); break;
      case kDisableCollider: ball->GetComponent<SphereCollider>()->SetEnabled(false); break;
      case kDeactivateObject: ball->SetActive(false); break;
    }
    // The loss is noticed by the next step, which raises the exit on the floor's side.
    Step();
    EXPECT_EQ(floorProbe->exits, 1) << "action " << action;
    // After a destroy, the exit still arrives but its collider reference is empty; in the other
    // three cases the collider exists and can be read.
    EXPECT_EQ(static_cast<bool>(floorProbe->lastExit.collider), action != kDestroyObject) << "action " << action;
    DestroyImmediate(floor);
    // In the destroy case the ball is already gone and the pointer must not be used again.
    if (action != kDestroyObject) DestroyImmediate(ball);
  }
}

// Same scene, same inputs, fresh world: the same poses bit for bit.
TEST_F(PhysicsComponents, ReplaysBitForBit) {
  auto run = [] {
    // Both runs must begin from a fresh world; state carried over from the first could change the
    // second.
    Engine::Get().Reset();
    auto roots = SceneFile::Build(nlohmann::json::parse(kArmDoc), "arm.json", SceneManager::ActiveScene());
    Transform* lower = roots[0]->GetTransform().GetChild(0);
    auto* joint = lower->GetGameObject().GetComponent<ConfigurableJoint>();
    auto* body = lower->GetGameObject().GetComponent<Rigidbody>();
    std::vector<float> out;
    for (int i = 0; i < 60; ++i) {
      // The inputs depend on the step index alone, so both runs receive identical targets and
      // impulses.
      joint->SetTargetRotation(math::FromEuler(Vec3(20.0f * std::sin(0.2f * i), 0, 30.0f)));
      body->AddForce(Vec3(std::cos(0.3f * i), 0, 0), ForceMode::Impulse);
      PhysicsHost::Simulate(0.02f);
      Vec3 p = lower->Position();
      Quat q = lower->Rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
  };
  std::vector<float> a = run();
  std::vector<float> b = run();
  ASSERT_EQ(a.size(), b.size());
  // Byte comparison of 60 steps with 7 floats apiece; a tolerance would hide a small divergence
  // that grows over a longer run.
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
}

TEST_F(PhysicsComponents, HookMayDestroyTheOtherObjectWhoseExitFollows) {
  GameObject* floor = Floor();
  floor->AddComponent<Destroyer>();
  auto* floorProbe = floor->AddComponent<Probe>();
  // Held through a Ref, which turns false once the object is destroyed; a plain pointer would
  // dangle after the step.
  Ref<GameObject> ball(Ball(Vec3(0, 0.5f, 0)));
  ball->AddComponent<Probe>();
  Step();
  EXPECT_FALSE(ball);
  // The probe still counts the enter although another component on the same object destroys the
  // ball from its own hook.
  EXPECT_EQ(floorProbe->enters, 1);
  Step();
  EXPECT_EQ(floorProbe->exits, 1);
  // Further steps show that the pair was forgotten after its one exit.
  Step(3);
  EXPECT_EQ(floorProbe->exits, 1);
}

TEST_F(PhysicsComponents, IgnoredPairSurvivesTheColliderJoiningABody) {
  Floor();
  GameObject* box = GameObject::Create("Box");
  box->GetTransform().SetPosition(Vec3(0, 0.5f, 0));
  auto* collider = box->AddComponent<BoxCollider>();
  // The sphere sits at the centre of the floor slab and reaches up to y = -0.4, below the box, so
  // the floor is what it finds.
  Collider* floorCollider = Physics::OverlapSphere(Vec3(0, -0.5f, 0), 0.1f).at(0);
  Physics::IgnoreCollision(collider, floorCollider);
  Physics::IgnoreCollision(collider, floorCollider);  // harmless
  box->AddComponent<Rigidbody>();                      // the collider is rebuilt on the body
  Step(25);
  // Free fall over 25 steps is about 1.28 m, from 0.5 to -0.78; a box held by the floor would have
  // stayed at 0.5.
  EXPECT_LT(box->GetTransform().Position().y, -0.5f);
  // Ignoring is a flag on the pair, not a count, so one restore cancels both calls above.
  Physics::IgnoreCollision(collider, floorCollider, false);  // one restore undoes it
  EXPECT_FALSE(Physics::GetIgnoreCollision(collider, floorCollider));
  box->GetTransform().SetPosition(Vec3(0, 0.6f, 0));
  // Clears the fall speed of about 4.9 m/s, so that the box drops just 0.1 m onto the floor and
  // settles.
  box->GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f));
  Step(25);
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsComponents, QueriesReportComponents) {
  Floor()->SetLayer(4);
  GameObject* ball = Ball(Vec3(0, 3, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, ball->GetComponent<SphereCollider>());
  EXPECT_EQ(hit.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform, &ball->GetTransform());
  // The ball's top is at 3 + 0.5 = 3.5, which is 6.5 below the ray's origin.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  // The mask admits layer 4 alone, so the ray passes the ball and reports the floor beneath it.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, 100.0f, 1 << 4));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Floor");
  EXPECT_EQ(Physics::RaycastAll(Vec3(0, 10, 0), Vec3(0, -1, 0)).size(), 2u);
  // A 5 m ray ends at y = 5, short of the ball's top at 3.5.
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 5.0f));
  Physics::IgnoreLayerCollision(0, 4);
  // Asked with the layers swapped, because the setting holds for the pair in either order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 0));
  Step(100);
  EXPECT_LT(ball->GetTransform().Position().y, -1.0f);  // fell through the floor's layer
}

// What the puppet's joint wrapper writes: the rotation to reach, relative to the parent.
Quat WrapperTarget(const ConfigurableJoint& j, Quat local, Quat start) {
  // Builds the joint's frame with Axis as x. The second cross product makes up perpendicular even
  // if SecondaryAxis is not. For the arm below, Axis (0, 0, 1) and SecondaryAxis (1, 0, 0) give
  // forward (0, 1, 0) and up (1, 0, 0).
  Vec3 forward = math::SafeNormalize(glm::cross(j.Axis(), j.SecondaryAxis()));
  Vec3 up = math::SafeNormalize(glm::cross(forward, j.Axis()));
  Quat worldToJoint = math::LookRotation(forward, up);
  // Expresses the change from the wanted local rotation back to the start one in the joint's
  // frame. With local equal to start, the product collapses to the identity, meaning no rotation
  // from the start pose.
  return glm::inverse(worldToJoint) * glm::inverse(local) * start * worldToJoint;
}

// The upper body is kinematic, so the limb hangs from a fixed point at y = 2. The joint names its
// connected body by component id, and Infinity is a string because JSON has no such number.
const char* kArmDoc = R"({"objects": [
  {"id": 1, "name": "Upper", "position": [0, 2, 0],
   "components": [
     {"type": "Rigidbody", "id": 2, "fields": {"IsKinematic": true}},
     {"type": "CapsuleCollider", "id": 3, "fields": {"Radius": 0.1, "Height": 0.5, "Center": [0, 0.25, 0]}}],
   "children": [
    {"id": 4, "name": "Lower", "position": [0, 0, 0], "rotation": [0, 0, 10],
     "components": [
       {"type": "Rigidbody", "id": 5, "fields": {"Mass": 2, "SolverIterations": 10, "MaxAngularVelocity": 20}},
       {"type": "CapsuleCollider", "id": 6, "fields": {"Radius": 0.08, "Height": 0.6, "Center": [0, -0.35, 0], "Friction": 0.4}},
       {"type": "ConfigurableJoint", "id": 7, "fields": {
          "ConnectedBody": {"ref": 2}, "Axis": [0, 0, 1], "SecondaryAxis": [1, 0, 0],
          "XMotion": 0, "YMotion": 0, "ZMotion": 0,
          "AngularXMotion": 1, "AngularYMotion": 1, "AngularZMotion": 1,
          "LowAngularXLimit": {"Limit": -80}, "HighAngularXLimit": {"Limit": 80},
          "AngularYLimit": {"Limit": 80}, "AngularZLimit": {"Limit": 80},
          "RotationDriveMode": 1,
          "SlerpDrive": {"PositionSpring": 2000, "PositionDamper": 40, "MaximumForce": "Infinity"},
          "BreakForce": "Infinity"}}]}]}]})";

TEST_F(PhysicsComponents, SceneJointDrivesTheLimbToTheWrapperTarget) {
  auto roots = SceneFile::Build(nlohmann::json::parse(kArmDoc), "arm.json", SceneManager::ActiveScene());
  Transform* lower = roots[0]->GetTransform().GetChild(0);
  auto* joint = lower->GetGameObject().GetComponent<ConfigurableJoint>();
  auto* body = lower->GetGameObject().GetComponent<Rigidbody>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(body->Mass(), 2.0f);
  EXPECT_EQ(body->SolverIterations(), 10);
  EXPECT_EQ(joint->ConnectedBody(), roots[0]->GetComponent<Rigidbody>());
  EXPECT_EQ(joint->SlerpDrive().PositionSpring, 2000.0f);
  EXPECT_TRUE(std::isinf(joint->SlerpDrive().MaximumForce));
  EXPECT_EQ(joint->AngularYMotion(), ConfigurableJointMotion::Limited);
  EXPECT_FLOAT_EQ(lower->GetGameObject().GetComponent<CapsuleCollider>()->Friction(), 0.4f);
  // Taken before the first step, since targets are measured from the pose in which the joint was
  // created.
  Quat start = lower->LocalRotation();
  // The targets follow one another without a reset, so the limb has to reach each from where the
  // last one left it, within 50 steps or 1 s.
  for (Vec3 euler : {Vec3(30, 0, 0), Vec3(0, 40, 20), Vec3(-20, 0, 50)}) {
    Quat target = start * math::FromEuler(euler);
    joint->SetTargetRotation(WrapperTarget(*joint, target, start));
    Step(50);
    EXPECT_LT(math::Angle(lower->LocalRotation(), target), 2.0f) << euler.x << "," << euler.y << "," << euler.z;
  }
}

TEST_F(PhysicsComponents, JointBreakRaisesTheForceAndRemovesTheJoint) {
  auto roots = SceneFile::Build(nlohmann::json::parse(kArmDoc), "arm.json", SceneManager::ActiveScene());
  GameObject& lower = roots[0]->GetTransform().GetChild(0)->GetGameObject();
  auto* joint = lower.GetComponent<ConfigurableJoint>();
  // Lets the joint take up the limb's weight before the threshold drops below that load.
  Step(2);
  joint->SetBreakForce(10.0f);  // the 2 kg limb hangs with about 19.6 N
  float reported = -1.0f;
  int breaks = 0;
  // The handler captures locals by reference, so it must not be called after this test returns.
  joint->OnJointBreak.Add(HandlerKey::Tagged(this, &breaks), [&](float f) {
    reported = f;
    ++breaks;
  });
  // A whole frame rather than Step(), because the broken joint is removed when the frame ends.
  Frames(1, 0.02f);
  EXPECT_EQ(breaks, 1);
  EXPECT_GT(reported, 10.0f);
  EXPECT_EQ(lower.GetComponent<ConfigurableJoint>(), nullptr);  // gone at the end of the frame
  Frames(10, 0.02f);
  // Ten frames of free fall are about 0.2 m, enough to pass 1.9 from the start at 2.
  EXPECT_LT(lower.GetTransform().Position().y, 1.9f);  // the limb fell off
}

TEST_F(PhysicsComponents, FieldsRoundTripThroughSceneFiles) {
  auto roots = SceneFile::Build(nlohmann::json::parse(kArmDoc), "arm.json", SceneManager::ActiveScene());
  nlohmann::json written = SceneFile::Write(roots);
  std::string text = written.dump();
  EXPECT_NE(text.find("\"SlerpDrive\""), std::string::npos);
  EXPECT_NE(text.find("\"AngularZLimit\""), std::string::npos);
  // Built while the originals are still in the scene, so references have to be resolved within the
  // new document.
  auto copies = SceneFile::Build(written, "copy.json", SceneManager::ActiveScene());
  auto* joint = copies[0]->GetTransform().GetChild(0)->GetGameObject().GetComponent<ConfigurableJoint>();
  ASSERT_NE(joint, nullptr);
  // The copy's joint must point to the copy's own upper body, not to the original it was written
  // from.
  EXPECT_EQ(joint->ConnectedBody(), copies[0]->GetComponent<Rigidbody>());
  EXPECT_EQ(joint->HighAngularXLimit().Limit, 80.0f);
  EXPECT_EQ(joint->SlerpDrive().PositionDamper, 40.0f);
}

TEST_F(PhysicsComponents, MassOfZeroIsRefused) {
  GameObject* ball = Ball(Vec3(0.0f));
  auto* body = ball->GetComponent<Rigidbody>();
  // Begins after the ball is made, so that it counts just the warnings of the two calls below.
  LogCapture capture;
  body->SetMass(0.0f);
  body->SetMass(-2.0f);
  // A refused value leaves the earlier mass in place, here the default of 1.
  EXPECT_EQ(body->Mass(), 1.0f);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

// Hides another object in its disable hook, as a manager hides the figure it plays.
class HidesOnDisable : public Component {
 public:
  Ref<GameObject> target;
  void OnDisable() override {
    // Runs while the root is still being switched off, so the arm is deactivated from inside its
    // own parent's deactivation.
    if (GameObject* t = target.Get()) t->SetActive(false);
  }
};

// An arm (two bodies, their colliders and a joint) below a root whose disable hook hides
// it: switching the root off takes the arm out of the world, and the world's teardown after
// the arm's destruction touches none of it (a use after free under AddressSanitizer).
TEST_F(PhysicsComponents, ABodyHiddenAsItsRootGoesOffLeavesTheWorld) {
  GameObject* root = GameObject::Create("Root");
  auto arm = SceneFile::Build(nlohmann::json::parse(kArmDoc), "arm.json", SceneManager::ActiveScene(),
                              &root->GetTransform());
  root->AddComponent<HidesOnDisable>()->target = Ref<GameObject>(arm[0]);
  GameObject& lower = arm[0]->GetTransform().GetChild(0)->GetGameObject();
  Step(2);
  // Shows that the arm can be hit at first, which gives the opposite result after hiding its
  // meaning.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f));

  root->SetActive(false);
  // A null Sim() means the component no longer has a body in the world.
  EXPECT_EQ(arm[0]->GetComponent<Rigidbody>()->Sim(), nullptr);
  EXPECT_EQ(lower.GetComponent<Rigidbody>()->Sim(), nullptr);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f)) << "no collider of the arm is left";
  Step(2);

  // Back on, it is in the world again.
  root->SetActive(true);
  // The hook cleared the arm's own active flag, so switching the root on does not bring it back by
  // itself.
  arm[0]->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f));
  root->SetActive(false);
  // The arm dies before the world here. The world's teardown on the next line must then find no
  // pointer to it.
  DestroyImmediate(root);
  PhysicsHost::SetWorld(nullptr);
}

// The other order: the world goes first (a reset), its components later. They neither reach
// the dead world when they go off nor keep it: switched on again they join the new world.
TEST_F(PhysicsComponents, ComponentsOutliveTheirWorldAndJoinTheNextOne) {
  auto arm = SceneFile::Build(nlohmann::json::parse(kArmDoc), "arm.json", SceneManager::ActiveScene());
  GameObject& lower = arm[0]->GetTransform().GetChild(0)->GetGameObject();
  Step(2);
  // Drops the world while the arm's components are still active and attached to it.
  PhysicsHost::SetWorld(nullptr);
  EXPECT_EQ(lower.GetComponent<Rigidbody>()->Sim(), nullptr);
  // Going off without a world must be harmless, as there is nothing left to leave.
  arm[0]->SetActive(false);

  arm[0]->SetActive(true);
  // No world is set by hand in between: switching the arm on is enough to give its bodies one.
  EXPECT_NE(lower.GetComponent<Rigidbody>()->Sim(), nullptr);
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f));
  // The limb hangs on its joint in the new world (without it, it would fall away).
  Step(50);
  // In 1 s of free fall the limb would drop about 5 m, to y = -3.
  EXPECT_GT(lower.GetTransform().Position().y, 1.0f);
  PhysicsHost::SetWorld(nullptr);
  DestroyImmediate(arm[0]);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A 0.3 m cube thrown at 30 m/s (0.6 m per step) at a chest-sized capsule (0.3 m thick):
// swept, it strikes the capsule every time; without the sweep some throws pass through it.
class FastCube : public test::EngineFixture {
 protected:
  // Returns whether the capsule was knocked away.
  bool Throw(bool continuous, float startX, float startZ) {
    GameObject* chest = GameObject::Create("Chest");
    chest->GetTransform().SetPosition(Vec3(0, 2, 0));
    auto* capsule = chest->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.15f);
    capsule->SetHeight(0.6f);
    capsule->SetDirection(0);
    auto* chestBody = chest->AddComponent<Rigidbody>();
    // Neither object feels gravity, so just the cube can set the capsule moving.
    chestBody->SetUseGravity(false);

    GameObject* cube = GameObject::Create("Cube");
    cube->GetTransform().SetPosition(Vec3(startX, 2, startZ));
    cube->AddComponent<BoxCollider>()->SetSize(Vec3(0.3f));
    auto* cubeBody = cube->AddComponent<Rigidbody>();
    cubeBody->SetUseGravity(false);
    cubeBody->SetContinuousCollision(continuous);
    cubeBody->SetVelocity(Vec3(0, 0, 30));
    // 25 steps carry the cube up to 15 m, while the farthest start is 3.55 m away, so a miss is a
    // real miss and not a short run.
    for (int i = 0; i < 25; ++i) PhysicsHost::Simulate(0.02f);
    // The capsule starts at rest, so a clear speed along the throw means it was struck.
    bool hit = chestBody->Velocity().z > 5.0f;
    // Both objects go before the next throw, which would otherwise meet the leftovers.
    DestroyImmediate(cube);
    DestroyImmediate(chest);
    return hit;
  }
};

TEST_F(FastCube, ContinuousCollisionHitsAThinCapsuleThatDiscreteStepsMiss) {
  // Start points shifted by fractions of one step, so the discrete steps land everywhere.
  int sweptHits = 0, discreteHits = 0;
  const int throws = 12;
  for (int i = 0; i < throws; ++i) {
    float x = (i % 3 - 1) * 0.1f;
    // Twelve shifts of 0.05 m span one full 0.6 m step, the distance the cube covers between
    // discrete tests.
    float z = -3.0f - 0.05f * i;
    sweptHits += Throw(true, x, z) ? 1 : 0;
    discreteHits += Throw(false, x, z) ? 1 : 0;
  }
  EXPECT_EQ(sweptHits, throws);
  // One discrete miss is enough; without it the throws would not show that the sweep makes a
  // difference.
  EXPECT_LT(discreteHits, throws);
}

TEST_F(FastCube, TheFieldIsStoredWithTheBody) {
  GameObject* go = GameObject::Create("Cube");
  go->AddComponent<BoxCollider>();
  go->AddComponent<Rigidbody>()->SetContinuousCollision(true);
  // Writes the object out and builds a second one from the result, so the flag has to survive both
  // directions.
  GameObject* copy = Templates::Instantiate(SceneFile::Write({go}), "cube", nullptr);
  EXPECT_TRUE(copy->GetComponent<Rigidbody>()->ContinuousCollision());
}

}  // namespace
}  // namespace engine
