#pragma once
// A group over a UI subtree: its alpha multiplies down into every graphic below
// (clamped to 0..1), and it can make the subtree non-interactable or let
// pointers pass through it. A group that ignores its parents starts afresh.
// Serialized fields: "Alpha", "Interactable", "BlocksRaycasts", "IgnoreParentGroups".
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("CanvasGroup")
  void Visit(FieldVisitor& v) override;

  float Alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;

  // What the enabled groups on `t` and above it make of it.
  static float AlphaOf(const Transform& t);
  static bool InteractableOf(const Transform& t);
  static bool BlocksRaycastsOf(const Transform& t);

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine::ui
