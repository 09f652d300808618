/*
 * Computes control values on demand from a device state record. A leaf reads its slot, and a
 * derived control recurses through its inputs until it reaches leaves, so inputs must never form a
 * cycle. Passing the state in lets the same code evaluate any record, not just the device's
 * current one.
 */
#include "engine/input/InputControl.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputControl::InputControl(InputDevice& device, std::string name, std::string displayName,
                           std::string shortDisplayName, ControlType type, ControlSource source,
                           int slot, std::vector<const InputControl*> inputs)
    : device_(&device),
      name_(std::move(name)),
      displayName_(std::move(displayName)),
      shortDisplayName_(std::move(shortDisplayName)),
      type_(type),
      source_(source),
      slot_(slot),
      inputs_(std::move(inputs)),
      rangeMin_(type == ControlType::Button ? 0.0f : -kUnboundedRange),
      rangeMax_(type == ControlType::Button ? 1.0f : kUnboundedRange) {}

// NaN is tested first because std::clamp would hand it back unchanged.
Vec2 InputControl::Clamp(Vec2 value) const {
  auto one = [&](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, rangeMin_, rangeMax_); };
  return Vec2(one(value.x), one(value.y));
}

std::string InputControl::Path() const { return "<" + device_->Layout() + ">/" + name_; }

// Scalar results travel in x with y at 0. A leaf whose slot lies outside the given record reads
// zero.
Vec2 InputControl::ReadFrom(const DeviceState& state) const {
  auto in = [&](int i) { return inputs_[i]->ReadFrom(state); };
  switch (source_) {
    case ControlSource::Leaf:
      return slot_ >= 0 && slot_ < static_cast<int>(state.size()) ? state[slot_] : Vec2(0.0f);
    // The four directions split a signed axis into non-negative halves: a stick at (0.3, -0.8)
    // gives up 0, down 0.8, left 0 and right 0.3.
    case ControlSource::Up: return Vec2(std::max(0.0f, in(0).y), 0.0f);
    case ControlSource::Down: return Vec2(std::max(0.0f, -in(0).y), 0.0f);
    case ControlSource::Left: return Vec2(std::max(0.0f, -in(0).x), 0.0f);
    case ControlSource::Right: return Vec2(std::max(0.0f, in(0).x), 0.0f);
    case ControlSource::X: return Vec2(in(0).x, 0.0f);
    case ControlSource::Y: return Vec2(in(0).y, 0.0f);
    case ControlSource::AnyOf: {
      float best = 0.0f;
      for (const InputControl* c : inputs_) best = std::max(best, std::fabs(c->ReadFrom(state).x));
      return Vec2(best, 0.0f);
    }
    case ControlSource::Buttons: {
      // inputs: up, down, left, right
      Vec2 v(in(3).x - in(2).x, in(0).x - in(1).x);
      // Up and right together give (1, 1), length about 1.41, scaled to about (0.71, 0.71).
      // Shorter vectors stay as they are, and opposite buttons cancel out.
      float len = std::sqrt(v.x * v.x + v.y * v.y);
      return len > 1.0f ? v / len : v;
    }
  }
  return Vec2(0.0f);
}

// Buttons and axes use the size of x, so an axis at -0.7 has magnitude 0.7; a vector uses its
// length.
float InputControl::MagnitudeFrom(const DeviceState& state) const {
  Vec2 v = ReadFrom(state);
  if (type_ == ControlType::Vector2) return std::sqrt(v.x * v.x + v.y * v.y);
  return std::fabs(v.x);
}

Vec2 InputControl::ReadVec2() const { return ReadFrom(device_->State()); }
float InputControl::Magnitude() const { return MagnitudeFrom(device_->State()); }

// Compares update numbers, so the answer turns false by itself once the count moves on, with no
// flag to clear.
bool InputControl::WentDownThisUpdate() const { return wentDownUpdate_ == InputSystem::Get().UpdateCount(); }
bool InputControl::WentUpThisUpdate() const { return wentUpUpdate_ == InputSystem::Get().UpdateCount(); }

}  // namespace engine
