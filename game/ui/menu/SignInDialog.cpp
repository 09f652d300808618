/*
 * Puts a yes/no question from the games service to the player. Enabling the component installs a
 * prompt function that leads to Ask, which stores the callback, holds the game and shows the
 * dialog. Buttons, keys, a newer prompt and disabling all end in Answer. The stored callback
 * doubles as the "open" flag.
 */
#include "game/ui/menu/SignInDialog.h"
#include "engine/serial/FieldVisitor.h"

#include "engine/input/KeyState.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/persistence/GamesService.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::SignInDialog, "SignInDialog");

namespace Varnholt::Strideon::UI {

namespace {
SignInDialog* gInstalled = nullptr;
}  // namespace

void SignInDialog::Visit(engine::FieldVisitor& v) {
  v.Field("Dialog", Dialog);
  v.Field("SignInButton", SignInButton);
  v.Field("NotNowButton", NotNowButton);
}

void SignInDialog::Awake() {
  if (auto* b = SignInButton.Get()) b->OnClick.AddListener(this, &SignInDialog::SignIn);
  if (auto* b = NotNowButton.Get()) b->OnClick.AddListener(this, &SignInDialog::NotNow);
}

void SignInDialog::OnEnable() {
  gInstalled = this;
  IO::GamesService::SignInPrompt = [](std::function<void(bool)> answer) {
    if (gInstalled)
      gInstalled->Ask(std::move(answer));
    else if (answer)
      answer(false);
  };
}

void SignInDialog::OnDisable() {
  if (IsOpen()) Answer(false);
  // If another dialog was enabled later, its prompt stays installed.
  if (gInstalled == this) {
    gInstalled = nullptr;
    IO::GamesService::SignInPrompt = nullptr;
  }
}

void SignInDialog::Ask(std::function<void(bool)> answer) {
  if (IsOpen()) Answer(false);  // the older prompt is not asked any more
  // IsOpen tests answer_, so an empty callback is replaced by one that does nothing; otherwise
  // Answer would return early and leave the dialog up.
  answer_ = answer ? std::move(answer) : [](bool) {};
  hold_.Hold();
  if (engine::GameObject* dialog = Dialog.Get()) dialog->SetActive(true);
}

void SignInDialog::Answer(bool yes) {
  if (!answer_) return;
  auto answer = std::move(answer_);
  answer_ = nullptr;
  if (engine::GameObject* dialog = Dialog.Get()) dialog->SetActive(false);
  hold_.Release();
  // Runs last, with answer_ cleared and the hold released, so the callback may call Ask again.
  answer(yes);
}

void SignInDialog::Update() {
  if (!IsOpen()) return;
  if (engine::KeyWentDown("<Keyboard>/escape") || engine::KeyWentDown("<Gamepad>/buttonEast")) Answer(false);
}

}  // namespace Varnholt::Strideon::UI
