#pragma once
// The game screen as authored content: the task-file row template "DesktopTaskRow",
// and in the scene "Game" the simulation gathered under "SimScene", the desktop
// ("ScreenScene": wallpaper, windows, taskbar, clock, pause overlays), the empty
// "TimeAttackScene", the "LoadingCanvas" and the transitions between them.
#include <string>

namespace Varnholt::Strideon::Authoring {

inline constexpr const char* kDesktopTaskRowTemplate = "DesktopTaskRow";

std::string AuthorDesktopTaskRowTemplate();
// The scene text `gameScene` with the game screen's roots added.
std::string AddGameScreenToGame(const std::string& gameScene);

}  // namespace Varnholt::Strideon::Authoring
