/*
 * Resolves media paths through the assets folder, leaving an empty path empty.
 */
#include "engine/audio/MediaPath.h"

#include "engine/serial/Assets.h"

namespace engine::audio {

std::string ResolveMediaPath(const std::string& path) { return path.empty() ? path : Assets::Path(path); }

}  // namespace engine::audio
