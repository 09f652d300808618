#pragma once
// On the game scene's own floor: it stands down (colliders and renderers off) while an
// endless evaluation level is loaded, which lays its own course and floor round the
// origin (pits and gaps would otherwise rest on the scene's floor), and stands again with
// the next task of the list. Checked at every task load.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Resources::Tasks {

class Task;

class SceneGroundSwitch : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("SceneGroundSwitch")

  void TaskLoaded(Task* task);
  bool Standing() const { return standing_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Stand(bool on);
  bool standing_ = true;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
