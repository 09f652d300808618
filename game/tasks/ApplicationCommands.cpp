#include "game/tasks/ApplicationCommands.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::ApplicationCommands, "ApplicationCommands");

namespace Varnholt::Strideon::Snippets {

bool ApplicationCommands::OpenURL(const std::string& address) { return engine::UrlOpener::Open(address); }

bool ApplicationCommands::LoadScene(const std::string& sceneName) {
  std::vector<std::string> scenes;
  try {
    scenes = engine::Assets::BuildScenes();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("no scene list to load from: ") + e.what());
    return false;
  }
  if (std::find(scenes.begin(), scenes.end(), sceneName) == scenes.end()) {
    engine::Log::Warning("not loading '" + sceneName + "': it is not a scene of the build list");
    return false;
  }
  engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
  return true;
}

void ApplicationCommands::Quit() { engine::Runtime::Quit(); }

}  // namespace Varnholt::Strideon::Snippets
