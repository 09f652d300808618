#include "game/input/authoring/TouchAuthoring.h"

#include <cctype>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/input/ControlsPageOpener.h"
#include "game/input/ControlsSettings.h"
#include "game/input/FeetTouchJoystickArc.h"
#include "game/input/FeetTouchJoystickCircular.h"
#include "game/input/FeetTouchJoystickSquare.h"
#include "game/input/GamepadMouse.h"
#include "game/input/InputControllers.h"
#include "game/input/KeyEmulation.h"
#include "game/input/KeyEmulator.h"
#include "game/input/TouchButton.h"
#include "game/input/TouchControlsToggle.h"
#include "game/input/TouchControlsUI.h"
#include "game/input/TouchLabReadout.h"
#include "game/input/authoring/UiPieces.h"
#include "game/puppet/AgentCamera.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/authoring/PuppetAuthoring.h"

namespace Varnholt::Strideon::Authoring {

namespace {

using namespace UiPieces;
using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;
using Gameplay::Controls::FeetTouchJoystickSquare;
using Gameplay::Controls::TouchButton;

const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kPanel{0.1f, 0.11f, 0.14f, 0.94f};
const Vec4 kRow{0.22f, 0.26f, 0.34f, 1};
const Vec4 kAccent{0.3f, 0.5f, 0.9f, 1};
// The on-screen controls: translucent at rest, warm while held.
const Vec4 kControlNormal{1, 1, 1, 0.45f};
const Vec4 kControlHeld{1, 0.78f, 0.25f, 0.95f};
const Vec4 kAreaColor{0.3f, 0.33f, 0.4f, 0.4f};
const Vec4 kHighlight{1, 0.85f, 0.3f, 0.9f};

// A canvas root scaled from 1280 x 720, made inactive so that nothing runs while it is
// built; Arm switches it on for the file without running its hooks.
ui::RectTransform& CanvasRoot(engine::Scene* scene, const std::string& name, int order) {
  GameObject* go = GameObject::Create(name, scene);
  go->SetActive(false);
  ui::RectTransform& rt = ui::RectTransform::Ensure(*go);
  go->AddComponent<ui::Canvas>()->SortingOrder = order;
  go->AddComponent<ui::CanvasScaler>();
  rt.SetSizeDelta({1280, 720});
  return rt;
}

GameObject* Arm(GameObject* go) {
  go->SetConstructing(true);
  go->SetActive(true);
  return go;
}

// "MoveLeftHorizontally" -> "Move Left Horizontally".
std::string Title(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (i && std::isupper(static_cast<unsigned char>(name[i])) && !std::isupper(static_cast<unsigned char>(name[i - 1])))
      out += ' ';
    out += name[i];
  }
  return out;
}

// A touch button on `rt`, its picture on `picture` (default: `rt` itself).
TouchButton& MakeTouchButton(ui::RectTransform& rt, const char* sprite, ui::RectTransform* picture = nullptr) {
  ui::Image& img = Picture(picture ? *picture : rt, sprite, kControlNormal);
  auto* b = rt.GetGameObject().AddComponent<TouchButton>();
  b->Graphic = &img;
  b->NormalColor = kControlNormal;
  b->HighlightedColor = kControlHeld;
  return *b;
}

struct TouchControlsParts {
  GameObject* root = nullptr;      // the canvas, with the layer
  GameObject* controls = nullptr;  // what the last-used device shows or hides
  FeetTouchJoystickSquare* left = nullptr;
  FeetTouchJoystickSquare* right = nullptr;
  TouchButton* walk = nullptr;
  TouchButton* rotateLeft = nullptr;
  TouchButton* rotateRight = nullptr;
  TouchButton* align = nullptr;
};

// One foot's joystick: the sensitive area (with the component), the joystick area
// inside it and the handle, its rest point 50 units below the area's centre.
FeetTouchJoystickSquare& MakeJoystick(const std::string& side, ui::RectTransform& panel, float x,
                                      std::vector<engine::Ref<ui::Graphic>>& graphics) {
  ui::RectTransform& sensitive = Place(side + "Joystick", &panel, {0, 0}, {0.5f, 0}, {x, 0}, {420, 280});
  ui::RectTransform& area = Place(side + "JoystickArea", &sensitive, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 200});
  ui::Image& frame = Picture(area, "frame", kAreaColor, ui::ImageType::Sliced);
  frame.RaycastTarget = false;
  graphics.push_back(&frame);
  ui::RectTransform& handle = Place(side + "Handle", &area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -50}, {84, 84});
  ui::Image& knob = Picture(handle, "circle", kControlNormal);
  knob.RaycastTarget = false;
  auto* j = sensitive.GetGameObject().AddComponent<FeetTouchJoystickSquare>();
  j->SensitiveArea = &sensitive;
  j->JoystickArea = &area;
  j->Handle = &handle;
  j->HandleGraphic = &knob;
  j->NormalColor = kControlNormal;
  j->HighlightedColor = kControlHeld;
  return *j;
}

TouchControlsParts BuildTouchControls(engine::Scene* scene) {
  TouchControlsParts p;
  ui::RectTransform& canvas = CanvasRoot(scene, "TouchControls", 10);
  p.root = &canvas.GetGameObject();
  ui::RectTransform& controls = Fill("Controls", &canvas);
  p.controls = &controls.GetGameObject();
  auto* layer = p.root->AddComponent<UI::TouchControlsUI>();

  // The joystick panel along the bottom edge, slid down out of view while hidden.
  ui::RectTransform& panel = Place("JoystickPanel", &controls, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1280, 280});
  p.left = &MakeJoystick("Left", panel, 230, layer->JoysticksGraphics);
  p.right = &MakeJoystick("Right", panel, 1050, layer->JoysticksGraphics);
  p.left->OtherJoystick = p.right->SensitiveArea;
  p.right->OtherJoystick = p.left->SensitiveArea;
  layer->Joysticks = {p.left, p.right};
  layer->JoysticksTransform = &panel;
  layer->Scalers.push_back(p.left->SensitiveArea);
  layer->Scalers.push_back(p.right->SensitiveArea);

  // The walk button at the bottom centre, the panel's toggle above it.
  ui::RectTransform& walk = Place("WalkButton", &controls, {0.5f, 0}, {0.5f, 0.5f}, {0, 140}, {170, 170});
  p.walk = &MakeTouchButton(walk, "ring");
  Caption(Fill("Label", &walk), "WALK", 26, kWhite);
  // The toggle turns upside down while the panel is shown; its arrow points up at rest.
  ui::RectTransform& toggle = Place("JoysticksToggle", &controls, {0.5f, 0}, {0.5f, 0.5f}, {0, 345}, {72, 72});
  ui::RectTransform& arrow = Fill("Arrow", &toggle);
  arrow.SetLocalEulerAngles({0, 0, 90});
  layer->JoysticksToggleButton = &MakeTouchButton(toggle, "arrow", &arrow);
  layer->SingleButtonWalk = p.walk;
  layer->Scalers.push_back(&walk);
  layer->Scalers.push_back(&toggle);

  // The camera's buttons at the sides: turn left and right, align behind the puppet.
  struct Side {
    const char* name;
    const char* label;
    Vec2 anchor, position;
    float rotation;
    TouchButton** out;
  };
  const Side sides[] = {{"RotateLeftButton", "", {0, 0.5f}, {90, 80}, 180, &p.rotateLeft},
                        {"RotateRightButton", "", {1, 0.5f}, {-90, 80}, 0, &p.rotateRight},
                        {"AlignCameraButton", "ALIGN", {1, 0.5f}, {-90, 220}, 0, &p.align}};
  for (const Side& s : sides) {
    ui::RectTransform& rt = Place(s.name, &controls, s.anchor, {0.5f, 0.5f}, s.position, {100, 100});
    rt.SetLocalEulerAngles({0, 0, s.rotation});
    *s.out = &MakeTouchButton(rt, *s.label ? "circle" : "arrow");
    if (*s.label) Caption(Fill("Label", &rt), s.label, 20, {0.1f, 0.1f, 0.1f, 1});
    layer->SideButtons.push_back(*s.out);
    layer->SideButtonGraphics.push_back((*s.out)->Graphic);
    layer->Scalers.push_back(&rt);
  }

  // The hints, hidden until their tasks load.
  const char* hints[] = {"Tap WALK again and again to walk", "Drag a joystick up to lift that foot",
                         "The side buttons turn the camera", "Slide the joysticks to steer the feet"};
  engine::Ref<GameObject>* slots[] = {&layer->Hint1, &layer->Hint2, &layer->Hint3, &layer->Hint4};
  std::string* codes[] = {&layer->FirstHintTaskCode, &layer->SecondHintTaskCode, &layer->ThirdHintTaskCode,
                          &layer->FourthHintTaskCode};
  for (int i = 0; i < 4; ++i) {
    ui::RectTransform& hint = Place("Hint" + std::to_string(i + 1), &controls, {0.5f, 0}, {0.5f, 0.5f},
                                    {0, 268}, {620, 50});
    hint.GetGameObject().AddComponent<ui::Image>()->SetColor({0, 0, 0, 0.6f});
    hint.GetGameObject().GetComponent<ui::Image>()->RaycastTarget = false;
    Caption(Fill("Text", &hint, 4), hints[i], 24, kWhite);
    hint.GetGameObject().SetActive(false);
    *slots[i] = &hint.GetGameObject();
    *codes[i] = kTouchHintTasks[i];
  }
  layer->HighlightColor = kHighlight;
  return p;
}

struct ControlsPageParts {
  GameObject* root = nullptr;
  GameObject* screen = nullptr;
  GameObject* popup = nullptr;
  ui::Button* close = nullptr;
  ui::Button* popupClose = nullptr;
  ui::Button* back = nullptr;
};

// A popup row: its title, one rebind button (or four for a composite) and Remove.
// Built at O1: GCC 12 at O2 hands the composite row's second to fourth buttons a position of
// (0, 0) here (a variant of this loop crashes the compiler outright), while O0 and O1 place
// them where the loop says.
[[gnu::optimize("O1")]] UI::UIInputBindingSlot& MakeSlot(const std::string& name, ui::RectTransform& parent, bool composite) {
  const float height = composite ? 110 : 56;
  ui::RectTransform& row = Place(name, &parent, {0, 1}, {0, 1}, {0, 0}, {820, height});
  Picture(row, "white", kRow).RaycastTarget = false;
  row.GetGameObject().AddComponent<ui::LayoutElement>()->Preferred[1] = height;
  auto* slot = row.GetGameObject().AddComponent<UI::UIInputBindingSlot>();
  slot->Composite = composite;
  slot->BindingTitle = &Caption(Place("Title", &row, {0, 1}, {0, 1}, {14, -6}, {150, 44}), "Binding #0", 20, kWhite,
                                ui::TextAnchor::MiddleLeft);
  const char* parts[] = {"Up", "Down", "Left", "Right"};
  for (int k = 0; k < (composite ? 4 : 1); ++k) {
    const float x = 170 + (composite ? (k % 2) * 260.0f : 0);
    const float y = composite ? -6 - (k / 2) * 50.0f : -6;
    ui::RectTransform& button =
        Place(composite ? parts[k] : "Rebind", &row, {0, 1}, {0, 1}, {x, y}, {composite ? 250.0f : 510.0f, 44});
    slot->RebindButtons.push_back(&LabelledButton(button, "", 18, kAccent));
    slot->RebindButtonsTitles.push_back(button.Find("Label")->GetGameObject().GetComponent<ui::Text>());
  }
  ui::RectTransform& remove = Place("Remove", &row, {1, 1}, {1, 1}, {-10, -6}, {110, 44});
  slot->RemoveButton = &LabelledButton(remove, "Remove", 18, {0.7f, 0.25f, 0.25f, 1});
  row.GetGameObject().SetActive(false);
  return *slot;
}

// A vertical list that grows with its rows inside a masked, scrolling viewport.
ui::RectTransform& ScrollList(const std::string& name, ui::RectTransform& parent, Vec2 position, Vec2 size) {
  ui::RectTransform& view = Place(name, &parent, {0, 0}, {0, 0}, position, size);
  Picture(view, "white", {0, 0, 0, 0.25f});
  auto* scroll = view.GetGameObject().AddComponent<ui::ScrollRect>();
  ui::RectTransform& viewport = Fill("Viewport", &view, 4);
  viewport.GetGameObject().AddComponent<ui::RectMask2D>();
  ui::RectTransform& content = ui::RectTransform::Create("Content", &viewport);
  content.SetAnchors({0, 1}, {1, 1}, false);
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  auto* column = content.GetGameObject().AddComponent<ui::VerticalLayoutGroup>();
  column->Spacing = 6;
  column->Pad = {6, 6, 6, 6};
  column->ChildForceExpandHeight = false;
  content.GetGameObject().AddComponent<ui::ContentSizeFitter>()->VerticalFit = ui::FitMode::PreferredSize;
  scroll->Content = &content;
  scroll->Viewport = &viewport;
  return content;
}

ControlsPageParts BuildControlsPage(engine::Scene* scene, engine::Transform* parent) {
  ControlsPageParts p;
  ui::RectTransform* root = nullptr;
  if (parent) {
    root = &Fill("ControlsPage", parent);
  } else {
    GameObject* go = GameObject::Create("ControlsPage", scene);
    go->SetActive(false);
    root = &ui::RectTransform::Ensure(*go);
    root->SetAnchors({0, 0}, {1, 1}, false);
    root->SetSizeDelta({0, 0});
  }
  p.root = &root->GetGameObject();
  Picture(*root, "white", {0, 0, 0, 0.55f});  // takes every pointer behind the page
  auto* settings = p.root->AddComponent<Gameplay::Controls::ControlsSettings>();

  // The page: a row per action of the five maps, grouped by map.
  ui::RectTransform& screen = Place("ControlsScreen", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 640});
  Picture(screen, "frame", kPanel, ui::ImageType::Sliced);
  p.screen = &screen.GetGameObject();
  Caption(Place("Title", &screen, {0, 1}, {0, 1}, {30, -16}, {600, 50}), "<b>Controls</b>", 32, kWhite,
          ui::TextAnchor::MiddleLeft);
  ui::RectTransform& list = ScrollList("Actions", screen, {30, 90}, {840, 470});
  for (auto& [controllerName, controller] : Gameplay::Controls::InputControllers::Controllers()) {
    const std::vector<engine::InputAction*> actions = controller->Actions();
    if (actions.empty()) continue;
    const std::string map = actions.front()->Map().Name();
    ui::RectTransform& header = Place(map + "Header", &list, {0, 1}, {0, 1}, {0, 0}, {820, 40});
    header.GetGameObject().AddComponent<ui::LayoutElement>()->Preferred[1] = 40;
    Caption(header, "<b>" + Title(map) + "</b>", 24, {0.75f, 0.85f, 1, 1}, ui::TextAnchor::MiddleLeft);
    for (engine::InputAction* action : actions) {
      ui::RectTransform& row = Place(action->Name(), &list, {0, 1}, {0, 1}, {0, 0}, {820, 50});
      row.GetGameObject().AddComponent<ui::LayoutElement>()->Preferred[1] = 50;
      ui::Image& frame = Picture(row, "frame", kRow, ui::ImageType::Sliced);
      auto* button = row.GetGameObject().AddComponent<ui::Button>();
      button->TargetGraphic = &frame;
      const std::string title = Title(action->Name());
      Caption(Place("Title", &row, {0, 0}, {0, 0}, {16, 0}, {330, 50}), title, 20, kWhite, ui::TextAnchor::MiddleLeft);
      ui::Text& controls = Caption(Place("Controls", &row, {0, 0}, {0, 0}, {350, 0}, {455, 50}), "", 18,
                                   {0.85f, 0.9f, 0.95f, 1}, ui::TextAnchor::MiddleRight);
      Gameplay::Controls::ControlsSettings::RebindButton entry;
      entry.ActionTitle = title;
      entry.Button = button;
      entry.InputText = &controls;
      entry.Action = controllerName + "/" + action->Name();
      settings->RebindButtons.push_back(entry);
    }
  }
  p.close = &LabelledButton(Place("CloseButton", &screen, {1, 0}, {1, 0}, {-30, 24}, {160, 50}), "Close", 22, kAccent);
  settings->ControlsScreen = p.screen;

  // The bindings popup with its two row templates.
  ui::RectTransform& popup = Place("RebindingPopup", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 640});
  Picture(popup, "frame", kPanel, ui::ImageType::Sliced);
  p.popup = &popup.GetGameObject();
  settings->RebindingPopup = p.popup;
  ui::Text& popupTitle = Caption(Place("Title", &popup, {0, 1}, {0, 1}, {30, -16}, {840, 50}), "", 28, kWhite,
                                 ui::TextAnchor::MiddleLeft);
  settings->RebingingPopupTitle = &popupTitle;
  ui::RectTransform& rows = ScrollList("Bindings", popup, {30, 90}, {840, 470});
  settings->BindingsParent = &rows;
  settings->singleBindingSlotTemplate = &MakeSlot("SingleBindingTemplate", rows, false);
  settings->compositeBindingSlotTemplate = &MakeSlot("CompositeBindingTemplate", rows, true);
  p.back = &LabelledButton(Place("BackButton", &popup, {0, 0}, {0, 0}, {30, 24}, {160, 50}), "Back", 22, kAccent);
  p.popupClose =
      &LabelledButton(Place("CloseButton", &popup, {1, 0}, {1, 0}, {-30, 24}, {160, 50}), "Close", 22, kAccent);
  popup.GetGameObject().SetActive(false);
  return p;
}

std::string TemplateText(GameObject* root) {
  std::string text = ReadableJson(engine::SceneFile::Write({root}));
  engine::DestroyImmediate(root);
  return text;
}

}  // namespace

void AddTouchControls(engine::Scene* scene, GameObject& puppet, GameObject& cameraRig, std::vector<GameObject*>& active,
                      std::vector<GameObject*>& others) {
  // Made at load, before the scene's start-up switches the rest on.
  GameObject* events = GameObject::Create("EventSystem", scene);
  events->SetConstructing(true);
  events->AddComponent<ui::EventSystem>();
  GameObject* mouseObject = GameObject::Create("GamepadMouse", scene);
  mouseObject->SetConstructing(true);
  auto* mouse = mouseObject->AddComponent<Gameplay::Controls::GamepadMouse>();
  // 1.5 screen heights a second at full deflection: two thirds of a second across the
  // screen, a third of a controls row a frame, so the pointer can stop on a row (at 10 it
  // crossed the screen in a tenth of a second and jumped two rows a frame).
  mouse->sensitivity = 1.5f;
  mouse->SetEnabled(false);  // on while the controls page is open
  others.push_back(events);
  others.push_back(mouseObject);

  TouchControlsParts touch = BuildTouchControls(scene);
  touch.controls->SetActive(false);  // until the first touch
  GameObject* toggleObject = GameObject::Create("TouchControlsToggle", scene);
  toggleObject->SetConstructing(true);
  toggleObject->AddComponent<Gameplay::Controls::TouchControlsToggle>()->TouchControls = touch.controls;
  if (auto* loco = puppet.GetComponent<Gameplay::GameAgentLocomotion>()) {
    loco->LeftJoystick = touch.left;
    loco->RightJoystick = touch.right;
    loco->WalkSingleButton = touch.walk;
  }
  if (auto* camera = cameraRig.GetComponent<Gameplay::AgentCamera>()) {
    camera->RotateLeftButton = touch.rotateLeft;
    camera->RotateRightButton = touch.rotateRight;
    camera->AlignCameraButton = touch.align;
  }

  // The controls page over everything, behind F1 and a Controls button at the top right.
  ui::RectTransform& canvas = CanvasRoot(scene, "ControlsCanvas", 20);
  // The 900 x 640 page whole at any aspect (a blend of width and height cut its sides off
  // on a portrait screen, its title and Close on a 2560 x 720 one).
  canvas.GetGameObject().GetComponent<ui::CanvasScaler>()->Match = ui::ScreenMatchMode::Expand;
  ui::RectTransform& open = Place("ControlsButton", &canvas, {1, 1}, {1, 1}, {-16, -16}, {150, 46});
  ControlsPageParts page = BuildControlsPage(scene, &canvas);
  page.root->SetActive(false);
  auto* opener = canvas.GetGameObject().AddComponent<Gameplay::Controls::ControlsPageOpener>();
  opener->OpenButton = &LabelledButton(open, "Controls (F1)", 18, {0.2f, 0.25f, 0.35f, 0.9f});
  opener->Page = page.root;
  opener->ControlsScreen = page.screen;
  opener->Popup = page.popup;
  opener->CloseButton = page.close;
  opener->BackButton = page.back;
  opener->Mouse = mouse;
  // The virtual mouse's cursors, placed by screen pixels: one drawn where no mouse
  // exists, one that follows a drag with the click held.
  ui::RectTransform& fake = Place("FakeCursor", &canvas, {0, 0}, {0.2f, 0.8f}, {0, 0}, {36, 36});
  Picture(fake, "arrow", kWhite).RaycastTarget = false;
  fake.SetLocalEulerAngles({0, 0, 135});
  ui::RectTransform& drag = Place("CursorDrag", &canvas, {0, 0}, {0.5f, 0.5f}, {0, 0}, {30, 30});
  Picture(drag, "circle", kControlHeld).RaycastTarget = false;
  for (ui::RectTransform* c : {&fake, &drag}) c->GetGameObject().SetActive(false);
  mouse->fakeCursor = &fake;
  mouse->cursorDrag = &drag;
  opener->PopupCloseButton = page.popupClose;

  for (GameObject* go : {touch.root, &canvas.GetGameObject()}) {
    go->SetConstructing(true);
    go->SetActive(true);
    active.push_back(go);
  }
  others.push_back(toggleObject);
}

std::vector<std::pair<std::string, std::string>> AuthorTouchTemplates() {
  engine::Scene* scratch = engine::SceneManager::CreateScene("TouchAuthoring");
  std::vector<std::pair<std::string, std::string>> out;
  out.emplace_back("TouchControls", TemplateText(Arm(BuildTouchControls(scratch).root)));
  out.emplace_back("ControlsPage", TemplateText(Arm(BuildControlsPage(scratch, nullptr).root)));
  engine::SceneManager::UnloadScene(scratch);
  return out;
}

std::string AuthorTouchLab() {
  engine::Scene* scratch = engine::SceneManager::CreateScene("TouchLabAuthoring");
  GameObject* cameraObject = GameObject::Create("Camera", scratch);
  cameraObject->SetConstructing(true);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->MainCamera = true;
  camera->ClearFlags = engine::ClearMode::SolidColor;
  camera->BackgroundColor = {0.12f, 0.13f, 0.16f, 1};
  GameObject* events = GameObject::Create("EventSystem", scratch);
  events->SetConstructing(true);
  events->AddComponent<ui::EventSystem>();

  ui::RectTransform& canvas = CanvasRoot(scratch, "TouchLab", 0);
  auto* readout = canvas.GetGameObject().AddComponent<Gameplay::Controls::TouchLabReadout>();
  auto label = [&](const char* name, float x) -> ui::Text& {
    return Caption(Place(name, &canvas, {0, 1}, {0.5f, 1}, {x, -20}, {380, 70}), "", 24, kWhite);
  };

  // The rectangular joystick, left.
  ui::RectTransform& squareRt = Place("Rectangular", &canvas, {0, 0}, {0.5f, 0.5f}, {220, 400}, {320, 320});
  ui::RectTransform& area = Place("Area", &squareRt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 200});
  Picture(area, "frame", kAreaColor, ui::ImageType::Sliced).RaycastTarget = false;
  ui::RectTransform& squareHandle = Place("Handle", &area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -50}, {70, 70});
  auto* square = squareRt.GetGameObject().AddComponent<FeetTouchJoystickSquare>();
  square->SensitiveArea = &squareRt;
  square->JoystickArea = &area;

  // The arc joystick, middle: the arm turns from a pivot near the bottom, pointing up.
  ui::RectTransform& arcRt = Place("Arc", &canvas, {0, 0}, {0.5f, 0}, {640, 200}, {460, 280});
  Picture(arcRt, "frame", kAreaColor, ui::ImageType::Sliced).RaycastTarget = false;
  // The guide's parent turns the arm's yaw into the screen plane: its y axis points out
  // of the canvas (the joystick's forward), its z up the screen.
  GameObject* frame = engine::GameObject::Create("ArmFrame", scratch);
  frame->GetTransform().SetParent(&arcRt, false);
  frame->GetTransform().SetLocalRotation(engine::math::FromEuler(-90, 0, 180));
  GameObject* guide = engine::GameObject::Create("Guide", scratch);
  guide->GetTransform().SetParent(&frame->GetTransform(), false);
  ui::RectTransform& arcHandle = Place("Handle", &arcRt, {0.5f, 0}, {0.5f, 0.5f}, {0, 200}, {70, 70});
  auto* arc = arcRt.GetGameObject().AddComponent<Gameplay::Controls::FeetTouchJoystickArc>();
  arc->Guide = &guide->GetTransform();

  // The circular joystick, right.
  ui::RectTransform& circleRt = Place("Circular", &canvas, {0, 0}, {0.5f, 0.5f}, {1060, 400}, {240, 240});
  Picture(circleRt, "ring", kAreaColor).RaycastTarget = false;
  ui::RectTransform& circleHandle = Place("Handle", &circleRt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70});
  auto* circle = circleRt.GetGameObject().AddComponent<Gameplay::Controls::FeetTouchJoystickCircular>();

  // Each rests in its normal colour and lights up while a finger holds it; the other
  // joysticks are the ones a finger leaving this one slides onto.
  struct Kind {
    Gameplay::Controls::FootJoystick* joystick;
    ui::RectTransform* handle;
    ui::RectTransform* other;
  };
  for (const Kind& k : {Kind{square, &squareHandle, &arcRt}, Kind{arc, &arcHandle, &circleRt},
                        Kind{circle, &circleHandle, &arcRt}}) {
    ui::Image& knob = Picture(*k.handle, "circle", kControlNormal);
    knob.RaycastTarget = false;
    k.joystick->Handle = k.handle;
    k.joystick->HandleGraphic = &knob;
    k.joystick->NormalColor = kControlNormal;
    k.joystick->HighlightedColor = kControlHeld;
    k.joystick->OtherJoystick = k.other;
  }
  readout->Square = square;
  readout->Arc = arc;
  readout->Circular = circle;
  readout->SquareText = &label("RectangularOutput", 220);
  readout->ArcText = &label("ArcOutput", 640);
  readout->CircularText = &label("CircularOutput", 1060);

  // Key emulators along the bottom: Space while the pointer is over it, W from a press
  // until its release, and a second W (two emulators on one key).
  auto* emulation = canvas.GetGameObject().AddComponent<Resources::Scripts::KeyEmulation>();
  using Trigger = Resources::Scripts::KeyEmulator::KeyTriggerType;
  struct Key {
    const char* name;
    const char* label;
    Trigger trigger;
    float x;
  };
  for (const Key& k : {Key{"SpaceOnEnter", "Space (hover)", Trigger::OnEnter, 340},
                       Key{"WOnClick", "W (press)", Trigger::OnClick, 640},
                       Key{"SecondWOnClick", "W again (press)", Trigger::OnClick, 940}}) {
    ui::RectTransform& rt = Place(k.name, &canvas, {0, 0}, {0.5f, 0}, {k.x, 30}, {260, 60});
    Picture(rt, "frame", kAccent, ui::ImageType::Sliced);
    Caption(Fill("Label", &rt), k.label, 22, kWhite);
    auto* e = rt.GetGameObject().AddComponent<Resources::Scripts::KeyEmulator>();
    e->triggerType = k.trigger;
    e->emulatedKeys = {k.trigger == Trigger::OnEnter ? "space" : "w"};
    emulation->emulators.push_back(e);
  }
  readout->Keys = {"space", "w"};
  readout->KeysText = &Caption(Place("KeysOutput", &canvas, {0.5f, 0}, {0.5f, 0}, {0, 100}, {600, 40}), "", 24, kWhite);

  Arm(&canvas.GetGameObject());
  return SceneText(scratch, {}, {cameraObject, events, &canvas.GetGameObject()});
}

}  // namespace Varnholt::Strideon::Authoring
