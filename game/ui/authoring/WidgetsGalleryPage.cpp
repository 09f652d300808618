// The gallery's "Widgets" page.
#include "game/input/authoring/UiPieces.h"
#include "game/ui/authoring/GalleryAuthoring.h"

namespace Varnholt::Strideon::Authoring {

using namespace UiPieces;
namespace ui = engine::ui;

void BuildWidgetsPage(ui::RectTransform& page) {
  Caption(Place("Heading", &page, {0, 1}, {0, 1}, {20, -10}, {600, 36}), "Widgets", 24, {1, 1, 1, 1},
          ui::TextAnchor::MiddleLeft);
}

}  // namespace Varnholt::Strideon::Authoring
