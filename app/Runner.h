#pragma once
#include "app/CommandLine.h"

namespace strideon::app {

// Frame time of a headless run: the simulation advances by this much per frame.
inline constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

// Loads the first scene and runs frames; returns the process exit code.
int Run(const Options& options);

}  // namespace strideon::app
