/*
 * Keeps the named controllers in one process-wide State and moves their binding overrides to and
 * from the preferences. Loading parses the stored map and applies each text to the controller of
 * the same name; saving collects the texts from the controllers and writes the whole map back. The
 * loaded flag tells saving whether the stored texts have already reached the controllers or must
 * be merged in first. Failures in reading or applying stored text end in a warning, so damaged
 * preferences do not stop the caller.
 */
#include "game/input/InputControllers.h"

#include <exception>
#include <optional>

#include "engine/prefs/Preferences.h"
#include "game/core/JsonUtil.h"
#include "game/input/CameraController.h"
#include "game/input/FeetController.h"
#include "game/input/MouseController.h"
#include "game/input/TimeAttackController.h"
#include "game/input/VideoPlayerController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

using Overrides = std::map<std::string, std::string>;

struct InputControllers::State {
  std::vector<std::pair<std::string, std::unique_ptr<IInputActionCollection>>> controllers;
  // Replaced controllers, kept so that references to them stay valid.
  std::vector<std::unique_ptr<IInputActionCollection>> retired;
  Overrides bindingOverrides;
  bool loaded = false;

  State() { Populate(); }
  void Populate() {
    Add(FeetController::kAssetName, std::make_unique<FeetController>());
    Add(CameraController::kAssetName, std::make_unique<CameraController>());
    Add(MouseController::kAssetName, std::make_unique<MouseController>());
    Add(VideoPlayerController::kAssetName, std::make_unique<VideoPlayerController>());
    Add(TimeAttackController::kAssetName, std::make_unique<TimeAttackController>());
  }
  // Replacing swaps the pointer inside the existing entry, which keeps the registration order. The
  // old controller moves to retired with its address unchanged; a new name goes to the end.
  IInputActionCollection& Add(const std::string& name, std::unique_ptr<IInputActionCollection> c) {
    for (auto& entry : controllers) {
      if (entry.first != name) continue;
      retired.push_back(std::move(entry.second));
      entry.second = std::move(c);
      return *entry.second;
    }
    controllers.emplace_back(name, std::move(c));
    return *controllers.back().second;
  }
};

namespace {

// The stored map, or nothing when there is none or it cannot be read.
std::optional<Overrides> ReadStored() {
  if (!engine::Preferences::HasKey(InputControllers::kPreferenceKey)) return std::nullopt;
  try {
    return Utils::JsonUtil::Deserialize<Overrides>(
        engine::Preferences::GetString(InputControllers::kPreferenceKey));
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Ignoring the stored input bindings: ") + e.what());
    return std::nullopt;
  }
}

// Catches per controller, so one rejected text does not keep the remaining controllers from
// getting theirs.
void Apply(const std::string& name, IInputActionCollection& controller, const std::string& json,
           bool removeExisting) {
  try {
    controller.LoadBindingOverridesFromJson(json, removeExisting);
  } catch (const std::exception& e) {
    engine::Log::Warning("Ignoring the stored input bindings of " + name + ": " + e.what());
  }
}

}  // namespace

InputControllers::State& InputControllers::Get() {
  // Lives for the process: never destroyed, so no exit-time teardown order matters.
  static State* state = new State();
  return *state;
}

IInputActionCollection* InputControllers::Find(const std::string& name) {
  for (auto& [key, controller] : Get().controllers)
    if (key == name) return controller.get();
  return nullptr;
}

IInputActionCollection* InputControllers::TryGetController(const std::string& name) {
  return Find(name);
}

IInputActionCollection& InputControllers::SetController(
    const std::string& name, std::unique_ptr<IInputActionCollection> controller) {
  // Refused because Find reports an absent name as null, and loading and saving dereference every
  // entry.
  if (!controller) throw engine::Error("input controller \"" + name + "\" is null");
  return Get().Add(name, std::move(controller));
}

std::vector<std::pair<std::string, IInputActionCollection*>> InputControllers::Controllers() {
  std::vector<std::pair<std::string, IInputActionCollection*>> out;
  for (auto& [key, controller] : Get().controllers) out.emplace_back(key, controller.get());
  return out;
}

const std::map<std::string, std::string>& InputControllers::BindingOverrides() {
  return Get().bindingOverrides;
}

void InputControllers::LoadBindingOverrides() {
  State& s = Get();
  std::optional<Overrides> stored = ReadStored();
  // Leaves loaded false, so a later save still tries to merge what is stored.
  if (!stored) return;
  s.loaded = true;
  s.bindingOverrides = std::move(*stored);
  for (auto& [name, controller] : s.controllers) {
    auto it = s.bindingOverrides.find(name);
    if (it != s.bindingOverrides.end()) Apply(name, *controller, it->second, true);
  }
  if (AfterLoad) AfterLoad();
}

void InputControllers::SaveBindingOverrides() {
  State& s = Get();
  if (!s.loaded) {
    // The stored overrides never reached the controllers: put them under what was
    // rebound since start-up instead of overwriting them with the defaults.
    if (std::optional<Overrides> stored = ReadStored()) {
      for (auto& [name, controller] : s.controllers) {
        auto it = stored->find(name);
        if (it == stored->end()) continue;
        // Taken before Apply, which removes the existing overrides. If the store has jump on A and
        // run on B, and jump was since rebound to C, Apply gives A and B, then laying the current
        // text on top gives C and B.
        std::string current = controller->SaveBindingOverridesAsJson();
        Apply(name, *controller, it->second, true);
        controller->LoadBindingOverridesFromJson(current, false);
      }
      // emplace adds only names not yet in the map, which carries over the texts of unregistered
      // controllers.
      for (auto& [name, json] : *stored) s.bindingOverrides.emplace(name, json);
    }
    s.loaded = true;
  }
  // Registered names are overwritten with their live state; other members stay and are written
  // back with them.
  for (auto& [name, controller] : s.controllers)
    s.bindingOverrides[name] = controller->SaveBindingOverridesAsJson();
  engine::Preferences::SetString(kPreferenceKey, Utils::JsonUtil::Serialize(s.bindingOverrides, false));
}

void InputControllers::Reset() {
  State& s = Get();
  // Controllers move to retired before the list is cleared, since clearing would destroy them. The
  // list must be empty before Populate so that Add appends in the start-up order.
  for (auto& entry : s.controllers) s.retired.push_back(std::move(entry.second));
  s.controllers.clear();
  s.bindingOverrides.clear();
  s.loaded = false;
  AfterLoad = nullptr;
  s.Populate();
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
