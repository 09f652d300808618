#include "game/ui/text/TextMeshWarp.h"

#include <algorithm>

STRIDEON_COMPONENT(Varnholt::Strideon::UI::TextMeshWarp, "TextMeshWarp");

namespace Varnholt::Strideon::UI {

void TextMeshWarp::Visit(engine::FieldVisitor& v) {
  v.Field("WarpAround", WarpAround);
  v.Field("Multiplier", Multiplier);
}

void TextMeshWarp::ModifyMesh(engine::ui::VertexHelper& vh) {
  if (!WarpAround) return;
  engine::Transform& t = GetTransform();
  float s = t.LossyScale().x;
  if (s == 0.0f) return;
  float m = std::clamp(Multiplier, 0.0f, 1.0f);
  if (!(m > 0.0f)) return;  // 0 or NaN: plain text
  float hw = WarpAround->Position().y;
  engine::Mat4 toWorld = t.LocalToWorldMatrix();
  for (engine::ui::UIVertex& vert : vh.MutableVertices()) {
    engine::Vec3 v = vert.position;
    float hv = (toWorld * engine::Vec4(v, 1.0f)).y;
    float px = v.x * (-hw - hv) / s;
    vert.position = {v.x + (px - v.x) * m, v.y, v.z - v.z * m};
  }
}

}  // namespace Varnholt::Strideon::UI
