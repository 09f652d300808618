/*
 * Fills one page with sample list rows on the left and a working set of the menu's three screens
 * on the right. Rows are built from named templates, then placed and given their texts directly,
 * with no list owner behind them. The screens slide inside a masked frame whose transitions
 * component receives the clicks of the navigation buttons. Clicks are stored as a target and a
 * method name, so a target component has to be added before the buttons that call it.
 */
#include "game/ui/authoring/MenuGalleryPage.h"

#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "game/input/authoring/UiPieces.h"
#include "game/ui/authoring/MainMenuAuthoring.h"
#include "game/ui/gallery/GallerySampleSlot.h"
#include "game/ui/menu/MenuSaveSelect.h"
#include "game/ui/menu/MenuScreenTransitions.h"
#include "game/ui/rows/ListRowRules.h"
#include "game/ui/rows/UILeaderboardSlot.h"
#include "game/ui/rows/UITaskSelectSlot.h"

namespace Varnholt::Strideon::Authoring {
namespace {

using engine::ui::RectTransform;
using engine::ui::TextAnchor;
using namespace UiPieces;
namespace ui = engine::ui;

const engine::Vec4 kText{0.93f, 0.94f, 0.96f, 1};
const engine::Vec4 kDim{0.66f, 0.69f, 0.76f, 1};

// Positions count from the parent's lower-left corner with y upwards, so content further down the
// page has a smaller y.
RectTransform& At(const std::string& name, RectTransform& parent, float x, float y, float w, float h) {
  return Place(name, &parent, {0, 0}, {0, 0}, {x, y}, {w, h});
}

void Heading(RectTransform& parent, const std::string& text, float x, float y) {
  Caption(At("Heading", parent, x, y, 600, 30), text, 20, kText, TextAnchor::MiddleLeft);
}

// A level row with its texts as an owner fills them (here from the rules, not a slot).
void LevelRow(RectTransform& parent, float y, const std::string& title, bool bullet, float best) {
  engine::GameObject* go = BuildRow("LevelRow", &parent);
  // The cast is unchecked: the template's root must carry a RectTransform.
  auto& rt = static_cast<RectTransform&>(go->GetTransform());
  // With both anchors on one point, the size delta below is the row's full size, not an addition
  // to the parent's.
  rt.SetAnchors({0, 0}, {0, 0}, false);
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({20, y});
  rt.SetSizeDelta({600, 52});
  auto* row = go->GetComponent<UI::UITaskSelectSlot>();
  row->Title->SetText(bullet ? UI::UITaskSelectSlot::kBullet + title : title);
  row->PersonalBest->SetText(UI::Rows::PersonalBestText(best));
}

}  // namespace

void BuildMenuGalleryPage(RectTransform& page) {
  // Infinity marks a row without a best time and goes through PersonalBestText like a real time.
  const float kNone = std::numeric_limits<float>::infinity();

  // Level rows: list mode (an ordered run: bullets on the tasks not completed), endless.
  Heading(page, "Level rows: list mode, an ordered run", 20, 610);
  // Rows step down by 58: 52 for the height and 6 for the gap, so 550 is followed by 492 and 434.
  LevelRow(page, 550, UI::Rows::TaskTitle(1, "First steps"), false, 12.345f);
  LevelRow(page, 492, UI::Rows::TaskTitle(2, "Stay in the lane"), true, kNone);
  LevelRow(page, 434, UI::Rows::TaskTitle(3, "Bumper run"), true, kNone);
  Heading(page, "Level rows: endless mode", 20, 384);
  LevelRow(page, 324, UI::Rows::EvaluationTitle(70), false, 75.5f);
  LevelRow(page, 266, UI::Rows::EvaluationTitle(71), true, kNone);
  Heading(page, "Leaderboard row", 20, 216);
  {
    engine::GameObject* go = BuildRow("LeaderboardRow", &page);
    auto& rt = static_cast<RectTransform&>(go->GetTransform());
    rt.SetAnchors({0, 0}, {0, 0}, false);
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({20, 150});
    rt.SetSizeDelta({600, 60});
    auto* row = go->GetComponent<UI::UILeaderboardSlot>();
    row->Rank->SetText("1");
    row->UserName->SetText("walker-0042");
    row->Time->SetText("0:12.345");
  }

  // The menu's screens in a frame of their own, sliding as in the game.
  Heading(page, "Menu screens", 660, 610);
  RectTransform& frame = At("MenuFrame", page, 660, 20, 600, 580);
  Picture(frame, "frame", {0.07f, 0.08f, 0.11f, 1}, ui::ImageType::Sliced);
  // Clips the screens to the frame, so one sliding sideways does not draw over the rows beside it.
  frame.GetGameObject().AddComponent<ui::Mask>();
  auto* transitions = frame.GetGameObject().AddComponent<UI::MenuScreenTransitions>();
  const MenuScreens screens = BuildMenuScreens(frame, *transitions);
  // The method is named by a string, so the compiler will not notice if it is renamed in the
  // target's class.
  auto call = [](ui::Button& b, engine::Component* target, const char* method) {
    b.OnClick.Persistent.push_back({engine::Ref<engine::Component>(target), method, 0, false, 0, 0, ""});
  };
  RectTransform& main = *screens.main;
  Caption(At("Title", main, 30, 470, 500, 70), "<b>STRIDEON</b>", 52, kText, TextAnchor::MiddleLeft);
  call(BuildMenuButton(main, "Play", "Play", 30, 330, 360), transitions, "GoToPlay");
  call(BuildMenuButton(main, "Settings", "Settings", 30, 250, 360), transitions, "GoToSettings");
  // No call is attached and the button is not interactable, so it cannot end the gallery.
  BuildMenuButton(main, "Quit", "Quit (not here)", 30, 170, 360).SetInteractable(false);

  RectTransform& start = *screens.start;
  Caption(At("Title", start, 20, 530, 500, 40), "<b>Save slots</b>", 28, kText, TextAnchor::MiddleLeft);
  // The list covers y 100 to 520, between the buttons centred on y 50 and the title starting at
  // 530.
  UI::MenuSaveSelect& list = BuildSaveSlotList(start, 20, 100, 560, 420);
  auto* sample = start.GetGameObject().AddComponent<UI::GallerySampleSlot>();
  sample->List = &list;
  call(BuildMenuButton(start, "SaveSample", "Save a sample slot", 20, 50, 300), sample, "SaveSample");
  // The way back depends on the screen being left: the settings screen's Back button calls a
  // different method.
  call(BuildMenuButton(start, "Back", "Back", 340, 50, 240), transitions, "GoToMenuFromStartScreen");

  RectTransform& settings = *screens.settings;
  Caption(At("Title", settings, 20, 530, 500, 40), "<b>Settings</b>", 28, kText, TextAnchor::MiddleLeft);
  Caption(At("Note", settings, 20, 300, 560, 120),
          "In the game this screen holds the settings page\nand opens the controls page.", 18, kDim,
          TextAnchor::MiddleLeft);
  call(BuildMenuButton(settings, "Back", "Back", 20, 50, 240), transitions, "GoToMenuFromSettings");
}

}  // namespace Varnholt::Strideon::Authoring
