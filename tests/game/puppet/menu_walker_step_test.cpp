// The menu walker's gait, failure and reset on bodies placed by hand: no physics step runs,
// the tests set poses, velocities and contacts and call the walker's handlers themselves.
#include <cmath>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetPoseControl.h"
#include "tests/game/puppet/MenuWalkerRig.h"

namespace menu_test {
namespace {

// One physics step of 0.02 s, so a phase of 0.2 s takes ten calls of PrePhysicsStep.
constexpr float kDt = puppet_test::kStep;

// Gives each test a walker on a floor with automatic simulation off, so a pose, velocity or
// contact holds until the test or the walker's own code changes it. Tests call Build first, since
// the helpers below reach into the puppet it creates.
class MenuWalkerStep : public MenuWalkerRig {
 public:
  void SetUp() override {
    MenuWalkerRig::SetUp();
    engine::PhysicsHost::SetAutoSimulation(false);  // the bodies stay where the tests put them
    AddGround();
  }
  // Sets both foot contacts at once, true for touching and false for lifted; with neither foot
  // down the walker's step does nothing.
  void Ground(bool left, bool right) {
    Touch("Foot_L", left);
    Touch("Foot_R", right);
  }
  // Keeps the walker stepping: a chest moving at 1 m/s is unsteady.
  void Unsteady() { Body("Chest").SetVelocity({1, 0, 0}); }
  // Clears the velocity of every body, not just the chest, so that no leftover motion can count as
  // unsteady.
  void Steady() {
    for (auto& p : character->BodyParts->BodyParts) p->Body->SetVelocity(Vec3(0.0f));
  }
  // Reads the IK goal the walker last wrote for a limb, which shows a pose update even though no
  // body moves.
  Vec3 Target(const char* key) const { return character->PoseControl->IKList.Get(key).TargetPosition(); }
};

TEST_F(MenuWalkerStep, StepsThroughTheFourPhasesInOrderEachAtLeastTwoTenthsOfASecond) {
  Build();
  Ground(true, true);
  walker->Stagger = true;
  Unsteady();
  std::vector<std::pair<StepPhase, int>> runs;  // phase and how many steps it lasted
  for (int i = 0; i < 100; ++i) {
    // The phase is read before the call, so a step that switches phase is counted for the phase it
    // started in.
    StepPhase before = walker->Phase();
    walker->PrePhysicsStep(kDt);
    if (runs.empty() || runs.back().first != before) runs.push_back({before, 0});
    ++runs.back().second;
  }
  // Five runs are needed to see the order wrap round: run 4 must be LeftUp again, as order[4 % 4].
  ASSERT_GE(runs.size(), 5u);
  const StepPhase order[] = {StepPhase::LeftUp, StepPhase::LeftStep, StepPhase::RightUp, StepPhase::RightStep};
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].first, order[i % 4]) << "run " << i;
    // The last run is cut short by the end of the loop, so its length says nothing and is not
    // tested.
    if (i + 1 < runs.size()) {
      EXPECT_GE(runs[i].second * kDt, 0.2f - 1e-4f) << "run " << i;
    }
  }
}

TEST_F(MenuWalkerStep, ALiftingPhaseWaitsForTheSupportingFoot) {
  struct Case {
    StepPhase lifting;
    const char* supporting;
    const char* other;
    StepPhase next;
  };
  const Case cases[] = {{StepPhase::LeftUp, "Foot_R", "Foot_L", StepPhase::LeftStep},
                        {StepPhase::RightUp, "Foot_L", "Foot_R", StepPhase::RightStep}};
  for (const Case& c : cases) {
    Build();
    Ground(true, true);
    walker->Stagger = true;
    Unsteady();
    // The limit of 200 steps, 4 s, makes a gait that never reaches the phase fail at the assertion
    // below instead of looping forever.
    for (int i = 0; i < 200 && walker->Phase() != c.lifting; ++i) walker->PrePhysicsStep(kDt);
    ASSERT_EQ(walker->Phase(), c.lifting);
    // The other foot stays down, so the walker is not airborne and its timer keeps running. After
    // 30 steps, 0.6 s, the minimum time has long passed and just the missing support can be
    // holding the phase.
    Touch(c.supporting, false);
    for (int i = 0; i < 30; ++i) walker->PrePhysicsStep(kDt);
    EXPECT_EQ(walker->Phase(), c.lifting);
    EXPECT_GT(walker->StepTimer(), 0.5f);
    Touch(c.supporting, true);
    // The timer is already past its minimum, so a single step with the support back is enough to
    // move on.
    walker->PrePhysicsStep(kDt);
    EXPECT_EQ(walker->Phase(), c.next);
    (void)c.other;
    // Both objects go at once, before the next Build, so the next case does not share the scene
    // with the previous walker or puppet.
    engine::DestroyImmediate(walkerObject);
    engine::DestroyImmediate(&character->GetGameObject());
  }
}

TEST_F(MenuWalkerStep, StandingTurnsIntoSteppingByEachTest) {
  // The lambdas capture nothing, so that they convert to plain function pointers, and are handed
  // the fixture instead. The flag is the value Stagger must have after one step from standing.
  struct Case {
    const char* name;
    void (*unsettle)(MenuWalkerStep&);
    bool steps;
  };
  const Case cases[] = {
      {"upright and still", [](MenuWalkerStep&) {}, false},
      {"hips tilted by 10 degrees",
       [](MenuWalkerStep& t) { t.Body("Hips").SetRotation(math::AngleAxis(10, {1, 0, 0}) * t.Body("Hips").Rotation()); },
       true},
      {"chest moving at 0.45 m/s", [](MenuWalkerStep& t) { t.Body("Chest").SetVelocity({0.45f, 0, 0}); }, true},
      {"chest moving at 0.6 m/s", [](MenuWalkerStep& t) { t.Body("Chest").SetVelocity({0, 0, 0.6f}); }, true},
      {"chest turned 60 degrees from the feet",
       [](MenuWalkerStep& t) { t.Body("Chest").SetRotation(math::AngleAxis(60, {0, 1, 0}) * t.Body("Chest").Rotation()); },
       true},
      {"right foot turned 60 degrees",
       [](MenuWalkerStep& t) { t.Body("Foot_R").SetRotation(math::AngleAxis(60, {0, 1, 0}) * t.Body("Foot_R").Rotation()); },
       true},
      {"left foot turned 60 degrees",
       [](MenuWalkerStep& t) { t.Body("Foot_L").SetRotation(math::AngleAxis(60, {0, 1, 0}) * t.Body("Foot_L").Rotation()); },
       true},
      {"left foot turned 20 degrees (still similar)",
       [](MenuWalkerStep& t) { t.Body("Foot_L").SetRotation(math::AngleAxis(20, {0, 1, 0}) * t.Body("Foot_L").Rotation()); },
       false},
  };
  for (const Case& c : cases) {
    Build();
    Ground(true, true);
    // The disturbance comes after Build and Ground, so each case differs from the upright, still
    // puppet by that one change alone.
    c.unsettle(*this);
    walker->PrePhysicsStep(kDt);
    EXPECT_EQ(walker->Stagger, c.steps) << c.name << " (Angle " << walker->Angle << ")";
    EXPECT_EQ(walker->Phase(), StepPhase::LeftUp) << c.name;
    EXPECT_EQ(walker->StepTimer(), 0.0f) << c.name;  // the gait starts at the next step
    engine::DestroyImmediate(walkerObject);
    engine::DestroyImmediate(&character->GetGameObject());
  }
}

TEST_F(MenuWalkerStep, SteppingTurnsBackIntoStandingOnlyAtTheEndOfAStepPhase) {
  Build();
  Ground(true, true);
  walker->Stagger = true;
  // With every body still and upright, nothing but the current phase can keep the walker stepping.
  Steady();
  // Settled, but in a lifting phase: it goes on stepping.
  for (int i = 0; i < 5; ++i) walker->PrePhysicsStep(kDt);
  // Five steps are 0.1 s, half the minimum length of a phase, so the walker must still be lifting
  // its left foot.
  EXPECT_TRUE(walker->Stagger);
  EXPECT_EQ(walker->Phase(), StepPhase::LeftUp);
  // The loop ends right after the step that changes the phase, so the checks below see the walker
  // before a further step can run.
  for (int i = 0; i < 10 && walker->Phase() == StepPhase::LeftUp; ++i) walker->PrePhysicsStep(kDt);
  // The step phase's block ran in the step that entered it: settled, it stands again.
  EXPECT_EQ(walker->Phase(), StepPhase::LeftStep);
  EXPECT_FALSE(walker->Stagger);
}

TEST_F(MenuWalkerStep, AirborneStepsNeitherAdvanceTheTimerNorUpdateThePose) {
  Build();
  Ground(true, true);
  walker->Stagger = true;
  Unsteady();
  // A few grounded steps first give the timer and the IK targets real values, which the airborne
  // steps must then leave alone.
  for (int i = 0; i < 3; ++i) walker->PrePhysicsStep(kDt);
  Ground(false, false);
  const float timer = walker->StepTimer();
  const Vec3 left = Target("LeftFoot"), right = Target("RightFoot"), hand = Target("LeftHand");
  const Quat head = walker->HeadTarget->LocalRotation();
  // The look target moves to a new place, so a head update that ran in the air would show as a
  // changed rotation.
  look->SetPosition(Part("Chest")->BodyPosition() + Vec3(3, 0, -3));
  const Vec3 hipsSpin = Body("Hips").AngularVelocity();
  for (int i = 0; i < 10; ++i) walker->PrePhysicsStep(kDt);
  // The comparisons are exact because a skipped step writes nothing, so there is no rounding to
  // allow for.
  EXPECT_EQ(walker->StepTimer(), timer);
  EXPECT_EQ(Target("LeftFoot"), left);
  EXPECT_EQ(Target("RightFoot"), right);
  EXPECT_EQ(Target("LeftHand"), hand);
  EXPECT_EQ(walker->HeadTarget->LocalRotation(), head);
  EXPECT_EQ(Body("Hips").AngularVelocity(), hipsSpin);
}

TEST_F(MenuWalkerStep, FarOffBalanceBothHandsReachOutWhateverThePhase) {
  for (bool stepping : {false, true}) {
    Build();
    Ground(true, true);
    walker->Stagger = stepping;
    // Upside down: Angle = 1.4 + 1.
    Body("Hips").SetRotation(math::AngleAxis(180, {1, 0, 0}) * Body("Hips").Rotation());
    // The three components differ in size and sign, so a swapped axis or a lost sign would move
    // the expected point.
    Body("Chest").SetVelocity({0.1f, 0.2f, -0.3f});
    walker->PrePhysicsStep(kDt);
    // Makes sure the tilt really puts the walker past the limit; otherwise the hand checks would
    // be testing the ordinary pose.
    ASSERT_GT(walker->Angle, 2.0f);
    // The hands aim against the chest's motion, ten times its velocity away: here (-1, -2, 3) m
    // from the chest.
    const Vec3 reach = Part("Chest")->BodyPosition() - 10.0f * Vec3(0.1f, 0.2f, -0.3f);
    for (const char* hand : {"LeftHand", "RightHand"})
      EXPECT_LT(glm::length(Target(hand) - reach), 1e-4f) << hand << (stepping ? " stepping" : " standing");
    engine::DestroyImmediate(walkerObject);
    engine::DestroyImmediate(&character->GetGameObject());
  }
}

TEST_F(MenuWalkerStep, OnlyTheHipsAreSpunUpright) {
  Build();
  Ground(true, true);
  Body("Hips").SetRotation(math::AngleAxis(10, {1, 0, 0}) * Body("Hips").Rotation());
  Body("Hips").SetMaxAngularVelocity(50);  // the bare puppet's 7 rad/s would cut it
  // The expected spin is 225 x sin(5 degrees), about 19.6 rad/s, which lies below the raised limit
  // of 50 and so arrives uncut.
  walker->PrePhysicsStep(kDt);
  // 1.5 x 150 x sin(5 degrees) about the tilt's axis, back toward upright.
  EXPECT_NEAR(glm::length(Body("Hips").AngularVelocity()), 225.0f * std::sin(5.0f * math::kDeg2Rad), 0.5f);
  for (const char* name : {"Chest", "Spine", "UpperLeg_L", "Head"})
    EXPECT_EQ(Body(name).AngularVelocity(), Vec3(0.0f)) << name;
}

// A physics sign flip: q and -q are one rotation. Bullet hands back rotations from a matrix,
// so a chest and a foot turned 119 and 121 degrees about -x come back with opposite signs.
TEST_F(MenuWalkerStep, RotationSimilarityIgnoresTheQuaternionsSign) {
  Build();
  Ground(true, true);
  Body("Chest").SetRotation(math::AngleAxis(119, {-1, 0, 0}));
  Body("Foot_L").SetRotation(math::AngleAxis(121, {-1, 0, 0}));
  Body("Foot_R").SetRotation(math::AngleAxis(121, {-1, 0, 0}));
  // Without this the test could pass for the wrong reason: the two rotations are only 2 degrees
  // apart, and the negative dot product shows that their quaternions really have opposite signs.
  ASSERT_LT(glm::dot(Body("Chest").Rotation(), Body("Foot_L").Rotation()), -0.9f);
  walker->PrePhysicsStep(kDt);
  EXPECT_FALSE(walker->Stagger);
}

TEST_F(MenuWalkerStep, OneFallPerFailureAndTheResetComesAfterTwoTenthsOfRealTime) {
  // At a scale of 0.25 the twelve frames below are only 0.06 s of game time, so a reset timed on
  // the scaled clock would not have come yet.
  for (float scale : {1.0f, 0.25f}) {
    Build();
    engine::Time::SetTimeScale(scale);
    int falls = 0;
    // The handler holds a reference to the local counter, so the walker has to be destroyed before
    // the loop body ends, as it is below.
    walker->OnFell.Add(engine::HandlerKey::Tagged(this, &falls), [&](MenuAgentLocomotion&) { ++falls; });
    const Vec3 start = Part("Hips")->BodyPosition();
    // Moves the hips away from their start, so that the reset has something to undo and the
    // position check after it means something.
    Body("Hips").SetPosition(start + Vec3(1, -1, 0));
    Touch("Chest");
    Touch("Head");  // a second torso contact while failed
    EXPECT_TRUE(walker->Failed);
    EXPECT_EQ(falls, 1);
    Frames(9, kDt);  // 0.18 s of real time
    EXPECT_TRUE(walker->Failed) << "scale " << scale;
    // Brings the real time to 0.24 s, just past the 0.2 s delay.
    Frames(3, kDt);
    EXPECT_FALSE(walker->Failed) << "scale " << scale;
    EXPECT_LT(glm::length(Part("Hips")->BodyPosition() - start), 1e-4f);
    // Another 0.6 s passes to show that the reset neither repeats the old fall nor causes a new
    // one.
    Frames(30, kDt);
    EXPECT_EQ(falls, 1);
    Touch("Spine");  // a new failure after the reset
    EXPECT_EQ(falls, 2);
    engine::DestroyImmediate(walkerObject);
    engine::DestroyImmediate(&character->GetGameObject());
  }
}

TEST_F(MenuWalkerStep, FailingColoursEverythingRedAndTheResetGivesTheStartingColoursBack) {
  auto* sun = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
  sun->Color = {0.9f, 0.8f, 0.7f, 1};
  Build([&](MenuAgentLocomotion& w) {
    w.FakeGI = sun;
    w.StartingLightColor = sun->Color;
  });
  // The chest's visual lists no starting colour: its material keeps whatever it has.
  Part("Chest")->Renderers[0].StartingColors.clear();
  auto color = [](BodyPart* p) { return p->Renderers[0].Renderer->Materials()[0]->GetMainColor(); };
  const engine::Vec4 hips = color(Part("Hips"));
  engine::LogCapture log;
  // The second round shows that the colours come back each time, while the count after the loop
  // shows that the warning about the chest is logged once and not at every reset.
  for (int round = 0; round < 2; ++round) {
    walker->Fail();
    EXPECT_EQ(color(Part("Hips")), MenuAgentLocomotion::kFailColor);
    EXPECT_EQ(sun->Color, MenuAgentLocomotion::kFailColor);
    // 0.3 s is past the 0.2 s delay, so the reset has run by the time the colours are read.
    Frames(15, kDt);
    ASSERT_FALSE(walker->Failed);
    EXPECT_EQ(color(Part("Hips")), hips);
    EXPECT_EQ(color(Part("Chest")), MenuAgentLocomotion::kFailColor);
    EXPECT_EQ(sun->Color, engine::Vec4(0.9f, 0.8f, 0.7f, 1));
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Chest"));
}

TEST_F(MenuWalkerStep, ALyingPuppetKeepsItsLastYawAndALookAtItsOwnPointKeepsTheLastLook) {
  Build();
  Ground(true, true);
  Body("Hips").SetRotation(math::AngleAxis(30, {0, 1, 0}) * Body("Hips").Rotation());
  // Turns the orientation object to the hips' yaw while they still have a usable horizontal
  // direction; this is the value that has to survive the next call.
  walker->ClockUpdate();
  const Quat facing = orientation->Rotation();
  // On its back: the hips' up axis is vertical.
  Body("Hips").SetRotation(math::AngleAxis(30, {0, 1, 0}));
  // A vertical axis has almost no horizontal part, so no yaw can be taken from it. This checks
  // that the pose really is that case.
  ASSERT_GT(std::abs((Body("Hips").Rotation() * math::kUp).y), 0.999f);
  walker->ClockUpdate();
  EXPECT_LT(math::Angle(orientation->Rotation(), facing), 1e-3f);

  engine::Transform* head = walker->HeadTarget.Get();
  head->SetPosition(Part("Chest")->GetTransform().TransformPoint({0, -0.3f, 0.44f}));
  // With the look target exactly on the head target the direction between them has zero length,
  // and normalising it would give no valid rotation.
  look->SetPosition(head->Position());
  const Quat before = head->LocalRotation();
  Body("Hips").SetRotation(Part("Hips")->Target->Rotation());
  walker->PrePhysicsStep(kDt);
  EXPECT_EQ(head->LocalRotation(), before);
  // A NaN from a zero-length direction would spread through the torques into the bodies, so every
  // part is checked and not just the head.
  for (auto& p : character->BodyParts->BodyParts) {
    EXPECT_TRUE(std::isfinite(glm::length(p->Body->AngularVelocity()))) << p->Name;
  }
}

TEST_F(MenuWalkerStep, MissingReferencesLeaveAnInertWalkerAndOneErrorNamingTheField) {
  struct Case {
    const char* field;
    void (*clear)(MenuAgentLocomotion&);
  };
  const Case cases[] = {
      {"Character", [](MenuAgentLocomotion& w) { w.Character = nullptr; }},
      {"Hips", [](MenuAgentLocomotion& w) { w.Hips = nullptr; }},
      {"Chest", [](MenuAgentLocomotion& w) { w.Chest = nullptr; }},
      {"Spine", [](MenuAgentLocomotion& w) { w.Spine = nullptr; }},
      {"Head", [](MenuAgentLocomotion& w) { w.Head = nullptr; }},
      {"LeftFoot", [](MenuAgentLocomotion& w) { w.LeftFoot = nullptr; }},
      {"RightFoot", [](MenuAgentLocomotion& w) { w.RightFoot = nullptr; }},
      {"Orientation", [](MenuAgentLocomotion& w) { w.Orientation = nullptr; }},
      {"HeadTarget", [](MenuAgentLocomotion& w) { w.HeadTarget = nullptr; }},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    // Build runs the callback before the walker checks its references, which is why the error is
    // already in the log when it returns.
    Build(c.clear);
    EXPECT_TRUE(walker->Inert()) << c.field;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.field;
    EXPECT_TRUE(log.Contains(std::string(c.field) + " is not set")) << c.field;
    // Clock and physics are switched on so that any handler the inert walker had left connected
    // would run, and either fail on the empty reference or log again.
    Clock::Init();
    engine::PhysicsHost::SetAutoSimulation(true);
    Frames(5, kDt);
    Touch("Chest");
    EXPECT_FALSE(walker->Failed) << c.field;
    // Disabling must cope with a setup that was never completed; the count below covers the whole
    // capture, so it also catches an error logged here.
    walkerObject->SetActive(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.field;
    engine::DestroyImmediate(walkerObject);
    engine::DestroyImmediate(&character->GetGameObject());
    // Puts the shared clock and simulation switch back as SetUp left them, since the next case
    // builds its walker in the same test.
    Clock::ResetForTests();
    engine::PhysicsHost::SetAutoSimulation(false);
  }
}

TEST_F(MenuWalkerStep, AnIKListWithoutAFootFailsCreationNamingTheKey) {
  engine::LogCapture log;
  Build([](MenuAgentLocomotion& w) { w.Character->PoseControl->IKList.Remove("LeftFoot"); });
  EXPECT_TRUE(walker->Inert());
  EXPECT_TRUE(log.Contains("LeftFoot"));
  // A torso contact makes a working walker fail, so staying unfailed shows that the contact has no
  // effect on an inert one.
  Touch("Chest");
  EXPECT_FALSE(walker->Failed);
}

TEST_F(MenuWalkerStep, WithoutAThighTheEnableStopsAfterThePhysicsHookAndThrowsNoCube) {
  engine::LogCapture log;
  Build([&](MenuAgentLocomotion& w) {
    for (auto& p : character->BodyParts->BodyParts)
      if (p->Name == "UpperLeg_R") p->Name = "Thigh_R";  // before any lookup caches it
    // Bully and a cube are both set, so nothing but the missing thigh can explain why no cube is
    // thrown.
    w.Bully = true;
    w.Cube = AddCubeTemplate();
  });
  EXPECT_TRUE(log.Contains("UpperLeg_R"));
  Ground(true, true);
  Clock::Init();
  Frames(5, kDt);
  EXPECT_EQ(walker->ThrownCube(), nullptr);
  EXPECT_GT(walker->Angle, 0.0f);  // the pre-physics handler runs
}

TEST_F(MenuWalkerStep, WithoutACubeItThrowsNothingAndLogsOnce) {
  engine::LogCapture log;
  Build([](MenuAgentLocomotion& w) { w.Bully = true; });
  // Ten frames give the walker repeated chances to throw, so a count of one means the error is not
  // logged again on each frame.
  Frames(10, kDt);
  EXPECT_EQ(walker->ThrownCube(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Cube"));
}

TEST_F(MenuWalkerStep, CubesComeOneAtATimeAtTheSpineAndDisablingDestroysTheFlyingOne) {
  Build([&](MenuAgentLocomotion& w) { w.Cube = AddCubeTemplate(); });
  // A fixed seed makes the throw the same on every run.
  walker->SeedRandom(5);
  Frames(3, kDt);
  EXPECT_EQ(walker->ThrownCube(), nullptr);  // Bully off: nothing thrown
  walker->Bully = true;
  Frames(1, kDt);
  engine::Rigidbody* cube = walker->ThrownCube();
  ASSERT_NE(cube, nullptr);
  EXPECT_TRUE(cube->GetGameObject().ActiveInHierarchy());
  const Vec3 toSpine = Part("Spine")->BodyPosition() - cube->Position();
  EXPECT_NEAR(glm::length(toSpine), 3.0f, 0.2f);
  EXPECT_LT(math::Angle(cube->Velocity(), toSpine), 1.0f);
  // The speed is ten times the distance, so the cube needs 0.1 s to cover it: about 30 m/s from 3
  // m away.
  EXPECT_NEAR(glm::length(cube->Velocity()), 10.0f * glm::length(toSpine), 0.01f);

  const Vec3 start = Part("Hips")->BodyPosition();
  Body("Hips").SetPosition(start + Vec3(2, 0, 0));
  // The Ref turns false once its object is destroyed, while the raw cube pointer would dangle and
  // must not be used after the walker is disabled.
  engine::Ref<engine::GameObject> flying = &cube->GetGameObject();
  walker->SetEnabled(false);
  Frames(1, kDt);
  EXPECT_FALSE(flying);
  EXPECT_LT(glm::length(Part("Hips")->BodyPosition() - start), 1e-4f);
}

}  // namespace
}  // namespace menu_test
