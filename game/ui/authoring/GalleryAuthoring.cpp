#include "game/ui/authoring/GalleryAuthoring.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "game/input/authoring/UiPieces.h"
#include "game/ui/authoring/MenuGalleryPage.h"
#include "game/ui/gallery/GalleryPages.h"

namespace Varnholt::Strideon::Authoring {

namespace ui = engine::ui;
using namespace UiPieces;

namespace {
constexpr float kWidth = 1280, kHeight = 720, kTabBar = 60;
}

std::vector<GalleryPage> GalleryPages() {
  return {
      {"Widgets", BuildWidgetsPage},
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
  camera->BackgroundColor = {0, 0, 0, 1};
  roots.push_back(cameraObj);

  engine::GameObject* eventsObj = engine::GameObject::Create("EventSystem", scene);
  eventsObj->AddComponent<ui::EventSystem>();
  roots.push_back(eventsObj);

  engine::GameObject* canvasObj = engine::GameObject::Create("Gallery", scene);
  ui::RectTransform& canvas = ui::RectTransform::Ensure(*canvasObj);
  canvasObj->AddComponent<ui::Canvas>();
  auto* scaler = canvasObj->AddComponent<ui::CanvasScaler>();
  scaler->MatchWidthOrHeight = 0.5f;
  canvas.SetSizeDelta({kWidth, kHeight});
  roots.push_back(canvasObj);
  Picture(Fill("Background", &canvas), nullptr, {0.12f, 0.12f, 0.15f, 1}).RaycastTarget = false;

  auto* switcher = canvasObj->AddComponent<UI::GalleryPages>();
  ui::RectTransform& bar = Place("Tabs", &canvas, {0, 1}, {0, 1}, {0, 0}, {kWidth, kTabBar});
  Picture(Fill("Background", &bar), nullptr, {0.08f, 0.08f, 0.1f, 1}).RaycastTarget = false;
  Caption(Place("Title", &bar, {0, 0}, {0, 0}, {16, 0}, {200, kTabBar}), "<b>UI Gallery</b>", 26, {1, 1, 1, 1},
          ui::TextAnchor::MiddleLeft);

  ui::RectTransform& pagesRt = Place("Pages", &canvas, {0, 0}, {0, 0}, {0, 0}, {kWidth, kHeight - kTabBar});
  const std::vector<GalleryPage> pages = GalleryPages();
  for (size_t i = 0; i < pages.size(); ++i) {
    const GalleryPage& p = pages[i];
    ui::RectTransform& tab = Place("Tab" + p.title, &bar, {0, 0}, {0, 0}, {230 + 170.0f * i, 10}, {160, kTabBar - 20});
    ui::Button& button = LabelledButton(tab, p.title, 20, switcher->TabColor);
    button.OnClick.Persistent.push_back({engine::Ref<engine::Component>(switcher), "Show", 4, false, 0,
                                         static_cast<int>(i), ""});
    switcher->Tabs.push_back(tab.GetGameObject().GetComponent<ui::Image>());

    ui::RectTransform& page = Fill(p.title + "Page", &pagesRt);
    p.build(page);
    page.GetGameObject().SetActive(i == 0);
    switcher->Pages.push_back(&page.GetGameObject());
  }
  if (!switcher->Tabs.empty()) switcher->Tabs.front()->SetColor(switcher->CurrentTabColor);

  std::string text = engine::SceneFile::Write(roots).dump(2) + "\n";
  for (engine::GameObject* go : roots) engine::DestroyImmediate(go);
  engine::SceneManager::UnloadScene(scene);
  return text;
}

}  // namespace Varnholt::Strideon::Authoring
