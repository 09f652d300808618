#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// Clips by file, shared: every source naming the same file plays the same
// decoded data. A clip stays cached while something holds it.
class ClipLibrary {
 public:
  // The clip of `path` (resolved with ResolveMediaPath), decoded on first
  // use. A file that does not decode gives a clip in the Failed state.
  static std::shared_ptr<AudioClip> Get(const std::string& path);
  // The streamed clip of `path` (AudioClip::Streamed), shared the same way.
  static std::shared_ptr<AudioClip> GetStreamed(const std::string& path);
};

}  // namespace engine::audio
