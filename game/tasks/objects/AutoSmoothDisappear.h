#pragma once
// Removes a temporary object smoothly: from each enabling it waits Lifetime seconds (real
// seconds when Realtime is set, else scaled game time), then shrinks the object's scale
// linearly to zero over FadeDuration seconds of scaled frame time and destroys it. It runs
// on the engine's frames, not on the game's clock, so a paused clock does not stop it.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Snippets {

class AutoSmoothDisappear : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("AutoSmoothDisappear")
  float Lifetime = 0.0f;
  bool Realtime = false;
  float FadeDuration = 0.0f;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;

 private:
  engine::Routine DisappearRoutine();
  bool destroyWhenDone_ = true;
};

}  // namespace Varnholt::Strideon::Snippets
