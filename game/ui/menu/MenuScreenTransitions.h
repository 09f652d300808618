#pragma once
// Moves the main menu between its main screen and its two sub-screens (start and
// settings): going to a sub-screen slides the main screen out to the left by the canvas's
// width while the sub-screen slides in from the right, the two cross-fading over 1 s
// (EaseInOutCubic); going back does the reverse. Going to a sub-screen sets the menu
// camera's Offset to (0, 0, 0), returning sets (1.5, 0, 0).
//
// One transition at a time: a call while one runs (also in the frame after its end values
// were applied) is dropped. Switched off mid-transition, the transition's end values are
// applied at once and the component is idle again.
//
// At creation the screen of StartScreens stored under the preference "openScreen" is shown
// and every other one hidden (entry 0 when none is stored, or the stored value is out of
// range); at destruction the index of the last shown entry is stored. While enabled, the
// menu is the event system's navigation area: with nothing selected, the first move of a
// pad or the arrow keys selects the shown screen's first button. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/puppet/MenuCamera.h"
#include "game/ui/widgets/RectDimensionsChangeDetector.h"

namespace Varnholt::Strideon::UI {

class MenuScreenTransitions : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("MenuScreenTransitions")

  static constexpr const char* kOpenScreenPreference = "openScreen";
  static constexpr float kDuration = 1.0f;
  static constexpr float kMainScreenCameraShift = 1.5f;

  engine::Ref<engine::ui::RectTransform> MenuScreen;
  engine::Ref<engine::ui::CanvasGroup> MenuScreenGroup;
  engine::Ref<engine::ui::RectTransform> SettingsScreen;
  engine::Ref<engine::ui::RectTransform> StartScreen;
  engine::Ref<engine::ui::CanvasGroup> SettingsScreenGroup;
  engine::Ref<engine::ui::CanvasGroup> StartScreenGroup;
  engine::Ref<engine::ui::RectTransform> Canvas;
  engine::Ref<Gameplay::MenuCamera> Camera;
  engine::Ref<Snippets::RectDimensionsChangeDetector> ResolutionDetector;
  std::vector<engine::Ref<engine::GameObject>> StartScreens;

  void GoToStartScreen();
  void GoToPlay() { GoToStartScreen(); }
  void GoToSettings();
  void GoToMenuFromStartScreen();
  void GoToMenuFromSettings();

  bool Transitioning() const { return static_cast<bool>(activeTransition_); }
  float CanvasWidth() const { return canvasWidth_; }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Move {
    bool toScreen = true;  // main screen to the sub-screen
    engine::Ref<engine::ui::RectTransform> screen;
    engine::Ref<engine::ui::CanvasGroup> group;
    float width = 0;
  };
  void UpdateCanvasWidth();
  // Writes the index of the last shown entry of StartScreens into "openScreen" (nothing
  // when none is shown).
  void StoreShownScreen();
  void Begin(bool toScreen, engine::ui::RectTransform* screen, engine::ui::CanvasGroup* group);
  engine::Routine Transition(float duration, Move move);
  void Apply(const Move& move, float e);
  void Finish(const Move& move);

  float canvasWidth_ = 0;
  engine::RoutineHandle activeTransition_{};
  std::optional<Move> running_;
  engine::Ref<Snippets::RectDimensionsChangeDetector> subscribed_;
};

}  // namespace Varnholt::Strideon::UI
