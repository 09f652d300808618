/*
 * Converts the window layout to and from JSON and decides whether a stored text can be used. Read
 * parses first, then passes the result to Fault, which returns a reason or an empty string; parse
 * exceptions end up in that same string, so one branch handles both kinds of failure. Default
 * parses the built-in text anew on each call and skips Fault.
 */
#include "game/modes/WindowStates.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "game/core/JsonUtil.h"

namespace Varnholt::Strideon::Gameplay::Managers {

namespace {

bool Sound(engine::Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= WindowStates::kLargestCoordinate &&
         std::fabs(v.y) <= WindowStates::kLargestCoordinate;
}

// Why the layout cannot be used, or empty.
std::string Fault(const WindowStates& s) {
  if (!std::isfinite(s.MusicProgress)) return "MusicProgress is not a finite number";
  // Must be refused here because the clamp in Read would let a NaN through unchanged.
  if (!std::isfinite(s.MusicVolume)) return "MusicVolume is not a finite number";
  if (!std::isfinite(s.TotalTime) || s.TotalTime < 0) return "TotalTime is not a finite number of 0 or more";
  for (size_t k = 0; k < s.States.size(); ++k) {
    const WindowState& w = s.States[k];
    // Anchors face the same wide bound as positions and sizes, so an anchor of 2 passes.
    for (engine::Vec2 v : {w.anchorMin, w.anchorMax, w.anchoredPosition, w.sizeDelta, w.previousPosition, w.previousSize})
      if (!Sound(v)) return "window " + std::to_string(k) + " has a coordinate that is not finite or beyond 100000";
  }
  return {};
}

}  // namespace

const std::string& WindowStates::DefaultText() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::string text =
      R"({"SimActive":true,"FullScreen":true,"Playing":true,"Repeat":false,"BeenDiscovered":false,"LoadedTask":1,)"
      R"("MusicTrack":0,"MusicPlaying":true,"MusicProgress":0.0161063,"MusicVolume":0.4,"States":[)"
      R"({"anchorMin":{"x":0.5,"y":0.5},"anchorMax":{"x":0.5,"y":0.5},"anchoredPosition":{"x":203.2776,"y":-100.0},)"
      R"("sizeDelta":{"x":600.0,"y":400.0},"launched":true,"open":true,"maximized":false,)"
      R"("previousPosition":{"x":0.0,"y":0.0},"previousSize":{"x":0.0,"y":0.0}},)"
      R"({"anchorMin":{"x":0.0,"y":1.0},"anchorMax":{"x":0.0,"y":1.0},"anchoredPosition":{"x":503.2776,"y":-300.0},)"
      R"("sizeDelta":{"x":1006.555,"y":600.0},"launched":true,"open":true,"maximized":true,)"
      R"("previousPosition":{"x":0.0,"y":0.0},"previousSize":{"x":658.0002,"y":400.0001}},)"
      R"({"anchorMin":{"x":0.5,"y":0.5},"anchorMax":{"x":0.5,"y":0.5},"anchoredPosition":{"x":-178.2776,"y":-130.0},)"
      R"("sizeDelta":{"x":650.0,"y":340.0},"launched":true,"open":true,"maximized":false,)"
      R"("previousPosition":{"x":0.0,"y":0.0},"previousSize":{"x":0.0,"y":0.0}}]})";
  return text;
}

// Read calls this outside its try block, so an edit that makes the built-in text unparsable would
// throw to Read's caller.
WindowStates WindowStates::Default() { return Utils::JsonUtil::Deserialize<WindowStates>(DefaultText()); }

std::string WindowStates::ToText(const WindowStates& states) { return Utils::JsonUtil::Serialize(states, false); }

WindowStates WindowStates::Read(const std::string& text, const std::string& source) {
  WindowStates states;
  std::string fault;
  try {
    states = Utils::JsonUtil::Deserialize<WindowStates>(text);
    fault = Fault(states);
  } catch (const std::exception& e) {
    fault = e.what();
  }
  if (!fault.empty()) {
    engine::Log::Warning(source + ": the stored window layout is not usable (" + fault + "); the default layout is used");
    return Default();
  }
  // A finite volume out of range is repaired, not refused: 1.7 becomes 1 and -0.2 becomes 0.
  states.MusicVolume = std::clamp(states.MusicVolume, 0.0f, 1.0f);
  return states;
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
