/*
 * Stores fingers in a device state record as fixed slots of four controls, and ages their phases
 * between updates. The Write methods search the record they are given, not the device's current
 * state, so several touches can build up in one record. WriteSlot does the storing for all of
 * them, and ReadSlot turns the stored floats back into a TouchSlot.
 */
#include "engine/input/Touchscreen.h"

namespace engine {

// slots_ keeps the controls' addresses, so reads and writes need no lookup by path
// ("touch3/press") and the controls must not move afterwards.
Touchscreen::Touchscreen() : InputDevice("Touchscreen", "Touchscreen") {
  for (int i = 0; i < kSlotCount; ++i) {
    std::string base = "touch" + std::to_string(i);
    std::string display = "Touch #" + std::to_string(i);
    SlotControls s;
    s.position = &AddLeaf(base + "/position", display + " Position", "", ControlType::Vector2);
    s.position->SetNoisy(true);
    s.press = &AddLeaf(base + "/press", display + " Press", "", ControlType::Button);
    s.touchId = &AddLeaf(base + "/touchId", display + " Id", "", ControlType::Axis);
    s.touchId->SetNoisy(true);
    s.phase = &AddLeaf(base + "/phase", display + " Phase", "", ControlType::Axis);
    s.phase->SetNoisy(true);
    slots_.push_back(s);
  }
}

// A slot outside 0 to 9 makes at() throw std::out_of_range.
TouchSlot Touchscreen::ReadSlot(const DeviceState& state, int slot) const {
  const SlotControls& s = slots_.at(slot);
  TouchSlot t;
  t.touchId = static_cast<int>(state[s.touchId->Slot()].x);
  t.phase = static_cast<TouchPhase>(static_cast<int>(state[s.phase->Slot()].x));
  t.position = state[s.position->Slot()];
  return t;
}

// The id is stored as a float, which is exact for whole numbers up to 16777216. Press is derived
// from the phase, so Ended or Canceled releases it in the same write.
void Touchscreen::WriteSlot(DeviceState& state, int slot, const TouchSlot& touch) const {
  const SlotControls& s = slots_.at(slot);
  state[s.touchId->Slot()] = Vec2(static_cast<float>(touch.touchId), 0.0f);
  state[s.phase->Slot()] = Vec2(static_cast<float>(static_cast<int>(touch.phase)), 0.0f);
  state[s.position->Slot()] = touch.position;
  state[s.press->Slot()] = Vec2(touch.InProgress() ? 1.0f : 0.0f, 0.0f);
}

std::vector<TouchSlot> Touchscreen::Touches() const {
  std::vector<TouchSlot> out;
  for (int i = 0; i < kSlotCount; ++i) out.push_back(ReadSlot(State(), i));
  return out;
}

int Touchscreen::FindSlot(const DeviceState& state, int touchId) const {
  for (int i = 0; i < kSlotCount; ++i) {
    TouchSlot t = ReadSlot(state, i);
    // The id alone is not enough: a released slot keeps its old id, and an unused one reads 0.
    if (t.touchId == touchId && t.InProgress()) return i;
  }
  return -1;
}

int Touchscreen::WriteBegin(DeviceState& state, int touchId, Vec2 position) const {
  for (int i = 0; i < kSlotCount; ++i) {
    // Free means not in progress, so a slot still showing Ended counts as free.
    if (!ReadSlot(state, i).InProgress()) {
      WriteSlot(state, i, TouchSlot{touchId, TouchPhase::Began, position});
      return i;
    }
  }
  return -1;
}

int Touchscreen::WriteMove(DeviceState& state, int touchId, Vec2 position) const {
  int i = FindSlot(state, touchId);
  if (i < 0) return -1;
  TouchSlot t = ReadSlot(state, i);
  // A finger that began and moved within one update still reports "began".
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
  t.position = position;
  WriteSlot(state, i, t);
  return i;
}

int Touchscreen::WriteEnd(DeviceState& state, int touchId, Vec2 position, bool canceled) const {
  int i = FindSlot(state, touchId);
  if (i < 0) return -1;
  WriteSlot(state, i, TouchSlot{touchId, canceled ? TouchPhase::Canceled : TouchPhase::Ended, position});
  return i;
}

bool Touchscreen::BeginUpdate(DeviceState& next) {
  bool changed = false;
  for (int i = 0; i < kSlotCount; ++i) {
    TouchSlot t = ReadSlot(next, i);
    TouchPhase p = t.phase;
    // Began in one update reads Stationary in the next; Ended reads None. Stationary and None stay
    // put, so an idle screen returns false.
    if (p == TouchPhase::Began || p == TouchPhase::Moved) p = TouchPhase::Stationary;
    else if (p == TouchPhase::Ended || p == TouchPhase::Canceled) p = TouchPhase::None;
    if (p != t.phase) {
      t.phase = p;
      WriteSlot(next, i, t);
      changed = true;
    }
  }
  return changed;
}

}  // namespace engine
