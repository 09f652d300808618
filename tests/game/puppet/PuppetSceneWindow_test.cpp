// The puppet's test scene in a real window (SDL's offscreen driver, Mesa's
// software rasteriser): the camera sees the puppet standing on the floor.
#include <gtest/gtest.h>

#include "game/modes/GameSceneTransitionManager.h"

#include <algorithm>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/tasks/TaskManager.h"
#include "game/ui/menu/MenuPlayStart.h"
#include "tests/support/WindowFixture.h"

namespace {

class PuppetSceneWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(640, 360);
    // Straight into play: the game scene's menu stays closed.
    Varnholt::Strideon::UI::MenuPlayStart::SkipMenu = true;
  }
  void TearDown() override {
    Varnholt::Strideon::UI::MenuPlayStart::SkipMenu = false;
    WindowFixture::TearDown();
  }
  engine::Image Shot(const char* name) { return WindowFixture::Shot(name, 3); }
};

}  // namespace

TEST_F(PuppetSceneWindowTest, TheCameraSeesThePuppet) {
  engine::SceneManager::LoadScene("PuppetTest");
  engine::Image with = Shot("puppet_test_scene.png");
  // The same view without the puppet: the pixels it covered change.
  for (auto& go : engine::SceneManager::AllObjects())
    if (go->Name() == "Puppet" && !go->GetTransform().Parent()) go->SetActive(false);
  engine::Image without = Shot("puppet_test_scene_empty.png");
  ASSERT_EQ(with.Width(), without.Width());
  int changed = 0;
  for (int y = 0; y < with.Height(); ++y)
    for (int x = 0; x < with.Width(); ++x) {
      auto a = with.At(x, y), b = without.At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++changed;
    }
  // The puppet covers a fair share of the view, not a speck and not everything.
  EXPECT_GT(changed, with.Width() * with.Height() / 50);
  EXPECT_LT(changed, with.Width() * with.Height() / 2);
}

// A failed puppet turns red and tints its bounce light, which shines up from the floor: the
// floor itself keeps its colour (so the blood on it still shows).
TEST_F(PuppetSceneWindowTest, AFailedPuppetTurnsRedButTheFloorKeepsItsColour) {
  engine::SceneManager::LoadScene("PuppetTest");
  const engine::Image before = Shot("puppet_before_fail.png");
  Varnholt::Strideon::Gameplay::GameAgentLocomotion* loco = nullptr;
  for (auto& go : engine::SceneManager::AllObjects())
    if (auto* l = go->GetComponent<Varnholt::Strideon::Gameplay::GameAgentLocomotion>()) loco = l;
  ASSERT_NE(loco, nullptr);
  loco->Fail();
  const engine::Image after = Shot("puppet_after_fail.png");
  // The floor along the bottom of the view, away from the puppet.
  const engine::Color floorBefore = before.Mean(0, before.Height() - 30, 120, before.Height());
  const engine::Color floorAfter = after.Mean(0, after.Height() - 30, 120, after.Height());
  EXPECT_NEAR(floorAfter.r, floorBefore.r, 0.02f);
  EXPECT_NEAR(floorAfter.g, floorBefore.g, 0.02f);
  EXPECT_NEAR(floorAfter.b, floorBefore.b, 0.02f);
  auto reds = [](const engine::Image& img) {
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        const auto& p = img.At(x, y);
        n += p.r > 120 && p.g < 60 && p.b < 60;
      }
    return n;
  };
  EXPECT_EQ(reds(before), 0);
  EXPECT_GT(reds(after), 300) << "the puppet shows red";
}

// Where a bare start leads and the test scene: the floor under the puppet shows its metre
// grid, so that the puppet's travel can be seen.
TEST_F(PuppetSceneWindowTest, TheFloorShowsItsGrid) {
  for (const char* scene : {"PuppetTest", "Game"}) {
    SCOPED_TRACE(scene);
    engine::SceneManager::LoadScene(scene);
    if (std::string(scene) == "Game") {
      // The game's floors are its tasks': with its simulation shown (as a task chosen on the
      // command line shows it), the first is loaded once the manager wakes.
      Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager::Instance()->EnterSimulation();
      Shot("Game_waking.png");
      auto* tm = Varnholt::Strideon::Gameplay::Managers::TaskManager::Instance();
      ASSERT_NE(tm, nullptr);
      tm->LoadTask(1);
    }
    engine::Image img = Shot((std::string(scene) + "_floor.png").c_str());
    // Along a row of floor near the bottom of the view the brightness dips where lines
    // cross it: several dark runs, each a few pixels wide, on a plain ground.
    const int y = img.Height() - 20;
    float ground = 0;
    for (int x = 0; x < img.Width(); ++x) ground = std::max(ground, img.At(x, y).Luma());
    int runs = 0, dark = 0;
    bool in = false;
    for (int x = 0; x < img.Width(); ++x) {
      bool d = img.At(x, y).Luma() < ground - 30;
      dark += d;
      runs += d && !in;
      in = d;
    }
    EXPECT_GE(runs, 3);
    EXPECT_LT(dark, img.Width() / 4);
  }
}

// A fall ends the run: the state line at the top shows "TERMINATED" in red bold.
TEST_F(PuppetSceneWindowTest, AFallShowsTheStateLineInRed) {
  engine::SceneManager::LoadScene("PuppetTest");
  Shot("puppet_test_before_fall.png");
  Varnholt::Strideon::Gameplay::Managers::TaskManager* tasks = nullptr;
  for (auto& go : engine::SceneManager::AllObjects())
    if (auto* t = go->GetComponent<Varnholt::Strideon::Gameplay::Managers::TaskManager>()) tasks = t;
  ASSERT_NE(tasks, nullptr);
  ASSERT_TRUE(tasks->InfoText);
  auto red = [](engine::Rgba8 p) { return p.r > 180 && p.g < 80 && p.b < 80; };
  auto countRed = [&](const engine::Image& img) {
    int n = 0;
    for (int y = 0; y < img.Height() / 5; ++y)
      for (int x = 0; x < img.Width(); ++x) n += red(img.At(x, y));
    return n;
  };
  EXPECT_EQ(countRed(Shot("puppet_test_running.png")), 0);
  tasks->Activate();
  tasks->Terminate();  // what the fall detection calls
  EXPECT_EQ(tasks->InfoText->PlainText(), "TERMINATED");
  engine::Image img = engine::test::WindowFixture::Shot("puppet_test_terminated.png", 1);
  EXPECT_GT(countRed(img), 300);
}
