#pragma once
// Colouring the puppet's visuals and the scene light that tints it. A body part's visual
// holds its renderer as a plain component; these helpers colour it when it is a mesh
// renderer and the light when it is a light, and leave anything else alone.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Varnholt::Strideon::Gameplay {

// Material `index` of the renderer gets `color`; false when there is no such material.
bool SetMaterialColor(engine::Component* renderer, int index, engine::Vec4 color);
// Every material of the renderer gets `color`.
void SetAllMaterialColors(engine::Component* renderer, engine::Vec4 color);
// The number of materials of the renderer (0 when it is none).
int MaterialCount(engine::Component* renderer);
void SetLightColor(engine::Component* light, engine::Vec4 color);

}  // namespace Varnholt::Strideon::Gameplay
