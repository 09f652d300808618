/*
 * Builds the gallery scene in memory, writes it as scene-file text and takes it down again.
 * AuthorGalleryScene makes the camera, event system, sound and canvas, then runs the page builders
 * from GalleryPages one by one. While a builder runs, gBuilding gives GalleryPageRoot and
 * GalleryCamera the scene, the camera and the page index; outside a build they throw. The roots
 * list decides both what is written and what is destroyed, so a new top-level object must be added
 * to it.
 */
#include "game/ui/authoring/GalleryAuthoring.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "game/core/AudioManager.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/core/SceneData.h"
#include "game/input/authoring/UiPieces.h"
#include "game/ui/authoring/MenuGalleryPage.h"
#include "game/ui/authoring/WindowsGalleryPage.h"
#include "game/ui/gallery/GalleryPages.h"

namespace Varnholt::Strideon::Authoring {

namespace ui = engine::ui;
using namespace UiPieces;

namespace {
constexpr float kWidth = 1280, kHeight = 720, kTabBar = 60;

// What a page being built may add to the scene.
struct Building {
  engine::Scene* scene;
  engine::Camera* camera;
  UI::GalleryPages* switcher;
  int page;
};
// Points at a local of the loop in AuthorGalleryScene, so it must be null between pages. It holds
// one build at a time: a nested one would overwrite it.
Building* gBuilding = nullptr;

Building& Current() {
  if (!gBuilding) throw engine::Error("gallery: a page's roots and camera exist only while it is built");
  return *gBuilding;
}
}  // namespace

engine::GameObject& GalleryPageRoot(const std::string& name) {
  Building& b = Current();
  engine::GameObject* go = engine::GameObject::Create(name, b.scene);
  // Off from the start. The page index stored with it ties it to its page, and AuthorGalleryScene
  // later adds it to the written roots.
  go->SetActive(false);
  b.switcher->PageObjects.push_back({b.page, go});
  return *go;
}

engine::Camera& GalleryCamera() { return *Current().camera; }

std::vector<GalleryPage> GalleryPages() {
  return {
      {"Widgets", BuildWidgetsPage},
      {"Windows", BuildWindowsPage},
      {"Menu", BuildMenuGalleryPage},
  };
}

std::string AuthorGalleryScene() {
  engine::Scene* scene = engine::SceneManager::CreateScene("UiGalleryAuthoring");
  std::vector<engine::GameObject*> roots;

  engine::GameObject* cameraObj = engine::GameObject::Create("Camera", scene);
  auto* camera = cameraObj->AddComponent<engine::Camera>();
  camera->MainCamera = true;
  camera->ClearFlags = engine::ClearMode::SolidColor;
  camera->BackgroundColor = {0.12f, 0.12f, 0.15f, 1};
  roots.push_back(cameraObj);

  engine::GameObject* eventsObj = engine::GameObject::Create("EventSystem", scene);
  eventsObj->AddComponent<ui::EventSystem>();
  roots.push_back(eventsObj);

  // The named sound effects the pages' widgets play ("Select").
  engine::GameObject* audioObj = engine::GameObject::Create("AudioManager", scene);
  auto* audio = audioObj->AddComponent<Systems::AudioManager>();
  engine::GameObject* select = engine::GameObject::Create("Select", scene);
  select->GetTransform().SetParent(&audioObj->GetTransform(), false);
  auto* selectSource = select->AddComponent<engine::AudioSource>();
  selectSource->SetClipPath("audio/Select.wav");
  audio->SoundFX.push_back({selectSource, 1.0f, 1.0f});
  roots.push_back(audioObj);

  engine::GameObject* canvasObj = engine::GameObject::Create("Gallery", scene);
  ui::RectTransform& canvas = ui::RectTransform::Ensure(*canvasObj);
  canvasObj->AddComponent<ui::Canvas>();
  auto* scaler = canvasObj->AddComponent<ui::CanvasScaler>();
  scaler->MatchWidthOrHeight = 0.5f;
  scaler->Match = ui::ScreenMatchMode::Expand;  // the pages' fixed layout stays whole at any aspect
  canvas.SetSizeDelta({kWidth, kHeight});
  roots.push_back(canvasObj);

  auto* switcher = canvasObj->AddComponent<UI::GalleryPages>();
  ui::RectTransform& bar = Place("Tabs", &canvas, {0, 1}, {0, 1}, {0, 0}, {kWidth, kTabBar});
  Picture(Fill("Background", &bar), nullptr, {0.08f, 0.08f, 0.1f, 1}).RaycastTarget = false;
  Caption(Place("Title", &bar, {0, 0}, {0, 0}, {16, 0}, {200, kTabBar}), "<b>UI Gallery</b>", 26, {1, 1, 1, 1},
          ui::TextAnchor::MiddleLeft);

  ui::RectTransform& pagesRt = Place("Pages", &canvas, {0, 0}, {0, 0}, {0, 0}, {kWidth, kHeight - kTabBar});
  const std::vector<GalleryPage> pages = GalleryPages();
  for (size_t i = 0; i < pages.size(); ++i) {
    const GalleryPage& p = pages[i];
    // Tabs are 160 wide at steps of 170, which leaves 10 between them: the third runs from 230 +
    // 340 = 570 to 730. The title ends at 216, clear of the first.
    ui::RectTransform& tab = Place("Tab" + p.title, &bar, {0, 0}, {0, 0}, {230 + 170.0f * i, 10}, {160, kTabBar - 20});
    ui::Button& button = LabelledButton(tab, p.title, 20, switcher->TabColor);
    // The click is stored as data, so it is written with the scene. Its integer argument i matches
    // the page's place in Tabs and Pages, which grow by one entry per pass.
    button.OnClick.Persistent.push_back({engine::Ref<engine::Component>(switcher), "Show", 4, false, 0,
                                         static_cast<int>(i), ""});
    switcher->Tabs.push_back(tab.GetGameObject().GetComponent<ui::Image>());

    ui::RectTransform& page = Fill(p.title + "Page", &pagesRt);
    Building building{scene, camera, switcher, static_cast<int>(i)};
    gBuilding = &building;
    try {
      p.build(page);
    } catch (...) {
      // The local building dies as the error leaves this pass, so the pointer is cleared first;
      // otherwise Current() would later hand out a dead object.
      gBuilding = nullptr;
      throw;
    }
    gBuilding = nullptr;
    // Done after the build because builders are promised an active page. The first page alone
    // stays on, matching the tab coloured after the loop.
    page.GetGameObject().SetActive(i == 0);
    switcher->Pages.push_back(&page.GetGameObject());
  }
  if (!switcher->Tabs.empty()) switcher->Tabs.front()->SetColor(switcher->CurrentTabColor);
  // Read after the loop, when the builders have added their roots.
  for (const auto& o : switcher->PageObjects) roots.push_back(o.Object.Get());

  // The scene's set-up switches the roots on (the page objects follow their pages) and
  // starts the clock.
  engine::GameObject* setup = engine::GameObject::Create("SceneData", scene);
  auto* data = setup->AddComponent<SceneManagement::SceneData>();
  setup->AddComponent<Utils::MainThreadDispatcher>();
  for (engine::GameObject* go : {cameraObj, eventsObj, audioObj, canvasObj}) {
    // Switched off after the pages are built, so the builders still work under an active canvas.
    go->SetActive(false);
    data->ActiveRootObjects.push_back(go);
  }
  roots.push_back(setup);

  std::string text = engine::SceneFile::Write(roots).dump(2) + "\n";
  // The text is complete by now, so the objects can go before their scene is unloaded.
  for (engine::GameObject* go : roots) engine::DestroyImmediate(go);
  engine::SceneManager::UnloadScene(scene);
  return text;
}

}  // namespace Varnholt::Strideon::Authoring
