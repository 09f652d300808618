#pragma once
// Renders one track of the score to stereo PCM: pad chords, bass, arpeggio, a generated
// lead melody, drums and hats, each playing in the sections that name it, with a short
// echo on the melodic parts. The same track and rate give the same samples on every
// run. The result peaks at kMusicPeak.
#include "engine/audio/PcmData.h"
#include "game/modes/authoring/MusicScore.h"

namespace Varnholt::Strideon::Authoring {

// The rendered track's highest sample magnitude (about -2 dBFS, headroom for the encoder).
constexpr float kMusicPeak = 0.8f;

engine::audio::PcmData RenderMusicTrack(const MusicScoreTrack& track, int rate = 48000);

}  // namespace Varnholt::Strideon::Authoring
