/*
 * Owns the devices and the event queue, and carries input from there to the enabled actions.
 * QueueEvent advances a device's queued state at once; ProcessQueue later passes the event to
 * ProcessEvent, which computes the resulting record, shows it to handlers and rebindings, commits
 * it and notifies actions. Update wraps this in a frame: per-frame values reset, initial checks,
 * queue, rebinding ticks, then new queued states. Callbacks can change the lists being walked, so
 * many loops run over copies or ids and look entries up again.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/ScratchVectors.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputRebindingOperation.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Guards against handlers that queue an event for every event they see.
constexpr int kMaxEventsPerUpdate = 100000;
// Processed state events whose storage is kept for the next ones.
constexpr size_t kSpareStates = 8;

}  // namespace

InputSystem& InputSystem::Get() {
  // Never deleted, so code that runs during static destruction can still call it.
  static InputSystem* system = new InputSystem();  // lives for the process
  return *system;
}

InputSystem::InputSystem() : platform_(std::make_unique<HeadlessInputPlatform>()) {}

void InputSystem::Reset() {
  for (InputAction* a : std::vector<InputAction*>(enabledActions_)) a->Disable();
  enabledActions_.clear();
  // Dispose unregisters the operation and so erases it from rebindings_, which is why the loop
  // needs a copy.
  for (auto& op : std::vector<std::shared_ptr<InputRebindingOperation>>(rebindings_)) op->Dispose();
  rebindings_.clear();
  queue_.clear();
  queueHead_ = 0;
  devices_.clear();
  keyboard_ = nullptr;
  mouse_ = nullptr;
  gamepad_ = nullptr;
  touchscreen_ = nullptr;
  pointer_ = nullptr;
  ++deviceVersion_;
  onEvent.Clear();
  onAfterUpdate.Clear();
  onDeviceChange.Clear();
  platform_ = std::make_unique<HeadlessInputPlatform>();
  clock_ = nullptr;
  focus_ = true;
  processing_ = false;
}

double InputSystem::Time() const { return clock_ ? clock_() : Time::UnscaledTime(); }

void InputSystem::SetPlatform(std::unique_ptr<InputPlatform> platform) {
  // Null brings back the headless platform, so platform_ always points to an object.
  platform_ = platform ? std::move(platform) : std::make_unique<HeadlessInputPlatform>();
}

InputDevice& InputSystem::AddDevice(std::unique_ptr<InputDevice> device) {
  InputDevice& d = *device;
  // Reset doesn't rewind the counter, so looking up the id of a removed device gives null rather
  // than a newer device.
  d.id_ = nextDeviceId_++;
  devices_.push_back(std::move(device));
  ++deviceVersion_;
  // Made current before the handlers run, so they already find the new device through the system.
  MakeCurrent(d);
  onDeviceChange.Raise(d, InputDeviceChange::Added);
  ReevaluateActions();
  return d;
}

void InputSystem::RemoveDevice(InputDevice& device) {
  auto it = std::find_if(devices_.begin(), devices_.end(),
                         [&](const auto& p) { return p.get() == &device; });
  if (it == devices_.end()) return;
  onDeviceChange.Raise(device, InputDeviceChange::Removed);
  int id = device.Id();
  // Only the part from queueHead_ on is searched; the entries before it have been processed and
  // moved from.
  queue_.erase(std::remove_if(queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_), queue_.end(),
                              [id](const InputEvent& e) { return e.DeviceId() == id; }),
               queue_.end());
  // Rebindings hold raw pointers to controls, which must go before the device does.
  for (auto& op : rebindings_) op->ForgetDevice(device);
  // The device leaves the list but lives until this function returns, so it still exists while the
  // actions are reevaluated.
  std::unique_ptr<InputDevice> owned = std::move(*it);
  devices_.erase(it);
  ++deviceVersion_;
  // The current device of that kind falls back to the last one added.
  auto fallback = [&](auto*& current) {
    using T = std::remove_pointer_t<std::remove_reference_t<decltype(current)>>;
    if (current != owned.get()) return;
    current = nullptr;
    for (auto& d : devices_)
      if (auto* t = dynamic_cast<T*>(d.get())) current = t;
  };
  fallback(keyboard_);
  fallback(mouse_);
  fallback(gamepad_);
  fallback(touchscreen_);
  // The mouse is preferred over the touchscreen; with neither left, the pointer becomes null.
  if (pointer_ == owned.get()) pointer_ = mouse_ ? static_cast<InputDevice*>(mouse_) : touchscreen_;
  ReevaluateActions();
}

InputDevice* InputSystem::FindDevice(int id) const {
  for (const auto& d : devices_)
    if (d->Id() == id) return d.get();
  return nullptr;
}

void InputSystem::MakeCurrent(InputDevice& device) {
  if (auto* k = dynamic_cast<Keyboard*>(&device)) keyboard_ = k;
  if (auto* m = dynamic_cast<Mouse*>(&device)) mouse_ = m;
  if (auto* g = dynamic_cast<Gamepad*>(&device)) gamepad_ = g;
  if (auto* t = dynamic_cast<Touchscreen*>(&device)) touchscreen_ = t;
  // A new device becomes the pointer only if there is none; after that, ProcessEvent moves it to
  // the one in use.
  if (!pointer_ && (dynamic_cast<Mouse*>(&device) || dynamic_cast<Touchscreen*>(&device))) pointer_ = &device;
}

void InputSystem::QueueEvent(InputEvent event) {
  InputDevice* d = FindDevice(event.DeviceId());
  if (!d) return;
  // Applied at once, so a state built from CopyState before the next update includes this event:
  // queue W down, then build a record with A down, and W stays down in it.
  event.ApplyTo(d->queuedState_);
  queue_.push_back(std::move(event));
}

void InputSystem::QueueStateEvent(InputDevice& device, DeviceState state) {
  QueueEvent(InputEvent::StateEvent(device, std::move(state), Time()));
}

DeviceState InputSystem::CopyQueuedState(const InputDevice& device) {
  DeviceState state;
  if (!spareStates_.empty()) {
    state = std::move(spareStates_.back());
    spareStates_.pop_back();
  }
  // assign reuses the capacity of a recycled record, so a steady stream of state events needs few
  // allocations.
  state.assign(device.queuedState_.begin(), device.queuedState_.end());
  return state;
}

void InputSystem::QueueDeltaEvent(const InputControl& control, Vec2 value) {
  QueueEvent(InputEvent::DeltaEvent(control, value, Time()));
}

void InputSystem::WriteState(InputDevice& device, DeviceState state) {
  InputEvent e = InputEvent::StateEvent(device, std::move(state), Time());
  e.written_ = true;
  QueueEvent(std::move(e));
  // Outside processing the write takes effect before this returns, along with whatever was queued
  // ahead of it. Called from a handler during processing, it waits its turn in the queue.
  if (!processing_) ProcessQueue();
}

void InputSystem::WriteControl(const InputControl& control, Vec2 value) {
  InputEvent e = InputEvent::DeltaEvent(control, value, Time());
  e.written_ = true;
  QueueEvent(std::move(e));
  if (!processing_) ProcessQueue();
}

void InputSystem::ProcessQueue() {
  // Update sets processing_ before calling this and goes on working afterwards, so the flag is
  // cleared here only if it was set here.
  bool outer = !processing_;
  processing_ = true;
  int budget = kMaxEventsPerUpdate;
  while (queueHead_ < queue_.size() && budget-- > 0) {
    // Moved out first, because a handler may queue more events and make the vector reallocate.
    InputEvent e = std::move(queue_[queueHead_++]);
    if (queueHead_ == queue_.size()) {
      queue_.clear();
      queueHead_ = 0;
    }
    ProcessEvent(e, true);
    // ApplyTo copies the record, so its storage is still here to be kept for CopyQueuedState.
    if (e.IsStateEvent() && spareStates_.size() < kSpareStates) spareStates_.push_back(std::move(e.state_));
  }
  // Left over past the budget: the processed front goes, so the queue stays bounded.
  if (queueHead_ > 0 && queueHead_ * 2 >= queue_.size()) {
    // Erased only once the front is at least half of the queue, which keeps the moving cheap. With
    // 100000 of 150000 processed, 50000 remain and move down; with 100000 of 250000, the front
    // stays for now.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_));
    queueHead_ = 0;
  }
  if (outer) processing_ = false;
}

// With raise false, as for the reset at the start of an update, handlers, rebindings and the
// choice of current device are skipped; the state and the actions still change.
void InputSystem::ProcessEvent(InputEvent& event, bool raise) {
  InputDevice* device = FindDevice(event.DeviceId());
  if (!device) return;
  // Scratch storage kept between events (events nest when a handler writes input).
  static ScratchVectors<Vec2> statePool;
  static ScratchVectors<const InputControl*> changedPool;
  ScratchVectors<Vec2>::Loan afterLoan(statePool);
  ScratchVectors<const InputControl*>::Loan changedLoan(changedPool);
  DeviceState& after = *afterLoan;
  // Starts from the visible state, because a delta event writes only some of the slots.
  after.assign(device->state_.begin(), device->state_.end());
  event.ApplyTo(after);
  // A broken device or a script may send anything: the state only ever holds values in range.
  for (const auto& c : device->Controls())
    if (c->Source() == ControlSource::Leaf && c->Slot() >= 0 && c->Slot() < static_cast<int>(after.size()))
      after[c->Slot()] = c->Clamp(after[c->Slot()]);
  std::vector<const InputControl*>& changed = *changedLoan;
  // Compares values as read through each control, so derived controls show up when the leaves they
  // depend on change.
  for (const auto& c : device->Controls())
    if (c->ReadFrom(after) != c->ReadFrom(device->state_)) changed.push_back(c.get());
  if (raise) {
    // Lent to the event for the handlers only; both point into pooled storage and are cleared
    // again below.
    event.changed_ = &changed;
    event.after_ = &after;
    onEvent.Raise(event, *device);
    for (auto& op : std::vector<std::shared_ptr<InputRebindingOperation>>(rebindings_))
      op->OnEvent(event);
    event.changed_ = nullptr;
    event.after_ = nullptr;
    // A handler may have removed the device.
    device = FindDevice(event.DeviceId());
    // A handled event leaves the visible state alone and reaches no action.
    if (!device || event.Handled()) return;
  }
  // Presses and releases are noted as they come, so one shorter than a frame still counts.
  for (const InputControl* c : changed) {
    const bool was = c->MagnitudeFrom(device->state_) >= InputControl::kDefaultPressPoint;
    const bool is = c->MagnitudeFrom(after) >= InputControl::kDefaultPressPoint;
    // Only a crossing of the press point is stamped. A key pressed and released by two events of
    // one update gets the same count in both fields.
    if (was != is) (is ? const_cast<InputControl*>(c)->wentDownUpdate_ : const_cast<InputControl*>(c)->wentUpUpdate_) = updateCount_;
  }
  // After the swap, after holds the old record, which goes back to the pool; the new values are in
  // device->state_.
  device->state_.swap(after);
  if (changed.empty()) return;
  if (raise) {
    if (auto* m = dynamic_cast<Mouse*>(device)) {
      // Of the mouse's controls only the position and these three buttons claim the pointer, so
      // scrolling alone doesn't take it from a touchscreen.
      for (const InputControl* c : changed)
        if (c == &m->Position() || c == &m->LeftButton() || c == &m->RightButton() || c == &m->MiddleButton())
          pointer_ = device;
    } else if (dynamic_cast<Touchscreen*>(device)) {
      pointer_ = device;
    }
    for (const InputControl* c : changed) {
      // Noisy and synthetic controls don't count as use, so a drifting sensor can't make its
      // device current.
      if (!c->Noisy() && !c->Synthetic()) {
        MakeCurrent(*device);
        break;
      }
    }
  }
  std::sort(changed.begin(), changed.end());
  ScratchVectors<InputAction*>::Loan actions(actionPool_);
  actions->assign(enabledActions_.begin(), enabledActions_.end());
  for (InputAction* a : *actions) {
    // An earlier action's callbacks may have disabled this one. The pointer is only compared until
    // it is found in the live list.
    if (std::find(enabledActions_.begin(), enabledActions_.end(), a) == enabledActions_.end()) continue;
    a->OnControlsChanged(changed);
  }
}

void InputSystem::Update() {
  // Raised first, so presses and releases noted during this update carry its number.
  ++updateCount_;
  processing_ = true;
  // Per-frame values (mouse motion and scroll, touch phases) go back to rest.
  static ScratchVectors<int> idPool;
  // Ids rather than pointers, since the actions told about a reset may lead to devices being added
  // or removed.
  ScratchVectors<int>::Loan ids(idPool);
  for (auto& p : devices_) ids->push_back(p->Id());
  for (int id : *ids) {
    InputDevice* d = FindDevice(id);
    if (!d) continue;  // removed by a handler meanwhile
    // Taken before the reset: a mouse motion of 5 from the last frame stays in the previous state
    // while the current one goes back to 0.
    d->previousState_ = d->state_;
    DeviceState& next = updateScratch_;  // keeps its storage from frame to frame
    next = d->state_;
    if (d->BeginUpdate(next)) {
      InputEvent reset = InputEvent::StateEvent(*d, std::move(next), Time());
      ProcessEvent(reset, false);
      // The event took the scratch record's storage; this hands it back for the next device.
      updateScratch_ = std::move(reset.state_);
    }
  }
  {
    ScratchVectors<InputAction*>::Loan actions(actionPool_);
    actions->assign(enabledActions_.begin(), enabledActions_.end());
    for (InputAction* a : *actions) {
      if (std::find(enabledActions_.begin(), enabledActions_.end(), a) == enabledActions_.end()) continue;
      // Runs after the reset and before the queued events, so the check sees the state this frame
      // starts from.
      a->RunInitialStateCheck();
    }
  }
  ProcessQueue();
  double now = Time();
  // Ticked after the queue, so a control selected in this update can already complete if its wait
  // has passed.
  if (!rebindings_.empty())
    for (auto& op : std::vector<std::shared_ptr<InputRebindingOperation>>(rebindings_)) op->Tick(now);
  processing_ = false;
  // The base for events of the next frame: the state as it stands, with the
  // per-frame values already back at rest.
  for (auto& d : devices_) {
    int id = d->Id();
    bool pending = std::any_of(queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_), queue_.end(),
                               [id](const InputEvent& e) { return e.DeviceId() == id; });
    // With events left over, the queued state already includes them; overwriting it would lose
    // them from the next event's base.
    if (pending) continue;
    d->queuedState_ = d->state_;
    // Called directly on the record, so no event is processed and State() keeps this frame's
    // motion for its readers.
    d->BeginUpdate(d->queuedState_);
  }
  onAfterUpdate.Raise();
}

void InputSystem::ReevaluateActions() {
  for (InputAction* a : std::vector<InputAction*>(enabledActions_)) {
    if (std::find(enabledActions_.begin(), enabledActions_.end(), a) == enabledActions_.end()) continue;
    a->Reevaluate();
  }
}

std::vector<InputControl*> InputSystem::FindControls(std::string_view path) const {
  std::vector<InputControl*> out;
  FindControls(path, out);
  return out;
}

void InputSystem::FindControls(std::string_view path, std::vector<InputControl*>& out) const {
  // Earlier contents are replaced, and an invalid path gives an empty list. Each matching device
  // adds at most one control, in the order the devices were added.
  out.clear();
  ControlPath p = ControlPath::Parse(path);
  if (!p.valid) return;
  for (const auto& d : devices_)
    if (p.MatchesDevice(*d))
      if (InputControl* c = d->FindControl(p.control)) out.push_back(c);
}

void InputSystem::RegisterEnabledAction(InputAction* action) {
  // Registering twice keeps one entry, so an action is notified once per event, in the order of
  // enabling.
  if (std::find(enabledActions_.begin(), enabledActions_.end(), action) == enabledActions_.end())
    enabledActions_.push_back(action);
}

void InputSystem::UnregisterEnabledAction(InputAction* action) { std::erase(enabledActions_, action); }

void InputSystem::RegisterRebinding(std::shared_ptr<InputRebindingOperation> op) {
  if (std::find(rebindings_.begin(), rebindings_.end(), op) == rebindings_.end())
    rebindings_.push_back(std::move(op));
}

void InputSystem::ForgetAction(InputAction* action) {
  std::erase(enabledActions_, action);
  // Operations keep a raw pointer to their action, so those on this one are disposed, without
  // callbacks. The copy is needed because Dispose erases from rebindings_.
  for (auto& op : std::vector<std::shared_ptr<InputRebindingOperation>>(rebindings_))
    if (&op->Action() == action) op->Dispose();
}

void InputSystem::UnregisterRebinding(const InputRebindingOperation* op) {
  std::erase_if(rebindings_, [op](const auto& p) { return p.get() == op; });
}

}  // namespace engine
