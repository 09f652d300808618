#pragma once
// The desktop window and taskbar entry: built in code for the templates "Window" and
// "TaskbarEntry" and for scenes that place windows, wired to each other by AddWindow.
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/UIWindowManager.h"

namespace Varnholt::Strideon::Authoring {

struct DesktopWindow {
  UI::UIWindowManager* manager = nullptr;
  engine::ui::RectTransform* window = nullptr;
  // Where the window's content goes: below the title bar, inside the frame.
  engine::ui::RectTransform* body = nullptr;
  engine::ui::RectTransform* entry = nullptr;
};

// A window under `parent`: frame, title bar with its title and the minimise, maximise and
// close buttons, an empty body, the handle template; every handle, 320 x 200 at least, no
// maximum. Its area and taskbar entry are left for AddWindow. Made switched off.
DesktopWindow BuildWindow(engine::Transform* parent, const std::string& title, engine::Vec2 size);
// A taskbar entry under `parent`: a framed button with the title. Made switched off.
engine::ui::RectTransform& BuildTaskbarEntry(engine::Transform* parent, const std::string& title);

// A window in `area` at `position` with its entry in `taskbar`, the entry's click opening
// it. A window that is not `open` is closed: its object and entry are off.
DesktopWindow AddWindow(engine::ui::RectTransform& area, engine::ui::RectTransform& taskbar, const std::string& title,
                        engine::Vec2 size, engine::Vec2 position, bool open = true);

// The row the taskbar entries go in: a left-aligned strip of `taskbar`, its left edge at
// `left`, `height` high, laying its entries out one after another.
engine::ui::RectTransform& BuildTaskbarEntries(engine::ui::RectTransform& taskbar, float left, float height);

// The templates' names and texts.
std::vector<std::pair<std::string, std::string>> AuthorWindowTemplates();

// The windows' pictures, then the templates, into the assets folder; the files written.
std::vector<std::string> WriteWindowAssets();

}  // namespace Varnholt::Strideon::Authoring
