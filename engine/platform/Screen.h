#pragma once
// The screen the game draws to: its resolution, full-screen flag and sleep
// time-out. While a game window is open it is that window's screen
// (GraphicsScreen); without one (headless runs, tests) a stand-in keeps a
// settable size and remembers what was asked. A backend set with SetBackend
// takes precedence over both.
#include <memory>

namespace engine {

// What the window layer provides. On a desktop the resolution is the render
// resolution, scaled to the window; the monitor's own mode is never changed.
class IScreenBackend {
 public:
  virtual ~IScreenBackend() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool FullScreen() const = 0;
  virtual void SetResolution(int width, int height, bool fullScreen) = 0;
  // Whether the display may blank or sleep while the game runs.
  virtual void SetKeepAwake(bool keepAwake) = 0;
};

class Screen {
 public:
  // Sleep time-outs: the screen never sleeps, or follows the system's setting.
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  static int Width();
  static int Height();
  static bool FullScreen();
  // Sizes of 0 or less are refused (std::invalid_argument).
  static void SetResolution(int width, int height, bool fullScreen);

  // NeverSleep, SystemSetting, or seconds of inactivity before the display may sleep.
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);

  // A backend of its own, or none to go back to the window or the stand-in.
  static void SetBackend(std::unique_ptr<IScreenBackend> backend);
  static bool HasBackend();
  // Size of the headless stand-in (1280 x 720, windowed, until set); for tests.
  static void SetHeadlessSize(int width, int height, bool fullScreen = false);
  // No backend of its own, the stand-in at 1280 x 720, the system's sleep setting.
  static void Reset();
};

}  // namespace engine
