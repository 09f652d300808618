// The five controllers as built from their assets: maps, actions, bindings and
// control schemes as the saved overrides expect them, every binding reaching a
// real control and showing a display string, and the map accessors.

#include "game/input/CameraController.h"
#include "game/input/FeetController.h"
#include "game/input/MouseController.h"
#include "game/input/TimeAttackController.h"
#include "game/input/VideoPlayerController.h"
#include "tests/game/input/ControlsFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {
namespace {

using engine::InputAction;
using engine::InputBinding;

class ControllerAssets : public ControlsFixture {
 public:
  // Narrows the registry's entry to InputController, which exposes the asset and map. Throws when
  // the name is unknown or the entry is of another type, since a null can't be returned as a
  // reference.
  static InputController& Controller(const std::string& name) {
    auto* c = dynamic_cast<InputController*>(InputControllers::TryGetController(name));
    if (!c) throw std::runtime_error("no controller " + name);
    return *c;
  }
  // Presses (1) or releases (0) the device control a binding path names.
  void Press(const std::string& path, float value) {
    // Splits at the first slash only: "<Gamepad>/dpad/up" gives "<Gamepad>" and "dpad/up", so a
    // nested control keeps its own path. The path must contain a slash.
    auto slash = path.find('/');
    std::string device = path.substr(0, slash), control = path.substr(slash + 1);
    if (control == "ctrl") control = "leftCtrl";  // either key; press one of them
    // Every device but the keyboard is taken as the gamepad, so a mouse path doesn't belong here.
    // The cast gives both branches a common type, as Keyboard and Gamepad are separate device
    // classes.
    Set(device == "<Keyboard>" ? static_cast<engine::InputDevice&>(*keyboard) : *pad, control, value);
    // The queued value takes effect in this update, so each press or release gets a frame of its
    // own and the this-frame checks of the callers hold.
    Update();
  }
};

// What one asset must contain. The lists are compared whole, so their order counts as much as
// their content.
struct AssetCase {
  const char* asset;
  const char* map;
  const char* mapId;
  std::vector<std::string> actions;
  std::vector<std::string> schemes;
  // Counts a composite and each of its parts separately: a stick plus a four-key composite makes 1
  // + 1 + 4 = 6.
  int bindings;
  // In binding order: stored overrides are keyed by them.
  std::vector<std::string> bindingIds;
};

// The ids must stay as they are, since a stored override whose id no longer matches would lose its
// binding. Scheme order differs between assets: TimeAttackController puts the keyboard first, the
// other two-scheme assets the gamepad.
const AssetCase kAssets[] = {
    {"FeetController", "Feet", "5edef225-8724-4880-b08c-be4471bca9e4",
     {"MoveLeftHorizontally", "MoveLeftVertically", "MoveRightHorizontally", "MoveRightVertically",
      "SingleButtonStep"},
     {"Gamepad", "Keyboard & Mouse"}, 19,
     {"a43dc01d-0e97-4e4c-9d1c-ea9d23576334", "598fdd0c-e6f5-44fb-8fc0-ed72b401169d",
      "591f0988-e98d-47b4-805a-142a66d94bf8", "b9e55a49-1c6e-4987-9314-992571804438",
      "badeb9ae-5e1e-48c1-b728-42575aef95aa", "060e5c82-c3b7-4892-838b-96daefc0addf",
      "36c680c6-22a0-4411-85ea-44f4a9f48dfa", "ac6789de-60f9-42d6-8880-b13e34c5bb92",
      "48c16b84-3c18-4309-a1e3-03b218e7eb00", "796adce0-9e79-4af6-99a8-31885f184d88",
      "d6b6b4a2-8576-4310-a1b9-a132fe3f39d3", "0476bb4c-4fd3-4a61-9ace-268271132c0c",
      "767e6b07-97c3-4c3b-a670-565cadadd2ad", "95167c6b-a578-4245-a3d3-a4f88bb75521",
      "094c0ab6-8003-43fc-9bdd-5c0cc02ff1d8", "75879f1c-dcac-4e1a-8d77-36421fb91098",
      "5321cf02-f37f-41b4-be59-7b4a5a92356a", "a4926771-3e36-403e-9eef-e7b3b3a0a769",
      "952a82f3-86a7-4919-8fa6-0d558346b7bd"}},
    {"CameraController", "Camera", "bc16fa4a-a151-4498-9243-ea396d679495",
     {"RotateLeft", "RotateRight", "AlignCamera"}, {"Gamepad", "Keyboard & Mouse"}, 6,
     {"f1e27044-2e4f-4f66-befe-fc06d669d551", "27754e4a-c3ab-4500-829c-4883d427cb02",
      "10e919c6-5cf9-419f-b80b-8beb1433d1b2", "9c5f3caa-f378-4fd8-815b-78fb65ff9e7a",
      "b2d020e1-fce0-41f2-9612-89c3e38128c4", "4319cc26-0593-452b-a1b5-c5c1deeb5c79"}},
    {"MouseController", "Mouse", "8c95bb8e-c542-4237-b010-a66a0742b7b8",
     {"MoveCursor", "CursorClick"}, {"Gamepad"}, 4,
     {"07462688-4824-48c2-976b-80fd0ada79ff", "ad48576b-9a2c-42ed-b10f-e10f496b029c",
      "0cf75fc4-dcb5-4f59-a2ab-5de87be2596f", "b8f6b9ee-8aca-42d7-b374-b8591aa79099"}},
    {"VideoPlayerController", "Player", "a2e75dae-91a1-4d75-9927-75a52e628082",
     {"PlayPause", "SkipPrevious", "SkipNext", "Fullscreen", "Repeat"}, {"Gamepad", "Keyboard & Mouse"}, 11,
     {"2b9ff042-4bf5-40fd-a2f3-f3779e6130e3", "cb86687f-2374-4c08-9a7c-b37c944321e4",
      "6ba73790-012f-4968-8f7d-82245765ba6a", "929958cf-3be1-4d46-a6cb-feef5d9993aa",
      "ac82d9f7-290b-4944-9160-aa0a5acba3f9", "97adb63a-66ad-47d2-8745-783fb22dc2c5",
      "2818dedc-77cc-48f4-8cdc-52107937cbfa", "d805b630-6278-4664-9094-e3f86dd8147a",
      "289cbb04-4d77-477e-a97b-417b1109970a", "847caa31-f625-4f9b-a80b-57b3f8f5e2ba",
      "d20a9e31-d0c7-41c4-a114-d46d0f2f032c"}},
    {"TimeAttackController", "TimeAttack", "1f319c5f-d200-4e9a-8b90-ccd2ca104909",
     {"PreviousLevel", "NextLevel", "QuickRestart", "ShowLeaderboard", "SelectLevel"},
     {"Keyboard & Mouse", "Gamepad"}, 10,
     {"e477489f-f086-49ed-830d-a28f1f445d11", "23db740b-c011-4311-b532-b06c1b8df5ad",
      "f203cfd8-0062-46e3-97c4-1e2e082ddcbd", "c3838c20-d475-49a7-a597-732bee1a7d8b",
      "d60ba1ed-0edf-4494-bd0d-50a97ecc37ce", "9a803421-5977-46b9-8ba3-4025de9bd738",
      "973cde1f-6d6e-46cf-a1fc-7d3044c9f6cb", "9c8118a8-90b7-40ff-ab83-047a8f7f2c93",
      "589cbe73-3081-4509-9f06-9c1f6d97dae3", "8a699999-f5c9-419e-be67-bb22c44a278f"}},
};

TEST_F(ControllerAssets, MapsActionsAndBindingsHaveTheirShape) {
  for (const AssetCase& c : kAssets) {
    SCOPED_TRACE(c.asset);
    InputController& controller = Controller(c.asset);
    EXPECT_EQ(controller.Asset().Name(), c.asset);
    ASSERT_EQ(controller.Asset().Maps().size(), 1u);
    EXPECT_EQ(controller.Map().Name(), c.map);
    EXPECT_EQ(controller.Map().Id(), c.mapId);
    EXPECT_FALSE(controller.Map().Enabled());

    std::vector<std::string> actions;
    for (InputAction* a : controller.Actions()) {
      actions.push_back(a->Name());
      // Compares two booleans, so it holds both ways: value actions want the initial check and the
      // others must not.
      EXPECT_EQ(a->WantsInitialStateCheck(), a->Type() == engine::InputActionType::Value) << a->Name();
    }
    EXPECT_EQ(actions, c.actions);

    std::vector<std::string> schemes;
    for (const auto& s : controller.Asset().ControlSchemes()) {
      schemes.push_back(s.name);
      EXPECT_EQ(s.bindingGroup, s.name);
    }
    EXPECT_EQ(schemes, c.schemes);

    std::vector<InputBinding> bindings = controller.bindings();
    EXPECT_EQ(static_cast<int>(bindings.size()), c.bindings);
    std::vector<std::string> ids;
    // Walks the flat list, in which a composite sits directly before its parts. Parts are checked
    // from their composite; on their own turn only the id, interactions and processors are looked
    // at.
    for (size_t i = 0; i < bindings.size(); ++i) {
      const InputBinding& b = bindings[i];
      ids.push_back(b.id);
      EXPECT_EQ(b.interactions, "");
      EXPECT_EQ(b.processors, "");
      if (b.isComposite) {
        // A composite has empty groups and is followed by exactly its four parts.
        EXPECT_EQ(b.name, "2D Vector");
        EXPECT_EQ(b.path, "2DVector");
        EXPECT_EQ(b.groups, "");
        // The last part is at i + 4 and must be inside the list: a composite at 1 in a list of 6
        // passes with 5 <= 5. ASSERT ends the test before the loop below could read past the end.
        ASSERT_LE(i + 4, bindings.size() - 1);
        const char* parts[] = {"up", "down", "left", "right"};
        for (int p = 0; p < 4; ++p) {
          EXPECT_TRUE(bindings[i + 1 + p].isPartOfComposite);
          EXPECT_EQ(bindings[i + 1 + p].name, parts[p]);
          EXPECT_EQ(bindings[i + 1 + p].action, b.action);
        }
        // A fifth part would sit here. There is nothing to check when the composite's parts end
        // the list.
        if (i + 5 < bindings.size()) {
          EXPECT_FALSE(bindings[i + 5].isPartOfComposite);
        }
      } else if (!b.isPartOfComposite) {
        EXPECT_EQ(b.name, "");
      }
    }
    EXPECT_EQ(ids, c.bindingIds);
  }
}

TEST_F(ControllerAssets, HorizontalFootActionsAreStickThenCompositeThenParts) {
  FeetActions feet = InputControllers::GetController<FeetController>("FeetController").FeetMap();
  struct Row {
    InputAction& action;
    std::vector<std::string> paths;
  };
  // The composite's parts run up, down, left, right, so w, s, a, d and p, semicolon, l, quote.
  // Positions matter, as bindings are addressed by index within their action.
  const Row rows[] = {
      {feet.MoveLeftHorizontally(),
       {"<Gamepad>/leftStick", "2DVector", "<Keyboard>/w", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d"}},
      {feet.MoveRightHorizontally(),
       {"<Gamepad>/rightStick", "2DVector", "<Keyboard>/p", "<Keyboard>/semicolon", "<Keyboard>/l",
        "<Keyboard>/quote"}},
  };
  for (const Row& r : rows) {
    std::vector<std::string> paths;
    for (const InputBinding& b : r.action.Bindings()) paths.push_back(b.path);
    EXPECT_EQ(paths, r.paths) << r.action.Name();
    EXPECT_TRUE(r.action.Binding(1).isComposite);
  }
  EXPECT_EQ(feet.SingleButtonStep().BindingCount(), 3);
}

// Every path names a control of a keyboard, mouse or gamepad, and every binding has
// a display string: the control's name, or "[Unassigned]" where there is no path.
TEST_F(ControllerAssets, EveryBindingReachesAControlAndHasADisplayString) {
  engine::BindingDisplayOptions options;
  options.dontUseShortDisplayNames = true;
  options.unassigned = "[Unassigned]";
  int unassigned = 0;
  for (auto& [name, collection] : InputControllers::Controllers()) {
    for (InputAction* a : collection->Actions()) {
      for (int i = 0; i < a->BindingCount(); ++i) {
        const InputBinding& b = a->Binding(i);
        SCOPED_TRACE(name + " " + a->Name() + " #" + std::to_string(i) + " " + b.path);
        std::string text = a->GetBindingDisplayString(i, options);
        if (b.path.empty()) {
          EXPECT_EQ(text, "[Unassigned]");
          ++unassigned;
          continue;
        }
        EXPECT_FALSE(text.empty());
        // A '<' would mean that the raw path had come through instead of a control name.
        EXPECT_EQ(text.find('<'), std::string::npos) << text;
        EXPECT_NE(text, "[Unassigned]");
        // A composite's path, "2DVector", names a kind of composite and not a device control, so
        // there is nothing to find.
        if (!b.isComposite) {
          EXPECT_FALSE(engine::InputSystem::Get().FindControls(b.path).empty());
        }
      }
    }
  }
  EXPECT_EQ(unassigned, 3);  // the walk button's three bindings
}

TEST_F(ControllerAssets, DisplayStringsOfTheUnusualBindings) {
  engine::BindingDisplayOptions options;
  options.dontUseShortDisplayNames = true;
  options.unassigned = "[Unassigned]";
  struct Row {
    const char* asset;
    const char* action;
    const char* text;
  };
  // Bindings are joined with " | ". A composite shows its parts as up, left, down, right, though
  // they are stored as up, down, left, right: p, semicolon, l, quote reads P/L/;/'. The three
  // unassigned bindings of SingleButtonStep collapse into one "[Unassigned]".
  const Row rows[] = {
      {"FeetController", "MoveRightHorizontally", "Right Stick | P/L/;/'"},
      {"FeetController", "SingleButtonStep", "[Unassigned]"},
      {"CameraController", "RotateLeft", "Right Shoulder | Right Alt"},
      {"CameraController", "RotateRight", "Left Shoulder | Left Alt"},
      {"MouseController", "MoveCursor", "Left Stick | Right Stick | D-Pad"},
      {"VideoPlayerController", "PlayPause", "Start | Space | Escape"},
      {"TimeAttackController", "QuickRestart", "D-Pad Down | Down Arrow"},
  };
  // Passing true makes an unknown action throw instead of returning a null that would be
  // dereferenced.
  for (const Row& r : rows)
    EXPECT_EQ(Controller(r.asset).FindAction(r.action, true)->GetBindingDisplayString(options), r.text)
        << r.asset << " " << r.action;
}

// Each plain binding of every button action drives its action, with only that
// action's map enabled.
TEST_F(ControllerAssets, EveryButtonBindingPressesItsAction) {
  for (auto& [name, collection] : InputControllers::Controllers()) {
    InputController& controller = Controller(name);
    // Enabled before the first press, with an update between, so the press is seen as a change.
    controller.Map().Enable();
    Update();
    for (InputAction* a : controller.Actions()) {
      if (a->Type() != engine::InputActionType::Button) continue;
      for (int i = 0; i < a->BindingCount(); ++i) {
        const std::string& path = a->Binding(i).path;
        if (path.empty()) continue;
        SCOPED_TRACE(name + " " + a->Name() + " " + path);
        Press(path, 1.0f);
        EXPECT_TRUE(a->WasPerformedThisFrame());
        EXPECT_TRUE(a->IsPressed());
        // Released before the next binding is tried, or the action would still be held and the
        // next press would not be a new one.
        Press(path, 0.0f);
        EXPECT_TRUE(a->WasReleasedThisFrame());
      }
    }
    // Switched off again so the next controller is tested with its own map alone.
    controller.Map().Disable();
  }
}

TEST_F(ControllerAssets, MapsSharingAControlAreIndependent) {
  CameraActions camera = InputControllers::GetController<CameraController>("CameraController").CameraMap();
  MouseActions mouseMap = InputControllers::GetController<MouseController>("MouseController").MouseMap();
  camera.Enable();
  Update();
  // Only the camera's map is on, so the press must reach AlignCamera and leave the mouse map's
  // action and its enabled state untouched.
  Press("<Gamepad>/buttonSouth", 1.0f);
  EXPECT_TRUE(camera.AlignCamera().IsPressed());
  EXPECT_FALSE(mouseMap.CursorClick().IsPressed());
  EXPECT_FALSE(mouseMap.Enabled());
}

TEST_F(ControllerAssets, CursorFollowsTheDpadAsAVector) {
  MouseActions m = InputControllers::GetController<MouseController>("MouseController").MouseMap();
  m.Enable();
  Update();
  // Each Press changes one control, so up is still held when left goes down. The two make (-1, 1),
  // scaled to length 1: 1 / sqrt(2) = 0.7071 on each axis.
  Press("<Gamepad>/dpad/up", 1.0f);
  Press("<Gamepad>/dpad/left", 1.0f);
  engine::Vec2 v = m.MoveCursor().ReadValue<engine::Vec2>();
  EXPECT_NEAR(v.x, -0.7071f, 1e-3f);
  EXPECT_NEAR(v.y, 0.7071f, 1e-3f);
}

TEST_F(ControllerAssets, AccessorsShareTheControllersActions) {
  FeetController& feet = InputControllers::GetController<FeetController>("FeetController");
  FeetActions first = feet.FeetMap();
  FeetActions second = feet.FeetMap();
  // Addresses are compared: the two accessors are separate variables, but the actions and the map
  // behind them must be the same objects.
  EXPECT_EQ(&first.Controller(), &second.Controller());
  EXPECT_EQ(&first.MoveLeftHorizontally(), &second.MoveLeftHorizontally());
  EXPECT_EQ(&first.SingleButtonStep(), &second.SingleButtonStep());
  EXPECT_EQ(&first.Get(), &feet.Map());
  EXPECT_EQ(feet.FindAction("MoveLeftHorizontally", false), &first.MoveLeftHorizontally());
  // An action is also found by its own id, which isn't one of the binding ids in kAssets.
  EXPECT_EQ(feet.FindAction("048a0ad8-802b-4b91-8030-81e516acb000"), &first.MoveLeftHorizontally());
  EXPECT_EQ(feet.FindAction("Jump", false), nullptr);
  EXPECT_ANY_THROW(feet.FindAction("Jump", true));

  // Enabled state belongs to the shared map, so switching it through one accessor shows in the
  // other.
  first.Enable();
  EXPECT_TRUE(second.Enabled());
  EXPECT_TRUE(second.MoveRightVertically().Enabled());
  second.Disable();
  EXPECT_FALSE(first.Enabled());
}

TEST_F(ControllerAssets, FindBindingByMask) {
  FeetController& feet = InputControllers::GetController<FeetController>("FeetController");
  InputBinding mask;
  // Only the path is set, so nothing else narrows the match. MoveLeftHorizontally holds the stick
  // at 0, the composite at 1, then w 2, s 3, a 4, d 5.
  mask.path = "<Keyboard>/d";
  InputAction* action = nullptr;
  EXPECT_EQ(feet.FindBinding(mask, action), 5);
  EXPECT_EQ(action, &feet.FeetMap().MoveLeftHorizontally());
  mask.path = "<Keyboard>/f12";
  // A miss also clears the out parameter, which still held the action of the previous call.
  EXPECT_EQ(feet.FindBinding(mask, action), -1);
  EXPECT_EQ(action, nullptr);
}

TEST_F(ControllerAssets, TimeAttackSwitchesItsWholeAsset) {
  TimeAttackController& ta = InputControllers::GetController<TimeAttackController>("TimeAttackController");
  ta.Enable();
  for (InputAction* a : ta.Actions()) EXPECT_TRUE(a->Enabled()) << a->Name();
  ta.Disable();
  for (InputAction* a : ta.Actions()) EXPECT_FALSE(a->Enabled()) << a->Name();
}

TEST_F(ControllerAssets, DisposeEmptiesTheController) {
  FeetController feet;  // one of its own: the registry's lives for the process
  // Enabled first, so Dispose has to deal with a live map.
  feet.FeetMap().Enable();
  feet.Dispose();
  EXPECT_TRUE(feet.Disposed());
  EXPECT_TRUE(feet.Actions().empty());
  EXPECT_TRUE(feet.bindings().empty());
  // Without the second argument a missing action gives null, not an exception, while the map
  // accessor throws for the same action.
  EXPECT_EQ(feet.FindAction("MoveLeftHorizontally"), nullptr);
  EXPECT_ANY_THROW(feet.FeetMap().MoveLeftHorizontally());
  Update();  // the input system no longer knows its actions
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
