#pragma once
// Base of everything a canvas draws. A graphic fills a mesh builder with its
// geometry in its rectangle's space; the mesh modifiers on its object then edit
// that mesh in component order. The mesh is cached and remade only when marked
// dirty: by the setters, by a size change, by enabling or disabling the graphic
// or a modifier.
// Serialized fields (every graphic): "Color" ([r, g, b, a]), "RaycastTarget".
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
class Camera;
class Material;
class Texture;
}  // namespace engine

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  const Vec4& Color() const { return color_; }
  void SetColor(const Vec4& c);
  // Whether pointers can hit it.
  bool RaycastTarget = true;
  // Custom material (none: the canvas's default).
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m);
  // A colour multiplied in when drawing (a control's state tint); no mesh rebuild.
  const Vec4& Tint() const { return tint_; }
  void SetTint(const Vec4& t) { tint_ = t; }
  // What it samples; none draws white.
  virtual const Texture* MainTexture() const { return nullptr; }
  // A graphic drawing from several textures (a text over glyph pages) lists which
  // of its mesh's indices use which; none: all use MainTexture.
  struct TextureRange {
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0, indexCount = 0;
  };
  virtual const std::vector<TextureRange>* TextureRanges() const { return nullptr; }
  // False while there is nothing to show yet (a video before its first picture).
  virtual bool HasPicture() const { return true; }

  RectTransform& GetRectTransform() const;
  Canvas* GetCanvas() const;

  void SetVerticesDirty();
  void SetLayoutDirty();
  void SetMaterialDirty() { ++materialVersion_; }
  void SetAllDirty();
  bool VerticesDirty() const { return verticesDirty_; }

  // The mesh after the modifiers, remade when dirty.
  const VertexHelper& Mesh();
  // How often the mesh has been made (for checks that nothing is rebuilt unchanged).
  uint64_t RebuildCount() const { return rebuildCount_; }
  uint64_t MaterialVersion() const { return materialVersion_; }

  // Whether a point in the rectangle's local space hits the graphic.
  virtual bool HitsLocalPoint(Vec2 local) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }
  void Awake() override;

 protected:
  void VisitGraphic(FieldVisitor& v);
  // Default geometry: the rectangle in the colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // The quad of a local rectangle with one uv rectangle (x, y, w, h) in the colour.
  void AddQuad(VertexHelper& vh, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color) const;

 private:
  Vec4 color_{1, 1, 1, 1};
  Vec4 tint_{1, 1, 1, 1};
  std::shared_ptr<Material> material_;
  VertexHelper mesh_;
  bool verticesDirty_ = true;
  uint64_t rebuildCount_ = 0;
  uint64_t materialVersion_ = 0;
};

}  // namespace engine::ui
