/*
 * Builds desktop windows and their taskbar buttons as object trees, for use in a scene or as
 * template files. FillWindow and FillTaskbarEntry add the parts to a given rectangle; BuildWindow
 * and BuildTaskbarEntry call them on new inactive objects, and AddWindow joins such a pair and
 * activates both at the end if the window is to be open. AuthorWindowTemplates runs the same
 * fillers in a scratch scene and saves the trees as text, which WriteWindowAssets writes along
 * with the window sprites.
 */
#include "game/ui/authoring/WindowAuthoring.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/core/AuthoredFile.h"
#include "game/input/authoring/UiPieces.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/ui/authoring/WindowSprites.h"
#include "game/ui/windows/UIPopInOut.h"
#include "game/ui/windows/UIWindowDragger.h"
#include "game/ui/windows/WindowBorder.h"

namespace Varnholt::Strideon::Authoring {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

const Vec4 kFrame{0.94f, 0.95f, 0.97f, 1};
const Vec4 kTitleBar{0.18f, 0.32f, 0.58f, 1};
const Vec4 kEntry{0.26f, 0.31f, 0.42f, 1};
const Vec4 kWhite{1, 1, 1, 1};
constexpr float kTitleHeight = 32;

ui::Image& Sprite(ui::RectTransform& rt, const std::string& sprite, Vec4 color, bool sliced) {
  auto* img = rt.GetGameObject().AddComponent<ui::Image>();
  img->SetSprite(sprite);
  img->SetColor(color);
  if (sliced) img->SetType(ui::ImageType::Sliced);
  return *img;
}

// A title-bar button at `x` from the bar's right edge, calling `method` of the window.
ui::Image& TitleButton(ui::RectTransform& bar, const char* name, float x, const std::string& icon,
                       UI::UIWindowManager& window, const char* method) {
  ui::RectTransform& rt = UiPieces::Place(name, &bar, {1, 0.5f}, {0.5f, 0.5f}, {x, 0}, {26, 26});
  ui::Image& img = Sprite(rt, icon, kWhite, false);
  auto* button = rt.GetGameObject().AddComponent<ui::Button>();
  button->TargetGraphic = &img;
  // The click target is stored as a component reference and a method name in text, so the name
  // must match a method of UIWindowManager; the compiler does not check it.
  button->OnClick.Persistent.push_back({engine::Ref<engine::Component>(&window), method, 0, false, 0, 0, ""});
  return img;
}

// The handle template: an invisible square that takes the pointer, with the cursors.
GameObject& BorderDummy(ui::RectTransform& window) {
  ui::RectTransform& rt = UiPieces::Place("BorderDummy", &window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                          {UI::UIWindowDragger::kBand, UI::UIWindowDragger::kBand});
  rt.GetGameObject().SetActive(false);
  rt.GetGameObject().AddComponent<ui::Image>()->SetColor({1, 1, 1, 0});
  auto* border = rt.GetGameObject().AddComponent<UI::WindowBorder>();
  border->cursorNS = WindowSprites::CursorNS();
  border->cursorEW = WindowSprites::CursorEW();
  border->cursorNESW = WindowSprites::CursorNESW();
  border->cursorNWSE = WindowSprites::CursorNWSE();
  border->cursorOffset = WindowSprites::kCursorHotSpot;
  return rt.GetGameObject();
}

// Ends the root's life: the text is taken first, then the whole object is destroyed, so references
// the caller still has to it are dead. The template root was built inactive and is activated here
// so that it is saved as active.
std::string TemplateText(GameObject* root) {
  root->SetConstructing(true);
  root->SetActive(true);
  std::string text = ReadableJson(engine::SceneFile::Write({root}));
  engine::DestroyImmediate(root);
  return text;
}

// An inactive root of `scene` with a rect transform, for a template.
ui::RectTransform& TemplateRoot(engine::Scene* scene, const std::string& name, Vec2 size) {
  GameObject* go = GameObject::Create(name, scene);
  go->SetActive(false);
  ui::RectTransform& rt = ui::RectTransform::Ensure(*go);
  rt.SetSizeDelta(size);
  return rt;
}

// Declared ahead because BuildWindow, outside the unnamed namespace, stands before the
// definitions.
DesktopWindow FillWindow(ui::RectTransform& rt, const std::string& title);
void FillTaskbarEntry(ui::RectTransform& rt, const std::string& title);

}  // namespace

// The window comes back inactive and without a taskbar entry, so a caller can finish the wiring
// before it activates the object.
DesktopWindow BuildWindow(engine::Transform* parent, const std::string& title, Vec2 size) {
  ui::RectTransform& rt = UiPieces::Place(title, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  rt.GetGameObject().SetActive(false);
  return FillWindow(rt, title);
}

namespace {
DesktopWindow FillWindow(ui::RectTransform& rt, const std::string& title) {
  DesktopWindow out;
  GameObject& go = rt.GetGameObject();
  out.window = &rt;
  go.AddComponent<ui::CanvasGroup>();
  Sprite(rt, WindowSprites::Frame(), kFrame, true);
  auto* pop = go.AddComponent<UI::UIPopInOut>();
  pop->PopInOnEnable = false;
  auto* dragger = go.AddComponent<UI::UIWindowDragger>();
  auto* manager = go.AddComponent<UI::UIWindowManager>();
  out.manager = manager;

  ui::RectTransform& bar = UiPieces::Place("TitleBar", &rt, {0.5f, 1}, {0.5f, 1}, {0, 0}, {0, kTitleHeight});
  // Place put the bar at the top centre with a single anchor point; these anchors stretch it from
  // corner to corner, and a size delta of 0 then means the window's full width.
  bar.SetAnchors({0, 1}, {1, 1}, false);
  bar.SetSizeDelta({0, kTitleHeight});
  // The bar lets the pointer through to the frame picture on the window's own object, where the
  // dragger sits.
  Sprite(bar, WindowSprites::TitleBar(), kTitleBar, true).RaycastTarget = false;
  ui::RectTransform& caption = UiPieces::Fill("Title", &bar);
  // Leaves room for the buttons: on a 480 wide bar the caption is 360 wide and runs from 12 to
  // 372, while the minimise button begins at 387.
  caption.SetSizeDelta({-120, 0});
  caption.SetAnchoredPosition({-48, 0});
  UiPieces::Caption(caption, title, 16, kWhite, ui::TextAnchor::MiddleLeft);
  TitleButton(bar, "MinimizeButton", -80, WindowSprites::MinimizeIcon(), *manager, "Minimize");
  ui::Image& maximize =
      TitleButton(bar, "MaximizeButton", -50, WindowSprites::MaximizeIcon(), *manager, "ToggleFullscreen");
  TitleButton(bar, "CloseButton", -20, WindowSprites::CloseIcon(), *manager, "Close");

  ui::RectTransform& body = UiPieces::Fill("Body", &rt, 8);
  // A margin of 8 all round, below the title bar. In a 480 x 320 window the body is 464 x 272, and
  // moving it down by 16 puts its top 40 below the window's top and its bottom 8 above the lower
  // edge.
  body.SetSizeDelta({-16, -16 - kTitleHeight});
  body.SetAnchoredPosition({0, -kTitleHeight / 2});
  out.body = &body;

  dragger->draggable = true;
  dragger->topResizer = dragger->bottomResizer = dragger->leftResizer = dragger->rightResizer = true;
  dragger->topLeftResizer = dragger->topRightResizer = dragger->bottomLeftResizer = dragger->bottomRightResizer = true;
  dragger->minWidth = 320;
  dragger->minHeight = 200;
  dragger->maxWidth = 0;
  dragger->maxHeight = 0;
  dragger->BorderDummy = &BorderDummy(rt);

  manager->Transform = &rt;
  manager->WindowPopIn = pop;
  manager->MaximizeSprite = WindowSprites::MaximizeIcon();
  // This is the restore icon, not the one on the minimise button: the pair belongs to the maximise
  // button's picture, given on the next line.
  manager->MinimizeSprite = WindowSprites::RestoreIcon();
  manager->MaximizeImage = &maximize;
  manager->Dragger = dragger;
  manager->open = true;
  return out;
}

void FillTaskbarEntry(ui::RectTransform& rt, const std::string& title) {
  GameObject& go = rt.GetGameObject();
  go.AddComponent<ui::CanvasGroup>();
  ui::Image& frame = Sprite(rt, UiPieces::Sprite("frame"), kEntry, true);
  auto* pop = go.AddComponent<UI::UIPopInOut>();
  pop->PopInOnEnable = false;
  auto* button = go.AddComponent<ui::Button>();
  button->TargetGraphic = &frame;
  auto* layout = go.AddComponent<ui::LayoutElement>();
  // The same 150 x 34 as the rectangles made for entries in BuildTaskbarEntry and for the
  // template; change them together.
  layout->Preferred[0] = 150;
  layout->Preferred[1] = 34;
  UiPieces::Caption(UiPieces::Fill("Label", &rt, 6), title, 14, kWhite);
}
}  // namespace

ui::RectTransform& BuildTaskbarEntry(engine::Transform* parent, const std::string& title) {
  ui::RectTransform& rt = UiPieces::Place(title + "Entry", parent, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 34});
  rt.GetGameObject().SetActive(false);
  FillTaskbarEntry(rt, title);
  return rt;
}

ui::RectTransform& BuildTaskbarEntries(ui::RectTransform& taskbar, float left, float height) {
  ui::RectTransform& entries = UiPieces::Place("Entries", &taskbar, {0, 0.5f}, {0, 0.5f}, {left, 0}, {900, height});
  entries.SetPivot({0, 0.5f});
  entries.SetAnchoredPosition({left, 0});
  auto* row = entries.GetGameObject().AddComponent<ui::HorizontalLayoutGroup>();
  // The row neither sizes nor stretches its children, so entries keep their own 150 x 34; five of
  // them with gaps of 6 take 774 of the 900.
  row->ChildControlWidth = row->ChildControlHeight = false;
  row->ChildForceExpandWidth = row->ChildForceExpandHeight = false;
  row->Spacing = 6;
  return entries;
}

DesktopWindow AddWindow(ui::RectTransform& area, ui::RectTransform& taskbar, const std::string& title, Vec2 size,
                        Vec2 position, bool open) {
  DesktopWindow w = BuildWindow(&area, title, size);
  w.window->SetAnchoredPosition(position);
  w.entry = &BuildTaskbarEntry(&taskbar, title);
  w.manager->WindowArea = &area;
  // BuildTaskbarEntry returns just the rectangle, so the pop component that FillTaskbarEntry added
  // is looked up on it.
  w.manager->TaskbarPopIn = w.entry->GetGameObject().GetComponent<UI::UIPopInOut>();
  w.window->GetGameObject().GetComponent<UI::UIWindowDragger>()->DragArea = &area;
  auto* button = w.entry->GetGameObject().GetComponent<ui::Button>();
  button->OnClick.Persistent.push_back({engine::Ref<engine::Component>(w.manager), "Open", 0, false, 0, 0, ""});
  // Both objects are still inactive up to here, so the manager, dragger and button have their
  // references before they are first activated.
  w.manager->open = open;
  w.entry->GetGameObject().SetActive(open);
  w.window->GetGameObject().SetActive(open);
  return w;
}

std::vector<std::pair<std::string, std::string>> AuthorWindowTemplates() {
  // A scene of its own keeps the temporary objects out of others; both roots are destroyed by
  // TemplateText before it is unloaded.
  engine::Scene* scratch = engine::SceneManager::CreateScene("WindowAuthoring");
  std::vector<std::pair<std::string, std::string>> out;
  ui::RectTransform& window = TemplateRoot(scratch, "Window", {480, 320});
  FillWindow(window, "Window");
  out.emplace_back("Window", TemplateText(&window.GetGameObject()));
  ui::RectTransform& entry = TemplateRoot(scratch, "TaskbarEntry", {150, 34});
  FillTaskbarEntry(entry, "Window");
  out.emplace_back("TaskbarEntry", TemplateText(&entry.GetGameObject()));
  engine::SceneManager::UnloadScene(scratch);
  return out;
}

std::vector<std::string> WriteWindowAssets() {
  // Set before the templates are built, and left on when the function returns.
  engine::Runtime::SetHeadless(true);
  std::vector<std::string> written = WindowSprites::Write();
  for (const auto& [name, text] : AuthorWindowTemplates()) {
    const std::string file = engine::Assets::Path(engine::Assets::TemplatePath(name));
    WriteAuthoredFile(file, text);
    written.push_back(file);
  }
  return written;
}

}  // namespace Varnholt::Strideon::Authoring
