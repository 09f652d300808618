// Authoring command: writes the UI gallery, a scene of pages of widgets, one per topic.
//
//   build/author_gallery        (writes assets/scenes/UiGallery.json)
#include <cstdio>
#include <exception>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"
#include "game/ui/authoring/GalleryAuthoring.h"

int main(int argc, char** argv) {
  // Any argument ends the program in the first pass, with 0 for help and 2 otherwise, so only the
  // bare command writes the scene.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("usage: author_gallery\n");
      return 0;
    }
    std::fprintf(stderr, "author_gallery: unknown argument '%s'\n", a.c_str());
    return 2;
  }
  try {
    engine::Engine::Get().SetHeadless(true);
    const std::string path = engine::Assets::Path(engine::Assets::ScenePath("UiGallery"));
    // The scene's bytes are made before the write begins, so a throw while authoring leaves the
    // old file in place.
    Varnholt::Strideon::Authoring::WriteAuthoredBytes(path, Varnholt::Strideon::Authoring::AuthorGalleryScene());
    std::printf("author_gallery: wrote %s\n", path.c_str());
    engine::Engine::Get().Reset();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "author_gallery: %s\n", e.what());
    return 1;
  }
}
