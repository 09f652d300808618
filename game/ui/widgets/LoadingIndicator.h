#pragma once
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"

namespace Varnholt::Strideon::Snippets {

// Turns and fills a spinner image on real time (it keeps moving while the game is paused);
// the turn itself goes by the scaled frame time.
class LoadingIndicator : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("LoadingIndicator")
  engine::Ref<engine::ui::Image> Fill;
  float Speed = 180;
  float Min = 0;
  float Max = 1;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
};

}  // namespace Varnholt::Strideon::Snippets
