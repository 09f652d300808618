#include "game/ui/widgets/GrabVersionInfo.h"

#include "game/core/Version.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::GrabVersionInfo, "GrabVersionInfo");

namespace Varnholt::Strideon::Snippets {

void GrabVersionInfo::OnEnable() {
  if (Text) Text->SetText(GameVersion());
}

}  // namespace Varnholt::Strideon::Snippets
