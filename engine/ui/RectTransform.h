#pragma once
// The transform of a UI object: a rectangle placed in its parent's rectangle.
// Anchors (fractions of the parent's rectangle, min and max) give a reference
// area; the size delta adds to its size, the anchored position moves the pivot
// from the anchor point. Local x and y follow from these and the parent's
// rectangle; z and rotation and scale stay free.
// Serialized fields: "AnchorMin", "AnchorMax", "AnchoredPosition", "SizeDelta",
// "Pivot" (anchor min above max is a load error).
#include <array>

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/LayoutParts.h"

namespace engine {
class Camera;
}

namespace engine::ui {

// x, y of the lower-left corner and the size, in the rectangle's own space.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
 public:
  const char* TypeName() const override { return "RectTransform"; }
  void Visit(FieldVisitor& v) override;

  // The object's rect transform, made in place of its plain transform when it has none.
  static RectTransform& Ensure(GameObject& go);
  // A new active object under `parent` (none: a root) with a rect transform.
  static RectTransform& Create(const std::string& name, Transform* parent = nullptr);

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 AnchoredPosition() const;
  Vec2 SizeDelta() const { return sizeDelta_; }
  Vec2 Pivot() const { return pivot_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetPivot(Vec2 v);
  // Sets both anchors; with `keepRect` the rectangle stays where it is in the parent.
  void SetAnchors(Vec2 min, Vec2 max, bool keepRect = true);
  // The size along one axis (0 x, 1 y), keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Stretches over the whole parent with no margin.
  void Stretch();

  // The rectangle in local space (pivot at the origin).
  Rect GetRect() const;
  Vec2 Size() const { return GetRect().Size(); }
  // World positions of the corners: lower left, upper left, upper right, lower right.
  std::array<Vec3, 4> WorldCorners() const;

  // The parent's rectangle (zero when the parent is no rect transform).
  Rect ParentRect() const;

  // Recomputes local x, y and the size from the parent; raises the size hook on
  // the object's components when the size really changed, then updates children.
  void Apply();

  void OnEnable() override;
  void OnDisable() override;

  // The layout components on the object, kept for the layout rebuild.
  LayoutParts& LayoutPartsCache() const { return layoutParts_; }

 protected:
  void OnTransformParentChanged(bool worldPositionStays) override;

 private:
  void Derive(Vec2& position, Vec2& size) const;
  void Adopt();  // takes in a foreign write of local x, y
  Vec2 AnchorReference() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0.0f, 0.0f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 appliedLocal_{0.0f, 0.0f};
  Vec2 lastSize_{100.0f, 100.0f};
  Vec2 lastPivotOffset_{-50.0f, -50.0f};
  mutable LayoutParts layoutParts_;
};

// Screen points and rectangles. `camera` is the canvas's camera; none for a screen
// overlay canvas, whose world units are screen pixels.
namespace screen_math {
// The world point of the rectangle's plane under a screen point; false on a miss.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec3& world);
// The same point in the rectangle's local space.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera);
// Where a world point shows on the screen (for overlay canvases, the point itself).
Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
}  // namespace screen_math

}  // namespace engine::ui
