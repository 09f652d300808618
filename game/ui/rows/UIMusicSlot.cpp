/*
 * Registers the music row as a component and passes its widget references to the field visitor by
 * name.
 */
#include "game/ui/rows/UIMusicSlot.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UIMusicSlot, "UIMusicSlot");

namespace Varnholt::Strideon::UI {

void UIMusicSlot::Visit(engine::FieldVisitor& v) {
  v.Field("Button", Button);
  v.Field("ButtonManager", ButtonManager);
  v.Field("Title", Title);
  v.Field("Artist", Artist);
  v.Field("Length", Length);
}

}  // namespace Varnholt::Strideon::UI
