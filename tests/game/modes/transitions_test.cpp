// The faded switches between menu, desktop and time attack: their timings and volume,
// one transition at a time, the clock restarted for the menu, a zero duration, the
// second menu object, time attack's silent pauses, a failing start, and the quit request.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "game/persistence/SettingsManager.h"
#include "tests/game/modes/DesktopFixture.h"

namespace desktop_test {
namespace {

using Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager;
using Varnholt::Strideon::Gameplay::Managers::SettingsManager;

// One frame at 60 frames a second; time tolerances below are a few of these.
constexpr float kDt = 1.0f / 60.0f;

// Lets the base record the call before throwing, so the failure comes from a start that was really
// attempted. The message is what the test looks for in the log.
class ThrowingTimeAttack : public FakeTimeAttack {
 public:
  void Init() override {
    FakeTimeAttack::Init();
    throw std::runtime_error("no levels");
  }
};

// Wires a GameSceneTransitionManager to bare scene objects, a canvas group and the desktop
// fixture's screen. The scene starts on the menu: both menu objects are active and the other
// scenes are not. Activating the manager begins the opening fade, so tests first call RunOut to
// become idle, then start a switch and either run it out or record it frame by frame.
class Transitions : public DesktopFixture {
 protected:
  void SetUp() override {
    DesktopFixture::SetUp();
    // A value other than 1 shows whether a fade returns to the settings' volume or merely to full
    // volume.
    SettingsManager::Current.Volume = 0.8f;
    MakeList(5);
    for (int i = 0; i < 5; ++i) manager->TasksData[i].FullFileName = "task" + std::to_string(i) + ".mp4";
    screenScene = &screen->GetGameObject();
    screenScene->SetActive(false);
    sim->SetActive(false);
    menu1 = engine::GameObject::Create("MenuScene1");
    menu2 = engine::GameObject::Create("MenuScene2");
    timeAttackScene = engine::GameObject::Create("TimeAttackScene");
    timeAttackScene->SetActive(false);
    auto* canvasObject = engine::GameObject::Create("LoadingCanvas");
    engine::ui::RectTransform::Ensure(*canvasObject);
    group = canvasObject->AddComponent<engine::ui::CanvasGroup>();
    spinner = engine::GameObject::Create("LoadingIndicator");
    status = MakeText("LoadingText");
    auto* go = engine::GameObject::Create("Transitions");
    // The object stays inactive until each reference is set, because activating it starts the
    // opening fade, which needs the canvas and the scenes.
    go->SetActive(false);
    transitions = go->AddComponent<GameSceneTransitionManager>();
    transitions->SimScene = sim;
    transitions->ScreenScene = screenScene;
    transitions->TimeAttackScene = timeAttackScene;
    transitions->MenuScene1 = menu1;
    transitions->MenuScene2 = menu2;
    transitions->LoadingCanvas = group;
    transitions->LoadingIndicator = spinner;
    transitions->ScreenManager = screen;
    transitions->LoadingText = status;
    go->SetActive(true);
  }
  void TearDown() override {
    // The volume, the mode flag and the installed time attack are static, so they would carry over
    // into the next test.
    SettingsManager::ResetForTests();
    TimeAttackManager::ResetForTests();
    DesktopFixture::TearDown();
  }
  // Frames until the transition is idle; the seconds of game time that took.
  float RunOut(float most = 20) {
    float t = 0;
    while (transitions->Transitioning() && t < most) {
      Frames(1, kDt);
      t += kDt;
    }
    return t;
  }
  // A frame-by-frame record of a transition.
  struct Sample {
    float t, opacity, volume;
    bool canvas, spinner, entered, menu;
    std::string text;
    bool runUpdate, physics;
  };
  // Call it right after starting a switch: it records while one is running and gives an empty list
  // when none is.
  std::vector<Sample> Record(float most = 20) {
    std::vector<Sample> out;
    float t = 0;
    while (transitions->Transitioning() && t < most) {
      Frames(1, kDt);
      t += kDt;
      out.push_back({t, group->Alpha(), engine::AudioListener::Volume(), group->GetGameObject().ActiveSelf(),
                     spinner->ActiveSelf(), screen->Entered(), menu1->ActiveSelf(), status->GetText(), Clock::RunUpdate,
                     Clock::AutoSimulatePhysics});
    }
    return out;
  }
  // The first sample for which `pred` holds.
  static const Sample* First(const std::vector<Sample>& s, const std::function<bool(const Sample&)>& pred) {
    for (const Sample& x : s)
      if (pred(x)) return &x;
    return nullptr;
  }

  engine::GameObject *screenScene = nullptr, *menu1 = nullptr, *menu2 = nullptr, *timeAttackScene = nullptr,
                     *spinner = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  engine::ui::Text* status = nullptr;
  GameSceneTransitionManager* transitions = nullptr;
};

TEST_F(Transitions, TheSceneStartFadesTheCanvasAwayWithoutTouchingTheVolume) {
  // Differs from the settings' 0.8, so a fade that wrote the volume would be noticed.
  engine::AudioListener::SetVolume(0.33f);
  ASSERT_TRUE(transitions->Transitioning());
  const float took = RunOut();
  EXPECT_NEAR(took, 1.0f, 0.05f);
  EXPECT_FALSE(group->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.33f);
}

TEST_F(Transitions, MenuToDesktopTakesOneThreeOneAndBackOneTwoOne) {
  RunOut();
  transitions->StartGameFromMenu();
  const auto in = Record();
  // Opaque after 1 s, with the sound gone; at half way half the settings' volume.
  const Sample* half = First(in, [](const Sample& s) { return s.t >= 0.5f + 1.0f / 60; });
  ASSERT_NE(half, nullptr);
  EXPECT_NEAR(half->volume, (1.0f - half->opacity) * 0.8f, 1e-4f);
  EXPECT_NEAR(half->opacity, 0.5f, 0.05f);
  const Sample* opaque = First(in, [](const Sample& s) { return s.opacity >= 1.0f; });
  ASSERT_NE(opaque, nullptr);
  EXPECT_NEAR(opaque->t, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(opaque->volume, 0.0f);
  // The menu has to be gone by the time the text shows, that is, it is swapped out behind the
  // opaque canvas and not in view.
  const Sample* starting = First(in, [](const Sample& s) { return s.text == "Starting..."; });
  ASSERT_NE(starting, nullptr);
  EXPECT_TRUE(starting->spinner);
  EXPECT_FALSE(starting->menu);
  const Sample* entered = First(in, [](const Sample& s) { return s.entered; });
  ASSERT_NE(entered, nullptr);
  // The desktop is entered after a further 3 s of black, and the last second of the recording is
  // the fade-in.
  EXPECT_NEAR(entered->t - opaque->t, 3.0f, 0.05f);
  EXPECT_EQ(entered->text, "");
  EXPECT_FALSE(entered->spinner);
  EXPECT_NEAR(in.back().t - entered->t, 1.0f, 0.1f);
  EXPECT_FALSE(in.back().canvas);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.8f);
  EXPECT_FALSE(menu1->ActiveSelf());
  EXPECT_FALSE(menu2->ActiveSelf());
  EXPECT_EQ(Loaded(), "T01");

  // Back: saved first, 1 s, "Shutting down..." for 2 s, 1 s; the menu back, the second
  // menu object not.
  transitions->GoToMenu();
  // Checked before any frame has run: the state is saved by the call itself, while the desktop is
  // still complete.
  EXPECT_EQ(screen->StatesSaved(), 1);
  const auto out = Record();
  const Sample* opaqueAgain = First(out, [](const Sample& s) { return s.opacity >= 1.0f; });
  const Sample* menuBack = First(out, [](const Sample& s) { return s.menu; });
  ASSERT_NE(opaqueAgain, nullptr);
  ASSERT_NE(menuBack, nullptr);
  EXPECT_NEAR(opaqueAgain->t, 1.0f + kDt, 0.05f);
  const Sample* shutting = First(out, [](const Sample& s) { return s.text == "Shutting down..."; });
  ASSERT_NE(shutting, nullptr);
  EXPECT_TRUE(shutting->spinner);
  // One and a half frames of tolerance let the text appear on the opaque frame or on the one after
  // it.
  EXPECT_NEAR(shutting->t, opaqueAgain->t, 1.5f * kDt);
  EXPECT_NEAR(menuBack->t - opaqueAgain->t, 2.0f, 0.05f);
  EXPECT_NEAR(out.back().t - menuBack->t, 1.0f, 0.1f);
  EXPECT_FALSE(screen->Entered());
  EXPECT_FALSE(screenScene->ActiveSelf());
  EXPECT_FALSE(sim->ActiveSelf());
  EXPECT_FALSE(menu2->ActiveSelf());
}

TEST_F(Transitions, ASecondPressWhileOneRunsIsIgnoredAndSavesNothing) {
  RunOut();
  transitions->StartGameFromMenu();
  transitions->StartGameFromMenu();
  // Taken while the switch is running, so the comparison shows that StartNewGame returned before
  // making a slot.
  const std::string key = SaveSystem::CurrentKey();
  transitions->StartNewGame();
  EXPECT_EQ(SaveSystem::CurrentKey(), key) << "no new slot while a transition runs";
  RunOut();
  EXPECT_EQ(transitions->Starts(), 1);
  transitions->GoToMenu();
  // Three frames in, the fade-out is still going, so the second request must neither save again
  // nor restart it.
  Frames(3, kDt);
  transitions->GoToMenu();
  RunOut();
  EXPECT_EQ(screen->StatesSaved(), 1);
  // Idle again, a new game makes a new slot and enters it.
  transitions->StartNewGame();
  EXPECT_NE(SaveSystem::CurrentKey(), key);
  RunOut();
  EXPECT_TRUE(screen->Entered());
}

TEST_F(Transitions, ThePausedDesktopsClockAndPhysicsRunAgainBeforeTheMenuFadesIn) {
  RunOut();
  // The paused layout is stored first, because entering the desktop reads it from the slot.
  SaveSystem::SetString(WindowStates::kSlotKey, Layout([](WindowStates& s) {
                          s.FullScreen = false;
                          s.Playing = false;
                        }));
  transitions->StartGameFromMenu();
  RunOut();
  // Guards the test itself: unless the desktop really stopped the clock, the later checks would
  // prove nothing.
  ASSERT_FALSE(Clock::RunUpdate);
  Clock::AutoSimulatePhysics = false;
  transitions->GoToMenu();
  const auto out = Record();
  const Sample* menuBack = First(out, [](const Sample& s) { return s.menu; });
  ASSERT_NE(menuBack, nullptr);
  EXPECT_GE(menuBack->opacity, 1.0f) << "before the fade-in";
  EXPECT_TRUE(menuBack->runUpdate);
  EXPECT_TRUE(menuBack->physics);
}

TEST_F(Transitions, ADurationOfZeroEndsEachFadeOnItsFirstFrame) {
  RunOut();
  // With no duration, progress cannot be elapsed time over duration: 0 / 0 would leave an opacity
  // that equals neither 0 nor 1, and the checks below would fail.
  transitions->FadeDuration = 0;
  transitions->StartGameFromMenu(0);
  Frames(2, kDt);  // the first frame waits; the fade-out ends on the next
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  RunOut();
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.8f);
  EXPECT_TRUE(screen->Entered());
}

TEST_F(Transitions, TimeAttackShowsNoTextOrSpinnerAndSavesItsSlotWithoutPreview) {
  RunOut();
  // Install takes a pointer to this local, which therefore has to live through both switches.
  FakeTimeAttack timeAttack;
  TimeAttackManager::Install(&timeAttack);
  TimeAttackManager::TimeAttackModeActive = true;
  transitions->StartGameFromMenu();
  auto in = Record();
  transitions->GoToMenu();
  auto out = Record();
  for (const auto* run : {&in, &out})
    for (const Sample& s : *run) {
      EXPECT_EQ(s.text, "");
      EXPECT_FALSE(s.spinner);
    }
  // The order matters as well as the content: one start on the way in and one exit on the way out,
  // with no save of the desktop's state besides.
  EXPECT_EQ(timeAttack.calls, (std::vector<std::string>{"Init", "Exit"}));
  EXPECT_FALSE(screen->Entered());
  EXPECT_EQ(screen->StatesSaved(), 0);
  EXPECT_FALSE(timeAttackScene->ActiveSelf());
  EXPECT_FALSE(sim->ActiveSelf());
  EXPECT_TRUE(menu1->ActiveSelf());
}

TEST_F(Transitions, AStartThatFailsIsLoggedAndTheFadeStillCompletes) {
  RunOut();
  ThrowingTimeAttack timeAttack;
  TimeAttackManager::Install(&timeAttack);
  TimeAttackManager::TimeAttackModeActive = true;
  // Created before the start so that it catches the message, which is logged during the switch.
  engine::LogCapture log;
  transitions->StartGameFromMenu();
  RunOut();
  EXPECT_FALSE(transitions->Transitioning());
  EXPECT_FALSE(group->GetGameObject().ActiveSelf());
  EXPECT_TRUE(log.Contains("no levels"));
  // The scene stays on after the failure; the exception stops neither the fade nor the switch to
  // idle.
  EXPECT_TRUE(timeAttackScene->ActiveSelf());
}

TEST_F(Transitions, AQuitRequestStoresTheDesktopOnlyOnceItIsEntered) {
  RunOut();
  transitions->StartGameFromMenu();
  // 90 frames are 1.5 s: the 1 s fade-out is over, and the 3 s wait before entry is not. Saving
  // now would store a layout that has not been restored yet, over the player's own.
  Frames(90, kDt);  // mid-transition, the desktop not yet entered
  engine::Runtime::Quit();
  EXPECT_EQ(screen->StatesSaved(), 0);
  // Withdraws the request so that the same switch can run on to its end.
  engine::Runtime::ClearQuit();
  RunOut();
  // Overwrites the stored layout, so finding anything else afterwards proves that the quit wrote
  // to the slot and did not just count a save.
  SaveSystem::SetString(WindowStates::kSlotKey, "marker");
  engine::Runtime::Quit();
  EXPECT_EQ(screen->StatesSaved(), 1);
  EXPECT_NE(SaveSystem::GetString(WindowStates::kSlotKey, "marker"), "marker");
  engine::Runtime::ClearQuit();
}

}  // namespace
}  // namespace desktop_test
