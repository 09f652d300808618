/*
 * Keeps grouped toggles in step through the group's members_, a list of bare pointers. A toggle
 * joins when it is enabled and leaves when it is disabled. A change goes through SetIsOn, which
 * sets the flag, updates the graphic, has the group turn the others off and raises its own event
 * last. Listeners therefore hear the others go off before this one goes on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

STRIDEON_COMPONENT(engine::ui::Toggle, "Toggle");
STRIDEON_COMPONENT(engine::ui::ToggleGroup, "ToggleGroup");

namespace engine::ui {

void ToggleGroup::Visit(FieldVisitor& v) { v.Field("AllowSwitchOff", AllowSwitchOff); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : members_)
    if (t->IsOn()) out.push_back(t);
  return out;
}

// SetIsOn refuses to turn off the last toggle that is on, so the rule is lifted for the loop and
// put back afterwards. The loop runs over a copy, because a listener may add or remove members.
void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allow = AllowSwitchOff;
  AllowSwitchOff = true;
  for (Toggle* t : std::vector<Toggle*>(members_)) t->SetIsOn(false, notify);
  AllowSwitchOff = allow;
}

void ToggleGroup::Add(Toggle* t) {
  if (std::find(members_.begin(), members_.end(), t) == members_.end()) members_.push_back(t);
}
void ToggleGroup::Remove(Toggle* t) { members_.erase(std::remove(members_.begin(), members_.end(), t), members_.end()); }

void ToggleGroup::TurnedOn(Toggle* on, bool notify) {
  for (Toggle* t : std::vector<Toggle*>(members_))
    if (t != on && t->IsOn()) {
      t->isOn_ = false;
      t->Show();
      if (notify) t->OnValueChanged.Invoke(false);
    }
}

void Toggle::Visit(FieldVisitor& v) {
  VisitSelectable(v);
  v.Field("IsOn", isOn_);
  v.Field("Graphic", Checkmark);
  v.Field("Group", group_);
  OnValueChanged.Visit(v, "OnValueChanged");
}

void Toggle::SetGroup(ToggleGroup* g) {
  // Leaves the old group first. An inactive toggle is only remembered here and joins in OnEnable.
  if (ToggleGroup* old = group_.Get()) old->Remove(this);
  group_ = Ref<ToggleGroup>(g);
  if (g && IsActiveAndEnabled()) {
    g->Add(this);
    if (isOn_) g->TurnedOn(this, true);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) g->Add(this);
  Show();
}

void Toggle::Start() {
  // Only one member of a group starts on.
  if (ToggleGroup* g = group_.Get())
    if (isOn_) g->TurnedOn(this, false);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->Remove(this);
  Selectable::OnDisable();
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.Get();
  // With one toggle on and switching off not allowed, the count is 1 and the call changes nothing;
  // with two on, one may still go off.
  if (!on && g && !g->AllowSwitchOff && g->ActiveToggles().size() <= 1 && IsActiveAndEnabled()) return;
  isOn_ = on;
  Show();
  if (on && g) g->TurnedOn(this, notify);
  if (notify) OnValueChanged.Invoke(on);
}

void Toggle::Flip() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Show() {
  if (engine::ui::Graphic* g = Checkmark.Get()) g->SetEnabled(isOn_);
}

static struct ToggleMethods {
  ToggleMethods() {
    UiMethods::Register("Toggle", "SetIsOn", [](Component& c, const EventArg& a) {
      static_cast<Toggle&>(c).SetIsOn(std::holds_alternative<bool>(a) && std::get<bool>(a));
    });
  }
} gToggleMethods;

}  // namespace engine::ui
