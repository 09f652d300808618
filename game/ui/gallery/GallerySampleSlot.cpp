/*
 * Saves a new game slot on request and then refreshes the slot list. The clock is started on
 * waking, before a click can ask for a save.
 */
#include "game/ui/gallery/GallerySampleSlot.h"

#include "engine/ui/UiEvent.h"
#include "game/core/Clock.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/menu/MenuSaveSelect.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::GallerySampleSlot, "GallerySampleSlot");

namespace Varnholt::Strideon::UI {

void GallerySampleSlot::Visit(engine::FieldVisitor& v) { v.Field("List", List); }

void GallerySampleSlot::Awake() {
  // A clock that already runs is kept.
  if (!Systems::Clock::Instance()) Systems::Clock::Init();
}

void GallerySampleSlot::SaveSample() {
  IO::SaveSystem::NewSave();
  // The callback holds this reference and not the component, and checks it, as the list may be
  // gone when the save ends.
  engine::Ref<MenuSaveSelect> list = List;
  IO::SaveSystem::SaveGame(true, [list] {
    if (auto* l = list.Get()) l->UpdateSaves();
  });
}

namespace {
struct GallerySampleSlotMethods {
  GallerySampleSlotMethods() {
    engine::ui::UiMethods::Register("GallerySampleSlot", "SaveSample", [](engine::Component& c, const engine::ui::EventArg&) {
      static_cast<GallerySampleSlot&>(c).SaveSample();
    });
  }
} gGallerySampleSlotMethods;
}  // namespace

}  // namespace Varnholt::Strideon::UI
