// The desktop's stored layout: the default, the round trip, partial and maximised
// entries, the play state forcing the simulation on, and stored text that is bad.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/modes/DesktopFixture.h"

namespace desktop_test {
namespace {

// Each test puts a layout text in the slot, enters the desktop, and compares the windows or a
// fresh capture with it. For a second entry the order is Shutdown, write the slot, Init, since
// Init is what reads the text.
class WindowLayout : public DesktopFixture {};

TEST_F(WindowLayout, TheDefaultTextReadsAsTheDocumentedLayout) {
  const WindowStates d = WindowStates::Default();
  EXPECT_TRUE(d.SimActive && d.FullScreen && d.Playing && !d.Repeat && !d.BeenDiscovered && d.MusicPlaying);
  EXPECT_EQ(d.LoadedTask, 1);
  EXPECT_EQ(d.MusicTrack, 0);
  EXPECT_FLOAT_EQ(d.MusicProgress, 0.0161063f);
  EXPECT_FLOAT_EQ(d.MusicVolume, 0.4f);
  EXPECT_FLOAT_EQ(d.TotalTime, 0.0f);
  ASSERT_EQ(d.States.size(), 3u);
  // Anchors at (0, 1) mean the top left corner, where a maximised window sits.
  EXPECT_EQ(d.States[1].anchorMin, engine::Vec2(0, 1));
  EXPECT_EQ(d.States[1].sizeDelta, engine::Vec2(1006.555f, 600));
  EXPECT_TRUE(d.States[1].maximized);
  EXPECT_EQ(d.States[2].anchoredPosition, engine::Vec2(-178.2776f, -130));
  // Written back compactly, it reads the same.
  EXPECT_EQ(WindowStates::Read(WindowStates::ToText(d), "test"), d);
  EXPECT_EQ(WindowStates::ToText(d).find(' '), std::string::npos);
}

TEST_F(WindowLayout, CaptureRestoreCaptureGivesTheSameRecord) {
  // Nearly every field is moved off its default, so one that is dropped on the way would come back
  // as the default and differ.
  Enter(6, Layout([](WindowStates& s) {
    s.FullScreen = false;
    s.Playing = false;
    s.Repeat = true;
    s.BeenDiscovered = true;
    s.LoadedTask = 3;
    s.MusicTrack = 2;
    s.MusicProgress = 0.5f;
    s.MusicVolume = 0.7f;
    s.TotalTime = 42.5f;
    s.States[0].anchoredPosition = {-100, 50};
    s.States[2].open = false;
  }));
  manager->TotalTime = 42.5f;
  screen->CaptureWindowStates();
  // A copy, because the next capture overwrites SavedStates.
  const WindowStates first = screen->SavedStates;
  EXPECT_EQ(first.LoadedTask, 3);
  EXPECT_TRUE(first.Repeat);
  EXPECT_FALSE(first.States[2].open);
  EXPECT_EQ(first.States[0].anchoredPosition, engine::Vec2(-100, 50));
  // Another entry restores it and captures it again unchanged.
  screen->SaveStates();
  screen->Shutdown();
  screen->Init();
  screen->CaptureWindowStates();
  EXPECT_EQ(screen->SavedStates, first);
  EXPECT_FLOAT_EQ(manager->TotalTime, 42.5f);
}

TEST_F(WindowLayout, FewerEntriesLeaveTheOtherWindowsAsTheSceneHasThem) {
  // Unusual numbers set before entry, so a window that was reset to some default cannot pass for
  // one left alone.
  windows[2]->Rect()->SetAnchoredPosition({11, 22});
  windows[2]->Rect()->SetSizeDelta({333, 222});
  Enter(4, Layout([](WindowStates& s) { s.States.resize(1); }));
  EXPECT_EQ(windows[2]->Rect()->AnchoredPosition(), engine::Vec2(11, 22));
  EXPECT_EQ(windows[2]->Rect()->SizeDelta(), engine::Vec2(333, 222));
  // Not even a call with unchanged values may reach a window that has no stored entry.
  EXPECT_TRUE(windows[2]->calls.empty());
  EXPECT_EQ(windows[0]->Rect()->SizeDelta(), engine::Vec2(600, 400));
  // More entries than windows: the extra ones are ignored.
  screen->Shutdown();
  // Resizing to five appends copies of the first entry; they are dropped, and the capture again
  // has one entry for each of the three windows.
  SaveSystem::SetString(WindowStates::kSlotKey, Layout([](WindowStates& s) { s.States.resize(5, s.States[0]); }));
  screen->Init();
  screen->CaptureWindowStates();
  EXPECT_EQ(screen->SavedStates.States.size(), 3u);
}

TEST_F(WindowLayout, AMaximisedEntryEndsMaximisedWhateverItsGeometryAndKeepsItsRestoreSize) {
  Enter(4, Layout([](WindowStates& s) {
    s.States[0].maximized = true;
    // The anchors and position contradict a maximised window on purpose. The flag has to win, so
    // maximising must come after the geometry is applied, or the stored values would undo it.
    s.States[0].anchorMin = s.States[0].anchorMax = {0.2f, 0.7f};
    s.States[0].anchoredPosition = {-999, 999};
    s.States[0].previousSize = {420, 300};
  }));
  EXPECT_TRUE(windows[0]->maximized);
  EXPECT_EQ(windows[0]->Rect()->AnchorMin(), engine::Vec2(0, 1));
  EXPECT_EQ(windows[0]->Rect()->SizeDelta(), engine::Vec2(FakeWindow::kAreaWidth, FakeWindow::kAreaHeight));
  // The size to return to comes from the entry; taking it from the window after maximising would
  // make restoring it do nothing.
  EXPECT_EQ(windows[0]->previousSize, engine::Vec2(420, 300));
}

TEST_F(WindowLayout, PlayingSwitchesTheSimulationOnEvenWhenStoredOff) {
  Enter(4, Layout([](WindowStates& s) {
    s.SimActive = false;
    s.Playing = true;
  }));
  EXPECT_TRUE(sim->ActiveSelf());
  screen->Shutdown();
  // The counterpart: with Playing off as well, the simulation stays off, so it was the play state
  // that switched it on above.
  SaveSystem::SetString(WindowStates::kSlotKey, Layout([](WindowStates& s) {
                          s.SimActive = false;
                          s.Playing = false;
                        }));
  screen->Init();
  EXPECT_FALSE(sim->ActiveSelf());
}

TEST_F(WindowLayout, OutOfRangeValuesAreClampedOrMovedInside) {
  // Two of five tasks open beyond the completed: a stored 9 loads the last open one.
  Enter(8, Layout([](WindowStates& s) {
    s.LoadedTask = 9;
    s.MusicTrack = 23;
    s.MusicVolume = 1.7f;
    s.States[0].anchoredPosition = {5000, -4000};
  }));
  EXPECT_EQ(TaskManager::TaskToLoad, 3);
  screen->CaptureWindowStates();
  EXPECT_EQ(screen->SavedStates.LoadedTask, 3);
  // The track goes to the player as stored (it wraps it); the volume arrives clamped.
  EXPECT_EQ(music->track, 23);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
  const engine::Vec2 p = windows[0]->Rect()->AnchoredPosition();
  // The position is that of the window's centre from the area's centre, so a 600 wide window can
  // move (width - 600) / 2 before its edge touches the border. 5000 and -4000 are thus brought to
  // the right and lower limits.
  EXPECT_FLOAT_EQ(p.x, (FakeWindow::kAreaWidth - 600) / 2);
  EXPECT_FLOAT_EQ(p.y, -(FakeWindow::kAreaHeight - 400) / 2);
  screen->Shutdown();
  SaveSystem::SetString(WindowStates::kSlotKey, Layout([](WindowStates& s) { s.MusicVolume = -0.5f; }));
  screen->Init();
  EXPECT_FLOAT_EQ(music->volume, 0.0f);
}

TEST_F(WindowLayout, AStoredTextThatIsNotASoundLayoutGivesTheDefaultWithOneWarning) {
  const std::string valid = WindowStates::DefaultText();
  // Works on a copy, so each case differs from a valid text in a single place. If `from` no longer
  // occurs in the default text, std::string::replace throws, and a case cannot quietly turn into a
  // valid layout.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string t = valid;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Covers text that does not parse, roots that are not objects, wrong types, a fraction for an
  // integer, and numbers too large: 1e400 exceeds a double, while 1e39 fits one but not a float.
  // Renaming the array to "x" keeps the text parseable, so only the type of States is wrong.
  // Coordinates such as 100001 reject the whole layout, unlike the 5000 above, which is moved
  // inside.
  const std::string cases[] = {
      "{",
      "not json",
      "[]",
      "null",
      "42",
      replace("\"Playing\":true", "\"Playing\":\"yes\""),
      replace("\"LoadedTask\":1", "\"LoadedTask\":\"1\""),
      replace("\"LoadedTask\":1", "\"LoadedTask\":1.5"),
      replace("\"States\":[", "\"States\":7,\"x\":["),
      replace("\"MusicProgress\":0.0161063", "\"MusicProgress\":1e400"),
      replace("\"MusicVolume\":0.4", "\"MusicVolume\":1e39"),
      replace("\"x\":600.0", "\"x\":100001"),
      replace("\"x\":203.2776", "\"x\":-250000"),
      replace("\"y\":-100.0", "\"y\":\"down\""),
  };
  int n = 0;
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    // The first case uses the fixture as it was set up. Later ones rebuild it, so that a layout or
    // warning from the case before cannot decide the result; the window pointers are cleared
    // because the reset invalidates them too.
    if (n++) {
      screen->Shutdown();
      engine::Engine::Get().Reset();
      screen = nullptr;  // the reset destroyed it
      TearDown();
      windows.clear();
      SetUp();
    }
    // Opened after the rebuild, so the count of one covers the entry alone.
    engine::LogCapture log;
    Enter(4, text);
    EXPECT_EQ(screen->SavedStates, WindowStates::Default());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // The warning names the slot, which tells the reader of a log whose layout was replaced.
    EXPECT_TRUE(log.Contains("TESTSLOT"));
    // The slot works on: the default's task plays, full screen.
    EXPECT_EQ(Loaded(), "T01");
    EXPECT_TRUE(screen->simFullscreen);
  }
}

}  // namespace
}  // namespace desktop_test
