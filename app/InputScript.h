#pragma once
// A script of timed device inputs for headless runs (see README, "Input scripts").
//
//   # comment
//   bind SingleButtonStep 0 <Keyboard>/space   assign a control to binding 0 of an action
//   0.5 <Gamepad>/leftStick 0,1                at 0.5 s: the left stick fully up (raw)
//   repeat 0.5 40                              the lines up to "end", 40 times, 0.5 s apart
//   0.0 <Keyboard>/space 1
//   0.3 <Keyboard>/space 0
//   end
//   1.0 touch 1 640,360                        finger 1 down at (640, 360), or moved there
//   1.2 touch 1 up                             finger 1 lifted
//   include tasks/T01_FirstSteps.txt 5.5       that script's lines, its times 5.5 s later
//   30 quit                                    at 30 s: quit, as closing the window does
//
// An included file is found beside the including one (or as given when the text has no
// file); includes nest at most kMaxIncludeDepth deep.
// Touch and mouse positions are pixels of the 1280 x 720 headless screen, origin
// bottom-left; in a window that screen is stretched over the window, and a position goes
// the way a real pointer's does (through the window to the screen buffer under any
// resolution or render scale), so it hits what is drawn there. A touch id is a whole
// number. Lifting a finger that is not down is a fault; fingers beyond the touchscreen's
// ten slots are ignored.
// Times are seconds of simulated time from the start of the run. A value is one number
// (keys and buttons 0 or 1, triggers 0..1) or "x,y" for two-axis controls; gamepad sticks
// take their raw deflection and apply the pad's dead zone, as a real pad would. Events
// are sorted by time (stable, so equal times keep their order in the file).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace strideon::app {

struct ScriptEvent {
  double time = 0;
  std::string path;  // "<Keyboard>/space"
  // The path's two parts, split once when the script is read: "Keyboard", "space".
  std::string layout;
  std::string control;
  engine::Vec2 value{0.0f};
  int line = 0;
  // A touch line: the finger's id (-1 for other lines) and whether it lifts.
  int touchId = -1;
  bool touchUp = false;
  // A quit line.
  bool quit = false;
};

struct ScriptBinding {
  std::string action;  // "SingleButtonStep" or "Feet/SingleButtonStep"
  int index = 0;
  std::string path;
  int line = 0;
};

class InputScript {
 public:
  // Limits that keep a script's cost bounded: its size, a line's length and the
  // events it holds once its repeats are expanded.
  static constexpr size_t kMaxBytes = 4u << 20;
  static constexpr size_t kMaxLineLength = 1024;
  static constexpr size_t kMaxEvents = 1000000;
  // The headless screen that touch positions refer to, and the largest touch id.
  static constexpr float kScreenWidth = 1280, kScreenHeight = 720;
  static constexpr int kMaxTouchId = 1000000;
  static constexpr int kMaxIncludeDepth = 4;

  // Parses the text (a UTF-8 byte order mark is skipped); a fault throws engine::Error
  // naming `source` and the line. `maxEvents` lowers the event limit (the fuzzer's runs
  // stay short with it).
  // `folder` is where included files are looked for (empty: as given).
  static InputScript Parse(const std::string& text, const std::string& source, size_t maxEvents = kMaxEvents,
                           const std::string& folder = "", int depth = 0);
  // Reads a regular file of at most kMaxBytes and parses it.
  static InputScript Load(const std::string& file);

  const std::vector<ScriptEvent>& Events() const { return events_; }
  const std::vector<ScriptBinding>& Bindings() const { return bindings_; }

  // Adds the devices the script names (a keyboard, a mouse, a gamepad, a touchscreen) where the input
  // system has none, and applies the bindings to the registered controllers' actions.
  void Install();
  // Queues every event due at `now` (seconds) that has not been queued yet; the next
  // input update processes them. Returns how many were queued.
  int QueueDue(double now);
  bool Finished() const { return next_ >= events_.size(); }

 private:
  std::vector<ScriptEvent> events_;
  std::vector<ScriptBinding> bindings_;
  std::string source_;
  size_t next_ = 0;
  // Where the script last put the mouse and each finger down, in its own screen's pixels,
  // and the mouse's position as last queued: a button or a lift goes where the pointer is
  // drawn now, as a real click does, even when the render scale changed since it moved.
  std::optional<engine::Vec2> mouseAt_;
  engine::Vec2 mouseQueued_{0.0f};
  std::map<int, engine::Vec2> fingersAt_;
};

}  // namespace strideon::app
