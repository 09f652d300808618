// Authoring command: synthesises the widget buttons' hover and click sounds.
//
//   build/author_widget_sounds        (writes assets/audio/ui/Hover.wav and Click.wav)
#include <cstdio>
#include <exception>
#include <string>

#include "game/ui/authoring/WidgetSounds.h"

// Takes no arguments but help. Exit codes are 0 for success or help, 1 for an exception and 2 for
// an unknown argument, which stops the run before any sound is made.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("usage: author_widget_sounds\n");
      return 0;
    }
    std::fprintf(stderr, "author_widget_sounds: unknown argument '%s'\n", a.c_str());
    return 2;
  }
  try {
    // The call runs once, before the first line is printed; the loop only reports the paths it
    // returned.
    for (const std::string& f : Varnholt::Strideon::Authoring::AuthorWidgetSounds())
      std::printf("author_widget_sounds: wrote %s\n", f.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "author_widget_sounds: %s\n", e.what());
    return 1;
  }
}
