/*
 * Opens and closes the controls page from buttons and a key, with the clock paused and the mouse
 * released while it is open. Open saves the clock's run flag and the window grab, and Close puts
 * them back; the open flag pairs each save with one restore.
 */
#include "game/input/ControlsPageOpener.h"

#include "engine/input/InputSystem.h"
#include "engine/input/KeyState.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/input/ControlsSettings.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::ControlsPageOpener, "ControlsPageOpener");

namespace Varnholt::Strideon::Gameplay::Controls {

void ControlsPageOpener::Visit(engine::FieldVisitor& v) {
  v.Field("Page", Page);
  v.Field("ControlsScreen", ControlsScreen);
  v.Field("Popup", Popup);
  v.Field("OpenButton", OpenButton);
  v.Field("CloseButton", CloseButton);
  v.Field("PopupCloseButton", PopupCloseButton);
  v.Field("BackButton", BackButton);
  v.Field("Mouse", Mouse);
}

void ControlsPageOpener::Listen(bool on) {
  struct Entry {
    engine::Ref<engine::ui::Button>* button;
    void (ControlsPageOpener::*fn)();
  };
  const Entry entries[] = {{&OpenButton, &ControlsPageOpener::Toggle},
                           {&CloseButton, &ControlsPageOpener::Close},
                           {&PopupCloseButton, &ControlsPageOpener::Close},
                           {&BackButton, &ControlsPageOpener::Back}};
  for (const Entry& e : entries) {
    engine::ui::Button* b = e.button->Get();
    if (!b) continue;
    // The key combines this component with the address of the button field, so removal can rebuild
    // the same key, and two fields that hold the same button still get separate ones.
    const auto key = engine::HandlerKey::Tagged(this, e.button);
    if (on)
      b->OnClick.AddListener(key, [this, fn = e.fn] { (this->*fn)(); });
    else
      b->OnClick.RemoveListener(key);
  }
}

void ControlsPageOpener::Awake() { Listen(true); }

void ControlsPageOpener::OnDestroy() {
  Listen(false);
  // Without this, destroying the component while the page is open would leave the clock paused and
  // the window grab released.
  if (open) Close();
}

void ControlsPageOpener::Update() {
  if (engine::KeyWentDown(kKey)) Toggle();
}

void ControlsPageOpener::Open() {
  // A second Open would save its own paused state: runUpdateBefore would become false, and Close
  // would then leave the clock stopped.
  if (open) return;
  open = true;
  runUpdateBefore = Systems::Clock::RunUpdate;
  Systems::Clock::RunUpdate = false;
  engine::InputPlatform& platform = engine::InputSystem::Get().Platform();
  grabBefore = platform.WindowGrab();
  platform.SetWindowGrab(false);
  engine::Mouse::SetCursorVisible(true);
  // Popup and list are set before the page appears, so it starts on the list even if it was closed
  // with the popup showing.
  if (auto* popup = Popup.Get()) popup->SetActive(false);
  if (auto* screen = ControlsScreen.Get()) screen->SetActive(true);
  if (auto* page = Page.Get()) page->SetActive(true);
  if (auto* mouse = Mouse.Get()) mouse->SetEnabled(true);
}

void ControlsPageOpener::Close() {
  if (!open) return;
  open = false;
  if (auto* page = Page.Get()) page->SetActive(false);
  if (auto* mouse = Mouse.Get()) mouse->SetEnabled(false);
  engine::InputSystem::Get().Platform().SetWindowGrab(grabBefore);
  Systems::Clock::RunUpdate = runUpdateBefore;
}

// Moves only from the popup to the list; the page stays open and the clock stays paused until
// Close.
void ControlsPageOpener::Back() {
  if (auto* popup = Popup.Get()) popup->SetActive(false);
  if (auto* screen = ControlsScreen.Get()) screen->SetActive(true);
  // The list shows what the popup bound or removed, not what it showed before.
  if (auto* page = Page.Get())
    if (auto* settings = page->GetComponent<ControlsSettings>()) settings->RefreshRowTexts();
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
