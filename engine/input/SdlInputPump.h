#pragma once
// Feeds the input system from SDL2's event queue: the keyboard by scancode, the
// mouse (touch-emulated mouse events are switched off and ignored), game
// controllers opened when SDL reports them (the added event carries a device
// index, every later event the joystick instance id) and with the state they
// have at that moment (a button held since before), read again when SDL
// remaps them, touch fingers as touch slots, and the window's focus. Each SDL
// event becomes one full-state event of its device; InputSystem::Update then
// processes them.
#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace engine {

// Opens a controller by SDL device index. The real one uses SDL_GameControllerOpen;
// tests substitute their own, since no pad is attached to the test machine.
class GamepadOpener {
 public:
  struct Opened {
    int instanceId = -1;
    std::string name;
    GamepadKind kind = GamepadKind::Generic;
    std::unique_ptr<GamepadBackend> backend;  // closes the controller when destroyed
  };
  // An open pad's controls as SDL maps them, indexed by SDL_GameControllerAxis
  // (-1..1, triggers 0..1, y down as SDL gives it) and SDL_GameControllerButton.
  struct Reading {
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
  };
  virtual ~GamepadOpener() = default;
  virtual std::optional<Opened> Open(int deviceIndex) = 0;
  // The current state of an opened pad by instance id; none when unknown.
  virtual std::optional<Reading> Read(int instanceId) = 0;
  // How many devices SDL lists, and whether one is a game controller it maps.
  virtual int DeviceCount() const { return 0; }
};

class SdlGamepadOpener : public GamepadOpener {
 public:
  std::optional<Opened> Open(int deviceIndex) override;
  std::optional<Reading> Read(int instanceId) override;
  int DeviceCount() const override;
};

class SdlInputPump {
 public:
  explicit SdlInputPump(std::unique_ptr<GamepadOpener> opener = std::make_unique<SdlGamepadOpener>());
  ~SdlInputPump();
  SdlInputPump(const SdlInputPump&) = delete;
  SdlInputPump& operator=(const SdlInputPump&) = delete;

  // Turns SDL's touch-to-mouse emulation off, starts its game-controller
  // subsystem and adds controller mappings: SDL's own database, the
  // SDL_GAMECONTROLLERCONFIG variable (one mapping per line) and, when it
  // exists, `mappingFile` (given to SDL before the subsystem starts, so that the
  // pads it maps are announced; lines without "platform:", which SDL skips, are
  // warned about). Then opens every pad SDL maps, also those plugged in before
  // the start. Returns false (and logs) when SDL cannot start it.
  bool InitSdl(const std::string& mappingFile = "");
  // Adds mapping lines; returns how many SDL accepted.
  static int AddMappings(const std::string& text);
  // Numbers (from 1) of the mapping lines of a mapping file's text that lack a
  // "platform:" field; comments and blank lines are no mappings.
  static std::vector<int> LinesWithoutPlatform(const std::string& text);

  // The window whose coordinates the mouse and touches use, and the SDL cursor
  // platform for it (null: whichever window has the focus). With a window, positions
  // are given in the screen buffer's pixels, which the window shows stretched over all
  // of it: a buffer smaller than the window (a lower resolution, dynamic resolution)
  // scales them, so a pointer finds the control drawn under it.
  void SetWindow(SDL_Window* window);
  // Window size in pixels, for turning SDL's top-left coordinates into ours; an
  // event's own window, when SDL knows it, gives its size instead.
  void SetWindowSize(int width, int height);

  // A point of the window, in pixels from its bottom-left corner, as the screen buffer's
  // pixel drawn there: what the mouse and the fingers report for it. Scripted pointers go
  // through here too, so they hit what a real pointer at that point would.
  Vec2 FromWindow(Vec2 windowPoint) const;
  // A motion of so many window pixels, in the screen buffer's pixels.
  Vec2 MotionFromWindow(Vec2 windowMotion) const;
  // The window's size in pixels as last seen (1280 x 720 until a window is known).
  Vec2 WindowSize() const { return Vec2(static_cast<float>(width_), static_cast<float>(height_)); }

  // One SDL event; returns whether it was an input event.
  bool HandleEvent(const SDL_Event& event);
  // Drains SDL's queue; events that are not input (quit, window events) are
  // raised on `onOtherEvent`, so the window system need not poll SDL itself.
  void Poll();
  Event<const SDL_Event&> onOtherEvent;

  Keyboard& KeyboardDevice() const { return *keyboard_; }
  Mouse& MouseDevice() const { return *mouse_; }
  // The pad opened for an SDL joystick instance id, or null.
  Gamepad* GamepadByInstance(int instanceId) const;
  Touchscreen* TouchscreenDevice() const { return touchscreen_; }

 private:
  void OnControllerAdded(int deviceIndex);
  void OnControllerRemoved(int instanceId);
  // Queues the pad's whole current state, as its opener reads it.
  void ReadCurrentState(int instanceId);
  void OnAxis(const SDL_ControllerAxisEvent& e);
  void OnButton(const SDL_ControllerButtonEvent& e);
  void OnFinger(const SDL_TouchFingerEvent& e);
  Vec2 ToScreen(float x, float y) const;
  // Screen-buffer pixels per window pixel on each axis (1 without a window).
  Vec2 ScreenPerWindow() const;
  void SizeFromWindow(Uint32 windowId);

  std::unique_ptr<GamepadOpener> opener_;
  Keyboard* keyboard_;
  Mouse* mouse_;
  Touchscreen* touchscreen_ = nullptr;
  std::map<int, Gamepad*> pads_;                       // by instance id
  std::map<std::pair<int64_t, int64_t>, int> fingers_;  // (touch, finger) -> touch id
  int nextTouchId_ = 1;
  SDL_Window* window_ = nullptr;
  int width_ = 1280;
  int height_ = 720;
  bool sdlStarted_ = false;
  bool platformInstalled_ = false;
};

}  // namespace engine
