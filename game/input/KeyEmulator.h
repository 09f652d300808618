#pragma once
// An on-screen control that stands in for keyboard keys: while it is pressed its keys
// count as held for KeyEmulation's queries. `OnEnter`: pressed while the pointer is over
// it; `OnClick`: from a pointer press on it until that press is released. Nothing resets
// the pressed state when the control is disabled.
//
// Keys are named as the keyboard's controls ("space", "w", "leftArrow").
// Serialized fields: "triggerType" (0 OnEnter, 1 OnClick), "emulatedKeys".
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Resources::Scripts {

class KeyEmulator : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("KeyEmulator")

  enum class KeyTriggerType : int32_t { OnEnter = 0, OnClick = 1 };

  KeyTriggerType triggerType = KeyTriggerType::OnEnter;
  std::vector<std::string> emulatedKeys;
  bool isPressed = false;

  void Visit(engine::FieldVisitor& v) override;
  unsigned HandledEvents() const override;
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;

  // Registers this emulator's presses and releases; KeyEmulation calls it once a frame.
  void KeyUpdate();
};

constexpr std::pair<int64_t, int64_t> EnumLimits(KeyEmulator::KeyTriggerType) { return {0, 1}; }

}  // namespace Varnholt::Strideon::Resources::Scripts
