// Time attack as the scene "Game" holds it: the manager's references, the ghost beside the
// puppet, the boards of the task entries, and the menu's three variants played through the
// transitions into the level list, a run, the pause screen and the completion screen.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "game/core/Clock.h"
#include "game/core/Layers.h"
#include "game/input/GamepadMouse.h"
#include "engine/ui/ScrollRect.h"
#include "game/input/TouchButton.h"
#include "game/persistence/SaveRules.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/GameScreenManager.h"
#include "game/modes/MusicPlayer.h"
#include "game/modes/ReplayManager.h"
#include "game/modes/TimeAttackManager.h"
#include "game/persistence/Leaderboards.h"
#include "game/persistence/SettingsManager.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetPoseControl.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "game/ui/menu/MenuSaveSelect.h"
#include "game/ui/menu/MenuScreenTransitions.h"
#include "game/ui/rows/UITaskSelectSlot.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/GameSceneFixture.h"

namespace Varnholt::Strideon::Gameplay::Managers {
namespace {

using engine::GameObject;

// Loads the real game scene for each test and drives it through a keyboard device. The input
// system and the time attack and replay managers keep state beyond a single scene, so both ends of
// a test reset what would otherwise reach the next one.
class TimeAttackContentTest : public engine::test::GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    engine::InputSystem::Get().Reset();
    // Added after the reset, which would otherwise take the device away; the pointer is good only
    // until the next reset.
    keyboard = &engine::InputSystem::Get().AddDevice<engine::Keyboard>();
  }
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    // Flags such as Playing, AggregateTime and EndlessMode are static and outlive the scene
    // objects, so destroying the scene would not clear them.
    TimeAttackManager::ResetForTests();
    ReplayManager::ResetForTests();
    GameSceneFixture::TearDown();
  }
  void Load() {
    LoadGame();
    manager = engine::FindObjectOfType<TimeAttackManager>(true);
    ASSERT_NE(manager, nullptr);
  }
  // The menu's start screen, Time Attack, then the variant's button; the transitions run.
  void EnterFromMenu(const char* variant) {
    auto* screens = engine::FindObjectOfType<UI::MenuScreenTransitions>(true);
    // A failed ASSERT returns from this helper only; the calling test carries on and its own
    // checks then fail as well.
    ASSERT_NE(screens, nullptr);
    screens->GoToPlay();
    // The tests count 60 frames as one second of game time, so this gives the menu a little over a
    // second to reach the start screen.
    Frames(70);
    GameObject* start = &screens->StartScreen->GetGameObject();
    ASSERT_NE(ButtonIn(start, "TimeAttack"), nullptr);
    ButtonIn(start, "TimeAttack")->Press();
    // The variant buttons belong to a panel that the first press opens, so the panel has to be
    // active before one of them is pressed.
    ASSERT_TRUE(Named("TimeAttackVariants")->ActiveSelf());
    ButtonIn(start, variant)->Press();
    // Six seconds of game time, settled after each one, so that background work started by a
    // transition is finished before the next second depends on it.
    for (int i = 0; i < 6; ++i) {
      Frames(60);
      Settle();
    }
    // Lets the scene act on whatever the last Settle delivered before the test looks at it.
    Frames(2);
  }
  // An empty reference counts as not shown, and so does an object that is active itself but sits
  // under an inactive parent.
  static bool Shown(const engine::Ref<GameObject>& go) { return go.Get() && go->ActiveInHierarchy(); }

  TimeAttackManager* manager = nullptr;
  engine::Keyboard* keyboard = nullptr;
};

TEST_F(TimeAttackContentTest, EveryReferenceOfTheManagerIsAnObjectOfTheScene) {
  Load();
  TaskManager* tm = TaskManager::Instance();
  ASSERT_NE(tm, nullptr);
  // Each reference is reduced to a bool beside its name, and lists count as set when they are not
  // empty. EXPECT keeps the loop going, so one run names all the missing references and not just
  // the first.
  for (const auto& [name, set] : std::vector<std::pair<const char*, bool>>{
           {"TaskSelectScreen", bool(manager->TaskSelectScreen)}, {"PauseScreen", bool(manager->PauseScreen)},
           {"MusicPlayerUI", bool(manager->MusicPlayerUI)}, {"LeaderboardScreen", bool(manager->LeaderboardScreen)},
           {"TaskCompletedScreen", bool(manager->TaskCompletedScreen)},
           {"TaskCompletedScreenTitle", bool(manager->TaskCompletedScreenTitle)},
           {"TaskCompletedNextButtonTitle", bool(manager->TaskCompletedNextButtonTitle)},
           {"TaskCompletedName", bool(manager->TaskCompletedName)}, {"TaskCompletedTime", bool(manager->TaskCompletedTime)},
           {"TaskSelectScrollView", bool(manager->TaskSelectScrollView)},
           {"LeaderboardParent", bool(manager->LeaderboardParent)}, {"TaskSelectText", !manager->TaskSelectText.empty()},
           {"TaskPrefab", bool(manager->TaskPrefab)}, {"TaskParent", bool(manager->TaskParent)},
           {"SimCamera", bool(manager->SimCamera)}, {"SimOverlay", bool(manager->SimOverlay)},
           {"MouseControl", bool(manager->MouseControl)}, {"ReplayManager", bool(manager->Replays)},
           {"MusicPlayer", bool(manager->MusicPlayer)}, {"MusicVolumeSlider", bool(manager->MusicVolumeSlider)},
           {"TouchControls", bool(manager->TouchControls)}, {"SimCanvas", bool(manager->SimCanvas)},
           {"PauseButton", bool(manager->PauseButton)}, {"RestartButton", bool(manager->RestartButton)},
           {"PreviousLevelButton", bool(manager->PreviousLevelButton)},
           {"NextLevelButton", bool(manager->NextLevelButton)},
           {"ObjectsToEnableInEndlessMode", !manager->ObjectsToEnableInEndlessMode.empty()},
           {"ObjectsToDisableInEndlessMode", !manager->ObjectsToDisableInEndlessMode.empty()}})
    EXPECT_TRUE(set) << name;
  // The shared ones are the simulation's own objects.
  EXPECT_EQ(manager->SimCanvas.Get(), Named("InfoCanvas"));
  EXPECT_EQ(manager->TouchControls.Get(), Named("TouchControls"));
  EXPECT_EQ(manager->SimOverlay.Get(), Named("SimOverlay"));
  EXPECT_EQ(&manager->SimCamera->GetGameObject(), &Named("CameraRig")->GetComponentInChildren<engine::Camera>(true)->GetGameObject());
  EXPECT_EQ(manager->MouseControl.Get(), engine::FindObjectOfType<Controls::GamepadMouse>(true));
  // The volume slider is one of the mode's music player's, the row template kept hidden.
  ASSERT_FALSE(manager->MusicPlayer->VolumeSlider.empty());
  // front() needs the list to have an entry, which the ASSERT above makes sure of.
  EXPECT_EQ(manager->MusicVolumeSlider.Get(), manager->MusicPlayer->VolumeSlider.front().Get());
  EXPECT_FALSE(manager->TaskPrefab->GetGameObject().ActiveSelf());
}

TEST_F(TimeAttackContentTest, TheGhostIsThePuppetsPartsInOrderHeldStillAndDrawnAsAGhost) {
  Load();
  ReplayManager* replays = manager->Replays.Get();
  ASSERT_NE(replays, nullptr);
  ASSERT_EQ(replays->Characters.size(), 1u);
  ASSERT_EQ(replays->ReplayActors.size(), 1u);
  Character* puppet = replays->Characters[0].Get();
  Character* ghost = replays->ReplayActors[0].Get();
  ASSERT_NE(puppet, nullptr);
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(puppet, TaskManager::Instance()->Agent.Get()) << "the player's puppet is recorded";
  EXPECT_EQ(replays->SkipFrames, ReplayManager::kSceneSkipFrames);
  const auto& live = puppet->BodyParts->BodyParts;
  const auto& held = ghost->BodyParts->BodyParts;
  // Stops here on a mismatch, since the loop below indexes both lists with one counter.
  ASSERT_EQ(held.size(), live.size());
  // Order matters because a recorded frame holds limbs by index, without part names. Two parts
  // swapped in the ghost would take each other's poses in playback.
  for (std::size_t i = 0; i < live.size(); ++i) EXPECT_EQ(held[i]->Name, live[i]->Name) << "part " << i;
  // Without a pose control, nothing of that kind works against the poses a replay gives the ghost.
  EXPECT_EQ(ghost->GetComponent<Physics::PuppetPoseControl>(), nullptr);
  EXPECT_FALSE(ghost->GetGameObject().ActiveSelf()) << "hidden until a replay plays";
  for (auto* body : ghost->GetGameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
    // Kinematic bodies are not moved by gravity or contacts, so the ghost stays in the pose it was
    // last given.
    EXPECT_TRUE(body->IsKinematic()) << body->GetGameObject().Name();
    EXPECT_EQ(body->GetGameObject().Layer(), Layers::Ghost) << body->GetGameObject().Name();
  }
  // The settings' ghost opacity reaches every renderer of the ghost, whose shader reads it.
  auto renderers = ghost->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
  ASSERT_FALSE(renderers.empty());
  auto* settings = engine::FindObjectOfType<SettingsManager>(true);
  ASSERT_NE(settings, nullptr);
  // The settings hold their own list of the ghost's renderers. Equal sizes and the pairwise check
  // below show that none is left out, doubled or out of order.
  ASSERT_EQ(settings->GhostRenderers.size(), renderers.size());
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    EXPECT_EQ(settings->GhostRenderers[i].Get(), renderers[i]);
    EXPECT_FALSE(renderers[i]->CastShadows);
    ASSERT_TRUE(renderers[i]->SharedMaterial());
    EXPECT_TRUE(renderers[i]->SharedMaterial()->HasProperty(SettingsManager::kFresnelBias));
  }
}

TEST_F(TimeAttackContentTest, EveryListedTaskSubmitsToItsDeclaredBoard) {
  Load();
  TaskManager* tm = TaskManager::Instance();
  // Makes sure that the loop, which begins at 1, checks at least two entries and cannot pass by
  // doing nothing.
  ASSERT_GT(tm->TasksData.size(), 2u);
  // Entry 0 is left out: the listed tasks begin at index 1, so the index equals the number in the
  // row title, as in "Task 1: ".
  for (std::size_t i = 1; i < tm->TasksData.size(); ++i) {
    const TaskMetadata& entry = tm->TasksData[i];
    ASSERT_TRUE(entry.Task) << i;
    // The board name is derived from the task code, so changing a code without its board entry
    // fails here or in the lookup below.
    EXPECT_EQ(entry.GooglePlayLeaderboard, "board_" + entry.Task->TaskCode);
    const IO::LeaderboardBoard* board = IO::Leaderboards::Find(entry.GooglePlayLeaderboard);
    ASSERT_NE(board, nullptr) << entry.GooglePlayLeaderboard;
    // Task boards rank times, where lower is better. The board for completed levels, checked after
    // the loop, is the reverse: no time, and higher is better.
    EXPECT_TRUE(board->Time);
    EXPECT_FALSE(board->HigherIsBetter);
  }
  std::string levels;
  // The map leads from the manager's key to a board name, which must in turn be one that
  // Leaderboards knows.
  ASSERT_TRUE(manager->LeaderboardMap.TryGetValue(TimeAttackManager::kCompletedLevels, levels));
  const IO::LeaderboardBoard* board = IO::Leaderboards::Find(levels);
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->HigherIsBetter);
  EXPECT_FALSE(board->Time);
}

TEST_F(TimeAttackContentTest, EachMenuVariantSetsItsFlagsAndOpensTheMode) {
  struct Case {
    const char* button;
    bool aggregate, endless;
    bool listShown;
  } cases[] = {{"TimeAttackSingle", false, false, true},
               {"TimeAttackAggregate", true, false, false},
               {"TimeAttackEndless", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The test framework has already run SetUp once, so each variant first ends that state and
    // then builds a new scene. The calls stay paired because the framework's own TearDown closes
    // the last SetUp.
    TearDown();
    SetUp();
    Load();
    EnterFromMenu(c.button);
    EXPECT_TRUE(TimeAttackManager::TimeAttackModeActive);
    EXPECT_EQ(TimeAttackManager::AggregateTime, c.aggregate);
    EXPECT_EQ(TimeAttackManager::EndlessMode, c.endless);
    EXPECT_EQ(IO::SaveSystem::CurrentKey(), IO::kTimeAttackSlot);
    EXPECT_TRUE(Named("TimeAttackScene")->ActiveSelf());
    EXPECT_FALSE(Named("Menu")->ActiveSelf());
    EXPECT_EQ(Shown(manager->TaskSelectScreen), c.listShown);
    // Single waits in the level list until a row is chosen, while the other two variants start
    // playing at once, so Playing is the opposite of the list being shown.
    EXPECT_EQ(TimeAttackManager::Playing, !c.listShown);
    // The simulation straight on the screen; the pointer only while the run stands.
    EXPECT_EQ(manager->SimCamera->TargetTexture, nullptr);
    EXPECT_EQ(Named("InfoCanvas")->GetComponent<engine::ui::Canvas>()->Mode, engine::ui::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(engine::Mouse::CursorVisible(), c.listShown);
    // Exactly one of the two badges is active: the evaluation badge in endless mode, the task list
    // badge in the other two variants.
    EXPECT_EQ(Named("EvaluationBadge")->ActiveSelf(), c.endless);
    EXPECT_EQ(Named("TaskListBadge")->ActiveSelf(), !c.endless);
    if (c.endless) {
      EXPECT_EQ(TaskManager::CurrentTaskCode, "Eval_0000");
    }
  }
}

// A new hidden slot lists tasks 1 to 3; a row plays its task; pausing shows the pause screen
// with the music panel; a pass waits two seconds, then the completion screen offers Next
// selected, which goes on to the next task.
TEST_F(TimeAttackContentTest, TheListARunThePauseScreenAndTheCompletionScreen) {
  Load();
  EnterFromMenu("TimeAttackSingle");
  std::vector<UI::UITaskSelectSlot*> rows;
  for (auto* row : manager->TaskParent->GetGameObject().GetComponentsInChildren<UI::UITaskSelectSlot>(false)) rows.push_back(row);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->Title->GetText(), "Task 1: " + TaskManager::Instance()->TasksData[1].Task->TaskFullName);
  // The second row stands for the task at index 2, hence the TaskToLoad of 2 below.
  rows[1]->Button->Press();
  Frames(3);
  EXPECT_EQ(TaskManager::TaskToLoad, 2);
  EXPECT_TRUE(TimeAttackManager::Playing);
  EXPECT_FALSE(Shown(manager->TaskSelectScreen));

  manager->TogglePause();
  EXPECT_TRUE(Shown(manager->PauseScreen));
  EXPECT_TRUE(Shown(manager->MusicPlayerUI));
  EXPECT_TRUE(engine::Mouse::CursorVisible());
  // Pressed through the button and not by a second TogglePause, so the button's connection in the
  // scene is tested too.
  ButtonIn(&manager->PauseScreen.Get()->GetTransform().GetGameObject(), "Resume")->Press();
  EXPECT_FALSE(Shown(manager->PauseScreen));
  EXPECT_FALSE(engine::Mouse::CursorVisible());

  // Enter, then the pad's south button, presses Next (the gamepad pointer is on meanwhile).
  engine::Gamepad* pad = &engine::InputSystem::Get().AddDevice<engine::Gamepad>();
  struct Press {
    engine::InputDevice* device;
    const char* control;
  } presses[] = {{keyboard, "enter"}, {pad, "buttonSouth"}};
  TaskManager* tm = TaskManager::Instance();
  // The task now loaded. Each pass through the loop raises it by one in the final check, so the
  // keyboard goes from 2 to 3 and the pad from 3 to 4.
  int task = 2;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.control);
    // Each round needs a run under way before it is passed; the 30 frames after this give it half
    // a second of time.
    tm->Activate();
    Frames(30);
    tm->Pass();
    Frames(3);
    EXPECT_FALSE(Shown(manager->TaskCompletedScreen)) << "two seconds of game time first";
    // With the 3 frames above this makes 133, about 2.2 seconds, which is just past the two-second
    // wait.
    Frames(2 * 60 + 10);
    ASSERT_TRUE(Shown(manager->TaskCompletedScreen));
    EXPECT_EQ(manager->TaskCompletedScreenTitle->GetText(), "<b>TASK COMPLETED</b>");
    EXPECT_EQ(manager->TaskCompletedNextButtonTitle->GetText(), "Next Task");
    engine::ui::Button* next = ButtonIn(manager->TaskCompletedScreen.Get(), "Next");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(engine::ui::EventSystem::Current(), nullptr);
    // A key or pad press goes to the selected object, so without this selection the input queued
    // below would have nothing to press.
    EXPECT_EQ(engine::ui::EventSystem::Current()->CurrentSelectedGameObject(), &next->GetGameObject());
    EXPECT_TRUE(manager->MouseControl->Enabled());
    // Press and release are queued apart, each followed by an update and at least one frame, so
    // that the interface sees a full press and the control is up again afterwards.
    engine::test::QueueControl(*p.device, p.control, 1);
    engine::InputSystem::Get().Update();
    Frames(1);
    engine::test::QueueControl(*p.device, p.control, 0);
    engine::InputSystem::Get().Update();
    Frames(2);
    // An exact match also catches a press that counts twice, for instance through the pointer and
    // the selection together, since that could move on by more than one task.
    EXPECT_EQ(TaskManager::TaskToLoad, ++task);
    EXPECT_TRUE(TimeAttackManager::Playing);
    EXPECT_FALSE(Shown(manager->TaskCompletedScreen));
  }
}

// Time attack draws the simulation on the screen; back on the desktop it goes into the
// video player's texture again (or stays on the screen in the desktop's full-screen view).
TEST_F(TimeAttackContentTest, TheDesktopAfterTimeAttackTakesTheSimulationBackIntoItsWindow) {
  Load();
  // The aggregate variant starts playing without the level list, so the simulation is on the
  // screen with no row to choose first.
  EnterFromMenu("TimeAttackAggregate");
  ASSERT_TRUE(TimeAttackManager::Playing);
  // The starting point for the checks at the end: with no target texture the camera draws straight
  // to the screen.
  ASSERT_EQ(manager->SimCamera->TargetTexture, nullptr);
  GameSceneTransitionManager* transitions = GameSceneTransitionManager::Instance();
  transitions->GoToMenu();
  // Five seconds for the way back to the menu, then settled, so that the mode is fully left before
  // a new game starts from there.
  Frames(5 * 60);
  Settle();
  EXPECT_FALSE(TimeAttackManager::TimeAttackModeActive);
  EXPECT_FALSE(Named("TimeAttackScene")->ActiveSelf());
  transitions->StartNewGame();
  Frames(6 * 60);
  Settle();
  auto* screen = engine::FindObjectOfType<GameScreenManager>(true);
  ASSERT_NE(screen, nullptr);
  // The checks below hold only once the desktop has been entered, so the test stops here if the
  // six seconds were not enough.
  ASSERT_TRUE(screen->Entered());
  auto* canvas = Named("InfoCanvas")->GetComponent<engine::ui::Canvas>();
  // Either view is accepted, but camera and canvas have to agree: no texture goes with the overlay
  // canvas, and the window's texture goes with the camera canvas.
  if (screen->simFullscreen) {
    EXPECT_EQ(manager->SimCamera->TargetTexture, nullptr);
    EXPECT_EQ(canvas->Mode, engine::ui::RenderMode::ScreenSpaceOverlay);
  } else {
    // Checked apart from the comparison below, which would also pass if both textures were null.
    EXPECT_NE(manager->SimCamera->TargetTexture, nullptr);
    EXPECT_EQ(manager->SimCamera->TargetTexture, screen->SimTexture);
    EXPECT_EQ(canvas->Mode, engine::ui::RenderMode::ScreenSpaceCamera);
  }
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Managers
