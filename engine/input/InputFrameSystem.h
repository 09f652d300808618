#pragma once
// Polls input once a frame, at its start (before Start and Update hooks, so they
// see this frame's input): a windowed engine drains SDL's queue through the SDL
// pump (game controllers, keyboard, mouse, touch; SDL_QUIT asks the engine to
// quit), then the input system runs one update. A headless engine only updates,
// so events queued by a script are processed at the same point of the frame.
// Ctrl+Q going down on the current keyboard asks the engine to quit, as closing
// the window does; no input map needs to bind it.
// Engine::Reset removes it; its pump's devices go with it.
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/SdlInputPump.h"

namespace engine {

class InputFrameSystem final : public ISystem {
 public:
  // Adds the system to the engine unless it is already there.
  static void Ensure();
  static bool Installed();
  // The SDL pump of a windowed engine; null when headless.
  static SdlInputPump* Pump();

  void BeginFrame() override;
  void Shutdown() override;

 private:
  InputFrameSystem() = default;
  static InputFrameSystem& Instance();
  bool installed_ = false;
  bool quitChordHeld_ = false;
  std::unique_ptr<SdlInputPump> pump_;
};

}  // namespace engine
