/*
 * Exposes to the field visitor the values TaskGenerator uses to accept a piece, add up its cost
 * and attach the next one.
 */
#include "game/tasks/generator/TaskPiece.h"

#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::TaskPiece, "TaskPiece");

namespace Varnholt::Strideon::Resources::Tasks {

void TaskPiece::Visit(engine::FieldVisitor& v) {
  v.Field("Difficulty", Difficulty);
  v.Field("MinLevel", MinLevel);
  v.Field("ExitPoint", ExitPoint);
}

}  // namespace Varnholt::Strideon::Resources::Tasks
