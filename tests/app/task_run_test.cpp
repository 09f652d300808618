// Headless runs of one task of the game's list (--task).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/generator/PieceTemplates.h"
#include "game/tasks/generator/TaskGenerator.h"
#include "game/tasks/generator/TaskPiece.h"
#include "engine/scene/Transform.h"
#include "game/tasks/authoring/TaskAuthoring.h"
#include "game/input/InputControllers.h"
#include "game/persistence/GamesService.h"
#include "tests/support/SaveFixture.h"

namespace strideon::app {
namespace {

using Varnholt::Strideon::Gameplay::Controls::InputControllers;
using Varnholt::Strideon::IO::GamesService;
using Varnholt::Strideon::IO::SaveSystem;

class TaskRunTest : public engine::test::SaveFixture {
 protected:
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    InputControllers::Reset();
    SaveFixture::TearDown();
  }
  int Run(const std::string& code, float seconds, const std::string& script, nlohmann::json& report,
          std::string& errors, long endless = -1, const std::string& scene = "") {
    SaveSystem::ResetForTests();
    GamesService::ResetToDefault();
    engine::InputSystem::Get().Reset();
    InputControllers::Reset();
    Options o;
    o.headless = true;
    o.task = code;
    o.endless = endless;
    o.scene = scene;
    if (seconds > 0) o.seconds = seconds;
    if (!script.empty()) o.input = script.front() == '/' ? script : engine::Assets::Path(script);
    o.report = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = strideon::app::Run(o);
    std::string out = testing::internal::GetCapturedStdout();
    errors = testing::internal::GetCapturedStderr();
    if (rc == 0) report = nlohmann::json::parse(out);
    return rc;
  }
};

TEST_F(TaskRunTest, AnUnknownCodeListsTheCodesAndFails) {
  nlohmann::json report;
  std::string errors;
  EXPECT_EQ(Run("T99_Nope", 1, "", report, errors), 1);
  EXPECT_NE(errors.find("T99_Nope"), std::string::npos) << errors;
  EXPECT_NE(errors.find("T01_FirstSteps"), std::string::npos) << errors;
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
}

TEST_F(TaskRunTest, TheBackgroundTaskNeverPasses) {
  nlohmann::json report;
  std::string errors;
  ASSERT_EQ(Run("T00_Background", 60, "input/walk-button.txt", report, errors), 0) << errors;
  EXPECT_EQ(report["taskCode"], "T00_Background");
  EXPECT_EQ(report["passed"], false);
  EXPECT_EQ(report["passes"], 0);
  EXPECT_TRUE(report["taskTime"].is_number());
}

// The game's list as its scene holds it (so an entry without a script fails here).
std::vector<std::string> GameTaskCodes() {
  engine::SceneManager::LoadScene("Game");
  auto* tm = Varnholt::Strideon::Gameplay::Managers::TaskManager::Instance();
  std::vector<std::string> codes = tm ? tm->TaskCodes() : std::vector<std::string>{};
  engine::Engine::Get().Reset();
  return codes;
}

TEST_F(TaskRunTest, EveryTaskOfTheListIsPassedByItsScript) {
  const std::vector<std::string> codes = GameTaskCodes();
  ASSERT_GE(codes.size(), 2u);
  for (std::size_t i = 1; i < codes.size(); ++i) {
    SCOPED_TRACE(codes[i]);
    const std::string script = "input/tasks/" + codes[i] + ".txt";
    ASSERT_TRUE(engine::Assets::Exists(script)) << script;
    nlohmann::json report;
    std::string errors;
    ASSERT_EQ(Run(codes[i], -1, script, report, errors), 0) << errors;
    EXPECT_EQ(report["passed"], true);
    EXPECT_EQ(report["terminations"], 0);
    EXPECT_GT(report["taskTime"].get<double>(), 0.0);
  }
}

// A control already held on the first frame, before the task has loaded, starts the task
// once it has loaded, and the puppet moves by it.
TEST_F(TaskRunTest, AControlHeldFromTheFirstFrameStartsTheTask) {
  struct Case {
    const char* what;
    const char* script;
  } cases[] = {
      {"a key held from 0.0 s", "bind SingleButtonStep 0 <Keyboard>/space\n0.0 <Keyboard>/space 1\n"},
      {"a stick held still from 0.0 s", "0.0 <Gamepad>/leftStick 0,1\n"},
      {"a press at 0.0 s released at 0.3 s",
       "bind SingleButtonStep 0 <Keyboard>/space\n0.0 <Keyboard>/space 1\n0.3 <Keyboard>/space 0\n"},
  };
  constexpr float kSeconds = 1.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = (TempDir() / "held.txt").string();
    std::ofstream(file) << c.script;
    nlohmann::json report;
    std::string errors;
    ASSERT_EQ(Run("T01_FirstSteps", kSeconds, file, report, errors), 0) << errors;
    EXPECT_GT(report["taskTime"].get<double>(), kSeconds - 0.1) << report.dump();
    EXPECT_GT(report["distance"].get<double>(), 0.3) << report.dump();
  }
}

// Without --task or --slot the game scene stays at its menu: nothing of the list is played
// (a slot's run goes on to the desktop, which plays its list: desktop_run_test).
TEST_F(TaskRunTest, TheGameSceneWithoutATaskOrSlotStaysAtItsMenu) {
  nlohmann::json report;
  std::string errors;
  ASSERT_EQ(Run("", 15, "input/walk-button.txt", report, errors, -1, "Game"), 0) << errors;
  EXPECT_EQ(report["passed"], false);
  EXPECT_EQ(report["terminations"], 0);
  EXPECT_FALSE(report.contains("taskCode")) << "no task was asked for";
  EXPECT_NEAR(report["seconds"].get<double>(), 15.0, 0.05);
}

// Scripts that fail a task: one walks off the course's edge, one into a disqualification
// strip (the puppet collapses, and its torso on the floor ends the attempt).
TEST_F(TaskRunTest, AWalkOffTheEdgeOrIntoAStripEndsTheAttemptWithinThirtySeconds) {
  struct Case {
    const char* code;
    const char* script;
  };
  for (const Case& c : {Case{"T06_LowGravity", "input/tasks/failing/OffTheEdge.txt"},
                        Case{"T02_StayInLane", "input/tasks/failing/IntoAStrip.txt"}}) {
    SCOPED_TRACE(c.script);
    nlohmann::json report;
    std::string errors;
    ASSERT_EQ(Run(c.code, -1, c.script, report, errors), 0) << errors;
    EXPECT_EQ(report["passed"], false);
    EXPECT_EQ(report["terminations"], 1);
    EXPECT_EQ(report["failed"], true);
    EXPECT_LE(report["seconds"].get<double>(), 30.0);
  }
}

TEST_F(TaskRunTest, EndlessLevelsArePassedByTheirScripts) {
  for (long level : {0L, 5L, 20L, 100L, 1000L}) {
    char code[16];
    std::snprintf(code, sizeof code, "Eval_%04ld", level);
    SCOPED_TRACE(code);
    nlohmann::json report;
    std::string errors;
    ASSERT_EQ(Run("", -1, std::string("input/endless/") + code + ".txt", report, errors, level), 0) << errors;
    EXPECT_EQ(report["taskCode"], code);
    EXPECT_EQ(report["passed"], true);
    EXPECT_EQ(report["terminations"], 0);
  }
}

// Until the engine's next reset (which drops scene listeners): the endless template of each
// game scene loaded draws only `piece`, once.
void OnlyPiece(const std::string& piece) {
  engine::SceneManager::AddSceneLoadedListener([piece](engine::Scene*) {
    auto* tm = Varnholt::Strideon::Gameplay::Managers::TaskManager::Instance();
    auto* task = tm ? tm->EndlessTask.Task.Get() : nullptr;
    auto* g = task ? task->GetComponent<Varnholt::Strideon::Resources::Tasks::TaskGenerator>() : nullptr;
    if (!g) return;
    g->Pieces = {piece};
    // A hair past the start's exit: one middle piece between start and finish.
    const auto* start = Varnholt::Strideon::Resources::Tasks::PieceTemplates::Get(g->StartingPiece);
    g->MaxLength = start->GetTransform().InverseTransformPoint(start->ExitPoint->Position()).z + 0.01f;
  });
}

// The committed pool as the game scene's endless template holds it.
std::vector<std::string> EndlessPool() {
  engine::SceneManager::LoadScene("Game");
  auto* tm = Varnholt::Strideon::Gameplay::Managers::TaskManager::Instance();
  auto* task = tm ? tm->EndlessTask.Task.Get() : nullptr;
  auto* g = task ? task->GetComponent<Varnholt::Strideon::Resources::Tasks::TaskGenerator>() : nullptr;
  std::vector<std::string> pool = g ? g->Pieces : std::vector<std::string>{};
  engine::Engine::Get().Reset();
  return pool;
}

// Every middle piece of the pool alone between start and finish, at a level that admits
// every piece, passed by its own script.
TEST_F(TaskRunTest, EveryEndlessPieceAloneIsPassedByItsScript) {
  const std::vector<std::string> pool = EndlessPool();
  ASSERT_EQ(pool.size(), 8u);
  for (const std::string& piece : pool) {
    SCOPED_TRACE(piece);
    OnlyPiece(piece);
    const std::string script = "input/endless/pieces/" + piece + ".txt";
    ASSERT_TRUE(engine::Assets::Exists(script)) << script;
    nlohmann::json report;
    std::string errors;
    ASSERT_EQ(Run("", -1, script, report, errors, 8), 0) << errors;
    EXPECT_EQ(report["passed"], true) << report.dump();
    EXPECT_EQ(report["terminations"], 0);
  }
}

// `text` with every include's time moved by `shift` seconds and its file named in full
// (the copy is read from elsewhere): what comes before the includes (the first press,
// which starts the task and the moving parts' clock) keeps its time.
std::string WithIncludesMoved(const std::string& text, const std::string& folder, double shift) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word, file;
    double at = 0;
    if (words >> word && word == "include" && words >> file >> at)
      line = "include " + folder + "/" + file + " " + std::to_string(at + shift);
    out += line + "\n";
  }
  return out;
}

// The lift and the hammers are passed only at the right moment. Their scripts start the
// task, then walk at a time: the same walk a second earlier or later still passes, so
// neither script hangs on one instant of the piece's round.
TEST_F(TaskRunTest, TheTimedEndlessPiecesArePassedWithTheWalkMovedASecondEitherWay) {
  for (const char* piece : {"Lift", "Hammers"}) {
    const std::string script = std::string("input/endless/pieces/") + piece + ".txt";
    const std::string text = engine::Assets::ReadText(script);
    ASSERT_NE(text.find("include "), std::string::npos) << script << " walks by an include";
    for (double shift : {-1.0, 1.0}) {
      SCOPED_TRACE(std::string(piece) + " moved by " + std::to_string(shift) + " s");
      const std::string moved = (TempDir() / (std::string(piece) + "-moved.txt")).string();
      std::ofstream(moved) << WithIncludesMoved(text, engine::Assets::Path("input/endless/pieces"), shift);
      OnlyPiece(piece);
      nlohmann::json report;
      std::string errors;
      ASSERT_EQ(Run("", -1, moved, report, errors, 8), 0) << errors;
      EXPECT_EQ(report["passed"], true) << report.dump();
      EXPECT_EQ(report["terminations"], 0);
    }
  }
}

TEST_F(TaskRunTest, TheTaskTemplatesAreUpToDate) {
  for (const auto& [name, text] : Varnholt::Strideon::Authoring::AuthorTaskTemplates())
    EXPECT_EQ(text + "\n", engine::Assets::ReadText("templates/tasks/" + name + ".json"))
        << name << ": run build/author_game and commit its output";
}

}  // namespace
}  // namespace strideon::app
