// Time attack's pictures in a real window (SDL's offscreen driver, Mesa's software
// rasteriser): the ghost lets what is behind it show through, and the leaderboard panel
// draws its rows in rank order with the local player's row marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Clock.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/input/ControlsPageOpener.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/TimeAttackManager.h"
#include "game/tasks/TaskManager.h"
#include "game/persistence/GamesService.h"
#include "game/ui/menu/LeaderboardPanel.h"
#include "game/ui/menu/MenuPlayStart.h"
#include "game/ui/rows/UILeaderboardSlot.h"
#include "game/ui/rows/UITaskSelectSlot.h"
#include "tests/support/FakeGamesService.h"
#include "tests/support/FixedRenderScale.h"
#include "tests/support/WindowFixture.h"

namespace Varnholt::Strideon::Gameplay::Managers {
namespace {

using engine::GameObject;

class TimeAttackWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
    engine::test::StoreDynamicResolutionOff();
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
  // The rows as they stand on the screen, top first, at whatever scale the canvas has.
  struct Row {
    UI::UILeaderboardSlot* slot;
    int x0, y0, x1, y1;  // from the top-left
  };
  std::vector<Row> rows;
  ASSERT_NE(panel->RowParent.Get(), nullptr);
  for (engine::Transform* t : panel->RowParent->Children()) {
    auto* slot = t->GetGameObject().GetComponent<UI::UILeaderboardSlot>();
    if (!slot || !t->GetGameObject().ActiveInHierarchy()) continue;
    const auto c = static_cast<engine::ui::RectTransform*>(t)->WorldCorners();
    rows.push_back({slot, int(std::lround(c[0].x)), img.Height() - int(std::lround(c[2].y)), int(std::lround(c[2].x)),
                    img.Height() - int(std::lround(c[0].y))});
  }
  ASSERT_EQ(rows.size(), 3u);
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.y0 < b.y0; });
  // Whole on the screen and one under another, ranks 1, 2, 3 from the top.
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= img.Width() && r.y1 <= img.Height())
        << "row " << i << " spans " << r.x0 << ".." << r.x1 << " x " << r.y0 << ".." << r.y1;
    ASSERT_NE(r.slot->Rank.Get(), nullptr);
    EXPECT_EQ(r.slot->Rank->GetText(), std::to_string(i + 1));
    if (i > 0) {
      EXPECT_GE(r.y0, rows[i - 1].y1 - 1);
    }
  }
  // Only the second, this player's, is marked: most of its pixels are the mark's colour,
  // hardly any of the others'.
  const engine::Image::Pixel mark = engine::Image::ToPixel(panel->LocalPlayerColor);
  auto markedShare = [&](const Row& r) {
    int marked = 0, total = 0;
    for (int y = std::max(r.y0 + 3, 0); y < std::min(r.y1 - 3, img.Height()); ++y)
      for (int x = std::max(r.x0 + 3, 0); x < std::min(r.x1 - 3, img.Width()); ++x) {
        const auto p = img.At(x, y);
        marked += std::abs(p.r - mark.r) < 16 && std::abs(p.g - mark.g) < 16 && std::abs(p.b - mark.b) < 16;
        ++total;
      }
    return total ? double(marked) / total : 0.0;
  };
  EXPECT_LT(markedShare(rows[0]), 0.1) << "rank 1";
  EXPECT_GT(markedShare(rows[1]), 0.5) << "rank 2, this player";
  EXPECT_LT(markedShare(rows[2]), 0.1) << "rank 3";
}

// Time attack's screens on screens of every shape and in portrait: the level list, the
// pause screen and the leaderboard each stand whole on the screen, drawn up to both of
// their sides, and the key hints lie on it too (a portrait screen cut the panels' sides off).
class TimeAttackAspectTest : public TimeAttackWindowTest, public testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(GetParam().x, GetParam().y);
    engine::test::StoreDynamicResolutionOff();
  }
  void TearDown() override {
    TimeAttackManager::ResetForTests();
    TimeAttackWindowTest::TearDown();
  }
  // The Game scene, time attack's single levels entered as the menu's button does (without
  // the fades' waits), on a screen of the size under test; the level list shows.
  TimeAttackManager* Enter() {
    IO::GamesService::Install(std::make_shared<ThreeScores>());
    engine::SceneManager::LoadScene("Game");
    Frames(80);  // the scene's own fade-in
    auto* transitions = GameSceneTransitionManager::Instance();
    EXPECT_NE(transitions, nullptr);
    if (!transitions) return nullptr;
    transitions->FadeDuration = 0;
    TimeAttackManager::SetTimeAttackMode(false);
    TimeAttackManager::SetEndlessMode(false);
    TimeAttackManager::SetTimeAttack(true);
    transitions->StartGameFromMenu(0);
    Frames(8);
    engine::Screen::SetResolution(GetParam().x, GetParam().y, false);
    Frames(4);
    EXPECT_EQ(glm::ivec2(engine::Screen::Width(), engine::Screen::Height()), GetParam());
    return engine::FindObjectOfType<TimeAttackManager>();
  }
  // Where a shot differs from `base`: the box of what was hidden for it.
  static glm::ivec4 Footprint(const engine::Image& img, const engine::Image& base) {
    glm::ivec4 box{img.Width(), img.Height(), -1, -1};
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        const auto a = img.At(x, y), b = base.At(x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24)
          box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
      }
    return box;
  }
};

TEST_P(TimeAttackAspectTest, ItsScreensShowWhole) {
  if (IsSkipped()) return;
  const glm::ivec2 size = GetParam();
  const std::string at = engine::test::ShapeName(size);
  TimeAttackManager* manager = Enter();
  ASSERT_NE(manager, nullptr);
  auto panelOf = [](const engine::Ref<GameObject>& screen) -> GameObject* {
    if (!screen.Get() || !screen->ActiveInHierarchy()) return nullptr;
    engine::Transform* panel = screen->GetTransform().Find("Panel");
    return panel ? &panel->GetGameObject() : nullptr;
  };
  GameObject* list = panelOf(manager->TaskSelectScreen);
  ASSERT_NE(list, nullptr) << at << ": the level list shows";
  ExpectWholeAndDrawn(*list, "timeattack_list_" + at);
  // A level from the list; then a pause.
  auto* row = manager->TaskParent->GetGameObject().GetComponentInChildren<UI::UITaskSelectSlot>();
  ASSERT_NE(row, nullptr);
  row->Button->Press();
  Frames(3);
  manager->TogglePause();
  GameObject* pause = panelOf(manager->PauseScreen);
  ASSERT_NE(pause, nullptr) << at << ": the pause screen shows";
  ExpectWholeAndDrawn(*pause, "timeattack_pause_" + at);
  engine::Transform* hints = manager->GetTransform().Find("TimeAttackCanvas/KeyHints");
  ASSERT_NE(hints, nullptr);
  ExpectWholeAndDrawn(hints->GetGameObject(), "timeattack_keys_" + at);
  manager->TogglePause();  // the board over the run, where the panel stands out
  Frames(2);
  auto* board = engine::FindObjectOfType<UI::LeaderboardPanel>(true);
  ASSERT_NE(board, nullptr);
  IO::GamesService::Current()->ShowLeaderboard("board_T01_FirstSteps");
  Frames(2);
  GameObject* boardPanel = board->Panel.Get();
  ASSERT_NE(boardPanel, nullptr);
  engine::Transform* boardBox = boardPanel->GetTransform().Find("Panel");
  ASSERT_NE(boardBox, nullptr);
  ASSERT_TRUE(boardBox->GetGameObject().ActiveInHierarchy()) << at << ": the leaderboard shows";
  ExpectWholeAndDrawn(boardBox->GetGameObject(), "timeattack_board_" + at);
}

// During a run the task's text in the top-left corner and the touch buttons in the top-right
// one stay apart on every screen shape: the pixels each of them changes lie in boxes that do
// not meet (on a portrait screen the text ran under the buttons).
TEST_P(TimeAttackAspectTest, TheTasksTextLiesClearOfTheButtons) {
  if (IsSkipped()) return;
  const std::string at = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
  TimeAttackManager* manager = Enter();
  ASSERT_NE(manager, nullptr);
  // The level with the longest line of the three a new slot opens.
  std::vector<UI::UITaskSelectSlot*> rows =
      manager->TaskParent->GetGameObject().GetComponentsInChildren<UI::UITaskSelectSlot>(false);
  ASSERT_GE(rows.size(), 2u);
  rows[1]->Button->Press();
  Frames(3);
  // Held still (a pause would put the text away): the clock's updates stop.
  ASSERT_TRUE(TimeAttackManager::Playing);
  Systems::Clock::RunUpdate = false;
  engine::Transform* buttons = manager->GetTransform().Find("TimeAttackCanvas/TouchButtons");
  ASSERT_NE(buttons, nullptr);
  auto* tasks = TaskManager::Instance();
  ASSERT_NE(tasks, nullptr);
  ASSERT_NE(tasks->InfoText.Get(), nullptr);
  GameObject& text = tasks->InfoText->GetGameObject();
  const engine::Image both = Shot(("timeattack_text_" + at + ".png").c_str(), 3);
  text.SetActive(false);
  const glm::ivec4 t = Footprint(Shot(("timeattack_text_" + at + "_no_text.png").c_str(), 2), both);
  text.SetActive(true);
  buttons->GetGameObject().SetActive(false);
  const glm::ivec4 b = Footprint(Shot(("timeattack_text_" + at + "_no_buttons.png").c_str(), 2), both);
  buttons->GetGameObject().SetActive(true);
  ASSERT_GE(t.z, t.x) << at << ": the task's text shows";
  ASSERT_GE(b.z, b.x) << at << ": the buttons show";
  const bool meet = t.x <= b.z && b.x <= t.z && t.y <= b.w && b.y <= t.w;
  EXPECT_FALSE(meet) << at << ": text " << t.x << "," << t.y << " to " << t.z << "," << t.w << "; buttons " << b.x << ","
                     << b.y << " to " << b.z << "," << b.w;
}

// The controls page (F1) over a run stands whole on every screen shape, drawn up to both of
// its sides (a portrait screen cut its sides off, a 2560 x 720 one its title and Close).
TEST_P(TimeAttackAspectTest, TheControlsPageShowsWhole) {
  if (IsSkipped()) return;
  const std::string at = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
  TimeAttackManager* manager = Enter();
  ASSERT_NE(manager, nullptr);
  auto* row = manager->TaskParent->GetGameObject().GetComponentInChildren<UI::UITaskSelectSlot>();
  ASSERT_NE(row, nullptr);
  row->Button->Press();
  Frames(3);
  auto* opener = engine::FindObjectOfType<Controls::ControlsPageOpener>();
  ASSERT_NE(opener, nullptr);
  opener->Open();
  Frames(3);
  GameObject* page = opener->ControlsScreen.Get();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->ActiveInHierarchy()) << at;
  ExpectWholeAndDrawn(*page, "controls_page_" + at);
  ASSERT_NE(opener->CloseButton.Get(), nullptr);
  const glm::ivec4 close = ScreenBox(static_cast<engine::ui::RectTransform&>(opener->CloseButton->GetTransform()));
  EXPECT_TRUE(close.x >= 0 && close.y >= 0 && close.z <= GetParam().x && close.w <= GetParam().y)
      << at << ": Close spans " << close.x << ".." << close.z << " x " << close.y << ".." << close.w;
}

INSTANTIATE_TEST_SUITE_P(Aspects, TimeAttackAspectTest,
                         testing::ValuesIn(engine::test::ScreenShapes()), engine::test::ShapeParamName());

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Managers
