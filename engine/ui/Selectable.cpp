/*
 * Turns pointer, selection and move events into one visual state, and passes focus between
 * controls. The handlers set the hovered, pressed and selected flags and call Refresh, which asks
 * State for the result and starts a fade or swaps the sprite; Update then carries the fade on.
 * Enabled controls stand in one shared list, which FindSelectable searches for automatic
 * navigation. Derived controls that override a handler call the base one to keep the flags right.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {
namespace {
// Holds raw pointers: OnEnable adds and OnDisable removes, so an entry stays only while its
// control is enabled. A function-local static is built on first use, whatever order other files
// initialize in.
std::vector<Selectable*>& List() {
  static std::vector<Selectable*> l;
  return l;
}
// Constructing gMethods at program start registers these under the base name "Component", hence
// the casts; on a component that is not a Selectable they do nothing. An argument that is not a
// bool counts as false.
struct Methods {
  Methods() {
    UiMethods::Register("Component", "SetInteractable", [](Component& c, const EventArg& a) {
      if (auto* s = dynamic_cast<Selectable*>(&c)) s->SetInteractable(std::holds_alternative<bool>(a) && std::get<bool>(a));
    });
    UiMethods::Register("Component", "Select", [](Component& c, const EventArg&) {
      if (auto* s = dynamic_cast<Selectable*>(&c)) s->Select();
    });
  }
} gMethods;
}  // namespace

void ColorBlock::Visit(FieldVisitor& v) {
  v.Field("Normal", normal);
  v.Field("Highlighted", highlighted);
  v.Field("Pressed", pressed);
  v.Field("Selected", selected);
  v.Field("Disabled", disabled);
  v.Field("FadeDuration", fadeDuration);
}

void SpriteStates::Visit(FieldVisitor& v) {
  v.Field("Highlighted", highlighted);
  v.Field("Pressed", pressed);
  v.Field("Selected", selected);
  v.Field("Disabled", disabled);
}

void Selectable::VisitSelectable(FieldVisitor& v) {
  v.Field("Interactable", interactable_);
  v.Field("Transition", Transition);
  v.Field("TargetGraphic", TargetGraphic);
  v.Field("Colors", Colors);
  v.Field("Sprites", Sprites);
  v.Field("Navigation", Navigation);
  v.Field("SelectOnUp", SelectOnUp);
  v.Field("SelectOnDown", SelectOnDown);
  v.Field("SelectOnLeft", SelectOnLeft);
  v.Field("SelectOnRight", SelectOnRight);
  if (!v.Reading()) return;
  if (static_cast<int>(Transition) < 0 || static_cast<int>(Transition) > 2) throw Error(v.Where() + ": transition must be 0, 1 or 2");
  if (static_cast<int>(Navigation) < 0 || static_cast<int>(Navigation) > 2) throw Error(v.Where() + ": navigation must be 0, 1 or 2");
  // Loads each named sprite and drops the result, so a bad reference fails while reading, with the
  // field named, and not at the first hover.
  for (const std::string* s : {&Sprites.highlighted, &Sprites.pressed, &Sprites.selected, &Sprites.disabled})
    if (!s->empty()) {
      try {
        LoadSprite(*s);
      } catch (const std::exception& e) {
        throw Error(v.Where() + " field 'Sprites': " + e.what());
      }
    }
}

void Selectable::Visit(FieldVisitor& v) { VisitSelectable(v); }

unsigned Selectable::HandledEvents() const {
  return kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kSelect | kDeselect | kMove;
}

const std::vector<Selectable*>& Selectable::All() { return List(); }

void Selectable::Awake() {
  if (!TargetGraphic) TargetGraphic = GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  auto& l = List();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
  Refresh(true);
}

void Selectable::OnDisable() {
  auto& l = List();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  // Exit and release may not arrive while disabled, so both flags are cleared; selected_ is left
  // to OnSelect and OnDeselect.
  hovered_ = pressed_ = false;
  if (Graphic* g = TargetGraphic.Get()) g->SetTint({1, 1, 1, 1});
}

void Selectable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  if (!on) pressed_ = false;
  Refresh(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableOf(GetTransform()); }

// Disabled outranks the rest. Pressed needs the pointer still over the control: dragging off shows
// Selected or Normal, and coming back shows Pressed again.
SelectionState Selectable::State() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_ && hovered_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  if (selected_) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::Refresh(bool instant) {
  Graphic* g = TargetGraphic.Get();
  if (!g) return;
  const SelectionState st = State();
  lastInteractable_ = IsInteractable();
  if (Transition == TransitionMode::ColorTint) {
    Vec4 target = Colors.normal;
    switch (st) {
      case SelectionState::Normal: target = Colors.normal; break;
      case SelectionState::Highlighted: target = Colors.highlighted; break;
      case SelectionState::Pressed: target = Colors.pressed; break;
      case SelectionState::Selected: target = Colors.selected; break;
      case SelectionState::Disabled: target = Colors.disabled; break;
    }
    if (instant || Colors.fadeDuration <= 0) {
      g->SetTint(target);
      fading_ = false;
    } else if (target != fadeTo_ || !fading_) {
      // Starts from the tint now shown, so a fade cut short by a new state does not jump. A fade
      // already heading for the same target is left to run.
      fadeFrom_ = g->Tint();
      fadeTo_ = target;
      fadeStart_ = Time::UnscaledTime();
      fadeLength_ = Colors.fadeDuration;
      fading_ = true;
    }
  } else if (Transition == TransitionMode::SpriteSwap) {
    auto* img = dynamic_cast<Image*>(g);
    if (!img) return;
    // Taken before the first swap; Normal, and states with no sprite of their own, go back to it.
    if (!haveNormalSprite_) {
      normalSprite_ = img->GetSprite();
      haveNormalSprite_ = true;
    }
    const std::string* ref = nullptr;
    switch (st) {
      case SelectionState::Highlighted: ref = &Sprites.highlighted; break;
      case SelectionState::Pressed: ref = &Sprites.pressed; break;
      case SelectionState::Selected: ref = &Sprites.selected; break;
      case SelectionState::Disabled: ref = &Sprites.disabled; break;
      default: break;
    }
    if (ref && !ref->empty()) img->SetSprite(LoadSprite(*ref));
    else img->SetSprite(normalSprite_);
  }
}

void Selectable::Update() {
  // An enclosing group can change without calling this control, so the answer is compared each
  // frame with the one Refresh last stored.
  if (IsInteractable() != lastInteractable_) Refresh(false);
  if (!fading_) return;
  Graphic* g = TargetGraphic.Get();
  if (!g) return;
  // Unscaled time keeps fades running when game time is slowed or stopped. At 0.025 s into a 0.1 s
  // fade t is 0.25, so a channel going from 1 to 0.78 shows 0.945.
  const float t = fadeLength_ > 0 ? std::clamp(float((Time::UnscaledTime() - fadeStart_) / fadeLength_), 0.0f, 1.0f) : 1.0f;
  g->SetTint(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
  if (t >= 1) fading_ = false;
}

// Only asks the event system; selected_ changes when OnSelect arrives. Without a current event
// system nothing happens.
void Selectable::Select() {
  if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&GetGameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  Refresh(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  Refresh(false);
}
void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  if (Navigation != NavigationMode::None) Select();
  pressed_ = true;
  Refresh(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  Refresh(false);
}
void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  Refresh(false);
}
void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  Refresh(false);
}

void Selectable::OnMove(AxisEventData& e) {
  Selectable* next = FindSelectable(e.moveDir);
  if (next && next != this) {
    next->Select();
    e.used = true;
  }
}

Selectable* Selectable::FindSelectable(MoveDirection dir) {
  if (Navigation == NavigationMode::None) return nullptr;
  if (Navigation == NavigationMode::Explicit) {
    // Set neighbours are returned as they are, even when null or not interactable.
    switch (dir) {
      case MoveDirection::Up: return SelectOnUp.Get();
      case MoveDirection::Down: return SelectOnDown.Get();
      case MoveDirection::Left: return SelectOnLeft.Get();
      case MoveDirection::Right: return SelectOnRight.Get();
      default: return nullptr;
    }
  }
  Vec3 d(0);
  switch (dir) {
    case MoveDirection::Up: d = {0, 1, 0}; break;
    case MoveDirection::Down: d = {0, -1, 0}; break;
    case MoveDirection::Left: d = {-1, 0, 0}; break;
    case MoveDirection::Right: d = {1, 0, 0}; break;
    default: return nullptr;
  }
  auto* rt = dynamic_cast<RectTransform*>(&GetTransform());
  if (!rt) return nullptr;
  // From the middle of the edge facing the move, the best is the most ahead and nearest.
  const Vec3 worldDir = rt->TransformDirection(d);
  const auto r = rt->GetRect();
  // For Right on a rectangle 100 wide centred at 0 this is (50, 0), before the transform.
  const Vec3 from = rt->TransformPoint({r.Center() + Vec2(d) * r.Size() * 0.5f, 0});
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : List()) {
    if (s == this || !s->IsInteractable() || s->Navigation == NavigationMode::None) continue;
    auto* srt = dynamic_cast<RectTransform*>(&s->GetTransform());
    if (!srt) continue;
    const Vec3 to = srt->TransformPoint({srt->GetRect().Center(), 0}) - from;
    const float dot = glm::dot(worldDir, to);
    // Drops what lies behind or level, and also a zero distance, which would divide by zero below.
    if (dot <= 0) continue;
    // For a worldDir of length 1 this is the cosine of the angle over the distance. A control 100
    // straight ahead scores 0.01; one 60 ahead and 80 aside scores 0.006, yet beats one 200
    // straight ahead at 0.005. On a tie the control enabled first wins.
    const float score = dot / glm::dot(to, to);
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

}  // namespace engine::ui
