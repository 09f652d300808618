/*
 * Turns the input state into UI events after each input update. The system enabled last runs
 * Process, which updates the canvases, passes the mouse and the touches through ProcessPointer,
 * and ends with navigation for the selected object. ProcessPointer raycasts, then works through
 * crossing, press, release, scroll and drag, and keeps what a pointer hovers, presses and drags in
 * its pointers_ entry between frames. Event handlers can change the selection, the hierarchy or
 * this system itself, so references are read again after events are sent.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ScratchVectors.h"
#include "engine/input/Input.h"
#include "engine/input/InputActionAsset.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Assets.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

STRIDEON_COMPONENT(engine::ui::EventSystem, "EventSystem");

namespace engine::ui {
namespace {

// Enabled systems in the order they were enabled; the last one is current.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> s;
  return s;
}

constexpr int kMousePointer = -1;
constexpr float kDoubleClickTime = 0.3f;
constexpr float kMoveDeadZone = 0.6f;
constexpr float kRepeatDelay = 0.5f;
constexpr float kRepeatRate = 0.1f;

}  // namespace

EventSystem::EventSystem() = default;
// Removes itself here as well as in OnDisable, so that Current cannot return a destroyed system.
// Removing an absent entry does nothing.
EventSystem::~EventSystem() {
  auto& s = Systems();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

void EventSystem::Visit(FieldVisitor& v) {
  v.Field("DragThreshold", DragThreshold);
  v.Field("SendNavigationEvents", SendNavigationEvents);
  v.Field("FirstSelected", FirstSelected);
  v.Field("NavigationMap", NavigationMap);
  if (v.Reading() && DragThreshold < 0) throw Error(v.Where() + ": the drag threshold cannot be negative");
}

EventSystem* EventSystem::Current() { return Systems().empty() ? nullptr : Systems().back(); }

void EventSystem::OnEnable() {
  auto& s = Systems();
  if (std::find(s.begin(), s.end(), this) == s.end()) s.push_back(this);
  // Each enabled system stays registered, but only the current one processes. When that one is
  // disabled, the one before it takes over without registering again.
  InputSystem::Get().onAfterUpdate.Add(HandlerKey::Tagged(this, "ui-events"), [this] {
    if (Current() == this) Process();
  });
  // The map is kept across disabling and enabling; after a failed read navigation_ is still null,
  // so the next enable tries again.
  if (!navigation_) LoadNavigation();
  if (navigation_) navigation_->Enable();
  if (FirstSelected && !selected_) SetSelectedGameObject(FirstSelected.Get());
}

void EventSystem::OnDisable() {
  auto& s = Systems();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  InputSystem::Get().onAfterUpdate.Remove(HandlerKey::Tagged(this, "ui-events"));
  if (navigation_) navigation_->Disable();
  // Pointers over or pressing something let go of it.
  for (auto& [id, t] : pointers_) HandleEnterExit(t.data, nullptr);
  pointers_.clear();
}

void EventSystem::LoadNavigation() {
  if (NavigationMap.empty()) return;
  try {
    navigation_ = InputActionAsset::FromJson(Assets::ReadText(NavigationMap));
    navigate_ = navigation_->FindAction("Navigate");
    submit_ = navigation_->FindAction("Submit");
    cancel_ = navigation_->FindAction("Cancel");
  } catch (const std::exception& e) {
    // An unreadable map costs only navigation: ProcessNavigation returns while navigation_ is
    // null, and pointers go on working.
    Log::Warning(std::string("UI navigation map cannot be read: ") + e.what());
    navigation_.reset();
  }
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (go == selected_.Get()) return;
  BaseEventData data;
  Ref<GameObject> old = selected_;
  // Set before any handler runs. If the old object's deselect handler selects something else, the
  // check below fails and go gets no select event for a selection it no longer has.
  selected_ = Ref<GameObject>(go);
  if (old) Execute(kDeselect, old.Get(), data);
  if (go && selected_.Get() == go) Execute(kSelect, go, data);
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* p = Pointer(pointerId);
  return p && p->pointerEnter;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
  // A raycaster of its own lets this be static and leaves the walk shared by the pointers in
  // Process untouched.
  GraphicRaycaster r;
  r.Refresh();
  std::vector<RaycastResult> out;
  r.RaycastAll(screen, out);
  return out;
}

void EventSystem::Process() {
  if (!IsActiveAndEnabled()) return;
  Ref<Component> self(this);
  // Layout now; the canvases are walked for hits when the first pointer needs them
  // (a frame without a mouse or a touch walks none).
  Canvas::UpdateAll();
  walked_ = false;
  InputSystem& input = InputSystem::Get();
  // Touches whose flag is still false after the slots are read have vanished; the loop further
  // down releases them.
  for (auto& [id, t] : pointers_) t.seen = false;
  if (Mouse* mouse = input.CurrentMouse()) {
    const InputControl& button = mouse->LeftButton();
    const bool down = button.IsPressed();
    // A click shorter than a frame (down and up again since the last frame) is a press
    // and a release in this one.
    const bool clicked = !down && !mouseWasDown_ && button.WentDownThisUpdate() && button.WentUpThisUpdate();
    Tracked& t = pointers_[kMousePointer];
    t.seen = true;
    t.data.pointerId = kMousePointer;
    t.data.scrollDelta = mouse->Scroll().ReadVec2();
    // A click within one frame passes true for both, so press and release are handled in a single
    // call.
    ProcessPointer(t.data, (down && !mouseWasDown_) || clicked, (!down && mouseWasDown_) || clicked,
                   mouse->Position().ReadVec2());
    mouseWasDown_ = down;
    if (!self) return;
  }
  if (Touchscreen* touch = input.CurrentTouchscreen()) {
    for (const TouchSlot& slot : touch->Touches()) {
      if (slot.phase == TouchPhase::None) continue;
      auto it = pointers_.find(slot.touchId);
      const bool known = it != pointers_.end() && it->second.data.isTouch;
      const bool ending = slot.phase == TouchPhase::Ended || slot.phase == TouchPhase::Canceled;
      // A touch first met when already canceled is dropped. One first met as ended goes on, with
      // pressed and ending both true.
      if (ending && !known && slot.phase == TouchPhase::Canceled) continue;
      Tracked& t = pointers_[slot.touchId];
      t.seen = true;
      t.data.pointerId = slot.touchId;
      t.data.touchId = slot.touchId;
      t.data.isTouch = true;
      // A touch that began and ended within one update is still a tap.
      const bool pressed = slot.phase == TouchPhase::Began || !known;
      // Starts the delta at zero; otherwise it would be measured from the default position of a
      // new entry.
      if (pressed) t.data.position = slot.position;
      ProcessPointer(t.data, pressed, ending, slot.position);
      // A handler may have destroyed this system, and pointers_ with it.
      if (!self) return;
      // The click history goes with the entry, so a new touch counts its clicks from 1.
      if (ending) pointers_.erase(slot.touchId);
    }
  }
  // Touches that vanished without an end let go too.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (!it->second.seen && it->second.data.isTouch) {
      ProcessPointer(it->second.data, false, true, it->second.data.position);
      if (!self) return;
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
  if (SendNavigationEvents) ProcessNavigation();
}

void EventSystem::ProcessPointer(PointerEventData& data, bool pressed, bool released, Vec2 position) {
  // Must come before the position is overwritten.
  data.delta = position - data.position;
  data.position = position;
  data.used = false;
  if (!walked_) {
    raycaster_.Walk();
    walked_ = true;
  }
  static ScratchVectors<RaycastResult> pool;
  ScratchVectors<RaycastResult>::Loan hits(pool);
  raycaster_.RaycastAll(position, *hits);
  // Hits are ordered topmost first, so the front one is what the pointer is over.
  data.pointerCurrentRaycast = hits->empty() ? RaycastResult{} : hits->front();
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  data.enterEventCamera = data.pointerCurrentRaycast.camera;
  // The pointer crosses into what it is over before pressing it.
  if (!data.isTouch || pressed) HandleEnterExit(data, over);

  if (pressed) {
    data.eligibleForClick = true;
    data.delta = Vec2(0);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pressEventCamera = data.enterEventCamera;
    // A press elsewhere deselects.
    if (GameObject* sel = selected_.Get()) {
      // Compares handlers, not the object hit: pressing a label inside the selected button finds
      // the button and keeps it selected.
      GameObject* selHandler = GetEventHandler(kSelect, over);
      if (selHandler != sel) SetSelectedGameObject(nullptr);
    }
    GameObject* pressTaker = ExecuteHierarchy(kPointerDown, over, data);
    // An object that takes clicks but not presses is still remembered as pressed, or its release
    // could not become a click.
    if (!pressTaker) pressTaker = GetEventHandler(kPointerClick, over);
    const float now = static_cast<float>(Time::UnscaledTime());
    // Time is measured from the previous press on the same object: presses at 10.00, 10.25 and
    // 10.60 count 1, 2, 1, as the last gap of 0.35 is over the limit.
    if (pressTaker && pressTaker == data.lastPress.Get() && now - data.clickTime < kDoubleClickTime) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = Ref<GameObject>(pressTaker);
    data.lastPress = Ref<GameObject>(pressTaker);
    data.rawPointerPress = Ref<GameObject>(over);
    // Looked up from the object hit, not from what took the press, so a scroll view around a
    // button can take the drag.
    data.pointerDrag = Ref<GameObject>(GetEventHandler(kDrag, over));
  }

  if (released) {
    // Goes to what took the press, even if the pointer has since moved off it.
    if (GameObject* p = data.pointerPress.Get()) Execute(kPointerUp, p, data);
    GameObject* upHandler = GetEventHandler(kPointerClick, over);
    GameObject* press = data.pointerPress.Get();
    // A click needs the same handler under the release as took the press, and no drag that took
    // the press away in between.
    if (press && press == upHandler && data.eligibleForClick) Execute(kPointerClick, press, data);
    if (GameObject* d = data.pointerDrag.Get())
      if (data.dragging) Execute(kEndDrag, d, data);
    data.eligibleForClick = false;
    // lastPress is left set, as the next press needs it to count a double click.
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A finger lifted is gone: it leaves what it was over.
    if (data.isTouch) HandleEnterExit(data, nullptr);
    return;
  }

  // A held touch crosses only here, after the release branch has returned, so a finger that moves
  // and lifts in one update does not enter something new on its way out.
  if (data.isTouch && !pressed) HandleEnterExit(data, over);

  if (data.scrollDelta != Vec2(0)) {
    data.scrollDelta *= 1.0f;
    ExecuteHierarchy(kScroll, over, data);
  }

  // Dragging with the press held.
  GameObject* drag = data.pointerDrag.Get();
  if (!drag) return;  // set by the press, cleared by the release
  if (!data.dragging) {
    // Straight distance from the press, not the path travelled. With a threshold of 10, a press at
    // (100,100) starts dragging at (106,108), exactly 10 away.
    const bool past = glm::length(data.pressPosition - data.position) >= static_cast<float>(DragThreshold);
    // The press sets useDragThreshold before the pointer-down handlers run, so a handler can clear
    // it to have the drag begin at once.
    if (!data.useDragThreshold || past) {
      Execute(kBeginDrag, drag, data);
      data.dragging = true;
    }
  }
  // Read again, because the begin-drag handler may have cleared or destroyed the target.
  if (data.dragging && data.pointerDrag.Get()) {
    // What took the press gives it up to the drag, unclicked.
    if (data.pointerPress.Get() && data.pointerPress.Get() != data.pointerDrag.Get()) {
      // Without this a button inside a scroll view would stay pressed while the view scrolls. An
      // object that takes both press and drag keeps the press and can still be clicked.
      Execute(kPointerUp, data.pointerPress.Get(), data);
      data.eligibleForClick = false;
      data.pointerPress = nullptr;
      data.rawPointerPress = nullptr;
    }
    if (data.delta != Vec2(0) || pressed) Execute(kDrag, data.pointerDrag.Get(), data);
  }
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  if (!newEnter || !data.pointerEnter) {
    // Exits go to everything hovered, innermost first.
    auto hovered = data.hovered;
    // Walks a copy, so handlers that change data.hovered cannot upset the loop. The list is stored
    // outermost first, hence the reverse order.
    for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
      if (GameObject* h = it->Get()) Execute(kPointerExit, h, data);
    data.hovered.clear();
    data.pointerEnter = nullptr;
    if (!newEnter) return;
  }
  if (data.pointerEnter.Get() == newEnter) return;
  // The nearest object above both stays entered.
  GameObject* common = nullptr;
  // Climbs from the new object until it meets an ancestor of the old one. Moving from button A to
  // button B in one panel finds the panel, so A exits, B enters and the panel hears nothing.
  if (GameObject* old = data.pointerEnter.Get())
    for (Transform* t = &newEnter->GetTransform(); t && !common; t = t->Parent())
      for (Transform* u = &old->GetTransform(); u; u = u->Parent())
        if (t == u) {
          common = &t->GetGameObject();
          break;
        }
  if (GameObject* old = data.pointerEnter.Get()) {
    for (Transform* t = &old->GetTransform(); t; t = t->Parent()) {
      GameObject* g = &t->GetGameObject();
      if (g == common) break;
      Execute(kPointerExit, g, data);
      auto& h = data.hovered;
      // Also drops entries whose objects are gone.
      h.erase(std::remove_if(h.begin(), h.end(), [g](const Ref<GameObject>& r) { return r.Get() == g || !r; }), h.end());
    }
  }
  data.pointerEnter = Ref<GameObject>(newEnter);
  // Collected innermost first up to the common object, or to the root if there is none, then sent
  // in reverse.
  std::vector<GameObject*> entering;
  for (Transform* t = &newEnter->GetTransform(); t; t = t->Parent()) {
    GameObject* g = &t->GetGameObject();
    if (g == common) break;
    entering.push_back(g);
  }
  // Outermost first, as the pointer crosses into them.
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
    Execute(kPointerEnter, *it, data);
    data.hovered.push_back(Ref<GameObject>(*it));
  }
}

// Finds the starting control for navigation by measuring each candidate's centre from the top left
// corner. On a 1920 by 1080 screen, a centre at (100,980) is about 141 away and beats one at
// (500,1000), about 506 away. On a tie the earlier one in Selectable::All stays.
Selectable* EventSystem::FirstOnScreen(const Transform& area) {
  // The pixels the canvases lay out in (a headless screen may be set to another size).
  const glm::ivec2 pixels = Graphics::ScreenSize();
  const Vec2 screen(static_cast<float>(pixels.x), static_cast<float>(pixels.y));
  Selectable* best = nullptr;
  float bestDistance = INFINITY;
  auto inside = [&area](const Transform* t) {
    // The area itself counts as inside.
    for (; t; t = t->Parent())
      if (t == &area) return true;
    return false;
  };
  for (Selectable* s : Selectable::All()) {
    if (!s->IsActiveAndEnabled() || !s->IsInteractable() || s->Navigation == Selectable::NavigationMode::None) continue;
    if (!inside(&s->GetTransform())) continue;
    auto* rt = dynamic_cast<RectTransform*>(&s->GetTransform());
    Canvas* canvas = Canvas::Of(s->GetTransform());
    if (!rt || !canvas || !canvas->IsActiveAndEnabled() || canvas->EffectiveMode() != RenderMode::ScreenSpaceOverlay)
      continue;
    // An overlay canvas's world is the screen's pixels (origin at the lower left).
    const Vec2 centre(rt->TransformPoint({rt->GetRect().Center(), 0}));
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;
    const float distance = glm::length(centre - Vec2(0, screen.y));  // from the top left corner
    if (distance < bestDistance) {
      bestDistance = distance;
      best = s;
    }
  }
  return best;
}

void EventSystem::ProcessNavigation() {
  if (!navigation_) return;
  Ref<Component> self(this);
  GameObject* selected = selected_.Get();
  if (selected && (!selected->ActiveInHierarchy() || selected->DestroyPending())) {
    // Dropped directly, without a deselect event, since the object is inactive or about to be
    // destroyed.
    selected_ = nullptr;
    selected = nullptr;
  }
  BaseEventData data;
  if (submit_ && submit_->WasPressedThisFrame() && selected) ExecuteHierarchy(kSubmit, selected, data);
  if (!self) return;
  // The submit handler may have moved the selection; cancel then goes to the new object.
  selected = selected_.Get();
  if (cancel_ && cancel_->WasPressedThisFrame() && selected) ExecuteHierarchy(kCancel, selected, data);
  if (!self || !navigate_) return;
  const Vec2 v = navigate_->ReadValue<Vec2>();
  MoveDirection dir = MoveDirection::None;
  // The length is tested, not each axis: (0.5,0.5) has length 0.71 and counts. Equal axes fall to
  // the vertical, so it moves up.
  if (glm::length(v) >= kMoveDeadZone) {
    if (std::abs(v.x) > std::abs(v.y)) dir = v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    else dir = v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
  }
  if (dir == MoveDirection::None) {
    // Letting go resets the repeat, so the next push in the same direction acts at once.
    lastMove_ = MoveDirection::None;
    moveCount_ = 0;
    return;
  }
  const double now = Time::UnscaledTime();
  if (dir == lastMove_ && now < nextMoveTime_) return;
  // A direction held from 2.0 s moves at 2.0, again at about 2.5, then about every 0.1 s. A change
  // of direction acts at once and starts the long delay again.
  nextMoveTime_ = now + (dir == lastMove_ && moveCount_ > 0 ? kRepeatRate : kRepeatDelay);
  moveCount_ = dir == lastMove_ ? moveCount_ + 1 : 1;
  lastMove_ = dir;
  selected = selected_.Get();
  if (!selected) {
    // The first move picks the first selected object, else the navigation area's control
    // a reader meets first, so a screen without a set first control works from a pad too.
    GameObject* first = FirstSelected && FirstSelected->ActiveInHierarchy() ? FirstSelected.Get() : nullptr;
    GameObject* area = NavigationArea.Get();
    if (!first && area && area->ActiveInHierarchy())
      if (Selectable* s = FirstOnScreen(area->GetTransform())) first = &s->GetGameObject();
    if (first) SetSelectedGameObject(first);
    // This move only makes the selection; it is not also sent to the newly selected object.
    return;
  }
  AxisEventData axis;
  axis.moveVector = v;
  axis.moveDir = dir;
  ExecuteHierarchy(kMove, selected, axis);
}

}  // namespace engine::ui
