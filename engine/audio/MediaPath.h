#pragma once

#include <string>

namespace engine::audio {

// Turns a sound or video path as scene data writes it into a file path under the
// assets folder ("audio/Select.wav"); an absolute path must already lie there. A path
// that leaves the assets folder throws engine::Error. Empty stays empty.
std::string ResolveMediaPath(const std::string& path);

}  // namespace engine::audio
