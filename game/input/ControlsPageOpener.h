#pragma once
// Opens and closes the controls page in scenes without the desktop's settings: F1 or the
// `OpenButton` toggles it, `CloseButton` and `PopupCloseButton` close it, `BackButton` returns from the
// bindings popup to the page. While the page is open the run is paused (the clock's
// RunUpdate off), the virtual mouse is on (so a pad's sticks move the pointer instead of
// steering the feet) and the cursor is visible and free to leave the window; closing
// disables the page, which stores the bindings, and gives all of it back.
//
// Serialized fields: "Page", "ControlsScreen", "Popup", "OpenButton", "CloseButton",
// "PopupCloseButton", "BackButton", "Mouse". Main thread only.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/input/GamepadMouse.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class ControlsPageOpener : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ControlsPageOpener")

  engine::Ref<engine::GameObject> Page;
  engine::Ref<engine::GameObject> ControlsScreen;
  engine::Ref<engine::GameObject> Popup;
  engine::Ref<engine::ui::Button> OpenButton;
  engine::Ref<engine::ui::Button> CloseButton;
  engine::Ref<engine::ui::Button> PopupCloseButton;
  engine::Ref<engine::ui::Button> BackButton;
  engine::Ref<GamepadMouse> Mouse;

  static constexpr const char* kKey = "<Keyboard>/f1";

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  bool IsOpen() const { return open; }
  void Open();
  void Close();
  void Toggle() { open ? Close() : Open(); }
  void Back();

 private:
  void Listen(bool on);
  bool open = false;
  bool runUpdateBefore = true;
  bool grabBefore = false;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
