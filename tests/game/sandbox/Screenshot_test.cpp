// The screenshot key headless: names, settings read from a scene, and when a press takes a
// shot (a headless run takes none and logs why, one line per shot it would take).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/serial/SceneFile.h"
#include "game/sandbox/Screenshot.h"
#include "tests/game/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using Varnholt::Utils::Screenshot;

// Covers the screenshot component without a window: how file names are built and accepted, which
// key events lead to a shot, and how settings from a scene are corrected. The name tests call
// static functions and need no world. The key tests queue key states, run frames and count log
// lines, since a headless shot leaves no file to look for.
TEST(ScreenshotName, TimeOfDayInTheNameWhenUnique) {
  std::tm at{};
  at.tm_hour = 9;
  at.tm_min = 5;
  at.tm_sec = 3;
  EXPECT_EQ(Screenshot::FileName("screenshot", true, at), "screenshot_09_05_03.png");
  EXPECT_EQ(Screenshot::FileName("screenshot", false, at), "screenshot.png");
  at.tm_hour = 23;
  at.tm_min = 59;
  at.tm_sec = 59;
  EXPECT_EQ(Screenshot::FileName("crate-drop_2", true, at), "crate-drop_2_23_59_59.png");
}

TEST(ScreenshotName, OnlyPlainNamesAreValid) {
  // Letters, digits, hyphen and underscore pass, up to 64 characters. Dots and slashes fail, so a
  // name can neither leave the folder nor bring its own extension.
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {{"screenshot", true},       {"Crate_drop-3", true}, {std::string(64, 'a'), true},
               {"", false},                {"a/b", false},         {"..", false},
               {"/home/x/shot", false},    {"shot.png", false},    {std::string(65, 'a'), false},
               {"sp ace", false},          {"\xc3\xa9t\xc3\xa9", false}};
  for (const Case& c : cases) EXPECT_EQ(Screenshot::ValidName(c.name), c.valid) << c.name;
}

class ScreenshotKeys : public SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    shot = engine::GameObject::Create("Screenshot")->AddComponent<Screenshot>();
    shot->captureOnF12 = true;
  }
  // Relies on a headless shot logging one Info line and on nothing else logging at that level
  // during the test.
  int Shots() const { return log.Count(engine::LogLevel::Info); }
  Screenshot* shot = nullptr;
  engine::LogCapture log;
};

TEST_F(ScreenshotKeys, OneShotPerPressInTheFrameTheKeyIsSeenUp) {
  Key("f12", true);
  Frame(5);
  EXPECT_TRUE(shot->CaptureKeyHeld());
  EXPECT_EQ(Shots(), 0) << "nothing while held";
  Key("f12", false);
  Frame();
  EXPECT_EQ(Shots(), 1);
  EXPECT_TRUE(log.Contains("headless"));
  Frame(3);
  EXPECT_EQ(Shots(), 1);
  // Pressed and released between two frames: never seen.
  Key("f12", true);
  Key("f12", false);
  Frame(2);
  EXPECT_EQ(Shots(), 1);
}

TEST_F(ScreenshotKeys, SwitchedOffMidPressTheShotComesAfterItIsBackOn) {
  Key("f12", true);
  Frame();
  // While switched off the component does not look at the key, so the release goes unnoticed and
  // CaptureKeyHeld stays true. The first frame after switching on finds the key up and takes the
  // shot.
  shot->captureOnF12 = false;
  Key("f12", false);
  Frame(3);
  EXPECT_EQ(Shots(), 0);
  EXPECT_TRUE(shot->CaptureKeyHeld());
  shot->captureOnF12 = true;
  Frame();
  EXPECT_EQ(Shots(), 1);
}

TEST_F(ScreenshotKeys, NoKeyboardOrSwitchedOffTakesNone) {
  Key("f12", true);
  Frame();
  // A missing keyboard does not count as a release: the key remains marked as held and no shot
  // follows.
  engine::InputSystem::Get().RemoveDevice(*keyboard);
  Frame(3);
  EXPECT_EQ(Shots(), 0);
  EXPECT_TRUE(shot->CaptureKeyHeld());
}

TEST_F(ScreenshotKeys, SceneSettingsOutsideTheirRangeAreReplacedWithAWarning) {
  // A rejected name falls back to "screenshot", while a scale is moved to the nearer end of 1 to
  // 8: 0 becomes 1 and 40 becomes 8.
  struct Case {
    const char* fields;
    const char* name;
    int scale;
  } cases[] = {
      {R"("screenshotName": "../../etc/x", "scale": 2)", "screenshot", 2},
      {R"("screenshotName": "", "scale": 0)", "screenshot", 1},
      {R"("screenshotName": "/tmp/abs", "scale": 40)", "screenshot", 8},
      {R"("screenshotName": "crates", "scale": 8)", "crates", 8},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that a warning from an earlier row cannot satisfy a later one.
    log.Clear();
    const std::string doc = std::string(R"({ "objects": [ { "id": 1, "name": "S", "components": [
        { "type": "Screenshot", "fields": { )") + c.fields + "} } ] } ] }";
    auto roots = engine::SceneFile::Build(nlohmann::json::parse(doc), "shot.json", engine::SceneManager::ActiveScene());
    auto* s = roots[0]->GetComponent<Screenshot>();
    EXPECT_EQ(s->screenshotName, c.name) << c.fields;
    EXPECT_EQ(s->scale, c.scale) << c.fields;
    // The "crates" row alone has both fields in range; the first row has a valid scale but still
    // warns because of its name.
    const bool changed = std::string(c.name) != "crates";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, changed) << c.fields;
  }
}

}  // namespace
}  // namespace sandbox_test
