#pragma once
// The desktop's layout as a save slot keeps it under "windowStates": which windows are
// launched, open and maximised, where they stand, the play state, the loaded task, the
// music and the running total time. Stored as compact JSON through JsonUtil; the
// built-in default stands in for a slot without it, and for a stored text that does not
// read back as a sound layout.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::Gameplay::Managers {

struct WindowState {
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 anchoredPosition{0.0f, 0.0f};
  engine::Vec2 sizeDelta{0.0f, 0.0f};
  bool launched = false;
  bool open = false;
  bool maximized = false;
  engine::Vec2 previousPosition{0.0f, 0.0f};
  engine::Vec2 previousSize{0.0f, 0.0f};

  void Visit(engine::FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("launched", launched);
    v.Field("open", open);
    v.Field("maximized", maximized);
    v.Field("previousPosition", previousPosition);
    v.Field("previousSize", previousSize);
  }
  bool operator==(const WindowState&) const = default;
};

struct WindowStates {
  bool SimActive = false;
  bool FullScreen = false;
  bool Playing = false;
  bool Repeat = false;
  bool BeenDiscovered = false;
  int LoadedTask = 0;
  int MusicTrack = 0;
  bool MusicPlaying = false;
  float MusicProgress = 0.0f;
  float MusicVolume = 0.0f;
  float TotalTime = 0.0f;
  std::vector<WindowState> States;

  void Visit(engine::FieldVisitor& v) {
    v.Field("SimActive", SimActive);
    v.Field("FullScreen", FullScreen);
    v.Field("Playing", Playing);
    v.Field("Repeat", Repeat);
    v.Field("BeenDiscovered", BeenDiscovered);
    v.Field("LoadedTask", LoadedTask);
    v.Field("MusicTrack", MusicTrack);
    v.Field("MusicPlaying", MusicPlaying);
    v.Field("MusicProgress", MusicProgress);
    v.Field("MusicVolume", MusicVolume);
    v.Field("TotalTime", TotalTime);
    v.Field("States", States);
  }
  bool operator==(const WindowStates&) const = default;

  // The slot key of the layout.
  static constexpr const char* kSlotKey = "windowStates";
  // Window coordinates and sizes beyond this many canvas units (either sign) are not a
  // layout any screen shows: such a text counts as unreadable.
  static constexpr float kLargestCoordinate = 100000.0f;

  // The built-in default's text (a first visit: full screen and playing task 1, music
  // track 0 at volume 0.4, three windows).
  static const std::string& DefaultText();
  static WindowStates Default();
  // The compact JSON of `states`.
  static std::string ToText(const WindowStates& states);
  // The layout of `text`. A text that does not parse, has a member of the wrong kind, a
  // number that is not finite, a window coordinate beyond kLargestCoordinate or a negative
  // total time gives the default, with one warning naming `source` and the reason. A
  // music volume outside [0, 1] is clamped (the rest of the layout stands).
  static WindowStates Read(const std::string& text, const std::string& source);
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
