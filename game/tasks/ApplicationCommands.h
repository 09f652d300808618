#pragma once
// Application-level commands for the scenes' interface controls: open a web address (http
// and https only, through the platform's opener, never headless), load a scene of the
// build list in place of all open scenes, quit (the engine's quit request, exit code 0).
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Snippets {

class ApplicationCommands : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ApplicationCommands")

  // False when the address was refused or could not be opened.
  bool OpenURL(const std::string& address);
  // False (logged) for a name outside assets/scenes/build.json.
  bool LoadScene(const std::string& sceneName);
  void Quit();
};

}  // namespace Varnholt::Strideon::Snippets
