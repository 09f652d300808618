#pragma once
// The desktop's view of the music player on the same object: what the layout stores of
// it (track, play state, progress, volume) and restores.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/modes/DesktopParts.h"

namespace Varnholt::Strideon::Gameplay {
class MusicPlayer;
}

namespace Varnholt::Strideon::Gameplay::Managers {

class DesktopMusicLink : public engine::Component, public IDesktopMusic {
 public:
  STRIDEON_COMPONENT_TYPE("DesktopMusicLink")

  int CurrentTrackID() const override;
  bool IsPlaying() const override;
  float Progress() const override;
  float Volume() const override;
  void PlayTrack(int track) override;
  void SetPlay(bool play) override;
  void SetProgress(float progress) override;
  void SetVolume(float volume) override;

 private:
  MusicPlayer* Player() const;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
