#pragma once
// The clip buttons of the settings page: Prepare, Start, Stop and Save call the
// recorder operations of the live "AndroidUtils" bridge (nothing while there is none).
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace Varnholt::Strideon::Resources::Scripts {

class ClipButtons : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ClipButtons")
  engine::Ref<engine::ui::Button> Prepare;
  engine::Ref<engine::ui::Button> Record;
  engine::Ref<engine::ui::Button> Stop;
  engine::Ref<engine::ui::Button> Save;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
