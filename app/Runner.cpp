#include "app/Runner.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "app/InputScript.h"
#include "app/RunReport.h"

namespace strideon::app {

int Run(const Options& options) {
  engine::Log::OpenFile();
  auto& eng = engine::Engine::Get();
  bool headless = options.headless;
  if (!headless) {
    std::fprintf(stderr, "strideon: no renderer exists yet; running headless (use --headless to say so)\n");
    headless = true;
  }
  eng.SetHeadless(headless);

  std::unique_ptr<InputScript> script;
  if (!options.input.empty()) {
    try {
      script = std::make_unique<InputScript>(InputScript::Load(options.input));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "strideon: %s\n", e.what());
      return 1;
    }
  }

  std::string scene = options.scene;
  if (scene.empty()) {
    auto list = engine::Assets::BuildScenes();
    if (list.empty()) {
      std::fprintf(stderr, "strideon: no scenes in %s\n", engine::Assets::Path("scenes/build.json").c_str());
      return 1;
    }
    scene = list.front();
  }
  try {
    engine::SceneManager::LoadScene(scene);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strideon: cannot load scene '%s': %s\n", scene.c_str(), e.what());
    return 1;
  }

  // Input is updated at the start of every frame; a script's events due by then go first.
  engine::InputFrameSystem::Ensure();
  if (script) {
    try {
      script->Install();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "strideon: %s\n", e.what());
      eng.Reset();
      return 1;
    }
  }
  std::unique_ptr<RunReport> report;
  if (options.report) report = std::make_unique<RunReport>();

  long frames = options.frames;
  if (options.seconds >= 0) frames = static_cast<long>(std::ceil(options.seconds / kHeadlessFrameTime - 1e-9));
  long ran = 0;
  for (; (frames < 0 || ran < frames) && !eng.QuitRequested(); ++ran) {
    if (script) script->QueueDue(ran * static_cast<double>(kHeadlessFrameTime));
    eng.RunFrame(kHeadlessFrameTime);
    if (report) report->AfterFrame((ran + 1) * static_cast<double>(kHeadlessFrameTime));
  }

  engine::Preferences::Save();
  if (report) std::printf("%s\n", report->Json(ran, ran * static_cast<double>(kHeadlessFrameTime)).c_str());
  report.reset();
  eng.Reset();
  return 0;
}

}  // namespace strideon::app
