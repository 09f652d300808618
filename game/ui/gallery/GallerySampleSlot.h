#pragma once
// The gallery's "Save a sample slot": a new slot saved with a picture of the screen, after
// which the gallery's save-slot list refreshes, so the list has rows to show. The gallery
// has no scene start-up: this component starts the game clock (the save's capture and the
// menu buttons' animations run on it) when it wakes.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::UI {

class MenuSaveSelect;

class GallerySampleSlot : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("GallerySampleSlot")

  engine::Ref<MenuSaveSelect> List;

  void SaveSample();

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace Varnholt::Strideon::UI
