#pragma once
// The player's settings as one record, stored as JSON under the preference "Settings".
// The text has the ten members in declaration order, as the plain JSON writer makes it.
//
// Reading goes member by member onto an existing record: a member that is missing, or
// whose value is of another kind (a string for a number, a fraction for the frame
// rate, a number for a switch), keeps the record's value. Only text that is not a JSON
// object at all fails as a whole.
#include <string>

#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::Gameplay::Managers {

struct Settings {
  // Render size as a fraction of the display's native size (dynamic resolution off).
  float ResolutionMultiplier = 1.0f;
  // Frame-rate target and the display mode's preferred refresh rate; a new record
  // takes the display's highest refresh rate.
  int TargetFrameRate = 60;
  bool Fullscreen = true;
  bool Shadows = true;
  bool UIBlur = false;
  float Volume = 1.0f;
  bool DynamicResolution = true;
  // Gamepad rumble and device vibration when a task run terminates.
  bool Vibration = true;
  float TouchControlsScale = 1.0f;
  float GhostOpacity = 0.4f;

  // A record with the defaults, the frame rate that of the display.
  static Settings Defaults();

  void Visit(engine::FieldVisitor& v);
  std::string ToJson() const;
  // Writes the members found in `json` onto this record; false (nothing changed) when
  // the text is not a JSON object.
  bool ReadJson(const std::string& json);
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
