#pragma once
// The on-screen controls as a whole: sized by the touch-control scale setting, the foot
// joystick panel slid into and out of view by a toggle button, and four first-use hints,
// each shown while its task is loaded and gone for good at the first use of its control.
//
// Enabling scales every `Scalers` entry by the setting and places the panel at (0, 0)
// when shown or 200 x scale below when hidden (it starts hidden). The toggle turns its
// button upside down while the panel is shown and eases the panel there over 1 s
// (EaseOutCubic), starting from wherever it is. Hint 1 goes with the walk button's first
// press, hints 2 and 4 with the first touch on a joystick (both bring the panel into
// view and pulse the joysticks' graphics), hint 3 with the first press of a side button
// (pulsing their graphics). A pulse swings toward `HighlightColor` by
// (sin(5 t) + 1) / 2 until its hint is gone or another task is current, then restores
// the colours recorded before any pulse of those graphics began. A hint without a task
// code is never shown.
//
// Routines run on this component and end with it; a hint's dismiss handler is added
// once however often its task loads. Missing references (an unset hint, button or
// panel) skip their steps with one warning. Main thread only.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/input/FeetTouchJoystickSquare.h"
#include "game/input/TouchButton.h"

namespace Varnholt::Strideon::Resources::Tasks {
class Task;
}

namespace Varnholt::Strideon::UI {

class TouchControlsUI : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TouchControlsUI")
  using TouchButton = Gameplay::Controls::TouchButton;
  using Joystick = Gameplay::Controls::FeetTouchJoystickSquare;

  engine::Ref<TouchButton> JoysticksToggleButton;
  engine::Ref<engine::ui::RectTransform> JoysticksTransform;
  engine::Ref<TouchButton> SingleButtonWalk;
  std::vector<engine::Ref<Joystick>> Joysticks;
  std::vector<engine::Ref<TouchButton>> SideButtons;
  std::vector<engine::Ref<engine::ui::Graphic>> JoysticksGraphics;
  std::vector<engine::Ref<engine::ui::Graphic>> SideButtonGraphics;
  engine::Ref<engine::GameObject> Hint1, Hint2, Hint3, Hint4;
  std::string FirstHintTaskCode, SecondHintTaskCode, ThirdHintTaskCode, FourthHintTaskCode;
  std::vector<engine::Ref<engine::ui::RectTransform>> Scalers;
  engine::Vec4 HighlightColor{0.0f};

  // The panel's hidden offset at scale 1.
  static constexpr float kHiddenOffset = 200.0f;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool JoysticksShown() const { return joysticksShown; }
  void ToggleJoysticks();
  void HandleTaskLoaded(Resources::Tasks::Task* task);

 private:
  // Hints by number 1..4 (index 0..3).
  engine::Ref<engine::GameObject>& HintObject(int i);
  void ShowHint(int i);
  void DismissHint(int i);
  void DismissHint1() { DismissHint(0); }
  void DismissHint2() { DismissHint(1); }
  void DismissHint3() { DismissHint(2); }
  void DismissHint4() { DismissHint(3); }
  void Subscribe(int i, bool on);
  engine::Routine SlideJoysticks(float targetY);
  engine::Routine Pulse(int group, int hint, std::string code);
  void WarnOnce(int which, const std::string& what);

  bool joysticksShown = false;
  engine::RoutineHandle slideRoutine{};
  bool sliding = false;
  std::array<bool, 4> subscribed{};
  // Per pulsed set (0 joysticks, 1 side buttons): the colours before any pulse of them,
  // and how many pulses are running on them.
  struct PulseState {
    std::optional<std::vector<engine::Vec4>> base;
    int running = 0;
  };
  std::array<PulseState, 2> pulses;
  // Each hint's running pulse: a reload of the hint's task shows the hint again while its
  // pulse still runs, and a second pulse would only pile up (one more every reload).
  std::array<engine::RoutineHandle, 4> hintPulses{};
  unsigned warned = 0;
};

}  // namespace Varnholt::Strideon::UI
