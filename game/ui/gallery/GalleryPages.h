#pragma once
// The gallery's page switcher: one page shown at a time, its tab highlighted.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"

namespace Varnholt::Strideon::UI {

class GalleryPages : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("GalleryPages")
  // The pages' roots, in tab order, and each page's tab background (may be shorter).
  std::vector<engine::Ref<engine::GameObject>> Pages;
  std::vector<engine::Ref<engine::ui::Image>> Tabs;
  // Objects outside the canvas (a world canvas) shown only with one page.
  struct PageObject {
    int Page = 0;
    engine::Ref<engine::GameObject> Object;
    void Visit(engine::FieldVisitor& v) {
      v.Field("Page", Page);
      v.Field("Object", Object);
    }
  };
  std::vector<PageObject> PageObjects;
  engine::Vec4 TabColor{0.22f, 0.26f, 0.34f, 1};
  engine::Vec4 CurrentTabColor{0.3f, 0.5f, 0.9f, 1};
  int Current = 0;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  // Shows page `index` and hides the others; an index outside the list changes nothing.
  void Show(int index);
};

}  // namespace Varnholt::Strideon::UI
