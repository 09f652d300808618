// The feet map's phases from injected device states, through the shared controller
// that the locomotion gets from the registry.
#include <functional>

#include "game/input/FeetController.h"
#include "tests/game/input/ControlsFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {
namespace {

// Plays tables of injected device states against one feet action at a time and compares the phases
// it raises. A case names the action and its steps; each step changes some input and lists the
// exact phases expected from it, an empty list meaning none. Steps are functions that take the
// fixture, so the table can be built before a fixture exists, which is why the class is declared
// ahead of them. One recorder stays attached to the action and is emptied after each step.
class FeetActionPhases;
using StepFn = std::function<void(FeetActionPhases&)>;
struct Step {
  StepFn act;
  std::vector<std::string> expect;
};
struct PhaseCase {
  const char* name;
  const char* action;
  std::vector<Step> steps;
};

class FeetActionPhases : public ControlsFixture, public ::testing::WithParamInterface<PhaseCase> {
 public:
  FeetActions Feet() {
    return InputControllers::GetController<FeetController>("FeetController").FeetMap();
  }
  engine::InputAction& Action() { return *Feet().Get().FindAction(GetParam().action, true); }
};

// Enabling raises nothing by itself: with the right trigger already held at 0.6, started and
// performed come at the next update. Pair it with UpdateOnly to get past that first check.
StepFn EnableMap() {
  return [](FeetActionPhases& f) { f.Feet().Enable(); };
}
// No update here, because the disabling itself cancels a held action at once.
StepFn DisableMap() {
  return [](FeetActionPhases& f) { f.Feet().Disable(); };
}
StepFn UpdateOnly() {
  return [](FeetActionPhases& f) { f.Update(); };
}
// The value passes the stick's dead zone: raw 0.5 gives (0.5 - 0.125) / (0.925 - 0.125) = 0.47,
// while raw 0.05 lies below 0.125 and raises nothing.
StepFn StickTo(bool left, float x, float y) {
  return [=](FeetActionPhases& f) {
    f.Stick(left, engine::Vec2(x, y));
    f.Update();
  };
}
// Keys drive the composites as directions of length 1: W and D together read 0.71,0.71, and
// opposite keys cancel out. The pointer is captured, not the text, so the name must live as long
// as the table, as a literal does.
StepFn KeyTo(const char* key, bool down) {
  return [=](FeetActionPhases& f) {
    f.Key(key, down);
    f.Update();
  };
}
StepFn PadTo(const char* control, float v) {
  return [=](FeetActionPhases& f) {
    f.Set(*f.pad, control, v);
    f.Update();
  };
}
// Each part keeps its own update, and the phases of both land in one step's list. With S, A and D
// held, letting go of S cancels and letting go of D then starts again at -1.00,0.00: three
// entries.
StepFn Then(StepFn a, StepFn b) {
  return [=](FeetActionPhases& f) {
    a(f);
    b(f);
  };
}
StepFn Assign(int binding, const char* path) {
  return [=](FeetActionPhases& f) { f.Action().ApplyBindingOverride(binding, path); };
}

// Sticks have a radial dead zone 0.125..0.925: raw 0.5 reads 0.47.
const PhaseCase kCases[] = {
    {"LeftStick", "MoveLeftHorizontally",
     {{Then(EnableMap(), UpdateOnly()), {}},
      {StickTo(true, 0.05f, 0.0f), {}},
      {StickTo(true, 0.5f, 0.0f), {"started 0.47,0.00", "performed 0.47,0.00"}},
      {StickTo(true, 0.0f, -1.0f), {"performed 0.00,-1.00"}},
      {StickTo(false, 1.0f, 0.0f), {}},  // the other stick belongs to the other foot
      {StickTo(true, 0.0f, 0.0f), {"canceled 0.00,0.00"}}}},
    {"RightStick", "MoveRightHorizontally",
     {{Then(EnableMap(), UpdateOnly()), {}},
      {StickTo(true, 1.0f, 0.0f), {}},
      {StickTo(false, 0.0f, 1.0f), {"started 0.00,1.00", "performed 0.00,1.00"}},
      {StickTo(false, 0.0f, 0.0f), {"canceled 0.00,0.00"}}}},
    {"WasdComposite", "MoveLeftHorizontally",
     {{Then(EnableMap(), UpdateOnly()), {}},
      {KeyTo("w", true), {"started 0.00,1.00", "performed 0.00,1.00"}},
      {KeyTo("d", true), {"performed 0.71,0.71"}},
      {KeyTo("w", false), {"performed 1.00,0.00"}},
      {KeyTo("s", true), {"performed 0.71,-0.71"}},
      {KeyTo("a", true), {"performed 0.00,-1.00"}},  // left and right cancel out
      {Then(KeyTo("s", false), KeyTo("d", false)), {"canceled 0.00,0.00", "started -1.00,0.00", "performed -1.00,0.00"}},
      {KeyTo("a", false), {"canceled 0.00,0.00"}}}},
    {"RightFootKeys", "MoveRightHorizontally",
     {{Then(EnableMap(), UpdateOnly()), {}},
      {KeyTo("w", true), {}},
      {KeyTo("p", true), {"started 0.00,1.00", "performed 0.00,1.00"}},
      {KeyTo("p", false), {"canceled 0.00,0.00"}},
      {KeyTo("semicolon", true), {"started 0.00,-1.00", "performed 0.00,-1.00"}},
      {KeyTo("l", true), {"performed -0.71,-0.71"}},
      {Then(KeyTo("semicolon", false), KeyTo("l", false)), {"performed -1.00,0.00", "canceled 0.00,0.00"}},
      {KeyTo("quote", true), {"started 1.00,0.00", "performed 1.00,0.00"}}}},
    {"LeftTrigger", "MoveLeftVertically",
     {{Then(EnableMap(), UpdateOnly()), {}},
      {PadTo("rightTrigger", 1.0f), {}},
      {PadTo("leftTrigger", 0.3f), {"started 0.30,0.00", "performed 0.30,0.00"}},
      {PadTo("leftTrigger", 0.8f), {"performed 0.80,0.00"}},
      {PadTo("leftTrigger", 0.0f), {"canceled 0.00,0.00"}}}},
    {"RightShift", "MoveRightVertically",
     {{Then(EnableMap(), UpdateOnly()), {}},
      {KeyTo("leftShift", true), {}},
      {KeyTo("rightShift", true), {"started 1.00,0.00", "performed 1.00,0.00"}},
      {KeyTo("rightShift", false), {"canceled 0.00,0.00"}}}},
    {"InitialStateCheckOnEnable", "MoveRightVertically",
     {{PadTo("rightTrigger", 0.6f), {}},  // held while the map is off
      {EnableMap(), {}},                  // nothing before the next update
      {UpdateOnly(), {"started 0.60,0.00", "performed 0.60,0.00"}},
      {UpdateOnly(), {}}}},
    {"DisablingWhileHeld", "MoveLeftHorizontally",
     {{Then(EnableMap(), UpdateOnly()), {}},
      {KeyTo("a", true), {"started -1.00,0.00", "performed -1.00,0.00"}},
      {DisableMap(), {"canceled 0.00,0.00"}},
      {KeyTo("a", false), {}},
      {KeyTo("a", true), {}}}},
    {"StrongestBindingWins", "MoveLeftVertically",
     {{Then(EnableMap(), UpdateOnly()), {}},
      {PadTo("leftTrigger", 0.4f), {"started 0.40,0.00", "performed 0.40,0.00"}},
      {KeyTo("leftShift", true), {"performed 1.00,0.00"}},
      {PadTo("leftTrigger", 0.5f), {}},  // the weaker binding changes: no effect
      {KeyTo("leftShift", false), {"performed 0.50,0.00"}},
      {PadTo("leftTrigger", 0.0f), {"canceled 0.00,0.00"}}}},
    {"WalkButtonReactsOnlyOnceAssigned", "SingleButtonStep",
     {{Then(EnableMap(), UpdateOnly()), {}},
      {KeyTo("space", true), {}},
      {Then(PadTo("buttonSouth", 1.0f), PadTo("rightTrigger", 1.0f)), {}},
      {Then(KeyTo("space", false), PadTo("buttonSouth", 0.0f)), {}},
      {Then(Assign(1, "<Keyboard>/space"), UpdateOnly()), {}},
      {KeyTo("space", true), {"started 1.00,0.00", "performed 1.00,0.00"}},
      {KeyTo("space", false), {"canceled 0.00,0.00"}}}},
};

TEST_P(FeetActionPhases, FollowInjectedStates) {
  // Attached before the first step runs, so a phase raised by enabling the map would be caught
  // too.
  PhaseRecorder log(Action());
  int i = 0;
  for (const Step& step : GetParam().steps) {
    step.act(*this);
    // A mismatch does not stop the loop: the step is reported by its index, counted from 0, and
    // the later ones still run.
    EXPECT_EQ(log.Take(), step.expect) << "step " << i;
    ++i;
  }
}

// The case name becomes the end of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Feet, FeetActionPhases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
