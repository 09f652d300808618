// Headless time attack through the executable (--time-attack), each run as a fresh process
// makes it, on one data folder: passes, their personal bests and leaderboard scores, the
// list's run carried over to the next start, and the evaluation count.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/jobs/SerialWorker.h"
#include "engine/serial/Assets.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/LocalGamesService.h"
#include "tests/app/SlotRunFixture.h"

namespace strideon::app {
namespace {

class TimeAttackRunTest : public SlotRunFixture {
 protected:
  nlohmann::json RunTimeAttack(const std::string& variant, const std::string& task, const std::string& script,
                               double seconds = -1, long level = -1) {
    Options o;
    o.timeAttack = variant;
    o.task = task;
    o.endless = level;
    if (!script.empty()) o.input = script.front() == '/' ? script : engine::Assets::Path(script);
    o.seconds = seconds;
    int rc = -1;
    nlohmann::json report = RunFresh(o, rc);
    EXPECT_EQ(rc, 0);
    return report;
  }
  // The exit code and the one line on stderr of a run that should not start.
  int RunRefused(const std::string& variant, const std::string& task, std::string& errors) {
    Varnholt::Strideon::IO::SaveSystem::ResetForTests();
    ResetGame();
    Options o;
    o.headless = true;
    o.timeAttack = variant;
    o.task = task;
    testing::internal::CaptureStderr();
    const int rc = strideon::app::Run(o);
    errors = testing::internal::GetCapturedStderr();
    return rc;
  }
  static long Millis(const nlohmann::json& seconds) { return std::lround(seconds.get<double>() * 1000.0); }
};

TEST_F(TimeAttackRunTest, ASingleTaskPassesIsKeptAsTheBestAndSubmitted) {
  nlohmann::json r = RunTimeAttack("single", "T01_FirstSteps", "input/timeattack/T01_FirstSteps.txt");
  EXPECT_EQ(r["passed"], true) << r.dump();
  EXPECT_EQ(r["terminations"], 0);
  EXPECT_EQ(r["taskCode"], "T01_FirstSteps");
  ASSERT_TRUE(r["taskTime"].is_number());
  EXPECT_GT(r["taskTime"].get<double>(), 0.0);
  EXPECT_EQ(r["bestTime"], r["taskTime"]);
  ASSERT_TRUE(r["scores"].contains("board_T01_FirstSteps")) << r.dump();
  EXPECT_NEAR(r["scores"]["board_T01_FirstSteps"].get<long>(), Millis(r["taskTime"]), 1);
  EXPECT_EQ(r["levelsCompleted"], 0);
  EXPECT_EQ(r["scores"].size(), 1u) << "no other board: " << r.dump();
  // The run ends at the completion screen, the pass's wait after it.
  EXPECT_LT(r["seconds"].get<double>(), r["taskTime"].get<double>() + 4.0);

  // A later run that does not pass keeps the best and the score.
  nlohmann::json idle = RunTimeAttack("single", "T01_FirstSteps", "", 3);
  EXPECT_EQ(idle["passed"], false);
  EXPECT_EQ(idle["bestTime"], r["taskTime"]);
  EXPECT_EQ(idle["scores"], r["scores"]);
}

TEST_F(TimeAttackRunTest, TheListPassesTaskOneMovesOnAndTheNextStartResumesThere) {
  nlohmann::json r = RunTimeAttack("aggregate", "", "input/timeattack/T01_FirstSteps.txt", 12);
  EXPECT_EQ(r["passes"], 1) << r.dump();
  EXPECT_EQ(r["taskCode"], "T02_StayInLane") << "Next loads the second task";
  EXPECT_TRUE(r["bestTime"].is_null()) << "the second task has no best yet";
  EXPECT_TRUE(r["scores"].contains("board_T01_FirstSteps")) << r.dump();

  nlohmann::json again = RunTimeAttack("aggregate", "", "", 2);
  EXPECT_EQ(again["taskCode"], "T02_StayInLane") << again.dump();
  EXPECT_EQ(again["passes"], 0);
}

TEST_F(TimeAttackRunTest, EndlessLevelZeroCountsOnceAndHasNoTimeBoard) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first pass" : "second pass");
    nlohmann::json r = RunTimeAttack("endless", "", "input/timeattack/Eval_0000.txt");
    EXPECT_EQ(r["passed"], true) << r.dump();
    EXPECT_EQ(r["terminations"], 0);
    EXPECT_EQ(r["taskCode"], "Eval_0000");
    EXPECT_EQ(r["levelsCompleted"], 1);
    EXPECT_EQ(r["scores"], nlohmann::json({{"board_CompletedLevels", 1}})) << "no time for Eval_0000";
  }
}

// The hidden slot's level and count of levels kept as numbers no run writes (a damaged or
// hand-edited save): the endless run starts at level 0 and counts its pass from 0.
TEST_F(TimeAttackRunTest, AStoredLevelOrCountThatIsNoWholeNumberReadsAsNone) {
  for (float stored : {std::nanf(""), INFINITY, -INFINITY, 3e38f}) {
    SCOPED_TRACE(stored);
    std::filesystem::remove_all(TempDir() / "xdg-data");
    Varnholt::Strideon::IO::SaveSystem::ResetForTests();
    Varnholt::Strideon::IO::GamesService::ResetToDefault();
    Varnholt::Strideon::IO::SaveSystem::SetDataPath(DataFolder().string());
    Varnholt::Strideon::IO::SaveSystem::LoadSave("TimeAttack", nullptr);
    Settle();
    Varnholt::Strideon::IO::SaveSystem::SetFloat("currentLevel", stored);
    Varnholt::Strideon::IO::SaveSystem::SetFloat("levelsCompleted", stored);
    Varnholt::Strideon::IO::SaveSystem::SaveGame(false, nullptr);
    Settle();

    nlohmann::json r = RunTimeAttack("endless", "", "input/timeattack/Eval_0000.txt");
    EXPECT_EQ(r["taskCode"], "Eval_0000") << r.dump();
    EXPECT_EQ(r["passed"], true);
    EXPECT_EQ(r["levelsCompleted"], 1);
    EXPECT_EQ(r["scores"], nlohmann::json({{"board_CompletedLevels", 1}}));
  }
}

// A games service that answers late, as a busy machine's worker does: every score and
// every slot read or write waits 300 ms on a thread of its own first.
class SlowGamesService : public Varnholt::Strideon::IO::LocalGamesService {
 public:
  using Base = Varnholt::Strideon::IO::LocalGamesService;
  void SubmitScore(const std::string& board, int64_t score, std::function<void(bool)> callback) override {
    Later([=, this] { Base::SubmitScore(board, score, callback); });
  }
  void LoadScores(const std::string& board,
                  std::function<void(std::vector<Varnholt::Strideon::IO::LeaderboardScore>)> callback) override {
    Later([=, this] { Base::LoadScores(board, callback); });
  }
  bool Drain(int milliseconds) override {
    return slow_.Drain(std::chrono::milliseconds(milliseconds)) && Base::Drain(milliseconds);
  }

 private:
  void Later(std::function<void()> call) {
    slow_.Post([call = std::move(call)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      call();
    });
  }
  engine::jobs::SerialWorker slow_;
};

// Slow workers change nothing in a headless run: the hidden slot's load, the replay and the
// score answer in the frame after they were asked, however long the workers took, so the
// scripted pass gives the same distance, time and length.
TEST_F(TimeAttackRunTest, SlowWorkersChangeNothingInAHeadlessRun) {
  const nlohmann::json steady = RunTimeAttack("single", "T01_FirstSteps", "input/timeattack/T01_FirstSteps.txt");
  ASSERT_EQ(steady["passed"], true) << steady.dump();

  Varnholt::Strideon::IO::SaveSystem::ResetForTests();
  Varnholt::Strideon::IO::GamesService::ResetToDefault();
  Varnholt::Utils::MainThreadDispatcher::ClearForTests();
  ResetGame();
  std::filesystem::remove_all(DataFolder());
  auto slowService = std::make_shared<SlowGamesService>();
  Varnholt::Strideon::IO::GamesService::Install(slowService);
  // The save worker is slow for the first three seconds too: a chain of pauses, each posting
  // the next, so the run's own loads and saves queue between them.
  struct Pauses {
    static void Next(int left) {
      if (left == 0) return;
      Varnholt::Strideon::IO::SaveSystem::Worker().Post([left] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Next(left - 1);
      });
    }
  };
  Pauses::Next(100);
  Options o;
  o.headless = true;
  o.report = true;
  o.timeAttack = "single";
  o.task = "T01_FirstSteps";
  o.input = engine::Assets::Path("input/timeattack/T01_FirstSteps.txt");
  testing::internal::CaptureStdout();
  const int rc = strideon::app::Run(o);
  const nlohmann::json slow = nlohmann::json::parse(testing::internal::GetCapturedStdout());
  slowService->Drain(10000);
  Varnholt::Strideon::IO::GamesService::ResetToDefault();
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(slow["passed"], true) << slow.dump();
  EXPECT_EQ(slow["distance"], steady["distance"]);
  EXPECT_EQ(slow["taskTime"], steady["taskTime"]);
  EXPECT_EQ(slow["seconds"], steady["seconds"]);
  EXPECT_EQ(slow["scores"], steady["scores"]);
}

// --endless LEVEL starts endless time attack at that level, also right after another endless
// run in the same process (its level swap tore down a ghost that had played); the level is
// open for that run only.
TEST_F(TimeAttackRunTest, AnEndlessRunStartsAtTheLevelAsked) {
  nlohmann::json first = RunTimeAttack("endless", "", "input/timeattack/Eval_0000.txt");
  ASSERT_EQ(first["passed"], true) << first.dump();
  nlohmann::json second = RunTimeAttack("endless", "", "input/timeattack/Eval_0000.txt");
  ASSERT_EQ(second["passed"], true) << second.dump();

  nlohmann::json asked = RunTimeAttack("endless", "", "", 3, 7);
  EXPECT_EQ(asked["taskCode"], "Eval_0007") << asked.dump();
  EXPECT_EQ(asked["passed"], false);
  EXPECT_EQ(asked["levelsCompleted"], 1);

  nlohmann::json later = RunTimeAttack("endless", "", "", 2);
  EXPECT_NE(later["taskCode"], "Eval_0007") << "level 7 was open for the one run: " << later.dump();
}

// The walking rhythm of the evaluation script started later by a part of its period or a
// few periods, and the button held shorter or longer: every one passes level 0.
TEST_F(TimeAttackRunTest, TheEvaluationScriptPassesWithItsRhythmShifted) {
  struct Shift {
    double start, down, period;
  };
  for (const Shift s : {Shift{0.1, 0.4, 0.6}, Shift{0.45, 0.4, 0.6}, Shift{1.5, 0.4, 0.6}, Shift{0.0, 0.35, 0.6},
                        Shift{0.0, 0.45, 0.6}, Shift{0.2, 0.4, 0.55}, Shift{0.2, 0.4, 0.65}}) {
    SCOPED_TRACE(std::to_string(s.start) + " s later, " + std::to_string(s.down) + " s down every " +
                 std::to_string(s.period) + " s");
    const std::string path = (TempDir() / "shifted.txt").string();
    std::ofstream(path) << "bind SingleButtonStep 0 <Keyboard>/b\n"
                        << "repeat " << s.period << " 500\n"
                        << s.start << " <Keyboard>/b 1\n"
                        << s.start + s.down << " <Keyboard>/b 0\nend\n";
    std::filesystem::remove_all(DataFolder());
    nlohmann::json r = RunTimeAttack("endless", "", path);
    EXPECT_EQ(r["passed"], true) << r.dump();
    EXPECT_EQ(r["terminations"], 0);
  }
}

TEST_F(TimeAttackRunTest, AnUnknownOrBackgroundTaskIsRefusedWithTheLevels) {
  for (const char* code : {"T99_Nope", "T00_Background"}) {
    SCOPED_TRACE(code);
    std::string errors;
    EXPECT_EQ(RunRefused("single", code, errors), 1);
    EXPECT_NE(errors.find(code), std::string::npos) << errors;
    EXPECT_NE(errors.find("T01_FirstSteps, T02_StayInLane"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("T00_Background,"), std::string::npos) << "the background is no level: " << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
  }
}

}  // namespace
}  // namespace strideon::app
