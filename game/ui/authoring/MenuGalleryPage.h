#pragma once
// The gallery's "Menu" page: level rows in list and endless form, a leaderboard row, and
// the main menu's screens in a frame (main, start with the save-slot list, settings),
// with "Save a sample slot" so the list has rows.
#include "engine/ui/RectTransform.h"

namespace Varnholt::Strideon::Authoring {

void BuildMenuGalleryPage(engine::ui::RectTransform& page);

}  // namespace Varnholt::Strideon::Authoring
