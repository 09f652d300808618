#pragma once
// A component on a task template's root that prepares the template before it is copied
// (the endless level generator lays out its course on the held template).
#include "engine/scene/Component.h"

namespace Varnholt::Strideon::Resources::Tasks {

class TaskPreparer : public engine::Component {
 public:
  virtual void PrepareTask() = 0;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
