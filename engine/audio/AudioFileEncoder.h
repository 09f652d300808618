#pragma once

#include <string>

#include "engine/audio/PcmData.h"

namespace engine::audio {

// Writes `pcm` (mono or stereo) to an Ogg file: Vorbis through libvorbis at
// the given quality (-1 .. 10, about 96 kbit/s at 2), or Opus through libopus
// at quality × 32 kbit/s when libvorbis is not there. The output is the same
// for the same samples (no random stream serial, no encoder version text).
// False with `error` set when no encoder is available or the file cannot be
// written.
bool EncodeOggFile(const std::string& path, const PcmData& pcm, float quality, std::string& error);

}  // namespace engine::audio
