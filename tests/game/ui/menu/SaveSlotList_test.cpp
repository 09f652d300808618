// The main menu's save-slot list and its rows on the save system's store in a temporary
// data folder: order, the hidden slot, overlapping refreshes, the rows' texts and
// previews, loading and deleting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"
#include "game/ui/menu/MenuSaveSelect.h"
#include "game/ui/menu/PlayTimeText.h"
#include "game/ui/menu/UISaveSlot.h"
#include "tests/support/SaveFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;
using IO::SaveSystem;

TEST(PlayTimeText, Forms) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {
      {0, "0 minutes, 0 seconds"},
      {42.3f, "0 minutes, 42 seconds"},
      {59.9994f, "0 minutes, 59 seconds"},
      {59.9996f, "1 minutes, 0 seconds"},
      {59 * 60 + 59.4f, "59 minutes, 59 seconds"},
      {3600, "1 hours, 0 minutes"},
      {23 * 3600 + 59 * 60 + 59, "23 hours, 59 minutes"},
      {24 * 3600, "24 hours, 0 minutes"},
      {25 * 3600 + 61, "25 hours, 1 minutes"},
      // Not finite or negative: nothing played.
      {std::nanf(""), "0 minutes, 0 seconds"},
      {-5, "0 minutes, 0 seconds"},
      {std::numeric_limits<float>::infinity(), "0 minutes, 0 seconds"},
      {1e7f, "2777 hours, 46 minutes"},
  };
  // One assertion serves the whole table, so the input is streamed out to tell which case failed.
  for (const Case& c : cases) EXPECT_EQ(PlayTimeText(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(SlotStatsText(0, 0), "0 tasks completed; 0 minutes, 0 seconds played");
  // The largest float: every hour written out, no overflow.
  const std::string huge = PlayTimeText(std::numeric_limits<float>::max());
  // The largest float is about 3.4e38 seconds, or 9.4e34 hours. That is 35 digits, and with "
  // hours, " and the minutes the text passes 50 characters, so a shortened or clamped hour count
  // would fail here.
  EXPECT_GT(huge.size(), 40u);
  // A minus sign would show that the hour count had wrapped in a signed integer.
  EXPECT_EQ(huge.find('-'), std::string::npos);
  EXPECT_NE(huge.find(" hours, "), std::string::npos);
}

// A component that offers "StartGameFromMenu" to scenes, as the scene-transition manager does.
class StartCounter : public engine::Component {
 public:
  // This string is the key under which the method below is registered, so the two must stay
  // identical.
  STRIDEON_COMPONENT_TYPE("MenuTestStartCounter")
  int starts = 0;
};

// The constructor of the global object does the registration during static initialisation, before
// any test body runs.
struct RegisterStartCounter {
  RegisterStartCounter() {
    engine::ui::UiMethods::Register("MenuTestStartCounter", "StartGameFromMenu",
                                    [](engine::Component& c, const engine::ui::EventArg&) {
                                      // The handler receives a plain Component; the cast holds
                                      // because the registration is for StartCounter's own type
                                      // name.
                                      ++static_cast<StartCounter&>(c).starts;
                                    });
  }
} gRegisterStartCounter;

// Builds a small menu scene on top of the save fixture: a canvas, a "Saves" parent with one
// heading in it, a row template and a start counter. Tests write slots with Slot(), create the
// list with List(), let pending work finish with Run(), and then read the rows.
class SaveSlotListTest : public engine::test::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    MenuSaveSelect::ResetForTests();
    const std::string data = DataDir();
    // The lambda is called after SetUp has returned, so it captures the path by value.
    MenuSaveSelect::PersistentDataPath = [data] { return data; };
    GameObject::Create("Dispatcher")->AddComponent<Utils::MainThreadDispatcher>();
    canvas = &RectTransform::Create("Canvas");
    canvas->GetGameObject().AddComponent<engine::ui::Canvas>();
    parent = &RectTransform::Create("Saves", canvas);
    // A child of the parent that is not a row. It makes every expected ChildCount() one higher
    // than the number of rows, and shows whether a refresh leaves foreign children alone.
    heading = &RectTransform::Create("Heading", parent).GetGameObject();
    prefab = &MakePrefab();
    starter = GameObject::Create("Transitions")->AddComponent<StartCounter>();
  }
  void TearDown() override {
    MenuSaveSelect::ResetForTests();
    SaveFixture::TearDown();
  }

  // The template hangs under the canvas, not under "Saves", so it never counts among the parent's
  // children. It is made inactive before its UISaveSlot is added.
  UISaveSlot& MakePrefab() {
    RectTransform& root = RectTransform::Create("SaveSlotRow", canvas);
    root.GetGameObject().SetActive(false);
    auto* row = root.GetGameObject().AddComponent<UISaveSlot>();
    auto button = [&](const char* name) {
      RectTransform& rt = RectTransform::Create(name, &root);
      rt.GetGameObject().AddComponent<engine::ui::Image>();
      return rt.GetGameObject().AddComponent<engine::ui::Button>();
    };
    auto label = [&](const char* name) {
      auto* t = RectTransform::Create(name, &root).GetGameObject().AddComponent<engine::ui::Text>();
      // With rich text on, a tag in a task name would be interpreted unless the row escapes it,
      // which is what the literal-text test depends on.
      t->SetRichText(true);
      return t;
    };
    row->BodyButton = button("Body");
    row->DeleteButton = button("Delete");
    row->Title = label("Title");
    row->Stats = label("Stats");
    row->Time = label("Time");
    RectTransform& preview = RectTransform::Create("Preview", &root);
    row->PreviewImage = preview.GetGameObject().AddComponent<engine::ui::Image>();
    // The placeholder picture. Its sprite is named "white", and the preview test looks for that
    // name when a preview is rejected.
    row->PreviewImage->SetSprite("ui/ui.atlas.json#white");
    row->AspectRatioFitter = preview.GetGameObject().AddComponent<engine::ui::AspectRatioFitter>();
    return *row;
  }

  // A slot summary (and its record) straight into the store, as a save would leave it.
  void Slot(const std::string& key, const std::string& timestamp, const std::string& task = "Task 1: Walk",
            int completed = 0, float playtime = 0, std::vector<uint8_t> preview = {}, int w = 0, int h = 0) {
    // The record's "progress" value is the slot's own key, so a test can tell which slot was
    // really loaded. The summary fields are then patched in the stored map.
    StoreSlot(key, {{"progress", key}}, playtime, timestamp);
    auto map = SaveSystem::StoredMetadata();
    SaveSystem::SaveMetadata meta = map.Get(key);
    meta.CurrentTask = task;
    meta.CompletedTasks = completed;
    meta.PreviewImageWidth = w;
    meta.PreviewImageHeight = h;
    // meta is a copy, so it has to be put back before the whole map is encoded and written over
    // the stored one.
    map.Set(key, meta);
    std::vector<uint8_t> bytes;
    // A failed ASSERT in a helper returns from the helper alone; the calling test would carry on
    // with the summary left unpatched.
    ASSERT_TRUE(SaveSystem::EncodeMetadata(map, bytes));
    IO::SaveStore::Write(SaveSystem::MetadataStoreKey(), bytes);
    // Without preview bytes no preview entry is written at all. With them, slot GOOD0001 gets the
    // entry "/GOOD0001_preview".
    if (!preview.empty()) IO::SaveStore::Write("/" + key + "_preview", preview);
  }

  // The object stays inactive until its fields are set, because activating it starts the first
  // refresh, which needs the prefab and parent. Slots meant for that refresh must be stored before
  // Run().
  MenuSaveSelect& List(bool withParent = true) {
    GameObject* go = GameObject::Create("SaveSelect");
    go->SetActive(false);
    list = go->AddComponent<MenuSaveSelect>();
    list->SavePrefab = prefab;
    if (withParent) list->SavesParent = parent;
    list->Transitions = starter;
    go->SetActive(true);
    return *list;
  }
  // Every pending load and hand-back, then a frame so removed rows are gone.
  void Run() {
    Settle();
    Frames(1);
  }
  // Returns the keys in the list's row order. List() must have been called first, since the
  // pointer is null until then.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (UISaveSlot* row : list->Rows()) keys.push_back(row->SaveKey);
    return keys;
  }

  RectTransform* canvas = nullptr;
  RectTransform* parent = nullptr;
  GameObject* heading = nullptr;
  UISaveSlot* prefab = nullptr;
  StartCounter* starter = nullptr;
  MenuSaveSelect* list = nullptr;
};

// Slots are stored out of date order, and the hidden "TimeAttack" has the newest stamp, so it
// would come first if it were not left out. The heading was created before the rows yet must end
// at index 3, behind them.
TEST_F(SaveSlotListTest, RowsAreNewestFirstWithoutTheHiddenSlotAndOtherChildrenStayLast) {
  Slot("MARCH001", "03/01/2026 10:00:00");
  Slot("NOVEMB01", "11/30/2026 10:00:00");
  Slot("TimeAttack", "12/01/2026 10:00:00");
  Slot("JULY0001", "07/15/2026 10:00:00");
  List();
  Run();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"NOVEMB01", "JULY0001", "MARCH001"}));
  ASSERT_EQ(parent->ChildCount(), 4);
  EXPECT_EQ(parent->GetChild(3), &heading->GetTransform());
}

// Stamps begin with the month, so the comparison is decided at the first character: '1' of
// "12/31/2025" is above '0' of "01/02/2026", although the second date is later.
TEST_F(SaveSlotListTest, TheStampIsComparedAsTextSoDecemberStaysAboveTheNextJanuary) {
  Slot("DECEMB31", "12/31/2025 23:00:00");
  Slot("JANUAR02", "01/02/2026 09:00:00");
  List();
  Run();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"DECEMB31", "JANUAR02"}));
}

// Covers two ways to end up empty: a store without slots, then one holding just the hidden slot.
TEST_F(SaveSlotListTest, OnlyTheHiddenSlotOrNothingGivesNoRows) {
  List();
  Run();
  EXPECT_TRUE(Keys().empty());
  Slot("TimeAttack", "12/01/2026 10:00:00");
  list->UpdateSaves();
  Run();
  EXPECT_TRUE(Keys().empty());
  EXPECT_EQ(parent->ChildCount(), 1) << "the heading stays";
}

// Activation in List(), the switch off and on, and UpdateSaves() all happen before Run() lets any
// of them finish. Results that simply added up would leave more than two rows beside the heading.
TEST_F(SaveSlotListTest, OverlappingRefreshesGiveOneRowPerSlot) {
  Slot("AAAA0001", "01/01/2026 10:00:00");
  Slot("BBBB0002", "02/01/2026 10:00:00");
  List();
  list->GetGameObject().SetActive(false);
  list->GetGameObject().SetActive(true);
  list->UpdateSaves();
  Run();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"BBBB0002", "AAAA0001"}));
  EXPECT_EQ(parent->ChildCount(), 3);
}

TEST_F(SaveSlotListTest, WithoutAParentARefreshCreatesAndRemovesNothing) {
  Slot("AAAA0001", "01/01/2026 10:00:00");
  List(false);
  Run();
  // The parent exists in the scene but was not given to the list, so its one child is the heading.
  EXPECT_EQ(parent->ChildCount(), 1);
}

TEST_F(SaveSlotListTest, ASignInThatFailsStillFillsTheList) {
  for (auto status : {IO::SignInStatus::Canceled, IO::SignInStatus::InternalError}) {
    auto& fake = UseFake();
    fake.signedIn = false;
    fake.signInStatus = status;
    Slot("AAAA0001", "01/01/2026 10:00:00");
    // On the second pass the list of the first is still there; it is destroyed so that just the
    // new one refreshes.
    if (list) engine::DestroyImmediate(&list->GetGameObject());
    List();
    Run();
    EXPECT_EQ(Keys(), std::vector<std::string>{"AAAA0001"});
  }
}

TEST_F(SaveSlotListTest, ARowShowsItsSlotsTextsLiterally) {
  Slot("AAAA0001", "05/16/2026 16:46:05", "Task 3: <color=red>Stairs</color>", 2, 42.3f);
  List();
  Run();
  ASSERT_EQ(list->Rows().size(), 1u);
  UISaveSlot& row = *list->Rows()[0];
  // The label holds the escaped form, so the player sees the tag's characters and not red text.
  EXPECT_EQ(row.Title->GetText(), engine::ui::RichText::Escape("Task 3: <color=red>Stairs</color>"));
  EXPECT_EQ(row.Stats->GetText(), "2 tasks completed; 0 minutes, 42 seconds played");
  EXPECT_EQ(row.Time->GetText(), "05/16/2026 16:46:05");
  EXPECT_EQ(row.SaveKey, "AAAA0001");
}

TEST_F(SaveSlotListTest, APreviewIsUsedOnlyWhenItsSizeAndBytesAgree) {
  // Four bytes per pixel: 320 x 180 x 4 = 230400 bytes. SHORT001 has one byte fewer.
  std::vector<uint8_t> good(320 * 180 * 4, 200);
  Slot("GOOD0001", "01/01/2026 10:00:00", "t", 0, 0, good, 320, 180);
  Slot("SHORT001", "01/02/2026 10:00:00", "t", 0, 0, std::vector<uint8_t>(320 * 180 * 4 - 1, 9), 320, 180);
  Slot("ZERO0001", "01/03/2026 10:00:00", "t", 0, 0, std::vector<uint8_t>(16, 9), 0, 4);
  Slot("HUGE0001", "01/04/2026 10:00:00", "t", 0, 0, std::vector<uint8_t>(16, 9), 9000, 1);
  // -2 x -2 x 4 is 16, exactly the number of bytes given, so comparing sizes alone would accept
  // this one; the sign has to be checked too.
  Slot("NEGA0001", "01/05/2026 10:00:00", "t", 0, 0, std::vector<uint8_t>(16, 9), -2, -2);
  List();
  Run();
  ASSERT_EQ(list->Rows().size(), 5u);
  for (UISaveSlot* row : list->Rows()) {
    SCOPED_TRACE(row->SaveKey);
    const float ratio = row->AspectRatioFitter->AspectRatio;
    EXPECT_TRUE(std::isfinite(ratio));
    if (row->SaveKey == "GOOD0001") {
      EXPECT_FLOAT_EQ(ratio, 1.7777778f);
      ASSERT_TRUE(row->PreviewTexture());
      EXPECT_EQ(row->PreviewTexture()->Width(), 320);
      EXPECT_EQ(row->PreviewTexture()->Height(), 180);
      EXPECT_EQ(row->PreviewImage->GetSprite()->texture, row->PreviewTexture());
    } else {
      // The fallback ratio equals that of the good 320 x 180 preview, so the ratio cannot tell the
      // cases apart; the texture and sprite checks do.
      EXPECT_FLOAT_EQ(ratio, 16.0f / 9.0f);
      EXPECT_FALSE(row->PreviewTexture());
      EXPECT_EQ(row->PreviewImage->GetSprite()->name, "white") << "the placeholder stays";
    }
  }
}

TEST_F(SaveSlotListTest, APreviewsBottomRowIsStoredFirst) {
  // 1 x 2: stored bottom row blue, then the top row red.
  Slot("AAAA0001", "01/01/2026 10:00:00", "t", 0, 0, {0, 0, 255, 255, 255, 0, 0, 255}, 1, 2);
  List();
  Run();
  ASSERT_EQ(list->Rows().size(), 1u);
  const engine::Image& picture = list->Rows()[0]->PreviewTexture()->GetImage();  // top row first
  // Pixel (0, 0) is the top one and comes from the second group of four stored bytes, so the rows
  // are flipped on the way into the texture.
  EXPECT_EQ(picture.At(0, 0), (engine::Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(picture.At(0, 1), (engine::Rgba8{0, 0, 255, 255}));
}

TEST_F(SaveSlotListTest, ABodyClickLoadsTheSlotOnceAndStartsTheGame) {
  Slot("AAAA0001", "01/01/2026 10:00:00");
  Slot("BBBB0002", "02/01/2026 10:00:00");
  List();
  Run();
  UISaveSlot& top = *list->Rows()[0];
  UISaveSlot& other = *list->Rows()[1];
  // Rows are newest first, so this is BBBB0002. All three clicks arrive before Run(), while the
  // first load is still pending, and together must give one load and one start.
  top.BodyButton->Press();
  top.BodyButton->Press();
  other.BodyButton->Press();  // while a slot loads, other rows ignore clicks too
  EXPECT_TRUE(top.Loading());
  Run();
  EXPECT_FALSE(top.Loading());
  EXPECT_EQ(SaveSystem::CurrentKey(), "BBBB0002");
  EXPECT_EQ(SaveSystem::GetString("progress", ""), "BBBB0002");
  EXPECT_EQ(starter->starts, 1);
  EXPECT_EQ(MenuSaveSelect::StartRequests(), 1);
  // Once loaded, a new click loads again.
  other.BodyButton->Press();
  Run();
  EXPECT_EQ(SaveSystem::CurrentKey(), "AAAA0001");
  EXPECT_EQ(starter->starts, 2);
}

TEST_F(SaveSlotListTest, DeletingGreysBothButtonsAndTheRefreshRemovesTheRow) {
  Slot("AAAA0001", "01/01/2026 10:00:00");
  Slot("BBBB0002", "02/01/2026 10:00:00");
  List();
  Run();
  UISaveSlot& top = *list->Rows()[0];
  top.DeleteButton->Press();
  // The buttons go grey within the press itself, before Run() has let the deletion finish.
  EXPECT_FALSE(top.BodyButton->Interactable());
  EXPECT_FALSE(top.DeleteButton->Interactable());
  top.BodyButton->Press();
  EXPECT_FALSE(top.Loading()) << "a deleting row does not react";
  Run();
  EXPECT_EQ(Keys(), std::vector<std::string>{"AAAA0001"});
  EXPECT_FALSE(SaveSystem::Metadata().ContainsKey("BBBB0002"));
  // The last one, once the refreshed rows have been in place a moment: an empty list.
  engine::Time::AdvanceManualRealtime(MenuSaveSelect::kDeleteHoldSeconds);
  list->Rows()[0]->DeleteButton->Press();
  Run();
  EXPECT_TRUE(Keys().empty());
  EXPECT_EQ(parent->ChildCount(), 1);
}

// A double click on a bin: the refresh after the first deletion moves the next row's bin
// under the pointer, and the second click, in the moment after, must not delete that slot.
TEST_F(SaveSlotListTest, ASecondClickJustAfterADeletionDeletesNoOtherSlot) {
  Slot("AAAA0001", "01/01/2026 10:00:00");
  Slot("BBBB0002", "02/01/2026 10:00:00");
  List();
  Run();
  engine::Time::AdvanceManualRealtime(5);  // the list has been open a while
  list->Rows()[0]->DeleteButton->Press();
  Run();
  ASSERT_EQ(Keys(), std::vector<std::string>{"AAAA0001"});
  // The two waits lie on either side of the hold: after 0.3 s the click is ignored, after 0.6 s in
  // total it deletes. A change to kDeleteHoldSeconds must keep it between these values or adjust
  // the waits.
  engine::Time::AdvanceManualRealtime(0.3);
  list->Rows()[0]->DeleteButton->Press();
  Run();
  EXPECT_EQ(Keys(), std::vector<std::string>{"AAAA0001"});
  EXPECT_TRUE(SaveSystem::Metadata().ContainsKey("AAAA0001"));
  EXPECT_TRUE(list->Rows()[0]->DeleteButton->Interactable()) << "the held bin still looks and works as a bin";
  engine::Time::AdvanceManualRealtime(0.3);
  list->Rows()[0]->DeleteButton->Press();
  Run();
  EXPECT_TRUE(Keys().empty()) << "a click after the moment deletes as before";
}

TEST_F(SaveSlotListTest, CompletionsAfterTheirRowIsGoneStillReachTheList) {
  Slot("AAAA0001", "01/01/2026 10:00:00");
  Slot("BBBB0002", "02/01/2026 10:00:00");
  Slot("CCCC0003", "03/01/2026 10:00:00");
  List();
  Run();
  // Newest first, so rows[0] is CCCC0003, rows[1] BBBB0002 and rows[2] AAAA0001. These pointers
  // are not used after the rebuild and Run(), which remove the rows they point to.
  auto rows = list->Rows();
  rows[0]->DeleteButton->Press();
  rows[1]->DeleteButton->Press();  // its row is removed by the first deletion's refresh
  rows[2]->BodyButton->Press();
  list->RebuildSlots();            // and this load's row by a rebuild
  Run();
  // Both deletions took effect and the load still started the game once, so completing an action
  // must not depend on its row being alive.
  EXPECT_EQ(Keys(), std::vector<std::string>{"AAAA0001"});
  EXPECT_EQ(starter->starts, 1);
  EXPECT_EQ(SaveSystem::CurrentKey(), "AAAA0001");
}

TEST_F(SaveSlotListTest, WithoutATransitionManagerTheRequestIsCountedAndLogged) {
  Slot("AAAA0001", "01/01/2026 10:00:00");
  List();
  // List() assigns the starter, so it has to be cleared afterwards. The slot must still load and
  // the request still be counted with no component to receive it.
  list->Transitions = nullptr;
  Run();
  list->Rows()[0]->BodyButton->Press();
  Run();
  EXPECT_EQ(MenuSaveSelect::StartRequests(), 1);
  EXPECT_EQ(SaveSystem::CurrentKey(), "AAAA0001");
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
