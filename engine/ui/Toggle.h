#pragma once
// An on/off selectable: a click or submit flips it; its graphic (a check mark)
// shows while it is on. In a group, turning one on turns the others off, and
// the last one on stays on unless the group allows none.
// Serialized fields: the selectable's, "IsOn", "Graphic", "Group", "OnValueChanged".
#include <vector>

#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("ToggleGroup")
  void Visit(FieldVisitor& v) override;
  bool AllowSwitchOff = false;
  // The members that are on.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Add(Toggle* t);
  void Remove(Toggle* t);
  void TurnedOn(Toggle* t, bool notify);
  std::vector<Toggle*> members_;
};

class Toggle : public Selectable {
 public:
  STRIDEON_COMPONENT_TYPE("Toggle")
  void Visit(FieldVisitor& v) override;
  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kPointerClick | kSubmit; }

  Ref<engine::ui::Graphic> Checkmark;
  UiEvent<bool> OnValueChanged;

  bool IsOn() const { return isOn_; }
  // Sets the state; raises OnValueChanged on a change when `notify`.
  void SetIsOn(bool on, bool notify = true);
  ToggleGroup* Group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData&) override { Flip(); }
  void OnSubmit(BaseEventData&) override { Flip(); }
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  friend class ToggleGroup;
  void Flip();
  void Show();
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
