// The committed endless content: the pieces' checks at authoring time, and the courses the
// committed pool gives, kept golden.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/Assets.h"
#include "game/core/Layers.h"
#include "engine/serial/SceneFile.h"
#include "game/tasks/authoring/EndlessAuthoring.h"
#include "tests/game/tasks/EndlessFixture.h"

namespace tasks_test {
namespace {

using Varnholt::Strideon::Authoring::CheckPiece;
using Varnholt::Strideon::Authoring::CheckPool;

// The fixture clears PieceTemplates before each test, so a name not registered through Piece has
// to come from the committed files.
class EndlessContent : public EndlessFixture {};

TEST_F(EndlessContent, AuthoringRefusesPiecesTheGeneratorCannotChain) {
  // `middle` tells a piece of the pool from one such as the start, which may stand still at no
  // cost; `refused` is the expected verdict.
  struct Case {
    const char* name;
    float difficulty;
    engine::Vec3 exit;
    float exitYaw;
    bool middle, hasExit, refused;
  };
  // An exit must lie straight ahead, unturned and not behind. A pool piece must also either cost
  // difficulty or advance along z: the exit at {0, 2, 0} with difficulty -1 is refused, because
  // climbing is not advancing.
  const Case cases[] = {
      {"straight ahead", 0.3f, {0, 0, 6}, 0, true, true, false},
      {"down and ahead", 0.5f, {0, -1, 6}, 0, true, true, false},
      {"no exit", 0.3f, {0, 0, 6}, 0, true, false, true},
      {"exit off to the side", 0.3f, {1, 0, 6}, 0, true, true, true},
      {"exit turned", 0.3f, {0, 0, 6}, 10, true, true, true},
      {"exit behind", 0.3f, {0, 0, -2}, 0, true, true, true},
      {"free and still in the pool", 0.0f, {0, 0, 0}, 0, true, true, true},
      {"negative and still in the pool", -1.0f, {0, 2, 0}, 0, true, true, true},
      {"free but advancing", 0.0f, {0, 0, 2}, 0, true, true, false},
      {"costly and still", 0.4f, {0, 0, 0}, 0, true, true, false},
      {"a still start is fine", 0.0f, {0, 0, 0}, 0, false, true, false},
  };
  for (const Case& c : cases) {
    TaskPiece* p = Piece(c.name, c.difficulty, 0, c.exit, c.exitYaw);
    // Piece always builds an exit, so the case without one drops the pointer afterwards.
    if (!c.hasExit) p->ExitPoint = nullptr;
    bool refused = false;
    try {
      CheckPiece(c.name, p, c.middle);
    } catch (const engine::Error& e) {
      refused = true;
      // The message has to name the piece, so that an author with many of them knows which to
      // mend.
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
    EXPECT_EQ(refused, c.refused) << c.name;
  }
  EXPECT_THROW(CheckPiece("bare", nullptr, true), engine::Error);
  EXPECT_THROW(CheckPool({}), engine::Error);
  // Not registered in this test, so this name is looked up among the committed pieces.
  EXPECT_NO_THROW(CheckPool({"Straight"}));
}

TEST_F(EndlessContent, AMissingOrBadPieceFileFailsNamingThePiece) {
  // The first name has no file; the second climbs out of the pieces folder to a task template,
  // which is not a piece.
  for (const char* name : {"NoSuchPiece", "../tasks/T01_FirstSteps"}) {
    try {
      PieceTemplates::Get(name);
      ADD_FAILURE() << name;
    } catch (const engine::Error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST_F(EndlessContent, TheCommittedPiecesAndTemplateAreUpToDate) {
  using namespace Varnholt::Strideon::Authoring;
  // The authoring functions return text without the final newline that the committed files end
  // with, hence the added one.
  for (const auto& [name, text] : AuthorPieceTemplates())
    EXPECT_EQ(text + "\n", engine::Assets::ReadText("templates/pieces/" + name + ".json"))
        << name << ": run build/author_game and commit its output";
  EXPECT_EQ(AuthorEndlessTemplate() + "\n", engine::Assets::ReadText("templates/tasks/EndlessTask.json"))
      << "run build/author_game and commit its output";
}

// The committed endless template, held as the task manager holds it.
TaskGenerator* CommittedTemplate(engine::GameObject& holder) {
  const std::string rel = "templates/tasks/EndlessTask.json";
  // Built under the inactive holder, so the template stays inactive itself and serves only as the
  // source for loaded levels.
  auto roots = engine::SceneFile::Build(engine::SceneFile::Parse(engine::Assets::ReadText(rel), rel), rel,
                                        holder.GetScene(), &holder.GetTransform());
  return roots.front()->GetComponent<TaskGenerator>();
}

TEST_F(EndlessContent, TheCommittedPoolsCoursesAreGolden) {
  TaskGenerator* g = CommittedTemplate(*holder);
  manager->EndlessTask.Task = g->Task.Get();
  // The default opens 100000 levels, so level 1000 below is within range.
  Endless();
  std::string text;
  for (int level : {0, 1, 5, 20, 100, 1000}) {
    manager->LoadTask(level);
    // Loaded gives null when the load made no generator, and Describe would dereference it.
    ASSERT_TRUE(Loaded());
    // The task code is part of the golden text, so a change of code fails as well as a change of
    // course. Positions are printed to four decimals, so smaller drifts go unnoticed.
    text += "level " + std::to_string(level) + " " + TaskManager::CurrentTaskCode + "\n" + Describe(*Loaded());
  }
  const std::string path = std::string(STRIDEON_TEST_DIR) + "/game/tasks/fixtures/endless_committed_pool.txt";
  // Only the exact value 1 rewrites the file, and that run compares nothing. Binary mode here and
  // in the read keeps line endings the same on every platform.
  if (const char* u = std::getenv("STRIDEON_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), text) << "the courses changed; if on purpose, rerun with STRIDEON_UPDATE_GOLDEN=1";
}

TEST_F(EndlessContent, EveryCoursePieceJoinsTheNextAtItsExit) {
  TaskGenerator* g = CommittedTemplate(*holder);
  manager->EndlessTask.Task = g->Task.Get();
  Endless();
  manager->LoadTask(20);
  const auto& pieces = Loaded()->Parent->Children();
  // Four pieces or more, so at least three joints get checked.
  ASSERT_GT(pieces.size(), 3u);
  // Written as i + 1 < size because the last piece has no successor to join.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    const auto* piece = pieces[i]->GetGameObject().GetComponent<TaskPiece>();
    ASSERT_TRUE(piece && piece->ExitPoint);
    EXPECT_LT(glm::length(piece->ExitPoint->Position() - pieces[i + 1]->Position()), 0.01f) << i;
  }
}

// A fall into a pit or a foot down a gap must meet the piece's disqualification floor, not
// the world floor laid under the whole course (its top 1 m below the lowest exit).
TEST_F(EndlessContent, EveryDisqualificationFloorOfACourseLiesAboveTheWorldFloor) {
  TaskGenerator* g = CommittedTemplate(*holder);
  manager->EndlessTask.Task = g->Task.Get();
  Endless();
  int floors = 0;
  for (int level : {20, 100, 1000}) {
    SCOPED_TRACE(level);
    manager->LoadTask(level);
    ASSERT_TRUE(Loaded());
    const engine::Transform& world = *Loaded()->WorldFloor;
    // Centre plus half the height in world scale: a floor 1 m thick centred at y -3.5 has its top
    // at -3. A disqualification floor in that course must then have its top above -2.9.
    const float worldTop = world.Position().y + 0.5f * world.LossyScale().y;
    for (engine::Collider* c : Loaded()->GetGameObject().GetComponentsInChildren<engine::Collider>()) {
      if (c->GetGameObject().Layer() != Varnholt::Strideon::Layers::Disqualification) continue;
      const engine::Transform& t = c->GetTransform();
      EXPECT_GT(t.Position().y + 0.5f * t.LossyScale().y, worldTop + 0.1f) << c->GetGameObject().Name();
      ++floors;
    }
  }
  // Without this count the test would pass on courses that hold no such floor at all.
  EXPECT_GE(floors, 3) << "the gaps of levels 20 and 100 and the lift's pit";
}

}  // namespace
}  // namespace tasks_test
