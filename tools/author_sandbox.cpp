// Authoring command: writes the sandbox's scenes (Sandbox, SandboxThrow, SandboxRollback,
// SandboxFreeMove), their two materials and the input script that drags the Sandbox scene's
// 5 kg crate. Run after author_menu: SandboxThrow copies the Cube template.
//
//   build/author_sandbox [--description FILE]
#include <cstdio>
#include <exception>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"
#include "game/sandbox/authoring/SandboxAuthoring.h"

int main(int argc, char** argv) {
  namespace A = Varnholt::Strideon::Authoring;
  std::string description = engine::Assets::Path("puppet/Puppet.skeleton.json");
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A trailing --description with no value is not matched here and exits with 2 as an unknown
    // argument.
    if (a == "--description" && i + 1 < argc) {
      description = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: author_sandbox [--description FILE]\n");
      return 0;
    } else {
      std::fprintf(stderr, "author_sandbox: unknown argument '%s'\n", a.c_str());
      return 2;
    }
  }
  try {
    engine::Engine::Get().SetHeadless(true);
    // Takes a path relative to the assets folder and reports the full one. It captures nothing,
    // since A is only a namespace alias.
    auto write = [](const std::string& relative, const std::string& text) {
      const std::string path = engine::Assets::Path(relative);
      A::WriteAuthoredFile(path, text);
      std::printf("author_sandbox: wrote %s\n", path.c_str());
    };
    // Each text is made just before its own write, so a throw partway leaves the files above it
    // updated and those below untouched.
    write("materials/sandbox/Crate.json", A::CrateMaterialText());
    write("materials/sandbox/Ball.json", A::BallMaterialText());
    write(engine::Assets::ScenePath("Sandbox"), A::AuthorSandboxScene(description));
    write(engine::Assets::ScenePath("SandboxThrow"), A::AuthorSandboxThrowScene(description));
    // This scene and the next take no description, so --description changes only the two scenes
    // above.
    write(engine::Assets::ScenePath("SandboxRollback"), A::AuthorSandboxRollbackScene());
    write(engine::Assets::ScenePath("SandboxFreeMove"), A::AuthorSandboxFreeMoveScene());
    // The drag script belongs to the Sandbox scene, so a change to that scene's layout needs both
    // files written again, as one run does.
    write("input/sandbox-drag.txt", A::AuthorSandboxDragScript());
    engine::Engine::Get().Reset();
    return 0;
  } catch (const std::exception& e) {
    // Covers authoring and writing alike: the message goes to stderr and the exit code is 1.
    std::fprintf(stderr, "author_sandbox: %s\n", e.what());
    return 1;
  }
}
