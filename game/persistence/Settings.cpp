/*
 * Writes the settings as JSON text and reads them back key by key, so one bad value costs only its
 * own field. Reading doesn't go through Visit: ReadJson names each key itself, so a field added or
 * renamed in one must be changed in the other too. The Read helpers leave their target alone when
 * a key is absent or has an unusable type, so whatever the object held before the call serves as
 * the fallback.
 */
#include "game/persistence/Settings.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/DisplayModes.h"
#include "game/core/JsonUtil.h"

namespace Varnholt::Strideon::Gameplay::Managers {
namespace {

using Json = nlohmann::json;

void ReadBool(const Json& j, const char* key, bool& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_boolean()) out = it->get<bool>();
}

void ReadFloat(const Json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number()) {
    out = static_cast<float>(it->get<double>());
  } else if (it->is_string()) {
    // The writer's spelling of the values that are not numbers.
    const std::string& s = it->get_ref<const std::string&>();
    if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
  }
}

// A float is taken only when whole: 60.0 gives 60, while 60.5 leaves `out` as it was.
void ReadInt(const Json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return;
  const double d = it->get<double>();
  if (it->is_number_float() && d != std::floor(d)) return;
  // Tested before the cast, since converting a double beyond int's range is undefined; 3000000000
  // is ignored.
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) return;
  out = static_cast<int>(d);
}

}  // namespace

Settings Settings::Defaults() {
  Settings s;
  s.TargetFrameRate = engine::DisplayModes::HighestRefreshRate();
  return s;
}

void Settings::Visit(engine::FieldVisitor& v) {
  v.Field("ResolutionMultiplier", ResolutionMultiplier);
  v.Field("TargetFrameRate", TargetFrameRate);
  v.Field("Fullscreen", Fullscreen);
  v.Field("Shadows", Shadows);
  v.Field("UIBlur", UIBlur);
  v.Field("Volume", Volume);
  v.Field("DynamicResolution", DynamicResolution);
  v.Field("Vibration", Vibration);
  v.Field("TouchControlsScale", TouchControlsScale);
  v.Field("GhostOpacity", GhostOpacity);
}

std::string Settings::ToJson() const { return Utils::JsonUtil::Serialize(*this, false); }

bool Settings::ReadJson(const std::string& json) {
  // With exceptions off, malformed text yields a discarded value, and the call returns false
  // before touching a field.
  Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  ReadFloat(j, "ResolutionMultiplier", ResolutionMultiplier);
  ReadInt(j, "TargetFrameRate", TargetFrameRate);
  ReadBool(j, "Fullscreen", Fullscreen);
  ReadBool(j, "Shadows", Shadows);
  ReadBool(j, "UIBlur", UIBlur);
  ReadFloat(j, "Volume", Volume);
  ReadBool(j, "DynamicResolution", DynamicResolution);
  ReadBool(j, "Vibration", Vibration);
  ReadFloat(j, "TouchControlsScale", TouchControlsScale);
  ReadFloat(j, "GhostOpacity", GhostOpacity);
  // True means the text was an object, not that a field was read: "{}" changes nothing.
  return true;
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
