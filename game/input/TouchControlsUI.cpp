/*
 * Runs the touch controls' panel slide and hints on two mechanisms, event handlers and per-frame
 * routines. The toggle button starts a slide, while a loaded task whose code matches a hint shows
 * that hint, subscribes its dismiss handler and, except for the first hint, starts a pulse.
 * Nothing stops a pulse directly: it checks each frame whether its hint and task still stand.
 * Pulses on the same graphics share one PulseState, so the recorded colours stay until the last of
 * them ends.
 */
#include "game/input/TouchControlsUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/core/Easing.h"
#include "game/persistence/SettingsManager.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::TouchControlsUI, "TouchControlsUI");

namespace Varnholt::Strideon::UI {

namespace {
using Managers = Gameplay::Managers::TaskManager;

float Scale() { return Gameplay::Managers::SettingsManager::Current.TouchControlsScale; }
}  // namespace

void TouchControlsUI::Visit(engine::FieldVisitor& v) {
  v.Field("JoysticksToggleButton", JoysticksToggleButton);
  v.Field("JoysticksTransform", JoysticksTransform);
  v.Field("SingleButtonWalk", SingleButtonWalk);
  v.Field("Joysticks", Joysticks);
  v.Field("SideButtons", SideButtons);
  v.Field("JoysticksGraphics", JoysticksGraphics);
  v.Field("SideButtonGraphics", SideButtonGraphics);
  v.Field("Hint1", Hint1);
  v.Field("Hint2", Hint2);
  v.Field("Hint3", Hint3);
  v.Field("Hint4", Hint4);
  v.Field("FirstHintTaskCode", FirstHintTaskCode);
  v.Field("SecondHintTaskCode", SecondHintTaskCode);
  v.Field("ThirdHintTaskCode", ThirdHintTaskCode);
  v.Field("FourthHintTaskCode", FourthHintTaskCode);
  v.Field("Scalers", Scalers);
  v.Field("HighlightColor", HighlightColor);
}

// Each kind of warning owns one bit of `warned`: 0 for the toggle button, 1 for the panel, 2 to 5
// for the hints. The third hint has index 2, so it uses bit 4, mask 16.
void TouchControlsUI::WarnOnce(int which, const std::string& what) {
  if (warned & (1u << which)) return;
  warned |= 1u << which;
  engine::Log::Warning("touch controls '" + GetGameObject().Name() + "': " + what);
}

void TouchControlsUI::OnEnable() {
  if (auto* b = JoysticksToggleButton.Get())
    b->OnClick.Add(this, &TouchControlsUI::ToggleJoysticks);
  else
    WarnOnce(0, "no JoysticksToggleButton");
  Managers::OnTaskLoaded.Add(this, &TouchControlsUI::HandleTaskLoaded);
  const float s = Scale();
  for (const auto& r : Scalers)
    if (auto* t = r.Get()) t->SetLocalScale({s, s, s});
  // Places the panel without easing. At a scale of 1.5 the hidden position is -200 x 1.5 = -300.
  if (auto* panel = JoysticksTransform.Get())
    panel->SetAnchoredPosition({0, joysticksShown ? 0.0f : -kHiddenOffset * s});
  else
    WarnOnce(1, "no JoysticksTransform");
}

void TouchControlsUI::OnDisable() {
  if (auto* b = JoysticksToggleButton.Get()) b->OnClick.Remove(this, &TouchControlsUI::ToggleJoysticks);
  Managers::OnTaskLoaded.Remove(this, &TouchControlsUI::HandleTaskLoaded);
}

// OnDisable leaves the hint subscriptions in place, so a hint can still be dismissed while this
// component is disabled; they are taken back only here or at the dismissal.
void TouchControlsUI::OnDestroy() {
  // The buttons and joysticks may outlive this component.
  for (int i = 0; i < 4; ++i)
    if (subscribed[i]) Subscribe(i, false);
}

void TouchControlsUI::ToggleJoysticks() {
  joysticksShown = !joysticksShown;
  if (auto* b = JoysticksToggleButton.Get())
    b->GetTransform().SetLocalEulerAngles({0, 0, joysticksShown ? 180.0f : 0.0f});
  // `sliding` tells whether slideRoutine still refers to an unfinished slide. The slide clears it
  // at its own end, so a finished handle is not stopped again.
  if (sliding) StopRoutine(slideRoutine);
  sliding = false;
  if (!JoysticksTransform) return;
  slideRoutine = StartRoutine(SlideJoysticks(joysticksShown ? 0.0f : -kHiddenOffset * Scale()));
  sliding = static_cast<bool>(slideRoutine);
}

// Eases from the position found at the start, so a toggle in mid-slide turns round without a jump,
// though the way back again takes a full second. From -200 to 0, half a second in, EaseOutCubic
// gives 0.875 and the panel stands at -25.
engine::Routine TouchControlsUI::SlideJoysticks(float targetY) {
  engine::ui::RectTransform* panel = JoysticksTransform.Get();
  const engine::Vec2 start = panel->AnchoredPosition();
  const Utils::EaseFunction ease = Utils::Easing::GetEasingFunction(Utils::EaseType::EaseOutCubic);
  // Looks the panel up again on every step, because it may be destroyed while the routine waits
  // for a frame.
  auto place = [&](float t) {
    const float c = std::clamp(ease(0, 1, t), 0.0f, 1.0f);
    if (auto* p = JoysticksTransform.Get()) p->SetAnchoredPosition({start.x, start.y + (targetY - start.y) * c});
  };
  float t = 0;
  place(t);
  co_await engine::WaitFrame{};
  for (;;) {
    t += engine::Time::DeltaTime();
    if (t >= 1) {
      // The last step writes the target itself, so no rounding from the easing remains.
      if (auto* p = JoysticksTransform.Get()) p->SetAnchoredPosition({start.x, targetY});
      sliding = false;
      co_return;
    }
    place(t);
    co_await engine::WaitFrame{};
  }
}

engine::Ref<engine::GameObject>& TouchControlsUI::HintObject(int i) {
  switch (i) {
    case 0: return Hint1;
    case 1: return Hint2;
    case 2: return Hint3;
    default: return Hint4;
  }
}

// Hides all four hints before matching, so a hint of the previous task does not linger and a null
// task leaves none visible. Hints that share a task code are shown together.
void TouchControlsUI::HandleTaskLoaded(Resources::Tasks::Task* task) {
  for (int i = 0; i < 4; ++i)
    if (auto* h = HintObject(i).Get()) h->SetActive(false);
  if (!task) return;
  const std::string* codes[] = {&FirstHintTaskCode, &SecondHintTaskCode, &ThirdHintTaskCode, &FourthHintTaskCode};
  for (int i = 0; i < 4; ++i)
    if (!codes[i]->empty() && task->TaskCode == *codes[i]) ShowHint(i);
}

// Adds or removes the dismiss handler of one hint on the controls that count as its first use.
// Hints 2 and 4 listen to the same joysticks, and having a handler of their own each lets one be
// removed without the other.
void TouchControlsUI::Subscribe(int i, bool on) {
  using Fn = void (TouchControlsUI::*)();
  static constexpr Fn kDismiss[] = {&TouchControlsUI::DismissHint1, &TouchControlsUI::DismissHint2,
                                    &TouchControlsUI::DismissHint3, &TouchControlsUI::DismissHint4};
  auto apply = [&](engine::Event<>& e) { on ? e.Add(this, kDismiss[i]) : e.Remove(this, kDismiss[i]); };
  subscribed[i] = on;
  if (i == 0) {
    if (auto* b = SingleButtonWalk.Get()) apply(b->OnDown);
  } else if (i == 2) {
    for (const auto& r : SideButtons)
      if (auto* b = r.Get()) apply(b->OnDown);
  } else {
    for (const auto& r : Joysticks)
      if (auto* j = r.Get()) apply(j->OnBegin);
  }
}

void TouchControlsUI::ShowHint(int i) {
  engine::GameObject* hint = HintObject(i).Get();
  if (!hint) {
    WarnOnce(2 + i, "hint " + std::to_string(i + 1) + " is not set");
    return;
  }
  hint->SetActive(true);
  if (!subscribed[i]) Subscribe(i, true);
  // The first hint has no graphics to pulse and does not move the panel.
  if (i == 0) return;
  const std::string codes[] = {FirstHintTaskCode, SecondHintTaskCode, ThirdHintTaskCode, FourthHintTaskCode};
  if (!engine::RoutineScheduler::IsRunning(hintPulses[i])) hintPulses[i] = StartRoutine(Pulse(i == 2 ? 1 : 0, i, codes[i]));
  if (i == 1 || i == 3) {
    // Clearing the flag first makes the toggle end in the shown state whatever it was before. A
    // panel already in view just slides over no distance.
    joysticksShown = false;
    ToggleJoysticks();
  }
}

// Unsubscribes before destroying, so further touches do not dismiss again. The hint's pulse sees
// the destroyed or pending object at its next check and ends.
void TouchControlsUI::DismissHint(int i) {
  Subscribe(i, false);
  if (engine::GameObject* hint = HintObject(i).Get()) engine::Destroy(hint);
}

// `code` is taken by value because the routine outlives the call that started it and compares the
// string on every frame.
engine::Routine TouchControlsUI::Pulse(int group, int hint, std::string code) {
  std::vector<engine::Ref<engine::ui::Graphic>>& graphics = group == 0 ? JoysticksGraphics : SideButtonGraphics;
  PulseState& state = pulses[group];
  // A pulse that starts while another runs on the same graphics keeps the first one's
  // colours, not the blend it finds.
  if (!state.base) {
    state.base.emplace();
    // An unset graphic still gets an entry, so index k means the same graphic in both lists.
    for (const auto& g : graphics) state.base->push_back(g ? g->Color() : engine::Vec4(0.0f));
  }
  ++state.running;
  float tau = 0;
  for (;;) {
    engine::GameObject* h = HintObject(hint).Get();
    if (!h || h->DestroyPending() || Managers::CurrentTaskCode != code) break;
    // Starts halfway to the highlight, since sin(0) gives f = 0.5, and repeats about every 1.26 s
    // (2 pi / 5).
    const float f = std::clamp((std::sin(5 * tau) + 1) * 0.5f, 0.0f, 1.0f);
    // Bounded by both sizes, because the graphics list may have changed since the colours were
    // recorded.
    for (size_t k = 0; k < graphics.size() && k < state.base->size(); ++k)
      if (auto* g = graphics[k].Get()) g->SetColor(glm::mix((*state.base)[k], HighlightColor, f));
    tau += engine::Time::DeltaTime();
    co_await engine::WaitFrame{};
  }
  for (size_t k = 0; k < graphics.size() && k < state.base->size(); ++k)
    if (auto* g = graphics[k].Get()) g->SetColor((*state.base)[k]);
  // Only the last pulse on the set drops the recorded colours; the next one then records afresh.
  // Dropping them earlier would leave a pulse still running without its base.
  if (--state.running == 0) state.base.reset();
}

}  // namespace Varnholt::Strideon::UI
