// Authoring command: builds a puppet from its skeleton description, runs its set-up
// (body parts, joint mappings) and writes it as a template.
//
//   build/author_puppet [--description FILE] [--out FILE]
//
// Defaults: assets/puppet/Puppet.skeleton.json -> assets/templates/Puppet.json.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "game/puppet/authoring/PuppetAuthoring.h"

namespace {

void Usage() {
  std::printf(
      "usage: author_puppet [--description FILE] [--out FILE]\n"
      "  Builds the puppet described by FILE (default assets/puppet/Puppet.skeleton.json)\n"
      "  and writes its template (default assets/templates/<name>.json).\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string description = engine::Assets::Path("puppet/Puppet.skeleton.json");
  std::string out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--description" || a == "--out") && i + 1 < argc) {
      (a == "--description" ? description : out) = argv[++i];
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
    auto text = Varnholt::Strideon::Authoring::AuthorTemplate(description);
    if (out.empty()) out = engine::Assets::Path(engine::Assets::TemplatePath(text.name));
    std::filesystem::path tmp = out + ".tmp";
    {
      std::ofstream f(tmp);
      if (!f) throw engine::Error(out + ": cannot be written");
      f << text.json << "\n";
      if (!f) throw engine::Error(out + ": cannot be written");
    }
    std::filesystem::rename(tmp, out);
    std::printf("author_puppet: wrote %s (%d objects)\n", out.c_str(), text.objects);
    engine::Engine::Get().Reset();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "author_puppet: %s\n", e.what());
    return 1;
  }
}
