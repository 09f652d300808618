/*
 * Switches pages by turning objects on and off and recolouring tabs. Awake applies the stored
 * page, and later changes come through Show, which tab clicks can reach by name through the
 * registration at the end.
 */
#include "game/ui/gallery/GalleryPages.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiEvent.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::GalleryPages, "GalleryPages");

namespace Varnholt::Strideon::UI {

void GalleryPages::Visit(engine::FieldVisitor& v) {
  v.Field("Pages", Pages);
  v.Field("Tabs", Tabs);
  v.Field("PageObjects", PageObjects);
  v.Field("TabColor", TabColor);
  v.Field("CurrentTabColor", CurrentTabColor);
  v.Field("Current", Current);
}

void GalleryPages::Awake() {
  // Show ignores a bad index, so without this reset a stale one would leave the pages as they were
  // stored.
  if (Current < 0 || Current >= static_cast<int>(Pages.size())) Current = 0;
  Show(Current);
}

void GalleryPages::Show(int index) {
  if (index < 0 || index >= static_cast<int>(Pages.size())) return;
  Current = index;
  for (size_t i = 0; i < Pages.size(); ++i)
    if (Pages[i]) Pages[i]->SetActive(static_cast<int>(i) == index);
  // Several objects may belong to one page, and each is matched by its page number rather than its
  // place in the list.
  for (const PageObject& o : PageObjects)
    if (o.Object) o.Object->SetActive(o.Page == index);
  for (size_t i = 0; i < Tabs.size(); ++i)
    if (Tabs[i]) Tabs[i]->SetColor(static_cast<int>(i) == index ? CurrentTabColor : TabColor);
}

namespace {
struct GalleryPagesMethods {
  GalleryPagesMethods() {
    engine::ui::UiMethods::Register("GalleryPages", "Show", [](engine::Component& c, const engine::ui::EventArg& a) {
      // An argument that is not an int is ignored.
      if (auto* i = std::get_if<int>(&a)) static_cast<GalleryPages&>(c).Show(*i);
    });
  }
} gGalleryPagesMethods;
}  // namespace

}  // namespace Varnholt::Strideon::UI
