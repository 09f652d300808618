/*
 * Copies the score's titles and artists for the player and puts the music folder before each file
 * name; an invalid score throws out of here.
 */
#include "game/modes/authoring/MusicTrackList.h"

#include "game/modes/authoring/MusicScore.h"

namespace Varnholt::Strideon::Authoring {

std::vector<Gameplay::MusicTrack> ScoreMusicTracks() {
  std::vector<Gameplay::MusicTrack> tracks;
  for (const MusicScoreTrack& t : LoadMusicScore().tracks) {
    Gameplay::MusicTrack track;
    track.Title = t.title;
    track.Artist = t.artist;
    track.Clip = "music/" + t.file;
    tracks.push_back(std::move(track));
  }
  return tracks;
}

}  // namespace Varnholt::Strideon::Authoring
