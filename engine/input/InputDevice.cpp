/*
 * Builds a device's list of controls and finds them by name. Adding a leaf extends all three state
 * records by one slot, which keeps a slot number valid in each of them; derived controls take no
 * slot. Controls are held by pointer, so references to them survive later additions, and derived
 * controls rely on this for their inputs.
 */
#include "engine/input/InputDevice.h"

#include <cctype>
#include <stdexcept>

namespace engine {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
bool InputNameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

InputDevice::InputDevice(std::string layout, std::string name)
    : layout_(std::move(layout)), name_(std::move(name)) {}

// With duplicate names, the control added first wins.
InputControl* InputDevice::FindControl(std::string_view name) const {
  for (const auto& c : controls_)
    if (InputNameEquals(c->Name(), name)) return c.get();
  return nullptr;
}

InputControl& InputDevice::operator[](std::string_view name) const {
  InputControl* c = FindControl(name);
  if (!c) throw std::out_of_range("no control '" + std::string(name) + "' on " + layout_);
  return *c;
}

InputControl& InputDevice::AddLeaf(const std::string& name, const std::string& display,
                                   const std::string& shortDisplay, ControlType type) {
  // Taken before the records grow, so the third leaf gets slot 2.
  int slot = static_cast<int>(state_.size());
  state_.push_back(Vec2(0.0f));
  previousState_.push_back(Vec2(0.0f));
  queuedState_.push_back(Vec2(0.0f));
  controls_.push_back(std::make_unique<InputControl>(*this, name, display, shortDisplay, type,
                                                     ControlSource::Leaf, slot,
                                                     std::vector<const InputControl*>{}));
  return *controls_.back();
}

InputControl& InputDevice::AddDerived(const std::string& name, const std::string& display,
                                      const std::string& shortDisplay, ControlType type,
                                      ControlSource source,
                                      std::vector<const InputControl*> inputs) {
  // Slot -1 marks a control without state of its own; its value comes from the inputs, which must
  // belong to this device.
  controls_.push_back(std::make_unique<InputControl>(*this, name, display, shortDisplay, type,
                                                     source, -1, std::move(inputs)));
  return *controls_.back();
}

// A stick named "leftStick" gains "leftStick/up" through "leftStick/y". Directions are buttons,
// ranging from 0 to 1, while x and y are axes and keep their sign.
void InputDevice::AddVectorChildren(const InputControl& stick) {
  struct Part {
    const char* name;
    const char* display;
    ControlSource source;
    ControlType type;
  };
  static const Part parts[] = {
      {"up", "Up", ControlSource::Up, ControlType::Button},
      {"down", "Down", ControlSource::Down, ControlType::Button},
      {"left", "Left", ControlSource::Left, ControlType::Button},
      {"right", "Right", ControlSource::Right, ControlType::Button},
      {"x", "X", ControlSource::X, ControlType::Axis},
      {"y", "Y", ControlSource::Y, ControlType::Axis},
  };
  for (const Part& p : parts) {
    // An empty short name stays empty, since empty means the control has none; "LS" would give "LS
    // Up".
    std::string shortName =
        stick.ShortDisplayName().empty() ? "" : stick.ShortDisplayName() + " " + p.display;
    // The child keeps the address of the stick, so the argument must be the stored control, not a
    // temporary copy.
    AddDerived(stick.Name() + "/" + p.name, stick.DisplayName() + " " + p.display, shortName,
               p.type, p.source, {&stick});
  }
}

}  // namespace engine
