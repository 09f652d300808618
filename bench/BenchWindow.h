#pragma once
// The hidden 1280×720 window the drawing benchmarks time, without vsync: Mesa's software
// renderer everywhere, so figures compare across machines, on SDL's offscreen driver unless
// another is set. Where no OpenGL 3.3 context can be had the benchmark is skipped with the
// reason, and false comes back.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/platform/GraphicsWindow.h"

namespace bench {

inline bool OpenBenchWindow(benchmark::State& state) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowSettings ws;
  ws.width = 1280;
  ws.height = 720;
  ws.hidden = true;
  ws.vsync = false;
  std::string error;
  if (!engine::GraphicsWindow::Open(ws, &error)) {
    state.SkipWithError(("no OpenGL 3.3 context: " + error).c_str());
    return false;
  }
  return true;
}

}  // namespace bench
