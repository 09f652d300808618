#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "game/persistence/SaveRules.h"

namespace strideon::app {

std::string HelpText() {
  return "Usage: strideon [options]\n"
         "  --help             show this text and exit\n"
         "  --headless         run without a window, GPU or audio device\n"
         "  --scene NAME       start with scene NAME (default: the first scene of the build list)\n"
         "  --frames N         headless: run N frames, then exit\n"
         "  --seconds S        headless: run S seconds of simulated time, then exit\n"
         "  --input FILE       play a script of timed device inputs\n"
         "  --report           print one JSON line of run figures at exit\n"
         "  --slot KEY         play on save slot KEY (8 capitals or digits): loaded at the start, saved at the end\n";
}

bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--slot") {
      if (!value(o.slot)) return false;
      if (!Varnholt::Strideon::IO::IsValidSlotKey(o.slot)) {
        error = "--slot needs a key of 8 capitals or digits, got '" + o.slot + "'";
        return false;
      }
    } else if (a == "--input") {
      if (!value(o.input)) return false;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      long n = std::strtol(v.c_str(), &end, 10);
      if (errno || !end || *end || n < 0) {
        error = "--frames needs a whole number of 0 or more, got '" + v + "'";
        return false;
      }
      o.frames = n;
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      double s = std::strtod(v.c_str(), &end);
      if (errno || !end || *end || !(s >= 0)) {
        error = "--seconds needs a number of 0 or more, got '" + v + "'";
        return false;
      }
      o.seconds = s;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace strideon::app
