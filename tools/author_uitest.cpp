// Authoring command: writes the UI's test scene, every kind of widget on one
// screen: a nine-sliced panel, tinted and filled images, nine-slice frames at two
// sizes, rich text with a link, a button, a toggle, a slider, a stencil mask, a
// masked scroll view of 100 rows made from a row template, and a camera's
// render texture in a raw image.
//
//   build/author_uitest        (writes assets/scenes/UITest.json)
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/AuthoredFile.h"

namespace {

using namespace engine;
using namespace engine::ui;
using Image = engine::ui::Image;

// Ends in '#', so that a sprite's name can follow directly: "frame" gives
// "ui/ui.atlas.json#frame". The names used below must be keys of the atlas that author_ui writes.
const char* kAtlas = "ui/ui.atlas.json#";

std::string SpriteRef(const char* name) { return std::string(kAtlas) + name; }

// A node whose lower-left corner is at (x, y) of its parent, from the parent's lower-left corner.
RectTransform& Node(const char* name, Transform* parent, float x, float y, float w, float h) {
  RectTransform& rt = RectTransform::Create(name, parent);
  // With both anchors on one point, the size delta is the node's whole size and the position is an
  // offset from that corner.
  rt.SetAnchors({0, 0}, {0, 0}, false);
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({x, y});
  rt.SetSizeDelta({w, h});
  return rt;
}

// Fills the parent. With the anchors on opposite corners the size delta is added to the parent's
// size, so an inset of 4 in a 40 x 40 box gives 32 x 32.
RectTransform& Stretch(const char* name, Transform* parent, float inset = 0) {
  RectTransform& rt = RectTransform::Create(name, parent);
  rt.SetAnchors({0, 0}, {1, 1}, false);
  rt.SetSizeDelta({-2 * inset, -2 * inset});
  rt.SetAnchoredPosition({0, 0});
  return rt;
}

// Adds an image to an existing node. A null sprite is allowed and leaves the image a plain block
// of colour. The reference lets callers go on to set the fill or the raycasts.
Image& Img(RectTransform& rt, const char* sprite, Vec4 color, ImageType type = ImageType::Simple) {
  auto* img = rt.GetGameObject().AddComponent<Image>();
  if (sprite) img->SetSprite(SpriteRef(sprite));
  img->SetColor(color);
  img->SetType(type);
  return *img;
}

Text& Label(RectTransform& rt, const std::string& text, int size, Vec4 color, TextAnchor align) {
  auto* t = rt.GetGameObject().AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(align);
  // Text would otherwise catch the pointer in front of the button or row it labels.
  t->RaycastTarget = false;
  return *t;
}

// Builds the scene in memory, turns it into JSON text and takes it down again. The steps are
// ordered by reference: a component has to exist before a button, slider or scroll view can point
// at it.
std::string Author() {
  Scene* scene = SceneManager::CreateScene("UITestAuthoring");
  // The writer is given just this list, so every top-level object must be added to it; children
  // are reached through their parents.
  std::vector<GameObject*> roots;

  // The world: a camera that only clears, a cube seen by the render-texture camera.
  GameObject* cameraObj = GameObject::Create("Camera", scene);
  auto* camera = cameraObj->AddComponent<Camera>();
  camera->MainCamera = true;
  camera->ClearFlags = ClearMode::SolidColor;
  camera->BackgroundColor = {0, 0, 0, 1};
  roots.push_back(cameraObj);
  GameObject* sun = GameObject::Create("Sun", scene);
  sun->GetTransform().SetRotation(math::FromEuler(50, 150, 0));
  sun->AddComponent<Light>();
  roots.push_back(sun);
  GameObject* cube = GameObject::Create("Cube", scene);
  cube->GetTransform().SetPosition({0, 0, 20});
  cube->GetTransform().SetRotation(math::FromEuler(30, 45, 0));
  auto* mr = cube->AddComponent<MeshRenderer>();
  mr->SetMesh(RenderAssets::GetMesh("Cube"));
  roots.push_back(cube);
  GameObject* rtCamObj = GameObject::Create("RenderTextureCamera", scene);
  // 2.5 units before the cube's centre on z, with the same x and y, so the cube is in the middle
  // of the picture.
  rtCamObj->GetTransform().SetPosition({0, 0, 17.5f});
  auto* rtCam = rtCamObj->AddComponent<Camera>();
  rtCam->ClearFlags = ClearMode::SolidColor;
  rtCam->BackgroundColor = {0.2f, 0.45f, 0.85f, 1};
  rtCam->Depth = -1;
  roots.push_back(rtCamObj);

  GameObject* eventsObj = GameObject::Create("EventSystem", scene);
  auto* events = eventsObj->AddComponent<EventSystem>();
  roots.push_back(eventsObj);

  // The canvas, scaled from 1280 x 720.
  GameObject* canvasObj = GameObject::Create("Canvas", scene);
  RectTransform& canvas = RectTransform::Ensure(*canvasObj);
  canvasObj->AddComponent<Canvas>();
  auto* scaler = canvasObj->AddComponent<CanvasScaler>();
  scaler->MatchWidthOrHeight = 0.5f;
  // The positions below are laid out in this space: the panel, for one, runs from 40 to 680 of the
  // 720 in height.
  canvas.SetSizeDelta({1280, 720});
  roots.push_back(canvasObj);
  Img(Stretch("Background", &canvas), nullptr, {0.12f, 0.12f, 0.15f, 1}).RaycastTarget = false;

  // Left: the panel and the controls.
  RectTransform& panel = Node("Panel", &canvas, 40, 40, 380, 640);
  Img(panel, "frame", {0.22f, 0.26f, 0.34f, 1}, ImageType::Sliced);
  Label(Node("Title", &panel, 20, 580, 340, 44), "<b>UI Test</b>", 30, {1, 1, 1, 1}, TextAnchor::MiddleLeft);
  // Raycasts go back on for this text after Label turned them off, because its link has to receive
  // the pointer.
  Label(Node("RichText", &panel, 20, 450, 340, 120),
        "Rich text: <b>bold</b>, <i>italic</i>, <color=#ffcc33>gold</color>, <size=26>big</size> and "
        "<link=\"https://example.org/ui\"><color=#66aaff>a link</color></link>.",
        20, {0.92f, 0.92f, 0.92f, 1}, TextAnchor::UpperLeft)
      .RaycastTarget = true;
  // Made before the button, as the button's click and the rows' clicks all write to this one text.
  RectTransform& status = Node("Status", &panel, 240, 380, 130, 50);
  Text& statusText = Label(status, "", 16, {0.8f, 0.9f, 1, 1}, TextAnchor::MiddleLeft);

  RectTransform& buttonRt = Node("Button", &panel, 20, 380, 200, 50);
  Img(buttonRt, "frame", {0.3f, 0.5f, 0.9f, 1}, ImageType::Sliced);
  auto* button = buttonRt.GetGameObject().AddComponent<Button>();
  // Finds the image that Img has just added, so Img must come first.
  button->TargetGraphic = buttonRt.GetGameObject().GetComponent<Image>();
  // The method is named by a string, so the compiler will not notice if SetText is renamed. The
  // last value is the text it is given.
  button->OnClick.Persistent.push_back({Ref<Component>(&statusText), "SetText", 5, false, 0, 0, "Clicked!"});
  Label(Stretch("Label", &buttonRt), "Button", 22, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
  events->FirstSelected = &buttonRt.GetGameObject();

  RectTransform& toggleRt = Node("Toggle", &panel, 20, 310, 220, 40);
  RectTransform& box = Node("Box", &toggleRt, 0, 0, 40, 40);
  Img(box, "frame", {0.9f, 0.9f, 0.9f, 1}, ImageType::Sliced);
  // The inset leaves 32 x 32, the size at which the check sprite is drawn in the atlas.
  RectTransform& check = Stretch("Checkmark", &box, 4);
  Image& checkImg = Img(check, "check", {0.1f, 0.55f, 0.2f, 1});
  // Leaves the box behind it as the toggle's target for the pointer.
  checkImg.RaycastTarget = false;
  auto* toggle = toggleRt.GetGameObject().AddComponent<Toggle>();
  toggle->TargetGraphic = box.GetGameObject().GetComponent<Image>();
  toggle->Checkmark = &checkImg;
  Label(Node("Label", &toggleRt, 52, 0, 160, 40), "Toggle", 22, {1, 1, 1, 1}, TextAnchor::MiddleLeft);

  RectTransform& sliderRt = Node("Slider", &panel, 20, 250, 340, 30);
  Img(Stretch("Background", &sliderRt), "frame", {0.14f, 0.14f, 0.2f, 1}, ImageType::Sliced).RaycastTarget = false;
  RectTransform& fillArea = Stretch("FillArea", &sliderRt, 6);
  RectTransform& fill = Stretch("Fill", &fillArea);
  Img(fill, "white", {0.3f, 0.8f, 0.4f, 1}).RaycastTarget = false;
  RectTransform& handleArea = Stretch("HandleArea", &sliderRt);
  // The area is narrower than the slider by the handle's width of 30, so a handle centred on
  // either end of it stays within the slider's 340. Change the two numbers together.
  handleArea.SetSizeDelta({-30, 0});
  RectTransform& handle = RectTransform::Create("Handle", &handleArea);
  handle.SetSizeDelta({30, 0});
  Img(handle, "circle", {1, 1, 1, 1});
  auto* slider = sliderRt.GetGameObject().AddComponent<Slider>();
  slider->FillRect = &fill;
  slider->HandleRect = &handle;
  slider->TargetGraphic = handle.GetGameObject().GetComponent<Image>();
  // Set last, when the slider already has its fill and handle.
  slider->SetValue(0.6f);

  // Middle: images.
  Img(Node("TintedImage", &canvas, 460, 560, 120, 120), "white", {1, 0.2f, 0.2f, 1});
  Image& radial = Img(Node("RadialFill", &canvas, 620, 560, 120, 120), "circle", {1, 0.8f, 0.2f, 1}, ImageType::Filled);
  radial.SetFillMethod(FillMethod::Radial360);
  // A quarter of the full turn, so 90 degrees of the circle show.
  radial.SetFillAmount(0.25f);
  Image& bar = Img(Node("HorizontalFill", &canvas, 460, 500, 280, 30), "white", {0.2f, 0.8f, 0.9f, 1}, ImageType::Filled);
  bar.SetFillMethod(FillMethod::Horizontal);
  bar.SetFillAmount(0.6f);
  // The same sprite at two sizes: the corners should look alike in both, with only the parts
  // between them stretched.
  Img(Node("SmallFrame", &canvas, 460, 380, 64, 64), "frame", {1, 1, 1, 1}, ImageType::Sliced);
  Img(Node("LargeFrame", &canvas, 540, 380, 280, 100), "frame", {1, 1, 1, 1}, ImageType::Sliced);
  Img(Node("Ring", &canvas, 460, 280, 80, 80), "ring", {0.6f, 0.8f, 1, 1});
  Img(Node("Arrow", &canvas, 560, 280, 80, 80), "arrow", {1, 1, 1, 1});
  RectTransform& maskRt = Node("MaskedCircle", &canvas, 660, 280, 80, 80);
  Img(maskRt, "circle", {1, 1, 1, 1});
  maskRt.GetGameObject().AddComponent<Mask>()->ShowMaskGraphic = false;
  // Reaches from -60 to 140 across a mask 80 wide, so it sticks out by 60 on both sides and any
  // failure to clip is plain to see.
  Img(Node("Stripe", &maskRt, -60, 20, 200, 40), "white", {0.9f, 0.2f, 0.9f, 1});

  // Right: the scroll view of 100 rows and the render texture.
  RectTransform& view = Node("ScrollView", &canvas, 860, 240, 340, 440);
  Img(view, "frame", {0.18f, 0.18f, 0.22f, 1}, ImageType::Sliced);
  auto* scroll = view.GetGameObject().AddComponent<ScrollRect>();
  RectTransform& viewport = Stretch("Viewport", &view, 8);
  viewport.GetGameObject().AddComponent<RectMask2D>();
  RectTransform& content = RectTransform::Create("Content", &viewport);
  // Anchored along the viewport's top edge: the width follows the viewport, and with the pivot at
  // the top the content grows downwards as rows are added.
  content.SetAnchors({0, 1}, {1, 1}, false);
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  auto* column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
  column->Spacing = 4;
  column->Pad = {4, 4, 4, 4};
  column->ChildForceExpandHeight = false;
  // Sets the height that was left at 0 above. 100 rows of 36, 99 gaps of 4 and 8 of padding come
  // to 4004, far more than the viewport's 424, so there is plenty to scroll.
  content.GetGameObject().AddComponent<ContentSizeFitter>()->VerticalFit = FitMode::PreferredSize;
  scroll->Content = &content;
  scroll->Viewport = &viewport;
  // A child of the canvas, not of the view, so the viewport does not clip it. It starts 6 units
  // right of the view's edge at 1200 and has the same height.
  RectTransform& barRt = Node("Scrollbar", &canvas, 1206, 240, 20, 440);
  Img(barRt, "frame", {0.14f, 0.14f, 0.2f, 1}, ImageType::Sliced);
  RectTransform& barHandle = Stretch("Handle", &barRt, 2);
  Img(barHandle, "frame", {0.5f, 0.55f, 0.65f, 1}, ImageType::Sliced);
  auto* scrollbar = barRt.GetGameObject().AddComponent<Scrollbar>();
  scrollbar->HandleRect = &barHandle;
  scrollbar->Direction = SliderDirection::BottomToTop;
  scrollbar->TargetGraphic = barHandle.GetGameObject().GetComponent<Image>();
  scroll->VerticalScrollbar = scrollbar;

  // The row template: inactive, with its button bound to the status line.
  RectTransform& row = RectTransform::Create("RowTemplate", &canvas);
  row.SetSizeDelta({300, 36});
  Img(row, "white", {0.3f, 0.35f, 0.45f, 1});
  // Index 1 is the height, which the column asks for when it stacks the rows.
  row.GetGameObject().AddComponent<LayoutElement>()->Preferred[1] = 36;
  auto* rowButton = row.GetGameObject().AddComponent<Button>();
  rowButton->TargetGraphic = row.GetGameObject().GetComponent<Image>();
  RectTransform& rowLabelRt = Stretch("Label", &row);
  // Leaves 12 units free on the left and right of the text.
  rowLabelRt.SetSizeDelta({-24, 0});
  Text& rowLabel = Label(rowLabelRt, "Row", 18, {1, 1, 1, 1}, TextAnchor::MiddleLeft);
  (void)rowLabel;
  rowButton->OnClick.Persistent.push_back({Ref<Component>(&statusText), "SetText", 5, false, 0, 0, "Row clicked"});
  row.GetGameObject().SetActive(false);
  for (int i = 1; i <= 100; ++i) {
    // The copies start out inactive like the template, and each is switched on only after its
    // name, text, colour and click are set.
    GameObject* r = Templates::Instantiate(row.GetGameObject(), &content);
    r->SetName("Row" + std::to_string(i));
    // The true includes inactive objects; without it the label of a copy that is still switched
    // off would not be found.
    r->GetComponentInChildren<Text>(true)->SetText("Row " + std::to_string(i));
    if (i % 2 == 0) r->GetComponent<Image>()->SetColor({0.26f, 0.3f, 0.4f, 1});
    // Changes the binding copied from the template instead of adding a second one, so a click on
    // row 7 sends just "Row 7 clicked".
    r->GetComponent<Button>()->OnClick.Persistent.front().String = "Row " + std::to_string(i) + " clicked";
    r->SetActive(true);
  }

  RectTransform& rawRt = Node("RenderTexture", &canvas, 860, 40, 340, 180);
  auto* raw = rawRt.GetGameObject().AddComponent<RawImage>();
  raw->SourceCamera = rtCam;
  // Equal to the node's size, so the picture is neither stretched nor squeezed.
  raw->RenderTextureSize = {340, 180};
  raw->RaycastTarget = false;
  Label(Node("Caption", &rawRt, 8, 150, 300, 24), "Render texture", 16, {1, 1, 1, 1}, TextAnchor::MiddleLeft);

  // The text must be complete before the objects it describes are destroyed.
  std::string text = SceneFile::Write(roots).dump(2) + "\n";
  for (GameObject* go : roots) DestroyImmediate(go);
  SceneManager::UnloadScene(scene);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("usage: author_uitest\n");
      return 0;
    }
    std::fprintf(stderr, "author_uitest: unknown argument '%s'\n", a.c_str());
    return 2;
  }
  try {
    // Comes before Author, which creates cameras, meshes and UI objects, so that no window is
    // needed.
    Engine::Get().SetHeadless(true);
    const std::string path = Assets::Path(Assets::ScenePath("UITest"));
    // Author returns before the write begins, so an exception while building leaves an earlier
    // scene file as it was.
    Varnholt::Strideon::Authoring::WriteAuthoredBytes(path, Author());
    std::printf("author_uitest: wrote %s\n", path.c_str());
    Engine::Get().Reset();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "author_uitest: %s\n", e.what());
    return 1;
  }
}
