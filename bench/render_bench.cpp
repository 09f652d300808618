// Frame time of the forward renderer on Mesa's software rasteriser: 200 lit
// boxes on a plane under the sun, at 1280x720, multisampled as by default
// unless a name says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"

namespace {

using namespace engine;

// Builds a window, renderer and fixed scene, draws untimed warm-up frames, then times whole frames
// until their drawing is done. The default for antiAliasing is read from a fresh RenderSettings,
// so it follows the renderer's own default.
void LitBoxes(benchmark::State& state, bool shadows, int antiAliasing = RenderSettings{}.antiAliasing) {
  // Software rendering everywhere, so numbers compare across machines.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // The final 0 keeps a driver already set in the environment, whereas the line above overwrites.
  // Both must run before the window is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSettings ws;
  ws.width = 1280;
  ws.height = 720;
  ws.hidden = true;
  ws.vsync = false;
  std::string error;
  auto window = Window::Create(ws, &error);
  if (!window) {
    // SkipWithError does not leave the function, so the return is needed.
    state.SkipWithError(("no OpenGL 3.3 context: " + error).c_str());
    return;
  }
  {
    // The inner block destroys the renderer while its window still exists.
    GlRenderer renderer(*window);
    renderer.settings.shadows = shadows;
    renderer.settings.antiAliasing = antiAliasing;
    auto box = primitives::Box();
    auto plane = primitives::Plane(60);
    auto ground = Material::Create("Standard");
    ground->SetMainColor({0.7f, 0.7f, 0.7f, 1});
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 4; ++i) {
      mats.push_back(Material::Create("Standard"));
      mats.back()->SetMainColor({0.3f + 0.2f * i, 0.8f - 0.15f * i, 0.4f, 1});
    }
    RenderScene scene;
    // Items hold raw pointers, so the meshes and materials must outlive the scene's use.
    scene.items.push_back({plane.get(), ground.get(), glm::mat4(1)});
    for (int i = 0; i < 200; ++i) {
      // Twenty columns by ten rows: i = 199 gives x = 19, z = 9, placed at (15.2, 0.9, 14.4).
      int x = i % 20, z = i / 20;
      glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3((x - 9.5f) * 1.6f, 0.5f + (i % 3) * 0.4f, z * 1.6f));
      m = glm::rotate(m, glm::radians(float(i * 17 % 90)), glm::vec3(0, 1, 0));
      scene.items.push_back({box.get(), mats[i % 4].get(), m});
    }
    SunLight sun;
    sun.direction = glm::normalize(glm::vec3(0.4f, -1, 0.5f));
    scene.sun = sun;
    CameraView cam;
    // Looking down at the middle of the grid so the boxes fill the picture.
    cam.position = {0, 12, -6};
    // From height 12, a 42 degree pitch meets the ground about 13.3 ahead, at z = 7.3; the grid's
    // middle is 7.2.
    cam.rotation = glm::angleAxis(glm::radians(42.0f), glm::vec3(1, 0, 0));
    for (int warm = 0; warm < 3; ++warm) renderer.Render(scene, {&cam});
    // Drains the warm-up work so it isn't charged to the first timed frame.
    renderer.Finish();
    for (auto _ : state) {
      renderer.Render(scene, {&cam});
      renderer.Present();
      // GL may queue commands, so without this wait the loop could time submission alone.
      renderer.Finish();
    }
    state.counters["draws"] = renderer.Stats().drawCalls;
    state.counters["shadowDraws"] = renderer.Stats().shadowDraws;
    state.SetLabel(renderer.DeviceDescription());
  }
}

void RenderLitBoxes200(benchmark::State& state) { LitBoxes(state, true); }
void RenderLitBoxes200NoShadows(benchmark::State& state) { LitBoxes(state, false); }
void RenderLitBoxes200NoAntiAliasing(benchmark::State& state) { LitBoxes(state, true, 0); }

// Wall time counts rasterising done on Mesa's worker threads, which the main thread's CPU time
// would miss.
BENCHMARK(RenderLitBoxes200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderLitBoxes200NoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderLitBoxes200NoAntiAliasing)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
