// The endless level generator: seeded courses, the budget and length limits, the filters,
// the floor and target, the codes, and golden courses kept in a file.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/tasks/EndlessFixture.h"

namespace tasks_test {
namespace {

using Names_t = std::vector<std::string>;

// Adds nothing to the fixture; it only gives these tests their suite name. The pool, template and
// description helpers all come from EndlessFixture.
class EndlessGenerator : public EndlessFixture {};

TEST_F(EndlessGenerator, ALevelGivesTheSameCourseEveryTimeAlsoAfterATermination) {
  TestPool();
  EndlessTemplate({"flat", "down", "turn"});
  Endless();
  manager->LoadTask(9);
  const std::string first = Describe(*Loaded());
  // More than four pieces means a real middle section, so the comparisons below are not between
  // two bare start-and-finish courses.
  EXPECT_GT(Names(*Loaded()).size(), 4u);
  manager->LoadTask(3);
  EXPECT_NE(Describe(*Loaded()), first) << "another level, another course";
  manager->LoadTask(9);
  EXPECT_EQ(Describe(*Loaded()), first);
  manager->Activate();
  manager->Terminate();
  Frames(30);  // the reload 0.2 s after the termination
  // Stops the test unless the reload has happened. Without it the next comparison could pass on
  // the old copy still standing there.
  ASSERT_EQ(manager->Episode(), 1);
  EXPECT_EQ(Describe(*Loaded()), first);
  EXPECT_EQ(TaskManager::CurrentTaskCode, "Eval_0009");
}

TEST_F(EndlessGenerator, LevelZeroIsStartAndFinishWithTheTargetHalfAMetrePastTheStartsExit) {
  TestPool();
  EndlessTemplate({"flat", "down", "turn"});
  Endless();
  manager->LoadTask(0);
  EXPECT_EQ(Names(*Loaded()), (Names_t{"start", "finish"}));
  // The start's exit lies at z 4, and the target is put 0.5 further on; with no middle piece that
  // sum is also the whole length.
  EXPECT_FLOAT_EQ(Loaded()->Task->TargetCoordinate, 4.5f);
  EXPECT_FLOAT_EQ(Loaded()->_length, 4.5f);
  EXPECT_EQ(Loaded()->Draws(), 0);
}

TEST_F(EndlessGenerator, PiecesAboveTheLevelsLimitsAreRejected) {
  // Level 1's budget is 0.6 in single precision: a piece of exactly that, or of MinLevel 1,
  // passes; a hair more of either does not.
  struct Case {
    float difficulty, minLevel;
    bool placed;
  };
  // 0.6000001f is the next float above 0.6f, so the first two rows sit on either side of the
  // budget with nothing between them. Each row breaks at most one limit, which tells the two
  // checks apart.
  for (Case c : {Case{0.6f, 1, true}, Case{0.6000001f, 0, false}, Case{0.1f, 1.01f, false}, Case{0.1f, 0, true}}) {
    // The pieces are registered anew in each round because "only" changes its difficulty and
    // MinLevel from row to row.
    PieceTemplates::Clear();
    Piece("start", 0, 0, {0, 0, 4});
    Piece("finish", 0, 0, {0, 0, 3});
    Piece("only", c.difficulty, c.minLevel, {0, 0, 5});
    auto* g = EndlessTemplate({"only"});
    g->Level = 1;
    // The course is laid while the template is instantiated: the names are read straight after,
    // with no frame in between. Level therefore has to be set on the template first.
    auto* copy = engine::Templates::Instantiate(g->GetGameObject(), &parent->GetTransform());
    const auto names = Names(*copy->GetComponent<TaskGenerator>());
    // Start and finish are present in either case, so a third name is what shows that the piece
    // was placed.
    EXPECT_EQ(names.size() > 2, c.placed) << c.difficulty << " " << c.minLevel;
    engine::DestroyImmediate(copy);
    engine::DestroyImmediate(&g->GetGameObject());
  }
}

TEST_F(EndlessGenerator, ARejectedDrawIsSpentSoThePoolsOrderShapesTheCourse) {
  TestPool();
  auto course = [&](const std::vector<std::string>& pool) {
    auto* g = EndlessTemplate(pool);
    g->Level = 2;  // "turn" (0.9, MinLevel 2) fits; budget 1.2
    auto* copy = engine::Templates::Instantiate(g->GetGameObject(), &parent->GetTransform());
    auto* made = copy->GetComponent<TaskGenerator>();
    // The number of draws is part of the compared text, so two courses that look alike but spent a
    // different number of draws still count as different.
    std::string d = Describe(*made) + "draws " + std::to_string(made->Draws());
    engine::DestroyImmediate(copy);
    engine::DestroyImmediate(&g->GetGameObject());
    return d;
  };
  // A difficulty of 5 can never fit the budget of 1.2. "hard" is thus never laid, and it can
  // change the course only through the draws spent on rejecting it.
  Piece("hard", 5, 0, {0, 0, 5});
  const std::string plain = course({"flat", "down", "turn"});
  const std::string withHard = course({"flat", "down", "turn", "hard"});
  const std::string reordered = course({"turn", "down", "flat"});
  EXPECT_NE(plain, withHard);
  EXPECT_NE(plain, reordered);
  // The control: the first pool once more, after two others, gives the first course again. The
  // differences above therefore come from the pools and not from state left by earlier courses.
  EXPECT_EQ(plain, course({"flat", "down", "turn"}));
}

TEST_F(EndlessGenerator, APoolThatNeitherCostsNorAdvancesStopsAtTheCapWithOneWarning) {
  Piece("start", 0, 0, {0, 0, 4});
  Piece("finish", 0, 0, {0, 0, 3});
  // With difficulty 0 the budget never shrinks, and with an exit at the origin the length never
  // grows, so only the cap on draws can end the laying.
  Piece("still", 0, 0, {0, 0, 0});
  auto* g = EndlessTemplate({"still"});
  g->Level = 3;
  int warnings = 0;
  const int sink = engine::Log::AddSink([&](const engine::LogLine& l) {
    if (l.level == engine::LogLevel::Warning) ++warnings;
  });
  auto* copy = engine::Templates::Instantiate(g->GetGameObject(), &parent->GetTransform());
  // The sink writes to a local variable by reference, so it must be gone before the test returns.
  // Removing it here also limits the count to warnings from laying the course.
  engine::Log::RemoveSink(sink);
  auto* made = copy->GetComponent<TaskGenerator>();
  EXPECT_EQ(made->Draws(), TaskGenerator::kMaxDraws);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(Names(*made).back(), "finish");
}

// In the second row "turn" has MinLevel 2 and costs 0.9 against a budget of 0.6. In the last two
// rows the start alone already reaches z 4, so a MaxLength of 4 or of 1 is used up before the
// first middle piece.
TEST_F(EndlessGenerator, NoMiddlePieceWhenThePoolIsEmptyUnfitOrTheLengthIsReached) {
  TestPool();
  struct Case {
    const char* name;
    std::vector<std::string> pool;
    float maxLength;
  };
  const Case cases[] = {
      {"empty pool", {}, 50},
      {"nothing fits level 1", {"turn"}, 50},
      {"max length at the start's exit", {"flat"}, 4},
      {"max length below it", {"flat"}, 1},
  };
  for (const Case& c : cases) {
    auto* g = EndlessTemplate(c.pool);
    g->Level = 1;
    g->MaxLength = c.maxLength;
    auto* copy = engine::Templates::Instantiate(g->GetGameObject(), &parent->GetTransform());
    auto* made = copy->GetComponent<TaskGenerator>();
    EXPECT_EQ(Names(*made), (Names_t{"start", "finish"})) << c.name;
    EXPECT_FLOAT_EQ(made->Task->TargetCoordinate, 4.5f) << c.name;
    // No draw is spent at all. A pool with nothing that fits is recognised before drawing, unlike
    // a single unfit piece among fitting ones, which uses up draws.
    EXPECT_EQ(made->Draws(), 0) << c.name;
    engine::DestroyImmediate(copy);
    engine::DestroyImmediate(&g->GetGameObject());
  }
}

// A pool piece whose template is missing or damaged costs the course that piece only: the
// level is laid from the others between start and finish, with one error naming it.
TEST_F(EndlessGenerator, APieceThatDoesNotLoadIsLeftOutOfThePool) {
  TestPool();
  auto* g = EndlessTemplate({"flat", "NoSuchPiece"});
  g->Level = 1;
  // The capture has to exist before the instantiation, since that is when the missing piece is
  // looked up and reported.
  engine::LogCapture log;
  auto* copy = engine::Templates::Instantiate(g->GetGameObject(), &parent->GetTransform());
  auto* made = copy->GetComponent<TaskGenerator>();
  const Names_t names = Names(*made);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "start");
  EXPECT_EQ(names.back(), "finish");
  for (std::size_t i = 1; i + 1 < names.size(); ++i) EXPECT_EQ(names[i], "flat");
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("NoSuchPiece"));
}

// For the descending row the two exits lie at -0.5 and -1, so the top is -1 - 1 = -2. With the
// start's exit at -3 and level steps, both middle exits lie at -3 and the top at -4. Level 0 has
// no middle exits, so the start's -3 is ignored and the top stays at -1.
TEST_F(EndlessGenerator, TheFloorsTopLiesAMetreBelowTheLowestMiddleExitNeverAboveMinusOne) {
  struct Case {
    const char* name;
    float startExitY, middleExitY, finishExitY;
    int level;
    float wantTop;
  };
  // Level 2 with a single piece of 0.6: two middle pieces.
  const Case cases[] = {
      {"climbing pieces", 0, 1, 0, 2, -1},
      {"descending pieces", 0, -0.5f, 0, 2, -2},
      {"a low finish does not count", 0, 0, -5, 2, -1},
      {"a low start lowers the middle exits", -3, 0, 0, 2, -4},
      {"level 0, start below 0", -3, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    PieceTemplates::Clear();
    Piece("start", 0, 0, {0, c.startExitY, 4});
    Piece("finish", 0, 0, {0, c.finishExitY, 3});
    Piece("step", 0.6f, 0, {0, c.middleExitY, 5});
    auto* g = EndlessTemplate({"step"});
    g->Level = c.level;
    auto* copy = engine::Templates::Instantiate(g->GetGameObject(), &parent->GetTransform());
    auto* made = copy->GetComponent<TaskGenerator>();
    const engine::Transform& floor = *made->WorldFloor;
    // The top is the floor's centre plus half its height, with the y scale taken as the height of
    // a box one unit tall.
    EXPECT_NEAR(floor.LocalPosition().y + 0.5f * floor.LocalScale().y, c.wantTop, 1e-5f) << c.name;
    engine::DestroyImmediate(copy);
    engine::DestroyImmediate(&g->GetGameObject());
  }
}

TEST_F(EndlessGenerator, CodesAndNamesOfLevels) {
  TestPool();
  auto* g = EndlessTemplate({"flat"});
  struct Case {
    int level;
    const char* code;
    const char* name;
  };
  // The code pads the level with zeros to at least four digits and lets longer numbers run on; the
  // name is not padded.
  for (Case c : {Case{0, "Eval_0000", "Level #0"}, Case{7, "Eval_0007", "Level #7"},
                 Case{12345, "Eval_12345", "Level #12345"}}) {
    // PrepareTask takes the level from this static value, so the test calls it on the template
    // itself and needs no loaded copy.
    TaskManager::TaskToLoad = c.level;
    g->PrepareTask();
    EXPECT_EQ(g->Level, c.level);
    EXPECT_EQ(g->Task->TaskCode, c.code);
    EXPECT_EQ(g->Task->TaskFullName, c.name);
  }
}

// Golden courses: a deliberate change of the generator or the pool updates the file by
// running this test with STRIDEON_UPDATE_GOLDEN=1; any other change of a course fails.
std::string GoldenPath(const std::string& name) {
  return std::string(STRIDEON_TEST_DIR) + "/game/tasks/fixtures/" + name;
}

// Returns void because ASSERT_TRUE leaves its function with a plain return. A failed assertion
// ends only this comparison, not the calling test.
void CompareGolden(const std::string& name, const std::string& text) {
  const std::string path = GoldenPath(name);
  // Only the exact value "1" rewrites the file; an unset variable or any other value compares. The
  // null check must come before the string is built from the pointer.
  if (const char* u = std::getenv("STRIDEON_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    // The temporary stream is closed at the end of this statement. Binary mode here and in the
    // reading below keeps line ends the same on every platform.
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << path;
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), text) << "the courses changed; if on purpose, rerun with STRIDEON_UPDATE_GOLDEN=1";
}

TEST_F(EndlessGenerator, TheTestPoolsCoursesAreGolden) {
  TestPool();
  EndlessTemplate({"flat", "down", "turn"});
  Endless();
  std::string text;
  // All levels go into one text, each under its own heading, so a mismatch shows which level
  // changed. The order of this list is part of the file's contents.
  for (int level : {0, 1, 2, 5, 20, 100}) {
    manager->LoadTask(level);
    text += "level " + std::to_string(level) + "\n" + Describe(*Loaded());
  }
  CompareGolden("endless_test_pool.txt", text);
}

}  // namespace
}  // namespace tasks_test
