#pragma once
// The game screen as authored content: in the scene "Game" the simulation gathered under "SimScene", the desktop
// ("ScreenScene": wallpaper, windows, taskbar, clock, pause overlays), the empty
// "TimeAttackScene", the "LoadingCanvas" and the transitions between them.
#include <string>

namespace Varnholt::Strideon::Authoring {

// The scene text `gameScene` with the game screen's roots added.
std::string AddGameScreenToGame(const std::string& gameScene);

}  // namespace Varnholt::Strideon::Authoring
