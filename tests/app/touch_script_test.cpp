// Touch lines of input scripts, the walk rhythm tapped on the walk button, and bindings
// made on the controls page that last across a restart.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/Runner.h"
#include "engine/core/Executable.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/Clock.h"
#include "game/input/ControlsPageOpener.h"
#include "game/input/ControlsSettings.h"
#include "game/input/InputControllers.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/RunFixture.h"

namespace strideon::app {
namespace {


class TouchScriptTest : public engine::test::RunFixture {};

// One faulty script and the text its error must contain. The message is searched for as a
// substring, so a row may leave out the "t.txt:1:" prefix when only the complaint matters.
struct BadTouch {
  const char* text;
  const char* message;
};

class BadTouchLines : public TouchScriptTest, public ::testing::WithParamInterface<BadTouch> {};

TEST_P(BadTouchLines, NameTheLine) {
  try {
    // The second argument is the name the errors quote, hence "t.txt" in the table. Only
    // engine::Error is caught below, so a parse that throws another type fails the test as well.
    InputScript::Parse(GetParam().text, "t.txt");
    FAIL() << "parsed";
  } catch (const engine::Error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The lift rows show that lifts are checked in order of time, not of lines: in "2 touch 1 10,10"
// followed by "1 touch 1 up" the finger goes down a second after its lift, and the error names the
// lift's line. The last row shows that a finger once lifted cannot be lifted again.
const BadTouch kBadTouches[] = {
    {"0 touch x 10,10\n", "t.txt:1: bad touch id 'x'"},
    {"0 touch -1 10,10\n", "t.txt:1: bad touch id '-1'"},
    {"0 touch 99999999 10,10\n", "bad touch id '99999999'"},
    {"0 touch 1.5 10,10\n", "bad touch id '1.5'"},
    {"0 touch 1 10\n", "t.txt:1: bad touch position '10'"},
    {"0 touch 1 10,z\n", "bad touch position '10,z'"},
    {"0 touch 1 -1,10\n", "bad touch position '-1,10'"},
    {"0 touch 1 1281,10\n", "bad touch position '1281,10'"},
    {"0 touch 1 10,721\n", "bad touch position '10,721'"},
    {"0 touch 1 nan,10\n", "bad touch position 'nan,10'"},
    {"0 touch 1 down\n", "bad touch position 'down'"},
    {"x touch 1 10,10\n", "t.txt:1: bad time 'x'"},
    {"0 touch 1 10,10\n1 touch 2 up\n", "t.txt:2: lifting finger 2, which is not down"},
    {"2 touch 1 10,10\n1 touch 1 up\n", "t.txt:2: lifting finger 1"},
    {"0 touch 1 10,10\n1 touch 1 up\n2 touch 1 up\n", "t.txt:3: lifting finger 1"},
};
INSTANTIATE_TEST_SUITE_P(Faults, BadTouchLines, ::testing::ValuesIn(kBadTouches));

TEST_F(TouchScriptTest, FingersGoDownMoveAndLiftAndThoseBeyondTheSlotsAreIgnored) {
  std::string text;
  // Ids 0 to 10 give eleven fingers at the same moment, one more than the ten the test expects to
  // be held. Finger 3, for example, starts at 30,5.
  for (int id = 0; id < 11; ++id) text += "0 touch " + std::to_string(id) + " " + std::to_string(10 * id) + ",5\n";
  text += "0.5 touch 3 200,300\n1 touch 10 up\n1 touch 3 up\n";
  InputScript s = InputScript::Parse(text, "t.txt");
  s.Install();
  engine::InputSystem& in = engine::InputSystem::Get();
  engine::Touchscreen* touch = in.CurrentTouchscreen();
  ASSERT_NE(touch, nullptr) << "naming touch adds a touchscreen";
  auto inProgress = [&] {
    int n = 0;
    for (const auto& t : touch->Touches()) n += t.InProgress();
    return n;
  };
  // QueueDue only queues the events due by the given time; Update applies them to the touchscreen.
  // Each step needs both, in this order, before positions and phases are read.
  s.QueueDue(0);
  in.Update();
  EXPECT_EQ(inProgress(), 10);
  s.QueueDue(0.5);
  in.Update();
  EXPECT_EQ(touch->Touch(3).position, engine::Vec2(200, 300));
  EXPECT_EQ(touch->Touch(3).phase, engine::TouchPhase::Moved);
  s.QueueDue(1);  // finger 10 never had a slot: its lift is ignored too
  in.Update();
  EXPECT_EQ(touch->Touch(3).phase, engine::TouchPhase::Ended);
  // Of the ten held fingers only finger 3 has lifted, which leaves nine.
  EXPECT_EQ(inProgress(), 9);
}

// The walk rhythm tapped on the walk button, as `--report` prints it.
TEST_F(TouchScriptTest, TappingTheWalkButtonWalksThePuppet) {
  Options o;
  o.headless = true;
  o.scene = "PuppetTest";
  o.seconds = 20;
  o.input = engine::Assets::Path("input/touch-walk.txt");
  o.report = true;
  // Capturing has to begin before the run, because the report goes to stdout and is parsed from
  // there as a whole.
  testing::internal::CaptureStdout();
  EXPECT_EQ(strideon::app::Run(o), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  std::printf("touch walk: %s", out.c_str());
  auto j = nlohmann::json::parse(out);
  EXPECT_EQ(j["terminations"], 0);
  EXPECT_EQ(j["failed"], false);
  EXPECT_GE(j["forward"].get<double>(), 8.0);
}

// The game built beside this test, run headless with the config and data folders given.
int RunGame(const std::string& args, const std::filesystem::path& home, std::string& out) {
  // The XDG variables send the child's settings and saves below home, so two calls with the same
  // home see each other's files. Without the display variables the child does not pick up the
  // desktop session of whoever runs the tests. Its stderr is merged into the pipe, so the output
  // may hold more than the report.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME=" +
                          (home / "config").string() + " XDG_DATA_HOME=" + (home / "data").string() + " " +
                          (engine::ExecutableDir() / "strideon").string() + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  // A result of -1 means that the pipe could not be opened or that the child did not exit
  // normally, for example when a signal ended it.
  if (!p) return -1;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // pclose waits for the child and gives a wait status, not an exit code, so the code has to be
  // unpacked from it.
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The midpoint of two opposite corners: (100,40) and (300,80) give (200,60). The transform must
// really be a RectTransform, as the cast is unchecked.
engine::Vec2 Centre(engine::Transform& t) {
  auto c = static_cast<engine::ui::RectTransform&>(t).WorldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// Writes a point as the script's "x,y", cutting fractions off: (200.7, 60.5) becomes "200,60".
std::string Point(engine::Vec2 p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }

// Where the first run clicks: the walk action's row, the first row's rebind button of its
// popup, the popup's Close button; read from the scene as authored.
struct Clicks {
  engine::Vec2 row, rebind, close;
};

// Opens the same page in this process to learn where the child has to click. It leaves the scene
// loaded, so the caller resets the engine afterwards.
Clicks FindClicks() {
  using namespace Varnholt::Strideon::Gameplay::Controls;
  Varnholt::Strideon::Systems::Clock::ResetForTests();
  engine::SceneManager::LoadScene("PuppetTest");
  auto* opener = engine::FindObjectOfType<ControlsPageOpener>();
  opener->Open();
  engine::ui::Canvas::UpdateAll();
  auto* page = opener->Page->GetComponent<ControlsSettings>();
  Clicks c{};
  for (auto& row : page->RebindButtons)
    if (row.Action == "FeetController/SingleButtonStep") {
      // The row's centre is taken before the press, which brings up the popup that the other two
      // points are read from.
      c.row = Centre(row.Button->GetTransform());
      row.Button->Press();
    }
  // The canvases are updated again so that the popup's corners are current when they are read.
  engine::ui::Canvas::UpdateAll();
  c.rebind = Centre(page->Rows().at(0)->RebindButtons.at(0)->GetTransform());
  c.close = Centre(opener->PopupCloseButton->GetTransform());
  return c;
}

TEST_F(TouchScriptTest, AWalkKeyChosenOnTheControlsPageLastsAcrossARestart) {
  const Clicks at = FindClicks();
  // The points are plain values and outlive the scene they came from.
  engine::Engine::Get().Reset();
  const std::filesystem::path home = TempDir() / "home";
  // First run: F1, the walk row, binding 0's button, K, Close.
  std::ofstream(TempDir() / "rebind.txt") << "0.5 <Keyboard>/f1 1\n0.6 <Keyboard>/f1 0\n"
                                          << "1.0 <Mouse>/position " << Point(at.row) << "\n1.1 <Mouse>/leftButton 1\n1.2 <Mouse>/leftButton 0\n"
                                          << "1.5 <Mouse>/position " << Point(at.rebind) << "\n1.6 <Mouse>/leftButton 1\n1.7 <Mouse>/leftButton 0\n"
                                          << "2.0 <Keyboard>/k 1\n2.1 <Keyboard>/k 0\n"
                                          << "3.0 <Mouse>/position " << Point(at.close) << "\n3.1 <Mouse>/leftButton 1\n3.2 <Mouse>/leftButton 0\n";
  std::string out;
  // The stream above is a temporary, destroyed at the end of its statement, so the script is
  // complete on disk before the child reads it. The last click ends at 3.2 s, inside the 4 s run.
  ASSERT_EQ(RunGame("--headless --scene PuppetTest --seconds 4 --input " + (TempDir() / "rebind.txt").string(), home, out), 0)
      << out;
  // Second run: the walk rhythm on K with no bind line.
  std::ofstream(TempDir() / "walk-k.txt") << "repeat 0.5 40\n0.0 <Keyboard>/k 1\n0.3 <Keyboard>/k 0\nend\n";
  // RunGame appends, so the first run's output has to go before the report is looked for.
  out.clear();
  // Forty repeats of 0.5 s fill the 20 s run. The same home is passed again, and only the binding
  // kept there can make K walk.
  ASSERT_EQ(RunGame("--headless --scene PuppetTest --seconds 20 --report --input " + (TempDir() / "walk-k.txt").string(),
                    home, out),
            0)
      << out;
  std::printf("after the restart: %s", out.c_str());
  // Skips whatever was printed before the report's opening brace.
  auto j = nlohmann::json::parse(out.substr(out.find('{')));
  EXPECT_EQ(j["terminations"], 0);
  EXPECT_GE(j["forward"].get<double>(), 8.0);
}

}  // namespace
}  // namespace strideon::app
