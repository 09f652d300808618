// The controls page as authored (the "ControlsPage" template), driven by presses on its
// buttons and by injected device input for the rebindings.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/prefs/Preferences.h"
#include "engine/serial/SceneFile.h"
#include "game/input/ControlsSettings.h"
#include "game/input/FeetController.h"
#include "game/input/GamepadMouse.h"
#include "tests/game/input/TouchFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {
namespace {

using engine::Vec2;
using UI::UIInputBindingSlot;

// Works the controls page as a player would: it presses the page's own buttons, queues key and
// mouse states frame by frame, then reads back labels, the actions' effective paths and the stored
// preferences. Open shows an action's popup, a press on a popup row starts listening, and frames
// must run before a key is accepted. The feet controller comes from the shared registry, so a
// rebinding made on the page shows on the actions read here. Disabling the page writes the
// bindings; enabling it refreshes its rows.
class ControlsPageTest : public TouchFixture {
 protected:
  void SetUp() override {
    TouchFixture::SetUp();
    mouse = &engine::InputSystem::Get().AddDevice<engine::Mouse>();
    feet = &InputControllers::GetController<FeetController>("FeetController");
    page = engine::Templates::Instantiate("ControlsPage", canvasRect)->GetComponent<ControlsSettings>();
  }
  // Back on the page (as its Back button does), then presses the action row of `action`
  // ("FeetController/SingleButtonStep").
  void Open(const std::string& action) {
    page->RebindingPopup->SetActive(false);
    page->ControlsScreen->SetActive(true);
    for (auto& row : page->RebindButtons)
      if (row.Action == action) return row.Button->Press();
    // Reached when no row matches. It ends only this helper: the calling test goes on, with the
    // page in view and no new popup.
    FAIL() << "no row for " << action;
  }
  std::string RowText(const std::string& action) {
    for (auto& row : page->RebindButtons)
      if (row.Action == action) return row.InputText->GetText();
    return "(no row)";
  }
  // For a composite's row k picks the part, in the order up, down, left, right; a plain binding is
  // read at 0.
  static std::string Label(UIInputBindingSlot* row, int k) { return row->RebindButtonsTitles[k]->GetText(); }
  // Press and release take 0.1 s together, less than the 0.2 s a rebinding waits for a better
  // match. Callers expecting a new binding therefore run five more frames of 0.05 s; a cancel by
  // Escape needs none.
  void Key(const char* name) {
    engine::test::QueueControl(*keyboard, name, 1);
    Frames(1, 0.05f);
    engine::test::QueueControl(*keyboard, name, 0);
    Frames(1, 0.05f);
  }
  engine::InputAction& Walk() { return feet->FeetMap().SingleButtonStep(); }

  engine::Mouse* mouse = nullptr;
  FeetController* feet = nullptr;
  ControlsSettings* page = nullptr;
};

TEST_F(ControlsPageTest, EveryActionOfTheFiveMapsHasARow) {
  EXPECT_EQ(page->RebindButtons.size(), 20u);
  EXPECT_EQ(RowText("FeetController/SingleButtonStep"), "[Unassigned]");
  EXPECT_EQ(RowText("FeetController/MoveLeftVertically"), "Left Trigger | Left Shift");
  for (auto& row : page->RebindButtons) EXPECT_NE(row.ResolvedAction, nullptr) << row.Action;
}

TEST_F(ControlsPageTest, PopupRowsOfAStickAndItsCompositeAndOfTheUnboundWalk) {
  Open("FeetController/MoveLeftHorizontally");
  EXPECT_FALSE(page->ControlsScreen->ActiveSelf());
  EXPECT_TRUE(page->RebindingPopup->ActiveSelf());
  EXPECT_EQ(page->RebingingPopupTitle->GetText(), "<b>Move Left Horizontally</b> - Bindings");
  auto rows = page->Rows();
  // The composite's four parts share one row, so six bindings give two rows: index 0 is the stick,
  // 1 the composite, 2 to 5 its parts W, S, A and D.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->BindingTitle->GetText(), "Binding #0");
  EXPECT_FALSE(rows[0]->Composite);
  EXPECT_EQ(Label(rows[0], 0), "Left Stick [Gamepad]");
  EXPECT_EQ(rows[1]->BindingTitle->GetText(), "Binding #1");
  EXPECT_TRUE(rows[1]->Composite);
  EXPECT_EQ(Label(rows[1], 0) + " " + Label(rows[1], 1) + " " + Label(rows[1], 2) + " " + Label(rows[1], 3),
            "W [Keyboard] S [Keyboard] A [Keyboard] D [Keyboard]");

  // A second popup leaves only its own rows.
  Open("FeetController/SingleButtonStep");
  Frames(1);
  rows = page->Rows();
  ASSERT_EQ(rows.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i]->BindingTitle->GetText(), "Binding #" + std::to_string(i));
    EXPECT_EQ(Label(rows[i], 0), "[Unassigned]");
  }
}

TEST_F(ControlsPageTest, RebindingTakesAKeyAfterTheWaitAndNeverThePointer) {
  // Enabled beforehand so that both changes can be seen: off while the row listens, on again
  // afterwards.
  Walk().Enable();
  Open("FeetController/SingleButtonStep");
  UIInputBindingSlot* row = page->Rows()[1];
  row->RebindButtons[0]->Press();
  EXPECT_EQ(Label(row, 0), "Waiting for input... (Keyboard & Mouse Button)");
  EXPECT_FALSE(Walk().Enabled());
  // Pointer motion is never a candidate.
  engine::DeviceState s = mouse->CopyState();
  s[mouse->Position().Slot()] = Vec2(500, 500);
  s[mouse->Delta().Slot()] = Vec2(50, 0);
  engine::InputSystem::Get().QueueStateEvent(*mouse, s);
  Frames(10, 0.05f);
  EXPECT_TRUE(row->Rebinding());
  // Nor is what the virtual mouse writes: its left button, pressed and released.
  for (float v : {1.0f, 0.0f}) {
    engine::DeviceState written = mouse->CopyState();
    written[mouse->LeftButton().Slot()] = Vec2(v, 0);
    // Unlike the queued event above, this writes straight into the device's state. The waiting
    // label does offer mouse buttons, and six frames give the press and then the release 0.3 s
    // each to be taken.
    engine::InputSystem::Get().WriteState(*mouse, written);
    Frames(6, 0.05f);
  }
  EXPECT_TRUE(row->Rebinding());
  engine::test::QueueControl(*keyboard, "k", 1);
  // K stays down from here on: after 0.1 s the row still listens; after four more frames, 0.3 s in
  // all, it has accepted the key without a release.
  Frames(2, 0.05f);
  EXPECT_TRUE(row->Rebinding()) << "it waits 0.2 s for a better match";
  Frames(4, 0.05f);
  EXPECT_FALSE(row->Rebinding());
  EXPECT_EQ(Label(row, 0), "K [Keyboard]");
  EXPECT_EQ(Walk().Binding(1).EffectivePath(), "<Keyboard>/k");
  EXPECT_EQ(Walk().Binding(1).path, "") << "the stored path stays";
  EXPECT_TRUE(Walk().Enabled()) << "enabled again, as it was";
  // The page's rows show it at the next enabling; disabling stores it.
  page->GetGameObject().SetActive(false);
  EXPECT_NE(engine::Preferences::GetString("controls").find("<Keyboard>/k"), std::string::npos);
  page->GetGameObject().SetActive(true);
  // Bindings 0 and 2 are still empty, yet the row shows just K: the unassigned text appears when
  // no binding has a path.
  EXPECT_EQ(RowText("FeetController/SingleButtonStep"), "K");
}

TEST_F(ControlsPageTest, EscapeCancelsAndADisabledActionStaysDisabled) {
  Open("FeetController/MoveLeftHorizontally");
  UIInputBindingSlot* row = page->Rows()[1];
  row->RebindButtons[0]->Press();  // W, the composite's up
  EXPECT_EQ(Label(row, 0), "Waiting for input... (Keyboard & Mouse Button)");
  // Escape is a keyboard key too, but it ends the listening instead of becoming the binding, and
  // without the 0.2 s wait.
  Key("escape");
  EXPECT_FALSE(row->Rebinding());
  EXPECT_EQ(Label(row, 0), "W [Keyboard]");
  EXPECT_EQ(feet->FeetMap().MoveLeftHorizontally().Binding(2).EffectivePath(), "<Keyboard>/w");
  EXPECT_FALSE(feet->FeetMap().MoveLeftHorizontally().Enabled());
}

TEST_F(ControlsPageTest, ARemovalRebuildsThePopupAndLastsUntilTheNextStart) {
  Open("FeetController/MoveLeftHorizontally");
  page->Rows()[0]->RemoveButton->Press();
  Frames(1);
  auto rows = page->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0]->Composite);
  EXPECT_EQ(rows[0]->BindingTitle->GetText(), "Binding #0");
  EXPECT_EQ(Label(rows[0], 3), "D [Keyboard]");
  // Its buttons still reach the composite's parts.
  rows[0]->RebindButtons[3]->Press();
  Key("l");
  Frames(5, 0.05f);
  // Removing the stick moved the later indices down by one: D was binding 5 and is now 4. A button
  // still using the old index would miss it.
  EXPECT_EQ(feet->FeetMap().MoveLeftHorizontally().Binding(4).EffectivePath(), "<Keyboard>/l");
  page->GetGameObject().SetActive(false);
  const std::string stored = engine::Preferences::GetString("controls");
  EXPECT_EQ(stored.find("a43dc01d"), std::string::npos) << "the removal is not stored";
  EXPECT_NE(stored.find("060e5c82"), std::string::npos);
}

TEST_F(ControlsPageTest, ClosingOrRebuildingMidRebindCancelsIt) {
  Walk().Enable();
  Open("FeetController/SingleButtonStep");
  page->Rows()[0]->RebindButtons[0]->Press();
  page->GetGameObject().SetActive(false);  // closed mid-rebind
  // Listening had switched the action off. Closing the page must undo that, or the action would
  // stay off with no row left to finish the rebinding.
  EXPECT_TRUE(Walk().Enabled());
  // The key comes after the close and gets 0.35 s in all, so a listener left running would have
  // bound it.
  Key("k");
  Frames(5, 0.05f);
  EXPECT_EQ(Walk().Binding(0).EffectivePath(), "");

  page->GetGameObject().SetActive(true);
  Open("FeetController/SingleButtonStep");
  page->Rows()[2]->RebindButtons[0]->Press();
  Open("CameraController/RotateLeft");  // the rows go while one listens
  Frames(1);
  Key("k");
  Frames(5, 0.05f);
  EXPECT_EQ(Walk().Binding(2).EffectivePath(), "");
  EXPECT_TRUE(Walk().Enabled());
}

// The preferences cannot be written (their folder's place is taken by a file): the
// failure is logged and the new binding stays in effect.
TEST_F(ControlsPageTest, AFailedWriteIsLoggedAndTheBindingStays) {
  std::ofstream(TempDir() / "blocked") << "a file, not a folder";
  // The path runs through a plain file, so no folder can be made there and the write has to fail.
  engine::Preferences::SetPath((TempDir() / "blocked" / "preferences.json").string());
  Open("FeetController/SingleButtonStep");
  page->Rows()[0]->RebindButtons[0]->Press();
  Key("k");
  Frames(5, 0.05f);
  engine::LogCapture log;
  page->GetGameObject().SetActive(false);
  EXPECT_TRUE(log.Contains("the input bindings could not be stored"));
  EXPECT_EQ(Walk().Binding(0).EffectivePath(), "<Keyboard>/k");
}

// The stored text maps controller names to strings that hold JSON again, hence the nested
// escaping. Its first entry sets binding 1 of the walk; the second names an action foreign to the
// map and must not spoil the first.
TEST_F(ControlsPageTest, UnreadableOrForeignStoredBindingsStillOpenThePage) {
  // A stored override naming no control shows its path and can be rebound.
  engine::Preferences::SetString(
      "controls",
      R"({"FeetController":"{\"bindings\":[{\"action\":\"Feet/SingleButtonStep\",\"id\":\"a4926771-3e36-403e-9eef-e7b3b3a0a769\",\"path\":\"<Keyboard>/nosuchkey\",\"interactions\":\"\",\"processors\":\"\"},{\"action\":\"Feet/Gone\",\"id\":\"00000000-0000-0000-0000-000000000000\",\"path\":\"<Keyboard>/x\"}]}"})");
  engine::GameObject::Create("GamepadMouse")->AddComponent<GamepadMouse>();
  page->GetGameObject().SetActive(false);
  page->GetGameObject().SetActive(true);
  EXPECT_EQ(RowText("FeetController/SingleButtonStep"), "<Keyboard>/nosuchkey");
  Open("FeetController/SingleButtonStep");
  UIInputBindingSlot* row = page->Rows()[1];
  EXPECT_EQ(Label(row, 0), "<Keyboard>/nosuchkey");
  row->RebindButtons[0]->Press();
  Key("j");
  Frames(5, 0.05f);
  EXPECT_EQ(Label(row, 0), "J [Keyboard]");

  // Text that is no JSON at all: ignored, the page still opens.
  InputControllers::Reset();
  engine::Preferences::SetString("controls", "{not json");
  engine::GameObject::Create("GamepadMouse2")->AddComponent<GamepadMouse>();
  page->GetGameObject().SetActive(false);
  page->GetGameObject().SetActive(true);
  // The J bound above is gone too, since the reset dropped the controllers. The feet pointer dates
  // from before it, so Walk() no longer tells what the page shows.
  EXPECT_EQ(RowText("FeetController/SingleButtonStep"), "[Unassigned]");
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
