/*
 * Runs one rebinding as a small state machine. Start registers the operation with the input
 * system, which then feeds it events through OnEvent and the time through Tick. OnEvent collects
 * fitting controls with their highest magnitudes and selects the strongest; Complete writes its
 * path to the action, at once or after the wait. Completing, canceling and disposing all go
 * through Stop, which ends the registration.
 */
#include "engine/input/InputRebindingOperation.h"

#include <stdexcept>

#include "engine/input/ControlPath.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputRebindingOperation::InputRebindingOperation(InputAction& action, int bindingIndex)
    : action_(&action), bindingIndex_(bindingIndex) {
  const InputBinding& b = action.Binding(bindingIndex);
  // The parts of a 2D vector are buttons, whatever the action reads.
  expectedType_ = b.isPartOfComposite ? "Button" : action.ExpectedControlType();
}

InputRebindingOperation::~InputRebindingOperation() = default;

InputRebindingOperation& InputRebindingOperation::WithCancelingThrough(std::string path) {
  cancelPaths_.push_back(std::move(path));
  return *this;
}
InputRebindingOperation& InputRebindingOperation::WithControlsExcluding(std::string path) {
  excludedPaths_.push_back(std::move(path));
  return *this;
}
InputRebindingOperation& InputRebindingOperation::WithExpectedControlType(std::string type) {
  expectedType_ = std::move(type);
  return *this;
}
InputRebindingOperation& InputRebindingOperation::WithMagnitudeHavingToBeGreaterThan(float magnitude) {
  magnitude_ = magnitude;
  return *this;
}
InputRebindingOperation& InputRebindingOperation::OnMatchWaitForAnother(double seconds) {
  wait_ = seconds;
  return *this;
}
InputRebindingOperation& InputRebindingOperation::OnComplete(Handler handler) {
  onComplete_ = std::move(handler);
  return *this;
}
InputRebindingOperation& InputRebindingOperation::OnCancel(Handler handler) {
  onCancel_ = std::move(handler);
  return *this;
}

void InputRebindingOperation::Start() {
  if (action_->Enabled())
    throw std::logic_error("disable action " + action_->Name() + " before rebinding it");
  // Starting a running operation again changes nothing; a finished one begins afresh with its
  // settings kept.
  if (started_ && !completed_ && !canceled_) return;
  started_ = true;
  completed_ = canceled_ = false;
  candidates_.clear();
  scores_.clear();
  selected_ = nullptr;
  overridePath_.clear();
  registered_ = true;
  // shared_from_this needs a shared_ptr that already owns the operation, so it can't be started as
  // a plain local object.
  InputSystem::Get().RegisterRebinding(shared_from_this());
}

void InputRebindingOperation::Stop() {
  if (!registered_) return;
  registered_ = false;
  InputSystem::Get().UnregisterRebinding(this);
}

void InputRebindingOperation::Cancel() {
  if (!started_ || completed_ || canceled_) return;
  // Stop drops the input system's reference, which may be the last one; this copy keeps the object
  // alive until the callback returns. Complete does the same.
  auto keep = shared_from_this();
  canceled_ = true;
  Stop();
  if (onCancel_) onCancel_(*this);
}

void InputRebindingOperation::Dispose() {
  if (started_ && !completed_) canceled_ = true;
  Stop();
  onComplete_ = nullptr;
  onCancel_ = nullptr;
}

bool InputRebindingOperation::Fits(const InputControl& c) const {
  if (c.Noisy() || c.Synthetic()) return false;
  for (const std::string& p : excludedPaths_)
    if (ControlPath::Parse(p).Matches(c)) return false;
  if (expectedType_.empty()) return true;
  if (expectedType_ == "Button") return c.Type() == ControlType::Button;
  // An axis binding takes buttons as well, while a button binding takes buttons only. Type names
  // not listed here filter nothing.
  if (expectedType_ == "Axis") return c.Type() == ControlType::Button || c.Type() == ControlType::Axis;
  if (expectedType_ == "Vector2") return c.Type() == ControlType::Vector2;
  return true;
}

void InputRebindingOperation::OnEvent(const InputEvent& event) {
  if (!registered_ || completed_ || canceled_ || event.Written()) return;
  bool matched = false;
  for (const InputControl* c : event.ChangedControls()) {
    float m = event.MagnitudeAfter(*c);
    // The comparison is strict: at the default threshold of 0.2, a magnitude of exactly 0.2
    // doesn't count.
    if (!(m > magnitude_)) continue;
    // Cancel paths are tested before Fits, so a control that is excluded or of the wrong type can
    // still cancel.
    for (const std::string& p : cancelPaths_) {
      if (ControlPath::Parse(p).Matches(*c)) {
        Cancel();
        return;
      }
    }
    if (!Fits(*c)) continue;
    size_t i = 0;
    while (i < candidates_.size() && candidates_[i] != c) ++i;
    if (i == candidates_.size()) {
      candidates_.push_back(c);
      scores_.push_back(m);
      matched = true;
    } else if (m > scores_[i]) {
      scores_[i] = m;
      matched = true;
    }
  }
  if (!matched) return;
  // The strongest actuation seen so far is the choice; a new choice restarts the wait.
  size_t best = 0;
  // On equal scores the earlier candidate stays the choice.
  for (size_t i = 1; i < candidates_.size(); ++i)
    if (scores_[i] > scores_[best]) best = i;
  // The same control getting stronger doesn't restart the wait. With a wait of 0.1, A at 0.5 at
  // time 1.00 and B at 0.9 at time 1.05, B completes on the first tick from 1.15 on.
  if (candidates_[best] != selected_) {
    selected_ = candidates_[best];
    matchTime_ = event.Time();
  }
  if (wait_ <= 0.0) Complete();
}

void InputRebindingOperation::Tick(double now) {
  if (!registered_ || completed_ || canceled_ || !selected_) return;
  if (now - matchTime_ >= wait_) Complete();
}

void InputRebindingOperation::ForgetDevice(const InputDevice& device) {
  // Going backwards, an erase doesn't shift the entries still to be visited. Both vectors lose the
  // same index, which keeps each score with its control.
  for (size_t i = candidates_.size(); i-- > 0;) {
    if (&candidates_[i]->Device() != &device) continue;
    candidates_.erase(candidates_.begin() + i);
    scores_.erase(scores_.begin() + i);
  }
  if (selected_ && &selected_->Device() == &device) selected_ = nullptr;
  size_t best = 0;
  for (size_t i = 1; i < candidates_.size(); ++i)
    if (scores_[i] > scores_[best]) best = i;
  if (!selected_ && !candidates_.empty()) selected_ = candidates_[best];
}

void InputRebindingOperation::Complete() {
  if (!selected_) return;
  auto keep = shared_from_this();
  // The path names the layout, not the product name or id of the device that was used.
  overridePath_ = "<" + selected_->Device().Layout() + ">/" + selected_->Name();
  completed_ = true;
  // The operation is marked completed and unregistered before the action changes, so input caused
  // by the override or the callback can't reach it again.
  Stop();
  action_->ApplyBindingOverride(bindingIndex_, overridePath_);
  if (onComplete_) onComplete_(*this);
}

}  // namespace engine
