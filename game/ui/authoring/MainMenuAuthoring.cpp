/*
 * Builds the main menu and the list-row templates as live objects in scratch scenes, writes them
 * as scene JSON and destroys the objects. The Build...Row functions make one row each and link its
 * parts to the row's slot component; AuthorRowTemplates turns them into named texts. BuildMenu
 * makes the world behind the menu and its three screens, and AddMainMenuToGame merges the result
 * into an existing game scene. That merge finds its places by object name and component type, so
 * the names given here and in the game scene are part of the contract between the two.
 */
#include "game/ui/authoring/MainMenuAuthoring.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/SceneTextIds.h"
#include "game/input/authoring/UiPieces.h"
#include "game/puppet/MenuAgentLocomotion.h"
#include "game/puppet/MenuCamera.h"
#include "game/puppet/MenuRigAuthoring.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/puppet/authoring/PuppetBuilder.h"
#include "game/puppet/authoring/SkeletonDescription.h"
#include "game/sandbox/authoring/ToyAuthoring.h"
#include "game/tasks/ApplicationCommands.h"
#include "game/ui/authoring/MenuSprites.h"
#include "game/ui/menu/MenuButtonSelect.h"
#include "game/ui/menu/MenuPlayStart.h"
#include "game/ui/menu/MenuSaveSelect.h"
#include "game/ui/menu/MenuScreenTransitions.h"
#include "game/ui/menu/UISaveSlot.h"
#include "game/ui/rows/UILeaderboardSlot.h"
#include "game/ui/rows/UIMusicSlot.h"
#include "game/ui/rows/UITaskSelectSlot.h"
#include "game/ui/rows/UITaskSlot.h"
#include "game/ui/widgets/ButtonManager.h"
#include "game/ui/widgets/RectDimensionsChangeDetector.h"

namespace Varnholt::Strideon::Authoring {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;
namespace ui = engine::ui;
using UiPieces::Call;

const Vec4 kRow{0.16f, 0.18f, 0.24f, 0.92f};
const Vec4 kPanel{0.09f, 0.10f, 0.14f, 0.82f};
const Vec4 kText{0.93f, 0.94f, 0.96f, 1};
const Vec4 kDim{0.66f, 0.69f, 0.76f, 1};
const Vec4 kAccent{0.30f, 0.55f, 0.95f, 1};
const Vec4 kDanger{0.92f, 0.36f, 0.34f, 1};
const Vec4 kButtonRest{0.14f, 0.16f, 0.22f, 0.88f};
const Vec4 kButtonLit{0.30f, 0.55f, 0.95f, 0.96f};

// Where the menu's world sits: far from the tasks' courses, so neither sees the other.
const engine::Vec3 kMenuWorldOrigin{0, 0, -2000};

// A node whose lower-left corner is at (x, y) of its parent's lower-left corner.
RectTransform& Node(const std::string& name, engine::Transform& parent, float x, float y, float w, float h) {
  // The parent corner and the pivot are both the lower left, so the offset needs no correction for
  // size.
  return UiPieces::Place(name, &parent, {0, 0}, {0, 0}, {x, y}, {w, h});
}
// A node whose upper-left corner is at (x, -y) of its parent's upper-left corner.
RectTransform& TopNode(const std::string& name, engine::Transform& parent, float x, float y, float w, float h) {
  // The sign of y is turned here, so callers give a positive distance down from the top.
  return UiPieces::Place(name, &parent, {0, 1}, {0, 1}, {x, -y}, {w, h});
}
RectTransform& Stretch(const std::string& name, engine::Transform& parent, float inset = 0) {
  return UiPieces::Fill(name, &parent, inset);
}
ui::Text& Label(RectTransform& rt, const std::string& text, int size, Vec4 color, TextAnchor align) {
  return UiPieces::Caption(rt, text, size, color, align);
}
// A label for outside text: its markup shows as written.
ui::Text& PlainLabel(RectTransform& rt, int size, Vec4 color, TextAnchor align) {
  ui::Text& t = Label(rt, "", size, color, align);
  t.SetRichText(false);
  return t;
}
ui::Image& Frame(RectTransform& rt, Vec4 color) {
  return UiPieces::Picture(rt, "frame", color, ui::ImageType::Sliced);
}
ui::Image& Icon(RectTransform& rt, const char* sprite, Vec4 color) {
  // Unlike Frame, the sprite keeps its proportions, so it may fill less than the rectangle it is
  // given.
  auto* img = rt.GetGameObject().AddComponent<ui::Image>();
  img->SetSprite(MenuSprite(sprite));
  img->SetColor(color);
  img->SetPreserveAspect(true);
  return *img;
}
// The target is the graphic the button acts on. It may be null, as in MenuButton, where another
// component holds the rest and highlight colours.
ui::Button& ButtonOn(RectTransform& rt, ui::Graphic* target) {
  auto* b = rt.GetGameObject().AddComponent<ui::Button>();
  b->TargetGraphic = target;
  return *b;
}
ui::LayoutElement& Height(RectTransform& rt, float h) {
  auto* e = rt.GetGameObject().AddComponent<ui::LayoutElement>();
  // Index 1 is the vertical axis. Minimum and preferred are equal, so a layout group has no
  // smaller height to fall back on when space is short.
  e->Preferred[1] = h;
  e->Min[1] = h;
  return *e;
}

// The widget button of a list row: a highlighted state fading in over its frame, ripples.
UI::ButtonManager& RowWidgetButton(RectTransform& row) {
  // Rows call this before they add their icon and texts, so these layers come ahead of that
  // content among the row's children.
  RectTransform& normal = Stretch("Normal", row);
  normal.GetGameObject().AddComponent<ui::CanvasGroup>();
  RectTransform& lit = Stretch("Highlighted", row);
  // Starts fully transparent while Normal starts opaque: a freshly built row shows its resting
  // state.
  lit.GetGameObject().AddComponent<ui::CanvasGroup>()->SetAlpha(0);
  Frame(lit, {1, 1, 1, 0.08f}).RaycastTarget = false;
  RectTransform& ripples = Stretch("Ripples", row);
  // Clips the ripples to the row's rectangle, so a circle that grows past the edge does not show
  // over neighbouring rows.
  ripples.GetGameObject().AddComponent<ui::RectMask2D>();
  auto* m = row.GetGameObject().AddComponent<UI::ButtonManager>();
  m->useCustomContent = true;
  m->animationSolution = UI::AnimationSolution::Script;
  m->rippleParent = &ripples.GetGameObject();
  m->rippleShape = UiPieces::Sprite("circle");
  // A ripple goes from a quarter-strength white to the same white at zero alpha, so the fade
  // changes its strength and not its hue.
  m->startColor = {1, 1, 1, 0.25f};
  m->transitionColor = {1, 1, 1, 0};
  return *m;
}

// ---- Rows ----

GameObject* BuildSaveSlotRow(engine::Transform* parent) {
  // The body button lies under the whole row and is made first; the delete button is a separate,
  // later child, so deleting has its own target and does not share the body's click.
  RectTransform& row = RectTransform::Create("SaveSlotRow", parent);
  row.SetSizeDelta({700, 120});
  Height(row, 120);
  auto* slot = row.GetGameObject().AddComponent<UI::UISaveSlot>();
  RectTransform& body = Stretch("Body", row);
  slot->BodyButton = &ButtonOn(body, &Frame(body, kRow));
  RectTransform& preview = Node("Preview", row, 10, 10, 178, 100);
  ui::Image& picture = *preview.GetGameObject().AddComponent<ui::Image>();
  picture.SetSprite(MenuSprite("previewPlaceholder"));
  picture.RaycastTarget = false;
  slot->PreviewImage = &picture;
  auto* fitter = preview.GetGameObject().AddComponent<ui::AspectRatioFitter>();
  // The height of 100 stays and the width follows the ratio, so the 178 set above is a starting
  // value that another picture ratio replaces.
  fitter->Mode = ui::AspectMode::HeightControlsWidth;
  fitter->AspectRatio = UI::UISaveSlot::kPlaceholderRatio;
  slot->AspectRatioFitter = fitter;
  // The texts between the preview and the delete button, as wide as the row allows.
  auto band = [&](const char* name, float top, float h) -> RectTransform& {
    // Stretched between the row's left and right edges: 206 leaves 18 after a preview ending at
    // 188, and 76 is the delete button's 48 with 14 on both sides. A 700 wide row gives texts of
    // 700 - 206 - 76 = 418.
    RectTransform& rt = RectTransform::Create(name, &row);
    rt.SetAnchors({0, 1}, {1, 1}, false);
    rt.SetPivot({0, 1});
    // With the pivot at the top left, top is a distance down from the row's upper edge: Title
    // covers 12 to 46, Stats 48 to 76 and Time 78 to 106 of the 120.
    rt.SetAnchoredPosition({206, -top});
    rt.SetSizeDelta({-206 - 76, h});
    return rt;
  };
  slot->Title = &PlainLabel(band("Title", 12, 34), 22, kText, TextAnchor::MiddleLeft);
  slot->Stats = &PlainLabel(band("Stats", 48, 28), 16, kDim, TextAnchor::MiddleLeft);
  slot->Time = &PlainLabel(band("Time", 78, 28), 15, kDim, TextAnchor::MiddleLeft);
  // Long task names and play times shrink to the row's width rather than lose their end.
  slot->Title->SetBestFit(true, 12, 22);
  slot->Stats->SetBestFit(true, 10, 16);
  RectTransform& del = UiPieces::Place("Delete", &row, {1, 0.5f}, {1, 0.5f}, {-14, 0}, {48, 48});
  slot->DeleteButton = &ButtonOn(del, &Icon(del, "delete", kDanger));
  return &row.GetGameObject();
}

GameObject* BuildLevelRow(engine::Transform* parent) {
  // The whole row is the button. The title is placed from the left edge, while the personal best
  // hangs from the right edge and follows it if the layout changes the row's width.
  RectTransform& row = RectTransform::Create("LevelRow", parent);
  row.SetSizeDelta({640, 64});
  Height(row, 64);
  auto* slot = row.GetGameObject().AddComponent<UI::UITaskSelectSlot>();
  slot->Button = &ButtonOn(row, &Frame(row, kRow));
  slot->Title = &PlainLabel(Node("Title", row, 18, 0, 380, 64), 22, kText, TextAnchor::MiddleLeft);
  slot->PersonalBest = &PlainLabel(
      UiPieces::Place("PersonalBest", &row, {1, 0}, {1, 0}, {-18, 0}, {240, 64}), 18, kDim, TextAnchor::MiddleRight);
  return &row.GetGameObject();
}

GameObject* BuildLeaderboardRow(engine::Transform* parent) {
  RectTransform& row = RectTransform::Create("LeaderboardRow", parent);
  row.SetSizeDelta({640, 64});
  Height(row, 64);
  // The frame is plain background here: unlike the other rows, this one has separate buttons on
  // the picture and the download icon and none on the row itself.
  Frame(row, kRow);
  auto* slot = row.GetGameObject().AddComponent<UI::UILeaderboardSlot>();
  slot->Rank = &PlainLabel(Node("Rank", row, 12, 0, 56, 64), 22, kText, TextAnchor::MiddleCenter);
  RectTransform& picture = Node("ProfilePic", row, 74, 8, 48, 48);
  slot->ProfilePic = picture.GetGameObject().AddComponent<ui::RawImage>();
  slot->ProfilePic->SetColor({0.35f, 0.38f, 0.45f, 1});  // until a picture comes
  slot->ProfileButton = &ButtonOn(picture, slot->ProfilePic.Get());
  slot->UserName = &PlainLabel(Node("UserName", row, 134, 0, 280, 64), 20, kText, TextAnchor::MiddleLeft);
  slot->Time = &PlainLabel(UiPieces::Place("Time", &row, {1, 0}, {1, 0}, {-66, 0}, {140, 64}), 20, kDim,
                           TextAnchor::MiddleRight);
  RectTransform& download = UiPieces::Place("Download", &row, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {44, 44});
  ui::Image& icon = Icon(download, "download", kText);
  slot->DownloadIcon = &icon;
  slot->DownloadButton = &ButtonOn(download, &icon);
  // The slot holds a sprite for each download state, so it can change the icon without loading by
  // name. The icon already shows the first of them.
  slot->DownloadSprite = MenuSprite("download");
  slot->DownloadingSprite = MenuSprite("downloading");
  slot->DownloadFailSprite = MenuSprite("downloadFail");
  slot->DownloadedSprite = MenuSprite("downloaded");
  return &row.GetGameObject();
}

GameObject* BuildTaskFileRow(engine::Transform* parent) {
  RectTransform& row = RectTransform::Create("TaskFileRow", parent);
  row.SetSizeDelta({560, 44});
  Height(row, 44);
  auto* slot = row.GetGameObject().AddComponent<UI::UITaskSlot>();
  slot->Button = &ButtonOn(row, &Frame(row, {1, 1, 1, 0.03f}));
  slot->ButtonManager = &RowWidgetButton(row);
  slot->Icon = &Icon(Node("Icon", row, 8, 6, 32, 32), "videoFile", {0.55f, 0.75f, 1, 1});
  slot->Title = &PlainLabel(Node("Title", row, 48, 0, 280, 44), 17, kText, TextAnchor::MiddleLeft);
  // Small enough for a date and time on one line.
  slot->CreationDate = &PlainLabel(Node("CreationDate", row, 330, 0, 140, 44), 12, kDim, TextAnchor::MiddleLeft);
  slot->Size = &PlainLabel(Node("Size", row, 474, 0, 78, 44), 14, kDim, TextAnchor::MiddleRight);
  // Spans 330 to 552, the same stretch as the date and size columns, in a strip 8 high near the
  // row's lower edge. It is written switched off, so a row that downloads nothing shows no bar.
  RectTransform& bar = Node("DownloadBar", row, 330, 6, 222, 8);
  Frame(bar, {0, 0, 0, 0.45f}).RaycastTarget = false;
  // The inset of 1 leaves a thin dark border of the bar visible around the fill. The slot keeps
  // the fill's rectangle, not its image, as the progress part.
  RectTransform& fill = Stretch("Progress", bar, 1);
  UiPieces::Picture(fill, "white", kAccent).RaycastTarget = false;
  bar.GetGameObject().SetActive(false);
  slot->DownloadBar = &bar.GetGameObject();
  slot->DownloadProgress = &fill;
  return &row.GetGameObject();
}

GameObject* BuildMusicRow(engine::Transform* parent) {
  RectTransform& row = RectTransform::Create("MusicRow", parent);
  row.SetSizeDelta({420, 44});
  Height(row, 44);
  auto* slot = row.GetGameObject().AddComponent<UI::UIMusicSlot>();
  slot->Button = &ButtonOn(row, &Frame(row, {1, 1, 1, 0.03f}));
  slot->ButtonManager = &RowWidgetButton(row);
  // The columns are fixed: title 12 to 196, artist 198 to 334 and length 336 to 410 of the row's
  // 420. Widening one means moving those after it.
  slot->Title = &PlainLabel(Node("Title", row, 12, 0, 184, 44), 17, kText, TextAnchor::MiddleLeft);
  slot->Artist = &PlainLabel(Node("Artist", row, 198, 0, 136, 44), 14, kDim, TextAnchor::MiddleLeft);
  slot->Length = &PlainLabel(Node("Length", row, 336, 0, 74, 44), 14, kDim, TextAnchor::MiddleRight);
  // A track's state ("unreadable") is wider than a length: set smaller on one line, not broken.
  slot->Length->SetWrap(false);
  slot->Length->SetBestFit(true, 9, 14);
  return &row.GetGameObject();
}

std::string TemplateText(GameObject* (*build)(engine::Transform*)) {
  // A scene of its own keeps the row apart from whatever else is loaded. The row is built without
  // a parent, written as the single root, and the text is finished before the objects and the
  // scene are removed.
  engine::Scene* scratch = engine::SceneManager::CreateScene("RowAuthoring");
  GameObject* holder = GameObject::Create("Holder", scratch);
  holder->SetConstructing(true);
  GameObject* row = build(nullptr);
  row->SetConstructing(false);
  std::string text = ReadableJson(engine::SceneFile::Write({row}));
  engine::DestroyImmediate(row);
  engine::DestroyImmediate(holder);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

// ---- The menu ----

// A main-menu button: the stripe texture tinted, growing and scrolling while highlighted.
ui::Button& MenuButton(RectTransform& parent, const char* name, const char* text, float x, float y, float w) {
  constexpr float kRest = 58, kLit = 74;
  // The pivot is at half height, so y is the button's centre line and growth is shared by both
  // sides: from 58 to 74 adds 8 above and 8 below. Buttons 80 apart keep a gap of 22 at rest and
  // 14 beside a highlighted one.
  RectTransform& rt = UiPieces::Place(name, &parent, {0, 0}, {0, 0.5f}, {x, y}, {w, kRest});
  auto* image = rt.GetGameObject().AddComponent<ui::RawImage>();
  auto stripe = engine::Texture2D::Load(engine::Assets::Path(kMenuStripe));
  stripe->name = kMenuStripe;
  // Needed because the texture rectangle set below is wider than 1: without repeating, the stripes
  // would not continue past the first copy.
  stripe->wrap = engine::WrapMode::Repeat;
  image->SetTexture(stripe);
  // One copy of the stripe per 128 units keeps its scale equal on buttons of different widths: 420
  // / 128 is about 3.28 copies, 310 / 128 about 2.42.
  image->SetUvRect({0, 0, w / 128.0f, 1});
  image->SetColor(kButtonRest);
  // No target graphic, because MenuButtonSelect holds the image and both colours. A second owner
  // of the colour would compete with it.
  auto& button = ButtonOn(rt, nullptr);
  auto* select = rt.GetGameObject().AddComponent<UI::MenuButtonSelect>();
  select->Image = image;
  select->Transform = &rt;
  select->Speed = 0.5f;
  select->StartingHeight = kRest;
  select->SelectedHeight = kLit;
  select->StartingColor = kButtonRest;
  select->SelectedColor = kButtonLit;
  // Must stay the button's first child, since the next two lines reach it as child 0.
  Label(Node("Label", rt, 24, 0, w - 48, kRest), text, 26, kText, TextAnchor::MiddleLeft);
  // Stretches the label with the button. The height follows the growth from 58 to 74, so the text
  // stays centred, and the width is the button's less 48: 372 on a 420 wide one.
  static_cast<RectTransform&>(rt.GetChild(0)->GetGameObject().GetTransform()).SetAnchors({0, 0}, {1, 1}, false);
  static_cast<RectTransform&>(rt.GetChild(0)->GetGameObject().GetTransform()).SetSizeDelta({-48, 0});
  return button;
}

}  // namespace

UI::MenuSaveSelect& BuildSaveSlotList(RectTransform& parent, float x, float y, float w, float h) {
  // Returns a list whose Transitions is still unset; the caller must link it, as BuildMenu does.
  RectTransform& view = Node("Slots", parent, x, y, w, h);
  Frame(view, kPanel);
  view.GetGameObject().AddComponent<ui::Mask>();
  auto* scroll = view.GetGameObject().AddComponent<ui::ScrollRect>();
  RectTransform& content = RectTransform::Create("Content", &view);
  // Hung from the view's top edge with its pivot there, so the content grows downward as rows are
  // added and the first row starts at the top. Its width is the view's.
  content.SetAnchors({0, 1}, {1, 1}, false);
  content.SetPivot({0.5f, 1});
  content.SetAnchoredPosition({0, 0});
  content.SetSizeDelta({0, 0});
  auto* layout = content.GetGameObject().AddComponent<ui::VerticalLayoutGroup>();
  layout->Spacing = 10;
  layout->Pad = {10, 10, 10, 10};
  // Rows keep the height from their layout element instead of sharing out spare room. The fitter
  // below then sizes the content to the rows, their spacing and the padding: two rows of 120 need
  // 120 + 10 + 120 + 20 = 270.
  layout->ChildForceExpandHeight = false;
  content.GetGameObject().AddComponent<ui::ContentSizeFitter>()->VerticalFit = ui::FitMode::PreferredSize;
  scroll->Content = &content;
  scroll->Viewport = &view;
  // Placed beside the view, not inside the content, so the layout does not count it as a row. It
  // is switched off and serves as the pattern in SavePrefab.
  GameObject* rowTemplate = BuildSaveSlotRow(&parent);
  rowTemplate->SetName("SaveSlotRowTemplate");
  rowTemplate->SetActive(false);
  auto* list = view.GetGameObject().AddComponent<UI::MenuSaveSelect>();
  list->SavePrefab = rowTemplate->GetComponent<UI::UISaveSlot>();
  list->SavesParent = &content;
  return *list;
}

MenuScreens BuildMenuScreens(RectTransform& area, UI::MenuScreenTransitions& transitions) {
  // Makes a full-size screen and hands its canvas group back through the reference, so one call
  // supplies both members that the transitions need.
  auto screen = [&](const char* name, ui::CanvasGroup*& group) -> RectTransform& {
    RectTransform& rt = Stretch(name, area);
    group = rt.GetGameObject().AddComponent<ui::CanvasGroup>();
    return rt;
  };
  MenuScreens s;
  ui::CanvasGroup *mainGroup = nullptr, *startGroup = nullptr, *settingsGroup = nullptr;
  s.main = &screen("MainScreen", mainGroup);
  s.start = &screen("StartScreen", startGroup);
  s.settings = &screen("SettingsScreen", settingsGroup);
  transitions.MenuScreen = s.main;
  transitions.MenuScreenGroup = mainGroup;
  transitions.StartScreen = s.start;
  transitions.StartScreenGroup = startGroup;
  transitions.SettingsScreen = s.settings;
  transitions.SettingsScreenGroup = settingsGroup;
  transitions.Canvas = &area;
  // A stretched rectangle of its own, so its dimensions change together with the area's.
  transitions.ResolutionDetector =
      Stretch("ScreenSize", area).GetGameObject().AddComponent<Snippets::RectDimensionsChangeDetector>();
  // Main is the screen left active, so the menu opens on it. The links above are set whether or
  // not a screen is on.
  s.start->GetGameObject().SetActive(false);
  s.settings->GetGameObject().SetActive(false);
  return s;
}

// Gives code outside the unnamed namespace the same button that the menu's screens use.
ui::Button& BuildMenuButton(RectTransform& parent, const char* name, const char* text, float x, float y, float w) {
  return MenuButton(parent, name, text, x, y, w);
}

// The names match those AuthorRowTemplates writes; a new row has to be added in both places. An
// unknown name throws, so a misspelled template does not pass as an empty row.
GameObject* BuildRow(const std::string& templateName, engine::Transform* parent) {
  if (templateName == "SaveSlotRow") return BuildSaveSlotRow(parent);
  if (templateName == "LevelRow") return BuildLevelRow(parent);
  if (templateName == "LeaderboardRow") return BuildLeaderboardRow(parent);
  if (templateName == "TaskFileRow") return BuildTaskFileRow(parent);
  if (templateName == "MusicRow") return BuildMusicRow(parent);
  throw std::runtime_error("no row template '" + templateName + "'");
}

namespace {

// Pointers into the scratch scene that BuildMenu filled. They own nothing and end with the root's
// destruction in AddMainMenuToGame.
struct Menu {
  GameObject* root = nullptr;
  RectTransform* settingsScreen = nullptr;
  ui::Button* controlsButton = nullptr;
};

// Builds everything under one root, so a single object can be written, switched and destroyed. The
// world comes first because the transitions need its camera; the screens come next, and the
// buttons are linked last, when the components they call exist.
Menu BuildMenu(engine::Scene* scene, const std::string& descriptionPath) {
  Menu menu;
  GameObject* root = GameObject::Create("Menu", scene);
  root->SetConstructing(true);
  menu.root = root;
  auto* start = root->AddComponent<UI::MenuPlayStart>();

  // The world behind the menu: the self-walking puppet on its floor, its sun and camera.
  GameObject* world = GameObject::Create("MenuWorld", scene);
  world->SetConstructing(true);
  world->GetTransform().SetParent(&root->GetTransform(), false);
  world->GetTransform().SetLocalPosition(kMenuWorldOrigin);
  // Makes a top-level object of the scene marked as under construction. These objects get their
  // parent later, once the rig is complete.
  auto held = [&](const char* name) {
    GameObject* go = GameObject::Create(name, scene);
    go->SetConstructing(true);
    return go;
  };
  GameObject* floor = held("MenuFloor");
  floor->SetLayer(Gameplay::kMenuGroundLayer);
  // One unit high and centred at -0.5, so the top face lies at y = 0, the level the puppet is
  // built on.
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->GetTransform().SetLocalScale({400, 1, 400});
  floor->AddComponent<engine::BoxCollider>();
  auto* ground = floor->AddComponent<engine::MeshRenderer>();
  ground->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  ground->SetSharedMaterial(engine::RenderAssets::GetMaterial("puppet/materials/Floor.json"));
  GameObject* sun = held("MenuSun");
  sun->GetTransform().SetRotation(engine::math::FromEuler(50, 150, 0));
  sun->AddComponent<engine::Light>();
  GameObject* camera = held("MenuCamera");
  auto* cam = camera->AddComponent<engine::Camera>();
  cam->Depth = 5;  // over the play's camera while the menu shows
  SkeletonDescription d = SkeletonDescription::Load(descriptionPath);
  GameObject* puppet = PuppetBuilder::Build(d, scene).root;
  puppet->SetName("MenuPuppet");
  // The rig is made while the objects still stand around the scene's origin; the loop below moves
  // them afterwards.
  Gameplay::MenuRig rig = Gameplay::AddMenuRig(scene, *puppet, *floor, *sun, *camera);
  // Passing false keeps the local values instead of the world pose, so the objects shift with
  // their new parent: the floor set at (0, -0.5, 0) ends at (0, -0.5, -2000). An object left out
  // of this list would stay behind at the origin.
  for (GameObject* go : {floor, sun, rig.orientation, rig.lookTarget, puppet, camera})
    go->GetTransform().SetParent(&world->GetTransform(), false);
  // The toy behind the menu: a tap where no button is throws a cube at the puppet.
  AddToyBehindMenu(scene, *root, *world, *camera, *rig.lookTarget);

  // The canvas: three screens over the whole screen.
  RectTransform& canvas = RectTransform::Create("MenuCanvas", &root->GetTransform());
  canvas.GetGameObject().SetConstructing(true);
  auto* c = canvas.GetGameObject().AddComponent<ui::Canvas>();
  c->SortingOrder = 5;
  auto* scaler = canvas.GetGameObject().AddComponent<ui::CanvasScaler>();
  scaler->MatchWidthOrHeight = 0.5f;
  // The screens' columns are laid out on 1280 x 720: shown whole at any aspect, the right
  // column stays on a 4:3 screen and the title clear of the buttons on a wide one.
  scaler->Match = ui::ScreenMatchMode::Expand;
  canvas.SetSizeDelta({1280, 720});
  auto* commands = canvas.GetGameObject().AddComponent<Snippets::ApplicationCommands>();
  auto* transitions = canvas.GetGameObject().AddComponent<UI::MenuScreenTransitions>();
  const MenuScreens screens = BuildMenuScreens(canvas, *transitions);

  RectTransform& main = *screens.main;
  Label(TopNode("Title", main, 80, 110, 700, 90), "<b>STRIDEON</b>", 72, kText, TextAnchor::MiddleLeft);
  Label(TopNode("Subtitle", main, 84, 196, 700, 36), "a learning walker", 24, kDim, TextAnchor::MiddleLeft);
  Call(MenuButton(main, "Play", "Play", 80, 330, 420), transitions, "GoToPlay");
  Call(MenuButton(main, "Settings", "Settings", 80, 250, 420), transitions, "GoToSettings");
  Call(MenuButton(main, "Quit", "Quit", 80, 170, 420), commands, "Quit");

  RectTransform& startScreen = *screens.start;
  Label(TopNode("Title", startScreen, 80, 24, 700, 56), "<b>Save slots</b>", 40, kText, TextAnchor::MiddleLeft);
  Label(TopNode("Hint", startScreen, 84, 82, 700, 28), "Pick a slot to continue, or start a new game.", 18, kDim,
        TextAnchor::MiddleLeft);
  UI::MenuSaveSelect* list = &BuildSaveSlotList(startScreen, 80, 60, 740, 540);
  // The list reports to MenuPlayStart, the same component that New Game calls, so continuing and
  // starting afresh go through one place.
  list->Transitions = start;
  Call(MenuButton(startScreen, "NewGame", "New Game", 860, 560, 340), start, "StartNewGame");
  // Time Attack offers its three variants; the game screen's authoring wires each to the mode.
  ui::Button& timeAttack = MenuButton(startScreen, "TimeAttack", "Time Attack", 860, 480, 340);
  // A stretched container holds the variants, so one switch shows them together. It is written
  // switched off.
  RectTransform& variants = Stretch("TimeAttackVariants", startScreen);
  MenuButton(variants, "TimeAttackSingle", "Single task", 890, 400, 310);
  MenuButton(variants, "TimeAttackAggregate", "Whole list", 890, 330, 310);
  MenuButton(variants, "TimeAttackEndless", "Endless", 890, 260, 310);
  variants.GetGameObject().SetActive(false);
  // The stored argument is true, so a press shows the variants and a second press leaves them
  // shown.
  timeAttack.OnClick.Persistent.push_back({engine::Ref<engine::Component>(&variants), "SetActive", 2, true, 0, 0, ""});
  Call(MenuButton(startScreen, "Back", "Back", 860, 100, 340), transitions, "GoToMenuFromStartScreen");

  RectTransform& settings = *screens.settings;
  // AddMainMenuToGame looks this button up by the name "Controls" to give it its click; none is
  // set here. Renaming it breaks that lookup.
  menu.controlsButton = &MenuButton(settings, "Controls", "Controls", 900, 180, 300);
  Call(MenuButton(settings, "Back", "Back", 900, 100, 300), transitions, "GoToMenuFromSettings");
  menu.settingsScreen = &settings;

  transitions->Camera = camera->GetComponent<Gameplay::MenuCamera>();
  transitions->StartScreens = {&main.GetGameObject(), &startScreen.GetGameObject(), &settings.GetGameObject()};

  // The whole menu hangs from the root, so this single entry covers the world, the toy and the
  // canvas.
  start->MenuObjects = {root};
  return menu;
}

// Among the scene's top-level objects only.
nlohmann::json* FindTopLevel(nlohmann::json& list, const std::string& name) {
  // Returns the first match as a pointer into the list, or null. Adding to or erasing from that
  // list can leave the pointer dangling.
  for (auto& o : list)
    if (o["name"] == name) return &o;
  return nullptr;
}

// Searches depth first and tests a node before its children, so of two equal names the first in
// file order wins. The result points into the given JSON and does not outlive a change to an array
// that holds it.
nlohmann::json* FindByName(nlohmann::json& node, const std::string& name) {
  if (node.is_object()) {
    if (node.contains("name") && node["name"] == name) return &node;
    if (node.contains("children"))
      for (auto& c : node["children"])
        if (auto* found = FindByName(c, name)) return found;
  } else if (node.is_array()) {
    for (auto& c : node)
      if (auto* found = FindByName(c, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> AuthorRowTemplates() {
  engine::Engine::Get().SetHeadless(true);  // authoring draws nothing
  // Each pair is a template's name and its JSON text, written from a fresh scratch scene, so ids
  // or objects of one row do not reach the next.
  return {
      {"SaveSlotRow", TemplateText(&BuildSaveSlotRow)}, {"LevelRow", TemplateText(&BuildLevelRow)},
      {"LeaderboardRow", TemplateText(&BuildLeaderboardRow)}, {"TaskFileRow", TemplateText(&BuildTaskFileRow)},
      {"MusicRow", TemplateText(&BuildMusicRow)},
  };
}

// Takes and returns scene text. The live menu exists just long enough to be written; the merging
// after that is plain JSON work: make ids distinct, move the settings panel, link the controls
// button, then add the root. It throws if the game scene has no settings page.
std::string AddMainMenuToGame(const std::string& gameScene, const std::string& descriptionPath) {
  nlohmann::json game = nlohmann::json::parse(gameScene);
  engine::Scene* scratch = engine::SceneManager::CreateScene("MainMenuAuthoring");
  Menu menu = BuildMenu(scratch, descriptionPath);
  // Copied now because the screen is destroyed before the name is looked up in the JSON.
  const std::string settingsName = menu.settingsScreen->GetGameObject().Name();
  // Saved switched off, and switched off before the construction mark is lifted. The SceneData
  // entry added at the end lists it among the roots to be turned on.
  menu.root->SetActive(false);
  menu.root->SetConstructing(false);
  nlohmann::json doc = engine::SceneFile::Write({menu.root});
  engine::DestroyImmediate(menu.root);
  engine::SceneManager::UnloadScene(scratch);

  // The menu was numbered on its own, so its ids can repeat the game's. Adding the game's highest
  // id lifts them clear: with a highest of 900, id 3 becomes 903. It has to happen before the root
  // is copied out of doc.
  ShiftIds(doc, MaxId(game));
  // This is a copy: the edits below change root and not doc, and reach the game when root is
  // inserted at the end. The objects reference, by contrast, works on the game directly.
  nlohmann::json root = doc["objects"][0];
  nlohmann::json& objects = game["objects"];

  // The settings page's panel and blur layer move into the settings screen: they show and
  // slide with it. The page's root stays where it is and applies the settings at start.
  nlohmann::json* screen = FindByName(root, settingsName);
  nlohmann::json* page = FindTopLevel(objects, "SettingsPage");
  if (!screen || !page) throw std::runtime_error("the game scene has no settings page to place in the menu");
  auto& pageChildren = (*page)["children"];
  nlohmann::json moved = nlohmann::json::array();
  for (auto it = pageChildren.begin(); it != pageChildren.end();) {
    // Each part is copied before its original is erased. The panel is set active and the blur
    // inactive, whatever the page had stored.
    if ((*it)["name"] == "Blur" || (*it)["name"] == "Panel") {
      (*it)["active"] = (*it)["name"] == "Panel";
      moved.push_back(*it);
      // Erasing returns the next element, so the iterator advances by itself here; stepping it as
      // well would skip a child.
      it = pageChildren.erase(it);
    } else {
      ++it;
    }
  }
  auto& screenChildren = (*screen)["children"];
  // Put at the front, ahead of the Controls and Back buttons, and in the order the page had them.
  screenChildren.insert(screenChildren.begin(), moved.begin(), moved.end());

  // The controls button opens the controls page through the page's own button. The page
  // belongs to the simulation, switched off while the menu shows: the button switches it on
  // first (the simulation's start and end switch it with the rest).
  if (nlohmann::json* controls = FindTopLevel(objects, "ControlsCanvas")) {
    for (auto& comp : (*controls)["components"])
      if (comp["type"] == "ControlsPageOpener" && comp["fields"].contains("OpenButton") &&
          comp["fields"]["OpenButton"].is_object()) {
        // The moved panel is now searched before the button, so the name must stay unique within
        // the settings screen. BuildMenu guarantees that there is one to find.
        nlohmann::json* button = FindByName(*screen, "Controls");
        for (auto& bc : (*button)["components"])
          if (bc["type"] == "Button")
            bc["fields"]["OnClick"] = nlohmann::json::array(
                {{{"Target", {{"ref", comp["id"]}}}, {"Method", "SetActive"}, {"Mode", 2}, {"Bool", true},
                  {"Float", 0}, {"Int", 0}, {"String", ""}},
                 {{"Target", comp["fields"]["OpenButton"]}, {"Method", "Press"}, {"Mode", 0}, {"Bool", false},
                  {"Float", 0}, {"Int", 0}, {"String", ""}}});
      }
  }

  // The task's info panel shows in play only.
  if (nlohmann::json* info = FindTopLevel(objects, "InfoCanvas"))
    for (auto& comp : root["components"])
      if (comp["type"] == "MenuPlayStart") comp["fields"]["PlayObjects"] = nlohmann::json::array({{{"ref", (*info)["id"]}}});

  const int64_t rootId = root["id"].get<int64_t>();
  // Starts as the end position: in a scene without SceneData the menu is appended as the last
  // object and listed nowhere.
  auto setup = objects.end();
  for (auto it = objects.begin(); it != objects.end(); ++it)
    for (auto& comp : (*it)["components"])
      if (comp["type"] == "SceneData") {
        // Changes the inside of an element and not the objects array, so the iterators stay valid
        // until the insertion.
        comp["fields"]["ActiveRootObjects"].push_back({{"ref", rootId}});
        setup = it;
      }
  // Goes in just before the set-up object, so the set-up still follows the roots it lists. The
  // insertion may move the array's elements, so no earlier pointer into objects may be used after
  // it.
  objects.insert(setup, root);
  return ReadableJson(game);
}

}  // namespace Varnholt::Strideon::Authoring
