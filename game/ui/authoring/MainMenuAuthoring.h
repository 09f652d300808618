#pragma once
// The main menu and the list rows as authored content: the row templates (SaveSlotRow,
// LevelRow, LeaderboardRow, TaskFileRow, MusicRow) and the menu's root in the scene "Game"
// (a main screen with Play, Settings and Quit; a start screen with the save-slot list in a
// masked scroll view, New Game, Time Attack and Back; a settings screen holding the settings
// page and a way to the controls page; the self-walking puppet and its camera behind).
#include <string>
#include <utility>
#include <vector>

namespace Varnholt::Strideon::Authoring {

// Template name and file text of each row template.
std::vector<std::pair<std::string, std::string>> AuthorRowTemplates();

// The scene text `gameScene` with the menu's root added (switched on by the start-up), the
// settings page's panel moved into the menu's settings screen. `descriptionPath` describes
// the menu's puppet.
std::string AddMainMenuToGame(const std::string& gameScene, const std::string& descriptionPath);

}  // namespace Varnholt::Strideon::Authoring
