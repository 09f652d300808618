// The strideon executable: the game in a window, or the same simulation headless.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  strideon::app::Options options;
  std::string error;
  if (!strideon::app::ParseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "strideon: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(strideon::app::HelpText().c_str(), stdout);
    return 0;
  }
  try {
    return strideon::app::Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strideon: %s\n", e.what());
    return 1;
  }
}
