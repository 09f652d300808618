// Phases of actions driven by injected device states, as a table of cases.
#include <functional>

#include "tests/engine/input/InputFixture.h"

namespace engine::testing {
namespace {

// Declared early because a step takes the fixture by reference, while the fixture in turn needs
// PhaseCase as its parameter type.
class ActionPhases;
using StepFn = std::function<void(ActionPhases&)>;
// One action on the fixture and the exact log lines it must produce. A line is the phase followed
// by x and y to two decimals; an empty list means that nothing may be raised.
struct Step {
  StepFn act;
  std::vector<std::string> expect;
};
struct PhaseCase {
  const char* name;
  const char* action;  // in the feet asset, or "TriggerButton" (a Button action on the left trigger)
  std::vector<Step> steps;
};

class ActionPhases : public InputFixture, public ::testing::WithParamInterface<PhaseCase> {
 public:
  void SetUp() override {
    InputFixture::SetUp();
    asset = InputActionAsset::FromJson(ReadInputTestFile("feet.json"));
    // The extra map adds a Button action on the same trigger that drives the Value action
    // MoveLeftVertically, so the two types can be compared on equal input.
    InputActionMap& extra = asset->AddActionMap("Extra");
    extra.AddAction("TriggerButton", InputActionType::Button);
    InputBinding b;
    b.path = "<Gamepad>/leftTrigger";
    b.action = "TriggerButton";
    extra.AddBinding(b);
  }
  // Looks the action up by the case's name on each call and throws if the name is misspelled in
  // the table.
  InputAction& Action() { return *asset->FindAction(GetParam().action, true); }
  std::unique_ptr<InputActionAsset> asset;
};

// Shorthands for the steps.
StepFn Enable() { return [](ActionPhases& f) { f.Action().Enable(); }; }
StepFn Disable() { return [](ActionPhases& f) { f.Action().Disable(); }; }
StepFn UpdateOnly() { return [](ActionPhases& f) { f.Update(); }; }
// Injects the state and then updates, since callbacks come out of the update. Enable() and
// Disable() do not update, so a case that needs one adds UpdateOnly().
StepFn StickTo(float x, float y) {
  return [=](ActionPhases& f) { f.Stick(true, Vec2(x, y)); f.Update(); };
}
StepFn KeyTo(const char* key, bool down) {
  return [=](ActionPhases& f) { f.Key(key, down); f.Update(); };
}
StepFn TriggerTo(float v) {
  return [=](ActionPhases& f) { f.Set(*f.pad, "leftTrigger", v); f.Update(); };
}
// Makes one step out of two, so the log is compared once after both have run. The functions are
// captured by copy because the arguments are temporaries that are gone when the step runs.
StepFn Then(StepFn a, StepFn b) {
  return [=](ActionPhases& f) { a(f); b(f); };
}

// Dead zone 0.125..0.925: raw 0.5 reads (0.5 - 0.125) / 0.8 = 0.47.
const PhaseCase kCases[] = {
    {"Stick", "MoveLeftHorizontally",
     {{Then(Enable(), UpdateOnly()), {}},
      {StickTo(0.05f, 0.0f), {}},  // inside the dead zone
      {StickTo(0.5f, 0.0f), {"started 0.47,0.00", "performed 0.47,0.00"}},
      {StickTo(1.0f, 0.0f), {"performed 1.00,0.00"}},
      {StickTo(0.0f, 1.0f), {"performed 0.00,1.00"}},
      {StickTo(0.0f, 0.0f), {"canceled 0.00,0.00"}}}},
    {"WasdComposite", "MoveLeftHorizontally",
     {{Then(Enable(), UpdateOnly()), {}},
      {KeyTo("w", true), {"started 0.00,1.00", "performed 0.00,1.00"}},
      {KeyTo("d", true), {"performed 0.71,0.71"}},
      {KeyTo("w", false), {"performed 1.00,0.00"}},
      {KeyTo("a", true), {"canceled 0.00,0.00"}},  // left and right cancel out: at rest
      {KeyTo("d", false), {"started -1.00,0.00", "performed -1.00,0.00"}},
      {KeyTo("a", false), {"canceled 0.00,0.00"}}}},
    {"TriggerValue", "MoveLeftVertically",
     {{Then(Enable(), UpdateOnly()), {}},
      {TriggerTo(0.3f), {"started 0.30,0.00", "performed 0.30,0.00"}},
      {TriggerTo(0.8f), {"performed 0.80,0.00"}},
      {TriggerTo(0.0f), {"canceled 0.00,0.00"}}}},
    {"TriggerButton", "TriggerButton",
     {{Then(Enable(), UpdateOnly()), {}},
      {TriggerTo(0.3f), {"started 0.30,0.00"}},
      {TriggerTo(0.8f), {"performed 0.80,0.00"}},
      {TriggerTo(0.4f), {}},  // still above the release point
      {TriggerTo(0.2f), {"canceled 0.20,0.00"}},
      {TriggerTo(0.0f), {}}}},
    {"InitialStateCheckOnEnable", "MoveLeftHorizontally",
     {{StickTo(1.0f, 0.0f), {}},  // held while the action is disabled
      {Enable(), {}},             // nothing until the next update
      {UpdateOnly(), {"started 1.00,0.00", "performed 1.00,0.00"}},
      {UpdateOnly(), {}}}},
    {"HeldKeyDoesNotTriggerButtonWithoutCheck", "TriggerButton",
     {{TriggerTo(1.0f), {}},
      {Then(Enable(), UpdateOnly()), {}},
      {TriggerTo(0.0f), {}},
      {TriggerTo(1.0f), {"started 1.00,0.00", "performed 1.00,0.00"}}}},
    {"DisablingWhileHeld", "MoveLeftVertically",
     {{Then(Enable(), UpdateOnly()), {}},
      {KeyTo("leftShift", true), {"started 1.00,0.00", "performed 1.00,0.00"}},
      {Disable(), {"canceled 0.00,0.00"}},
      {KeyTo("leftShift", false), {}},
      {KeyTo("leftShift", true), {}}}},
    {"StrongestBindingWins", "MoveLeftHorizontally",
     {{Then(Enable(), UpdateOnly()), {}},
      {StickTo(0.5f, 0.0f), {"started 0.47,0.00", "performed 0.47,0.00"}},
      {KeyTo("s", true), {"performed 0.00,-1.00"}},  // the key is stronger
      {StickTo(0.6f, 0.0f), {}},                      // the weaker stick changes: no effect
      {KeyTo("s", false), {"performed 0.59,0.00"}},   // back to the stick
      {StickTo(0.0f, 0.0f), {"canceled 0.00,0.00"}}}},
    {"SingleButtonStepReactsToNothing", "SingleButtonStep",
     {{Then(Enable(), UpdateOnly()), {}},
      {KeyTo("space", true), {}},
      {Then(TriggerTo(1.0f), StickTo(1.0f, 1.0f)), {}}}},
};

// Plays a case's steps in order on one fixture, so each step starts from the state the last one
// left. For the button, 0.3 starts it, 0.8 performs, 0.4 raises nothing and 0.2 cancels: the press
// point lies between 0.3 and 0.8, the release point between 0.2 and 0.4. Keys w and d together
// give (1, 1), scaled to length one as 0.71,0.71.
TEST_P(ActionPhases, FollowInjectedStates) {
  // Attached before the first step, so callbacks raised by enabling would be caught too.
  PhaseLog log(Action());
  int i = 0;
  for (const Step& step : GetParam().steps) {
    step.act(*this);
    // Take() also empties the log, so each step is compared with its own lines. A mismatch does
    // not stop the loop, and the step number tells which one failed.
    EXPECT_EQ(log.Take(), step.expect) << "step " << i;
    ++i;
  }
}

INSTANTIATE_TEST_SUITE_P(Input, ActionPhases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ActionQueries : public InputFixture {};

TEST_F(ActionQueries, PressedAndThisFrameFollowThePressPoint) {
  auto asset = InputActionAsset::FromJson(ReadInputTestFile("feet.json"));
  InputAction& lift = *asset->FindAction("Feet/MoveLeftVertically", true);
  lift.Enable();
  Update();
  Set(*pad, "leftTrigger", 0.6f);
  Update();
  EXPECT_TRUE(lift.IsPressed());
  EXPECT_TRUE(lift.WasPressedThisFrame());
  EXPECT_FLOAT_EQ(lift.ReadValue<float>(), 0.6f);
  EXPECT_EQ(lift.ActiveControl(), &pad->LeftTrigger());
  // No new input arrives here. The press persists, but the this-frame flag lasts for a single
  // update.
  Update();
  EXPECT_TRUE(lift.IsPressed());
  EXPECT_FALSE(lift.WasPressedThisFrame());
  // 0.2 is below the release point but not at rest. The press ends, yet a Value action stays in
  // progress, which is why the phase below is Started and not Waiting.
  Set(*pad, "leftTrigger", 0.2f);
  Update();
  EXPECT_FALSE(lift.IsPressed());
  EXPECT_TRUE(lift.WasReleasedThisFrame());
  EXPECT_EQ(lift.Phase(), InputActionPhase::Started);
}

TEST_F(ActionQueries, PassThroughPerformsOnEveryChangeOfEveryControl) {
  InputActionMap map("Any");
  map.AddAction("Buttons", InputActionType::PassThrough);
  for (const char* p : {"<Gamepad>/buttonSouth", "<Gamepad>/buttonEast"}) {
    InputBinding b;
    b.path = p;
    b.action = "Buttons";
    map.AddBinding(b);
  }
  InputAction& a = *map.FindAction("Buttons");
  PhaseLog log(a);
  map.Enable();
  Update();
  Set(*pad, "buttonSouth", 1.0f);
  Update();
  Set(*pad, "buttonEast", 1.0f);
  Update();
  Set(*pad, "buttonSouth", 0.0f);
  Update();
  // The last entry is zero although buttonEast is still held: a PassThrough action reports the
  // control that changed and does not pick the strongest one.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"performed 1.00,0.00", "performed 1.00,0.00",
                                                  "performed 0.00,0.00"}));
  map.Disable();
  EXPECT_EQ(log.Take(), std::vector<std::string>{"canceled 0.00,0.00"});
}

TEST_F(ActionQueries, AHandlerThatDisablesItsActionStopsTheRaise) {
  auto asset = InputActionAsset::FromJson(ReadInputTestFile("feet.json"));
  InputAction& move = *asset->FindAction("MoveLeftHorizontally", true);
  int performed = 0;
  // The two keys share an object and differ in the tag, which keeps the handlers distinct.
  move.started.Add(InputHandlerKey::Tagged(this, nullptr),
                   [&](const InputAction::CallbackContext&) { move.Disable(); });
  move.performed.Add(InputHandlerKey::Tagged(this, &performed),
                     [&](const InputAction::CallbackContext&) { ++performed; });
  move.Enable();
  Key("w", true);
  Update();
  // The press would raise started and then performed. Disabling inside the first must keep the
  // second from being raised.
  EXPECT_EQ(performed, 0);
  EXPECT_FALSE(move.Enabled());
  // The key is still down, but a disabled action reads as zero.
  EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(0.0f));
}

TEST_F(ActionQueries, RemovingTheDeviceCancelsWhatItDrove) {
  auto asset = InputActionAsset::FromJson(ReadInputTestFile("feet.json"));
  InputAction& move = *asset->FindAction("MoveLeftHorizontally", true);
  PhaseLog log(move);
  move.Enable();
  Stick(true, Vec2(1.0f, 0.0f));
  Update();
  // Discards the lines from the press, leaving the log empty for the removal.
  log.Take();
  // The cancel is raised by the removal itself, since the log is read before the next update.
  Input().RemoveDevice(*pad);
  // The fixture's pointer must not be used for a device that has been removed.
  pad = nullptr;
  EXPECT_EQ(log.Take(), std::vector<std::string>{"canceled 0.00,0.00"});
  Update();
  EXPECT_TRUE(log.Take().empty());
}

}  // namespace
}  // namespace engine::testing
