#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::Snippets {

// Raises OnDimensionsChanged once per size change of its rectangle (no guard: a throwing
// handler ends that raise).
class RectDimensionsChangeDetector : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("RectDimensionsChangeDetector")
  engine::Event<> OnDimensionsChanged;
  void OnRectTransformDimensionsChange() override { OnDimensionsChanged.Raise(); }
};

}  // namespace Varnholt::Strideon::Snippets
