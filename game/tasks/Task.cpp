#include "game/tasks/Task.h"

#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::Task, "Task");

namespace Varnholt::Strideon::Resources::Tasks {

void Task::Visit(engine::FieldVisitor& v) {
  v.Field("TaskCode", TaskCode);
  v.Field("TaskFullName", TaskFullName);
}

}  // namespace Varnholt::Strideon::Resources::Tasks
