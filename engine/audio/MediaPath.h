#pragma once

#include <string>

namespace engine::audio {

// Turns a sound or video path as scene data writes it into a file path:
// absolute paths stay as they are; a relative path names a file under the
// assets folder ("audio/Select.wav"), or, when there is no such file, one
// relative to the working folder. Empty stays empty.
std::string ResolveMediaPath(const std::string& path);

}  // namespace engine::audio
