/*
 * Keeps a graphic's cached mesh and the marks that say what must be redone. Setters, enabling and
 * reading fields only mark; the mesh is remade at the next call of Mesh, which runs OnPopulateMesh
 * and then the active modifiers. Material changes are counted in a version number instead, and
 * layout changes go to LayoutRebuilder.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/render/RenderAssets.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::VisitGraphic(FieldVisitor& v) {
  v.Field("Color", color_);
  v.Field("RaycastTarget", RaycastTarget);
  // A custom material by its asset key ("materials/UIBlur.json"); written only when set,
  // so graphics drawn with the canvas's own material keep their files as they were.
  if (v.Reading() || material_) {
    std::string key = material_ ? RenderAssets::KeyOf(material_) : std::string();
    v.Field("Material", key);
    if (v.Reading()) {
      try {
        material_ = key.empty() ? nullptr : RenderAssets::GetMaterial(key);
      } catch (const Error& e) {
        // Adds the place being read, so the message tells which object names the bad material.
        throw Error(v.Where() + " field 'Material': " + e.what());
      }
    }
  }
  if (v.Reading()) SetAllDirty();
}

void Graphic::Awake() { RectTransform::Ensure(GetGameObject()); }

RectTransform& Graphic::GetRectTransform() const { return RectTransform::Ensure(GetGameObject()); }

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GetTransform()); }

void Graphic::SetColor(const Vec4& c) {
  if (c == color_) return;
  color_ = c;
  // The colour is baked into the vertices, unlike the tint, so the mesh must be remade.
  SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
  if (m == material_) return;
  material_ = std::move(m);
  SetMaterialDirty();
}

void Graphic::SetVerticesDirty() { verticesDirty_ = true; }

void Graphic::SetLayoutDirty() {
  // Without a RectTransform there is no layout to mark, and the call does nothing.
  if (auto* rt = dynamic_cast<RectTransform*>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetMaterialDirty();
  SetLayoutDirty();
}

void Graphic::OnEnable() { SetAllDirty(); }
// Only the layout is marked: the object's place in it may change now, while OnEnable marks the
// mesh anyway.
void Graphic::OnDisable() { SetLayoutDirty(); }

const VertexHelper& Graphic::Mesh() {
  if (!verticesDirty_) return mesh_;
  // Cleared before the geometry is made, so a mark set while populating or modifying survives and
  // causes another rebuild on the next call.
  verticesDirty_ = false;
  ++rebuildCount_;
  mesh_.Clear();
  OnPopulateMesh(mesh_);
  for (auto& c : GetGameObject().Components())
    if (auto* m = dynamic_cast<BaseMeshEffect*>(c.get()))
      if (m->IsActiveAndEnabled()) m->ModifyMesh(mesh_);
  return mesh_;
}

void Graphic::AddQuad(VertexHelper& vh, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color) const {
  UIVertex q[4];
  // Corners run from minimum x and y up the left side, across and down the right; the uv corners
  // must keep the same order.
  const Vec2 pos[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
  const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
  for (int i = 0; i < 4; ++i) {
    q[i].position = Vec3(pos[i], 0);
    q[i].uv0 = uv[i];
    q[i].color = color;
  }
  vh.AddUIVertexQuad(q);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  const auto r = GetRectTransform().GetRect();
  // Written as negated comparisons so that a NaN size is refused as well as zero and negative
  // ones.
  if (!(r.width > 0) || !(r.height > 0)) return;
  AddQuad(vh, r.Min(), r.Max(), {0, 0}, {1, 1}, Color32::From(color_));
}

bool Graphic::HitsLocalPoint(Vec2 local) const { return GetRectTransform().GetRect().Contains(local); }

Graphic* BaseMeshEffect::GetGraphic() const { return GetGameObject().GetComponent<Graphic>(); }

void BaseMeshEffect::SetDirty() {
  if (Graphic* g = GetGraphic()) g->SetVerticesDirty();
}

}  // namespace engine::ui
