// The controller registry: the five shared controllers, and the player's binding
// overrides kept in the "controls" preference.
#include <nlohmann/json.hpp>

#include "engine/prefs/Preferences.h"
#include "game/input/CameraController.h"
#include "game/input/FeetController.h"
#include "game/input/MouseController.h"
#include "game/input/TimeAttackController.h"
#include "game/input/VideoPlayerController.h"
#include "tests/game/input/ControlsFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {
namespace {

using engine::Preferences;
using nlohmann::json;

// Binding ids of the feet and camera maps.
constexpr const char* kLeftStick = "a43dc01d-0e97-4e4c-9d1c-ea9d23576334";
// Index 2 of MoveLeftHorizontally: the "up" part of the key composite whose head is index 1. The
// tests address a binding by index, the stored text by this id, so the two must keep pointing at
// the same binding.
constexpr const char* kKeyW = "591f0988-e98d-47b4-805a-142a66d94bf8";
// Index 5 of the same action, the last of the composite's four parts.
constexpr const char* kKeyD = "060e5c82-c3b7-4892-838b-96daefc0addf";
constexpr const char* kRotateLeftPad = "f1e27044-2e4f-4f66-befe-fc06d669d551";

// Builds the text one controller stores when it has a single override. It is compared string for
// string with the saved member, so it has to match the compact dump exactly. The order of the
// fields above does not matter, since json sorts object keys.
std::string Override(const std::string& action, const std::string& id, const std::string& path) {
  json entry = {{"action", action}, {"id", id}, {"path", path}, {"interactions", ""}, {"processors", ""}};
  return json{{"bindings", json::array({entry})}}.dump();
}
// What a controller with nothing rebound serialises to. In the preference it is a JSON string
// inside the outer object, not a nested object.
const std::string kNoOverrides = R"({"bindings":[]})";

// The helpers look the controller up in the static registry on each call and keep no pointer.
// After a Reset or a SetController they therefore reach the current instance, whereas a reference
// taken earlier still names the previous one.
class InputControllersTest : public ControlsFixture {
 public:
  static FeetController& Feet() { return InputControllers::GetController<FeetController>("FeetController"); }
  static CameraController& Camera() {
    return InputControllers::GetController<CameraController>("CameraController");
  }
  static engine::InputAction& LeftFoot() { return Feet().FeetMap().MoveLeftHorizontally(); }
  static engine::InputAction& RotateLeft() { return Camera().CameraMap().RotateLeft(); }
  static void Store(const json& value) { Preferences::SetString("controls", value.dump()); }
  // Parses only the outer object. Each member is itself a string of JSON and needs a second parse
  // before its bindings can be read.
  static json Stored() { return json::parse(Preferences::GetString("controls")); }
};

TEST_F(InputControllersTest, HoldsTheFiveControllersInOrder) {
  std::vector<std::string> names;
  // The registry is walked as a sequence of name and controller pairs, so this compares the order
  // as well as the names.
  for (auto& [name, c] : InputControllers::Controllers()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"FeetController", "CameraController", "MouseController",
                                             "VideoPlayerController", "TimeAttackController"}));
  // The cast gives null both for an unknown name and for a controller of another type, so each
  // line checks the name and the type behind it.
  EXPECT_NE(dynamic_cast<FeetController*>(InputControllers::TryGetController("FeetController")), nullptr);
  EXPECT_NE(dynamic_cast<CameraController*>(InputControllers::TryGetController("CameraController")), nullptr);
  EXPECT_NE(dynamic_cast<MouseController*>(InputControllers::TryGetController("MouseController")), nullptr);
  EXPECT_NE(dynamic_cast<VideoPlayerController*>(InputControllers::TryGetController("VideoPlayerController")),
            nullptr);
  EXPECT_NE(dynamic_cast<TimeAttackController*>(InputControllers::TryGetController("TimeAttackController")),
            nullptr);
}

TEST_F(InputControllersTest, GetControllerSharesOneInstance) {
  FeetController& a = Feet();
  EXPECT_EQ(&a, &Feet());
  EXPECT_EQ(&a, InputControllers::TryGetController("FeetController"));
  // TryGetController only looks: an unknown name gives null, where GetController would make the
  // controller.
  EXPECT_EQ(InputControllers::TryGetController("NoSuchController"), nullptr);
}

TEST_F(InputControllersTest, GetControllerMakesWhatIsMissingAndRejectsTheWrongType) {
  // The name exists but holds another type, so the call throws. It must not replace the entry or
  // add a second one, hence the count of five afterwards.
  EXPECT_THROW(InputControllers::GetController<CameraController>("FeetController"), engine::Error);
  EXPECT_EQ(InputControllers::Controllers().size(), 5u);

  // The name is just a key and need not match the type. A missing one gets a new instance of the
  // requested type, appended after the existing entries.
  FeetController& extra = InputControllers::GetController<FeetController>("SpareFeet");
  EXPECT_NE(&extra, &Feet());
  EXPECT_EQ(InputControllers::TryGetController("SpareFeet"), &extra);
  EXPECT_EQ(InputControllers::Controllers().back().first, "SpareFeet");
}

TEST_F(InputControllersTest, SetControllerReplacesButKeepsTheOldOneAlive) {
  FeetController& old = Feet();
  // Ownership moves into the registry, and the returned reference is the new instance. The entry
  // is replaced in its place: FeetController is still first and the count is still five.
  IInputActionCollection& fresh = InputControllers::SetController("FeetController", std::make_unique<FeetController>());
  EXPECT_NE(&fresh, &old);
  EXPECT_EQ(&Feet(), &fresh);
  EXPECT_EQ(InputControllers::Controllers().size(), 5u);
  EXPECT_EQ(InputControllers::Controllers().front().first, "FeetController");
  // A consumer still holding the old one can use it safely.
  old.FeetMap().Enable();
  Key("w", true);
  Update();
  // W is bound to the "up" part of the composite, so the replaced controller still reads (0, 1)
  // once its own map is enabled.
  EXPECT_EQ(old.FeetMap().MoveLeftHorizontally().ReadValue<engine::Vec2>(), engine::Vec2(0.0f, 1.0f));
  EXPECT_THROW(InputControllers::SetController("X", nullptr), engine::Error);
}

TEST_F(InputControllersTest, WithoutThePreferenceLoadingChangesNothingAndSavingWritesEveryController) {
  // An override that exists only in memory. With no preference to read, loading must neither clear
  // it nor create the key.
  LeftFoot().ApplyBindingOverride(0, "<Gamepad>/rightStick");
  InputControllers::LoadBindingOverrides();
  EXPECT_EQ(LeftFoot().Binding(0).EffectivePath(), "<Gamepad>/rightStick");
  EXPECT_FALSE(Preferences::HasKey("controls"));

  LeftFoot().RemoveBindingOverride(0);
  InputControllers::SaveBindingOverrides();
  std::string text = Preferences::GetString("controls");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // Controllers without overrides are written too, each with an empty list, so a saved preference
  // has a member for every registered controller.
  EXPECT_EQ(json::parse(text), json({{"FeetController", kNoOverrides},
                                     {"CameraController", kNoOverrides},
                                     {"MouseController", kNoOverrides},
                                     {"VideoPlayerController", kNoOverrides},
                                     {"TimeAttackController", kNoOverrides}}));
}

// Rebind, save, start afresh (a new process), load: the same bindings drive the actions.
TEST_F(InputControllersTest, OverridesRoundTripThroughThePreference) {
  LeftFoot().ApplyBindingOverride(2, "<Keyboard>/i");  // composite part "up"
  RotateLeft().ApplyBindingOverride(0, "<Gamepad>/buttonNorth");
  Feet().FeetMap().SingleButtonStep().ApplyBindingOverride(1, "<Keyboard>/space");
  // An empty path is an override in its own right, not the absence of one. It is saved as an
  // entry, which is why the feet list below has three, and it displays as unassigned.
  Feet().FeetMap().MoveLeftVertically().ApplyBindingOverride(0, "");  // unbound on purpose
  InputControllers::SaveBindingOverrides();
  std::string saved = Preferences::GetString("controls");

  json feet = json::parse(Stored()["FeetController"].get<std::string>());
  ASSERT_EQ(feet["bindings"].size(), 3u);
  // The entry names its action as map/action and its binding by id. The index 2 used to apply the
  // override is not stored.
  EXPECT_EQ(feet["bindings"][0], json({{"action", "Feet/MoveLeftHorizontally"},
                                       {"id", kKeyW},
                                       {"path", "<Keyboard>/i"},
                                       {"interactions", ""},
                                       {"processors", ""}}));
  EXPECT_EQ(Stored()["CameraController"], Override("Camera/RotateLeft", kRotateLeftPad, "<Gamepad>/buttonNorth"));

  // Drops the overrides held in memory, as the default W on the next line shows. What is read
  // after the load can then come only from the preference.
  InputControllers::Reset();
  EXPECT_EQ(LeftFoot().Binding(2).EffectivePath(), "<Keyboard>/w");
  InputControllers::LoadBindingOverrides();
  EXPECT_EQ(LeftFoot().Binding(2).EffectivePath(), "<Keyboard>/i");
  EXPECT_EQ(LeftFoot().Binding(2).path, "<Keyboard>/w");  // the asset's own path stays
  EXPECT_EQ(RotateLeft().Binding(0).EffectivePath(), "<Gamepad>/buttonNorth");

  engine::BindingDisplayOptions options;
  options.dontUseShortDisplayNames = true;
  options.unassigned = "[Unassigned]";
  EXPECT_EQ(Feet().FeetMap().SingleButtonStep().GetBindingDisplayString(1, options), "Space");
  EXPECT_EQ(Feet().FeetMap().MoveLeftVertically().GetBindingDisplayString(0, options), "[Unassigned]");
  EXPECT_EQ(LeftFoot().GetBindingDisplayString(1, options), "I/A/S/D");

  Feet().FeetMap().Enable();
  Update();
  Key("w", true);
  Update();
  EXPECT_EQ(LeftFoot().ReadValue<engine::Vec2>(), engine::Vec2(0.0f));
  Key("i", true);
  Update();
  EXPECT_EQ(LeftFoot().ReadValue<engine::Vec2>(), engine::Vec2(0.0f, 1.0f));

  InputControllers::SaveBindingOverrides();
  // Saving straight after a load gives the identical text, so repeated load and save cycles
  // neither reorder nor drop entries.
  EXPECT_EQ(Preferences::GetString("controls"), saved);
}

TEST_F(InputControllersTest, UnregisteredMembersAreKeptAndOnlyRegisteredOnesApplied) {
  // Its action and id belong to no registered controller. The text is carried along as an opaque
  // string and compared whole.
  const std::string gone = Override("Old/Thing", "0000", "<Keyboard>/x");
  Store({{"RetiredController", gone},
         {"FeetController", Override("Feet/MoveLeftHorizontally", kKeyD, "<Keyboard>/rightArrow")}});
  RotateLeft().ApplyBindingOverride(1, "<Keyboard>/q");  // no stored member: stays

  InputControllers::LoadBindingOverrides();
  EXPECT_EQ(LeftFoot().Binding(5).EffectivePath(), "<Keyboard>/rightArrow");
  EXPECT_EQ(RotateLeft().Binding(1).EffectivePath(), "<Keyboard>/q");
  EXPECT_EQ(InputControllers::BindingOverrides().at("RetiredController"), gone);

  InputControllers::SaveBindingOverrides();
  json stored = Stored();
  // The five registered controllers plus the retired member that was carried over.
  EXPECT_EQ(stored.size(), 6u);
  EXPECT_EQ(stored["RetiredController"], gone);
  EXPECT_EQ(stored["CameraController"],
            Override("Camera/RotateLeft", "27754e4a-c3ab-4500-829c-4883d427cb02", "<Keyboard>/q"));
}

TEST_F(InputControllersTest, LoadingRemovesOverridesTheStoredTextDoesNotList) {
  LeftFoot().ApplyBindingOverride(0, "<Gamepad>/rightStick");
  Store({{"FeetController", Override("Feet/MoveLeftHorizontally", kKeyD, "<Keyboard>/rightArrow")}});
  InputControllers::LoadBindingOverrides();
  // A stored member is the complete list for its controller. It names only the binding at index 5,
  // so the override at index 0 goes. A controller with no member at all keeps its overrides.
  EXPECT_FALSE(LeftFoot().Binding(0).HasOverrides());
  EXPECT_EQ(LeftFoot().Binding(5).EffectivePath(), "<Keyboard>/rightArrow");
}

// The settings page may save before the virtual mouse ever loaded: the stored
// bindings stay, with what was rebound since start-up on top.
TEST_F(InputControllersTest, SavingBeforeAnyLoadKeepsTheStoredOverrides) {
  const std::string gone = Override("Old/Thing", "0000", "<Keyboard>/x");
  json feetStored = {{"bindings",
                      {{{"action", "Feet/MoveLeftHorizontally"}, {"id", kKeyD}, {"path", "<Keyboard>/k"},
                        {"interactions", ""}, {"processors", ""}},
                       {{"action", "Feet/MoveLeftHorizontally"}, {"id", kLeftStick}, {"path", "<Gamepad>/dpad"},
                        {"interactions", ""}, {"processors", ""}}}}};
  Store({{"FeetController", feetStored.dump()},
         {"CameraController", Override("Camera/RotateLeft", kRotateLeftPad, "<Gamepad>/buttonNorth")},
         {"RetiredController", gone}});
  LeftFoot().ApplyBindingOverride(0, "<Gamepad>/rightStick");  // the same binding as a stored one: this wins
  LeftFoot().ApplyBindingOverride(2, "<Keyboard>/i");

  // With no load before it, saving first takes in the stored overrides. The checks below show that
  // this changes the live actions too: index 5 and the camera binding take their stored paths,
  // while index 0 keeps the newer rightStick over the stored dpad.
  InputControllers::SaveBindingOverrides();

  EXPECT_EQ(LeftFoot().Binding(0).EffectivePath(), "<Gamepad>/rightStick");
  EXPECT_EQ(LeftFoot().Binding(2).EffectivePath(), "<Keyboard>/i");
  EXPECT_EQ(LeftFoot().Binding(5).EffectivePath(), "<Keyboard>/k");
  EXPECT_EQ(RotateLeft().Binding(0).EffectivePath(), "<Gamepad>/buttonNorth");
  json stored = Stored();
  EXPECT_EQ(stored.size(), 6u);
  EXPECT_EQ(stored["RetiredController"], gone);
  EXPECT_EQ(stored["CameraController"], Override("Camera/RotateLeft", kRotateLeftPad, "<Gamepad>/buttonNorth"));
  // Collected by binding id, so the comparison does not depend on the order in which the entries
  // are written.
  std::map<std::string, std::string> feet;
  json feetSaved = json::parse(stored["FeetController"].get<std::string>());
  for (const json& e : feetSaved["bindings"])
    feet[e["id"]] = e["path"];
  EXPECT_EQ(feet, (std::map<std::string, std::string>{
                      {kLeftStick, "<Gamepad>/rightStick"}, {kKeyW, "<Keyboard>/i"}, {kKeyD, "<Keyboard>/k"}}));

  // A later load (the virtual mouse coming up) finds what the controllers hold.
  InputControllers::LoadBindingOverrides();
  EXPECT_EQ(LeftFoot().Binding(0).EffectivePath(), "<Gamepad>/rightStick");
  EXPECT_EQ(LeftFoot().Binding(5).EffectivePath(), "<Keyboard>/k");
}

TEST_F(InputControllersTest, AnUnreadableStoredValueIsIgnored) {
  // Text that does not parse, and text that parses to the wrong shape: an array instead of an
  // object, or a member that is not a string. In each case the whole value is ignored.
  const char* bad[] = {"not json", "[1, 2]", R"({"FeetController": 3})", ""};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Each round starts from fresh controllers, because the save at the end of the previous round
    // has already touched the registry.
    InputControllers::Reset();
    LeftFoot().ApplyBindingOverride(0, "<Gamepad>/rightStick");
    Preferences::SetString("controls", text);
    engine::LogCapture log;
    InputControllers::LoadBindingOverrides();
    EXPECT_EQ(LeftFoot().Binding(0).EffectivePath(), "<Gamepad>/rightStick");
    // The capture is made anew for each text, so this demands exactly one warning per load.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

    InputControllers::SaveBindingOverrides();  // replaces it with a readable value
    EXPECT_EQ(Stored()["FeetController"],
              Override("Feet/MoveLeftHorizontally", kLeftStick, "<Gamepad>/rightStick"));
  }
}

TEST_F(InputControllersTest, AControllersRejectedTextLeavesItAsItWas) {
  LeftFoot().ApplyBindingOverride(0, "<Gamepad>/rightStick");
  // The outer object is valid but this member's own text is cut short. Failure is handled per
  // controller: the feet keep the override they had, the camera's member is still applied, and the
  // log names the controller that was refused.
  Store({{"FeetController", "{\"bindings\": ["},
         {"CameraController", Override("Camera/RotateLeft", kRotateLeftPad, "<Gamepad>/buttonNorth")}});
  engine::LogCapture log;
  InputControllers::LoadBindingOverrides();
  EXPECT_EQ(LeftFoot().Binding(0).EffectivePath(), "<Gamepad>/rightStick");
  EXPECT_EQ(RotateLeft().Binding(0).EffectivePath(), "<Gamepad>/buttonNorth");
  EXPECT_TRUE(log.Contains("FeetController"));
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
