#include "app/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/input/InputControllers.h"

namespace strideon::app {

namespace {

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

[[noreturn]] void Fail(const std::string& source, int line, const std::string& what) {
  throw engine::Error(source + ":" + std::to_string(line) + ": " + what);
}

double Number(const std::string& text, const std::string& source, int line, const char* what) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (errno || !end || *end || !std::isfinite(v)) Fail(source, line, std::string("bad ") + what + " '" + text + "'");
  return v;
}

engine::Vec2 Value(const std::string& text, const std::string& source, int line) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return engine::Vec2(static_cast<float>(Number(text, source, line, "value")), 0.0f);
  return engine::Vec2(static_cast<float>(Number(text.substr(0, comma), source, line, "value")),
                      static_cast<float>(Number(text.substr(comma + 1), source, line, "value")));
}

// "<Layout>/control" with a known layout.
std::string Layout(const std::string& path) {
  if (path.size() < 3 || path[0] != '<') return "";
  size_t close = path.find('>');
  if (close == std::string::npos || close + 2 > path.size() || path[close + 1] != '/') return "";
  return path.substr(1, close - 1);
}

bool KnownLayout(const std::string& layout) {
  return engine::InputNameEquals(layout, "Keyboard") || engine::InputNameEquals(layout, "Gamepad") ||
         engine::InputNameEquals(layout, "Mouse");
}

engine::InputDevice* DeviceFor(const std::string& layout) {
  engine::InputSystem& in = engine::InputSystem::Get();
  if (engine::InputNameEquals(layout, "Keyboard")) return in.CurrentKeyboard();
  if (engine::InputNameEquals(layout, "Gamepad")) return in.CurrentGamepad();
  if (engine::InputNameEquals(layout, "Mouse")) return in.CurrentMouse();
  return nullptr;
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& source) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // An open repeat block: its period, count and the events read inside it.
  bool inRepeat = false;
  double period = 0;
  long count = 0;
  int repeatLine = 0;
  std::vector<ScriptEvent> block;

  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    line = Trim(line);
    if (line.empty()) continue;
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;  // only blanks the trim keeps (a vertical tab, a form feed)

    if (w[0] == "bind") {
      if (w.size() != 4) Fail(source, lineNo, "expected 'bind ACTION INDEX PATH'");
      double index = Number(w[2], source, lineNo, "binding index");
      if (index < 0 || index != std::floor(index)) Fail(source, lineNo, "bad binding index '" + w[2] + "'");
      if (!KnownLayout(Layout(w[3]))) Fail(source, lineNo, "unknown control path '" + w[3] + "'");
      script.bindings_.push_back(ScriptBinding{w[1], static_cast<int>(index), w[3], lineNo});
      continue;
    }
    if (w[0] == "repeat") {
      if (inRepeat) Fail(source, lineNo, "a repeat inside a repeat");
      if (w.size() != 3) Fail(source, lineNo, "expected 'repeat PERIOD COUNT'");
      period = Number(w[1], source, lineNo, "period");
      double n = Number(w[2], source, lineNo, "count");
      if (period <= 0) Fail(source, lineNo, "the period must be above 0");
      if (n < 1 || n != std::floor(n) || n > 1e6) Fail(source, lineNo, "bad count '" + w[2] + "'");
      count = static_cast<long>(n);
      inRepeat = true;
      repeatLine = lineNo;
      block.clear();
      continue;
    }
    if (w[0] == "end") {
      if (!inRepeat) Fail(source, lineNo, "'end' without 'repeat'");
      if (w.size() != 1) Fail(source, lineNo, "nothing may follow 'end'");
      for (long k = 0; k < count; ++k)
        for (ScriptEvent e : block) {
          e.time += k * period;
          script.events_.push_back(e);
        }
      inRepeat = false;
      continue;
    }

    if (w.size() != 3) Fail(source, lineNo, "expected 'TIME PATH VALUE', 'bind', 'repeat' or 'end'");
    ScriptEvent e;
    e.time = Number(w[0], source, lineNo, "time");
    if (e.time < 0) Fail(source, lineNo, "times start at 0");
    if (!KnownLayout(Layout(w[1]))) Fail(source, lineNo, "unknown control path '" + w[1] + "'");
    e.path = w[1];
    e.value = Value(w[2], source, lineNo);
    e.line = lineNo;
    (inRepeat ? block : script.events_).push_back(e);
  }
  if (inRepeat) Fail(source, repeatLine, "'repeat' without 'end'");
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

InputScript InputScript::Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw engine::Error("cannot read the input script '" + file + "'");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file);
}

void InputScript::Install() {
  engine::InputSystem& in = engine::InputSystem::Get();
  auto uses = [&](const char* layout) {
    for (const auto& e : events_)
      if (engine::InputNameEquals(Layout(e.path), layout)) return true;
    for (const auto& b : bindings_)
      if (engine::InputNameEquals(Layout(b.path), layout)) return true;
    return false;
  };
  if (uses("Keyboard") && !in.CurrentKeyboard()) in.AddDevice<engine::Keyboard>();
  if (uses("Mouse") && !in.CurrentMouse()) in.AddDevice<engine::Mouse>();
  if (uses("Gamepad") && !in.CurrentGamepad()) in.AddDevice<engine::Gamepad>();

  // Every event must name a control that exists and can be written.
  for (const auto& e : events_) {
    engine::InputDevice* device = DeviceFor(Layout(e.path));
    engine::InputControl* c = device ? device->FindControl(e.path.substr(e.path.find('>') + 2)) : nullptr;
    if (!c || c->Source() != engine::ControlSource::Leaf)
      throw engine::Error("input script line " + std::to_string(e.line) + ": no control '" + e.path +
                          "' to set (a key, button, trigger or stick)");
  }

  using Varnholt::Strideon::Gameplay::Controls::InputControllers;
  for (const auto& b : bindings_) {
    engine::InputAction* action = nullptr;
    for (auto& [name, controller] : InputControllers::Controllers())
      if ((action = controller->FindAction(b.action))) break;
    if (!action) throw engine::Error("input script line " + std::to_string(b.line) + ": no action '" + b.action + "'");
    if (b.index >= action->BindingCount())
      throw engine::Error("input script line " + std::to_string(b.line) + ": action '" + b.action + "' has " +
                          std::to_string(action->BindingCount()) + " bindings");
    action->ApplyBindingOverride(b.index, b.path);
  }
}

int InputScript::QueueDue(double now) {
  engine::InputSystem& in = engine::InputSystem::Get();
  int queued = 0;
  // Events of one device due together go out as one state, in file order.
  while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
    const ScriptEvent& e = events_[next_++];
    engine::InputDevice* device = DeviceFor(Layout(e.path));
    if (!device) continue;
    const std::string name = e.path.substr(e.path.find('>') + 2);
    engine::InputControl* control = device->FindControl(name);
    if (!control) continue;
    engine::DeviceState state = device->CopyState();
    auto* pad = dynamic_cast<engine::Gamepad*>(device);
    if (pad && (control == &pad->LeftStick() || control == &pad->RightStick()))
      pad->WriteRawStick(state, control == &pad->LeftStick(), e.value);
    else
      state[control->Slot()] = e.value;
    in.QueueStateEvent(*device, state);
    ++queued;
  }
  return queued;
}

}  // namespace strideon::app
