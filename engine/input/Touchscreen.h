#pragma once
// The touchscreen: a fixed number of touch slots, each with a touch id, a phase,
// a screen position (pixels, origin bottom-left) and whether it is in progress.
// A finger keeps its slot from its first contact to its release; a phase "began"
// or "moved" becomes "stationary" at the next update without motion, and a
// released slot shows "ended" (or "canceled") for one update, then "none".
#include <vector>

#include "engine/input/InputDevice.h"

namespace engine {

enum class TouchPhase { None = 0, Began, Moved, Stationary, Ended, Canceled };

struct TouchSlot {
  int touchId = 0;
  TouchPhase phase = TouchPhase::None;
  Vec2 position{0.0f};
  bool InProgress() const {
    return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
  }
};

class Touchscreen : public InputDevice {
 public:
  static constexpr int kSlotCount = 10;
  Touchscreen();

  // Every slot, in device order, from the current state.
  std::vector<TouchSlot> Touches() const;
  TouchSlot Touch(int slot) const { return ReadSlot(State(), slot); }

  // Builders for touch events on a state record: a new finger takes the first
  // free slot (returns the slot, or -1 when all are busy); motion and release
  // find the finger's slot by touch id (-1 when the finger is unknown).
  int WriteBegin(DeviceState& state, int touchId, Vec2 position) const;
  int WriteMove(DeviceState& state, int touchId, Vec2 position) const;
  int WriteEnd(DeviceState& state, int touchId, Vec2 position, bool canceled = false) const;
  void WriteSlot(DeviceState& state, int slot, const TouchSlot& touch) const;
  TouchSlot ReadSlot(const DeviceState& state, int slot) const;

  bool BeginUpdate(DeviceState& next) override;

 private:
  struct SlotControls {
    InputControl* position;
    InputControl* press;
    InputControl* touchId;
    InputControl* phase;
  };
  int FindSlot(const DeviceState& state, int touchId) const;
  std::vector<SlotControls> slots_;
};

}  // namespace engine
