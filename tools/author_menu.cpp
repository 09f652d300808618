// Authoring command: writes the thrown cube's template, the scene of the menu's self-walking
// puppet and the stepping-walker bench's test scene.
//
//   build/author_menu [--description FILE]
//
// Writes assets/templates/Cube.json, assets/scenes/Menu.json and assets/scenes/BalanceTest.json from the puppet's skeleton
// description (default assets/puppet/Puppet.skeleton.json).
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"
#include "game/puppet/authoring/MenuAuthoring.h"

int main(int argc, char** argv) {
  std::string description = engine::Assets::Path("puppet/Puppet.skeleton.json");
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The value is consumed by the extra ++i, so the loop does not read it as an option. Without a
    // value the option is reported as unknown.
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
    // Each of the three files is written as soon as its text is ready. If a later one throws, the
    // earlier ones are already replaced and the command returns 1. The cube does not depend on the
    // description.
    Varnholt::Strideon::Authoring::WriteAuthoredFile(cube, Varnholt::Strideon::Authoring::AuthorCubeTemplate());
    std::printf("author_menu: wrote %s\n", cube.c_str());
    const std::string menu = engine::Assets::Path(engine::Assets::ScenePath("Menu"));
    // The description is first used here, so a failure over it comes after the cube's template has
    // been written.
    Varnholt::Strideon::Authoring::WriteAuthoredFile(menu, Varnholt::Strideon::Authoring::AuthorMenuScene(description));
    std::printf("author_menu: wrote %s\n", menu.c_str());
    const std::string bench = engine::Assets::Path(engine::Assets::ScenePath("BalanceTest"));
    // Built from the same description as the menu scene, so one --description changes both.
    Varnholt::Strideon::Authoring::WriteAuthoredFile(bench, Varnholt::Strideon::Authoring::AuthorBalanceScene(description));
    std::printf("author_menu: wrote %s\n", bench.c_str());
    // Runs after the last write only; the catch returns without it.
    engine::Engine::Get().Reset();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "author_menu: %s\n", e.what());
    return 1;
  }
}
