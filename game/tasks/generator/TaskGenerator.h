#pragma once
// Lays out an endless evaluation level: a course of track pieces chained end to end,
// drawn from a pool by a random source seeded with the level number, so that one level
// always gives the same course.
//
// PrepareTask (on the held template, before the level object is copied from it) stamps
// the level (the task manager's TaskToLoad), the code "Eval_" + at least four digits and
// the name "Level #N" into the template's task. GenerateTask runs when the level object is
// created: it empties Parent, places the starting piece at Parent, then draws middle pieces
// (k uniform in the pool; a piece above the budget's per-piece limit or above its MinLevel
// is rejected, its draw spent) while the attach point's world z is below MaxLength and the
// summed difficulty below the budget Level x 0.6, places the finish piece, lays WorldFloor's
// top 1 m below the lowest middle exit (never above -1), and sets the task's target to the
// finish piece's entry z + 0.5.
//
// The loop stops after kMaxDraws draws with one warning (a pool whose fitting pieces
// neither cost nor advance would run for ever). A pool with no fitting piece gives start
// and finish only. Pieces are named templates (PieceTemplates).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "game/tasks/TaskPreparer.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class Transform;
}

namespace Varnholt::Strideon::Resources::Tasks {

class SingleAxisMovementTask;
class TaskPiece;

class TaskGenerator : public TaskPreparer {
 public:
  STRIDEON_COMPONENT_TYPE("TaskGenerator")
  static constexpr int kMaxDraws = 10000;
  // The budget per level.
  static constexpr float kDifficultyPerLevel = 0.6f;

  std::vector<std::string> Pieces;
  std::string StartingPiece;
  std::string FinishPiece;
  int Level = 1;
  float MaxLength = 50.0f;
  float MaxDifficulty = 0.0f;
  float MaxPieceDifficulty = 0.0f;
  int Seed = 0;
  engine::Ref<engine::Transform> Parent;
  engine::Ref<engine::Transform> WorldFloor;
  engine::Ref<SingleAxisMovementTask> Task;
  bool Generate = false;
  // Outputs: the summed difficulty of the middle pieces; the course length (the target).
  float _difficulty = 0.0f;
  float _length = 0.0f;

  TaskGenerator();

  void PrepareTask() override;
  void GenerateTask();
  // The number of draws the last generation made.
  int Draws() const { return draws_; }

  // "Eval_0007" for level 7.
  static std::string LevelCode(int level);
  static std::string LevelName(int level);

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

 private:
  engine::GameObject* Place(TaskPiece& original);

  engine::Random random_;
  engine::Ref<engine::Transform> attachPoint_;
  float lowestExitY_ = 0.0f;
  int draws_ = 0;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
