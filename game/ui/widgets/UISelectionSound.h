#pragma once
// Plays the audio manager's effect SoundName (one shot, over any play still sounding) each
// time the pointer enters the element.
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/EventData.h"

namespace Varnholt::Strideon::Resources::Scripts {

class UISelectionSound : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UISelectionSound")
  std::string SoundName = "Select";
  void Visit(engine::FieldVisitor& v) override { v.Field("SoundName", SoundName); }
  unsigned HandledEvents() const override { return engine::ui::kPointerEnter; }
  void OnPointerEnter(engine::PointerEventData&) override;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
