#pragma once
// The desktop's sprites, drawn as antialiased shapes into their own atlas
// (assets/ui/desktop.png and assets/ui/desktop.atlas.json): the player's buttons (play,
// previous, next, repeat off and on, full screen, minimise), the download icon of a
// locked task file, and the wallpaper.
#include <string>
#include <vector>

namespace Varnholt::Strideon::Authoring {

// "ui/desktop.atlas.json#<name>".
std::string DesktopSprite(const char* name);
// Writes the atlas; returns the files written.
std::vector<std::string> WriteDesktopSprites();

}  // namespace Varnholt::Strideon::Authoring
