#pragma once
// A selectable that raises OnClick on a click over it or on submit, while interactable.
// Serialized fields: the selectable's, and "OnClick" (persistent listeners).
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  STRIDEON_COMPONENT_TYPE("Button")
  void Visit(FieldVisitor& v) override;
  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kPointerClick | kSubmit; }

  UiEvent<> OnClick;
  // What a click does: OnClick, when interactable.
  void Press();

  void OnPointerClick(PointerEventData&) override { Press(); }
  void OnSubmit(BaseEventData&) override { Press(); }
};

}  // namespace engine::ui
