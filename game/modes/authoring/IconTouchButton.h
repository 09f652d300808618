#pragma once
// A round icon button of the on-screen touch controls, placed from its parent's top-right
// or top edge: a translucent disc that lights while pressed, with one of the desktop's
// icons on it.
#include "engine/math/Math.h"

namespace engine::ui {
class RectTransform;
}
namespace Varnholt::Strideon::Gameplay::Controls {
class TouchButton;
}

namespace Varnholt::Strideon::Authoring {

// The 64 x 64 button `name` under `parent`, anchored at `anchor` (its pivot too) and
// offset by `position`; `icon` names a desktop sprite.
Gameplay::Controls::TouchButton& IconTouchButton(engine::ui::RectTransform& parent, const char* name, const char* icon,
                                                 engine::Vec2 position, engine::Vec2 anchor = {1, 1});

}  // namespace Varnholt::Strideon::Authoring
