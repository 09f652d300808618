/*
 * Reads a text of timed inputs into a sorted list of events and a list of bindings, then feeds
 * them to the input system as device states. Load reads the file and hands it to Parse, which
 * calls itself for includes and throws engine::Error with source and line at the first fault.
 * Install comes next: it adds the devices the script uses, and QueueDue drops an event whose
 * device is absent. QueueDue is then called with a rising time and moves `next_` through the
 * sorted events. Positions stay in the script's pixels until they are queued, when they are scaled
 * to the screen buffer.
 */
#include "app/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>
#include <string_view>

#include "app/Quote.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/ControlPath.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/platform/GraphicsWindow.h"
#include "game/input/InputControllers.h"

namespace strideon::app {

namespace {

// Dropping "\r" as well lets files with Windows line ends parse like any others.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Being noreturn, it lets callers go on as if the test had passed, without a return of their own.
[[noreturn]] void Fail(const std::string& source, int line, const std::string& what) {
  throw engine::Error(source + ":" + std::to_string(line) + ": " + what);
}

// A decimal number that fills the whole word; "", "1e999" and "0x10" are not numbers.
bool ParseNumber(const std::string& text, double& out) {
  // strtod reads hexadecimal by itself, so any x is refused before it is called.
  if (text.empty() || text.find_first_of("xX") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end || !std::isfinite(v)) return false;
  if (errno == ERANGE && std::fabs(v) >= 1) return false;  // an underflow reads as the tiny number it is
  out = v;
  return true;
}

double Number(const std::string& text, const std::string& source, int line, const char* what) {
  double v = 0;
  if (!ParseNumber(text, v)) Fail(source, line, std::string("bad ") + what + " " + Quote(text));
  return v;
}

// One or two numbers that a control can hold (a float each).
engine::Vec2 Value(const std::string& text, const std::string& source, int line) {
  // Without a comma y stays 0, so "0.5" gives (0.5, 0) and "0,1" gives (0, 1). In "1,2,3" the
  // second part is "2,3", which does not fill a number and is refused.
  const size_t comma = text.find(',');
  double x = 0, y = 0;
  bool ok = comma == std::string::npos ? ParseNumber(text, x)
                                       : ParseNumber(text.substr(0, comma), x) && ParseNumber(text.substr(comma + 1), y);
  if (!ok) Fail(source, line, "bad value " + Quote(text) + " (a number, or x,y for a stick)");
  constexpr double kMax = std::numeric_limits<float>::max();
  // Tested while still a double, because converting a double beyond float's range is undefined.
  if (std::fabs(x) > kMax || std::fabs(y) > kMax) Fail(source, line, "value " + Quote(text) + " is too large");
  return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

// "<Layout>/control" with a known layout.
std::string Layout(const std::string& path) {
  // In "<Keyboard>/space" the '>' is at index 9, so the 8 characters from index 1 are the layout.
  // The length test keeps path[close + 1] inside the text: "<Keyboard>" has 10 characters and 9 +
  // 2 is more, so it yields "".
  if (path.size() < 3 || path[0] != '<') return "";
  size_t close = path.find('>');
  if (close == std::string::npos || close + 2 > path.size() || path[close + 1] != '/') return "";
  return path.substr(1, close - 1);
}

// The same three names appear in DeviceFor and Install; a new layout has to be added in all three
// places.
bool KnownLayout(const std::string& layout) {
  return engine::InputNameEquals(layout, "Keyboard") || engine::InputNameEquals(layout, "Gamepad") ||
         engine::InputNameEquals(layout, "Mouse");
}

// The control a path names on a device of its layout; null for none.
const engine::InputControl* ControlOf(const std::string& path) {
  // The lookup goes to the layout's prototype and not to an attached device, so Parse can check
  // paths before Install has added anything. The control's name starts two characters after the
  // '>' position, behind ">/".
  const std::string layout = Layout(path);
  if (!KnownLayout(layout)) return nullptr;
  const engine::InputDevice* prototype = engine::LayoutPrototype(layout);
  return prototype ? prototype->FindControl(path.substr(path.find('>') + 2)) : nullptr;
}

engine::InputDevice* DeviceFor(const std::string& layout) {
  engine::InputSystem& in = engine::InputSystem::Get();
  if (engine::InputNameEquals(layout, "Keyboard")) return in.CurrentKeyboard();
  if (engine::InputNameEquals(layout, "Gamepad")) return in.CurrentGamepad();
  if (engine::InputNameEquals(layout, "Mouse")) return in.CurrentMouse();
  return nullptr;
}

// Screen-buffer pixels per pixel of the script's screen on each axis: 1 headless, where the
// script's screen is the buffer; in a window, the script's screen stretched over the window
// and then the window's pixels as the mouse and the fingers map them.
engine::Vec2 BufferPerScriptPixel() {
  // In a 2560x1440 window one script pixel covers 2 by 2 window pixels, and MotionFromWindow turns
  // that (2, 2) into buffer pixels.
  engine::SdlInputPump* pump = engine::InputFrameSystem::Pump();
  if (!pump || !engine::GraphicsWindow::Get()) return engine::Vec2(1.0f);
  const engine::Vec2 window = pump->WindowSize();
  return pump->MotionFromWindow(window / engine::Vec2(InputScript::kScreenWidth, InputScript::kScreenHeight));
}

double Time(const std::string& text, const std::string& source, int line) {
  const double t = Number(text, source, line, "time");
  if (t < 0) Fail(source, line, "times start at 0");
  return t;
}

// "TIME touch ID X,Y" or "TIME touch ID up".
ScriptEvent Touch(const std::vector<std::string>& w, const std::string& source, int line) {
  ScriptEvent e;
  e.time = Time(w[0], source, line);
  e.line = line;
  e.path = "touch";
  // The caller has made sure that there are exactly four words.
  const std::string& id = w[2];
  // At most 7 digits reach stol, so it cannot overflow; the largest, 9999999, is then refused by
  // the comparison with kMaxTouchId.
  if (id.empty() || id.size() > 7 || id.find_first_not_of("0123456789") != std::string::npos ||
      std::stol(id) > InputScript::kMaxTouchId)
    Fail(source, line, "bad touch id " + Quote(id) + " (a whole number from 0 to " +
                           std::to_string(InputScript::kMaxTouchId) + ")");
  e.touchId = std::stoi(id);
  // A lift carries no position of its own; QueueDue takes the one it remembers for the finger.
  if (w[3] == "up") {
    e.touchUp = true;
    return e;
  }
  const size_t comma = w[3].find(',');
  double x = 0, y = 0;
  // The screen's edges count as inside, so 0,0 and 1280,720 are both accepted. Mouse positions go
  // through Value instead and have no such bounds.
  if (comma == std::string::npos || !ParseNumber(w[3].substr(0, comma), x) || !ParseNumber(w[3].substr(comma + 1), y) ||
      x < 0 || y < 0 || x > InputScript::kScreenWidth || y > InputScript::kScreenHeight)
    Fail(source, line, "bad touch position " + Quote(w[3]) + " (x,y in pixels of the 1280x720 screen, or 'up')");
  e.value = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
  return e;
}

}  // namespace

namespace {
// Reads a regular file of at most kMaxBytes (a FIFO or device cannot hold the start).
std::string ReadScriptFile(const std::string& file, const std::string& name);
}  // namespace

// Each kind of line has a branch that ends in `continue`, and what is left at the bottom of the
// loop must be 'TIME PATH VALUE'. Timed lines go to `block` while a repeat is open and to the
// script's events otherwise. `depth` is 0 for the outermost script and grows by one for each
// include.
InputScript InputScript::Parse(const std::string& input, const std::string& source, size_t maxEvents,
                               const std::string& folder, int depth) {
  if (input.size() > kMaxBytes)
    throw engine::Error(source + ": larger than " + std::to_string(kMaxBytes >> 20) + " MiB; an input script is short text");
  std::string_view text(input);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte order mark
  InputScript script;
  script.source_ = source;
  int lineNo = 0;
  // An open repeat block: its period, count and the events read inside it.
  bool inRepeat = false;
  double period = 0;
  long count = 0;
  int repeatLine = 0;
  std::vector<ScriptEvent> block;

  while (!text.empty()) {
    const size_t eol = text.find('\n');
    std::string_view raw = text.substr(0, eol);
    // A last line without a newline takes all the remaining text, which ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    ++lineNo;
    // Measured before the comment is cut off, so a long comment counts too. 1024 characters pass
    // and 1025 do not.
    if (raw.size() > kMaxLineLength)
      Fail(source, lineNo, "a line longer than " + std::to_string(kMaxLineLength) + " characters: " + Quote(std::string(raw)));
    // The number readers work on C strings and stop at a NUL, so whatever stood behind one would
    // be dropped without a word.
    if (raw.find('\0') != std::string_view::npos) Fail(source, lineNo, "a NUL byte (an input script is plain text)");
    std::string line(raw);
    // The first '#' ends the line wherever it stands, so a path or file name cannot contain one.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    line = Trim(line);
    if (line.empty()) continue;
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;  // only blanks the trim keeps (a vertical tab, a form feed)

    if (w[0] == "bind") {
      if (w.size() != 4) Fail(source, lineNo, "expected 'bind ACTION INDEX PATH'");
      const std::string& index = w[2];
      // Four digits at most keep stoi in range. Whether the action has such a binding is known
      // only in Install, which checks it.
      if (index.empty() || index.size() > 4 || index.find_first_not_of("0123456789") != std::string::npos)
        Fail(source, lineNo, "bad binding index " + Quote(index) + " (a whole number from 0 to 9999)");
      if (!ControlOf(w[3])) Fail(source, lineNo, "unknown control path " + Quote(w[3]));
      // Bindings have no time. One written inside a repeat is stored once and not expanded with
      // the events.
      script.bindings_.push_back(ScriptBinding{w[1], std::stoi(index), w[3], lineNo});
      continue;
    }
    if (w[0] == "repeat") {
      if (inRepeat) Fail(source, lineNo, "a repeat inside a repeat");
      if (w.size() != 3) Fail(source, lineNo, "expected 'repeat PERIOD COUNT'");
      period = Number(w[1], source, lineNo, "period");
      double n = Number(w[2], source, lineNo, "count");
      if (period <= 0) Fail(source, lineNo, "the period must be above 0");
      // The count must be whole, so 2.5 is refused, and the upper limit keeps the conversion to
      // long exact.
      if (n < 1 || n != std::floor(n) || n > 1e6) Fail(source, lineNo, "bad count " + Quote(w[2]));
      count = static_cast<long>(n);
      inRepeat = true;
      repeatLine = lineNo;
      block.clear();
      continue;
    }
    if (w[0] == "end") {
      if (!inRepeat) Fail(source, lineNo, "'end' without 'repeat'");
      if (w.size() != 1) Fail(source, lineNo, "nothing may follow 'end'");
      // Checked before anything is expanded: the size of the result and its last time.
      if (block.size() * static_cast<double>(count) + script.events_.size() > maxEvents)
        Fail(source, repeatLine, "the repeat makes more than " + std::to_string(maxEvents) + " events");
      // The last copy is shifted by (count - 1) periods: for "repeat 0.5 40" with a last line at
      // 0.3, the final event falls at 0.3 + 39 * 0.5 = 19.8 s.
      double last = 0;
      for (const ScriptEvent& e : block) last = std::max(last, e.time);
      if (!std::isfinite(last + (count - 1) * period)) Fail(source, repeatLine, "the repeat runs past any time");
      script.events_.reserve(script.events_.size() + block.size() * count);
      for (long k = 0; k < count; ++k)
        for (ScriptEvent e : block) {
          // The first copy keeps its times as written, counted from the start of the script and
          // not from the line before the repeat. With a period of 0.5, a press at 0.0 comes again
          // at 0.5, 1.0 and so on.
          e.time += k * period;
          script.events_.push_back(e);
        }
      inRepeat = false;
      continue;
    }

    if (w[0] == "include") {
      if (inRepeat) Fail(source, lineNo, "an include inside a repeat");
      if (w.size() != 3) Fail(source, lineNo, "expected 'include FILE AT'");
      // This limit also ends a script that includes itself, which would otherwise recurse without
      // end.
      if (depth + 1 > kMaxIncludeDepth)
        Fail(source, lineNo, "includes nest deeper than " + std::to_string(kMaxIncludeDepth));
      const double at = Time(w[2], source, lineNo);
      const std::string file = w[1].front() == '/' || folder.empty() ? w[1] : folder + "/" + w[1];
      const std::string name = Quote(file, 200);
      InputScript inner;
      try {
        // The inner script gets only the events still free: with 300 held of 1000000 it may make
        // 999700. The min keeps the unsigned subtraction from wrapping. Its own folder goes along,
        // so includes inside "tasks/a.txt" are looked for in "tasks". Dropping the first and last
        // characters of the quoted name gives the source for its messages.
        inner = Parse(ReadScriptFile(file, name), name.substr(1, name.size() - 2),
                      maxEvents - std::min(maxEvents, script.events_.size()),
                      file.find('/') == std::string::npos ? "" : file.substr(0, file.rfind('/')), depth + 1);
      } catch (const engine::Error& e) {
        // Each level puts its own source and line in front, so the message leads from the outer
        // script down to the faulty line.
        Fail(source, lineNo, std::string("in the included script: ") + e.what());
      }
      if (script.events_.size() + inner.events_.size() > maxEvents)
        Fail(source, lineNo, "more than " + std::to_string(maxEvents) + " events");
      // The inner list has been through its own Parse, so an included script must itself put down
      // every finger it lifts. Shifting by `at` can still overflow, hence the second finite test.
      for (ScriptEvent e : inner.events_) {
        e.time += at;
        if (!std::isfinite(e.time)) Fail(source, lineNo, "the include runs past any time");
        script.events_.push_back(e);
      }
      // Appended in file order, which is also the order in which Install applies them.
      for (const ScriptBinding& b : inner.bindings_) script.bindings_.push_back(b);
      continue;
    }
    if (w.size() == 2 && w[1] == "quit") {
      ScriptEvent e;
      e.time = Time(w[0], source, lineNo);
      e.line = lineNo;
      e.path = "quit";
      e.quit = true;
      // Inside a repeat the event waits in `block` with its time as written until 'end' makes the
      // copies.
      std::vector<ScriptEvent>& to = inRepeat ? block : script.events_;
      if (script.events_.size() + block.size() >= maxEvents)
        Fail(source, lineNo, "more than " + std::to_string(maxEvents) + " events");
      to.push_back(e);
      continue;
    }
    if (w.size() == 4 && w[1] == "touch") {
      ScriptEvent e = Touch(w, source, lineNo);
      std::vector<ScriptEvent>& to = inRepeat ? block : script.events_;
      if (script.events_.size() + block.size() >= maxEvents)
        Fail(source, lineNo, "more than " + std::to_string(maxEvents) + " events");
      to.push_back(e);
      continue;
    }
    if (w.size() != 3)
      Fail(source, lineNo,
           "expected 'TIME PATH VALUE', 'TIME touch ID X,Y|up', 'TIME quit', 'bind', 'repeat', 'end' or 'include'");
    ScriptEvent e;
    e.time = Time(w[0], source, lineNo);
    const engine::InputControl* control = ControlOf(w[1]);
    if (!control) Fail(source, lineNo, "unknown control path " + Quote(w[1]));
    // QueueDue writes into the control's own place in the device state, so only leaf controls are
    // accepted. A bind line needs just an existing control and skips this test.
    if (control->Source() != engine::ControlSource::Leaf)
      Fail(source, lineNo, "no control " + Quote(w[1]) + " to set (a key, button, trigger or stick)");
    e.path = w[1];
    e.layout = Layout(e.path);
    e.control = e.path.substr(e.path.find('>') + 2);
    e.value = Value(w[2], source, lineNo);
    // A stick's value without its y, or a key's with one, would set something else than meant.
    const bool pair = w[2].find(',') != std::string::npos;
    if (control->Type() == engine::ControlType::Vector2 && !pair)
      Fail(source, lineNo, "bad value " + Quote(w[2]) + " for " + Quote(w[1]) + " (a stick takes x,y)");
    if (control->Type() != engine::ControlType::Vector2 && pair)
      Fail(source, lineNo, "bad value " + Quote(w[2]) + " for " + Quote(w[1]) + " (a key, button or trigger takes one number)");
    e.line = lineNo;
    std::vector<ScriptEvent>& to = inRepeat ? block : script.events_;
    if (script.events_.size() + block.size() >= maxEvents)
      Fail(source, lineNo, "more than " + std::to_string(maxEvents) + " events");
    to.push_back(e);
  }
  if (inRepeat) Fail(source, repeatLine, "'repeat' without 'end'");
  // QueueDue stops at the first event that is not yet due, so the list has to be in time order.
  // Lines may therefore stand in any order in the file.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  // A finger lifts only after it came down.
  std::set<int> down;
  // Runs after the sort, so fingers are followed in time order and not in file order. A second
  // position for a finger already down is a move and changes nothing in the set.
  for (const ScriptEvent& e : script.events_) {
    if (e.touchId < 0) continue;
    if (!e.touchUp) {
      down.insert(e.touchId);
    } else if (!down.erase(e.touchId)) {
      Fail(source, e.line, "lifting finger " + std::to_string(e.touchId) + ", which is not down");
    }
  }
  return script;
}

namespace {

std::string ReadScriptFile(const std::string& file, const std::string& name) {
  // Non-blocking, so that a FIFO cannot hold the start; only a regular file is read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw engine::Error("cannot read the input script " + name + ": " + std::strerror(errno));
  struct stat st {};
  // The test is made on the open descriptor and not on the path, so it describes the very file
  // that is read below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const char* kind = S_ISDIR(st.st_mode) ? "a folder" : S_ISFIFO(st.st_mode) ? "a pipe" : "a device or other special file";
    ::close(fd);
    throw engine::Error("the input script " + name + " is " + kind + ", not a regular file");
  }
  std::string text;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal broke into the read before any data came; the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may overwrite errno, so it is kept for the message.
      const int err = errno;
      ::close(fd);
      throw engine::Error("cannot read the input script " + name + ": " + std::strerror(err));
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    // Reading ends at most one 64 KiB buffer past the limit, so a huge file is neither read whole
    // nor held in memory, and the text is still long enough for Parse to refuse it.
    if (text.size() > InputScript::kMaxBytes) break;  // Parse names the fault
  }
  ::close(fd);
  return text;
}

// The action of that name in whichever controller has it.
engine::InputAction* FindScriptAction(const std::string& name) {
  using Varnholt::Strideon::Gameplay::Controls::InputControllers;
  // The first controller with a match wins. If none has one, the last lookup leaves null here,
  // which callers must test.
  engine::InputAction* action = nullptr;
  for (auto& [controllerName, controller] : InputControllers::Controllers())
    if ((action = controller->FindAction(name))) break;
  return action;
}

}  // namespace

InputScript InputScript::Load(const std::string& file) {
  if (file.empty()) throw engine::Error("the input script's file name is empty");
  const std::string name = Quote(file, 200);
  const std::string text = ReadScriptFile(file, name);
  const size_t slash = file.rfind('/');
  // "tasks/a.txt" gives the folder "tasks", "/a.txt" gives "/", and a bare "a.txt" gives "", which
  // leaves included names as written.
  return Parse(text, name.substr(1, name.size() - 2), kMaxEvents,
               slash == std::string::npos ? "" : (slash == 0 ? "/" : file.substr(0, slash)));
}

void InputScript::Install() {
  engine::InputSystem& in = engine::InputSystem::Get();
  // Bindings count as well as events, so a device that is only bound to is added too.
  auto uses = [&](const char* layout) {
    for (const auto& e : events_)
      if (engine::InputNameEquals(e.layout, layout)) return true;
    for (const auto& b : bindings_)
      if (engine::InputNameEquals(Layout(b.path), layout)) return true;
    return false;
  };
  // A device that is already current is kept, and the script then writes to that one.
  if (uses("Keyboard") && !in.CurrentKeyboard()) in.AddDevice<engine::Keyboard>();
  if (uses("Mouse") && !in.CurrentMouse()) in.AddDevice<engine::Mouse>();
  if (uses("Gamepad") && !in.CurrentGamepad()) in.AddDevice<engine::Gamepad>();
  bool touches = false;
  // Touch events have no layout, so they are found by their id, which is -1 on other lines.
  for (const auto& e : events_) touches = touches || e.touchId >= 0;
  if (touches && !in.CurrentTouchscreen()) in.AddDevice<engine::Touchscreen>();

  using Varnholt::Strideon::Gameplay::Controls::InputControllers;
  for (const auto& b : bindings_) {
    // The controllers must be registered before Install runs, or the name is not found and the
    // script fails here.
    engine::InputAction* action = FindScriptAction(b.action);
    if (!action) Fail(source_, b.line, "no action " + Quote(b.action));
    // Indexes count from 0, so with a count of 2 only 0 and 1 pass.
    if (b.index >= action->BindingCount())
      Fail(source_, b.line, "no binding " + std::to_string(b.index) + " on action " + Quote(b.action) + " (it has " +
                                std::to_string(action->BindingCount()) + ", counted from 0)");
    action->ApplyBindingOverride(b.index, b.path);
  }
  // A scene that loads the stored bindings again later (the bare start's game scene does)
  // would put them over the script's.
  InputControllers::AfterLoad = nullptr;
  // The hook has just been cleared, so a script without bindings leaves none behind from an
  // earlier one. The lambda holds its own copy of the list and does not depend on this object's
  // lifetime.
  if (!bindings_.empty())
    InputControllers::AfterLoad = [bindings = bindings_] {
      // Actions are looked up by name again at each load, because pointers from Install may no
      // longer be the current ones. A name or index that no longer fits is passed over here
      // instead of throwing.
      for (const auto& b : bindings)
        if (engine::InputAction* action = FindScriptAction(b.action))
          if (b.index < action->BindingCount()) action->ApplyBindingOverride(b.index, b.path);
    };
}

int InputScript::QueueDue(double now) {
  engine::InputSystem& in = engine::InputSystem::Get();
  int queued = 0;
  // Worked out anew on each call, so a resized window or a changed render scale takes effect with
  // the next events.
  const engine::Vec2 toBuffer = BufferPerScriptPixel();
  // Events of one device due together go out as one state, in file order.
  while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
    // The index moves on before anything else, so an event that cannot be delivered is dropped and
    // not tried again. The 1e-9 in the loop's test absorbs rounding in a clock summed from small
    // steps, which may stand just below the written time.
    const ScriptEvent& e = events_[next_++];
    if (e.quit) {
      // A quit does not end the loop or add to the count; other events due now are still queued.
      engine::Runtime::Quit();
      continue;
    }
    if (e.touchId >= 0) {
      engine::Touchscreen* screen = in.CurrentTouchscreen();
      if (!screen) continue;
      engine::DeviceState state = in.CopyQueuedState(*screen);
      int slot = -1;
      if (e.touchUp) {
        // It lifts where it last was, as drawn now.
        const auto at = fingersAt_.find(e.touchId);
        // Only a slot in which this finger is still in progress is ended. A finger put down at
        // (640, 360) lifts at (320, 180) if the scale is now 0.5, and where no position is
        // remembered the slot's own is used.
        for (int i = 0; i < engine::Touchscreen::kSlotCount && slot < 0; ++i) {
          const engine::TouchSlot t = screen->ReadSlot(state, i);
          if (t.touchId == e.touchId && t.InProgress())
            slot = screen->WriteEnd(state, e.touchId, at != fingersAt_.end() ? at->second * toBuffer : t.position);
        }
        fingersAt_.erase(e.touchId);
      } else {
        const engine::Vec2 at = e.value * toBuffer;
        // A negative result means the finger is not down yet, so the same script line serves as a
        // move or a first touch.
        slot = screen->WriteMove(state, e.touchId, at);
        if (slot < 0) slot = screen->WriteBegin(state, e.touchId, at);
        // Kept in script pixels and only when a slot was had, so that the lift can apply the scale
        // of its own moment.
        if (slot >= 0) fingersAt_[e.touchId] = e.value;
      }
      if (slot < 0) continue;  // beyond the ten slots, or a finger that never got one
      in.QueueStateEvent(*screen, state);
      ++queued;
      continue;
    }
    engine::InputDevice* device = DeviceFor(e.layout);
    if (!device) continue;
    engine::InputControl* control = device->FindControl(e.control);
    if (!control) continue;
    engine::DeviceState state = in.CopyQueuedState(*device);
    auto* pad = dynamic_cast<engine::Gamepad*>(device);
    auto* mouse = dynamic_cast<engine::Mouse*>(device);
    // Sticks are handed over as raw deflection through WriteRawStick instead of being stored
    // directly like a key or trigger.
    if (pad && (control == &pad->LeftStick() || control == &pad->RightStick())) {
      pad->WriteRawStick(state, control == &pad->LeftStick(), e.value);
    } else if (mouse && control == &mouse->Position()) {
      // Both forms are kept: the script's pixels to scale again later, and the queued result to
      // notice when the scale has changed.
      mouseAt_ = e.value;
      mouseQueued_ = e.value * toBuffer;
      state[control->Slot()] = mouseQueued_;
    } else if (mouse && control == &mouse->Delta()) {
      // A delta is a distance in pixels and so is scaled too, but it leaves the remembered
      // position alone.
      state[control->Slot()] = e.value * toBuffer;
    } else {
      // Keys, buttons and triggers are not positions, so their value goes in unscaled.
      state[control->Slot()] = e.value;
      // A button goes down or up where the pointer is drawn now.
      if (mouse && mouseAt_ && *mouseAt_ * toBuffer != mouseQueued_) {
        // Say the mouse was put at (640, 360) with scale 1 and the scale is now 0.5: the position
        // becomes (320, 180) and travels in the same state as the button, so the click does not
        // land at the old place.
        mouseQueued_ = *mouseAt_ * toBuffer;
        state[mouse->Position().Slot()] = mouseQueued_;
      }
    }
    in.QueueStateEvent(*device, std::move(state));
    ++queued;
  }
  return queued;
}

}  // namespace strideon::app
