/*
 * Translates SDL events into state events for the input system's devices. Poll drains SDL's queue
 * through HandleEvent, which copies a device's state, changes the slots the event concerns and
 * queues the result; events it does not claim go on to onOtherEvent. Controllers are opened and
 * read through a GamepadOpener and kept by SDL instance id, while fingers are mapped to touch ids
 * of our own. Window coordinates are flipped to y up and scaled to screen pixels on the way. The
 * queued states reach the devices in the input system's Update, so Poll belongs before it.
 */
#include "engine/input/SdlInputPump.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/SdlInputPlatform.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

// Owns one opening of an SDL controller and closes it on destruction, so the handle must not be
// closed elsewhere.
class SdlGamepadBackend : public GamepadBackend {
 public:
  explicit SdlGamepadBackend(SDL_GameController* c) : controller_(c) {}
  ~SdlGamepadBackend() override { SDL_GameControllerClose(controller_); }
  void SetMotorSpeeds(float low, float high) override {
    // The speeds should stay until changed: ask for the longest duration (SDL
    // caps one request at about a minute).
    SDL_GameControllerRumble(controller_, static_cast<Uint16>(low * 0xFFFF),
                             static_cast<Uint16>(high * 0xFFFF), 0xFFFFFFFFu);
  }
  bool HasLightBar() const override { return SDL_GameControllerHasLED(controller_) == SDL_TRUE; }
  void SetLightBarColor(Vec4 c) override {
    // Clamps, then adds a half so that the cast rounds instead of truncating: 0.5 gives 127.5 +
    // 0.5 = 128. Alpha is not used.
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_GameControllerSetLED(controller_, byte(c.r), byte(c.g), byte(c.b));
  }

 private:
  SDL_GameController* controller_;
};

// Types without a case of their own, including those a newer SDL may add, count as Generic.
GamepadKind KindOf(SDL_GameController* c) {
  switch (SDL_GameControllerGetType(c)) {
    case SDL_CONTROLLER_TYPE_PS4: return GamepadKind::DualShock;
    case SDL_CONTROLLER_TYPE_PS5: return GamepadKind::DualSense;
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return GamepadKind::Xbox;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return GamepadKind::Switch;
    default: return GamepadKind::Generic;
  }
}

// Buttons are named by position, not by label: SDL's A is the lower face button, so it becomes
// "buttonSouth". The names are control paths on the gamepad, hence "dpad/up" for a child control.
// Null marks a button that has no control here, and callers skip it.
const char* ButtonName(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "buttonSouth";
    case SDL_CONTROLLER_BUTTON_B: return "buttonEast";
    case SDL_CONTROLLER_BUTTON_X: return "buttonWest";
    case SDL_CONTROLLER_BUTTON_Y: return "buttonNorth";
    case SDL_CONTROLLER_BUTTON_BACK: return "select";
    case SDL_CONTROLLER_BUTTON_START: return "start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftStickPress";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightStickPress";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad/right";
    default: return nullptr;
  }
}

const char* MouseButtonName(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return "leftButton";
    case SDL_BUTTON_RIGHT: return "rightButton";
    case SDL_BUTTON_MIDDLE: return "middleButton";
    case SDL_BUTTON_X1: return "backButton";
    case SDL_BUTTON_X2: return "forwardButton";
    default: return nullptr;
  }
}

// SDL axes run from -32768 to 32767. Dividing by 32767 makes the positive end exactly 1, and the
// clamp brings the negative end, about -1.00003, back to -1.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// The carriage return is stripped too, so text with Windows line ends parses the same. A blank
// line gives an empty string.
std::string Trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// Takes a device index, which SDL may reassign as devices come and go, and returns the instance
// id, which stays with the controller while it is connected. Everything after the opening uses the
// instance id.
std::optional<GamepadOpener::Opened> SdlGamepadOpener::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return std::nullopt;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::Warning("cannot open game controller " + std::to_string(deviceIndex) + ": " + SDL_GetError());
    return std::nullopt;
  }
  Opened o;
  o.instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  const char* name = SDL_GameControllerName(c);
  // SDL returns null when it knows no name, and a std::string must not be built from null.
  o.name = name ? name : "Gamepad";
  o.kind = KindOf(c);
  o.backend = std::make_unique<SdlGamepadBackend>(c);
  return o;
}

std::optional<GamepadOpener::Reading> SdlGamepadOpener::Read(int instanceId) {
  // SDL finds only controllers that are open, so a pad that was never opened or is already closed
  // gives no reading.
  SDL_GameController* c = SDL_GameControllerFromInstanceID(instanceId);
  if (!c) return std::nullopt;
  Reading r;
  // Values keep SDL's signs, with stick y positive downwards; ReadCurrentState does the flip.
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    r.axes[a] = AxisValue(SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a)));
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    r.buttons[b] = SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0;
  return r;
}

int SdlGamepadOpener::DeviceCount() const { return SDL_NumJoysticks(); }

// Keyboard and mouse exist from the start, before InitSdl and whether or not it succeeds, so the
// event code uses both without a null check. The touchscreen and the pads are added when they turn
// up.
SdlInputPump::SdlInputPump(std::unique_ptr<GamepadOpener> opener) : opener_(std::move(opener)) {
  InputSystem& sys = InputSystem::Get();
  keyboard_ = &sys.AddDevice<Keyboard>();
  mouse_ = &sys.AddDevice<Mouse>();
}

SdlInputPump::~SdlInputPump() {
  InputSystem& sys = InputSystem::Get();
  // The input system owns the devices and may have dropped them already, for instance in Reset.
  // The pointers are therefore only compared with its list, not dereferenced, until they are known
  // to be there.
  auto owned = [&](InputDevice* d) {
    for (const auto& p : sys.Devices())
      if (p.get() == d) return true;
    return false;
  };
  // Devices are removed while SDL is still running, because a pad's backend closes its SDL
  // controller when it is destroyed.
  for (auto& [id, pad] : pads_)
    if (owned(pad)) sys.RemoveDevice(*pad);
  if (touchscreen_ && owned(touchscreen_)) sys.RemoveDevice(*touchscreen_);
  if (owned(mouse_)) sys.RemoveDevice(*mouse_);
  if (owned(keyboard_)) sys.RemoveDevice(*keyboard_);
  // Only what this object set up is undone: the platform if SetWindow installed one, the SDL
  // subsystems if InitSdl started them.
  if (platformInstalled_) sys.SetPlatform(nullptr);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

int SdlInputPump::AddMappings(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int added = 0;
  while (std::getline(in, line)) {
    // On a line of nothing but blanks the search returns npos, and erasing that many characters
    // empties the line, which the next test then skips.
    line.erase(0, line.find_first_not_of(" \t\r"));
    if (line.empty() || line[0] == '#') continue;
    // SDL answers 1 for a new mapping, 0 for an updated one and -1 for one it rejects, so updates
    // are counted as well.
    if (SDL_GameControllerAddMapping(line.c_str()) >= 0) ++added;
  }
  return added;
}

std::vector<int> SdlInputPump::LinesWithoutPlatform(const std::string& text) {
  std::istringstream in(text);
  std::vector<int> out;
  std::string line;
  // The number advances on every line, skipped ones included, so it matches what an editor shows:
  // a comment, a blank line and then a mapping without the field yield 3.
  for (int n = 1; std::getline(in, line); ++n) {
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    if (line.find(",platform:") == std::string::npos) out.push_back(n);
  }
  return out;
}

// The order matters: hints are set before the subsystem starts, mappings are added after it, and
// pads are opened last, when every mapping is known. A missing mapping file is passed over
// silently, while a failed start returns false and leaves keyboard and mouse in place.
bool SdlInputPump::InitSdl(const std::string& mappingFile) {
  // A finger must not also be a mouse click.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  std::error_code ec;
  // The error_code overload reports a bad path as false instead of throwing.
  const bool haveFile = !mappingFile.empty() && std::filesystem::is_regular_file(mappingFile, ec);
  if (haveFile) {
    // SDL announces the pads it maps as its subsystem starts: the file must be known by then.
    SDL_SetHint(SDL_HINT_GAMECONTROLLERCONFIG_FILE, mappingFile.c_str());
    std::ifstream f(mappingFile);
    std::stringstream text;
    text << f.rdbuf();
    for (int n : LinesWithoutPlatform(text.str()))
      Log::Warning(mappingFile + ":" + std::to_string(n) +
                   ": controller mapping without a 'platform:' field; SDL skips it (add platform:Linux)");
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    Log::Warning(std::string("game controllers unavailable: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  if (const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG")) AddMappings(env);
  // Already running, SDL's joysticks did not see the hint: add the file now.
  if (haveFile) SDL_GameControllerAddMappingsFromFile(mappingFile.c_str());
  // Some touch devices become known to SDL only when first used; for those OnFinger adds the
  // touchscreen later.
  if (SDL_GetNumTouchDevices() > 0 && !touchscreen_)
    touchscreen_ = &InputSystem::Get().AddDevice<Touchscreen>();
  // Pads plugged in before and mapped only now are never announced: open every mapped one.
  for (int i = 0; i < opener_->DeviceCount(); ++i) OnControllerAdded(i);
  return true;
}

// A null window keeps the last known size, and the platform then falls back to the window that has
// the focus.
void SdlInputPump::SetWindow(SDL_Window* window) {
  window_ = window;
  if (window) SDL_GetWindowSize(window, &width_, &height_);
  InputSystem::Get().SetPlatform(std::make_unique<SdlInputPlatform>(window));
  platformInstalled_ = true;
}

// Refreshes the size before a point is converted, since the y flip depends on the current height.
// Without a window of its own the pump uses the one the event names; if there is none, the old
// size stands.
void SdlInputPump::SizeFromWindow(Uint32 windowId) {
  SDL_Window* w = window_ ? window_ : (windowId ? SDL_GetWindowFromID(windowId) : nullptr);
  if (w) SDL_GetWindowSize(w, &width_, &height_);
}

void SdlInputPump::SetWindowSize(int width, int height) {
  width_ = width;
  height_ = height;
}

// The render target may differ in size from the window it is stretched over: a 1600x1200 screen in
// an 800x600 window gives (2, 2). With no window set, or no usable size, points pass unscaled.
Vec2 SdlInputPump::ScreenPerWindow() const {
  if (!window_ || width_ <= 0 || height_ <= 0) return Vec2(1.0f);
  const glm::ivec2 screen = Graphics::ScreenSize();
  return Vec2(static_cast<float>(screen.x) / static_cast<float>(width_),
              static_cast<float>(screen.y) / static_cast<float>(height_));
}

Vec2 SdlInputPump::FromWindow(Vec2 windowPoint) const { return windowPoint * ScreenPerWindow(); }

// Motion is a difference, so it is scaled but not flipped against the height; the caller negates
// its y instead.
Vec2 SdlInputPump::MotionFromWindow(Vec2 windowMotion) const { return windowMotion * ScreenPerWindow(); }

// Flips in window units first and scales afterwards. With an 800x600 window and a 1600x1200
// screen, the SDL point (100, 50) becomes (100, 550) and then (200, 1100).
Vec2 SdlInputPump::ToScreen(float x, float y) const { return FromWindow(Vec2(x, static_cast<float>(height_) - y)); }

Gamepad* SdlInputPump::GamepadByInstance(int instanceId) const {
  auto it = pads_.find(instanceId);
  return it == pads_.end() ? nullptr : it->second;
}

void SdlInputPump::Poll() {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!HandleEvent(e)) onOtherEvent.Raise(e);
}

// Returns true when the event is used up, which includes events dropped on purpose such as key
// repeats and unknown buttons; false lets Poll hand it on.
bool SdlInputPump::HandleEvent(const SDL_Event& e) {
  InputSystem& sys = InputSystem::Get();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat brings no change of state, as the key is already down.
      if (e.key.repeat) return true;
      InputControl* key = keyboard_->Key(e.key.keysym.scancode);
      if (!key) return true;
      DeviceState s = keyboard_->CopyState();
      s[key->Slot()] = Vec2(e.type == SDL_KEYDOWN ? 1.0f : 0.0f, 0.0f);
      sys.QueueStateEvent(*keyboard_, std::move(s));
      return true;
    }
    case SDL_MOUSEMOTION: {
      // SDL can synthesize mouse events from touches. They are dropped here and below, because the
      // finger events already drive the touchscreen.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      SizeFromWindow(e.motion.windowID);
      DeviceState s = mouse_->CopyState();
      s[mouse_->Position().Slot()] = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // Position is absolute and replaces the old value, whereas motion is added to what the
      // copied state holds. SDL's y grows downwards, hence the minus.
      s[mouse_->Delta().Slot()] +=
          MotionFromWindow(Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)));
      sys.QueueStateEvent(*mouse_, std::move(s));
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      SizeFromWindow(e.button.windowID);
      const char* name = MouseButtonName(e.button.button);
      if (!name) return true;
      DeviceState s = mouse_->CopyState();
      s[(*mouse_)[name].Slot()] = Vec2(e.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f, 0.0f);
      // The press carries its own position, so a click lands where it happened even if no motion
      // event came before it.
      s[mouse_->Position().Slot()] = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      sys.QueueStateEvent(*mouse_, std::move(s));
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      DeviceState s = mouse_->CopyState();
      // SDL reports reversed values when the system's scrolling is set to flipped; multiplying by
      // -1 turns them back.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      s[mouse_->Scroll().Slot()] += Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
      sys.QueueStateEvent(*mouse_, std::move(s));
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For this event SDL's `which` is a device index, while for removal and remapping it is an
      // instance id. The two must not be mixed up.
      OnControllerAdded(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      OnControllerRemoved(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
      // A new mapping can assign the same physical buttons to other controls, so the whole state
      // is read afresh.
      ReadCurrentState(e.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      OnAxis(e.caxis);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      OnButton(e.cbutton);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      OnFinger(e.tfinger);
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: sys.SetFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: sys.SetFocus(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: SetWindowSize(e.window.data1, e.window.data2); break;
        default: break;
      }
      return false;  // the window system wants these too
    default:
      return false;
  }
}

void SdlInputPump::OnControllerAdded(int deviceIndex) {
  std::optional<GamepadOpener::Opened> o = opener_->Open(deviceIndex);
  // The same pad can arrive twice, from the loop in InitSdl and from SDL's own announcement. SDL
  // counts openings, so dropping the second result, whose backend closes it, leaves the first one
  // open.
  if (!o || pads_.count(o->instanceId)) return;  // not a controller, or already open
  Gamepad& pad = InputSystem::Get().AddDevice<Gamepad>(o->name, o->kind, std::move(o->backend));
  pads_[o->instanceId] = &pad;
  // A button held or a stick pushed since before the opening counts from now.
  ReadCurrentState(o->instanceId);
}

void SdlInputPump::ReadCurrentState(int instanceId) {
  Gamepad* pad = GamepadByInstance(instanceId);
  if (!pad) return;
  std::optional<GamepadOpener::Reading> r = opener_->Read(instanceId);
  if (!r) return;
  DeviceState s = pad->CopyState();
  const auto& a = r->axes;
  // SDL's stick y is positive downwards and the gamepad's is positive upwards, so y is negated.
  pad->WriteRawStick(s, true, Vec2(a[SDL_CONTROLLER_AXIS_LEFTX], -a[SDL_CONTROLLER_AXIS_LEFTY]));
  pad->WriteRawStick(s, false, Vec2(a[SDL_CONTROLLER_AXIS_RIGHTX], -a[SDL_CONTROLLER_AXIS_RIGHTY]));
  // Triggers rest at 0 and run to 1; a negative reading is cut to 0.
  s[pad->LeftTrigger().Slot()] = Vec2(std::max(0.0f, a[SDL_CONTROLLER_AXIS_TRIGGERLEFT]), 0.0f);
  s[pad->RightTrigger().Slot()] = Vec2(std::max(0.0f, a[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]), 0.0f);
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (const char* name = ButtonName(b)) s[(*pad)[name].Slot()] = Vec2(r->buttons[b] ? 1.0f : 0.0f, 0.0f);
  InputSystem::Get().QueueStateEvent(*pad, std::move(s));
}

void SdlInputPump::OnControllerRemoved(int instanceId) {
  auto it = pads_.find(instanceId);
  if (it == pads_.end()) return;
  Gamepad* pad = it->second;
  // The map entry goes first, so nothing can look the pad up while or after it is removed.
  pads_.erase(it);
  InputSystem::Get().RemoveDevice(*pad);
}

void SdlInputPump::OnAxis(const SDL_ControllerAxisEvent& e) {
  Gamepad* pad = GamepadByInstance(e.which);
  if (!pad) return;
  // An event carries one axis, but a stick is written as a pair, so the axis that did not move is
  // taken from the pad's raw stick value.
  DeviceState s = pad->CopyState();
  float v = AxisValue(e.value);
  switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: pad->WriteRawStick(s, true, Vec2(v, pad->RawStick(true).y)); break;
    case SDL_CONTROLLER_AXIS_LEFTY: pad->WriteRawStick(s, true, Vec2(pad->RawStick(true).x, -v)); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: pad->WriteRawStick(s, false, Vec2(v, pad->RawStick(false).y)); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: pad->WriteRawStick(s, false, Vec2(pad->RawStick(false).x, -v)); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: s[pad->LeftTrigger().Slot()] = Vec2(std::max(0.0f, v), 0.0f); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: s[pad->RightTrigger().Slot()] = Vec2(std::max(0.0f, v), 0.0f); break;
    // An axis with no control queues nothing.
    default: return;
  }
  InputSystem::Get().QueueStateEvent(*pad, std::move(s));
}

void SdlInputPump::OnButton(const SDL_ControllerButtonEvent& e) {
  Gamepad* pad = GamepadByInstance(e.which);
  const char* name = ButtonName(e.button);
  if (!pad || !name) return;
  DeviceState s = pad->CopyState();
  s[(*pad)[name].Slot()] = Vec2(e.state == SDL_PRESSED ? 1.0f : 0.0f, 0.0f);
  InputSystem::Get().QueueStateEvent(*pad, std::move(s));
}

void SdlInputPump::OnFinger(const SDL_TouchFingerEvent& e) {
  InputSystem& sys = InputSystem::Get();
  if (!touchscreen_) touchscreen_ = &sys.AddDevice<Touchscreen>();
  SizeFromWindow(e.windowID);
  // SDL gives finger positions as fractions of the window, from 0 to 1, so they are first
  // multiplied by its size: x = 0.25 in a window 800 wide is 200.
  const Vec2 pos = ToScreen(e.x * static_cast<float>(width_), e.y * static_cast<float>(height_));
  // A finger id is only meaningful together with its touch device, so both form the key.
  auto key = std::make_pair(static_cast<int64_t>(e.touchId), static_cast<int64_t>(e.fingerId));
  DeviceState s = touchscreen_->CopyState();
  if (e.type == SDL_FINGERDOWN) {
    int id = nextTouchId_++;
    if (touchscreen_->WriteBegin(s, id, pos) < 0) return;  // every slot busy
    // Recorded only once a slot was taken. A finger that found none stays unknown, and its later
    // moves and lift are ignored by the lookup below.
    fingers_[key] = id;
  } else {
    auto it = fingers_.find(key);
    if (it == fingers_.end()) return;
    int found = e.type == SDL_FINGERUP ? touchscreen_->WriteEnd(s, it->second, pos)
                                        : touchscreen_->WriteMove(s, it->second, pos);
    // Erased after the id has been used, and before the test for a missing slot, so a lifted
    // finger leaves no entry behind in either case.
    if (e.type == SDL_FINGERUP) fingers_.erase(it);
    if (found < 0) return;
  }
  sys.QueueStateEvent(*touchscreen_, std::move(s));
}

}  // namespace engine
