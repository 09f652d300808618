#pragma once
// Signs the player in to the games service when its scene starts; the outcome is
// only logged.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/persistence/GamesService.h"

namespace Varnholt::Strideon::Snippets {

class GooglePlayAuthentication : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("GooglePlayAuthentication")
  void Start() override;
  static void OnSignInResult(IO::SignInStatus status);
};

}  // namespace Varnholt::Strideon::Snippets
