// Time attack's pictures in a real window (SDL's offscreen driver, Mesa's software
// rasteriser): the ghost lets what is behind it show through, and the leaderboard panel
// draws its rows in rank order with the local player's row marked.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Clock.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/GamesService.h"
#include "game/ui/menu/LeaderboardPanel.h"
#include "game/ui/menu/MenuPlayStart.h"
#include "tests/support/FakeGamesService.h"
#include "tests/support/WindowFixture.h"

namespace Varnholt::Strideon::Gameplay::Managers {
namespace {

using engine::GameObject;

class TimeAttackWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
  }
  void TearDown() override {
    IO::GamesService::ResetToDefault();
    UI::MenuPlayStart::SkipMenu = false;
    Systems::Clock::ResetForTests();
    WindowFixture::TearDown();
  }
};

TEST_F(TimeAttackWindowTest, TheGhostIsTranslucent) {
  auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->GetTransform().SetPositionAndRotation({0, 1.0f, 3.2f}, engine::math::FromEuler(5, 180, 0));
  camera->ClearFlags = engine::ClearMode::SolidColor;
  GameObject::Create("Sun")->AddComponent<engine::Light>()->GetTransform().SetRotation(engine::math::FromEuler(50, 150, 0));
  GameObject* ghost = engine::Templates::Instantiate("Ghost");
  ASSERT_NE(ghost, nullptr);
  ghost->SetActive(true);
  // The same view over a black and a white background.
  camera->BackgroundColor = {0, 0, 0, 1};
  const engine::Image dark = Shot("ghost_on_black.png", 3);
  camera->BackgroundColor = {1, 1, 1, 1};
  const engine::Image light = Shot("ghost_on_white.png", 3);
  ASSERT_EQ(dark.Width(), light.Width());
  int covered = 0;
  double through = 0, blue = 0, red = 0;
  for (int y = 0; y < dark.Height(); ++y)
    for (int x = 0; x < dark.Width(); ++x) {
      const auto d = dark.At(x, y);
      if (d.r + d.g + d.b < 30) continue;  // the black background
      ++covered;
      const auto l = light.At(x, y);
      through += (l.r + l.g + l.b - d.r - d.g - d.b) / 3.0;
      blue += d.b;
      red += d.r;
    }
  // The ghost covers part of the view, drawn in its own bluish colour...
  ASSERT_GT(covered, dark.Width() * dark.Height() / 100);
  EXPECT_GT(blue, red);
  // ...and between the background and that colour: the white shows through it.
  EXPECT_GT(through / covered, 40.0);
  EXPECT_LT(through / covered, 250.0) << "not invisible either";
}

// A service with three scores of task 1; this player is second.
class ThreeScores : public engine::test::FakeGamesService {
 public:
  void ShowLeaderboard(const std::string& board) override { GamesService::ShowLeaderboard(board); }
  void LoadScores(const std::string&, std::function<void(std::vector<IO::LeaderboardScore>)> callback) override {
    std::vector<IO::LeaderboardScore> scores = {
        {"p1", "Ada", 5480, 1}, {"fake-player", "Me", 6250, 2}, {"p3", "Bo", 9001, 3}};
    Utils::MainThreadDispatcher::DispatchAction([callback, scores] { callback(scores); });
  }
};

TEST_F(TimeAttackWindowTest, TheLeaderboardRowsAreDrawnInRankOrder) {
  IO::GamesService::Install(std::make_shared<ThreeScores>());
  UI::MenuPlayStart::SkipMenu = true;
  engine::SceneManager::LoadScene("Game");
  Frames(120);  // the loading canvas fades away
  auto* panel = engine::FindObjectOfType<UI::LeaderboardPanel>(true);
  ASSERT_NE(panel, nullptr);
  IO::GamesService::Current()->ShowLeaderboard("board_T01_FirstSteps");
  const engine::Image img = Shot("leaderboard_rows.png", 4);
  // Three 64-unit rows from the top of the list (the canvas is 720 units high, one a pixel);
  // sampled between the name and the score. Only the second, this player's, is marked.
  const engine::Vec4 mark = panel->LocalPlayerColor;
  const int x = img.Width() / 2 + 95;
  auto marked = [&](int top) {
    const engine::Color c = img.Mean(x, top + 20, x + 15, top + 44);
    return std::fabs(c.r - mark.r) < 0.06f && std::fabs(c.g - mark.g) < 0.06f && std::fabs(c.b - mark.b) < 0.06f;
  };
  const int listTop = 720 - (360 + 4 + 225);
  EXPECT_FALSE(marked(listTop)) << "rank 1";
  EXPECT_TRUE(marked(listTop + 68)) << "rank 2, this player";
  EXPECT_FALSE(marked(listTop + 136)) << "rank 3";
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Managers
