#pragma once
#include <string>

namespace strideon::app {

struct Options {
  bool help = false;
  bool headless = false;
  std::string scene;    // empty: the first scene of the build list
  long frames = -1;     // headless: how many frames to run (-1: until --seconds or quit)
  double seconds = -1;  // headless: simulated seconds to run
  std::string input;    // a script of timed device inputs
  bool report = false;  // print a JSON line of run figures at exit
  std::string slot;     // a save slot to load at the start and save at the end
  std::string task;     // a task of the list to play, by code (every task open for the run)
  long endless = -1;    // an evaluation level of the endless mode to play (-1: none); with
                        // --time-attack endless, the level that run starts at
  std::string timeAttack;  // time attack's variant: "single", "aggregate" or "endless" (empty: none)
};

// Parses argv; false with `error` set for an unknown flag or a bad value.
bool ParseCommandLine(int argc, char** argv, Options& out, std::string& error);
std::string HelpText();

}  // namespace strideon::app
