#pragma once
// Clips everything below it to its rectangle (and to any clip above it):
// outside parts are neither drawn nor hit.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine::ui {

class RectMask2D : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("RectMask2D")
  void Visit(FieldVisitor&) override {}
};

}  // namespace engine::ui
