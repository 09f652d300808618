#pragma once
// The main display's modes: its desktop (native) mode and every mode it reports, each
// with a refresh rate. With a video subsystem running they come from SDL; without one
// (headless runs, tests) a settable stand-in answers (1920 x 1080 at 60 Hz until set).
// The game never changes the monitor's mode: the refresh rate it would prefer is only
// recorded. Main thread only.
#include <vector>

namespace engine {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int refreshRate = 0;  // Hz; 0 when the display does not say
  bool operator==(const DisplayMode&) const = default;
};

class DisplayModes {
 public:
  // The desktop mode of the main display.
  static DisplayMode Desktop();
  // Every mode the main display reports (at least the desktop mode).
  static std::vector<DisplayMode> All();
  // The highest refresh rate among All(); a display that reports none (virtual ones
  // report 0) counts as kUnknownRefreshRate.
  static int HighestRefreshRate();
  static constexpr int kUnknownRefreshRate = 60;

  // The refresh rate the game would like; recorded only.
  static int PreferredRefreshRate();
  static void SetPreferredRefreshRate(int hz);

  // The stand-in's answers, used from now on even while SDL runs (tests); an empty
  // list of modes means the desktop mode alone.
  static void SetHeadless(DisplayMode desktop, std::vector<DisplayMode> modes = {});
  // Back to SDL when it runs, else the default stand-in.
  static void Reset();
};

}  // namespace engine
