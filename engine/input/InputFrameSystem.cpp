/*
 * Drives input at the start of a frame: Ensure registers the single instance with the engine, then
 * BeginFrame polls SDL, updates the input system and checks the quit chord.
 */
#include "engine/input/InputFrameSystem.h"

#include "engine/serial/Assets.h"

namespace engine {

namespace {
void QuitOnRequest(const SDL_Event& e) {
  if (e.type == SDL_QUIT) Runtime::Quit();
}
}  // namespace

InputFrameSystem& InputFrameSystem::Instance() {
  static InputFrameSystem system;
  return system;
}

void InputFrameSystem::Ensure() {
  InputFrameSystem& s = Instance();
  if (s.installed_) return;
  s.installed_ = true;
  Runtime::AddSystem(&s);
  // Headless, pump_ stays null, which BeginFrame and callers of Pump have to allow for.
  if (Runtime::Headless()) return;
  s.pump_ = std::make_unique<SdlInputPump>();
  // Mappings beyond SDL's own database may ship with the game.
  s.pump_->InitSdl(Assets::Path("input/gamecontrollerdb.txt"));
  s.pump_->SetWindow(nullptr);
  s.pump_->onOtherEvent.Add(&QuitOnRequest);
}

bool InputFrameSystem::Installed() { return Instance().installed_; }

SdlInputPump* InputFrameSystem::Pump() { return Instance().pump_.get(); }

void InputFrameSystem::BeginFrame() {
  if (pump_) pump_->Poll();
  InputSystem::Get().Update();
  // Ctrl+Q quits from anywhere, whatever the scene's input maps bind.
  const Keyboard* keys = InputSystem::Get().CurrentKeyboard();
  const bool chord = keys && (*keys)["ctrl"].IsPressed() && (*keys)["q"].IsPressed();
  if (chord && !quitChordHeld_) Runtime::Quit();
  // Remembering the chord makes it act on its edge: held for ten frames, it asks to quit once.
  quitChordHeld_ = chord;
}

void InputFrameSystem::Shutdown() {
  // The static instance outlives a shutdown, so clearing the flag lets a later Ensure register it
  // again.
  installed_ = false;
  quitChordHeld_ = false;
  pump_.reset();
}

}  // namespace engine
