// A save's preview in its row, in a real window (SDL's offscreen driver, Mesa's software
// rasteriser): a frame red above and blue below, captured through the save path, shows red
// on top in the save-slot list's row.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Clock.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/menu/MenuSaveSelect.h"
#include "game/ui/menu/UISaveSlot.h"
#include "tests/support/WindowFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;
using IO::SaveSystem;

class SaveSlotPreviewWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(640, 360);
    if (IsSkipped()) return;
    SaveSystem::ResetForTests();
    Utils::MainThreadDispatcher::ClearForTests();
    IO::GamesService::Install(nullptr);
    MenuSaveSelect::ResetForTests();
    const std::string data = (TempDir() / "data").string();
    MenuSaveSelect::PersistentDataPath = [data] { return data; };
    SaveSystem::SetDataPath(data);
    GameObject::Create("Dispatcher")->AddComponent<Utils::MainThreadDispatcher>();
  }
  void TearDown() override {
    SaveSystem::DrainAtQuit(std::chrono::seconds(10));
    SaveSystem::ResetForTests();
    MenuSaveSelect::ResetForTests();
    IO::GamesService::ResetToDefault();
    Systems::Clock::ResetForTests();
    WindowFixture::TearDown();
  }
  static engine::Camera* Clear(const char* name, engine::Vec4 color, engine::Vec4 rect, float depth) {
    auto* cam = GameObject::Create(name)->AddComponent<engine::Camera>();
    cam->ClearFlags = engine::ClearMode::SolidColor;
    cam->BackgroundColor = color;
    cam->Rect = rect;
    cam->Depth = depth;
    return cam;
  }
};

TEST_F(SaveSlotPreviewWindowTest, ARedTopIsOnTopInTheRow) {
  Systems::Clock::Init();
  // The frame to save: red above, blue below.
  engine::Camera* blue = Clear("Blue", {0, 0, 1, 1}, {0, 0, 1, 0.5f}, 0);
  engine::Camera* red = Clear("Red", {1, 0, 0, 1}, {0, 0.5f, 1, 0.5f}, 1);
  Shot("save_slot_preview_frame.png");
  SaveSystem::NewSave("AB12CD34");
  bool saved = false;
  SaveSystem::SaveGame(true, [&] { saved = true; });
  for (int i = 0; i < 100 && !saved; ++i) {
    Frames(1);
    SaveSystem::Worker().Drain(std::chrono::seconds(5));
  }
  ASSERT_TRUE(saved);
  engine::DestroyImmediate(&blue->GetGameObject());
  engine::DestroyImmediate(&red->GetGameObject());

  // The list on a grey screen: one row whose preview fills the left 320 x 180 pixels.
  Clear("Grey", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 1, 1}, 0);
  RectTransform& canvas = RectTransform::Create("Canvas");
  canvas.GetGameObject().AddComponent<engine::ui::Canvas>();
  RectTransform& saves = RectTransform::Create("Saves", &canvas);
  saves.SetAnchors({0, 0}, {1, 1}, false);
  saves.SetSizeDelta({0, 0});
  RectTransform& row = RectTransform::Create("Row", &canvas);
  row.GetGameObject().SetActive(false);
  row.SetAnchors({0, 0}, {1, 1}, false);
  row.SetSizeDelta({0, 0});
  auto* slot = row.GetGameObject().AddComponent<UISaveSlot>();
  RectTransform& preview = RectTransform::Create("Preview", &row);
  preview.SetAnchors({0, 1}, {0, 1}, false);
  preview.SetPivot({0, 1});
  preview.SetAnchoredPosition({0, 0});
  preview.SetSizeDelta({320, 180});
  slot->PreviewImage = preview.GetGameObject().AddComponent<engine::ui::Image>();
  slot->PreviewImage->SetSprite("ui/ui.atlas.json#white");
  slot->PreviewImage->SetColor({0, 1, 0, 1});  // green: the placeholder would show it
  slot->AspectRatioFitter = preview.GetGameObject().AddComponent<engine::ui::AspectRatioFitter>();
  slot->AspectRatioFitter->Mode = engine::ui::AspectMode::HeightControlsWidth;
  auto* list = GameObject::Create("List")->AddComponent<MenuSaveSelect>();
  list->SavePrefab = slot;
  list->SavesParent = &saves;
  SaveSystem::DrainAtQuit(std::chrono::seconds(10));
  Frames(2);
  ASSERT_EQ(list->Rows().size(), 1u);
  list->Rows()[0]->PreviewImage->SetColor({1, 1, 1, 1});

  engine::Image img = Shot("save_slot_preview_row.png", 3);
  // The preview's upper half red, its lower half blue (screen rows top first).
  const engine::Color top = img.Mean(40, 20, 280, 70), bottom = img.Mean(40, 110, 280, 160);
  EXPECT_GT(top.r, 0.8f);
  EXPECT_LT(top.b, 0.2f);
  EXPECT_GT(bottom.b, 0.8f);
  EXPECT_LT(bottom.r, 0.2f);
  // Beside and below the preview, the grey screen.
  EXPECT_NEAR(img.Mean(400, 250, 600, 340).g, 0.5f, 0.08f);
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
