/*
 * Turns changes of bound controls into an action's value, phase and callbacks. Resolve caches the
 * controls the bindings lead to; OnControlsChanged, RunInitialStateCheck and Reevaluate refresh
 * that cache and then go to Drive, which picks a candidate, updates the state and raises
 * callbacks. These three do nothing until Enable has been called. Callbacks run in the middle of
 * Drive and may disable the action, so state is written before the callback that reports it, and
 * enabled_ is read again before a further one.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/input/InputActionMap.h"
#include "engine/input/InputRebindingOperation.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// The index is the slot in Resolved::parts, and Evaluate relies on this order: 0 up, 1 down, 2
// left, 3 right. Another name gives -1, and Resolve leaves that part out.
int PartIndex(const std::string& name) {
  static const char* names[] = {"up", "down", "left", "right"};
  for (int i = 0; i < 4; ++i)
    if (InputNameEquals(name, names[i])) return i;
  return -1;
}
}  // namespace

InputAction::InputAction(InputActionMap& map, std::string name, InputActionType type,
                         std::string id, std::string expectedControlType, bool initialStateCheck)
    : map_(&map),
      name_(std::move(name)),
      type_(type),
      id_(std::move(id)),
      expectedControlType_(std::move(expectedControlType)),
      initialStateCheck_(initialStateCheck) {}

InputAction::~InputAction() { InputSystem::Get().ForgetAction(this); }

void InputAction::Enable() {
  if (enabled_) return;
  enabled_ = true;
  phase_ = InputActionPhase::Waiting;
  pendingInitialCheck_ = true;
  Resolve();
  InputSystem::Get().RegisterEnabledAction(this);
}

void InputAction::Disable() {
  if (!enabled_) return;
  InputSystem::Get().UnregisterEnabledAction(this);
  // Phase and control are read before the reset below: InProgress is false once enabled_ is, and
  // the canceled callback still has to name the control that drove the action.
  bool inProgress = InProgress();
  const InputControl* control = activeControl_;
  enabled_ = false;
  pendingInitialCheck_ = false;
  value_ = Vec2(0.0f);
  magnitude_ = 0.0f;
  activeControl_ = nullptr;
  if (pressed_) releasedUpdate_ = InputSystem::Get().UpdateCount();
  pressed_ = false;
  phase_ = InputActionPhase::Waiting;
  // Raised last, with the action already disabled and at rest, so a handler reads a zero value.
  if (inProgress) Raise(canceled, InputActionPhase::Canceled, control);
}

bool InputAction::IsPressed() const { return enabled_ && pressed_; }
bool InputAction::WasPressedThisFrame() const {
  // Update 0 stands for never, so an action not pressed yet reports no press while the count is
  // still 0.
  return pressedUpdate_ != 0 && pressedUpdate_ == InputSystem::Get().UpdateCount();
}
bool InputAction::WasReleasedThisFrame() const {
  return releasedUpdate_ != 0 && releasedUpdate_ == InputSystem::Get().UpdateCount();
}
bool InputAction::WasPerformedThisFrame() const {
  return performedUpdate_ != 0 && performedUpdate_ == InputSystem::Get().UpdateCount();
}

const InputBinding& InputAction::Binding(int index) const {
  return map_->Bindings().at(bindingIndices_.at(index));
}

std::vector<InputBinding> InputAction::Bindings() const {
  std::vector<InputBinding> out;
  for (int i : bindingIndices_) out.push_back(map_->Bindings()[i]);
  return out;
}

// Keeps positions in the map's list, not copies. Zeroing the remembered version makes the next
// Resolve gather the controls again, as long as the map's version is not zero too.
void InputAction::RebuildBindingIndices() {
  bindingIndices_.clear();
  const auto& all = map_->Bindings();
  for (int i = 0; i < static_cast<int>(all.size()); ++i)
    if (InputActionMap::Serves(all[i], *this)) bindingIndices_.push_back(i);
  resolvedBindings_ = 0;
}

std::vector<const InputControl*> InputAction::Controls() {
  Resolve();
  return sortedControls_;
}

void InputAction::ApplyBindingOverride(int index, const std::string& path) {
  const InputBinding& b = Binding(index);
  // Only the path is replaced; override interactions and processors already set are passed back in
  // so that they survive.
  map_->SetOverride(MapBindingIndex(index), path, b.overrideInteractions, b.overrideProcessors);
}

void InputAction::RemoveBindingOverride(int index) {
  map_->SetOverride(MapBindingIndex(index), std::nullopt, std::nullopt, std::nullopt);
}

void InputAction::EraseBinding(int index) {
  int count = 1;
  // A composite at index 1 with four parts gives a count of 5, indices 1 to 5. The count comes
  // from the action's list but the map's list is erased, so the parts must directly follow their
  // composite there.
  if (Binding(index).isComposite)
    while (index + count < BindingCount() && Binding(index + count).isPartOfComposite) ++count;
  map_->EraseBindings(MapBindingIndex(index), count);
}

std::shared_ptr<InputRebindingOperation> InputAction::PerformInteractiveRebinding(int index) {
  if (index < 0 || index >= BindingCount())
    throw std::out_of_range("no binding " + std::to_string(index) + " on action " + name_);
  return std::make_shared<InputRebindingOperation>(*this, index);
}

void InputAction::Resolve() {
  InputSystem& sys = InputSystem::Get();
  if (resolvedDevices_ == sys.DeviceVersion() && resolvedBindings_ == map_->BindingsVersion()) return;
  resolved_.clear();
  sortedControls_.clear();
  for (int i = 0; i < BindingCount(); ++i) {
    const InputBinding& b = Binding(i);
    // Parts are gathered with the composite they follow, so they get no entry of their own.
    if (b.isPartOfComposite) continue;
    Resolved r;
    r.binding = i;
    if (b.isComposite) {
      r.composite = true;
      for (int j = i + 1; j < BindingCount() && Binding(j).isPartOfComposite; ++j) {
        int part = PartIndex(Binding(j).name);
        if (part < 0) continue;
        for (InputControl* c : sys.FindControls(Binding(j).EffectivePath())) {
          r.parts[part].push_back(c);
          sortedControls_.push_back(c);
        }
      }
    } else {
      for (InputControl* c : sys.FindControls(b.EffectivePath())) {
        r.controls.push_back(c);
        sortedControls_.push_back(c);
      }
    }
    resolved_.push_back(std::move(r));
  }
  // Ordered by address and freed of duplicates from bindings that share a control; Uses and the
  // search below depend on that order.
  std::sort(sortedControls_.begin(), sortedControls_.end());
  sortedControls_.erase(std::unique(sortedControls_.begin(), sortedControls_.end()), sortedControls_.end());
  resolvedDevices_ = sys.DeviceVersion();
  resolvedBindings_ = map_->BindingsVersion();
  // A control that vanished with its device must not stay the active one.
  if (activeControl_ &&
      !std::binary_search(sortedControls_.begin(), sortedControls_.end(), activeControl_))
    activeControl_ = nullptr;
}

bool InputAction::Uses(const std::vector<const InputControl*>& sortedChanged) {
  auto a = sortedControls_.begin();
  auto b = sortedChanged.begin();
  while (a != sortedControls_.end() && b != sortedChanged.end()) {
    if (*a == *b) return true;
    if (*a < *b) ++a;
    else ++b;
  }
  return false;
}

InputAction::Candidate InputAction::Evaluate(const Resolved& r) const {
  Candidate best;
  if (!r.composite) {
    for (const InputControl* c : r.controls) {
      float m = c->Magnitude();
      // The first control is taken even at rest, so control is null only if the binding resolved
      // to nothing. A tie keeps the earlier control.
      if (!best.control || m > best.magnitude) best = Candidate{Shape(c->ReadVec2()), m, c};
    }
    return best;
  }
  float part[4] = {0, 0, 0, 0};
  float strongest = -1.0f;
  for (int k = 0; k < 4; ++k) {
    for (const InputControl* c : r.parts[k]) {
      float m = c->Magnitude();
      part[k] = std::max(part[k], m);
      if (m > strongest) {
        strongest = m;
        best.control = c;
      }
    }
  }
  // Up and right held at 1 give (1, 1) with length 1.414, shortened to (0.707, 0.707) with
  // magnitude 1. Up and down together cancel out to magnitude 0, though control still names one of
  // them.
  Vec2 v(part[3] - part[2], part[0] - part[1]);
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len > 1.0f) v /= len;
  best.value = v;
  best.magnitude = std::min(len, 1.0f);
  return best;
}

InputAction::Candidate InputAction::Strongest() const {
  Candidate best;
  bool activeTies = false;
  Candidate active;
  for (const Resolved& r : resolved_) {
    Candidate c = Evaluate(r);
    if (!c.control) continue;
    if (c.magnitude > best.magnitude || !best.control) best = c;
    // Remembers the candidate of the control now driving the action. If a stick at 1 drives it and
    // a key listed earlier also reaches 1, best is the key, but the stick's candidate is returned.
    if (activeControl_ && c.control == activeControl_) {
      active = c;
      activeTies = true;
    }
  }
  // Of equally strong bindings the one already driving the action keeps it.
  if (activeTies && active.magnitude >= best.magnitude && active.magnitude > 0.0f) return active;
  return best;
}

Vec2 InputAction::Shape(Vec2 v) const { return v; }

// The context copies value_, so callers must set it before raising. performedUpdate_ is written
// first, so a handler that asks WasPerformedThisFrame already sees this update.
void InputAction::Raise(Callback& cb, InputActionPhase phase, const InputControl* control) {
  if (phase == InputActionPhase::Performed) performedUpdate_ = InputSystem::Get().UpdateCount();
  CallbackContext ctx;
  ctx.action = this;
  ctx.control = control;
  ctx.phase = phase;
  ctx.time = InputSystem::Get().Time();
  ctx.value = value_;
  cb.Raise(ctx);
}

void InputAction::RunInitialStateCheck() {
  if (!enabled_ || !pendingInitialCheck_) return;
  // Cleared before driving, so the check runs once per Enable; until then Reevaluate leaves an
  // action at rest alone.
  pendingInitialCheck_ = false;
  if (!initialStateCheck_) return;
  Resolve();
  Drive(nullptr, true);
}

void InputAction::OnControlsChanged(const std::vector<const InputControl*>& sortedChanged) {
  if (!enabled_) return;
  Resolve();
  if (!Uses(sortedChanged)) return;
  Drive(&sortedChanged, false);
}

void InputAction::Reevaluate() {
  if (!enabled_) return;
  Resolve();
  if (type_ == InputActionType::PassThrough) return;
  // In progress: the new bindings may end it. At rest: an action that checks its
  // initial state picks up a control held on a binding that just appeared.
  if (InProgress()) Drive(nullptr, false);
  else if (initialStateCheck_ && !pendingInitialCheck_) Drive(nullptr, true);
}

// A null changed means that no particular control moved; otherwise the list must be sorted by
// address for the binary search. With initial set, a pass-through action looks at all its
// bindings.
void InputAction::Drive(const std::vector<const InputControl*>* changed, bool initial) {
  const uint64_t update = InputSystem::Get().UpdateCount();
  auto trackPressed = [&] {
    // Needs the new magnitude_ in place. The two thresholds differ, so a trigger at 0.45 counts as
    // pressed on its way back from 1 but not on its way up from 0.
    bool now = pressed_ ? magnitude_ > kReleasePoint : magnitude_ >= kPressPoint;
    if (now && !pressed_) pressedUpdate_ = update;
    if (!now && pressed_) releasedUpdate_ = update;
    pressed_ = now;
  };

  if (type_ == InputActionType::PassThrough) {
    // Size and enabled_ are read again on each round, and r is not used after Raise, because a
    // handler may disable the action or make it resolve again.
    for (size_t i = 0; i < resolved_.size() && enabled_; ++i) {
      const Resolved& r = resolved_[i];
      bool touched = initial;
      if (!touched && changed) {
        auto uses = [&](const std::vector<const InputControl*>& cs) {
          for (const InputControl* c : cs)
            if (std::binary_search(changed->begin(), changed->end(), c)) return true;
          return false;
        };
        touched = uses(r.controls);
        for (const auto& p : r.parts) touched = touched || uses(p);
      }
      if (!touched) continue;
      Candidate c = Evaluate(r);
      // The initial look reports held controls only, while a later change back to rest does raise
      // performed.
      if (initial && c.magnitude <= 0.0f) continue;
      value_ = c.value;
      magnitude_ = c.magnitude;
      activeControl_ = c.control;
      phase_ = InputActionPhase::Performed;
      trackPressed();
      Raise(performed, InputActionPhase::Performed, c.control);
    }
    return;
  }

  Candidate c = Strongest();
  if (type_ == InputActionType::Value) {
    if (c.magnitude > 0.0f) {
      bool fresh = phase_ == InputActionPhase::Waiting;
      bool differs = c.value != value_ || c.control != activeControl_;
      value_ = c.value;
      magnitude_ = c.magnitude;
      activeControl_ = c.control;
      trackPressed();
      if (fresh) {
        // A Value action stays in Started until it is canceled; Performed goes to the callback but
        // is not stored in phase_.
        phase_ = InputActionPhase::Started;
        Raise(started, InputActionPhase::Started, c.control);
        if (!enabled_) return;
        Raise(performed, InputActionPhase::Performed, c.control);
      } else if (differs) {
        Raise(performed, InputActionPhase::Performed, c.control);
      }
    } else if (phase_ != InputActionPhase::Waiting) {
      const InputControl* last = activeControl_;
      value_ = Vec2(0.0f);
      magnitude_ = 0.0f;
      activeControl_ = nullptr;
      phase_ = InputActionPhase::Waiting;
      trackPressed();
      Raise(canceled, InputActionPhase::Canceled, last);
    }
    return;
  }

  // Button.
  value_ = c.magnitude > 0.0f ? c.value : Vec2(0.0f);
  magnitude_ = c.magnitude;
  activeControl_ = c.magnitude > 0.0f ? c.control : nullptr;
  trackPressed();
  // A trigger moving through 0.3, 0.6, 0.4 and 0.375 raises started, performed, nothing and
  // canceled. One that got no further than 0.3 has to return to 0 to be canceled.
  switch (phase_) {
    case InputActionPhase::Waiting:
      if (c.magnitude <= 0.0f) return;
      phase_ = InputActionPhase::Started;
      Raise(started, InputActionPhase::Started, c.control);
      if (!enabled_ || c.magnitude < kPressPoint) return;
      phase_ = InputActionPhase::Performed;
      Raise(performed, InputActionPhase::Performed, c.control);
      return;
    case InputActionPhase::Started:
      if (c.magnitude >= kPressPoint) {
        phase_ = InputActionPhase::Performed;
        Raise(performed, InputActionPhase::Performed, c.control);
      } else if (c.magnitude <= 0.0f) {
        phase_ = InputActionPhase::Waiting;
        Raise(canceled, InputActionPhase::Canceled, c.control);
      }
      return;
    case InputActionPhase::Performed:
      if (c.magnitude <= kReleasePoint) {
        phase_ = InputActionPhase::Waiting;
        Raise(canceled, InputActionPhase::Canceled, c.control);
      }
      return;
    default:
      return;
  }
}

}  // namespace engine
