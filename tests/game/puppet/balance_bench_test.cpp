// The stepping-walker bench driven by injected keys, on bodies placed by hand (no physics
// step runs unless a test asks for one), and its test scene's reload key.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "game/puppet/Balance.h"
#include "game/puppet/ConfigurableJointWrapper.h"
#include "game/puppet/PuppetPoseControl.h"
#include "tests/game/puppet/MenuWalkerRig.h"
#include "tests/support/DeviceInput.h"

namespace menu_test {
namespace {

using Varnholt::Testing::Balance;

// Fixture for a Balance bench wired to a spawned puppet. Tests call BuildBench first, then drive
// the bench by hand: Keys for a frame's input and update, PrePhysicsStep for its physics handler.
// Until BuildBench runs, bench and hints are null.
class BalanceBench : public MenuWalkerRig {
 public:
  void SetUp() override {
    MenuWalkerRig::SetUp();
    // With automatic simulation off, a body stays exactly where a test puts it, so heights and
    // foot targets can be compared directly.
    engine::PhysicsHost::SetAutoSimulation(false);
    engine::InputSystem::Get().Reset();
    keyboard = &engine::InputSystem::Get().AddDevice<engine::Keyboard>();
    AddGround();
  }
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    MenuWalkerRig::TearDown();
  }
  template <class Edit>
  void BuildBench(Edit edit) {
    character = SpawnPuppet();
    orientation = &engine::GameObject::Create("Orientation")->GetTransform();
    hints = engine::GameObject::Create("Hints");
    auto* go = engine::GameObject::Create("Bench");
    // Inactive while the references are filled in, so the bench wakes only after edit has had its
    // say; a test can clear one reference and see how waking copes.
    go->SetActive(false);
    bench = go->AddComponent<Balance>();
    bench->PoseControl = character->PoseControl;
    bench->BodyParts = character->BodyParts;
    bench->Hips = Part("Hips")->Body;
    bench->Chest = Part("Chest")->Body;
    bench->Spine = Part("Spine")->Body;
    bench->LeftFoot = Part("Foot_L")->Body;
    bench->RightFoot = Part("Foot_R")->Body;
    bench->Head = &Part("Head")->GetTransform();
    bench->Orientation = orientation;
    bench->GroundLayers = 1 << kGroundLayer;
    bench->Hints = hints;
    edit(*bench);
    go->SetActive(true);
  }
  void BuildBench() {
    BuildBench([](Balance&) {});
  }
  // One frame's input update with these keys held (all others up), then the bench's frame.
  void Keys(std::initializer_list<const char*> held) {
    // Starting from a copy keeps the controls not listed below as they were. The listed keys are
    // zeroed first, so a key held in the last call counts as released unless it is named again.
    engine::DeviceState s = keyboard->CopyState();
    for (const char* k : {"w", "a", "s", "d", "g", "h", "b", "r"}) s[(*keyboard)[k].Slot()] = engine::Vec2(0.0f);
    for (const char* k : held) s[(*keyboard)[k].Slot()] = engine::Vec2(1.0f, 0.0f);
    engine::InputSystem::Get().QueueStateEvent(*keyboard, s);
    engine::InputSystem::Get().Update();
    // Called directly rather than through the clock, so one call to Keys is exactly one bench
    // frame and no physics step.
    bench->ClockUpdate();
  }
  engine::Keyboard* keyboard = nullptr;
  engine::GameObject* hints = nullptr;
  Balance* bench = nullptr;
};

TEST_F(BalanceBench, TheWalkKeysGiveHalfSteps) {
  BuildBench();
  struct Case {
    std::initializer_list<const char*> keys;
    engine::Vec2 walk;
  };
  // Opposite keys cancel and a diagonal is not normalised: w with a gives (0.5, 0.5), about 0.71
  // long.
  const Case cases[] = {{{}, {0, 0}},          {{"w"}, {0, 0.5f}},         {{"s"}, {0, -0.5f}},
                        {{"a"}, {0.5f, 0}},    {{"d"}, {-0.5f, 0}},        {{"a", "d"}, {0, 0}},
                        {{"w", "s"}, {0, 0}},  {{"w", "a"}, {0.5f, 0.5f}}, {{"s", "d"}, {-0.5f, -0.5f}}};
  for (const Case& c : cases) {
    Keys(c.keys);
    EXPECT_EQ(bench->WalkVector, c.walk) << c.keys.size() << " keys";
  }
}

TEST_F(BalanceBench, GizmosHalveTheSpeedUntilSwitchedOffAndEnablingRestoresFullSpeed) {
  // An odd starting scale, so the 1.0 below can only come from the bench being enabled.
  engine::Time::SetTimeScale(0.3f);
  BuildBench();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  Keys({"g"});
  EXPECT_TRUE(bench->DrawGizmos);
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
  Keys({"g"});  // still held: no second toggle
  EXPECT_TRUE(bench->DrawGizmos);
  // A frame with the key up is needed before g counts as a new press.
  Keys({});
  Keys({"g"});
  EXPECT_FALSE(bench->DrawGizmos);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(BalanceBench, HTogglesTheHintsAndWithoutHintsDoesNothing) {
  BuildBench();
  Keys({"h"});
  EXPECT_FALSE(hints->ActiveSelf());
  Keys({});
  Keys({"h"});
  EXPECT_TRUE(hints->ActiveSelf());
  bench->Hints = nullptr;
  Keys({});
  Keys({"h"});
  EXPECT_TRUE(hints->ActiveSelf());
}

TEST_F(BalanceBench, TheHeadNearTheGroundMakesItLimpInThatStepWithThePoseUpdatedOnce) {
  BuildBench();
  Keys({});
  const engine::Vec3 left = character->PoseControl->IKList.Get("LeftFoot").TargetPosition();
  // The ground box is 1 m high and centred at -0.5, so its top is at 0 and the head is 0.69 m
  // above it.
  Body("Head").GetTransform().SetPosition({0, 0.69f, 0});
  bench->PrePhysicsStep(puppet_test::kStep);
  EXPECT_TRUE(bench->Failed);
  EXPECT_NE(character->PoseControl->IKList.Get("LeftFoot").TargetPosition(), left);  // this step still posed
  for (auto& m : character->PoseControl->JointMappings) {
    EXPECT_EQ(m.JointWrapper->Strength(), 10.0f) << m.Name;
    EXPECT_TRUE(m.JointWrapper->UseLimits()) << m.Name;
  }
  EXPECT_TRUE(character->BodyParts->SelfCollisionEnabled());
  const engine::Vec3 after = character->PoseControl->IKList.Get("LeftFoot").TargetPosition();
  // Moving the hips by 1 m would shift the foot target if the bench still posed; an unchanged
  // target shows that it no longer does.
  Body("Hips").SetPosition(Part("Hips")->BodyPosition() + engine::Vec3(1, 0, 0));
  bench->PrePhysicsStep(puppet_test::kStep);
  EXPECT_EQ(character->PoseControl->IKList.Get("LeftFoot").TargetPosition(), after);  // limp for good
}

TEST_F(BalanceBench, TheDragModeSwitchesOnBelowZeroAndOffOnlyAboveIt) {
  BuildBench();
  const engine::Vec3 stand = Part("Hips")->BodyPosition();
  struct Row {
    float hipsY;
    bool drag;
  };
  // The order of rows matters, as 0.0 keeps the mode it was reached in: after -0.1 it stays on,
  // after 0.1 it stays off.
  const Row rows[] = {{1.0f, false}, {-0.1f, true}, {0.0f, true}, {-0.5f, true}, {0.1f, false}, {0.0f, false}};
  for (const Row& r : rows) {
    Body("Hips").SetPosition({stand.x, r.hipsY, stand.z});
    Keys({});
    EXPECT_EQ(bench->UseDrag, r.drag) << "hips at " << r.hipsY;
    EXPECT_EQ(Body("Chest").AngularDrag(), r.drag ? 50.0f : 0.05f) << "hips at " << r.hipsY;
  }
}

TEST_F(BalanceBench, MissingReferencesLeaveAStillBenchAndOneError) {
  engine::LogCapture log;
  BuildBench([](Balance& b) { b.LeftFoot = nullptr; });
  EXPECT_TRUE(bench->Inert());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("LeftFoot is not set"));
  // Running real clock frames shows that the error is logged on waking and not repeated every
  // frame.
  Clock::Init();
  Frames(5, puppet_test::kStep);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(BalanceBench, RReloadsTheTestSceneByItsName) {
  engine::SceneManager::LoadScene("BalanceTest");
  Frames(3, 1.0f / 60.0f);
  auto benches = engine::FindObjectsOfType<Balance>(true);
  ASSERT_EQ(benches.size(), 1u);
  // The Ref turns false once the first bench is destroyed, which the loop below takes as the sign
  // that the old scene has gone.
  engine::Ref<Balance> first = benches[0];
  // A negative build index cannot identify the scene for loading, so the reload has to go by name.
  ASSERT_LT(engine::SceneManager::ActiveScene()->BuildIndex(), 0);
  // Keys would dereference the null bench here, since this one comes from the scene; the key is
  // queued directly and the clock's frame runs the update.
  engine::test::QueueControl(*keyboard, "r", 1);
  engine::InputSystem::Get().Update();  // this frame's input update
  Frames(1, 1.0f / 60.0f);
  ASSERT_TRUE(engine::SceneManager::HasPendingLoads());
  // The scene file is read on a worker thread; the load finishes at a later frame.
  for (int i = 0; i < 5000 && first; ++i) {
    // Real time has to pass for the worker; 5000 rounds of at least 1 ms give it 5 s or more
    // before the test fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1, 1.0f / 60.0f);
  }
  EXPECT_FALSE(first);
  auto again = engine::FindObjectsOfType<Balance>(true);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "BalanceTest");
}

}  // namespace
}  // namespace menu_test
