/*
 * Builds a level's course by copying held templates one after another, each at the exit of the one
 * before. PrepareTask sets the level, and Awake later generates from it. The attach point links
 * the steps: Place reads it, puts a copy there and moves it on to that copy's exit, while the
 * drawing loop reads its position to decide when to stop. The floor and the task's target are set
 * last because they depend on where the middle pieces ended.
 */
#include "game/tasks/generator/TaskGenerator.h"

#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "game/modes/TimeAttackManager.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/generator/PieceTemplates.h"
#include "game/tasks/generator/TaskPiece.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::TaskGenerator, "TaskGenerator");

namespace Varnholt::Strideon::Resources::Tasks {

using Gameplay::Managers::TaskManager;
using Gameplay::Managers::TimeAttackManager;

// Both limits are open only until GenerateTask overwrites them with the level's budget.
TaskGenerator::TaskGenerator()
    : MaxDifficulty(std::numeric_limits<float>::infinity()),
      MaxPieceDifficulty(std::numeric_limits<float>::infinity()) {}

void TaskGenerator::Visit(engine::FieldVisitor& v) {
  v.Field("Pieces", Pieces);
  v.Field("StartingPiece", StartingPiece);
  v.Field("FinishPiece", FinishPiece);
  v.Field("Level", Level);
  v.Field("MaxLength", MaxLength);
  v.Field("MaxDifficulty", MaxDifficulty);
  v.Field("MaxPieceDifficulty", MaxPieceDifficulty);
  v.Field("Seed", Seed);
  v.Field("Parent", Parent);
  v.Field("WorldFloor", WorldFloor);
  v.Field("Task", Task);
  v.Field("Generate", Generate);
  v.Field("_difficulty", _difficulty);
  v.Field("_length", _length);
}

// The width pads but does not cut: level 12345 keeps all five digits.
std::string TaskGenerator::LevelCode(int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%04d", TimeAttackManager::kEvaluationPrefix, level);
  return buf;
}

std::string TaskGenerator::LevelName(int level) { return "Level #" + std::to_string(level); }

void TaskGenerator::PrepareTask() {
  Level = TaskManager::TaskToLoad;
  if (SingleAxisMovementTask* task = Task.Get()) {
    task->TaskCode = LevelCode(Level);
    task->TaskFullName = LevelName(Level);
  }
}

void TaskGenerator::Awake() { GenerateTask(); }

// The exit is taken from the new copy, not from the template, whose exit lies elsewhere. Without
// an exit the copy's own transform is used, so the next piece would start at the same spot.
engine::GameObject* TaskGenerator::Place(TaskPiece& original) {
  engine::Transform* at = attachPoint_.Get();
  engine::GameObject* copy = engine::Templates::Instantiate(original.GetGameObject(), at->Position(), at->Rotation(),
                                                            Parent.Get());
  TaskPiece* piece = copy->GetComponent<TaskPiece>();
  attachPoint_ = piece && piece->ExitPoint ? piece->ExitPoint.Get() : &copy->GetTransform();
  return copy;
}

void TaskGenerator::GenerateTask() {
  engine::Transform* parent = Parent.Get();
  if (!parent) {
    engine::Log::Error("TaskGenerator on '" + Name() + "' has no Parent to lay the course in");
    return;
  }
  attachPoint_ = parent;
  lowestExitY_ = 0.0f;
  _difficulty = 0.0f;
  draws_ = 0;
  // Level 10 gives about 6: a piece harder than that is rejected, and drawing goes on while the
  // sum is below it, so the last piece may carry the sum past the budget. Level 0 or lower gets no
  // middle pieces, which is why a negative level needs no seed.
  const float budget = static_cast<float>(Level) * kDifficultyPerLevel;
  MaxDifficulty = budget;
  MaxPieceDifficulty = budget;
  Seed = Level;
  if (Level >= 0) random_.Seed(static_cast<uint64_t>(static_cast<int64_t>(Level)));

  // The list is copied because destroying a child changes the parent's children during the loop.
  const std::vector<engine::Transform*> children = parent->Children();
  for (engine::Transform* c : children) engine::DestroyImmediate(&c->GetGameObject());

  // These two loads stand outside the try below, so a failure here ends the generation with its
  // exception.
  TaskPiece* start = PieceTemplates::Get(StartingPiece);
  TaskPiece* finish = PieceTemplates::Get(FinishPiece);
  std::vector<TaskPiece*> pool;
  pool.reserve(Pieces.size());
  for (const std::string& name : Pieces) {
    // A piece whose template does not load is left out: the course is laid from the rest,
    // between its start and its finish.
    try {
      pool.push_back(PieceTemplates::Get(name));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("TaskGenerator: a piece is left out of the pool: ") + e.what());
    }
  }

  Place(*start);

  bool anyFits = false;
  // This is the loop's rejection test, negated. It also keeps Below from being called with 0 when
  // the pool is empty.
  for (TaskPiece* t : pool)
    if (!(t->Difficulty > MaxPieceDifficulty) && !(t->MinLevel > static_cast<float>(Level))) anyFits = true;
  if (anyFits) {
    // Draws run over the whole pool, unfit pieces included, so adding, removing or reordering
    // pieces can change a level's course even though its seed stays the same.
    const uint32_t n = static_cast<uint32_t>(pool.size());
    while (attachPoint_->Position().z < MaxLength && _difficulty < MaxDifficulty) {
      if (draws_ == kMaxDraws) {
        engine::Log::Warning("TaskGenerator: level " + std::to_string(Level) + " stopped after " +
                             std::to_string(kMaxDraws) + " draws; its pool's fitting pieces neither cost nor advance");
        break;
      }
      // Counted before the fit test, so rejected draws also use up kMaxDraws.
      ++draws_;
      TaskPiece* t = pool[random_.Below(n)];
      if (t->Difficulty > MaxPieceDifficulty || t->MinLevel > static_cast<float>(Level)) continue;
      engine::GameObject* copy = Place(*t);
      const float y = attachPoint_->Position().y;
      if (y < lowestExitY_) lowestExitY_ = y;
      _difficulty += copy->GetComponent<TaskPiece>()->Difficulty;
    }
  }

  // Read before the finish is placed, since Place moves the attach point on to the finish's own
  // exit.
  const engine::Vec3 e = attachPoint_->Position();
  Place(*finish);

  if (engine::Transform* floor = WorldFloor.Get()) {
    const float h = floor->LocalScale().y;
    // Treats the floor as one unit high and centred on its origin. With a lowest exit of -4 and a
    // y scale of 2, the centre goes to -6 and the top to -5.
    floor->SetLocalPosition({0.0f, lowestExitY_ - 1.0f - 0.5f * h, 0.0f});
  }
  _length = e.z + 0.5f;
  if (SingleAxisMovementTask* task = Task.Get()) task->TargetCoordinate = _length;
}

}  // namespace Varnholt::Strideon::Resources::Tasks
