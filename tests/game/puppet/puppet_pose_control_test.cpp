/*
 * Drives PuppetPoseControl on a small hand-built skeleton, either directly through UpdatePose or
 * through the Clock's physics steps. An update first lays the target-pose root on the physical
 * hips and then runs the limb solvers, so the limbs are solved from the new root. The fixture
 * leaves the lists of limbs and joint mappings empty, and each test adds just the entries it
 * needs. Broken entries must raise an error when called directly, while under the Clock the error
 * is logged.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Clock.h"
#include "game/puppet/PuppetPoseControl.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Varnholt::Strideon::Physics::ConfigurableJointWrapper;
using Varnholt::Strideon::Physics::IK;
using Varnholt::Strideon::Physics::PuppetPoseControl;
using Varnholt::Strideon::Snippets::FastIKFabrik;
using Varnholt::Strideon::Systems::Clock;

// A puppet root with physical hips and a target-pose root carrying one leg
// (Thigh, Shin, Foot) whose foot solves toward a goal.
class PuppetPoseControlTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The Clock's state is static and outlives a test, so it is reset here and again in TearDown.
    Clock::ResetForTests();
    puppet = GameObject::Create("Puppet");
    hips = Make("Hips", &puppet->GetTransform(), {0, 1, 0});
    targetRoot = Make("TargetPose", &puppet->GetTransform(), {0, 1, 0});
    thigh = Make("Thigh", targetRoot, {0, 0, 0});
    // The knee stands 0.05 out of the line from hip to foot, which gives the solver a side to bend
    // toward. Each bone is about 0.502 long, so the leg reaches about 1.005.
    shin = Make("Shin", thigh, {0, -0.5f, 0.05f});
    foot = Make("Foot", shin, {0, -0.5f, -0.05f});
    // The goal starts exactly on the foot, so the leg has nothing to correct until a test moves
    // one of them.
    goal = Make("Goal", nullptr, foot->Position());
    // The foot is inactive while the solver is added, so the solver first wakes with its Target
    // set.
    foot->GetGameObject().SetActive(false);
    solver = foot->GetGameObject().AddComponent<FastIKFabrik>();
    solver->Target = goal;
    foot->GetGameObject().SetActive(true);
    pose = puppet->AddComponent<PuppetPoseControl>();
    pose->Hips = hips;
    pose->TargetPoseRoot = targetRoot;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Clock::ResetForTests();
  }
  Transform* Make(const char* name, Transform* parent, Vec3 local) {
    Transform* t = &GameObject::Create(name)->GetTransform();
    // Without a parent the object stays at the scene root, where its local position is also its
    // world position.
    if (parent) t->SetParent(parent, false);
    t->SetLocalPosition(local);
    return t;
  }
  void AddLeg() {
    IK leg;
    leg.Effector = goal;
    leg.Solver = solver;
    pose->IKList.Add("RightFoot", leg);
  }

  GameObject* puppet = nullptr;
  Transform *hips = nullptr, *targetRoot = nullptr, *thigh = nullptr, *shin = nullptr, *foot = nullptr, *goal = nullptr;
  FastIKFabrik* solver = nullptr;
  PuppetPoseControl* pose = nullptr;
};

TEST_F(PuppetPoseControlTest, UpdatePosePutsTheTargetPoseOnTheHipsAndSolvesTheLimbs) {
  AddLeg();
  hips->SetPositionAndRotation({2, 1.2f, -1}, math::FromEuler(10, 60, 5));
  // The goal is about 0.88 from the hips, within the leg's reach, but more than 2 from where the
  // target root still stands. The foot can only arrive if the root is moved before the solver
  // runs.
  goal->SetPosition(hips->TransformPoint({0.2f, -0.8f, 0.3f}));
  pose->UpdatePose();
  EXPECT_EQ(targetRoot->Position(), hips->Position());
  EXPECT_LT(math::Angle(targetRoot->Rotation(), hips->Rotation()), 1e-3f);
  EXPECT_LT(glm::distance(foot->Position(), goal->Position()), 2e-3f);
}

TEST_F(PuppetPoseControlTest, WithNothingToSolveOnlyTheRootMoves) {
  Quat thighBefore = thigh->LocalRotation();
  Vec3 footLocal = foot->LocalPosition();
  hips->SetPositionAndRotation({1, 2, 3}, math::FromEuler(0, 90, 0));
  pose->UpdatePose();
  EXPECT_EQ(targetRoot->Position(), hips->Position());
  // Local values are compared exactly: the leg is carried along by the root and nothing may write
  // to its bones.
  EXPECT_EQ(thigh->LocalRotation(), thighBefore);
  EXPECT_EQ(foot->LocalPosition(), footLocal);
}

TEST_F(PuppetPoseControlTest, ThePoseFollowsEachPhysicsStepOnlyWhileAutoUpdateIsOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    pose->AutoUpdatePose = on;
    Vec3 start = targetRoot->Position();
    hips->SetPosition(start + Vec3(0.5f, 0, 0));
    Clock::SimulatePhysics(0.02f);
    EXPECT_EQ(targetRoot->Position() == hips->Position(), on);
    // Parts the two again, with the root 3 above the hips, so that the next check starts from a
    // gap which only the pose control could close.
    hips->SetPosition(start);
    targetRoot->SetPosition(start + Vec3(0, 3, 0));
  }
  // Disabled, the pose control no longer listens to the steps.
  pose->AutoUpdatePose = true;
  pose->SetEnabled(false);
  Clock::SimulatePhysics(0.02f);
  EXPECT_NE(targetRoot->Position(), hips->Position());
}

TEST_F(PuppetPoseControlTest, ARecordWithoutASolverFailsAtThatEntry) {
  IK broken;
  broken.Effector = goal;
  // Added before the working leg because the records run in the order they were added; the failure
  // must come first to show that it stops the rest.
  pose->IKList.Add("LeftFoot", broken);
  AddLeg();
  // Moves the goal off the foot, so the later record would visibly shift the foot if it ran.
  goal->SetPosition(foot->Position() + Vec3(0.2f, 0.2f, 0));
  Vec3 footBefore = foot->Position();
  EXPECT_THROW(pose->UpdatePose(), engine::Error);
  EXPECT_EQ(foot->Position(), footBefore);  // the later record did not run

  // Under the clock the failure is logged and the step goes on.
  LogCapture log;
  Clock::SimulatePhysics(0.02f);
  EXPECT_TRUE(log.Contains("The IK record 'LeftFoot' has no solver"));
}

TEST_F(PuppetPoseControlTest, AMappingWithoutAWrapperIsASceneError) {
  // The wrapper is left null here; further down the target is null as well, and either way the
  // update must throw.
  PuppetPoseControl::JointMapping m;
  m.Name = "Shin";
  m.Target = shin;
  pose->JointMappings.push_back(m);
  EXPECT_THROW(pose->UpdatePose(), engine::Error);
  pose->JointMappings[0].Target = nullptr;
  EXPECT_THROW(pose->UpdatePose(), engine::Error);
}

TEST_F(PuppetPoseControlTest, JointMappingsPairEachWrapperWithTheTargetBoneOfItsName) {
  // Physical segments under the hips: Thigh and Shin carry wrappers, the hips none.
  Transform* pThigh = Make("Thigh", hips, {0, 0, 0});
  Transform* pShin = Make("Shin", pThigh, {0, -0.5f, 0});
  auto* wThigh = pThigh->GetGameObject().AddComponent<ConfigurableJointWrapper>();
  auto* wShin = pShin->GetGameObject().AddComponent<ConfigurableJointWrapper>();
  // The hips carry no wrapper and the target Foot has no physical segment, so neither yields a
  // mapping. The thigh comes before the shin, parent before child.
  pose->BuildJointMappings();
  ASSERT_EQ(pose->JointMappings.size(), 2u);
  EXPECT_EQ(pose->JointMappings[0].Name, "Thigh");
  EXPECT_EQ(pose->JointMappings[0].JointWrapper.Get(), wThigh);
  // The physical and target bones bear the same names, so the search must stay under the target
  // root to find this one and not pThigh.
  EXPECT_EQ(pose->JointMappings[0].Target.Get(), thigh);
  EXPECT_EQ(pose->JointMappings[1].JointWrapper.Get(), wShin);
  EXPECT_EQ(pose->JointMappings[1].Target.Get(), shin);

  // Writing a mapping's target rotation turns its target bone.
  Quat q = math::FromEuler(30, 0, 0);
  pose->JointMappings[1].SetTargetRotation(q);
  EXPECT_LT(math::Angle(shin->LocalRotation(), q), 1e-3f);
  EXPECT_LT(math::Angle(pose->JointMappings[1].TargetRotation(), q), 1e-3f);
}
