/*
 * Turns the words of argv into an Options record and refuses what cannot run. ParseCommandLine
 * first walks the words and checks each value by itself, then checks the options against each
 * other, so their order on the line does not matter. The number readers write their result only on
 * success. A failure returns false with one message in `error`, while the Options may already hold
 * fields set by earlier words.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "game/persistence/SaveRules.h"
#include "app/Quote.h"
#include "app/TimeAttackRun.h"
#include "engine/serial/Assets.h"

namespace strideon::app {

// The limits in this text (5184000 frames, 86400 seconds, level 1000000) are typed by hand, so a
// change to the constants below has to be repeated here.
std::string HelpText() {
  return "Usage: strideon [options]\n"
         "  --help             show this text and exit\n"
         "  --headless         run without a window, GPU or audio device\n"
         "  --scene NAME       start with scene NAME (default: the first scene of the build list)\n"
         "  --frames N         run N frames (up to 5184000), then exit\n"
         "  --seconds S        run S seconds of simulated time (up to 86400), then exit;\n"
         "                     a headless run needs one of the two\n"
         "  --input FILE       play a script of timed device inputs\n"
         "  --report           print one JSON line of run figures at exit\n"
         "  --slot KEY         play on save slot KEY (8 capitals or digits): loaded at the start, saved at the end\n"
         "  --task CODE        play the task CODE of the scene's task list (scene \"Game\" unless --scene);\n"
         "                     headless, the run ends with the first pass or termination, or after 300 s\n"
         "  --endless LEVEL    play the generated evaluation level LEVEL (0 to 1000000) of the endless\n"
         "                     mode, as --task plays a task, on time attack's hidden slot\n"
         "  --time-attack single|aggregate|endless\n"
         "                     start time attack without the menu, on its own hidden slot: one task\n"
         "                     (single; --task CODE picks its level, every task open for the run), the\n"
         "                     list in a row (aggregate) or the evaluation levels (endless; --endless\n"
         "                     LEVEL starts at that level, every level open for the run); headless,\n"
         "                     single and endless end at the first completion screen, aggregate\n"
         "                     presses Next there and plays on; a termination ends any, at the\n"
         "                     latest after 300 s\n"
         "\n"
         "The game's data is read from the folder STRIDEON_ASSETS names, else from the\n"
         "assets/ folder beside the executable or one level above it.\n";
}

namespace {

// The highest evaluation level the command line opens.
constexpr long kMaxEndlessLevel = 1000000;

// Runs are capped at a day of simulated time, in seconds or in frames of 1/60 s.
constexpr double kMaxSeconds = 86400;
// This is kMaxSeconds times 60, 86400 * 60 = 5184000; the two have to change together.
constexpr long kMaxFrames = 5184000;

// strtol and strtod skip leading blanks and leave `end` on the terminator of an empty string, so
// without this test " 5" would pass and "" would read as 0.
bool Blank(const std::string& v) { return v.empty() || std::isspace(static_cast<unsigned char>(v[0])); }

bool ParseFrames(const std::string& v, long& out) {
  if (Blank(v)) return false;
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(v.c_str(), &end, 10);
  // errno catches a number too large for a long, and *end catches trailing text: "10x" stops at
  // the x and is refused. 0 is a valid count.
  if (errno || *end || n < 0 || n > kMaxFrames) return false;
  out = n;
  return true;
}

bool ParseSeconds(const std::string& v, double& out) {
  if (Blank(v)) return false;
  char* end = nullptr;
  errno = 0;
  double s = std::strtod(v.c_str(), &end);
  // strtod also reads "inf" and "nan", and returns infinity on overflow; the finite test refuses
  // all three. The end of the word must be reached, so "5s" fails.
  if (*end || !std::isfinite(s) || !(s >= 0) || s > kMaxSeconds) return false;
  if (errno == ERANGE && s >= 1) return false;  // an underflow reads as the tiny number it is
  out = s;
  return true;
}

}  // namespace

// Options given twice keep the last value. Parsing stops at the first fault, and an unknown word
// is a fault even beside --help.
bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps `i` past the value so that the loop does not read it as an option. The next word is
    // taken whatever it looks like: "--input --report" names a file called "--report".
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
      if (!engine::Assets::IsPlainName(o.scene)) {
        error = "--scene takes the name of a scene in the assets' scenes folder (no folders or '..'), got " +
                Quote(o.scene);
        return false;
      }
    } else if (a == "--slot") {
      if (!value(o.slot)) return false;
      if (!Varnholt::Strideon::IO::IsValidSlotKey(o.slot)) {
        error = "--slot needs a key of 8 capitals or digits, got " + Quote(o.slot);
        return false;
      }
    } else if (a == "--task") {
      if (!value(o.task)) return false;
      if (!Varnholt::Strideon::IO::IsValidTaskCode(o.task)) {
        error = "--task needs a task code (1 to 64 letters, digits or '_'), got " + Quote(o.task);
        return false;
      }
    } else if (a == "--endless") {
      if (!value(v)) return false;
      // ParseFrames allows up to 5184000, so the tighter level limit is tested after it. With
      // 2000000 it succeeds and has already stored the number, which is why the fault resets the
      // field to -1, meaning none.
      if (!ParseFrames(v, o.endless) || o.endless > kMaxEndlessLevel) {
        o.endless = -1;
        error = "--endless needs a level number from 0 to " + std::to_string(kMaxEndlessLevel) + ", got " + Quote(v);
        return false;
      }
    } else if (a == "--time-attack") {
      if (!value(o.timeAttack)) return false;
      TimeAttackRun::Variant variant;
      // The parsed variant serves only as the check; Options keeps the text, and the rules below
      // compare that text.
      if (!TimeAttackRun::ParseVariant(o.timeAttack, variant)) {
        error = "--time-attack takes single, aggregate or endless, got " + Quote(o.timeAttack);
        o.timeAttack.clear();
        return false;
      }
    } else if (a == "--input") {
      if (!value(o.input)) return false;
      // An empty name could not be told from a missing --input, since the field is empty by
      // default.
      if (o.input.empty()) {
        error = "--input needs a file name";
        return false;
      }
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseFrames(v, o.frames)) {
        error = "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", got " + Quote(v);
        return false;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      if (!ParseSeconds(v, o.seconds)) {
        error = "--seconds needs a number from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)) + ", got " +
                Quote(v);
        return false;
      }
    } else {
      error = "unknown option " + Quote(a);
      return false;
    }
  }
  // Help skips the rules between options, so "--help --headless" is accepted without a length for
  // the run.
  if (o.help) return true;
  // Both fields start at -1, so 0 or more means the option was given, and "--frames 0" counts as
  // given.
  if (o.frames >= 0 && o.seconds >= 0) {
    error = "give --frames or --seconds, not both";
    return false;
  }
  if (!o.task.empty() && o.endless >= 0) {
    error = "give --task or --endless, not both";
    return false;
  }
  // With --time-attack present this test steps aside, and the slot is refused further down with
  // the message that fits.
  if (o.endless >= 0 && o.timeAttack.empty() && !o.slot.empty()) {
    error = "an endless level plays on time attack's hidden slot; give --endless or --slot, not both";
    return false;
  }
  if (!o.timeAttack.empty()) {
    // Each variant takes its own picker: single goes with --task, endless with --endless, and
    // aggregate with neither.
    if (!o.task.empty() && o.timeAttack != "single") {
      error = "--task picks a level of --time-attack single only, not of " + o.timeAttack;
      return false;
    }
    if (o.endless >= 0 && o.timeAttack != "endless") {
      error = "--endless picks a level of --time-attack endless only, not of " + o.timeAttack;
      return false;
    }
    if (!o.slot.empty()) {
      error = "time attack plays on its own hidden slot; give --time-attack or --slot, not both";
      return false;
    }
  }
  // Headless, time attack's single variant waits at its level list without a task.
  const bool ends = !o.task.empty() || o.endless >= 0 || (!o.timeAttack.empty() && o.timeAttack != "single");
  // So "--headless --time-attack aggregate" passes without a length, while "--headless
  // --time-attack single" needs --task, --frames or --seconds.
  if (o.headless && o.frames < 0 && o.seconds < 0 && !ends) {
    error = "--headless needs --frames N or --seconds S (a headless run has no window to close)";
    return false;
  }
  return true;
}

}  // namespace strideon::app
