// Authoring command: writes the thrown cube's template and the scene of the menu's
// self-walking puppet.
//
//   build/author_menu [--description FILE]
//
// Writes assets/templates/Cube.json and assets/scenes/Menu.json from the puppet's skeleton
// description (default assets/puppet/Puppet.skeleton.json).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "game/puppet/authoring/MenuAuthoring.h"

namespace {

// Whole file or nothing: written beside the target, then renamed over it.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::path tmp = path + ".tmp";
  {
    std::ofstream f(tmp);
    if (!f) throw engine::Error(path + ": cannot be written");
    f << text << "\n";
    if (!f) throw engine::Error(path + ": cannot be written");
  }
  std::filesystem::rename(tmp, path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string description = engine::Assets::Path("puppet/Puppet.skeleton.json");
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--description" && i + 1 < argc) {
      description = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: author_menu [--description FILE]\n");
      return 0;
    } else {
      std::fprintf(stderr, "author_menu: unknown argument '%s'\n", a.c_str());
      return 2;
    }
  }
  try {
    engine::Engine::Get().SetHeadless(true);
    const std::string cube = engine::Assets::Path(engine::Assets::TemplatePath("Cube"));
    WriteFile(cube, Varnholt::Strideon::Authoring::AuthorCubeTemplate());
    std::printf("author_menu: wrote %s\n", cube.c_str());
    const std::string menu = engine::Assets::Path(engine::Assets::ScenePath("Menu"));
    WriteFile(menu, Varnholt::Strideon::Authoring::AuthorMenuScene(description));
    std::printf("author_menu: wrote %s\n", menu.c_str());
    engine::Engine::Get().Reset();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "author_menu: %s\n", e.what());
    return 1;
  }
}
