// The run flow of the player's locomotion without simulating: the freeze until the first
// input, the foot inputs, the walk button, fail and finish, and the contacts that end a run.
#include <functional>

#include "tests/game/puppet/LocomotionRig.h"

namespace loco_test {
namespace {

using engine::Vec2;
using engine::Vec3;

void ExpectVec(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class LocomotionFlow : public LocomotionRig {
 protected:
  void SetUp() override {
    LocomotionRig::SetUp();
    AddGround();
  }
  // Counts the task manager's events.
  void CountEvents() {
    tasks->OnActivate.Add(engine::HandlerKey::Tagged(this, &activations), [this] { ++activations; });
    tasks->OnTerminate.Add(engine::HandlerKey::Tagged(this, &terminations), [this] { ++terminations; });
    tasks->OnPass.Add(engine::HandlerKey::Tagged(this, &passes), [this](auto*, float) { ++passes; });
    loco->OnFell.Add(engine::HandlerKey::Tagged(this, &falls), [this](GameAgentLocomotion&) { ++falls; });
  }
  int activations = 0, terminations = 0, passes = 0, falls = 0;
};

TEST_F(LocomotionFlow, FrozenInTheStartPoseUntilTheFirstInput) {
  Build();
  Clock::Init();
  int steps = 0;
  Clock::OnPostPhysics.Add(engine::HandlerKey::Tagged(this, &steps), [&](float) { ++steps; });
  const Vec3 start = Part("Hips")->BodyPosition();

  EXPECT_FALSE(Clock::AutoSimulatePhysics);
  Frames(30, puppet_test::kStep);
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(tasks->Active());
  ExpectVec(Part("Hips")->BodyPosition(), start);

  Key("w", true);  // the left foot forward
  InputUpdate();
  EXPECT_TRUE(Clock::AutoSimulatePhysics);
  EXPECT_TRUE(tasks->Active());
  EXPECT_EQ(loco->PendingStartTriggers(), 0);
  ExpectVec(loco->LeftFootInput(), {0, -1, 0});  // the first input already moves the foot
  Frames(5, puppet_test::kStep);
  EXPECT_GT(steps, 0);
}

// Every source of a first input resumes physics and activates the task once, and takes
// every subscription of the start trigger with it.
struct FirstInputCase {
  const char* name;
  std::function<void(LocomotionFlow&)> act;
};

class FirstInput : public LocomotionFlow, public ::testing::WithParamInterface<FirstInputCase> {};

TEST_P(FirstInput, ResumesAndActivatesOnce) {
  Build({.taskManager = true, .touchControls = true});
  BindWalkKey();
  CountEvents();
  activations = 0;
  // Creation and the task manager's reset armed the trigger twice.
  EXPECT_EQ(loco->PendingStartTriggers(), 2);
  GetParam().act(*this);
  EXPECT_TRUE(Clock::AutoSimulatePhysics);
  EXPECT_EQ(activations, 2);  // once per arming
  EXPECT_EQ(loco->PendingStartTriggers(), 0);
  auto feet = Feet().FeetMap();
  for (engine::InputAction* a : {&feet.MoveLeftHorizontally(), &feet.MoveRightHorizontally(),
                                 &feet.MoveLeftVertically(), &feet.MoveRightVertically()})
    EXPECT_EQ(a->started.Count(), 0) << a->Name();
  EXPECT_EQ(feet.SingleButtonStep().started.Count(), 1);  // the walk step's own handler
  EXPECT_EQ(leftJoystick->OnBegin.Count(), 0);
  EXPECT_EQ(rightJoystick->OnBegin.Count(), 0);
  EXPECT_EQ(walkButton->OnDown.Count(), 1);  // the walk step's own handler

  // Later inputs do not activate again.
  Clock::AutoSimulatePhysics = false;
  Stick(false, {1, 0});
  Key("leftShift", true);
  InputUpdate();
  EXPECT_EQ(activations, 2);
  EXPECT_FALSE(Clock::AutoSimulatePhysics);
}

const FirstInputCase kFirstInputs[] = {
    {"LeftStick", [](LocomotionFlow& f) { f.Stick(true, {0, 1}); f.InputUpdate(); }},
    {"RightKeys", [](LocomotionFlow& f) { f.Key("l", true); f.InputUpdate(); }},
    {"LeftTrigger", [](LocomotionFlow& f) { f.Set(*f.pad, "leftTrigger", 0.8f); f.InputUpdate(); }},
    {"RightShift", [](LocomotionFlow& f) { f.Key("rightShift", true); f.InputUpdate(); }},
    {"WalkKey", [](LocomotionFlow& f) { f.Walk(true); }},
    {"LeftJoystick", [](LocomotionFlow& f) { f.leftJoystick->BeginTouch(); }},
    {"RightJoystick", [](LocomotionFlow& f) { f.rightJoystick->BeginTouch(); }},
    {"WalkButton", [](LocomotionFlow& f) { f.walkButton->IsPressed = true; f.InputUpdate(); }},
};
INSTANTIATE_TEST_SUITE_P(Sources, FirstInput, ::testing::ValuesIn(kFirstInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocomotionFlow, InTimeAttackTheFirstInputWaitsForTheRunToPlay) {
  Build();
  CountEvents();
  activations = 0;
  TimeAttackManager::TimeAttackModeActive = true;
  Stick(true, {1, 0});
  InputUpdate();
  EXPECT_FALSE(Clock::AutoSimulatePhysics);
  EXPECT_EQ(activations, 0);
  EXPECT_GT(loco->LeftFootInput().x, 0.9f);  // the foot input changes all the same
  EXPECT_EQ(loco->PendingStartTriggers(), 2);

  TimeAttackManager::Playing = true;
  Stick(true, {0, 0});
  InputUpdate();
  Stick(true, {1, 0});
  InputUpdate();
  EXPECT_TRUE(Clock::AutoSimulatePhysics);
  EXPECT_EQ(activations, 2);
  EXPECT_EQ(loco->PendingStartTriggers(), 0);
}

TEST_F(LocomotionFlow, WalkButtonAlternatesTheFeet) {
  Build({.taskManager = true, .touchControls = true});
  BindWalkKey();
  const Vec3 step = GameAgentLocomotion::kStepFootInput, push = GameAgentLocomotion::kPushFootInput;
  struct Press {
    std::function<void(bool)> set;
    const char* how;
  };
  const Press presses[] = {{[this](bool d) { Walk(d); }, "key"},
                           {[this](bool d) { walkButton->IsPressed = d; InputUpdate(); }, "button"}};
  bool left = false;  // the first press after creation steps the right foot
  for (int i = 0; i < 6; ++i) {
    const Press& p = presses[i % 2];
    SCOPED_TRACE(testing::Message() << "press " << i << " by " << p.how);
    p.set(true);
    ExpectVec(loco->LeftFootInput(), left ? step : push);
    ExpectVec(loco->RightFootInput(), left ? push : step);
    p.set(false);
    ExpectVec(loco->LeftFootInput(), {0, 0, 0});
    ExpectVec(loco->RightFootInput(), {0, 0, 0});
    left = !left;
    if (i == 2) tasks->Reset();  // a reset does not hand the step back to the right foot
  }
}

TEST_F(LocomotionFlow, EachInputChangesOnlyItsOwnPartOfTheFoot) {
  Build({.taskManager = true, .touchControls = true});
  Stick(true, {0, 1});  // the stick forward: y is negated into the foot's depth
  Set(*pad, "leftTrigger", 0.6f);
  InputUpdate();
  ExpectVec(loco->LeftFootInput(), {0, -1, 0.6f});
  leftJoystick->BeginTouch();
  leftJoystick->Drag({0.5f, 0.25f});  // the joystick sets x and the lift, not the depth
  ExpectVec(loco->LeftFootInput(), {0.5f, -1, 0.25f});
  Set(*pad, "leftTrigger", 0.0f);  // releasing the trigger clears only the lift
  InputUpdate();
  ExpectVec(loco->LeftFootInput(), {0.5f, -1, 0});
  Set(*pad, "leftTrigger", 0.7f);
  Stick(true, {0, 0});  // releasing the stick clears only x and y
  InputUpdate();
  ExpectVec(loco->LeftFootInput(), {0, 0, 0.7f});
  leftJoystick->EndTouch();  // the joystick's end clears the whole foot
  ExpectVec(loco->LeftFootInput(), {0, 0, 0});
  ExpectVec(loco->RightFootInput(), {0, 0, 0});

  Key("quote", true);  // right foot to the right by keys, lifted by right shift
  Key("rightShift", true);
  InputUpdate();
  ExpectVec(loco->RightFootInput(), {1, 0, 1});
  rightJoystick->Drag({-1, 0.5f});
  ExpectVec(loco->RightFootInput(), {-1, 0, 0.5f});
}

// Fail and Finish exclude each other, and each acts once between two resets.
struct EndCase {
  const char* name;
  const char* calls;  // F = Fail, P = Finish, R = reset
  bool failed, finished;
  int falls;
};

class FailAndFinish : public LocomotionFlow, public ::testing::WithParamInterface<EndCase> {};

TEST_P(FailAndFinish, ExcludeEachOther) {
  Build();
  CountEvents();
  for (const char* c = GetParam().calls; *c; ++c) {
    if (*c == 'F') loco->Fail();
    if (*c == 'P') loco->Finish();
    if (*c == 'R') loco->ResetAgent();
  }
  EXPECT_EQ(loco->Failed, GetParam().failed);
  EXPECT_EQ(loco->Finished, GetParam().finished);
  EXPECT_EQ(falls, GetParam().falls);
}

const EndCase kEndCases[] = {
    {"Fail", "F", true, false, 1},           {"Finish", "P", false, true, 0},
    {"FailThenFinish", "FP", true, false, 1}, {"FinishThenFail", "PF", false, true, 0},
    {"FailTwice", "FF", true, false, 1},     {"FailResetFail", "FRF", true, false, 2},
    {"FinishResetFail", "PRF", true, false, 1}, {"FailReset", "FR", false, false, 1},
};
INSTANTIATE_TEST_SUITE_P(Orders, FailAndFinish, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Contacts of body parts with layers, during a running task.
struct ContactCase {
  const char* name;
  const char* part;
  int layer;
  bool terminated, passed;
};

class RunEndingContacts : public LocomotionFlow, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(RunEndingContacts, TerminateOrPass) {
  Build();
  CountEvents();
  tasks->Activate();
  Touch(Part(GetParam().part), LayerCollider(GetParam().layer));
  EXPECT_EQ(terminations, GetParam().terminated ? 1 : 0);
  EXPECT_EQ(passes, GetParam().passed ? 1 : 0);
  EXPECT_EQ(loco->Failed, GetParam().terminated);
  EXPECT_EQ(loco->Finished, GetParam().passed);
  EXPECT_EQ(tasks->Active(), !GetParam().terminated && !GetParam().passed);
  if (GetParam().terminated) {
    EXPECT_EQ(tasks->StateText(), TaskManager::kTerminatedText);
  }
  if (GetParam().passed) {
    EXPECT_EQ(tasks->StateText(), TaskManager::kPassedText);
  }
}

const ContactCase kContacts[] = {
    {"HipsOnGround", "Hips", kGroundLayer, true, false},
    {"SpineOnGround", "Spine", kGroundLayer, true, false},
    {"ChestOnGround", "Chest", kGroundLayer, true, false},
    {"HeadOnGround", "Head", kGroundLayer, true, false},
    {"FootOnGround", "Foot_L", kGroundLayer, false, false},
    {"HandOnGround", "Hand_R", kGroundLayer, false, false},
    {"ThighOnGround", "UpperLeg_R", kGroundLayer, false, false},
    {"HandOnDisqualification", "Hand_L", kDisqualificationLayer, true, false},
    {"FootOnDisqualification", "Foot_R", kDisqualificationLayer, true, false},
    {"FootOnFinish", "Foot_R", kFinishLayer, false, true},
    {"HeadOnFinish", "Head", kFinishLayer, false, true},
    {"HipsOnOtherLayer", "Hips", 3, false, false},
};
INSTANTIATE_TEST_SUITE_P(Layers, RunEndingContacts, ::testing::ValuesIn(kContacts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocomotionFlow, TerminationReloadsTheTaskAfterAFifthOfASecond) {
  Build();
  Clock::Init();
  tasks->Activate();
  const int episode = tasks->Episode();
  Touch(Part("Chest"), LayerCollider(kGroundLayer));
  EXPECT_TRUE(loco->Failed);
  Frames(9, 0.02f);  // 0.18 s
  EXPECT_TRUE(loco->Failed);
  EXPECT_EQ(tasks->Episode(), episode);
  Frames(3, 0.02f);
  EXPECT_FALSE(loco->Failed);
  EXPECT_EQ(tasks->Episode(), episode + 1);
  EXPECT_EQ(tasks->StateText(), "");
  EXPECT_FALSE(Clock::AutoSimulatePhysics);  // waiting for the next first input
  EXPECT_GT(loco->PendingStartTriggers(), 0);
}

// A control held through the reload raises no new start of its action, yet the player is
// pressing: the next attempt starts at the first input update after the puppet is back.
class HeldThroughTheReload : public LocomotionFlow, public ::testing::WithParamInterface<FirstInputCase> {};

TEST_P(HeldThroughTheReload, StartsTheNextAttempt) {
  Build({.taskManager = true, .touchControls = true});
  BindWalkKey();
  Clock::Init();
  CountEvents();
  GetParam().act(*this);
  ASSERT_TRUE(Clock::AutoSimulatePhysics);
  const int before = activations;
  Touch(Part("Chest"), LayerCollider(kGroundLayer));
  Frames(12, 0.02f);  // the reload, 0.2 s later, puts the puppet back
  ASSERT_FALSE(loco->Failed);
  InputUpdate();
  EXPECT_TRUE(Clock::AutoSimulatePhysics);
  EXPECT_EQ(activations, before + 1);
  EXPECT_EQ(loco->PendingStartTriggers(), 0);
}

const FirstInputCase kHeldInputs[] = {
    {"WalkKey", [](LocomotionFlow& f) { f.Walk(true); }},
    {"LeftStick", [](LocomotionFlow& f) { f.Stick(true, {0, 1}); f.InputUpdate(); }},
    {"LeftTrigger", [](LocomotionFlow& f) { f.Set(*f.pad, "leftTrigger", 0.8f); f.InputUpdate(); }},
};
INSTANTIATE_TEST_SUITE_P(Sources, HeldThroughTheReload, ::testing::ValuesIn(kHeldInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocomotionFlow, ALayerThatBothFinishesAndDisqualifiesPasses) {
  Build();
  CountEvents();
  loco->DisqualificationLayer = kFinishLayer;
  tasks->Activate();
  Touch(Part("Hand_R"), LayerCollider(kFinishLayer));
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(terminations, 0);
  EXPECT_TRUE(loco->Finished);
  EXPECT_FALSE(loco->Failed);
  // A torso on the ground after the pass finds no running task: the puppet stays green.
  Touch(Part("Hips"), LayerCollider(kGroundLayer));
  EXPECT_EQ(terminations, 0);
  EXPECT_TRUE(loco->Finished);
  EXPECT_FALSE(loco->Failed);
}

TEST_F(LocomotionFlow, WithoutATaskManagerTheContactsFailOrFinishThePuppet) {
  Build({.taskManager = false});
  Touch(Part("Foot_L"), LayerCollider(kFinishLayer));
  EXPECT_TRUE(loco->Finished);
  loco->ResetAgent();
  Touch(Part("Head"), LayerCollider(kGroundLayer));
  EXPECT_TRUE(loco->Failed);
}

TEST_F(LocomotionFlow, FeetGroundOnlyOnGroundLayers) {
  Build();
  engine::Collider* ground = LayerCollider(kGroundLayer);
  engine::Collider* other = LayerCollider(kFinishLayer + 5);
  struct Contact {
    const char* foot;
    engine::Collider* with;
    bool enter;
    bool left, right, grounded;
  } steps[] = {
      {"Foot_L", other, true, false, false, false},  {"Foot_L", ground, true, true, false, true},
      {"Foot_R", ground, true, true, true, true},     {"Foot_L", ground, false, false, true, true},
      {"Foot_R", other, false, false, true, true},    {"Foot_R", ground, false, false, false, false},
  };
  for (const Contact& s : steps) {
    Touch(Part(s.foot), s.with, s.enter);
    EXPECT_EQ(loco->LeftFootGrounded(), s.left);
    EXPECT_EQ(loco->RightFootGrounded(), s.right);
    EXPECT_EQ(loco->Grounded, s.grounded);
  }
}

TEST_F(LocomotionFlow, DisablingPutsThePoseBackButKeepsTheFlags) {
  Build();
  BodyPart* hips = Part("Hips");
  const Vec3 start = hips->BodyPosition();
  hips->Body->SetPosition(start + Vec3(1, 0, 0));
  loco->Fail();
  const int handlers = Clock::OnPrePhysics.Count();
  loco->SetEnabled(false);
  ExpectVec(hips->BodyPosition(), start);
  EXPECT_TRUE(loco->Failed);
  EXPECT_EQ(Clock::OnPrePhysics.Count(), handlers - 1);
  EXPECT_FALSE(Feet().FeetMap().Enabled());
  loco->SetEnabled(true);
  EXPECT_TRUE(Feet().FeetMap().Enabled());
}

// The controllers and touch controls live on: a destroyed locomotion or camera leaves no
// handler behind in them, so later input reaches no destroyed object.
TEST_F(LocomotionFlow, DestroyedComponentsLeaveNoHandlersInTheControllers) {
  Build({.taskManager = true, .touchControls = true});
  auto feet = Feet().FeetMap();
  auto cam = InputControllers::GetController<CameraController>("CameraController").CameraMap();
  EXPECT_GT(feet.MoveLeftHorizontally().performed.Count(), 0);
  EXPECT_GT(cam.AlignCamera().performed.Count(), 0);

  engine::DestroyImmediate(&loco->GetGameObject());
  engine::DestroyImmediate(&camera->GetGameObject());
  for (auto& a : feet.Get().Actions()) {
    EXPECT_EQ(a->started.Count(), 0) << a->Name();
    EXPECT_EQ(a->performed.Count(), 0) << a->Name();
    EXPECT_EQ(a->canceled.Count(), 0) << a->Name();
  }
  EXPECT_EQ(cam.AlignCamera().performed.Count(), 0);
  for (FeetTouchJoystickSquare* j : {leftJoystick, rightJoystick}) {
    EXPECT_EQ(j->OnDrag.Count(), 0);
    EXPECT_EQ(j->OnBegin.Count(), 0);
    EXPECT_EQ(j->OnEnd.Count(), 0);
  }
  EXPECT_EQ(walkButton->OnDown.Count(), 0);
  EXPECT_EQ(walkButton->OnUp.Count(), 0);
  EXPECT_EQ(Part("Hips")->OnCollisionEntered.Count(), 0);
  EXPECT_EQ(Part("Foot_L")->OnCollisionExited.Count(), 0);

  // Input after the destruction reaches nothing.
  feet.Enable();
  cam.Enable();
  Stick(true, {1, 0});
  Key("backspace", true);
  InputUpdate();
  leftJoystick->BeginTouch();
  leftJoystick->Drag({1, 1});
}

}  // namespace
}  // namespace loco_test

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace loco_test {
namespace {

// Red on fail, green on finish (the light too), the starting colours back on reset.
TEST_F(LocomotionFlow, FailAndFinishColourThePuppetAndTheLight) {
  Build();
  auto* light = engine::GameObject::Create("FakeGI")->AddComponent<engine::Light>();
  light->Color = {0.5f, 0.5f, 0.5f, 1};
  loco->FakeGI = light;
  loco->StartingLightColor = light->Color;
  auto* renderer = dynamic_cast<engine::MeshRenderer*>(Part("Chest")->Renderers.at(0).Renderer.Get());
  ASSERT_NE(renderer, nullptr);
  const engine::Vec4 start = Part("Chest")->Renderers.at(0).StartingColors.at(0);
  auto color = [&] { return engine::Vec4(renderer->Materials()[0]->GetMainColor()); };

  loco->Fail();
  EXPECT_EQ(color(), engine::Vec4(1, 0, 0, 1));
  EXPECT_EQ(light->Color, engine::Vec4(1, 0, 0, 1));
  loco->ResetAgent();
  EXPECT_EQ(color(), start);
  EXPECT_EQ(light->Color, engine::Vec4(0.5f, 0.5f, 0.5f, 1));
  loco->Finish();
  EXPECT_EQ(color(), engine::Vec4(0.3215686f, 0.8f, 0.3215686f, 1));
  EXPECT_EQ(light->Color, engine::Vec4(0, 1, 0, 1));
}

}  // namespace
}  // namespace loco_test
