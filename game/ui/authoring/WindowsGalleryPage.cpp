/*
 * Builds the gallery's windows page from code: a desk area, a taskbar below it and three sample
 * windows filled with text, file rows and music rows. BuildWindowsPage lays out area and bar
 * first, because AddWindow needs both the area and the entries strip, and adds the launcher's
 * buttons last, because their clicks point at the finished windows' managers. The rows come from
 * named templates and are filled by the same row functions for each sample.
 */
#include "game/ui/authoring/WindowsGalleryPage.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/input/authoring/UiPieces.h"
#include "game/ui/authoring/MainMenuAuthoring.h"
#include "game/ui/authoring/MenuSprites.h"
#include "game/ui/authoring/WindowAuthoring.h"
#include "game/ui/rows/RowFilling.h"
#include "game/ui/rows/UIMusicSlot.h"
#include "game/ui/rows/UITaskSlot.h"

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

constexpr float kRowHeight = 44;
const Vec4 kListBack{0.09f, 0.1f, 0.13f, 1};

// The list's dark ground (the rows' texts are light), behind the rows.
void ListBackground(ui::RectTransform& body) {
  // Must be added before the rows, so that they are drawn over it. It takes no pointer hits,
  // leaving those to the rows.
  Picture(Fill("ListBackground", &body, 0), nullptr, kListBack).RaycastTarget = false;
}

// A row of the named template in the body, the `i`th from its top, as wide as the body.
engine::GameObject& RowAt(ui::RectTransform& body, const char* templateName, int i) {
  engine::GameObject* go = BuildRow(templateName, &body);
  auto& rt = static_cast<ui::RectTransform&>(go->GetTransform());
  // Anchored to both top corners, the row follows the body's width when the window is resized; the
  // -8 leaves 4 units at each side.
  rt.SetAnchors({0, 1}, {1, 1}, false);
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({-8, kRowHeight});
  // Rows step by 46 units, the height plus a gap of 2: the third, i = 2, starts at -4 - 92 = -96.
  rt.SetAnchoredPosition({0, -4 - (kRowHeight + 2) * static_cast<float>(i)});
  return *go;
}

// Sample task files: the first one completed, so the fifth is the first still downloading.
void FileRows(ui::RectTransform& body) {
  struct Sample {
    const char* file;
    const char* date;
    const char* size;
    bool completed;
  };
  const Sample samples[] = {{"task1_first_steps.bin", "12 Mar 2025", "1.2 MB", true},
                            {"task2_up_the_ramp.bin", "14 Mar 2025", "2.4 MB", false},
                            {"task3_three_flags.bin", "15 Mar 2025", "1.9 MB", false},
                            {"task4_bumper_run.bin", "17 Mar 2025", "3.1 MB", false},
                            {"task5_long_jump.bin", "20 Mar 2025", "2.8 MB", false}};
  ListBackground(body);
  int completedUpTo = 0;
  for (int i = 0; i < 5; ++i) {
    const Sample& t = samples[i];
    // Counted before the row is filled, so a completed row includes itself. With these samples the
    // count becomes 1 at the first row and stays 1 for the other four.
    if (t.completed) ++completedUpTo;
    auto* row = RowAt(body, "TaskFileRow", i).GetComponent<UI::UITaskSlot>();
    // Fetched before the row is filled, since filling a locked row gives this button up for
    // destruction and the check below still needs it.
    UI::ButtonManager* widget = row->ButtonManager.Get();
    UI::ApplyDesktopFileRow(*row, {t.file, t.date, t.size}, t.completed, completedUpTo, i + 1, MenuSprite("downloading"),
                            nullptr);
    // A locked row loses its widget button at the frame's end; the page is written before.
    if (widget && widget->DestroyPending()) engine::DestroyImmediate(widget);
  }
}

void MusicRows(ui::RectTransform& body) {
  struct Sample {
    const char* title;
    const char* artist;
    float seconds;
  };
  // Two lengths sit close to a minute: to the nearest second 59.9996 is 60 while 59.4 is 59.
  const Sample samples[] = {{"Morning Walk", "The Striders", 192.4f},
                            {"Low Gravity", "Orbit Lane", 59.9996f},
                            {"Spiral", "Hallway Echo", 59.4f}};
  ListBackground(body);
  for (int i = 0; i < 3; ++i)
    UI::ApplyMusicRow(*RowAt(body, "MusicRow", i).GetComponent<UI::UIMusicSlot>(), samples[i].title,
                      samples[i].artist, samples[i].seconds, nullptr);
}

}  // namespace

void BuildWindowsPage(ui::RectTransform& page) {
  ui::RectTransform& area = Fill("WindowArea", &page);
  // Taking 44 off the height about the centre pulls both ends in by 22; moving up by 22 puts the
  // top back and leaves 44 free at the bottom for the bar.
  area.SetSizeDelta({0, -kTaskbar});
  area.SetAnchoredPosition({0, kTaskbar / 2});
  Picture(area, nullptr, kDesk).RaycastTarget = false;

  ui::RectTransform& bar = Place("Taskbar", &page, {0, 0}, {0, 0}, {0, 0}, {0, kTaskbar});
  // Replaces the point anchor given to Place with the whole bottom edge, so a width of 0 means
  // exactly as wide as the page.
  bar.SetAnchors({0, 0}, {1, 0}, false);
  bar.SetPivot({0.5f, 0});
  bar.SetSizeDelta({0, kTaskbar});
  bar.SetAnchoredPosition({0, 0});
  Picture(bar, nullptr, kBar).RaycastTarget = false;
  ui::RectTransform& launcher = Place("Launcher", &bar, {0, 0.5f}, {0, 0.5f}, {4, 0}, {kLauncher, kTaskbar - 8});
  ui::RectTransform& entries = BuildTaskbarEntries(bar, kLauncher + 16, kTaskbar - 8);
  launcher.SetPivot({0, 0.5f});
  // With the pivot on its left edge the launcher spans 4 to 304, and the entries start at 316, 12
  // units further on. Set again after the pivot, which the position is measured from.
  launcher.SetAnchoredPosition({4, 0});

  DesktopWindow text = AddWindow(area, entries, "Notes", {420, 300}, {-360, 90});
  ui::RectTransform& words = Fill("Text", text.body, 6);
  Caption(words,
          "A window of the desktop. Drag its title bar to move it, its edges and corners to resize it; "
          "the buttons minimise, maximise and close it. Its entry below brings it back.",
          15, kInk, ui::TextAnchor::UpperLeft);

  DesktopWindow files = AddWindow(area, entries, "Files", {580, 300}, {90, 60});
  // Five rows end 4 + 4 * 46 + 44 = 232 units below the body's top, which the window's height has
  // to leave room for.
  FileRows(*files.body);

  DesktopWindow music = AddWindow(area, entries, "Music", {440, 220}, {400, -120});
  MusicRows(*music.body);

  // Same order as the names below, since one index picks both the label and the window it opens.
  const DesktopWindow* windows[] = {&text, &files, &music};
  const char* names[] = {"Notes", "Files", "Music"};
  for (int i = 0; i < 3; ++i) {
    // Buttons are 92 wide and step by 98, so 6 units lie between them; the three take 288 of the
    // launcher's 300.
    ui::RectTransform& rt = Place(std::string("Launch") + names[i], &launcher, {0, 0.5f}, {0, 0.5f},
                                  {4 + 98.0f * i, 0}, {92, kTaskbar - 10});
    ui::Button& b = LabelledButton(rt, names[i], 15, {0.3f, 0.45f, 0.75f, 1});
    // The click is kept as a component and a method name rather than a function, so renaming Open
    // on the manager would have to be followed here.
    b.OnClick.Persistent.push_back({engine::Ref<engine::Component>(windows[i]->manager), "Open", 0, false, 0, 0, ""});
  }
}

}  // namespace Varnholt::Strideon::Authoring
