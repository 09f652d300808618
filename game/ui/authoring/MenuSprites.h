#pragma once
// The menu's and the list rows' pictures, drawn as antialiased vector shapes: the atlas
// assets/ui/menu.png with assets/ui/menu.atlas.json (a delete icon, a preview placeholder,
// the download icon's four looks and a video-file icon), and the menu buttons' stripe
// assets/ui/menu-stripe.png, which repeats sideways.
#include <string>

namespace Varnholt::Strideon::Authoring {

// Sprite references of the atlas's entries.
inline constexpr const char* kMenuAtlas = "ui/menu.atlas.json";
std::string MenuSprite(const char* name);
inline constexpr const char* kMenuStripe = "ui/menu-stripe.png";

// Writes the three files under the assets folder; returns the paths written.
std::string AuthorMenuSprites();

}  // namespace Varnholt::Strideon::Authoring
