#include "engine/platform/Screen.h"

#include <stdexcept>
#include <string>

#include "engine/platform/GraphicsScreen.h"
#include "engine/platform/GraphicsWindow.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

class HeadlessScreen final : public IScreenBackend {
 public:
  int Width() const override { return width; }
  int Height() const override { return height; }
  bool FullScreen() const override { return fullScreen; }
  void SetResolution(int w, int h, bool full) override {
    width = w;
    height = h;
    fullScreen = full;
  }
  void SetKeepAwake(bool) override {}

  int width = 1280;
  int height = 720;
  bool fullScreen = false;
};

struct State {
  HeadlessScreen headless;
  GraphicsScreen window;
  std::unique_ptr<IScreenBackend> backend;
  int sleepTimeout = Screen::SystemSetting;

  // An installed backend, else the open game window, else the stand-in.
  IScreenBackend& Current() {
    if (backend) return *backend;
    if (GraphicsWindow::Get()) return window;
    return headless;
  }
};

State& S() {
  static State s;
  return s;
}

// Called before anything is stored, so a refused size leaves the screen as it was.
void CheckSize(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("screen size " + std::to_string(width) + " x " + std::to_string(height) +
                                " is not positive");
}

}  // namespace

int Screen::Width() { return S().Current().Width(); }
int Screen::Height() { return S().Current().Height(); }
bool Screen::FullScreen() { return S().Current().FullScreen(); }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  CheckSize(width, height);
  State& s = S();
  // Kept as a reference because the address comparison below must test the very backend that took
  // the size.
  IScreenBackend& screen = s.Current();
  screen.SetResolution(width, height, fullScreen);
  // Headless, the renderer without a window draws at the resolution asked for too, as a
  // window's does: the interface lays out and takes pointers in the pixels the screen says.
  if (&screen == &s.headless) Graphics::SetResolution(width, height, fullScreen);
}

int Screen::SleepTimeout() { return S().sleepTimeout; }

void Screen::SetSleepTimeout(int timeout) {
  S().sleepTimeout = timeout;
  // Only NeverSleep holds the display awake. A timeout of 300 is remembered but reaches the
  // backend as false, just as SystemSetting does.
  S().Current().SetKeepAwake(timeout == NeverSleep);
}

void Screen::SetBackend(std::unique_ptr<IScreenBackend> backend) {
  State& s = S();
  s.backend = std::move(backend);
  s.Current().SetKeepAwake(s.sleepTimeout == NeverSleep);
}

bool Screen::HasBackend() { return S().backend != nullptr; }

void Screen::SetHeadlessSize(int width, int height, bool fullScreen) {
  CheckSize(width, height);
  S().headless.SetResolution(width, height, fullScreen);
}

void Screen::Reset() {
  State& s = S();
  s.backend.reset();
  s.headless = HeadlessScreen();
  s.sleepTimeout = SystemSetting;
}

}  // namespace engine
