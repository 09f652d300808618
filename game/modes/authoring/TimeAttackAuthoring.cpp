#include "game/modes/authoring/TimeAttackAuthoring.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Layers.h"
#include "game/core/SceneTextIds.h"
#include "game/input/GamepadMouse.h"
#include "game/input/TouchButton.h"
#include "game/input/authoring/UiPieces.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/MusicPlayer.h"
#include "game/modes/ReplayManager.h"
#include "game/modes/TimeAttackManager.h"
#include "game/modes/authoring/DesktopSprites.h"
#include "game/modes/authoring/IconTouchButton.h"
#include "game/modes/authoring/MusicTrackList.h"
#include "game/puppet/Character.h"
#include "game/puppet/ConfigurableJointWrapper.h"
#include "game/puppet/FastIKFabrik.h"
#include "game/puppet/PuppetPoseControl.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/puppet/authoring/PuppetBuilder.h"
#include "game/puppet/authoring/SkeletonDescription.h"
#include "game/ui/menu/LeaderboardPanel.h"
#include "game/ui/menu/SignInDialog.h"
#include "game/ui/rows/UILeaderboardSlot.h"
#include "game/ui/rows/UITaskSelectSlot.h"
#include "game/ui/widgets/DefaultButton.h"

namespace Varnholt::Strideon::Authoring {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;
using namespace UiPieces;
using Gameplay::Managers::ReplayManager;
using Gameplay::Managers::TimeAttackManager;

constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kDim{0.72f, 0.76f, 0.85f, 1};
constexpr Vec4 kPanel{0.1f, 0.12f, 0.16f, 0.96f};
constexpr Vec4 kShade{0, 0, 0, 0.6f};
constexpr Vec4 kSliderFill{0.24f, 0.52f, 0.92f, 1};
constexpr Vec4 kButton{0.2f, 0.3f, 0.45f, 1};
constexpr Vec4 kGo{0.2f, 0.55f, 0.3f, 1};
constexpr Vec4 kLeave{0.55f, 0.2f, 0.2f, 1};

// ---- The ghost ----

void SetLayerDeep(engine::Transform& t, int layer) {
  t.GetGameObject().SetLayer(layer);
  // Goes down through the whole hierarchy, so parts nested at any depth get the layer too.
  for (engine::Transform* child : t.Children()) SetLayerDeep(*child, layer);
}

// The puppet of `d` as a ghost: the same parts in the same order, held still.
GameObject* BuildGhost(const SkeletonDescription& d, engine::Scene* scene) {
  // Starts from the same builder and description as a full puppet and then takes away what would
  // move it, which keeps the parts and their order.
  BuiltPuppet built = PuppetBuilder::Build(d, scene);
  GameObject* ghost = built.root;
  ghost->SetName("Ghost");
  // Nothing poses or holds the parts together: the replay moves each body.
  for (auto* solver : ghost->GetComponentsInChildren<Snippets::FastIKFabrik>(true))
    solver->GetGameObject().RemoveComponent(solver);
  // The wrappers go before the joints, so no wrapper is left on an object whose joint has gone.
  for (auto* wrapper : ghost->GetComponentsInChildren<Physics::ConfigurableJointWrapper>(true))
    wrapper->GetGameObject().RemoveComponent(wrapper);
  for (auto* joint : ghost->GetComponentsInChildren<engine::ConfigurableJoint>(true))
    joint->GetGameObject().RemoveComponent(joint);
  // The character's pointer is cleared before the pose component is removed, so it isn't left
  // pointing at a destroyed component.
  if (auto* character = ghost->GetComponent<Gameplay::Character>()) character->PoseControl = nullptr;
  if (auto* pose = ghost->GetComponent<Physics::PuppetPoseControl>()) ghost->RemoveComponent(pose);
  // The bodies stay, since the replay moves them, but as kinematic ones that forces and gravity
  // don't push.
  for (auto* body : ghost->GetComponentsInChildren<engine::Rigidbody>(true)) body->SetIsKinematic(true);
  SetLayerDeep(ghost->GetTransform(), Layers::Ghost);
  auto material = engine::RenderAssets::GetMaterial("puppet/materials/Ghost.json");
  // All of the ghost's renderers share one material and cast no shadow. The same renderers are
  // later listed for the settings page.
  for (auto* r : ghost->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    r->SetSharedMaterial(material);
    r->CastShadows = false;
  }
  return ghost;
}

// ---- Interface pieces ----

ui::Canvas& ScreenCanvasOn(GameObject& go, int order) {
  // `order` decides which canvas lies on top: the mode's own canvas uses 30 and the service's
  // screens 90.
  auto* canvas = go.AddComponent<ui::Canvas>();
  canvas->SortingOrder = order;
  auto* scaler = go.AddComponent<ui::CanvasScaler>();
  scaler->Mode = ui::ScaleMode::ScaleWithScreenSize;
  scaler->ReferenceResolution = {1280, 720};
  // The screens are laid out on 1280 x 720: the whole of that stays on screen at any
  // aspect (on a portrait screen a canvas as high as that cut the panels' sides off).
  scaler->Match = ui::ScreenMatchMode::Expand;
  return *canvas;
}

// A screen over the whole canvas: a shade that takes every click beneath, and a framed
// panel of `size` at `position` from the centre.
struct Screen {
  // `root` covers the canvas and is what gets shown or hidden; the contents go under `panel`.
  ui::RectTransform* root = nullptr;
  ui::RectTransform* panel = nullptr;
};
Screen MakeScreen(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size, bool shade = true) {
  Screen s;
  s.root = &Fill(name, parent, 0);
  // Without the shade the root has no picture of its own, so what lies beneath the screen outside
  // its panel stays visible.
  if (shade) Picture(*s.root, "white", kShade);
  s.panel = &Place("Panel", s.root, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  Picture(*s.panel, "frame", kPanel, ui::ImageType::Sliced);
  return s;
}

// A button with a label; the label is returned through `label`.
ui::Button& TextButton(ui::RectTransform& parent, const std::string& name, const std::string& text, Vec2 anchor,
                       Vec2 position, Vec2 size, Vec4 color, ui::Text** label = nullptr) {
  // The pivot is the button's centre, so `position` is too: a 200-wide button at x = -110 spans
  // -210 to -10 from its anchor, leaving a gap of 20 to its twin at 110.
  ui::RectTransform& rt = Place(name, &parent, anchor, {0.5f, 0.5f}, position, size);
  ui::Image& frame = Picture(rt, "frame", color, ui::ImageType::Sliced);
  auto* button = rt.GetGameObject().AddComponent<ui::Button>();
  button->TargetGraphic = &frame;
  ui::Text& caption = Caption(Fill("Label", &rt, 4), text, 20, kWhite);
  // The caption fills most of the button; out of hit testing, it leaves clicks to the frame that
  // the button uses as its target.
  caption.RaycastTarget = false;
  if (label) *label = &caption;
  return *button;
}



// A vertical list that scrolls inside `view`; returns the list's transform.
ui::RectTransform& ScrollList(ui::RectTransform& view, ui::ScrollRect*& scroll, float spacing) {
  // The mask cuts off rows that have scrolled out of the view.
  view.GetGameObject().AddComponent<ui::RectMask2D>();
  scroll = view.GetGameObject().AddComponent<ui::ScrollRect>();
  ui::RectTransform& list = ui::RectTransform::Create("Rows", &view);
  // Anchored along the view's top edge with the pivot at the top, the list takes the view's width
  // and grows downwards as rows are added.
  list.SetAnchors({0, 1}, {1, 1}, false);
  list.SetPivot({0.5f, 1});
  list.SetAnchoredPosition({0, 0});
  list.SetSizeDelta({0, 0});
  auto* column = list.GetGameObject().AddComponent<ui::VerticalLayoutGroup>();
  // Rows keep the height they come with, and the fitter below makes the list as high as its rows
  // and spacing need, which gives the scroll view its range.
  column->ChildControlHeight = false;
  column->ChildForceExpandHeight = false;
  column->Spacing = spacing;
  list.GetGameObject().AddComponent<ui::ContentSizeFitter>()->VerticalFit = ui::FitMode::PreferredSize;
  scroll->Content = &list;
  scroll->Viewport = &view;
  return list;
}

// A row template's copy under `parent`, kept inactive as the rows' template.
template <class T>
T* RowTemplate(const char* name, engine::Transform& parent) {
  GameObject* row = engine::Templates::Instantiate(name, &parent);
  // A missing template stops the authoring here with its name, before a null row is used.
  if (!row) throw std::runtime_error(std::string("no template ") + name);
  row->SetActive(false);
  return row->GetComponent<T>();
}

// ---- The time-attack content ----

// Objects elsewhere in the scene, stood in for while building: their references are
// pointed at the real ones when the content is merged.
struct StandIns {
  // Some of these are whole objects and some are components, as the fields that will refer to them
  // require. The merge has to map an object's id to an object's and a component's to a
  // component's.
  GameObject* simOverlay = nullptr;
  GameObject* touchControls = nullptr;
  GameObject* infoCanvas = nullptr;
  engine::Camera* camera = nullptr;
  Gameplay::Controls::GamepadMouse* mouse = nullptr;
  Gameplay::Managers::GameSceneTransitionManager* transitions = nullptr;
  Gameplay::Character* puppet = nullptr;
};

void BuildMusicPanel(ui::RectTransform& panel, Gameplay::MusicPlayer& player) {
  Caption(Place("Heading", &panel, {0.5f, 1}, {0.5f, 1}, {0, -10}, {380, 34}), "<b>Music</b>", 24, kWhite);
  // The player takes its labels, buttons and volume sliders as lists, so this panel adds its own
  // entries instead of setting a single field.
  player.CurrentTrackTitle.push_back(
      &Caption(Place("Title", &panel, {0.5f, 1}, {0.5f, 1}, {0, -50}, {380, 30}), "", 19, kWhite));
  player.CurrentTrackArtist.push_back(
      &Caption(Place("Artist", &panel, {0.5f, 1}, {0.5f, 1}, {0, -78}, {380, 24}), "", 15, kDim));
  // `x` moves on by 70 a button: Previous at -70, Play at 0, Next at 70. With a width of 56 that
  // leaves gaps of 14.
  float x = -70;
  for (const char* name : {"Previous", "Play", "Next"}) {
    const std::string n = name;
    ui::RectTransform& rt = Place(n, &panel, {0.5f, 1}, {0.5f, 0.5f}, {x, -130}, {56, 44});
    x += 70;
    ui::Image& frame = Picture(rt, "frame", kButton, ui::ImageType::Sliced);
    auto* b = rt.GetGameObject().AddComponent<ui::Button>();
    b->TargetGraphic = &frame;
    ui::Image& icon = Picture(Fill("Icon", &rt, 8), nullptr, kWhite);
    icon.SetSprite(DesktopSprite(n == "Previous" ? "previous" : n == "Next" ? "next" : "play"));
    icon.SetPreserveAspect(true);
    icon.RaycastTarget = false;
    if (n == "Previous") player.PreviousButton.push_back(b);
    if (n == "Next") player.NextButton.push_back(b);
    if (n == "Play") {
      player.PlayButton.push_back(b);
      // Play's icon is handed over along with the button, and both of its sprites are set below,
      // so the player has what it needs to change the picture.
      player.PlayIcon.push_back(&icon);
    }
  }
  player.PlaySprite = DesktopSprite("play");
  player.PauseSprite = DesktopSprite("pause");
  player.ProgressSlider = &MakeSlider(Place("Progress", &panel, {0.5f, 1}, {0.5f, 0.5f}, {0, -180}, {340, 16}), 0, 1, kSliderFill);
  Caption(Place("VolumeLabel", &panel, {0, 1}, {0, 0.5f}, {20, -215}, {80, 24}), "Volume", 15, kDim,
          ui::TextAnchor::MiddleLeft);
  player.VolumeSlider.push_back(&MakeSlider(Place("Volume", &panel, {0.5f, 1}, {0.5f, 0.5f}, {40, -215}, {260, 16}), 0, 1, kSliderFill));
}

// The manager and its screens under `root`.
void BuildTimeAttack(engine::Scene* scratch, GameObject& root, ReplayManager& replays, const StandIns& s) {
  auto* manager = root.AddComponent<TimeAttackManager>();
  manager->Replays = &replays;
  manager->SimOverlay = s.simOverlay;
  manager->TouchControls = s.touchControls;
  manager->SimCanvas = s.infoCanvas;
  manager->SimCamera = s.camera;
  manager->MouseControl = s.mouse;

  // The mode's own music: it plays on while the pause screen and its panel are hidden.
  GameObject* music = GameObject::Create("Music", scratch);
  music->SetConstructing(true);
  music->GetTransform().SetParent(&root.GetTransform(), false);
  // The player and its audio source are on an object beside the canvas, not under a screen that
  // gets switched off.
  auto* player = music->AddComponent<Gameplay::MusicPlayer>();
  player->AudioSource = music->AddComponent<engine::AudioSource>();
  player->MusicTracks = ScoreMusicTracks();
  manager->MusicPlayer = player;

  GameObject* canvasObject = GameObject::Create("TimeAttackCanvas", scratch);
  canvasObject->SetConstructing(true);
  canvasObject->GetTransform().SetParent(&root.GetTransform(), false);
  auto& canvas = ui::RectTransform::Ensure(*canvasObject);
  ScreenCanvasOn(*canvasObject, 30);

  // ---- Touch buttons and key hints (the run itself shows in the task's info panel) ----
  ui::RectTransform& buttons = Fill("TouchButtons", &canvas, 0);
  // Offsets run leftwards from the top-right corner in steps of 76: a 64-wide button and a gap of
  // 12.
  manager->PauseButton = &IconTouchButton(buttons, "PauseButton", "pause", {-16, -16});
  manager->NextLevelButton = &IconTouchButton(buttons, "NextLevelButton", "next", {-92, -16});
  manager->RestartButton = &IconTouchButton(buttons, "RestartButton", "repeat", {-168, -16});
  manager->PreviousLevelButton = &IconTouchButton(buttons, "PreviousLevelButton", "previous", {-244, -16});
  const std::string keys =
      "Esc: pause    Enter: level list    \u2190/\u2192: previous or next    \u2193: restart    \u2191: leaderboard";
  // On a dark strip of its own: over the light floor the dim text alone could not be read.
  ui::RectTransform& hints = Place("KeyHints", &canvas, {0.5f, 0}, {0.5f, 0}, {0, 6}, {760, 30});
  // Neither the strip nor its text takes clicks, so what lies under the hints can still be
  // pressed.
  Picture(hints, "frame", {0, 0, 0, 0.55f}, ui::ImageType::Sliced).RaycastTarget = false;
  ui::Text& hint = Caption(Fill("Label", &hints, 0), keys, 16, {0.92f, 0.94f, 0.97f, 1});
  hint.RaycastTarget = false;
  ui::RectTransform& listMode = Place("TaskListBadge", &canvas, {1, 1}, {1, 1}, {-16, -88}, {300, 28});
  Caption(listMode, "Time attack", 18, kDim, ui::TextAnchor::MiddleRight).RaycastTarget = false;
  ui::RectTransform& endless = Place("EvaluationBadge", &canvas, {1, 1}, {1, 1}, {-16, -88}, {300, 28});
  Caption(endless, "<b>Evaluation</b>: generated levels", 18, {0.95f, 0.8f, 0.35f, 1}, ui::TextAnchor::MiddleRight)
      .RaycastTarget = false;
  // The two badges share one place. This one starts hidden, and the two lists below tell the
  // manager which to show and which to hide in endless mode.
  endless.GetGameObject().SetActive(false);
  manager->ObjectsToEnableInEndlessMode.push_back(&endless.GetGameObject());
  manager->ObjectsToDisableInEndlessMode.push_back(&listMode.GetGameObject());

  // ---- The level list ----
  Screen select = MakeScreen("TaskSelectScreen", &canvas, {0, 0}, {760, 640});
  ui::Text& heading = Caption(Place("Heading", select.panel, {0.5f, 1}, {0.5f, 1}, {0, -14}, {700, 48}),
                              "Select Task", 34, kWhite);
  manager->TaskSelectText.push_back(&heading);
  ui::RectTransform& view = Place("LevelView", select.panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {700, 480});
  Picture(view, "frame", {0.07f, 0.08f, 0.11f, 1}, ui::ImageType::Sliced);
  ui::ScrollRect* scroll = nullptr;
  ui::RectTransform& levels = ScrollList(view, scroll, 4);
  manager->TaskSelectScrollView = scroll;
  manager->TaskParent = &levels;
  // The row template hangs under the screen's root, not under the list, so it isn't one of the
  // list's children.
  manager->TaskPrefab = RowTemplate<UI::UITaskSelectSlot>("LevelRow", *select.root);
  // Button calls are stored by method name. Renaming such a method on the manager or the
  // transitions means changing the string here as well, as the compiler doesn't compare them.
  Call(TextButton(*select.panel, "Resume", "Resume", {0.5f, 0}, {-110, 40}, {200, 48}, kGo), manager, "TogglePause");
  Call(TextButton(*select.panel, "Menu", "Menu", {0.5f, 0}, {110, 40}, {200, 48}, kLeave), s.transitions, "GoToMenu");
  // Hidden once it is built; the manager holds the object by which to show it.
  select.root->GetGameObject().SetActive(false);
  manager->TaskSelectScreen = &select.root->GetGameObject();

  // ---- The pause screen and the music panel beside it ----
  Screen pause = MakeScreen("PauseScreen", &canvas, {-230, 0}, {400, 520});
  Caption(Place("Title", pause.panel, {0.5f, 1}, {0.5f, 1}, {0, -16}, {360, 56}), "<b>PAUSED</b>", 40, kWhite);
  float y = -110;
  // `y` is captured by reference and drops by 70 a call, so the order of the calls below is the
  // order on screen: -110, -180, -250, -320, -390.
  auto pauseButton = [&](const char* name, const char* text, Vec4 color) -> ui::Button& {
    ui::Button& b = TextButton(*pause.panel, name, text, {0.5f, 1}, {0, y}, {300, 52}, color);
    y -= 70;
    return b;
  };
  CallBool(pauseButton("Resume", "Resume", kGo), manager, "SetPause", false);
  Call(pauseButton("Retry", "Retry", kButton), manager, "RetryPressed");
  CallBool(pauseButton("LevelList", "Level list", kButton), manager, "ShowTaskSelectScreen", true);
  CallBool(pauseButton("Leaderboard", "Leaderboard", kButton), manager, "ShowLeaderboard", true);
  Call(pauseButton("Menu", "Menu", kLeave), s.transitions, "GoToMenu");
  // The pause panel spans -430 to -30 across and the music panel 20 to 440, so the two stand side
  // by side with a gap of 50.
  pause.root->GetGameObject().SetActive(false);
  manager->PauseScreen = &pause.root->GetGameObject();
  // Over the pause screen's shade, so it shows and hides with it.
  Screen musicPanel = MakeScreen("MusicPlayerUI", &canvas, {230, 0}, {420, 250}, false);
  BuildMusicPanel(*musicPanel.panel, *player);
  // This screen is made without a shade: created after the pause screen, a shade of its own would
  // lie over that screen's buttons and take their clicks.
  musicPanel.root->GetGameObject().SetActive(false);
  manager->MusicPlayerUI = &musicPanel.root->GetGameObject();
  // `front()` needs the slider that BuildMusicPanel has just added, so this line must come after
  // that call.
  manager->MusicVolumeSlider = player->VolumeSlider.front().Get();

  // ---- The completion screen ----
  Screen done = MakeScreen("TaskCompletedScreen", &canvas, {0, 0}, {680, 380});
  // The three lines start empty apart from their style; the manager gets pointers to them and so
  // can write the result in.
  auto line = [&](const char* name, float top, float h, int size) -> ui::Text& {
    return Caption(Place(name, done.panel, {0.5f, 1}, {0.5f, 1}, {0, top}, {640, h}), "", size, kWhite);
  };
  manager->TaskCompletedScreenTitle = &line("Title", -20, 56, 40);
  manager->TaskCompletedName = &line("TaskName", -92, 40, 26);
  manager->TaskCompletedTime = &line("Time", -140, 40, 24);
  Call(TextButton(*done.panel, "Retry", "Retry", {0.5f, 0}, {-210, 56}, {190, 56}, kButton), manager, "RetryPressed");
  // The Next button's caption is kept as well as the button, because the manager is given it as a
  // field of its own.
  ui::Text* nextTitle = nullptr;
  ui::Button& next = TextButton(*done.panel, "Next", "Next Task", {0.5f, 0}, {0, 56}, {190, 56}, kGo, &nextTitle);
  Call(next, manager, "NextLevelPressed");
  manager->TaskCompletedNextButtonTitle = nextTitle;
  Call(TextButton(*done.panel, "Menu", "Menu", {0.5f, 0}, {210, 56}, {190, 56}, kLeave), s.transitions, "GoToMenu");
  // Next is the default: Enter or the pad's south button presses it.
  done.root->GetGameObject().AddComponent<Snippets::DefaultButton>()->Target = &next;
  done.root->GetGameObject().SetActive(false);
  manager->TaskCompletedScreen = &done.root->GetGameObject();

  // ---- The in-game leaderboard (the service shows its own screen; this one stays hidden) ----
  ui::RectTransform& board = Fill("LeaderboardScreen", &canvas, 0);
  manager->LeaderboardParent = &Fill("Rows", &board, 0);
  board.GetGameObject().SetActive(false);
  // The manager still gets a parent for rows and a screen object, so its fields aren't left empty
  // although the screen starts hidden.
  manager->LeaderboardScreen = &board.GetGameObject();
}

// The games service's screens on a canvas of their own, above the game and below the
// loading canvas.
GameObject* BuildServiceScreens(engine::Scene* scratch) {
  GameObject* root = GameObject::Create("GamesServiceCanvas", scratch);
  root->SetConstructing(true);
  auto& canvas = ui::RectTransform::Ensure(*root);
  ScreenCanvasOn(*root, 90);

  // Both components sit on the canvas's root rather than on their panels, so hiding a panel
  // doesn't switch off the component that has to show it.
  auto* boardPanel = root->AddComponent<UI::LeaderboardPanel>();
  Screen board = MakeScreen("LeaderboardPanel", &canvas, {0, 0}, {720, 620});
  boardPanel->Panel = &board.root->GetGameObject();
  boardPanel->Title = &Caption(Place("Title", board.panel, {0.5f, 1}, {0.5f, 1}, {0, -14}, {660, 46}), "", 30, kWhite);
  ui::RectTransform& view = Place("Rows", board.panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {660, 450});
  Picture(view, "frame", {0.07f, 0.08f, 0.11f, 1}, ui::ImageType::Sliced);
  ui::ScrollRect* scroll = nullptr;
  ui::RectTransform& rows = ScrollList(view, scroll, 4);
  boardPanel->RowParent = &rows;
  // As with the level list, the template sits beside the rows' parent and not in it.
  boardPanel->RowPrefab = RowTemplate<UI::UILeaderboardSlot>("LeaderboardRow", *board.root);
  boardPanel->EmptyText = &Caption(Place("Empty", &view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 40}), "", 22, kDim);
  boardPanel->CloseButton =
      &TextButton(*board.panel, "Close", "Close", {0.5f, 0}, {110, 40}, {200, 48}, kButton);
  boardPanel->SignOutButton =
      &TextButton(*board.panel, "SignOut", "Sign out", {0.5f, 0}, {-110, 40}, {200, 48}, kLeave);
  // Hidden at the start, as the dialog below is; the root with its two components is switched
  // separately.
  board.root->GetGameObject().SetActive(false);

  auto* signIn = root->AddComponent<UI::SignInDialog>();
  Screen dialog = MakeScreen("SignInDialog", &canvas, {0, 0}, {600, 260});
  signIn->Dialog = &dialog.root->GetGameObject();
  Caption(Place("Question", dialog.panel, {0.5f, 1}, {0.5f, 1}, {0, -24}, {540, 110}), UI::SignInDialog::kQuestion, 22,
          kWhite);
  signIn->SignInButton = &TextButton(*dialog.panel, "SignIn", "Sign in", {0.5f, 0}, {-120, 50}, {200, 52}, kGo);
  signIn->NotNowButton = &TextButton(*dialog.panel, "NotNow", "Not now", {0.5f, 0}, {120, 50}, {200, 52}, kButton);
  // Enter or the pad's south button signs in.
  dialog.root->GetGameObject().AddComponent<Snippets::DefaultButton>()->Target = signIn->SignInButton.Get();
  dialog.root->GetGameObject().SetActive(false);
  return root;
}

// ---- Merging into the scene's text ----


void CollectComponents(nlohmann::json& object, const std::string& type, std::vector<int64_t>& out) {
  // Adds the object's own matches first and then goes through its children, so `out` follows the
  // order of the hierarchy. It appends and doesn't clear `out`.
  for (auto& c : object["components"])
    if (c["type"] == type) out.push_back(c["id"].get<int64_t>());
  if (object.contains("children"))
    for (auto& child : object["children"]) CollectComponents(child, type, out);
}

// Every {"ref": id} in `j` whose id `map` holds now refers to the mapped id.
void Retarget(nlohmann::json& j, const std::map<int64_t, int64_t>& map) {
  if (j.is_object()) {
    // A reference is an object whose single key is "ref" with a whole number. Ids outside the map
    // are left as they are, so references within the new content survive. An object's own "id"
    // isn't touched.
    if (j.size() == 1 && j.contains("ref") && j["ref"].is_number_integer()) {
      auto it = map.find(j["ref"].get<int64_t>());
      if (it != map.end()) j["ref"] = it->second;
      return;
    }
    for (auto& [key, value] : j.items()) Retarget(value, map);
  } else if (j.is_array()) {
    for (auto& value : j) Retarget(value, map);
  }
}


nlohmann::json PersistentCall(int64_t target, const char* method, int mode, bool value) {
  // All seven keys are written whatever the method takes; the argument slots for numbers and text
  // hold zero or an empty string.
  return {{"Bool", value}, {"Float", 0}, {"Int", 0},         {"Method", method},
          {"Mode", mode},  {"String", ""}, {"Target", Ref(target)}};
}

}  // namespace

std::string AuthorGhostTemplate(const std::string& descriptionPath) {
  SkeletonDescription d = SkeletonDescription::Load(descriptionPath);
  engine::Scene* scratch = engine::SceneManager::CreateScene("GhostAuthoring");
  GameObject* ghost = BuildGhost(d, scratch);
  // The text has to be made before the ghost is destroyed and the scratch scene unloaded.
  std::string text = ReadableJson(engine::SceneFile::Write({ghost}));
  engine::DestroyImmediate(ghost);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

std::string AddTimeAttackToGame(const std::string& gameScene, const std::string& descriptionPath) {
  // Throws if the text isn't valid JSON. `objects` refers into `game`, so changes made through it
  // end up in the returned text.
  nlohmann::json game = nlohmann::json::parse(gameScene);
  nlohmann::json& objects = game["objects"];

  // ---- Built in a scratch scene ----
  engine::Scene* scratch = engine::SceneManager::CreateScene("TimeAttackAuthoring");
  // Makes an object in the scratch scene and marks it as under construction; the mark is lifted
  // just before the scene is written.
  auto held = [scratch](const char* name) {
    GameObject* go = GameObject::Create(name, scratch);
    go->SetConstructing(true);
    return go;
  };
  StandIns s;
  GameObject* simOverlay = held("StandInSimOverlay");
  GameObject* touch = held("StandInTouchControls");
  GameObject* info = held("StandInInfoCanvas");
  GameObject* camera = held("StandInCamera");
  GameObject* mouse = held("StandInMouse");
  GameObject* transitions = held("StandInTransitions");
  GameObject* puppet = held("StandInPuppet");
  s.simOverlay = simOverlay;
  s.touchControls = touch;
  s.infoCanvas = info;
  s.camera = camera->AddComponent<engine::Camera>();
  s.mouse = mouse->AddComponent<Gameplay::Controls::GamepadMouse>();
  s.transitions = transitions->AddComponent<Gameplay::Managers::GameSceneTransitionManager>();
  s.puppet = puppet->AddComponent<Gameplay::Character>();
  std::vector<GameObject*> standIns = {simOverlay, touch, info, camera, mouse, transitions, puppet};

  // The replays and the ghost.
  GameObject* replaysObject = held("Replays");
  auto* replays = replaysObject->AddComponent<ReplayManager>();
  GameObject* ghost = BuildGhost(SkeletonDescription::Load(descriptionPath), scratch);
  ghost->SetConstructing(true);
  // Shown by the replay while a frame holds its pose; a child, so the simulation's group
  // does not switch it on.
  ghost->GetTransform().SetParent(&replaysObject->GetTransform(), false);
  ghost->SetActive(false);
  replays->Characters.push_back(s.puppet);
  replays->ReplayActors.push_back(ghost->GetComponent<Gameplay::Character>());
  replays->SkipFrames = ReplayManager::kSceneSkipFrames;

  GameObject* content = held("TimeAttack");
  BuildTimeAttack(scratch, *content, *replays, s);
  GameObject* service = BuildServiceScreens(scratch);

  std::vector<GameObject*> written = {replaysObject, content, service};
  // Switched off while still marked as under construction, and the mark is lifted after that. The
  // TimeAttack root keeps its active state, as it goes under a root the scene already has.
  for (GameObject* go : standIns) go->SetActive(false);
  replaysObject->SetActive(false);
  service->SetActive(false);
  std::vector<GameObject*> all = written;
  all.insert(all.end(), standIns.begin(), standIns.end());
  for (GameObject* go : all) go->SetConstructing(false);
  ghost->SetConstructing(false);
  nlohmann::json doc = engine::SceneFile::Write(all);
  for (GameObject* go : all) engine::DestroyImmediate(go);
  engine::SceneManager::UnloadScene(scratch);
  // Both texts number their objects on their own, so the new ids are moved past the scene's
  // highest. This must come before the map, whose keys are the moved ids.
  ShiftIds(doc, MaxId(game));
  nlohmann::json& docObjects = doc["objects"];

  // ---- The stand-ins pointed at the scene's own objects ----
  auto objectId = [](nlohmann::json& o) { return o["id"].get<int64_t>(); };
  std::map<int64_t, int64_t> map;
  map[objectId(NeedObject(docObjects, "StandInSimOverlay"))] = objectId(NeedObject(objects, "SimOverlay"));
  map[objectId(NeedObject(docObjects, "StandInTouchControls"))] = objectId(NeedObject(objects, "TouchControls"));
  map[objectId(NeedObject(docObjects, "StandInInfoCanvas"))] = objectId(NeedObject(objects, "InfoCanvas"));
  map[ComponentId(NeedObject(docObjects, "StandInCamera"), "Camera")] =
      ComponentId(NeedObject(objects, "CameraRig"), "Camera", true);
  map[ComponentId(NeedObject(docObjects, "StandInMouse"), "GamepadMouse")] =
      ComponentId(NeedObject(objects, "GamepadMouse"), "GamepadMouse");
  map[ComponentId(NeedObject(docObjects, "StandInTransitions"), "GameSceneTransitionManager")] =
      ComponentId(NeedObject(objects, "Transitions"), "GameSceneTransitionManager");
  map[ComponentId(NeedObject(docObjects, "StandInPuppet"), "Character")] =
      ComponentId(NeedObject(objects, "Puppet"), "Character");
  // Done over the whole document before anything is copied out of it, so the copies already refer
  // to the scene's objects.
  Retarget(doc, map);
  docObjects.erase(std::remove_if(docObjects.begin(), docObjects.end(),
                                  [](const nlohmann::json& o) {
                                    return o.value("name", "").rfind("StandIn", 0) == 0;
                                  }),
                   docObjects.end());

  // ---- Placed in the scene ----
  // The manager and its screens inside the mode's root.
  nlohmann::json& root = NeedObject(objects, "TimeAttackScene");
  if (!root.contains("children")) root["children"] = nlohmann::json::array();
  // This adds a copy. The document keeps its own, which is why the manager's id can still be
  // looked up there further down.
  root["children"].push_back(NeedObject(docObjects, "TimeAttack"));
  // The replays and the ghost beside it, on while time attack is.
  // The replays and the ghost join the simulation's group as a root of their own, so the
  // ghost plays on the desktop too.
  nlohmann::json& group = *FindComponent(NeedObject(objects, "SimScene"), "RootGroup");
  group["fields"]["Members"].push_back(Ref(objectId(NeedObject(docObjects, "Replays"))));
  // The settings' ghost opacity reaches the ghost's renderers.
  std::vector<int64_t> renderers;
  CollectComponents(NeedObject(docObjects, "Ghost"), "MeshRenderer", renderers);
  nlohmann::json& settings = *FindComponent(NeedObject(objects, "SettingsPage"), "SettingsManager");
  // The list is replaced, not extended, so renderers named there before don't remain.
  settings["fields"]["GhostRenderers"] = nlohmann::json::array();
  for (int64_t id : renderers) settings["fields"]["GhostRenderers"].push_back(Ref(id));
  // The menu's three variants: their flags, the hidden slot, then the start of play.
  const int64_t managerId = ComponentId(NeedObject(docObjects, "TimeAttack"), "TimeAttackManager");
  const int64_t transitionsId = ComponentId(NeedObject(objects, "Transitions"), "GameSceneTransitionManager");
  struct Variant {
    const char* button;
    bool aggregate;
    bool endless;
  };
  // The single variant sets both flags to false, the aggregate one only the first to true, the
  // endless one only the second. Writing both on each button means a choice made earlier doesn't
  // carry over.
  for (const Variant& v : {Variant{"TimeAttackSingle", false, false}, Variant{"TimeAttackAggregate", true, false},
                           Variant{"TimeAttackEndless", false, true}}) {
    nlohmann::json& button = *FindComponent(NeedObject(objects, v.button), "Button");
    nlohmann::json& calls = button["fields"]["OnClick"];
    // Calls the button already had are dropped. The flags come first and the start of play last,
    // so the mode is set up by the time the transition begins.
    calls = nlohmann::json::array({PersistentCall(managerId, "SetTimeAttackMode", 2, v.aggregate),
                                   PersistentCall(managerId, "SetEndlessMode", 2, v.endless),
                                   PersistentCall(managerId, "SetTimeAttack", 2, true),
                                   PersistentCall(transitionsId, "StartGameFromMenu", 0, false)});
  }

  // New roots before the scene's start-up object; the service's screens wake with the scene.
  auto setup = std::find_if(objects.begin(), objects.end(), [](const nlohmann::json& o) {
    for (const auto& c : o["components"])
      if (c["type"] == "SceneData") return true;
    return false;
  });
  // Without this object there is neither a place to insert before nor a list of active roots to
  // extend.
  if (setup == objects.end()) throw std::runtime_error("the scene Game has no SceneData");
  const int64_t serviceRoot = objectId(NeedObject(docObjects, "GamesServiceCanvas"));
  (*FindComponent(*setup, "SceneData"))["fields"]["ActiveRootObjects"].push_back(Ref(serviceRoot));
  nlohmann::json added = nlohmann::json::array();
  // The TimeAttack object isn't among these, as it went in as a child above.
  for (const char* name : {"Replays", "GamesServiceCanvas"}) added.push_back(NeedObject(docObjects, name));
  // The last change to the array, because inserting moves its elements: `setup` and the references
  // taken into `objects` are not valid after it.
  objects.insert(setup, added.begin(), added.end());
  return ReadableJson(game);
}

}  // namespace Varnholt::Strideon::Authoring
