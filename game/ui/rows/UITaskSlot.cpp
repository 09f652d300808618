#include "game/ui/rows/UITaskSlot.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UITaskSlot, "UITaskSlot");

namespace Varnholt::Strideon::UI {

void UITaskSlot::Visit(engine::FieldVisitor& v) {
  v.Field("Button", Button);
  v.Field("ButtonManager", ButtonManager);
  v.Field("Title", Title);
  v.Field("CreationDate", CreationDate);
  v.Field("Size", Size);
  v.Field("Icon", Icon);
  v.Field("DownloadBar", DownloadBar);
  v.Field("DownloadProgress", DownloadProgress);
}

}  // namespace Varnholt::Strideon::UI
