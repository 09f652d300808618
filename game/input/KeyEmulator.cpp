/*
 * Turns pointer events into key presses and releases in KeyEmulation's shared maps. The handlers
 * only set isPressed, according to the trigger type; KeyUpdate later compares it with the held
 * keys and records the change, so a press and release between two passes leaves no trace.
 */
#include "game/input/KeyEmulator.h"

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/EventData.h"
#include "game/input/KeyEmulation.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::KeyEmulator, "KeyEmulator");

namespace Varnholt::Strideon::Resources::Scripts {

void KeyEmulator::Visit(engine::FieldVisitor& v) {
  v.Field("triggerType", triggerType);
  v.Field("emulatedKeys", emulatedKeys);
}

unsigned KeyEmulator::HandledEvents() const {
  using namespace engine::ui;
  return kPointerEnter | kPointerExit | kPointerDown | kPointerUp;
}

void KeyEmulator::OnPointerEnter(engine::PointerEventData&) {
  if (triggerType == KeyTriggerType::OnEnter) isPressed = true;
}
void KeyEmulator::OnPointerExit(engine::PointerEventData&) {
  if (triggerType == KeyTriggerType::OnEnter) isPressed = false;
}
void KeyEmulator::OnPointerDown(engine::PointerEventData&) {
  if (triggerType == KeyTriggerType::OnClick) isPressed = true;
}
void KeyEmulator::OnPointerUp(engine::PointerEventData&) {
  if (triggerType == KeyTriggerType::OnClick) isPressed = false;
}

void KeyEmulator::KeyUpdate() {
  const uint64_t me = InstanceId();
  auto& down = KeyEmulation::keysDown();
  auto& up = KeyEmulation::keysUp();
  auto& held = KeyEmulation::keys();
  auto clearOwn = [me](KeyEmulation::Owners& m, const std::string& key) {
    auto it = m.find(key);
    if (it != m.end() && it->second == me) m.erase(it);
  };
  for (const std::string& key : emulatedKeys) {
    // Only this emulator's own entries of the last pass: another's press still shows.
    clearOwn(down, key);
    clearOwn(up, key);
    if (isPressed) {
      // GetKey also sees this emulator's own held entry, so a long press registers once: the first
      // pass fills down and held, the second clears down and adds nothing.
      if (!KeyEmulation::GetKey(key)) {
        down[key] = me;
        held[key] = me;
      }
      continue;
    }
    auto it = held.find(key);
    // Only the owner may release. An emulator whose press was skipped because the key was already
    // held finds no entry of its own and reports nothing.
    if (it != held.end() && it->second == me) {
      up[key] = me;
      held.erase(it);
    }
  }
}

}  // namespace Varnholt::Strideon::Resources::Scripts
