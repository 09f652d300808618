// Display strings of bindings.
#include "tests/engine/input/InputFixture.h"

namespace engine::testing {
namespace {

// Each test gets its own asset, so the overrides applied in one do not show up in another's
// strings.
class BindingDisplay : public InputFixture {
 public:
  void SetUp() override {
    InputFixture::SetUp();
    asset = InputActionAsset::FromJson(ReadInputTestFile("feet.json"));
  }
  std::unique_ptr<InputActionAsset> asset;
};

TEST_F(BindingDisplay, EveryBindingOfTheFeetMap) {
  struct Row {
    const char* action;
    int index;
    const char* text;
  };
  // Index 1 stands for a whole composite and the indexes after it for its parts. The parts are
  // stored as up, down, left, right (W, S, A, D), but the composite is shown as up, left, down,
  // right, hence W/A/S/D.
  const Row rows[] = {
      {"MoveLeftHorizontally", 0, "Left Stick"},
      {"MoveLeftHorizontally", 1, "W/A/S/D"},
      {"MoveLeftHorizontally", 2, "W"},
      {"MoveLeftHorizontally", 3, "S"},
      {"MoveLeftHorizontally", 4, "A"},
      {"MoveLeftHorizontally", 5, "D"},
      {"MoveRightHorizontally", 0, "Right Stick"},
      {"MoveRightHorizontally", 1, "P/L/;/'"},
      {"MoveLeftVertically", 0, "Left Trigger"},
      {"MoveLeftVertically", 1, "Left Shift"},
      {"MoveRightVertically", 0, "Right Trigger"},
      {"MoveRightVertically", 1, "Right Shift"},
      {"SingleButtonStep", 0, "[Unassigned]"},
      {"SingleButtonStep", 1, "[Unassigned]"},
      {"SingleButtonStep", 2, "[Unassigned]"},
  };
  BindingDisplayOptions options;
  // Asks for full names; by default the left stick is shown as "LS".
  options.dontUseShortDisplayNames = true;
  options.unassigned = "[Unassigned]";
  for (const Row& r : rows)
    EXPECT_EQ(asset->FindAction(r.action)->GetBindingDisplayString(r.index, options), r.text)
        << r.action << " #" << r.index;
}

TEST_F(BindingDisplay, WholeActionsJoinTheirBindings) {
  BindingDisplayOptions options;
  options.dontUseShortDisplayNames = true;
  options.unassigned = "[Unassigned]";
  EXPECT_EQ(asset->FindAction("MoveLeftHorizontally")->GetBindingDisplayString(options),
            "Left Stick | W/A/S/D");
  // Three unassigned bindings give the placeholder once, not three times joined by bars.
  EXPECT_EQ(asset->FindAction("SingleButtonStep")->GetBindingDisplayString(options), "[Unassigned]");
  // Without the option there is no placeholder, and the result is empty.
  EXPECT_EQ(asset->FindAction("SingleButtonStep")->GetBindingDisplayString(), "");
}

TEST_F(BindingDisplay, OptionsShortNamesDeviceAndOverrides) {
  InputAction& move = *asset->FindAction("MoveLeftHorizontally");
  EXPECT_EQ(move.GetBindingDisplayString(0), "LS");
  BindingDisplayOptions withDevice;
  withDevice.dontUseShortDisplayNames = true;
  withDevice.dontOmitDevice = true;
  EXPECT_EQ(move.GetBindingDisplayString(2, withDevice), "W [Keyboard]");

  // Index 2 is the "up" part, so the override also changes the first piece of the composite at
  // index 1.
  move.ApplyBindingOverride(2, "<Keyboard>/upArrow");
  EXPECT_EQ(move.GetBindingDisplayString(1), "Up Arrow/A/S/D");
  BindingDisplayOptions stored;
  // Reads the stored paths instead, so W returns while the override remains in place.
  stored.ignoreOverrides = true;
  EXPECT_EQ(move.GetBindingDisplayString(1, stored), "W/A/S/D");
  move.ApplyBindingOverride(0, "<Gamepad>/dpad/left");
  // A control nested in another is shown with its parent's name in front.
  EXPECT_EQ(move.GetBindingDisplayString(0), "D-Pad Left");
}

}  // namespace
}  // namespace engine::testing
