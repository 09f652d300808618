#pragma once
// The main menu and the list rows as authored content: the row templates (SaveSlotRow,
// LevelRow, LeaderboardRow, TaskFileRow, MusicRow) and the menu's root in the scene "Game"
// (a main screen with Play, Settings and Quit; a start screen with the save-slot list in a
// masked scroll view, New Game, Time Attack and Back; a settings screen holding the settings
// page and a way to the controls page; the self-walking puppet and its camera behind).
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Varnholt::Strideon::UI {
class MenuSaveSelect;
class MenuScreenTransitions;
}

namespace Varnholt::Strideon::Authoring {

// Template name and file text of each row template.
std::vector<std::pair<std::string, std::string>> AuthorRowTemplates();

// The scene text `gameScene` with the menu's root added (switched on by the start-up), the
// settings page's panel moved into the menu's settings screen. `descriptionPath` describes
// the menu's puppet.
std::string AddMainMenuToGame(const std::string& gameScene, const std::string& descriptionPath);

// Pieces of the menu for other authored canvases. A row of the named template under
// `parent`; the save-slot list in a masked scroll view with its lower-left corner at (x, y)
// of `parent` (its row template held switched off beside it); a main-menu button whose
// left edge's middle is at (x, y).
engine::GameObject* BuildRow(const std::string& templateName, engine::Transform* parent);
UI::MenuSaveSelect& BuildSaveSlotList(engine::ui::RectTransform& parent, float x, float y, float w, float h);
// A menu's three screens stretched over `area` (the slide's width), each with its opacity
// group, wired into `transitions` with a size-change detector on `area`; the main screen
// shown, the other two hidden.
struct MenuScreens {
  engine::ui::RectTransform* main = nullptr;
  engine::ui::RectTransform* start = nullptr;
  engine::ui::RectTransform* settings = nullptr;
};
MenuScreens BuildMenuScreens(engine::ui::RectTransform& area, UI::MenuScreenTransitions& transitions);
engine::ui::Button& BuildMenuButton(engine::ui::RectTransform& parent, const char* name, const char* text, float x,
                                    float y, float w);

}  // namespace Varnholt::Strideon::Authoring
