/*
 * Authenticates through the current games service at scene start; the callback is a static
 * function, so an answer arriving after the component is destroyed touches no dead object.
 */
#include "game/persistence/GooglePlayAuthentication.h"

#include "engine/core/Log.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::GooglePlayAuthentication, "GooglePlayAuthentication");

namespace Varnholt::Strideon::Snippets {

void GooglePlayAuthentication::Start() {
  if (auto service = IO::GamesService::Current()) service->Authenticate(&GooglePlayAuthentication::OnSignInResult);
}

void GooglePlayAuthentication::OnSignInResult(IO::SignInStatus status) {
  engine::Log::Info(IO::StatusName(status));
}

}  // namespace Varnholt::Strideon::Snippets
