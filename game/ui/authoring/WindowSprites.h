#pragma once
// The desktop windows' pictures, drawn as antialiased vector shapes: an atlas of white
// shapes that a tint colours (a rounded nine-sliced frame, a title bar rounded on top,
// close, minimise, maximise and restore icons) and four 32 x 32 resize cursors, light
// with a dark outline, whose hot spot is their centre.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Varnholt::Strideon::Authoring::WindowSprites {

// Sprite references into the atlas.
std::string Frame();
std::string TitleBar();
std::string CloseIcon();
std::string MinimizeIcon();
std::string MaximizeIcon();
std::string RestoreIcon();
// Cursor pictures (asset paths) for vertical, horizontal and the two diagonal resizes.
std::string CursorNS();
std::string CursorEW();
std::string CursorNESW();
std::string CursorNWSE();
constexpr engine::Vec2 kCursorHotSpot{16, 16};

// Draws the atlas and the cursors into the assets folder; returns the files written.
std::vector<std::string> Write();

}  // namespace Varnholt::Strideon::Authoring::WindowSprites
