#pragma once
// Keyboard queries that answer for the real keyboard and the on-screen key emulators
// together, and the per-frame pass that drives the emulators.
//
// After all per-frame updates each listed emulator registers its keys: a press shows in
// GetKeyDown during the next frame's updates, then GetKey holds until the release,
// which shows in GetKeyUp for one frame. A key already held (by the real keyboard or
// another emulator) is not pressed again; the emulator that pressed a key owns it, and
// only its release registers. Owners are kept by object id, so a destroyed emulator
// leaves its key held until this component goes, which releases every emulated key
// without registering a release.
//
// Serialized field: "emulators". Main thread only.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/input/KeyEmulator.h"

namespace Varnholt::Strideon::Resources::Scripts {

class KeyEmulation : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("KeyEmulation")

  std::vector<engine::Ref<KeyEmulator>> emulators;

  void Visit(engine::FieldVisitor& v) override;
  void LateUpdate() override;
  void OnDestroy() override;

  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);

  // Key name to the instance id of the emulator that owns the entry.
  using Owners = std::map<std::string, uint64_t, std::less<>>;
  static Owners& keysDown();
  static Owners& keysUp();
  static Owners& keys();
  // Every map empty again (as when a KeyEmulation goes).
  static void Clear();
};

}  // namespace Varnholt::Strideon::Resources::Scripts
