#pragma once
// The scene "UiGallery": one canvas of pages, a tab per page along the top, each page
// showing one topic's widgets. A topic adds its page with one line in the page list.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Varnholt::Strideon::Authoring {

// Fills a page: `page` is stretched over the area below the tabs (1280 x 660 units,
// origin at its lower-left corner), active while it is built.
using GalleryPageBuilder = std::function<void(engine::ui::RectTransform& page)>;

struct GalleryPage {
  std::string title;
  GalleryPageBuilder build;
};

// While a page is built: a new root object of the scene shown only with that page (a
// world-space canvas, say), inactive until its page is shown.
engine::GameObject& GalleryPageRoot(const std::string& name);
// While a page is built: the scene's camera.
engine::Camera& GalleryCamera();

// The pages in tab order.
std::vector<GalleryPage> GalleryPages();

// The "Widgets" page: widget buttons and effects, gradients, lines, a chart, links,
// warped text and the small widgets.
void BuildWidgetsPage(engine::ui::RectTransform& page);

// The scene's file text.
std::string AuthorGalleryScene();

}  // namespace Varnholt::Strideon::Authoring
