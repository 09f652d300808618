#pragma once
// The process-wide input controllers by name, and the player's binding overrides
// kept across runs.
//
// The registry comes into being on first use with five controllers, in this order:
// "FeetController", "CameraController", "MouseController", "VideoPlayerController",
// "TimeAttackController". Every consumer of a map asks for its controller here, so
// all of them share one set of enabled maps, handlers and overrides. Entries are
// never removed, and a controller stays alive for the process even when replaced,
// so references that consumers hold never dangle.
//
// The preference "controls" holds a compact JSON object with one string member per
// controller name, each the controller's binding-override JSON
// ({"bindings": [{"action", "id", "path", "interactions", "processors"}]}).
// Members under names that are not registered are kept as they are.
//
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/input/IInputActionCollection.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class InputControllers {
 public:
  static constexpr const char* kPreferenceKey = "controls";

  // The controller registered under `name`; when there is none, a new T is made,
  // registered and returned. An engine::Error when the registered one is not a T.
  template <class T>
  static T& GetController(const std::string& name);
  // The registered controller or null.
  static IInputActionCollection* TryGetController(const std::string& name);
  // Inserts or replaces the entry (a replaced controller lives on, unregistered).
  static IInputActionCollection& SetController(const std::string& name,
                                               std::unique_ptr<IInputActionCollection> controller);
  // Names and controllers in registration order.
  static std::vector<std::pair<std::string, IInputActionCollection*>> Controllers();

  // Reads "controls" and gives each registered controller that it names exactly the
  // stored overrides; others keep theirs. Without the preference nothing changes. A
  // stored value that cannot be read is ignored (with a warning), as is a
  // controller's text that the input layer rejects (that controller keeps its own).
  static void LoadBindingOverrides();
  // Runs at the end of every LoadBindingOverrides, so bindings a run sets on top of the
  // stored ones (an input script's) stay on top when a later scene loads them again.
  static inline std::function<void()> AfterLoad;
  // Stores every controller's current overrides under "controls". Before any load in
  // this process the stored overrides have not reached the controllers yet, so they
  // are applied first (what was changed since start-up wins for the same binding):
  // a save never wipes the player's stored bindings.
  static void SaveBindingOverrides();
  // The override texts by controller name as last loaded or saved.
  static const std::map<std::string, std::string>& BindingOverrides();

  // Back to the start-up state: five new controllers, no overrides, nothing loaded.
  // For tests; references to the old controllers stay valid but unregistered.
  static void Reset();

 private:
  struct State;
  static State& Get();
  static IInputActionCollection* Find(const std::string& name);
};

template <class T>
T& InputControllers::GetController(const std::string& name) {
  static_assert(std::is_base_of_v<IInputActionCollection, T>,
                "an input controller implements IInputActionCollection");
  static_assert(std::is_default_constructible_v<T>,
                "an input controller is made without arguments");
  if (IInputActionCollection* found = Find(name)) {
    if (T* typed = dynamic_cast<T*>(found)) return *typed;
    throw engine::Error("input controller \"" + name + "\" is not of the requested type");
  }
  return static_cast<T&>(SetController(name, std::make_unique<T>()));
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
