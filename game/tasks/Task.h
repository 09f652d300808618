#pragma once
// The base of every task kind. So far it carries only its code; the four kinds, their
// scoring and their modifiers arrive with the task flow.
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Resources::Tasks {

class Task : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Task")

  std::string TaskCode;
  // The name the task list and the save slots show.
  std::string TaskFullName;

  void Visit(engine::FieldVisitor& v) override;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
