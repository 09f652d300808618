// Authoring command: writes the templates of the touch controls and the controls page,
// and the scene "TouchLab" (the three joystick kinds and key emulators).
//
//   build/author_touch
//
// Writes assets/templates/TouchControls.json, assets/templates/ControlsPage.json and
// assets/scenes/TouchLab.json. The scenes that run the player's puppet carry the same
// controls; build/author_puppet and build/author_game write those.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"
#include "game/input/authoring/TouchAuthoring.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: author_touch\n");
    return std::string(argv[1]) == "--help" ? 0 : 2;
  }
  try {
    engine::Engine::Get().SetHeadless(true);
    using namespace Varnholt::Strideon::Authoring;
    for (const auto& [name, text] : AuthorTouchTemplates()) {
      const std::string file = engine::Assets::Path(engine::Assets::TemplatePath(name));
      WriteAuthoredFile(file, text);
      std::printf("author_touch: wrote %s\n", file.c_str());
    }
    const std::string lab = engine::Assets::Path(engine::Assets::ScenePath("TouchLab"));
    WriteAuthoredFile(lab, AuthorTouchLab());
    std::printf("author_touch: wrote %s\n", lab.c_str());
    engine::Engine::Get().Reset();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "author_touch: %s\n", e.what());
    return 1;
  }
}
