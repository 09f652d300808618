// Authoring command: the blood templates and the damage test scene.
//
//   build/author_damage [--description FILE] [--break-force NEWTONS]
//
// Writes assets/templates/Blood.json, assets/templates/BloodOneShot.json and
// assets/scenes/DamageTest.json (the puppet of FILE, default
// assets/puppet/Puppet.skeleton.json, on a ledge above a drop with a heavy box over it).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"
#include "game/puppet/authoring/DamageAuthoring.h"

namespace {

void Usage() {
  std::printf(
      "usage: author_damage [--description FILE] [--break-force NEWTONS]\n"
      "  Writes the blood templates (assets/templates/Blood.json, BloodOneShot.json) and the\n"
      "  scene DamageTest (assets/scenes/DamageTest.json) with the puppet of FILE (default\n"
      "  assets/puppet/Puppet.skeleton.json) and its joints breaking at NEWTONS (default %.0f).\n",
      Varnholt::Strideon::Authoring::kDamageTestBreakForce);
}

}  // namespace

int main(int argc, char** argv) {
  namespace A = Varnholt::Strideon::Authoring;
  std::string description = engine::Assets::Path("puppet/Puppet.skeleton.json");
  float breakForce = A::kDamageTestBreakForce;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last, without its value, fails this test and ends up in the unknown-argument
    // branch with exit code 2.
    if (a == "--description" && i + 1 < argc) {
      description = argv[++i];
    } else if (a == "--break-force" && i + 1 < argc) {
      char* end = nullptr;
      breakForce = std::strtof(argv[++i], &end);
      // strtof leaves end at the first character it could not use, so "500N" is refused for its
      // trailing text. Writing !(x > 0) instead of x <= 0 also refuses NaN, and an empty value
      // parses to 0 and is refused here as well.
      if (!end || *end || !(breakForce > 0)) {
        std::fprintf(stderr, "author_damage: --break-force takes a positive number of newtons\n");
        return 2;
      }
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "author_damage: unknown argument '%s'\n", a.c_str());
      Usage();
      return 2;
    }
  }
  try {
    // Headless mode is set before any authoring call, since this command opens no window.
    engine::Engine::Get().SetHeadless(true);
    // All three texts are made while this array is initialised, before the first write. A throw
    // from any of them, for example over a bad description, therefore leaves the existing files as
    // they were.
    const std::pair<std::string, std::string> files[] = {
        {engine::Assets::TemplatePath("Blood"), A::AuthorBloodTemplate(false)},
        {engine::Assets::TemplatePath("BloodOneShot"), A::AuthorBloodTemplate(true)},
        {engine::Assets::ScenePath("DamageTest"), A::AuthorDamageTestScene(description, breakForce)},
    };
    for (const auto& [rel, text] : files) {
      const std::string path = engine::Assets::Path(rel);
      A::WriteAuthoredFile(path, text);
      std::printf("author_damage: wrote %s\n", path.c_str());
    }
    // Reached only once every file is written; a throw skips it and goes straight to the catch.
    engine::Engine::Get().Reset();
    return 0;
  } catch (const std::exception& e) {
    // Exit code 1 means the authoring or writing failed, 2 a wrong command line.
    std::fprintf(stderr, "author_damage: %s\n", e.what());
    return 1;
  }
}
