#pragma once
// A highlight image that follows the last-used pointer and fades its colour in (toward its
// red, green and blue with transitionAlpha) or out (toward alpha 0, then switches its own
// object off). The two colours are fixed in 8 bits when the effect first starts. The
// canvas it sits on maps screen pixels to world positions one to one.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/VertexHelper.h"

namespace Varnholt::Strideon::UI {

class HoverEffect : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("HoverEffect")

  engine::Ref<engine::ui::Image> targetImage;
  float speed = 0;
  float transitionAlpha = 0;
  bool fadeIn = false;
  bool fadeOut = false;

  engine::ui::Color32 FadeInColor() const { return fadeInColor_; }
  engine::ui::Color32 FadeOutColor() const { return fadeOutColor_; }

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  // One fade step toward `goal`; true once it is reached.
  bool Step(engine::ui::Color32 goal);
  engine::ui::Color32 fadeInColor_{0, 0, 0, 0};
  engine::ui::Color32 fadeOutColor_{0, 0, 0, 0};
};

}  // namespace Varnholt::Strideon::UI
