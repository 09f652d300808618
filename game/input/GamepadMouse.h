#pragma once
// A gamepad drives the pointer: the "Mouse" map's MoveCursor stick moves a cursor at up
// to `sensitivity` screen heights per second, CursorClick presses the left button. With
// a mouse device the component writes the mouse's state (position, motion, left
// button), so every pointer consumer sees ordinary mouse input; the operating system's
// cursor follows by warping, or `cursorDrag` does while the click is held and the stick
// moves. Without a mouse `fakeCursor` is drawn at the cursor.
//
// Its creation loads the player's stored binding overrides for every controller, so it
// exists from the start of a scene; enabling switches the "Mouse" map on. Writes happen
// only with the input focus and a gamepad; while the stick rests nothing is written
// (the real mouse keeps its own position and motion), and time without focus does not
// count toward the next move. While it is on, the canvas's navigation events are off:
// the south button that clicks under the cursor would also submit to the selected
// control (a second press, often of another control). The handlers it adds to the process-lived actions go with
// the component. The cursor images sit on a canvas whose units are screen pixels.
//
// Serialized fields: "sensitivity", "cursorDrag", "fakeCursor". Main thread only.
#include "engine/input/InputAction.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class MouseController;

class GamepadMouse : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("GamepadMouse")

  float sensitivity = 10.0f;
  engine::Ref<engine::ui::RectTransform> cursorDrag;
  engine::Ref<engine::ui::RectTransform> fakeCursor;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The cursor the component keeps, in the mouse's pixels (origin bottom-left).
  engine::Vec2 VirtualPosition() const { return virtualPosition; }
  bool ClickHeld() const { return clickHeld; }

  // After every input update while enabled.
  void OnAfterInputUpdate();

 private:
  using Context = engine::InputAction::CallbackContext;
  void OnMoveCursorPerformed(const Context& c);
  void OnMoveCursorCanceled(const Context& c);
  void OnCursorClickPerformed(const Context& c);
  void OnCursorClickCanceled(const Context& c);
  void WriteLeftButton(bool pressed);
  static void SetActive(const engine::Ref<engine::ui::RectTransform>& r, bool on);

  MouseController* mouseControls = nullptr;
  engine::Vec2 stickInput{0.0f};
  engine::Vec2 virtualPosition{0.0f};
  bool clickHeld = false;
  double timerStart = 0.0;
  // The event system whose navigation this component switched off, and its setting.
  engine::Ref<engine::Component> navigationOff;
  bool navigationBefore = true;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
