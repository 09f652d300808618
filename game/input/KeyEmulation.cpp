/*
 * Answers key queries from the engine's keyboard state and three shared maps of emulated keys.
 * LateUpdate has each listed emulator refresh its entries in those maps, and the static queries
 * then read them until the next pass.
 */
#include "game/input/KeyEmulation.h"

#include "engine/input/KeyState.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::KeyEmulation, "KeyEmulation");

namespace Varnholt::Strideon::Resources::Scripts {

namespace {
std::string KeyPath(std::string_view key) { return "<Keyboard>/" + std::string(key); }
}  // namespace

// The maps are function-local statics, built on first use and shared by all instances, so
// destroying one KeyEmulation empties them for everyone.
KeyEmulation::Owners& KeyEmulation::keysDown() {
  static Owners m;
  return m;
}
KeyEmulation::Owners& KeyEmulation::keysUp() {
  static Owners m;
  return m;
}
KeyEmulation::Owners& KeyEmulation::keys() {
  static Owners m;
  return m;
}

void KeyEmulation::Clear() {
  keysDown().clear();
  keysUp().clear();
  keys().clear();
}

void KeyEmulation::Visit(engine::FieldVisitor& v) { v.Field("emulators", emulators); }

void KeyEmulation::LateUpdate() {
  for (const auto& ref : emulators)
    if (KeyEmulator* e = ref.Get()) e->KeyUpdate();
}

void KeyEmulation::OnDestroy() { Clear(); }

bool KeyEmulation::GetKey(std::string_view key) { return engine::KeyHeld(KeyPath(key)) || keys().contains(key); }
bool KeyEmulation::GetKeyDown(std::string_view key) {
  return engine::KeyWentDown(KeyPath(key)) || keysDown().contains(key);
}
bool KeyEmulation::GetKeyUp(std::string_view key) { return engine::KeyWentUp(KeyPath(key)) || keysUp().contains(key); }

}  // namespace Varnholt::Strideon::Resources::Scripts
