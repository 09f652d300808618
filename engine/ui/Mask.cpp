/*
 * Registers the mask component and reads or writes its one serialized flag.
 */
#include "engine/ui/Mask.h"

#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(engine::ui::Mask, "Mask");

namespace engine::ui {

void Mask::Visit(FieldVisitor& v) { v.Field("ShowMaskGraphic", ShowMaskGraphic); }

}  // namespace engine::ui
