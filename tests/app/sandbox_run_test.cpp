// The sandbox's scripted drag as a player would run it:
//   build/strideon --headless --scene Sandbox --seconds 6 --input assets/input/sandbox-drag.txt --report
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "game/sandbox/DragRigidbody.h"
#include "tests/support/RunFixture.h"

namespace strideon::app {
namespace {

using engine::Vec2;
using Varnholt::Strideon::Snippets::DragRigidbody;

class SandboxRun : public engine::test::RunFixture {};

// The mouse positions of the script, in order.
std::vector<Vec2> MousePath(const std::string& file) {
  // A script that cannot be opened yields an empty path, which the caller has to check before it
  // takes the first or last point.
  std::ifstream in(file);
  std::vector<Vec2> path;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string time, control, value;
    // Lines with fewer than three words and lines for other controls are skipped. "1.0
    // <Mouse>/position 640,360" passes and is split at its comma into the point (640, 360).
    if (!(words >> time >> control >> value) || control != "<Mouse>/position") continue;
    const auto comma = value.find(',');
    path.emplace_back(std::stof(value.substr(0, comma)), std::stof(value.substr(comma + 1)));
  }
  return path;
}

TEST_F(SandboxRun, TheScriptedDragGrabsOnceAndMovesThePinAlongTheSweep) {
  const std::string script = engine::Assets::Path("input/sandbox-drag.txt");
  const std::vector<Vec2> path = MousePath(script);
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(path.back().x - path.front().x, 300, 0.5f);

  // The sweep's length at the grab distance, from the scene's own camera.
  engine::SceneManager::LoadScene("Sandbox");
  Frames(2);
  // The drag tool supplies the camera and the layers for the ray below, so the expected length is
  // measured through the objects the scene itself uses.
  auto tools = engine::FindObjectsOfType<DragRigidbody>();
  ASSERT_EQ(tools.size(), 1u);
  engine::Camera* cam = tools[0]->Cam.Get();
  const engine::Ray first = cam->ScreenPointToRay(path.front()), last = cam->ScreenPointToRay(path.back());
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(first.origin, first.direction, hit, engine::Physics::Infinity, tools[0]->Layers));
  ASSERT_NE(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.rigidbody->Mass(), 5.0f, 1e-4f) << "the script presses on the 5 kg crate";
  // Arc length is radius times angle: the hit distance is the radius, and the angle comes from the
  // dot product, which is a cosine only for unit vectors. At 5 m, a turn of 0.2 rad would give a
  // sweep of 1 m.
  const float sweep =
      hit.distance * std::acos(glm::dot(glm::normalize(first.direction), glm::normalize(last.direction)));
  // The measuring scene goes before the real run starts. From here on only the number in sweep and
  // the script's path are used, not the camera, tool or hit from that scene.
  engine::Engine::Get().Reset();

  Options o;
  o.headless = true;
  o.scene = "Sandbox";
  o.seconds = 6;
  o.input = script;
  o.report = true;
  // The whole of standard output is parsed as one JSON document below, so error text is captured
  // apart from it and shown if the run fails.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int rc = strideon::app::Run(o);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_EQ(rc, 0) << errors;
  const nlohmann::json report = nlohmann::json::parse(out);
  EXPECT_EQ(report["grabs"].get<int>(), 1) << out;
  EXPECT_NEAR(report["dragTravel"].get<float>(), sweep, 0.1f * sweep) << out;
  EXPECT_LT(report["maxBodySpeed"].get<float>(), 20.0f) << out;
  EXPECT_TRUE(report["finite"].get<bool>());
}

TEST_F(SandboxRun, ScenesWithoutTheDragToolHaveNoSandboxFields) {
  Options o;
  o.headless = true;
  o.scene = "SandboxFreeMove";
  o.seconds = 1;
  o.report = true;
  testing::internal::CaptureStdout();
  ASSERT_EQ(strideon::app::Run(o), 0);
  const nlohmann::json report = nlohmann::json::parse(testing::internal::GetCapturedStdout());
  // Asking with contains matters on a const report, where indexing a missing key is not allowed.
  EXPECT_FALSE(report.contains("grabs"));
}

}  // namespace
}  // namespace strideon::app
