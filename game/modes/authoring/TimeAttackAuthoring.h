#pragma once
// Time attack as authored content. In the scene "Game": under "TimeAttackScene" the
// mode's manager with its screens (the level list, the pause screen with the music panel,
// the completion screen, the touch buttons, the endless-only objects) and its own music
// player; beside the simulation, and switched on with it (so on the desktop too), the replay
// recorder with the ghost puppet (made as the "Ghost" template is);
// the games service's leaderboard panel and sign-in dialog on a canvas of their own; and
// the menu's three time-attack buttons wired to the mode and the transitions.
#include <string>

namespace Varnholt::Strideon::Authoring {

// The ghost template's text (assets/templates/Ghost.json): the puppet described by the
// file, its parts in the same order, held still (kinematic, no pose control or joints),
// on the ghost layer, drawn with the ghost material and casting no shadow.
std::string AuthorGhostTemplate(const std::string& descriptionPath);

// The scene text `gameScene` (with the game screen and the menu added) with time attack
// filled in.
std::string AddTimeAttackToGame(const std::string& gameScene, const std::string& descriptionPath);

}  // namespace Varnholt::Strideon::Authoring
