// The games service's leaderboard panel and sign-in dialog as the scene "Game" holds them:
// rows best first with rank, name and score (times m:ss.fff, counts whole), the local
// player marked; the clock standing and the game's input held while open; Escape, the
// pad's east button or the close button shutting it; each prompt answered exactly once.
#include <gtest/gtest.h>

#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Clock.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/input/InputControllers.h"
#include "game/input/VideoPlayerController.h"
#include "game/ui/menu/LeaderboardPanel.h"
#include "game/ui/menu/MenuSaveSelect.h"
#include "game/ui/menu/SignInDialog.h"
#include "game/ui/rows/UILeaderboardSlot.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/GameSceneFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using IO::LeaderboardScore;

// A service whose boards hold scripted scores.
class ScoresService : public engine::test::FakeGamesService {
 public:
  // Scores by board id. A board no test has filled is read as an empty list, because LoadScores
  // looks it up with operator[].
  std::map<std::string, std::vector<LeaderboardScore>> boards;
  std::vector<std::string> loads;
  // The qualified call runs GamesService's own version and steps over any override in
  // FakeGamesService, so the request goes on to the panel.
  void ShowLeaderboard(const std::string& board) override { GamesService::ShowLeaderboard(board); }
  void LoadScores(const std::string& board, std::function<void(std::vector<LeaderboardScore>)> callback) override {
    loads.push_back(board);
    auto scores = boards[board];
    // The answer is queued, not given inside the call, so a test can close the panel between
    // asking and receiving. The lambda holds its own copy of the scores, so later edits to boards
    // don't change an answer already on its way.
    Utils::MainThreadDispatcher::DispatchAction([callback, scores] { callback(scores); });
  }
};

class GamesServiceScreensTest : public engine::test::GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    service = std::make_shared<ScoresService>();
    IO::GamesService::Install(service);
    engine::InputSystem::Get().Reset();
    keyboard = &engine::InputSystem::Get().AddDevice<engine::Keyboard>();
    pad = &engine::InputSystem::Get().AddDevice<engine::Gamepad>();
    LoadGame();
    panel = engine::FindObjectOfType<LeaderboardPanel>(true);
    dialog = engine::FindObjectOfType<SignInDialog>(true);
    // A fatal failure in SetUp makes googletest skip the test body, so the tests use panel and
    // dialog without checking them again.
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    // The installed service is static and would outlive this fixture, so the default is put back
    // before the next test runs.
    IO::GamesService::ResetToDefault();
    GameSceneFixture::TearDown();
    engine::InputSystem::Get().Reset();
  }
  // A press and release, each with its input update; the frame between sees the press.
  void Tap(engine::InputDevice& device, const char* control) {
    // The release gets an input update but no frame of its own. Callers therefore check the state
    // right after the frame that saw the press, and the control is already up for the next case.
    engine::test::QueueControl(device, control, 1);
    engine::InputSystem::Get().Update();
    Frames(1);
    engine::test::QueueControl(device, control, 0);
    engine::InputSystem::Get().Update();
  }
  std::vector<UILeaderboardSlot*> Rows() const {
    std::vector<UILeaderboardSlot*> rows;
    // Children are read in hierarchy order, so an index into the result is the row's place on the
    // board. Inactive rows are left out and don't count towards the size.
    for (engine::Transform* child : panel->RowParent->Children())
      if (auto* row = child->GetGameObject().GetComponent<UILeaderboardSlot>(); row && child->GetGameObject().ActiveSelf())
        rows.push_back(row);
    return rows;
  }

  std::shared_ptr<ScoresService> service;
  engine::Keyboard* keyboard = nullptr;
  engine::Gamepad* pad = nullptr;
  LeaderboardPanel* panel = nullptr;
  SignInDialog* dialog = nullptr;
};

TEST_F(GamesServiceScreensTest, TheBoardsRowsAreBestFirstWithTheirScoresAndTheLocalPlayerMarked) {
  // Scores on a task board are milliseconds: 61250 is 61 s and 250 ms, shown as 1:01.250. The id
  // "fake-player" is the one expected to be marked as the local player; the name "Me" plays no
  // part in it.
  service->boards["board_T01_FirstSteps"] = {{"p1", "Ada", 5480, 1}, {"fake-player", "Me", 61250, 2},
                                             {"p3", "Bo", 75001, 3}};
  service->boards["board_CompletedLevels"] = {{"fake-player", "Me", 12, 1}, {"p1", "Ada", 3, 2}};
  struct Case {
    const char* board;
    const char* title;
    std::vector<std::vector<std::string>> rows;  // rank, name, score
    // Zero-based index of the row that must be marked, not its rank: 1 means the second row, rank
    // 2.
    int local;
  } cases[] = {
      {"board_T01_FirstSteps", "Task 1", {{"1", "Ada", "0:05.480"}, {"2", "Me (you)", "1:01.250"}, {"3", "Bo", "1:15.001"}}, 1},
      {"board_CompletedLevels", "Completed Levels", {{"1", "Me (you)", "12"}, {"2", "Ada", "3"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    ASSERT_TRUE(IO::GamesService::LeaderboardScreen) << "the panel is the service's screen";
    service->ShowLeaderboard(c.board);
    Frames(2);
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->Panel->ActiveSelf());
    EXPECT_EQ(panel->Title->GetText(), c.title);
    const auto rows = Rows();
    // Fatal on a mismatch, because the loop below indexes c.rows with the panel's row count.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->Rank->GetText(), c.rows[i][0]);
      EXPECT_EQ(rows[i]->UserName->GetText(), c.rows[i][1]);
      EXPECT_EQ(rows[i]->Time->GetText(), c.rows[i][2]);
      // The mark is the row's own Image colour. Comparing it on each row also proves that the
      // other rows don't carry the local player's colour.
      const bool marked = rows[i]->GetGameObject().GetComponent<engine::ui::Image>()->Color() == panel->LocalPlayerColor;
      EXPECT_EQ(marked, static_cast<int>(i) == c.local) << "row " << i;
    }
    EXPECT_EQ(panel->EmptyText->GetText(), "");
    // The next case opens the same panel again. The first board has three rows and the second has
    // two, so a row left showing would fail the size check.
    panel->Close();
  }
}

TEST_F(GamesServiceScreensTest, AnEmptyBoardSaysSoAndALateAnswerAfterClosingIsDropped) {
  // This board was never filled, so the service answers with an empty list. The panel must show
  // its empty text for an answer without scores, not merely while it waits.
  service->ShowLeaderboard("board_T02_StayInLane");
  Frames(2);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(panel->EmptyText->GetText(), LeaderboardPanel::kEmptyText);
  panel->Close();
  // The late answer needs a real score in it: with an empty list, the final check for no rows
  // would pass even if the panel had accepted the answer.
  service->boards["board_T03_BumperRun"] = {{"p1", "Ada", 1000, 1}};
  service->ShowLeaderboard("board_T03_BumperRun");
  panel->Close();  // before the scores come
  Frames(2);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_TRUE(Rows().empty());
}

TEST_F(GamesServiceScreensTest, WhileOpenTheClockStandsAndEscapeTheEastButtonOrCloseShutIt) {
  auto& controls = Gameplay::Controls::InputControllers::GetController<Gameplay::Controls::VideoPlayerController>(
      Gameplay::Controls::VideoPlayerController::kAssetName);
  // PlayPause has to start enabled, otherwise finding it disabled while the panel is open would
  // prove nothing.
  controls.PlayerMap().Enable();
  struct Case {
    const char* how;
    std::function<void()> shut;
  } cases[] = {{"Escape", [&] { Tap(*keyboard, "escape"); }},
               {"east button", [&] { Tap(*pad, "buttonEast"); }},
               {"close button", [&] { panel->CloseButton->Press(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Systems::Clock::RunUpdate = true;
    int pauses = 0;
    auto count = [&](const engine::InputAction::CallbackContext&) { ++pauses; };
    // The handler captures this iteration's pauses by reference, so it is removed under the same
    // key before the loop body ends. Left in place, it would write to a counter that no longer
    // exists.
    controls.PlayerMap().PlayPause().performed.Add(engine::HandlerKey::Tagged(this, &pauses), count);
    service->ShowLeaderboard("board_T01_FirstSteps");
    Frames(1);
    EXPECT_FALSE(Systems::Clock::RunUpdate);
    EXPECT_FALSE(controls.PlayerMap().PlayPause().Enabled());
    // The key and pad cases go through Tap, whose single frame lets the panel see the press. The
    // close button acts within Press itself, so the checks below need no further frame.
    c.shut();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(panel->Panel->ActiveSelf());
    EXPECT_TRUE(Systems::Clock::RunUpdate) << "the clock runs again";
    EXPECT_TRUE(controls.PlayerMap().PlayPause().Enabled());
    EXPECT_EQ(pauses, 0) << "the key that shut the panel did not reach the game";
    controls.PlayerMap().PlayPause().performed.Remove(engine::HandlerKey::Tagged(this, &pauses));
  }
}

TEST_F(GamesServiceScreensTest, EachPromptIsAnsweredOnceByItsButtonOrNotNow) {
  struct Case {
    const char* how;
    std::function<void()> answer;
    bool yes;
  } cases[] = {{"Sign in", [&] { dialog->SignInButton->Press(); }, true},
               {"Not now", [&] { dialog->NotNowButton->Press(); }, false},
               {"Escape", [&] { Tap(*keyboard, "escape"); }, false},
               {"Enter", [&] { Tap(*keyboard, "enter"); }, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(IO::GamesService::SignInPrompt) << "the dialog is the service's prompt";
    // A list instead of a single bool, so that a callback run twice shows up as size 2 and a
    // callback never run as size 0.
    std::vector<bool> answers;
    IO::GamesService::SignInPrompt([&](bool yes) { answers.push_back(yes); });
    EXPECT_TRUE(dialog->Dialog->ActiveSelf());
    EXPECT_FALSE(Systems::Clock::RunUpdate);
    c.answer();
    dialog->Answer(true);  // a second answer changes nothing
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.yes);
    EXPECT_FALSE(dialog->Dialog->ActiveSelf());
  }
  // A newer prompt answers the one it replaces "Not now".
  std::vector<int> order;
  // Each prompt writes its own number, units for yes and tens for no, so one list shows who was
  // answered, how and in which order. {10, 2} means the first prompt got its no before the second
  // got its yes.
  IO::GamesService::SignInPrompt([&](bool yes) { order.push_back(yes ? 1 : 10); });
  IO::GamesService::SignInPrompt([&](bool yes) { order.push_back(yes ? 2 : 20); });
  dialog->SignInButton->Press();
  EXPECT_EQ(order, (std::vector<int>{10, 2}));
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
