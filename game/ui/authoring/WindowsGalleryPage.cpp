#include "game/ui/authoring/WindowsGalleryPage.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/input/authoring/UiPieces.h"
#include "game/ui/authoring/WindowAuthoring.h"

namespace Varnholt::Strideon::Authoring {

namespace {

using namespace UiPieces;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

constexpr float kTaskbar = 44, kLauncher = 300;
const Vec4 kDesk{0.11f, 0.17f, 0.29f, 1};
const Vec4 kBar{0.05f, 0.06f, 0.08f, 1};
const Vec4 kInk{0.12f, 0.13f, 0.16f, 1};
const Vec4 kRow{0.86f, 0.88f, 0.92f, 1};
const Vec4 kLocked{0.55f, 0.57f, 0.62f, 1};

// Rows of text from the body's top, `height` apart, each on a light strip.
void Rows(ui::RectTransform& body, const std::vector<std::pair<std::string, std::string>>& rows, bool lastLocked) {
  const float height = 30;
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool locked = lastLocked && i + 1 == rows.size();
    ui::RectTransform& row = Place("Row" + std::to_string(i), &body, {0, 1}, {0, 1}, {0, -height * i}, {0, height - 4});
    row.SetAnchors({0, 1}, {1, 1}, false);
    row.SetPivot({0.5f, 1});
    row.SetSizeDelta({0, height - 4});
    row.SetAnchoredPosition({0, -height * static_cast<float>(i)});
    Picture(row, "frame", locked ? kLocked : kRow, ui::ImageType::Sliced).RaycastTarget = false;
    ui::RectTransform& name = Fill("Name", &row, 0);
    name.SetSizeDelta({-20, 0});
    Caption(name, rows[i].first, 14, kInk, ui::TextAnchor::MiddleLeft);
    ui::RectTransform& right = Fill("Detail", &row, 0);
    right.SetSizeDelta({-20, 0});
    Caption(right, rows[i].second, 14, kInk, ui::TextAnchor::MiddleRight);
  }
}

}  // namespace

void BuildWindowsPage(ui::RectTransform& page) {
  ui::RectTransform& area = Fill("WindowArea", &page);
  area.SetSizeDelta({0, -kTaskbar});
  area.SetAnchoredPosition({0, kTaskbar / 2});
  Picture(area, nullptr, kDesk).RaycastTarget = false;

  ui::RectTransform& bar = Place("Taskbar", &page, {0, 0}, {0, 0}, {0, 0}, {0, kTaskbar});
  bar.SetAnchors({0, 0}, {1, 0}, false);
  bar.SetPivot({0.5f, 0});
  bar.SetSizeDelta({0, kTaskbar});
  bar.SetAnchoredPosition({0, 0});
  Picture(bar, nullptr, kBar).RaycastTarget = false;
  ui::RectTransform& launcher = Place("Launcher", &bar, {0, 0.5f}, {0, 0.5f}, {4, 0}, {kLauncher, kTaskbar - 8});
  ui::RectTransform& entries = BuildTaskbarEntries(bar, kLauncher + 16, kTaskbar - 8);
  launcher.SetPivot({0, 0.5f});
  launcher.SetAnchoredPosition({4, 0});

  DesktopWindow text = AddWindow(area, entries, "Notes", {420, 300}, {-360, 90});
  ui::RectTransform& words = Fill("Text", text.body, 6);
  Caption(words,
          "A window of the desktop. Drag its title bar to move it, its edges and corners to resize it; "
          "the buttons minimise, maximise and close it. Its entry below brings it back.",
          15, kInk, ui::TextAnchor::UpperLeft);

  DesktopWindow files = AddWindow(area, entries, "Files", {440, 280}, {40, 40});
  Rows(*files.body,
       {{"Task 1: First Steps", "1:15.500"},
        {"Task 2: Up The Ramp", "0:48.250"},
        {"Task 3: Three Flags", ""},
        {"Task 4: Bumper Run", "Locked"}},
       true);

  DesktopWindow music = AddWindow(area, entries, "Music", {380, 240}, {380, -90});
  Rows(*music.body, {{"Morning Walk", "3:12"}, {"Low Gravity", "1:00"}, {"Spiral", "0:59"}}, false);

  const DesktopWindow* windows[] = {&text, &files, &music};
  const char* names[] = {"Notes", "Files", "Music"};
  for (int i = 0; i < 3; ++i) {
    ui::RectTransform& rt = Place(std::string("Launch") + names[i], &launcher, {0, 0.5f}, {0, 0.5f},
                                  {4 + 98.0f * i, 0}, {92, kTaskbar - 10});
    ui::Button& b = LabelledButton(rt, names[i], 15, {0.3f, 0.45f, 0.75f, 1});
    b.OnClick.Persistent.push_back({engine::Ref<engine::Component>(windows[i]->manager), "Open", 0, false, 0, 0, ""});
  }
}

}  // namespace Varnholt::Strideon::Authoring
