/*
 * Feeds contact props hand-made collisions and checks what each does to the puppet, its locomotion
 * state and the running task. With and WithCube fill a Collision, a test passes it to the prop's
 * OnCollisionEnter, and the effect is read from loco, from tasks, or, after a physics step, from
 * the puppet's mean velocity. The cube is the counterpart that must leave each prop without
 * effect. Pushes show up in the velocity only once Steps has run with the clock's automatic
 * physics switched on.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/ContactProps.h"
#include "tests/game/puppet/LocomotionRig.h"

namespace loco_test {
namespace {

using Varnholt::Strideon::Physics::CollisionMomentumTransfer;
using Varnholt::Strideon::Resources::Scripts::DisqualificationTrigger;
using Varnholt::Strideon::Snippets::AgentAdjustmentForceSwitchOnCollision;

// Contact props touched by the player's puppet (frozen in the air, no gravity, so only
// the props move it) and by a plain cube.
class ContactProps : public LocomotionRig {
 protected:
  void SetUp() override {
    LocomotionRig::SetUp();
    Build();
    // Without gravity, any velocity the puppet gains in a step comes from the prop under test.
    engine::Physics::SetGravity({0, 0, 0});
    auto* go = engine::GameObject::Create("Cube");
    // Well away from the props, so the cube takes part only through the contacts made by WithCube.
    go->GetTransform().SetPosition({30, 5, 30});
    go->AddComponent<engine::BoxCollider>();
    cube = go->AddComponent<engine::Rigidbody>();
  }
  template <class T>
  T* Prop(engine::Vec3 at, bool collider = true) {
    auto* go = engine::GameObject::Create("Prop");
    go->GetTransform().SetPosition(at);
    // Without a collider the prop is a mere position, which lets a test place it inside the
    // puppet.
    if (collider) go->AddComponent<engine::BoxCollider>();
    return go->AddComponent<T>();
  }
  // The contact of `prop` with the collider and body of `part` (or the cube).
  static engine::Collision With(BodyPart* part) {
    // Only the collider and the body are filled in; everything else in the contact keeps its
    // default.
    engine::Collision c;
    c.collider = part->Colliders.front();
    c.rigidbody = part->Body;
    return c;
  }
  engine::Collision WithCube() const {
    engine::Collision c;
    c.collider = cube->GetGameObject().GetComponent<engine::Collider>();
    c.rigidbody = cube;
    return c;
  }
  // The puppet's momentum over its mass: what a push changes, whatever the joints do inside.
  engine::Vec3 PuppetVelocity() const {
    // Weighted by mass: parts of 1 kg at 2 m/s and 3 kg at rest give 2 / 4 = 0.5 m/s. At least one
    // part with mass is needed for the division.
    engine::Vec3 momentum(0.0f);
    float mass = 0.0f;
    for (const auto& p : character->BodyParts->BodyParts) {
      momentum += p->Body->Mass() * p->Body->Velocity();
      mass += p->Body->Mass();
    }
    return momentum / mass;
  }
  engine::Rigidbody* cube = nullptr;
};

TEST_F(ContactProps, ADisqualificationPropFailsThePuppetButNotForASeveredPartOrACube) {
  auto* prop = Prop<DisqualificationTrigger>({0, 0, 5});
  prop->OnCollisionEnter(WithCube());
  // The same hand is used severed and then whole, so the flag alone decides between the two
  // outcomes.
  Part("Hand_L")->Severed = true;
  prop->OnCollisionEnter(With(Part("Hand_L")));
  EXPECT_FALSE(loco->Failed);
  Part("Hand_L")->Severed = false;
  tasks->Activate();
  prop->OnCollisionEnter(With(Part("Hand_L")));
  EXPECT_TRUE(loco->Failed);
  EXPECT_TRUE(tasks->Active()) << "failing alone does not end the attempt: the torso on the ground does";
}

TEST_F(ContactProps, TheBumperPushesEveryPartOnceAwayFromWhereItStood) {
  const engine::Vec3 hips = Part("Hips")->BodyPosition();
  // Two metres to the -x side of the hips, so the line from the prop to the touched part points
  // along +x.
  auto* prop = Prop<CollisionMomentumTransfer>(hips + engine::Vec3(-2, 0, 0));
  prop->Magnitude = 50;
  prop->OnCollisionEnter(WithCube());
  EXPECT_FALSE(prop->Transferred()) << "a cube does not use it up";
  prop->OnCollisionEnter(With(Part("Hips")));
  EXPECT_TRUE(prop->Transferred());
  // Another push here would carry the velocity outside the 0.05 tolerances below.
  prop->OnCollisionEnter(With(Part("Head")));  // used up
  Clock::AutoSimulatePhysics = true;
  Steps(1);
  // One step of 50 m/s^2 for every part whatever its mass, once: 1 m/s along +x.
  const engine::Vec3 v = PuppetVelocity();
  EXPECT_NEAR(v.x, 50 * puppet_test::kStep, 0.05f);
  EXPECT_NEAR(v.y, 0.0f, 0.05f);
  EXPECT_NEAR(v.z, 0.0f, 0.05f);
  EXPECT_EQ(cube->Velocity(), engine::Vec3(0.0f));
}

TEST_F(ContactProps, APartExactlyAtTheStartGetsNoPushAndUsesThePropUp) {
  // No collider of its own: one inside the hips would push them apart.
  auto* prop = Prop<CollisionMomentumTransfer>(Part("Hips")->Body->Position(), false);
  // Prop and part coincide, so there is no direction to push in. A NaN from normalising the zero
  // offset would fail the speed check too.
  prop->Magnitude = 50;
  prop->OnCollisionEnter(With(Part("Hips")));
  EXPECT_TRUE(prop->Transferred());
  Clock::AutoSimulatePhysics = true;
  Steps(1);
  EXPECT_LT(glm::length(PuppetVelocity()), 0.05f);
}

TEST_F(ContactProps, TheSwitchSetsTheAdjustmentForceOnEveryContact) {
  auto* prop = Prop<AgentAdjustmentForceSwitchOnCollision>({0, 0, 5});
  prop->AdjustmentForceMagnitude = 0.2f;
  prop->OnCollisionEnter(WithCube());
  // The cube leaves the force at the 1.0 it had before.
  EXPECT_EQ(loco->AdjustmentForceMagnitude, 1.0f);
  prop->OnCollisionEnter(With(Part("Foot_R")));
  EXPECT_EQ(loco->AdjustmentForceMagnitude, 0.2f);
  // Moved away from 0.2, so the next check passes only if the second contact writes the value
  // again; unlike the bumper, this prop is not used up.
  loco->AdjustmentForceMagnitude = 3.0f;
  prop->OnCollisionEnter(With(Part("Foot_R")));
  EXPECT_EQ(loco->AdjustmentForceMagnitude, 0.2f);
}

TEST_F(ContactProps, APassAfterThePuppetFailedChangesNothing) {
  int passes = 0;
  TaskManager::OnPass.Add(engine::HandlerKey::Tagged(this, &passes), [&](auto*, float) { ++passes; });
  auto* prop = Prop<DisqualificationTrigger>({0, 0, 5});
  tasks->Activate();
  // This contact has to come before Pass, as it is the failure that makes the pass count for
  // nothing.
  prop->OnCollisionEnter(With(Part("Foot_R")));
  tasks->Time = 2.0f;
  tasks->Pass();  // the finish reached while collapsing
  EXPECT_EQ(passes, 0);
  EXPECT_EQ(tasks->StateText(), "");
  EXPECT_TRUE(tasks->Active()) << "the fall still ends the attempt";
  EXPECT_FALSE(loco->Finished);
  // The ignored pass must not block the normal end: the chest on the ground still terminates the
  // attempt.
  Touch(Part("Chest"), LayerCollider(kGroundLayer));
  EXPECT_EQ(tasks->StateText(), TaskManager::kTerminatedText);
}

}  // namespace
}  // namespace loco_test
