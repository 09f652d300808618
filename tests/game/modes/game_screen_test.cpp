// The desktop headless: the folder of task files, the player's keys, the overlays of
// each view, the glitch's chance, the clock text, the advance after a pass, the render
// texture on a size change.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Mouse.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/time/WallClock.h"
#include "tests/game/modes/DesktopFixture.h"

namespace desktop_test {
namespace {

using Varnholt::Strideon::Gameplay::Managers::TaskFileRow;

// Opens the title of a task that is unlocked but not yet passed. A passed task shows its bare
// name, and a locked one shows ".parts" behind the name with no bullet.
const std::string kBullet = "\xE2\x80\xA2 ";

// A layout: windowed or full screen, playing or paused, the player window open or not.
std::string View(bool fullScreen, bool playing, bool playerOpen) {
  // States[1] is the player window, the same index as windows[1] in the tests below. Fields not
  // set here keep what Layout gives them.
  return Layout([&](WindowStates& s) {
    s.FullScreen = fullScreen;
    s.Playing = playing;
    s.States[1].open = playerOpen;
  });
}

class Desktop : public DesktopFixture {};

TEST_F(Desktop, TheFolderListsEveryTaskButTheFirstWithLocksAndBars) {
  struct Case {
    const char* what;
    int entries;
    std::vector<int> passed;
    std::vector<std::string> titles;
    std::vector<float> bars;  // per row: 0 for an open row, the bar's fill for a locked one
  } cases[] = {
      {"one entry: no rows", 1, {}, {}, {}},
      {"six, none passed: three open, then downloads",
       6,
       {},
       {kBullet + "f1", kBullet + "f2", kBullet + "f3", "f4.parts", "f5.parts"},
       {0, 0, 0, 2.0f / 4, 2.0f / 5}},
      {"six, two passed: all open",
       6,
       {1, 2},
       {"f1", "f2", kBullet + "f3", kBullet + "f4", kBullet + "f5"},
       {0, 0, 0, 0, 0}},
      {"eight, two passed apart: the bar counts them",
       8,
       {1, 4},
       {"f1", kBullet + "f2", kBullet + "f3", "f4", kBullet + "f5", "f6.parts", "f7.parts"},
       {0, 0, 0, 0, 0, 4.0f / 6, 4.0f / 7}},
      {"entry 0 passed counts for nothing", 6, {0}, {kBullet + "f1", kBullet + "f2", kBullet + "f3", "f4.parts", "f5.parts"},
       {0, 0, 0, 2.0f / 4, 2.0f / 5}},
  };
  // With p tasks passed, entry 0 left out, the rows up to p + 3 are open, and a later row i fills
  // its bar to (p + 2) / i. With none passed, row 4 shows 2/4. With two passed, rows 1 to 5 are
  // open and row 6 shows 4/6. Which tasks were passed makes no difference to the locks, only how
  // many.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both vectors include entry 0, which never gets a row, so row k describes entry k + 1 and a
    // single entry gives an empty list.
    std::vector<TaskMetadata> entries(c.entries);
    std::vector<bool> completed(c.entries, false);
    for (int i = 0; i < c.entries; ++i) {
      entries[i].FullFileName = "f" + std::to_string(i);
      entries[i].CreationDate = "date" + std::to_string(i);
    }
    for (int p : c.passed) completed[p] = true;
    const std::vector<TaskFileRow> rows = GameScreenManager::TaskFileRows(entries, completed);
    ASSERT_EQ(rows.size(), c.titles.size());
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k].index, static_cast<int>(k + 1));
      EXPECT_EQ(rows[k].title, c.titles[k]);
      EXPECT_EQ(rows[k].creationDate, "date" + std::to_string(k + 1));
      // The table has no column for the lock: a fill above zero marks a locked row, and an open
      // row must report exactly 0.
      EXPECT_EQ(rows[k].locked, c.bars[k] > 0) << k;
      EXPECT_FLOAT_EQ(rows[k].progress, c.bars[k]) << k;
    }
  }
}

TEST_F(Desktop, AFirstVisitPlaysTaskOneFullScreenWithTheDefaultLayout) {
  // No layout is passed, so what follows are the defaults a player without a saved desktop gets.
  Enter(5);
  EXPECT_TRUE(screen->simFullscreen);
  EXPECT_TRUE(GameScreenManager::Playing);
  EXPECT_TRUE(Clock::RunUpdate);
  EXPECT_FALSE(screen->beenDiscovered);
  EXPECT_TRUE(sim->ActiveSelf());
  EXPECT_FALSE(screen->Screen->ActiveSelf());
  EXPECT_EQ(camera->TargetTexture, nullptr);
  EXPECT_EQ(canvas->Mode, engine::ui::RenderMode::ScreenSpaceOverlay);
  EXPECT_FALSE(simOverlay->ActiveSelf());
  EXPECT_TRUE(touch->ActiveSelf());
  EXPECT_EQ(Loaded(), "T01");
  // The whole list is compared, so an extra call or a changed order fails as well as a missing
  // one.
  EXPECT_EQ(music->calls, (std::vector<std::string>{"PlayTrack 0", "SetPlay true", "SetProgress", "SetVolume"}));
  EXPECT_FLOAT_EQ(music->volume, 0.4f);
  EXPECT_FLOAT_EQ(manager->TotalTime, 0.0f);
  // The windows in order: file window centred, the player maximised, the music player.
  EXPECT_EQ(windows[0]->Rect()->AnchoredPosition(), engine::Vec2(203.2776f, -100));
  EXPECT_EQ(windows[0]->Rect()->SizeDelta(), engine::Vec2(600, 400));
  EXPECT_TRUE(windows[1]->maximized);
  // The maximised window must still carry its unmaximised size, which its current rectangle no
  // longer shows.
  EXPECT_EQ(windows[1]->previousSize, engine::Vec2(658.0002f, 400.0001f));
  EXPECT_EQ(windows[2]->Rect()->SizeDelta(), engine::Vec2(650, 340));
  for (FakeWindow* w : windows) EXPECT_TRUE(w->open && w->IsLaunched());
  EXPECT_EQ(overlayTitle->GetText(), kBullet + "task1.mp4");
  EXPECT_EQ(playerTitle->GetText(), "task1.mp4 - Video Player");
}

TEST_F(Desktop, ThePlayersKeysActOnlyWhileItsWindowIsOpenAndMostOnlyWhilePaused) {
  struct Case {
    // Each case starts windowed, with repeat off and task 2 loaded, so "T02" afterwards means that
    // no skip took place, "T01" a step back and "T03" a step forward.
    const char* key;
    bool playerOpen, playing;
    bool playingAfter;
    std::string loadedAfter;
    bool fullScreenAfter, repeatAfter;
  } cases[] = {
      {"space", false, true, true, "T02", false, false},      // window closed: nothing
      {"escape", false, false, false, "T02", false, false},
      {"space", true, true, false, "T02", false, false},      // pauses while playing
      {"escape", true, false, true, "T02", false, false},     // plays while paused
      {"rightArrow", true, true, true, "T02", false, false},  // skips only while paused
      {"rightArrow", true, false, false, "T03", false, false},
      {"leftArrow", true, false, false, "T01", false, false},
      {"leftArrow", false, false, false, "T02", false, false},
      {"enter", true, true, true, "T02", false, false},
      {"enter", true, false, false, "T02", true, false},
      {"leftCtrl", true, true, true, "T02", false, false},
      {"leftCtrl", true, false, false, "T02", false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.playerOpen ? " open" : " closed") + (c.playing ? " playing" : " paused"));
    // The first case uses the desktop the test framework set up; later ones rebuild it by hand.
    // Shutdown has to come before the reset, while the screen still exists, and the old window
    // pointers are dropped before SetUp runs again.
    if (n++) {
      screen->Shutdown();
      engine::Engine::Get().Reset();
      screen = nullptr;  // the reset destroyed it
      TearDown();
      windows.clear();
      SetUp();
    }
    Enter(5, Layout([&](WindowStates& s) {
      s.FullScreen = false;
      s.Playing = c.playing;
      s.LoadedTask = 2;
      s.States[1].open = c.playerOpen;
    }));
    Press(c.key);
    EXPECT_EQ(GameScreenManager::Playing, c.playingAfter);
    EXPECT_EQ(Loaded(), c.loadedAfter);
    EXPECT_EQ(screen->simFullscreen, c.fullScreenAfter);
    EXPECT_EQ(screen->repeat, c.repeatAfter);
    // The title has to follow a skip too: "T03" without its first two characters is "3", which
    // gives "task3.mp4 - Video Player".
    if (c.loadedAfter != "T02") {
      EXPECT_EQ(playerTitle->GetText(), "task" + c.loadedAfter.substr(2) + ".mp4 - Video Player");
    }
  }
}

TEST_F(Desktop, EachViewPausesBehindItsOwnOverlay) {
  // Full screen: pausing shows the simulation's overlay, the player's stays as it was.
  Enter(4, View(true, true, true));
  // Hidden by hand so that the check after the pause can tell whether a full-screen pause wrongly
  // switches on the player's overlay.
  playerOverlay->SetActive(false);
  screen->SetPlay(false);
  EXPECT_TRUE(simOverlay->ActiveSelf());
  EXPECT_FALSE(playerOverlay->ActiveSelf());
  EXPECT_FALSE(Clock::RunUpdate);
  EXPECT_TRUE(engine::Mouse::CursorVisible());
  EXPECT_FALSE(touch->ActiveSelf());
  // Windowed: the player's overlay; playing hides it and switches the simulation on.
  screen->SetSimFullscreen(false);
  // Leaving full screen is what marks the desktop as seen, and the glitch test below depends on
  // that flag.
  EXPECT_TRUE(screen->beenDiscovered);
  EXPECT_TRUE(screen->Screen->ActiveSelf());
  EXPECT_EQ(camera->TargetTexture, screen->SimTexture);
  EXPECT_EQ(canvas->Mode, engine::ui::RenderMode::ScreenSpaceCamera);
  // A second pause with no play in between: it must still bring up the overlay of the view now
  // showing, so SetPlay may not return early just because the state is unchanged.
  screen->SetPlay(false);
  EXPECT_TRUE(playerOverlay->ActiveSelf());
  // Switched off by hand, so that finding it active later proves SetPlay(true) turned it on.
  sim->SetActive(false);
  std::vector<bool> raised;
  // Added after both pauses, so the list holds only what the play call raises: a single true.
  GameScreenManager::OnPlayStateChanged.Add(engine::HandlerKey::Tagged(this, &raised),
                                            [&](bool p) { raised.push_back(p); });
  screen->SetPlay(true);
  EXPECT_FALSE(playerOverlay->ActiveSelf());
  EXPECT_TRUE(sim->ActiveSelf());
  EXPECT_FALSE(engine::Mouse::CursorVisible());
  EXPECT_EQ(raised, std::vector<bool>{true});
}

TEST_F(Desktop, ClosingOrMinimisingThePlayerPausesFirst) {
  Enter(4, View(false, true, true));
  // Without this, the checks after Close could pass on a desktop that was never playing.
  ASSERT_TRUE(GameScreenManager::Playing);
  windows[1]->Close();
  EXPECT_FALSE(GameScreenManager::Playing);
  EXPECT_FALSE(Clock::RunUpdate);
  EXPECT_TRUE(engine::Mouse::CursorVisible());
}

TEST_F(Desktop, TheGlitchComesOneActivationInTwentyOnlyOnceTheDesktopWasSeen) {
  Enter(4);
  ASSERT_FALSE(screen->beenDiscovered);
  // At one in twenty, 400 activations would start about 20 glitches, so a count of zero shows that
  // the flag blocks them and not luck.
  for (int k = 0; k < 400; ++k) screen->OnTaskActivated();
  EXPECT_EQ(screen->GlitchesStarted(), 0);
  screen->beenDiscovered = true;
  // The expected count is 4000 / 20 = 200 with a standard deviation of about 14, so the bounds of
  // 150 and 250 leave more than three deviations on each side.
  for (int k = 0; k < 4000; ++k) screen->OnTaskActivated();
  EXPECT_GT(screen->GlitchesStarted(), 150);
  EXPECT_LT(screen->GlitchesStarted(), 250);
  // One glitch: entropy 1 and triggered at once, clean again after a second of real time.
  screen->StopAllRoutines();
  mosh->Reset();
  screen->SeedGlitch(1);
  const int before = screen->GlitchesStarted();
  // Stops at the first glitch, so that exactly one is timed. The fixed seed makes the number of
  // tries repeatable.
  for (int k = 0; k < 1000 && screen->GlitchesStarted() == before; ++k) screen->OnTaskActivated();
  EXPECT_TRUE(mosh->Triggered());
  EXPECT_FLOAT_EQ(mosh->Entropy(), 1.0f);
  // 30 frames are half a second, inside the glitch. The 40 after them bring the total to 70 / 60,
  // about 1.17 s, just past its end.
  Frames(30, 1.0f / 60);
  EXPECT_TRUE(mosh->Triggered());
  Frames(40, 1.0f / 60);
  EXPECT_FALSE(mosh->Triggered());
}

TEST_F(Desktop, TheClockShowsTheLocalTimeAheadByItsOffset) {
  // Local readings in seconds since 1970; the desktop adds 3,545,227 minutes.
  constexpr long long kOffset = GameScreenManager::kClockOffsetMinutes * 60;
  struct Case {
    long long shown;  // the moment the clock should show, in seconds since 1970
    const char* text;
  } cases[] = {
      {1715878020, "4:47 PM\nMay 16, 2024"},   // 2024-05-16 16:47
      {1704067200, "12:00 AM\nJan 1, 2024"},   // midnight
      {1709208000 + 45 * 60 + 59, "12:45 PM\nFeb 29, 2024"},  // noon of a leap day
  };
  // The offset is taken off the wanted moment because SystemTimeText adds it back. The leap-day
  // case is 12:45:59 and must read 12:45, so seconds are cut off and not rounded.
  for (const Case& c : cases) EXPECT_EQ(GameScreenManager::SystemTimeText(c.shown - kOffset), c.text);
  // The label follows the injected wall clock, refreshed once a minute.
  long long now = 1715878020 - kOffset;
  // The source reads `now` by reference, so changing the variable moves the clock.
  engine::WallClock::SetSource([&] { return now; });
  Enter(3);
  Frames(1);
  EXPECT_EQ(clockText->GetText(), "4:47 PM\nMay 16, 2024");
  // The wall clock jumps two minutes while the frames below last only 61 s, just enough for one
  // refresh. Reading 4:49 shows that the label takes the wall clock's time and does not count
  // frames.
  now += 120;
  Frames(60 * 61, 1.0f / 60);
  EXPECT_EQ(clockText->GetText(), "4:49 PM\nMay 16, 2024");
  // Removed before `now` goes out of scope, since the source still refers to it.
  engine::WallClock::SetSource({});
}

TEST_F(Desktop, APassMovesOnAfterTwoSecondsAndSavesOnlyForTheTaskThatPassed) {
  struct Case {
    const char* what;
    bool repeat;
    int loadDuringWait;  // a row clicked during the wait (0: none)
    bool leave;          // the desktop left during the wait
    std::string loaded;
    bool saved;
  } cases[] = {
      {"repeat off: the next task", false, 0, false, "T03", true},
      {"repeat on: the same task", true, 0, false, "T02", true},
      {"another task loaded meanwhile: nothing", false, 1, false, "T01", false},
      {"the desktop left meanwhile: nothing", false, 0, true, "T02", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (n++) {
      // The case that leaves during the wait has already shut the screen down, so only a screen
      // still entered is shut down here.
      if (screen->Entered()) screen->Shutdown();
      engine::Engine::Get().Reset();
      screen = nullptr;  // the reset destroyed it
      TearDown();
      windows.clear();
      SetUp();
    }
    Enter(6, Layout([&](WindowStates& s) {
      s.LoadedTask = 2;
      s.Repeat = c.repeat;
    }));
    ASSERT_EQ(Loaded(), "T02");
    // Any save of the desktop overwrites this slot, so finding the marker gone at the end means a
    // save happened.
    SaveSystem::SetString(WindowStates::kSlotKey, "marker");
    TaskManager::OnPass.Raise(manager->LoadedTask.Get(), 5.0f);
    // One second of the two-second wait. The 70 frames further down bring the total to about 2.17
    // s, just past the advance.
    Frames(60, 1.0f / 60);  // 1 s
    EXPECT_EQ(Loaded(), "T02") << "nothing before 2 s";
    // The pass belonged to task 2, so when the wait ends with task 1 loaded, neither an advance
    // nor a save may follow.
    if (c.loadDuringWait) manager->LoadTask(c.loadDuringWait);
    // The loaded task ends as T02 here just as with repeat on; only the untouched marker tells the
    // two cases apart.
    if (c.leave) screen->Shutdown();
    Frames(70, 1.0f / 60);
    EXPECT_EQ(Loaded(), c.loaded);
    EXPECT_EQ(SaveSystem::GetString(WindowStates::kSlotKey, "") != "marker", c.saved);
  }
}

TEST_F(Desktop, AScreenSizeChangeReplacesTheTextureOnlyWhenTheSizeIsNew) {
  Enter(3, View(false, false, true));
  // A weak pointer, so that the test itself does not keep the old texture alive and can see at the
  // end whether every owner let go of it.
  std::weak_ptr<engine::RenderTexture> first = screen->SimTexture;
  ASSERT_TRUE(first.lock());
  EXPECT_EQ(first.lock()->Width(), engine::Screen::Width());
  screen->OnScreenResized();
  EXPECT_EQ(screen->SimTexture, first.lock()) << "same size, same texture";
  engine::Screen::SetResolution(1024, 600, false);
  screen->OnScreenResized();
  ASSERT_NE(screen->SimTexture, nullptr);
  EXPECT_EQ(screen->SimTexture->Width(), 1024);
  EXPECT_EQ(screen->SimTexture->Height(), 600);
  // The camera, the video image and the aspect fitter each hold something taken from the old
  // texture, so all three have to be updated together.
  EXPECT_EQ(camera->TargetTexture, screen->SimTexture);
  EXPECT_EQ(video->GetTexture(), screen->SimTexture);
  EXPECT_FLOAT_EQ(fitter->AspectRatio, 1024.0f / 600.0f);
  EXPECT_TRUE(first.expired()) << "the replaced texture is released";
  // Full screen: a new texture, but the camera keeps drawing to the display.
  screen->SetSimFullscreen(true);
  engine::Screen::SetResolution(800, 600, false);
  screen->OnScreenResized();
  EXPECT_EQ(screen->SimTexture->Width(), 800);
  EXPECT_EQ(camera->TargetTexture, nullptr);
  screen->SetSimFullscreen(false);
  // The texture made during full screen must be picked up on the way back, not one remembered from
  // before.
  EXPECT_EQ(camera->TargetTexture, screen->SimTexture);
}

}  // namespace
}  // namespace desktop_test
