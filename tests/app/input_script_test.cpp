// Input scripts: parsing, faults by line, playback into injected device states, and the
// run report of a headless run.
#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/RunReport.h"
#include "app/Runner.h"
#include "engine/input/Input.h"
#include "game/input/FeetController.h"
#include "game/input/InputControllers.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "engine/scene/Scene.h"
#include "tests/support/RunFixture.h"

namespace strideon::app {
namespace {

using Varnholt::Strideon::Gameplay::Controls::FeetController;
using Varnholt::Strideon::Gameplay::Controls::InputControllers;

class InputScriptTest : public engine::test::RunFixture {
 protected:
  // A headless run of `scene` for `seconds` playing the script `input`, and the report it
  // prints at exit.
  nlohmann::json Report(const std::string& scene, float seconds, const std::string& input) {
    Options o;
    o.headless = true;
    o.scene = scene;
    o.seconds = seconds;
    o.input = input;
    o.report = true;
    testing::internal::CaptureStdout();
    int rc = strideon::app::Run(o);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0);
    std::printf("%s run: %s", scene.c_str(), out.c_str());
    return nlohmann::json::parse(out);
  }
};

TEST_F(InputScriptTest, RepeatsExpandAndEventsSortByTime) {
  InputScript s = InputScript::Parse(
      "# rhythm\n"
      "bind SingleButtonStep 0 <Keyboard>/space\n"
      "0.25 <Gamepad>/leftStick 0.5,-1   # a stick takes x,y\n"
      "repeat 0.5 3\n"
      "  0.0 <Keyboard>/space 1\n"
      "  0.3 <Keyboard>/space 0\n"
      "end\n",
      "test");
  ASSERT_EQ(s.Bindings().size(), 1u);
  EXPECT_EQ(s.Bindings()[0].action, "SingleButtonStep");
  EXPECT_EQ(s.Bindings()[0].path, "<Keyboard>/space");
  const double times[] = {0.0, 0.25, 0.3, 0.5, 0.8, 1.0, 1.3};
  ASSERT_EQ(s.Events().size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(s.Events()[i].time, times[i]) << i;
  EXPECT_EQ(s.Events()[1].value, engine::Vec2(0.5f, -1.0f));
  EXPECT_EQ(s.Events()[6].value, engine::Vec2(0.0f, 0.0f));
}

TEST_F(InputScriptTest, TheCommittedWalkRhythm) {
  InputScript s = InputScript::Load(engine::Assets::Path("input/walk-button.txt"));
  ASSERT_EQ(s.Events().size(), 80u);
  EXPECT_DOUBLE_EQ(s.Events().back().time, 19.8);
  for (size_t i = 0; i < s.Events().size(); ++i) EXPECT_FLOAT_EQ(s.Events()[i].value.x, i % 2 == 0 ? 1.0f : 0.0f);
}

struct BadScript {
  std::string text;
  std::string message;
};

class BadScripts : public InputScriptTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(BadScripts, NameTheLine) {
  try {
    InputScript::Parse(GetParam().text, "s.txt");
    FAIL() << "parsed";
  } catch (const engine::Error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    EXPECT_LT(what.size(), 200u) << what;
  }
}

// 200 events repeated a million times: 200 million events from a few kilobytes.
std::string HugeRepeat() {
  std::string text = "repeat 0.001 1000000\n";
  for (int i = 0; i < 200; ++i) text += "0 <Keyboard>/w " + std::to_string(i % 2) + "\n";
  return text + "end\n";
}

const BadScript kBad[] = {
    {"0 <Keyboard>/w 1\nx <Keyboard>/w 0\n", "s.txt:2: bad time 'x'"},
    {"-1 <Keyboard>/w 1\n", "s.txt:1: times start at 0"},
    {"0 <Joystick>/trigger 1\n", "s.txt:1: unknown control path"},
    {"0 w 1\n", "unknown control path 'w'"},
    {"0 <Keyboard>/w\n", "s.txt:1: expected 'TIME PATH VALUE'"},
    {"0 <Keyboard>/w 1,z\n", "bad value"},
    {"repeat 0.5 2\n0 <Keyboard>/w 1\n", "s.txt:1: 'repeat' without 'end'"},
    {"end\n", "'end' without 'repeat'"},
    {"repeat 0 2\nend\n", "the period must be above 0"},
    {"repeat 1 2.5\nend\n", "bad count"},
    {"repeat 1 2\nrepeat 1 2\nend\nend\n", "s.txt:2: a repeat inside a repeat"},
    {"bind SingleButtonStep -1 <Keyboard>/space\n", "bad binding index"},
    {"bind SingleButtonStep 0\n", "expected 'bind ACTION INDEX PATH'"},
    // Expansion, sizes and bytes.
    {HugeRepeat(), "s.txt:1: the repeat makes more than"},
    {"repeat 1e307 1000000\n0 <Keyboard>/w 1\nend\n", "s.txt:1: the repeat runs past any time"},
    {"# fine\n0 <Keyboard>/w " + std::string(5000, '1') + "\n", "s.txt:2: a line longer than"},
    {"0 <Keyboard>/w " + std::string(5000, '1') + "\n", "characters: '0 <Keyboard>/w 1111111111111111111111111...'"},
    {std::string(InputScript::kMaxBytes + 1, '\n'), "s.txt: larger than"},
    {std::string("0 <Keyboard>/w 1\0 junk\n", 23), "s.txt:1: a NUL byte"},
    {std::string("# a comment\0\n", 13), "s.txt:1: a NUL byte"},
    // Numbers.
    {"0 <Gamepad>/leftStick 1,\n", "s.txt:1: bad value '1,'"},
    {"0 <Gamepad>/leftStick ,1\n", "bad value ',1'"},
    {"0 <Gamepad>/leftStick 1,2,3\n", "bad value '1,2,3'"},
    {"0 <Gamepad>/leftStick 1\n", "s.txt:1: bad value '1' for '<Gamepad>/leftStick' (a stick takes x,y)"},
    {"0 <Mouse>/position 640\n", "(a stick takes x,y)"},
    {"0 <Keyboard>/w 0,1\n", "s.txt:1: bad value '0,1' for '<Keyboard>/w' (a key, button or trigger takes one number)"},
    {"0 <Gamepad>/leftTrigger 0.5,0\n", "(a key, button or trigger takes one number)"},
    {"0 <Keyboard>/w 1e39\n", "s.txt:1: value '1e39' is too large"},
    {"0x10 <Keyboard>/w 1\n", "s.txt:1: bad time '0x10'"},
    {"0 <Keyboard>/w 0x1\n", "bad value '0x1'"},
    {"0 <Gamepad>/leftStick 0,-4e38\n", "value '0,-4e38' is too large"},
    {"0 <Keyboard>/w 1e999\n", "bad value '1e999'"},
    {"0 <Keyboard>/w nan\n", "bad value 'nan'"},
    {"inf <Keyboard>/w 1\n", "bad time 'inf'"},
    {"0 <Keyboard>/w \x01\n", "bad value '\\x01'"},
    // Bindings.
    {"bind SingleButtonStep 3000000000 <Keyboard>/space\n", "s.txt:1: bad binding index '3000000000'"},
    {"bind SingleButtonStep 1.5 <Keyboard>/space\n", "bad binding index '1.5'"},
    {"bind SingleButtonStep 99999 <Keyboard>/space\n", "bad binding index '99999' (a whole number from 0 to 9999)"},
    {"bind SingleButtonStep 0 <Keyboard>/nokey\n", "s.txt:1: unknown control path '<Keyboard>/nokey'"},
    {"bind SingleButtonStep 0 <Touchscreen>/press\n", "unknown control path '<Touchscreen>/press'"},
    {"bind SingleButtonStep 0 space\n", "unknown control path 'space'"},
    {"0 <Keyboard>/nokey 1\n", "s.txt:1: unknown control path '<Keyboard>/nokey'"},
    {"0 <Gamepad>/leftStick/up 1\n", "s.txt:1: no control '<Gamepad>/leftStick/up' to set"},
};
INSTANTIATE_TEST_SUITE_P(Faults, BadScripts, ::testing::ValuesIn(kBad));

TEST_F(InputScriptTest, PlaysIntoTheDevicesAndBindsTheWalkAction) {
  InputScript s = InputScript::Parse(
      "bind SingleButtonStep 0 <Keyboard>/space\n"
      "0.0 <Keyboard>/space 1\n"
      "0.1 <Gamepad>/leftTrigger 0.75\n"
      "0.1 <Gamepad>/leftStick 1,0\n"
      "0.2 <Keyboard>/space 0\n",
      "test");
  s.Install();
  engine::InputSystem& in = engine::InputSystem::Get();
  ASSERT_NE(in.CurrentKeyboard(), nullptr);
  ASSERT_NE(in.CurrentGamepad(), nullptr);
  auto feet = InputControllers::GetController<FeetController>("FeetController").FeetMap();
  feet.Enable();
  int started = 0, canceled = 0;
  feet.SingleButtonStep().started.Add(engine::HandlerKey::Tagged(this, &started), [&](const auto&) { ++started; });
  feet.SingleButtonStep().canceled.Add(engine::HandlerKey::Tagged(this, &canceled), [&](const auto&) { ++canceled; });

  EXPECT_EQ(s.QueueDue(0.0), 1);
  in.Update();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(s.QueueDue(0.05), 0);
  EXPECT_EQ(s.QueueDue(0.1), 2);
  in.Update();
  EXPECT_FLOAT_EQ(feet.MoveLeftVertically().ReadValue<float>(), 0.75f);
  EXPECT_FLOAT_EQ(feet.MoveLeftHorizontally().ReadValue<engine::Vec2>().x, 1.0f);  // past the dead zone
  EXPECT_EQ(s.QueueDue(1.0), 1);
  in.Update();
  EXPECT_EQ(canceled, 1);
  EXPECT_TRUE(s.Finished());
}

// The stored bindings are loaded again when a later scene's pointer wakes (the bare start
// reaches the game scene after the script is installed); the script's own still win.
TEST_F(InputScriptTest, AScriptsBindingOutlastsALaterLoadOfTheStoredBindings) {
  auto feet = InputControllers::GetController<FeetController>("FeetController").FeetMap();
  feet.SingleButtonStep().ApplyBindingOverride(0, "<Keyboard>/k");  // as the controls page stores it
  InputControllers::SaveBindingOverrides();
  InputScript s = InputScript::Parse("bind SingleButtonStep 0 <Keyboard>/b\n", "test");
  s.Install();
  EXPECT_EQ(feet.SingleButtonStep().Binding(0).EffectivePath(), "<Keyboard>/b");
  InputControllers::LoadBindingOverrides();
  EXPECT_EQ(feet.SingleButtonStep().Binding(0).EffectivePath(), "<Keyboard>/b");
  // A script without bindings leaves the stored ones as they load.
  InputScript::Parse("0.0 <Keyboard>/k 1\n", "test").Install();
  InputControllers::LoadBindingOverrides();
  EXPECT_EQ(feet.SingleButtonStep().Binding(0).EffectivePath(), "<Keyboard>/k");
}

// A script plays as a device does: a value beyond what a control holds reaches the
// game clamped to the control's range, as a broken device's would.
TEST_F(InputScriptTest, AValueBeyondAControlsRangeReachesTheGameClamped) {
  InputScript s = InputScript::Parse(
      "0 <Gamepad>/leftTrigger 3e38\n"
      "0 <Gamepad>/leftStick 5,-7\n",
      "test");
  s.Install();
  engine::InputSystem& in = engine::InputSystem::Get();
  auto feet = InputControllers::GetController<FeetController>("FeetController").FeetMap();
  feet.Enable();
  EXPECT_EQ(s.QueueDue(0.0), 2);
  in.Update();
  EXPECT_FLOAT_EQ(feet.MoveLeftVertically().ReadValue<float>(), 1.0f);
  const engine::Vec2 stick = feet.MoveLeftHorizontally().ReadValue<engine::Vec2>();
  EXPECT_LE(std::hypot(stick.x, stick.y), 1.0f + 1e-5f);
  EXPECT_GT(stick.x, 0.0f);
  EXPECT_LT(stick.y, 0.0f);
}

TEST_F(InputScriptTest, UnknownActionsAndBindingsFailAtInstallNamingTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"\nbind NoSuchAction 0 <Keyboard>/space\n", "t.txt:2: no action 'NoSuchAction'"},
      {"bind SingleButtonStep 7 <Keyboard>/space\n", "t.txt:1: no binding 7 on action 'SingleButtonStep' (it has "},
      {"bind SingleButtonStep 9999 <Keyboard>/space\n", "t.txt:1: no binding 9999 on action"},
  };
  for (const auto& c : cases) {
    try {
      InputScript::Parse(c.text, "t.txt").Install();
      ADD_FAILURE() << c.text << ": installed";
    } catch (const engine::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(InputScriptTest, AByteOrderMarkAndADerivedControlInABindingAreAccepted) {
  InputScript s = InputScript::Parse("\xEF\xBB\xBF" "bind SingleButtonStep 0 <Gamepad>/leftStick/up\n0 <Keyboard>/w 1\r\n", "t");
  ASSERT_EQ(s.Bindings().size(), 1u);
  EXPECT_EQ(s.Bindings()[0].action, "SingleButtonStep");
  ASSERT_EQ(s.Events().size(), 1u);
  EXPECT_EQ(s.Events()[0].path, "<Keyboard>/w");
}

// Only a regular file is read: a folder, a pipe with no writer or an endless device
// is refused at once rather than read as empty or forever.
TEST_F(InputScriptTest, OnlyARegularFileIsRead) {
  const std::string fifo = (TempDir() / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = (TempDir() / "big.txt").string();
  std::ofstream(big) << std::string(InputScript::kMaxBytes + 10, '#');
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {"", "the input script's file name is empty"},
      {TempDir().string(), "is a folder, not a regular file"},
      {fifo, "is a pipe, not a regular file"},
      {"/dev/zero", "'/dev/zero' is a device or other special file, not a regular file"},
      {(TempDir() / "missing.txt").string(), "No such file or directory"},
      {big, "big.txt: larger than 4 MiB"},
  };
  for (const auto& c : cases) {
    try {
      InputScript::Load(c.file);
      ADD_FAILURE() << c.file << ": loaded";
    } catch (const engine::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A headless run of a scene without a puppet reports zero travel and counts its steps.
TEST_F(InputScriptTest, TheRunReportOfASceneWithoutAPuppet) {
  std::filesystem::path file = TempDir() / "keys.txt";
  std::ofstream(file) << "0 <Keyboard>/w 1\n0.5 <Keyboard>/w 0\n";
  auto j = Report("Intro", 1, file.string());
  EXPECT_EQ(j["distance"], 0.0);
  EXPECT_EQ(j["failed"], false);
  EXPECT_EQ(j["terminations"], 0);
  EXPECT_EQ(j["frames"], 60);
  EXPECT_GT(j["steps"].get<int>(), 40);  // 50 a second once the clock runs
}

// The committed walking rhythm on the test scene, as `--report` prints it (frames of 1/60 s,
// physics at 0.02 s): the puppet keeps its feet for the 20 s and advances along its facing.
// (A bare start of "Game" is its menu; its simulation is walked through the desktop, in
// desktop_run_test.)
TEST_F(InputScriptTest, TheWalkingRhythmWalksThePuppetOfTheTestScene) {
  for (const char* scene : {"PuppetTest"}) {
    SCOPED_TRACE(scene);
    auto j = Report(scene, 20, engine::Assets::Path("input/walk-button.txt"));
    EXPECT_EQ(j["terminations"], 0);
    EXPECT_EQ(j["failed"], false);
    EXPECT_GE(j["forward"].get<double>(), 8.0);
  }
}

// Ctrl+Q ends a run from any scene, the intro's and the puppet's among them, and the run
// still reports.
TEST_F(InputScriptTest, CtrlQEndsTheRunInEveryScene) {
  std::filesystem::path file = TempDir() / "quit.txt";
  std::ofstream(file) << "0.5 <Keyboard>/leftCtrl 1\n0.5 <Keyboard>/q 1\n";
  for (const char* scene : {"Start", "Intro", "PuppetTest", "Game"}) {
    SCOPED_TRACE(scene);
    auto j = Report(scene, 10, file.string());
    EXPECT_NEAR(j["seconds"].get<double>(), 0.5, 0.05);
    engine::InputSystem::Get().Reset();  // the keys stay held on the keyboard of the run
    InputControllers::Reset();
  }
}

// A report is numbers or nothing: once the puppet's place is not a number, the run has no
// figures to print (the runner then exits non-zero).
TEST_F(InputScriptTest, APuppetWhosePlaceIsNotANumberHasNoFigures) {
  engine::SceneManager::LoadScene("PuppetTest");
  Frames(3);
  RunReport report;
  Frames(1);
  EXPECT_TRUE(report.Finite(0.1));
  auto found = engine::FindObjectsOfType<Varnholt::Strideon::Gameplay::GameAgentLocomotion>(true);
  ASSERT_FALSE(found.empty());
  found.front()->Hips->Body->SetPosition({NAN, 1, 0});
  EXPECT_FALSE(report.Finite(0.1));
  EXPECT_FALSE(report.Finite(NAN));
}

TEST_F(InputScriptTest, AScriptThatCannotBeReadEndsTheRun) {
  Options o;
  o.headless = true;
  o.scene = "Game";
  o.frames = 1;
  o.input = (TempDir() / "missing.txt").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(strideon::app::Run(o), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read the input script"), std::string::npos);
}

}  // namespace
}  // namespace strideon::app

namespace strideon::app {
namespace {

// An included script's lines come shifted by its time, bindings too; quit lines are
// events; bad include and quit lines fail naming their line; includes cannot nest without end.
TEST(InputScriptIncludes, IncludedLinesAreShiftedAndBadLinesFail) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("strideon-include-" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "sub" / "walk.txt") << "bind SingleButtonStep 0 <Keyboard>/space\n0.5 <Keyboard>/space 1\n1 <Keyboard>/space 0\n";
  std::ofstream(dir / "self.txt") << "include self.txt 1\n";
  std::ofstream(dir / "main.txt") << "0.2 <Keyboard>/w 1\ninclude sub/walk.txt 6\n9 quit\n";
  const InputScript s = InputScript::Load((dir / "main.txt").string());
  ASSERT_EQ(s.Events().size(), 4u);
  EXPECT_DOUBLE_EQ(s.Events()[0].time, 0.2);
  EXPECT_DOUBLE_EQ(s.Events()[1].time, 6.5);
  EXPECT_DOUBLE_EQ(s.Events()[2].time, 7.0);
  EXPECT_TRUE(s.Events()[3].quit);
  EXPECT_DOUBLE_EQ(s.Events()[3].time, 9.0);
  ASSERT_EQ(s.Bindings().size(), 1u);
  EXPECT_EQ(s.Bindings()[0].path, "<Keyboard>/space");

  struct Case {
    std::string text;
    std::string fault;
  } cases[] = {
      {"include sub/walk.txt\n", "expected 'include FILE AT'"},
      {"include sub/walk.txt -1\n", "times start at 0"},
      {"include nothing-here.txt 1\n", "cannot read the input script"},
      {"include sub 1\n", "a folder"},
      {"include self.txt 0\n", "nest deeper than 4"},
      {"repeat 1 2\ninclude sub/walk.txt 1\nend\n", "an include inside a repeat"},
      {"quit\n", "expected"},
      {"x quit\n", "bad time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      InputScript::Parse(c.text, "case.txt", InputScript::kMaxEvents, dir.string());
      ADD_FAILURE() << "no fault";
    } catch (const engine::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("case.txt:"), std::string::npos) << e.what();
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace strideon::app
