#pragma once
// The music player's track list as the score gives it: for each track its title, artist
// and file ("music/<file>"), in the score's order. The scenes' authoring fills a
// MusicPlayer's MusicTracks with it.
#include <vector>

#include "game/modes/MusicPlayer.h"

namespace Varnholt::Strideon::Authoring {

std::vector<Gameplay::MusicTrack> ScoreMusicTracks();

}  // namespace Varnholt::Strideon::Authoring
