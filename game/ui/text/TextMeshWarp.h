#pragma once
// Bends a label's laid-out glyphs: each vertex keeps its height, its x is scaled by
// −(hw + hv) / s (hw the world height of WarpAround, hv the vertex's own world height, s the
// label's world x scale) and its depth goes to 0, blended by Multiplier (clamped to 0..1).
// A mesh modifier, so it runs on every rebuild from freshly laid-out positions. While the
// world x scale is 0 the text is left unwarped. Kept as designed: with hw + hv > 0 the
// text mirrors.
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/BaseMeshEffect.h"

namespace Varnholt::Strideon::UI {

class TextMeshWarp : public engine::ui::BaseMeshEffect {
 public:
  STRIDEON_COMPONENT_TYPE("TextMeshWarp")
  engine::Ref<engine::Transform> WarpAround;
  float Multiplier = 0;
  void Visit(engine::FieldVisitor& v) override;
  void ModifyMesh(engine::ui::VertexHelper& vh) override;
};

}  // namespace Varnholt::Strideon::UI
