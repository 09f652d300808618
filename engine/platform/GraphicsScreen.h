#pragma once
// The screen of an open game window: the resolution is the render resolution
// (the picture is scaled to the window; the monitor's mode never changes),
// full screen is the borderless desktop-sized window, and keeping awake holds
// off the screen saver.
#include "engine/platform/Screen.h"

namespace engine {

class GraphicsScreen final : public IScreenBackend {
 public:
  int Width() const override;
  int Height() const override;
  bool FullScreen() const override;
  void SetResolution(int width, int height, bool fullScreen) override;
  void SetKeepAwake(bool keepAwake) override;
};

}  // namespace engine
