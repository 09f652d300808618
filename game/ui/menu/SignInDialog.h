#pragma once
// The games service's sign-in prompt on the desktop: a modal dialog asking the player to
// sign in, with "Sign in" (the scene makes it the dialog's default button) and "Not now". While enabled it is the service's prompt
// (GamesService::SignInPrompt). Each prompt's answer runs exactly once: with the button
// pressed, "Not now" for Escape or the pad's east button, and "Not now" for a prompt
// that a newer one replaces or that is open when the dialog goes away. While it shows,
// the game clock stands and the game's input is held (ModalHold). Main thread only.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/ui/menu/ModalHold.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace Varnholt::Strideon::UI {

class SignInDialog : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("SignInDialog")

  static constexpr const char* kQuestion = "Sign in to the games service to keep your scores on its leaderboards?";

  engine::Ref<engine::GameObject> Dialog;
  engine::Ref<engine::ui::Button> SignInButton;
  engine::Ref<engine::ui::Button> NotNowButton;

  // Shows the dialog; `answer` gets the player's choice.
  void Ask(std::function<void(bool)> answer);
  void Answer(bool yes);
  bool IsOpen() const { return static_cast<bool>(answer_); }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SignIn() { Answer(true); }
  void NotNow() { Answer(false); }

  ModalHold hold_;
  std::function<void(bool)> answer_;
};

}  // namespace Varnholt::Strideon::UI
