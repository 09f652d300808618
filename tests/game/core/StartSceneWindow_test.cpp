// The start scene in a real window (SDL's offscreen driver, Mesa's software
// rasteriser): the loading line, white, at the centre of the screen.
#include <gtest/gtest.h>


#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Text.h"
#include "game/core/Clock.h"
#include "game/core/InitScene.h"
#include "game/core/MainThreadDispatcher.h"
#include "tests/support/WindowFixture.h"

namespace {

using Varnholt::Strideon::Resources::Scripts::InitScene;
using Varnholt::Strideon::Systems::Clock;

class StartSceneWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    Clock::ResetForTests();
    Varnholt::Utils::MainThreadDispatcher::ClearForTests();
    OpenWindow(1280, 720);
  }
  void TearDown() override {
    WindowFixture::TearDown();
    Clock::ResetForTests();
    Varnholt::Utils::MainThreadDispatcher::ClearForTests();
  }
};

// The intro loads too fast to be caught on its way, so the start scene is read
// without its loader and its line shows what it shows at 90 %.
TEST_F(StartSceneWindowTest, TheLoadingLineIsWhiteAtTheCentre) {
  const std::string file = engine::Assets::ScenePath("Start");
  auto doc = engine::SceneFile::Parse(engine::Assets::ReadText(file), file);
  for (auto& o : doc["objects"])
    if (o.contains("components")) {
      auto& comps = o["components"];
      for (size_t k = comps.size(); k-- > 0;)
        if (comps[k]["type"] == "InitScene") comps.erase(k);
        else if (comps[k]["type"] == "SceneData") comps[k]["fields"]["OnStart"] = nlohmann::json::array();
    }
  engine::SceneFile::Build(doc, file, engine::SceneManager::ActiveScene());
  engine::ui::Text* label = nullptr;
  for (auto& go : engine::SceneManager::AllObjects()) {
    if (go->Name() == "Start") go->SetActive(true);
    if (go->Name() == "LoadingText") label = go->GetComponent<engine::ui::Text>();
  }
  ASSERT_NE(label, nullptr);
  label->SetText(InitScene::ProgressText(0.9f));
  engine::Image img = Shot("start_scene_loading.png", 2);
  int centre = 0, elsewhere = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const auto p = img.At(x, y);
      if (p.r < 200 || p.g < 200 || p.b < 200) continue;
      const bool mid = std::abs(x - img.Width() / 2) < 200 && std::abs(y - img.Height() / 2) < 30;
      ++(mid ? centre : elsewhere);
    }
  EXPECT_GT(centre, 150);
  EXPECT_EQ(elsewhere, 0);
}

}  // namespace
