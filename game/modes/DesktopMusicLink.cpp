/*
 * Forwards the desktop's music reads and commands to the MusicPlayer on the same object. Player()
 * looks that component up afresh on each call, so no pointer is kept that could go stale; without
 * a player, reads give 0 or false and commands do nothing.
 */
#include "game/modes/DesktopMusicLink.h"

#include "engine/scene/GameObject.h"
#include "game/modes/MusicPlayer.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::DesktopMusicLink, "DesktopMusicLink");

namespace Varnholt::Strideon::Gameplay::Managers {

// Null when the object has no MusicPlayer, which is why the callers here test the result before
// using it.
MusicPlayer* DesktopMusicLink::Player() const { return GetGameObject().GetComponent<MusicPlayer>(); }

int DesktopMusicLink::CurrentTrackID() const {
  MusicPlayer* p = Player();
  return p ? p->CurrentTrackID : 0;
}
bool DesktopMusicLink::IsPlaying() const {
  MusicPlayer* p = Player();
  return p && p->Playing;
}
float DesktopMusicLink::Progress() const {
  MusicPlayer* p = Player();
  return p ? p->Progress() : 0.0f;
}
float DesktopMusicLink::Volume() const {
  MusicPlayer* p = Player();
  return p ? p->Volume() : 0.0f;
}
void DesktopMusicLink::PlayTrack(int track) {
  if (MusicPlayer* p = Player()) p->PlayTrack(track);
}
void DesktopMusicLink::SetPlay(bool play) {
  if (MusicPlayer* p = Player()) p->SetPlay(play);
}
void DesktopMusicLink::SetProgress(float progress) {
  if (MusicPlayer* p = Player()) p->SetProgress(progress);
}
void DesktopMusicLink::SetVolume(float volume) {
  if (MusicPlayer* p = Player()) p->SetVolume(volume);
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
