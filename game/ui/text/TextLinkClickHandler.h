#pragma once
// Makes the links of the rich-text label on its object clickable: a click on a link opens
// the link's id as a web address through the URL opener (http and https only, never a
// shell; a refused id is logged with the reason). The camera that clicks are matched
// through is chosen once, when the component is created: none for an overlay canvas, the
// canvas's camera for a camera or world canvas, the main camera for a label outside a canvas.
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Text.h"

namespace Varnholt::Utils {

class TextLinkClickHandler : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TextLinkClickHandler")
  void Awake() override;
  unsigned HandledEvents() const override { return engine::ui::kPointerClick; }
  void OnPointerClick(engine::PointerEventData& data) override;
  void HandleLinkClick(const std::string& linkId, const std::string& linkText, int linkIndex);

 private:
  engine::Ref<engine::ui::Text> textComponent_;
  engine::Ref<engine::Camera> eventCamera_;
};

}  // namespace Varnholt::Utils
