#include "app/Runner.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"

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

  long frames = options.frames;
  if (options.seconds >= 0) frames = static_cast<long>(std::ceil(options.seconds / kHeadlessFrameTime - 1e-9));
  for (long i = 0; (frames < 0 || i < frames) && !eng.QuitRequested(); ++i) eng.RunFrame(kHeadlessFrameTime);

  engine::Preferences::Save();
  if (options.report) std::printf("{\"frames\": %ld}\n", frames < 0 ? 0 : frames);
  eng.Reset();
  return 0;
}

}  // namespace strideon::app
