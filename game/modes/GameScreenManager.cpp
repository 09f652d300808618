#include "game/modes/GameScreenManager.h"

#include "game/core/Clock.h"

namespace Varnholt::Strideon::Gameplay::Managers {

void GameScreenManager::SetPlay(bool playing) {
  Playing = playing;
  Systems::Clock::RunUpdate = playing;
  Systems::Clock::SetRunInputUpdate(playing);
  OnPlayStateChanged.Raise(playing);
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
