#pragma once
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace Varnholt::Strideon::Snippets {

// Writes the game's version into its label on each enable.
class GrabVersionInfo : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("GrabVersionInfo")
  engine::Ref<engine::ui::Text> Text;
  void Visit(engine::FieldVisitor& v) override { v.Field("Text", Text); }
  void OnEnable() override;
};

}  // namespace Varnholt::Strideon::Snippets
