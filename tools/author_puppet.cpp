// Authoring command: builds a puppet from its skeleton description, runs its set-up
// (body parts, joint mappings) and writes it as a template.
//
//   build/author_puppet [--description FILE] [--out FILE] [--scene FILE]
//
// Defaults: assets/puppet/Puppet.skeleton.json -> the parts' meshes under
// assets/puppet/meshes/, assets/templates/Puppet.json, and the test scene with the
// puppet on a floor -> assets/scenes/PuppetTest.json.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "game/core/AuthoredFile.h"
#include "game/puppet/authoring/PuppetAuthoring.h"

namespace {

void Usage() {
  std::printf(
      "usage: author_puppet [--description FILE] [--out FILE] [--scene FILE]\n"
      "  Builds the puppet described by FILE (default assets/puppet/Puppet.skeleton.json),\n"
      "  writes its template (default assets/templates/<name>.json) and the test scene\n"
      "  with the puppet on a floor (default assets/scenes/PuppetTest.json).\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string description = engine::Assets::Path("puppet/Puppet.skeleton.json");
  // Stays empty unless --out is given, because the default file name needs the template's name,
  // known only after it is built.
  std::string out;
  std::string scene = engine::Assets::Path(engine::Assets::ScenePath("PuppetTest"));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The three options share one branch: the chained conditional yields a reference to the chosen
    // string, and what is neither --description nor --out must be --scene. An option without a
    // value is reported as unknown.
    if ((a == "--description" || a == "--out" || a == "--scene") && i + 1 < argc) {
      (a == "--description" ? description : a == "--out" ? out : scene) = argv[++i];
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "author_puppet: unknown argument '%s'\n", a.c_str());
      Usage();
      return 2;
    }
  }
  try {
    engine::Engine::Get().SetHeadless(true);
    for (auto& [rel, mesh] : Varnholt::Strideon::Authoring::AuthorPartMeshes(description)) {
      // Makes the mesh folder on a first run; create_directories does nothing when it already
      // exists.
      std::filesystem::create_directories(std::filesystem::path(engine::Assets::Path(rel)).parent_path());
      // The meshes are written before the template is built, so a throw further down leaves new
      // meshes beside the old template and scene.
      Varnholt::Strideon::Authoring::WriteAuthoredFile(engine::Assets::Path(rel), mesh);
    }
    auto text = Varnholt::Strideon::Authoring::AuthorTemplate(description);
    // A template named "Puppet" goes to the Puppet template path; a path given with --out is used
    // as it stands, not placed under the assets folder.
    if (out.empty()) out = engine::Assets::Path(engine::Assets::TemplatePath(text.name));
    Varnholt::Strideon::Authoring::WriteAuthoredFile(out, text.json);
    std::printf("author_puppet: wrote %s (%d objects)\n", out.c_str(), text.objects);
    // The scene is built from the description again, not from the template text just written, so
    // --out has no effect on it.
    Varnholt::Strideon::Authoring::WriteAuthoredFile(scene, Varnholt::Strideon::Authoring::AuthorTestScene(description));
    std::printf("author_puppet: wrote %s\n", scene.c_str());
    // Skipped when anything above throws, as the catch returns directly.
    engine::Engine::Get().Reset();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "author_puppet: %s\n", e.what());
    return 1;
  }
}
