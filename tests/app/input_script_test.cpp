// Input scripts: parsing, faults by line, playback into injected device states, and the
// run report of a headless run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/Runner.h"
#include "engine/input/Input.h"
#include "game/input/FeetController.h"
#include "game/input/InputControllers.h"
#include "tests/support/EngineFixture.h"

namespace strideon::app {
namespace {

using Varnholt::Strideon::Gameplay::Controls::FeetController;
using Varnholt::Strideon::Gameplay::Controls::InputControllers;

class InputScriptTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::InputSystem::Get().Reset();
    InputControllers::Reset();
  }
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    InputControllers::Reset();
    EngineFixture::TearDown();
  }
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
  const char* text;
  const char* message;
};

class BadScripts : public InputScriptTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(BadScripts, NameTheLine) {
  try {
    InputScript::Parse(GetParam().text, "s.txt");
    FAIL() << "parsed";
  } catch (const engine::Error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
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

TEST_F(InputScriptTest, UnknownActionsAndControlsFailAtInstall) {
  EXPECT_THROW(InputScript::Parse("bind NoSuchAction 0 <Keyboard>/space\n", "t").Install(), engine::Error);
  EXPECT_THROW(InputScript::Parse("bind SingleButtonStep 7 <Keyboard>/space\n", "t").Install(), engine::Error);
  EXPECT_THROW(InputScript::Parse("0 <Keyboard>/nokey 1\n", "t").Install(), engine::Error);
  EXPECT_THROW(InputScript::Parse("0 <Gamepad>/leftStick/up 1\n", "t").Install(), engine::Error);  // derived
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

// The committed walking rhythm on the test scene and on "Game" (where a bare start leads),
// as `--report` prints it (frames of 1/60 s, physics at 0.02 s): the puppet keeps its feet
// for the 20 s and advances along its facing.
TEST_F(InputScriptTest, TheWalkingRhythmWalksThePuppetOfTheTestScene) {
  for (const char* scene : {"PuppetTest", "Game"}) {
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
