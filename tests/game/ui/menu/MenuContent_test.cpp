// The committed row templates, and the main menu as the scene "Game" holds it: its screens,
// the settings page placed in its settings screen, the save-slot list's rows, and the start
// of play from a row or from New Game.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/WindowStates.h"
#include "game/input/ControlsPageOpener.h"

#include "engine/render/Graphics.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Clock.h"
#include "game/persistence/SaveRules.h"
#include "game/tasks/TaskManager.h"
#include "game/ui/authoring/MainMenuAuthoring.h"
#include "game/ui/gallery/GallerySampleSlot.h"
#include "game/ui/menu/MenuPlayStart.h"
#include "game/ui/menu/MenuSaveSelect.h"
#include "game/ui/menu/MenuScreenTransitions.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/GameSceneFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::GameObject;
using Gameplay::Managers::TaskManager;
using IO::SaveSystem;

TEST(MenuContent, CommittedRowTemplatesAreUpToDate) {
  engine::Engine::Get().Reset();
  for (const auto& [name, text] : Authoring::AuthorRowTemplates())
    EXPECT_EQ(text + "\n", engine::Assets::ReadText(engine::Assets::TemplatePath(name)))
        << name << ": run build/author_ui and commit its output";
  engine::Engine::Get().Reset();
}

TEST(MenuContent, ASlotsTaskIndexIsReadFromItsSummary) {
  struct Case {
    const char* text;
    int index;
  } cases[] = {{"Task 3: Stairs", 3}, {"Task 0: Background", 0}, {"Task 12: x", 12}, {"", 1},
               {"Task : x", 1},       {"Task 3 Stairs", 1},     {"task 3: x", 1},  {"Task 99999999999: x", 1}};
  for (const Case& c : cases) EXPECT_EQ(MenuPlayStart::TaskIndexOf(c.text, 1), c.index) << c.text;
}

class GameMenuTest : public engine::test::GameSceneFixture {
 protected:
  void Load() {
    LoadGame();
    transitions = engine::FindObjectOfType<MenuScreenTransitions>(true);
    ASSERT_NE(transitions, nullptr);
  }
  void Press(GameObject* screen, const char* name) {
    engine::ui::Button* b = ButtonIn(screen, name);
    ASSERT_NE(b, nullptr) << name;
    b->Press();
  }

  MenuScreenTransitions* transitions = nullptr;
};

TEST_F(GameMenuTest, TheMenuOpensOnItsMainScreenWithThePlayOverlaysHidden) {
  Load();
  EXPECT_TRUE(transitions->MenuScreen->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(transitions->StartScreen->GetGameObject().ActiveSelf());
  EXPECT_FALSE(transitions->SettingsScreen->GetGameObject().ActiveSelf());
  ASSERT_NE(Named("InfoCanvas"), nullptr);
  EXPECT_FALSE(Named("InfoCanvas")->ActiveSelf());
  EXPECT_GT(transitions->CanvasWidth(), 0);
  // The settings page's rows sit in the settings screen.
  GameObject* panel = Named("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetTransform().Parent(), &transitions->SettingsScreen->GetTransform());
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(GameMenuTest, PlayOpensTheSlotListAndBackReturns) {
  StoreSlot("AAAA0001", {}, 10, "01/01/2026 10:00:00");
  StoreSlot("BBBB0002", {}, 20, "02/01/2026 10:00:00");
  Load();
  GameObject* main = &transitions->MenuScreen->GetGameObject();
  Press(main, "Play");
  Frames(70);
  Settle();
  Frames(1);
  EXPECT_FALSE(main->ActiveSelf());
  GameObject* start = &transitions->StartScreen->GetGameObject();
  EXPECT_TRUE(start->ActiveSelf());
  auto* list = engine::FindObjectOfType<MenuSaveSelect>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Rows().size(), 2u);
  EXPECT_EQ(list->Rows()[0]->SaveKey, "BBBB0002");
  EXPECT_EQ(list->Rows()[0]->Stats->GetText(), "0 tasks completed; 0 minutes, 20 seconds played");
  Press(start, "Back");
  Frames(70);
  EXPECT_TRUE(main->ActiveSelf());
  EXPECT_FALSE(start->ActiveSelf());
}

// Each screen's pieces (its buttons, title, slot list, settings panel) lie whole on the
// screen and apart from each other, on a 4:3 screen, a 16:9 one, a 5:4 one and a very wide
// one: the layout is made on 1280 x 720, and a 4:3 screen cut off the right-hand column
// while a wide one laid the title over the buttons.
TEST_F(GameMenuTest, EveryScreenShowsItsPiecesWholeAndApartAtEveryAspect) {
  StoreSlot("AAAA0001", {}, 10, "01/01/2026 10:00:00");
  Load();
  auto& null = static_cast<engine::NullRenderer&>(engine::Graphics::Renderer());
  struct Box {
    std::string name;
    float x0, y0, x1, y1;
    bool label;  // a line of text only: the title and its subtitle may touch
  };
  auto pieces = [](engine::ui::RectTransform& screen) {
    std::vector<Box> out;
    for (engine::Transform* t : screen.Children()) {
      auto* rt = dynamic_cast<engine::ui::RectTransform*>(t);
      if (!rt || !rt->GetGameObject().ActiveInHierarchy()) continue;
      const auto c = rt->WorldCorners();
      GameObject& go = rt->GetGameObject();
      const bool label = go.GetComponent<engine::ui::Text>() && !go.GetComponent<engine::ui::Button>();
      Box b{go.Name(), c[0].x, c[0].y, c[2].x, c[2].y, label};
      const auto s = screen.WorldCorners();
      if (b.x1 - b.x0 >= s[2].x - s[0].x - 1 && b.y1 - b.y0 >= s[2].y - s[0].y - 1) continue;  // a holder
      out.push_back(b);
    }
    return out;
  };
  auto check = [&](GameObject* screenObject, glm::ivec2 size) {
    auto& screen = static_cast<engine::ui::RectTransform&>(screenObject->GetTransform());
    const std::vector<Box> boxes = pieces(screen);
    EXPECT_GE(boxes.size(), 3u) << screenObject->Name();
    const std::string at = screenObject->Name() + " at " + std::to_string(size.x) + "x" + std::to_string(size.y) + ": ";
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& a = boxes[i];
      EXPECT_TRUE(a.x0 >= -0.5f && a.y0 >= -0.5f && a.x1 <= size.x + 0.5f && a.y1 <= size.y + 0.5f)
          << at << a.name << " spans " << a.x0 << ".." << a.x1 << " x " << a.y0 << ".." << a.y1;
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& b = boxes[j];
        if (a.label && b.label) continue;
        const bool apart = a.x1 <= b.x0 + 0.5f || b.x1 <= a.x0 + 0.5f || a.y1 <= b.y0 + 0.5f || b.y1 <= a.y0 + 0.5f;
        EXPECT_TRUE(apart) << at << a.name << " overlaps " << b.name;
      }
    }
  };
  auto checkAtEverySize = [&](GameObject* screen) {
    for (glm::ivec2 size : {glm::ivec2(800, 600), glm::ivec2(1280, 720), glm::ivec2(1280, 1024), glm::ivec2(2560, 720)}) {
      null.SetNativeSize(size);
      Frames(2);
      engine::ui::Canvas::UpdateAll();
      check(screen, size);
    }
  };
  GameObject* main = &transitions->MenuScreen->GetGameObject();
  GameObject* start = &transitions->StartScreen->GetGameObject();
  GameObject* settings = &transitions->SettingsScreen->GetGameObject();
  checkAtEverySize(main);
  for (auto [screen, button, back] : {std::tuple{start, "Play", "Back"}, std::tuple{settings, "Settings", "Back"}}) {
    Press(main, button);
    Frames(70);
    Settle();
    Frames(1);
    ASSERT_TRUE(screen->ActiveSelf());
    checkAtEverySize(screen);
    Press(screen, back);
    Frames(70);
    ASSERT_TRUE(main->ActiveSelf());
  }
}

// A row's slot goes to the desktop through the transitions (1 s, 3 s, 1 s), which brings
// back the task its stored layout was on.
TEST_F(GameMenuTest, ARowStartsPlayOnItsSlotAtItsTask) {
  Gameplay::Managers::WindowStates layout = Gameplay::Managers::WindowStates::Default();
  layout.LoadedTask = 2;
  StoreSlot("AAAA0001", {{Gameplay::Managers::WindowStates::kSlotKey, Gameplay::Managers::WindowStates::ToText(layout)}},
            10, "01/01/2026 10:00:00");
  {
    auto map = SaveSystem::StoredMetadata();
    SaveSystem::SaveMetadata meta = map.Get("AAAA0001");
    meta.CurrentTask = "Task 2: Stairs";
    map.Set("AAAA0001", meta);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SaveSystem::EncodeMetadata(map, bytes));
    IO::SaveStore::Write(SaveSystem::MetadataStoreKey(), bytes);
  }
  Load();
  transitions->GoToPlay();
  Frames(70);
  Settle();
  Frames(1);
  auto* list = engine::FindObjectOfType<MenuSaveSelect>();
  ASSERT_EQ(list->Rows().size(), 1u);
  list->Rows()[0]->BodyButton->Press();
  Settle();
  Frames(2);
  EXPECT_TRUE(Named("Menu")->ActiveSelf()) << "the menu stays while the canvas fades in";
  Frames(6 * 60);
  EXPECT_EQ(SaveSystem::CurrentKey(), "AAAA0001");
  EXPECT_EQ(MenuSaveSelect::StartRequests(), 1);
  EXPECT_FALSE(Named("Menu")->ActiveSelf());
  EXPECT_TRUE(Named("InfoCanvas")->ActiveSelf());
  EXPECT_EQ(TaskManager::TaskToLoad, 2);
}

// The pad alone: nothing is selected when the menu opens, so its first d-pad press selects
// Play, the next ones walk the buttons; on the slot list the first press selects the newest
// row, and south continues that slot.
TEST_F(GameMenuTest, APadAloneReachesTheSlotListAndContinuesASlot) {
  StoreSlot("AAAA0001", {}, 10, "01/01/2026 10:00:00");
  StoreSlot("BBBB0002", {}, 20, "02/01/2026 10:00:00");
  engine::InputFrameSystem::Ensure();
  Load();
  auto& pad = engine::InputSystem::Get().AddDevice<engine::Gamepad>();
  auto press = [&](const char* control) {
    engine::test::QueueControl(pad, control, 1);
    Frames(1);
    engine::test::QueueControl(pad, control, 0);
    Frames(12);
  };
  auto selected = [] {
    GameObject* go = engine::ui::EventSystem::Current()->CurrentSelectedGameObject();
    return go ? go->Name() : std::string("(none)");
  };
  press("dpad/down");
  EXPECT_EQ(selected(), "Play");
  press("dpad/down");
  EXPECT_EQ(selected(), "Settings");
  press("dpad/up");
  press("buttonSouth");
  Frames(70);
  Settle();
  Frames(1);
  ASSERT_TRUE(transitions->StartScreen->GetGameObject().ActiveSelf());
  press("dpad/down");
  auto* list = engine::FindObjectOfType<MenuSaveSelect>();
  ASSERT_EQ(list->Rows().size(), 2u);
  EXPECT_EQ(engine::ui::EventSystem::Current()->CurrentSelectedGameObject(),
            &list->Rows()[0]->BodyButton->GetGameObject());
  press("buttonSouth");
  Frames(6 * 60);
  EXPECT_EQ(MenuSaveSelect::StartRequests(), 1);
  EXPECT_EQ(SaveSystem::CurrentKey(), "BBBB0002");
}

// The settings screen's Controls button opens the controls page over the menu (the page
// belongs to the simulation, switched off while the menu shows: the button did nothing),
// and F1 closes it again.
TEST_F(GameMenuTest, TheSettingsScreensControlsButtonOpensTheControlsPage) {
  Load();
  transitions->GoToSettings();
  Frames(70);
  GameObject* settings = &transitions->SettingsScreen->GetGameObject();
  ASSERT_TRUE(settings->ActiveSelf());
  auto* opener = engine::FindObjectOfType<Gameplay::Controls::ControlsPageOpener>(true);
  ASSERT_NE(opener, nullptr);
  Press(settings, "Controls");
  Frames(2);
  EXPECT_TRUE(opener->IsOpen());
  ASSERT_TRUE(opener->Page);
  EXPECT_TRUE(opener->Page->ActiveInHierarchy());
  auto& keyboard = engine::InputSystem::Get().AddDevice<engine::Keyboard>();
  engine::InputFrameSystem::Ensure();
  engine::test::QueueControl(keyboard, "f1", 1);
  Frames(1);
  engine::test::QueueControl(keyboard, "f1", 0);
  Frames(1);
  EXPECT_FALSE(opener->IsOpen());
  EXPECT_FALSE(opener->Page->ActiveInHierarchy());
  EXPECT_TRUE(settings->ActiveInHierarchy());
}

TEST_F(GameMenuTest, NewGameStartsPlayOnAFreshSlot) {
  Load();
  transitions->GoToPlay();
  Frames(70);
  const std::string before = SaveSystem::CurrentKey();
  Press(&transitions->StartScreen->GetGameObject(), "NewGame");
  Frames(6 * 60);
  EXPECT_NE(SaveSystem::CurrentKey(), before);
  EXPECT_TRUE(IO::IsValidSlotKey(SaveSystem::CurrentKey()));
  EXPECT_FALSE(Named("Menu")->ActiveSelf());
  EXPECT_EQ(TaskManager::TaskToLoad, 1);
}

// A task named on the command line shows the simulation straight away.
TEST_F(GameMenuTest, ARunStraightIntoPlayKeepsTheMenuClosed) {
  engine::SceneManager::LoadScene("Game");
  Gameplay::Managers::GameSceneTransitionManager::Instance()->EnterSimulation();
  Frames(5);
  EXPECT_FALSE(Named("Menu")->ActiveSelf());
  EXPECT_TRUE(Named("InfoCanvas")->ActiveSelf());
}

TEST_F(GameMenuTest, TheGallerysSampleSlotGivesItsListARow) {
  engine::SceneManager::LoadScene("UiGallery");
  Frames(2);
  auto* sample = engine::FindObjectOfType<GallerySampleSlot>(true);
  ASSERT_NE(sample, nullptr);
  ASSERT_TRUE(sample->List);
  sample->SaveSample();
  sample->SaveSample();
  for (int i = 0; i < 5; ++i) {
    Frames(2);
    Settle();
  }
  Frames(1);
  EXPECT_EQ(sample->List->Rows().size(), 2u);
  EXPECT_EQ(SaveSystem::Metadata().Count(), 2);
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
