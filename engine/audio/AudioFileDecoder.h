#pragma once

#include <string>

#include "engine/audio/PcmData.h"

namespace engine::audio {

// Decodes the best sound stream of a file (WAV, Ogg Vorbis, Opus, FLAC, the
// sound track of a video, ...) to float PCM at the stream's own rate. Mono
// stays mono; everything with more channels is mixed down to stereo.
// Returns false and fills `error` when the file cannot be read or has no
// decodable sound.
bool DecodeAudioFile(const std::string& path, PcmData& out, std::string& error);

}  // namespace engine::audio
