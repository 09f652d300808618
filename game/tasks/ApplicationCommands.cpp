/*
 * Carries out requests from interface controls: opening an address, switching to a listed scene,
 * and quitting. Scene names are checked against the build list before the scene manager sees them,
 * while the other two requests go straight to the engine. Quit is also registered by name with the
 * UI during static initialisation.
 */
#include "game/tasks/ApplicationCommands.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/ui/UiEvent.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::ApplicationCommands, "ApplicationCommands");

namespace Varnholt::Strideon::Snippets {

bool ApplicationCommands::OpenURL(const std::string& address) { return engine::UrlOpener::Open(address); }

bool ApplicationCommands::LoadScene(const std::string& sceneName) {
  // The list is fetched again on each call; if that throws, the request is refused with a warning
  // and the open scenes stay.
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

void ApplicationCommands::Quit() { engine::Engine::Get().Quit(); }

}  // namespace Varnholt::Strideon::Snippets

namespace Varnholt::Strideon::Snippets {
namespace {
// Quit as interface controls call it.
struct ApplicationCommandsMethods {
  ApplicationCommandsMethods() {
    // The cast is unchecked, so the component handed over must be an ApplicationCommands.
    engine::ui::UiMethods::Register("ApplicationCommands", "Quit", [](engine::Component& c, const engine::ui::EventArg&) {
      static_cast<ApplicationCommands&>(c).Quit();
    });
  }
} gApplicationCommandsMethods;
}  // namespace
}  // namespace Varnholt::Strideon::Snippets
