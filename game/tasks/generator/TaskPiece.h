#pragma once
// The root of a track-piece template of the endless levels: its share of a level's
// difficulty budget, the lowest level it may appear in, and its exit, where the next piece
// of the course is placed (at the exit's world position and rotation).
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class Transform;
}

namespace Varnholt::Strideon::Resources::Tasks {

class TaskPiece : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TaskPiece")
  float Difficulty = 0.0f;
  float MinLevel = 0.0f;
  engine::Ref<engine::Transform> ExitPoint;

  void Visit(engine::FieldVisitor& v) override;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
