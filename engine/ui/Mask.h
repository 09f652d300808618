#pragma once
// Masks everything below it by the shape of the graphic on its object (a
// sprite's opaque pixels, through the stencil buffer); the graphic itself shows
// unless ShowMaskGraphic is off. Hits outside the graphic's rectangle do not
// reach what it masks.
// Serialized fields: "ShowMaskGraphic".
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine::ui {

class Mask : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("Mask")
  void Visit(FieldVisitor& v) override;
  bool ShowMaskGraphic = true;
};

}  // namespace engine::ui
