#pragma once
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace Varnholt::Strideon::UI {

// Gives Rect the height YSize and the screen's aspect ratio, at enable and whenever the
// fluid renderer rebuilds its render targets. A zero screen height keeps the last size;
// a negative YSize is refused at load.
class WorldCanvasScaler : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("WorldCanvasScaler")
  engine::Ref<engine::ui::RectTransform> Rect;
  int32_t YSize = 600;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void ResizeToScreen();
};

}  // namespace Varnholt::Strideon::UI
