#pragma once
// The gallery's "Windows" page: a window area with a taskbar whose launcher opens three
// windows (a text, a file list with one locked task, a music list), each with its entry.
#include "engine/ui/RectTransform.h"

namespace Varnholt::Strideon::Authoring {

// Fills `page` (stretched over the gallery's page area, 1280 x 660 units).
void BuildWindowsPage(engine::ui::RectTransform& page);

}  // namespace Varnholt::Strideon::Authoring
