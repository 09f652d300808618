#include "game/persistence/authoring/SettingsAuthoring.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/SceneTextIds.h"
#include "game/puppet/EffectRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/SceneData.h"
#include "game/input/authoring/UiPieces.h"
#include "game/persistence/AndroidUtils.h"
#include "game/persistence/ClipButtons.h"
#include "game/persistence/DynamicResolution.h"
#include "game/persistence/SettingsManager.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/puppet/authoring/PuppetBuilder.h"
#include "game/puppet/authoring/SkeletonDescription.h"

namespace Varnholt::Strideon::Authoring {
namespace {

using engine::GameObject;
using engine::Vec4;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;
using Gameplay::Managers::SettingsManager;

const Vec4 kPanel{0.13f, 0.14f, 0.18f, 0.96f};
const Vec4 kRow{0.19f, 0.21f, 0.27f, 1};
// A row whose control is selected or under the pointer: lit blue, as the menu's buttons
// light up, dark enough that the accent toggle and slider fill still stand out on it.
const Vec4 kRowLit{0.2f, 0.33f, 0.6f, 1};
const Vec4 kAccent{0.3f, 0.55f, 0.95f, 1};
const Vec4 kTextColor{0.93f, 0.94f, 0.96f, 1};

// A node whose lower-left corner is at (x, y) of its parent's lower-left corner.
RectTransform& Node(const char* name, RectTransform& parent, float x, float y, float w, float h) {
  return UiPieces::Place(name, &parent, {0, 0}, {0, 0}, {x, y}, {w, h});
}

RectTransform& Stretch(const char* name, RectTransform& parent, float inset = 0) {
  return UiPieces::Fill(name, &parent, inset);
}

engine::ui::Image& Img(RectTransform& rt, const char* sprite, Vec4 color, bool sliced = false) {
  return UiPieces::Picture(rt, sprite, color, sliced ? engine::ui::ImageType::Sliced : engine::ui::ImageType::Simple);
}

engine::ui::Text& Label(RectTransform& rt, const std::string& text, int size, TextAnchor align) {
  return UiPieces::Caption(rt, text, size, kTextColor, align);
}

constexpr float kLabelX = 24, kControlX = 330, kControlW = 300, kValueX = 650, kRowH = 44;

RectTransform& Row(RectTransform& panel, const char* name, const char* title, float y) {
  RectTransform& row = Node(name, panel, 16, y, 788, kRowH);
  Img(row, "frame", {1, 1, 1, 1}, true).RaycastTarget = false;
  Label(Node("Label", row, kLabelX, 0, 290, kRowH), title, 20, TextAnchor::MiddleLeft);
  return row;
}

// The control's states tint its whole row: a row lit while its control is selected or
// under the pointer, so the pad's and the arrow keys' place on the page shows.
void TintRow(engine::ui::Selectable& control, RectTransform& row) {
  control.TargetGraphic = row.GetGameObject().GetComponent<engine::ui::Image>();
  engine::ui::ColorBlock& c = control.Colors;
  c.normal = kRow;
  c.highlighted = c.selected = kRowLit;
  c.pressed = kRowLit * Vec4(0.8f, 0.8f, 0.8f, 1);
  c.disabled = kRow * Vec4(1, 1, 1, 0.5f);
}

// A slider directly under its row, its value text at the right.
engine::ui::Slider& SliderRow(RectTransform& panel, const char* name, const char* title, float y, float min,
                              float max, bool whole, engine::ui::Text*& display, float width = kControlW) {
  RectTransform& row = Row(panel, name, title, y);
  RectTransform& rt = Node("Slider", row, kControlX, 12, width, 20);
  Img(Stretch("Background", rt), "frame", {0.1f, 0.1f, 0.14f, 1}, true);  // takes the clicks along the bar
  RectTransform& fillArea = Stretch("FillArea", rt, 4);
  RectTransform& fill = Stretch("Fill", fillArea);
  Img(fill, "white", kAccent).RaycastTarget = false;
  RectTransform& handleArea = Stretch("HandleArea", rt);
  handleArea.SetSizeDelta({-24, 0});
  RectTransform& handle = RectTransform::Create("Handle", &handleArea);
  handle.SetSizeDelta({24, 8});
  Img(handle, "circle", {1, 1, 1, 1});
  auto* slider = rt.GetGameObject().AddComponent<engine::ui::Slider>();
  slider->FillRect = &fill;
  slider->HandleRect = &handle;
  TintRow(*slider, row);
  slider->SetRange(min, max);
  slider->SetWholeNumbers(whole);
  slider->SetValueWithoutNotify(min);
  const float valueX = kControlX + width + 20;
  display = &Label(Node("Value", row, valueX, 0, kValueX + 130 - valueX, kRowH), "", 20, TextAnchor::MiddleRight);
  return *slider;
}

// A toggle button two levels below its row ("Row/Control/Button"), showing its state.
engine::ui::Button& ToggleRow(RectTransform& panel, const char* name, const char* title, float y,
                              engine::ui::Text*& display) {
  RectTransform& row = Row(panel, name, title, y);
  RectTransform& holder = Node("Control", row, kControlX, 5, kControlW, kRowH - 10);
  RectTransform& rt = Node("Button", holder, 0, 0, 160, kRowH - 10);
  Img(rt, "frame", kAccent, true);
  auto* button = rt.GetGameObject().AddComponent<engine::ui::Button>();
  TintRow(*button, row);
  display = &Label(Stretch("State", rt), "", 20, TextAnchor::MiddleCenter);
  return *button;
}

engine::ui::Button& SmallButton(RectTransform& parent, const char* name, const char* text, float x) {
  return UiPieces::LabelledButton(Node(name, parent, x, 0, 180, 40), text, 20, {0.28f, 0.32f, 0.42f, 1});
}

// The page: a canvas root with its SettingsManager, the blur layer behind the panel, the
// panel of rows and the clip buttons. `shown` false keeps the blur layer and the panel off.
GameObject* BuildPage(engine::Scene* scene, bool shown) {
  GameObject* root = GameObject::Create("SettingsPage", scene);
  root->SetConstructing(true);
  RectTransform& canvasRt = RectTransform::Ensure(*root);
  auto* canvas = root->AddComponent<engine::ui::Canvas>();
  canvas->SortingOrder = 10;
  // The panel is laid out on 1280 x 720: the whole of that stays on screen at any aspect
  // (a portrait screen's canvas was 720 units wide, and cut the 820-unit panel off).
  auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
  scaler->MatchWidthOrHeight = 0.5f;
  scaler->Match = engine::ui::ScreenMatchMode::Expand;
  canvasRt.SetSizeDelta({1280, 720});
  auto* page = root->AddComponent<SettingsManager>();

  // The interface blur: the scene behind, out of focus, under a dark veil (a translucent
  // dark layer where no camera effect feeds the blurred copy).
  RectTransform& blur = Stretch("Blur", canvasRt);
  engine::ui::Image& veil = Img(blur, "white", {0.05f, 0.06f, 0.09f, 0.55f});
  veil.RaycastTarget = false;
  veil.SetMaterial(engine::RenderAssets::GetMaterial("materials/UIBlur.json"));
  page->BlurObjects.push_back(&blur.GetGameObject());

  RectTransform& panel = Node("Panel", canvasRt, 40, 30, 820, 660);
  Img(panel, "frame", kPanel, true);
  Label(Node("Title", panel, 24, 606, 600, 44), "<b>Settings</b>", 30, TextAnchor::MiddleLeft);

  engine::ui::Text* text = nullptr;
  float y = 552;
  const float step = kRowH + 6;
  page->ResolutionSlider = &SliderRow(panel, "ResolutionRow", "Resolution", y, 0.2f, 1.0f, false, text, 200);
  page->ResolutionDisplay = text;
  {
    // The multiplier takes effect through this button (or the next start).
    RectTransform& row = static_cast<RectTransform&>(*page->ResolutionSlider->GetTransform().Parent());
    static_cast<RectTransform&>(text->GetTransform()).SetSizeDelta({110, kRowH});
    engine::ui::Button& apply =
        UiPieces::LabelledButton(Node("Apply", row, 672, 4, 104, kRowH - 8), "Apply", 16, kAccent);
    apply.OnClick.Persistent.push_back({engine::Ref<engine::Component>(page), "ApplyResolution", 0, false, 0, 0, ""});
  }
  y -= step;
  page->FramerateSlider = &SliderRow(panel, "FramerateRow", "Frame rate", y, 30, 60, true, text);
  page->FramerateDisplay = text;
  y -= step;
  page->FullscreenToggle = &ToggleRow(panel, "FullscreenRow", "Full screen", y, text);
  page->FullscreenDisplay = text;
  y -= step;
  page->ShadowsToggle = &ToggleRow(panel, "ShadowsRow", "Shadows", y, text);
  page->ShadowsDisplay = text;
  y -= step;
  page->UIBlurToggle = &ToggleRow(panel, "UIBlurRow", "Interface blur", y, text);
  page->UIBlurDisplay = text;
  y -= step;
  page->VolumeSlider = &SliderRow(panel, "VolumeRow", "Volume", y, 0, 1, false, text);
  page->VolumeDisplay = text;
  y -= step;
  page->DynamicResolutionToggle = &ToggleRow(panel, "DynamicResolutionRow", "Dynamic resolution", y, text);
  page->DynamicResolutionDisplay = text;
  y -= step;
  page->VibrationToggle = &ToggleRow(panel, "VibrationRow", "Vibration", y, text);
  page->VibrationDisplay = text;
  y -= step;
  page->TouchControlsScaleSlider = &SliderRow(panel, "TouchControlsRow", "Touch controls size", y, 0.5f, 1.5f, false, text);
  page->TouchControlsScaleDisplay = text;
  y -= step;
  page->GhostOpacitySlider = &SliderRow(panel, "GhostOpacityRow", "Ghost opacity", y, 0, 1, false, text);
  page->GhostOpacityDisplay = text;

  RectTransform& clips = Node("ClipButtons", panel, 24, 16, 772, 40);
  auto* buttons = clips.GetGameObject().AddComponent<Resources::Scripts::ClipButtons>();
  buttons->Prepare = &SmallButton(clips, "Prepare", "Prepare", 0);
  buttons->Record = &SmallButton(clips, "Start", "Start", 197);
  buttons->Stop = &SmallButton(clips, "Stop", "Stop", 394);
  buttons->Save = &SmallButton(clips, "Save", "Save", 591);

  if (!shown) {
    panel.GetGameObject().SetActive(false);
    blur.GetGameObject().SetActive(false);
  }
  return root;
}

}  // namespace

std::string AuthorSettingsPageTemplate() {
  engine::Scene* scratch = engine::SceneManager::CreateScene("SettingsPageAuthoring");
  GameObject* page = BuildPage(scratch, true);
  page->SetConstructing(false);
  std::string text = ReadableJson(engine::SceneFile::Write({page}));
  engine::DestroyImmediate(page);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

std::string AuthorSettingsTestScene(const std::string& descriptionPath) {
  SkeletonDescription d = SkeletonDescription::Load(descriptionPath);
  engine::Scene* scratch = engine::SceneManager::CreateScene("SettingsTestAuthoring");
  auto held = [scratch](const char* name) {
    GameObject* go = GameObject::Create(name, scratch);
    go->SetConstructing(true);
    return go;
  };

  GameObject* floor = held("Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->GetTransform().SetLocalScale({40, 1, 40});
  floor->AddComponent<engine::BoxCollider>();
  auto* ground = floor->AddComponent<engine::MeshRenderer>();
  ground->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  ground->SetSharedMaterial(engine::RenderAssets::GetMaterial("puppet/materials/Floor.json"));

  GameObject* sun = held("Sun");
  sun->GetTransform().SetRotation(engine::math::FromEuler(50, 150, 0));
  sun->AddComponent<engine::Light>();

  GameObject* camera = held("Camera");
  camera->GetTransform().SetPositionAndRotation({1.7f, 1.5f, 4.2f}, engine::math::FromEuler(10, 180, 0));
  camera->AddComponent<engine::Camera>()->MainCamera = true;
  {
    // Feeds the blur layer the camera's picture (no blood here: no fluid pass).
    auto* effect = camera->AddComponent<Resources::Scripts::EffectRenderer>();
    effect->RenderFluid = false;
    effect->BlurMaterial = engine::RenderAssets::GetMaterial("materials/UIBlur.json");
  }

  // The ghost: the puppet held still, every part drawn with the ghost material.
  GameObject* ghost = PuppetBuilder::Build(d, scratch).root;
  ghost->SetName("Ghost");
  for (auto* body : ghost->GetComponentsInChildren<engine::Rigidbody>(true)) body->SetIsKinematic(true);
  auto ghostMaterial = engine::RenderAssets::GetMaterial("puppet/materials/Ghost.json");

  GameObject* events = held("EventSystem");
  events->AddComponent<engine::ui::EventSystem>();
  GameObject* dynamic = held("DynamicResolution");
  dynamic->AddComponent<Utils::DynamicResolution>();
  GameObject* bridge = held("AndroidUtils");
  bridge->AddComponent<Resources::Scripts::AndroidUtils>();

  GameObject* page = BuildPage(scratch, true);
  auto* manager = page->GetComponent<SettingsManager>();
  for (auto* r : ghost->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    r->SetSharedMaterial(ghostMaterial);
    r->CastShadows = false;
    manager->GhostRenderers.push_back(r);
  }
  return SceneText(scratch, {floor, sun, camera, ghost, events, dynamic, bridge, page}, {});
}

namespace {

}  // namespace

std::string AddSettingsPageToGame(const std::string& gameScene) {
  nlohmann::json game = nlohmann::json::parse(gameScene);
  engine::Scene* scratch = engine::SceneManager::CreateScene("GameSettingsAuthoring");
  GameObject* page = BuildPage(scratch, false);
  page->SetActive(false);
  page->SetConstructing(false);
  // The page's clip buttons record through the device bridge, as on the test scene.
  GameObject* bridge = GameObject::Create("AndroidUtils", scratch);
  bridge->SetConstructing(true);
  bridge->AddComponent<Resources::Scripts::AndroidUtils>();
  bridge->SetActive(false);
  bridge->SetConstructing(false);
  // The render scale the page switches on and off follows the frame time here too. It is
  // awake from the scene's load, so the page finds out whether this renderer can drive it
  // (frame timings) before it loads the settings.
  GameObject* dynamic = GameObject::Create("DynamicResolution", scratch);
  dynamic->SetConstructing(true);
  dynamic->AddComponent<Utils::DynamicResolution>();
  dynamic->SetConstructing(false);
  nlohmann::json pageDoc = engine::SceneFile::Write({page, bridge, dynamic});
  engine::DestroyImmediate(page);
  engine::DestroyImmediate(bridge);
  engine::DestroyImmediate(dynamic);
  engine::SceneManager::UnloadScene(scratch);

  // The page's ids follow the scene's own; its roots are switched on by the start-up.
  ShiftIds(pageDoc, MaxId(game));
  nlohmann::json& objects = game["objects"];
  for (const nlohmann::json& root : pageDoc["objects"]) {
    const int64_t rootId = root["id"].get<int64_t>();
    const bool awakeAtLoad = root.value("active", true);
    auto setup = objects.end();
    for (auto it = objects.begin(); it != objects.end(); ++it)
      for (auto& c : (*it)["components"])
        if (c["type"] == "SceneData") {
          if (!awakeAtLoad) c["fields"]["ActiveRootObjects"].push_back({{"ref", rootId}});
          setup = it;
        }
    objects.insert(awakeAtLoad ? objects.begin() : setup, root);
  }
  return ReadableJson(game);
}

}  // namespace Varnholt::Strideon::Authoring
