#pragma once
// One click ripple of a widget button: grows from scale 0 toward maxSize while its colour
// moves from startColor toward transitionColor, both by the share dt × speed of the
// remaining way each frame; once the scale reaches 0.998 × maxSize it removes itself,
// hiding its holder when it was the holder's last ripple.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"

namespace Varnholt::Strideon::UI {

class Ripple : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Ripple")

  bool unscaledTime = false;
  float speed = 0;
  float maxSize = 0;
  engine::Vec4 startColor{0};
  engine::Vec4 transitionColor{0};

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::ui::Image> image_;
};

}  // namespace Varnholt::Strideon::UI
