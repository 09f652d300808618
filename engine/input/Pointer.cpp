/*
 * Reduces the current pointing device, mouse or touchscreen, to one reading by comparing its
 * present state with its previous one. Without a device both casts give null and the reading stays
 * invalid.
 */
#include "engine/input/Pointer.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace engine {

PointerReading ReadCurrentPointer() {
  PointerReading r;
  InputDevice* d = InputSystem::Get().CurrentPointer();
  if (auto* m = dynamic_cast<Mouse*>(d)) {
    r.valid = true;
    r.position = m->Position().ReadVec2();
    const InputControl& b = m->LeftButton();
    // The same threshold must serve both frames, or an edge could be reported without a change.
    bool before = b.MagnitudeFrom(m->PreviousState()) >= InputControl::kDefaultPressPoint;
    r.pressed = b.IsPressed();
    r.pressedThisFrame = r.pressed && !before;
    r.releasedThisFrame = !r.pressed && before;
  } else if (auto* t = dynamic_cast<Touchscreen*>(d)) {
    r.valid = true;
    for (int i = 0; i < Touchscreen::kSlotCount; ++i) {
      TouchSlot now = t->Touch(i);
      TouchSlot before = t->ReadSlot(t->PreviousState(), i);
      bool ended = now.phase == TouchPhase::Ended || now.phase == TouchPhase::Canceled;
      // Idle slots are passed over; the first active or just-ended one decides the whole reading.
      if (!now.InProgress() && !ended) continue;
      r.position = now.position;
      r.pressed = now.InProgress();
      r.pressedThisFrame = now.phase == TouchPhase::Began || (r.pressed && !before.InProgress());
      // A slot still in the same ended phase as before does not count as released again.
      r.releasedThisFrame = ended && before.phase != now.phase;
      break;
    }
  }
  return r;
}

}  // namespace engine
