#pragma once
// The widgets' sprite atlas (assets/ui/widgets.png and widgets.atlas.json), drawn as white
// antialiased shapes so a tint gives them any colour:
//   "soft_circle"   a disc whose edge fades out (ripples, hover highlights);
//   "rounded"       a rounded square sliced at its corners (a button's shape);
//   "spinner_ring"  a ring for a radially filled spinner;
//   "line"          a line piece whose left and right borders are its round caps;
//   "button"        a button background, lighter at the top, sliced;
//   "button_outline" a button's rounded outline, sliced.
#include <string>
#include <vector>

namespace Varnholt::Strideon::Authoring {

// The picture's PNG bytes and the atlas's text.
struct WidgetAtlas {
  std::string png;
  std::string json;
};
WidgetAtlas DrawWidgetSprites();

// Writes both files under the assets' ui folder; returns their paths.
std::vector<std::string> AuthorWidgetSprites();

// A sprite reference into the atlas.
std::string WidgetSprite(const char* name);

}  // namespace Varnholt::Strideon::Authoring
