// The game's first task in a real window (SDL's offscreen driver, Mesa's software
// rasteriser): the info panel's text at the top left over the grid floor, and after a
// termination its state line in red.
#include <gtest/gtest.h>

#include "game/modes/GameSceneTransitionManager.h"

#include <string>

#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "game/tasks/TaskManager.h"
#include "game/ui/menu/MenuPlayStart.h"
#include "tests/support/WindowFixture.h"

namespace {

using Varnholt::Strideon::Gameplay::Managers::TaskManager;

class TaskPanelWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
    // Straight into play: the game scene's menu stays closed.
    Varnholt::Strideon::UI::MenuPlayStart::SkipMenu = true;
    engine::SceneManager::LoadScene("Game");
    // The simulation as a task chosen on the command line shows it (the scene starts at its menu).
    Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager::Instance()->EnterSimulation();
    Shot("task_panel_waking.png");  // the scene's set-up wakes the manager
    tasks = TaskManager::Instance();
    ASSERT_NE(tasks, nullptr);
    tasks->LoadTask(1);
  }
  void TearDown() override {
    Varnholt::Strideon::UI::MenuPlayStart::SkipMenu = false;
    WindowFixture::TearDown();
  }
  // Pixels of `img` in the panel's corner (the top left third, upper half) that pass `test`.
  template <class Test>
  static int InPanel(const engine::Image& img, Test test) {
    int n = 0;
    for (int y = 0; y < img.Height() / 2; ++y)
      for (int x = 0; x < img.Width() / 3; ++x) n += test(img.At(x, y));
    return n;
  }
  static bool White(engine::Rgba8 p) { return p.r > 220 && p.g > 220 && p.b > 220; }
  static bool Red(engine::Rgba8 p) { return p.r > 180 && p.g < 80 && p.b < 80; }
  TaskManager* tasks = nullptr;
};

}  // namespace

TEST_F(TaskPanelWindowTest, TheFirstTaskShowsThePanelTextOverTheGridFloor) {
  engine::Image img = Shot("task_panel.png", 3);
  // The panel's lines: a good few hundred white glyph pixels on the sky, and no red yet.
  EXPECT_GT(InPanel(img, White), 1500);
  EXPECT_EQ(InPanel(img, Red), 0);
  // Along a row of floor near the bottom the brightness dips where grid lines cross it.
  const int y = img.Height() - 30;
  float ground = 0;
  for (int x = 0; x < img.Width(); ++x) ground = std::max(ground, img.At(x, y).Luma());
  int runs = 0;
  bool in = false;
  for (int x = 0; x < img.Width(); ++x) {
    bool d = img.At(x, y).Luma() < ground - 30;
    runs += d && !in;
    in = d;
  }
  EXPECT_GE(runs, 3) << "grid lines across the floor";
}

TEST_F(TaskPanelWindowTest, ATerminationShowsTheStateLineInRed) {
  Shot("task_panel_before.png");
  tasks->Activate();
  tasks->Reward = 12;  // a panel refreshes only with a reward other than 0
  tasks->Terminate();
  engine::Image img = Shot("task_panel_terminated.png", 1);
  EXPECT_GT(InPanel(img, Red), 300) << "the red TERMINATED line";
  EXPECT_GT(InPanel(img, White), 1500) << "the other lines stay";
}
