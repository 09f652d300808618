// Interactive rebinding from device events.
#include "tests/engine/input/InputFixture.h"

namespace engine::testing {
namespace {

// The tests move time through now and count the callbacks, so they can tell a completed operation
// from a cancelled one and from one that did neither.
class Rebinding : public InputFixture {
 public:
  void SetUp() override {
    InputFixture::SetUp();
    asset = InputActionAsset::FromJson(ReadInputTestFile("feet.json"));
    // The action belongs to the asset, so this pointer is good only while the asset lives.
    move = asset->FindAction("MoveLeftHorizontally", true);
  }
  // The screen's set-up: escape cancels, a first match waits 0.2 s for a better one.
  std::shared_ptr<InputRebindingOperation> Rebind(InputAction& action, int index) {
    auto op = action.PerformInteractiveRebinding(index);
    op->WithCancelingThrough("<Keyboard>/escape")
        .OnMatchWaitForAnother(0.2)
        .OnComplete([this](InputRebindingOperation& o) {
          ++completed;
          o.Dispose();  // the screen disposes the operation from its own callback
        })
        .OnCancel([this](InputRebindingOperation&) { ++canceled; });
    op->Start();
    return op;
  }
  std::unique_ptr<InputActionAsset> asset;
  InputAction* move = nullptr;
  int completed = 0;
  int canceled = 0;
};

TEST_F(Rebinding, AKeyBecomesTheOverrideAfterTheWait) {
  auto op = Rebind(*move, 2);
  EXPECT_EQ(op->ExpectedControlType(), "Button");
  Set(*mouse, "position", Vec2(300.0f, 200.0f));  // noisy: ignored
  Key("k", true);
  Update();
  // The match came at 0, so with a 0.2 s wait 0.1 is too early and 0.25 is late enough.
  now = 0.1;
  Update();
  EXPECT_EQ(completed, 0);
  now = 0.25;
  Update();
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(op->Completed());
  EXPECT_EQ(op->OverridePath(), "<Keyboard>/k");
  EXPECT_EQ(move->Binding(2).EffectivePath(), "<Keyboard>/k");
  // Rebinding sets an override and leaves the binding's own path as it was.
  EXPECT_EQ(move->Binding(2).path, "<Keyboard>/w");

  // The key is released before the action is enabled, so the press that follows is a new one
  // through the new binding.
  Key("k", false);
  Update();
  move->Enable();
  Update();
  Key("k", true);
  Update();
  EXPECT_EQ(move->ReadValue<Vec2>(), Vec2(0.0f, 1.0f));
}

TEST_F(Rebinding, EscapeCancelsAndKeepsTheBinding) {
  auto op = Rebind(*move, 2);
  // Escape is a key like k and would fit the binding, but the cancelling path takes it first.
  Key("escape", true);
  Update();
  now = 1.0;
  Update();
  EXPECT_EQ(canceled, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(op->Canceled());
  EXPECT_FALSE(move->Binding(2).overridePath.has_value());
}

TEST_F(Rebinding, CandidatesFilteredByTypeAndExclusions) {
  // The stick binding wants a Vector2: keys and buttons do not fit, a stick does.
  auto op = move->PerformInteractiveRebinding(0);
  // No wait is set on this operation, so a fitting control completes it in the same Update.
  op->WithControlsExcluding("<Gamepad>/leftStick");
  op->Start();
  Key("k", true);
  Set(*pad, "buttonSouth", 1.0f);
  // The left stick has the right type and is ruled out only by the exclusion.
  Stick(true, Vec2(1.0f, 0.0f));
  Update();
  EXPECT_FALSE(op->Completed());
  Stick(false, Vec2(0.0f, 1.0f));
  Update();
  EXPECT_TRUE(op->Completed());
  EXPECT_EQ(move->Binding(0).EffectivePath(), "<Gamepad>/rightStick");
}

TEST_F(Rebinding, AStrongerControlWithinTheWaitWins) {
  InputAction& lift = *asset->FindAction("MoveLeftVertically");
  auto op = Rebind(lift, 0);
  EXPECT_EQ(op->ExpectedControlType(), "Axis");
  // The weaker trigger is chosen at 0. The stronger one replaces it at 0.1 and restarts the wait,
  // which now ends at 0.3: 0.25 is too early, 0.31 is not.
  Set(*pad, "leftTrigger", 0.3f);
  Update();
  now = 0.1;
  Set(*pad, "rightTrigger", 0.9f);
  Update();
  now = 0.25;  // 0.2 s after the first match, but the choice changed at 0.1
  Update();
  EXPECT_EQ(completed, 0);
  now = 0.31;
  Update();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(op->SelectedControl(), &pad->RightTrigger());
  EXPECT_EQ(lift.Binding(0).EffectivePath(), "<Gamepad>/rightTrigger");
}

TEST_F(Rebinding, RefusedWhileTheActionIsEnabled) {
  move->Enable();
  auto op = move->PerformInteractiveRebinding(2);
  // Making the operation is allowed while the action is enabled; only Start() throws. A bad
  // binding index throws already when the operation is made.
  EXPECT_THROW(op->Start(), std::logic_error);
  EXPECT_THROW(move->PerformInteractiveRebinding(9), std::out_of_range);
}

TEST_F(Rebinding, DisposingARunningOperationStopsIt) {
  auto op = Rebind(*move, 2);
  op->Dispose();
  Key("k", true);
  Update();
  now = 1.0;
  Update();
  // Disposing counts as neither completing nor cancelling, so no callback runs.
  EXPECT_EQ(completed + canceled, 0);
  EXPECT_FALSE(move->Binding(2).overridePath.has_value());
}

TEST_F(Rebinding, ACandidateOnARemovedDeviceIsForgotten) {
  InputAction& lift = *asset->FindAction("MoveLeftVertically");
  auto op = Rebind(lift, 0);
  Set(*pad, "leftTrigger", 1.0f);
  Update();
  Input().RemoveDevice(*pad);
  // The device is gone, so the fixture's pointer to it is cleared too.
  pad = nullptr;
  // Well past the 0.2 s wait, when the trigger would have been bound had the candidate been kept.
  now = 1.0;
  Update();
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(op->SelectedControl(), nullptr);
}

TEST_F(Rebinding, DestroyingTheAssetStopsItsRebinding) {
  auto op = Rebind(*move, 2);
  // The test still holds the operation, which thus outlives the action it was rebinding.
  asset.reset();
  Key("k", true);
  Update();
  now = 1.0;
  Update();
  EXPECT_FALSE(op->Completed());
  EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace engine::testing
