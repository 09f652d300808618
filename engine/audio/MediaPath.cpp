#include "engine/audio/MediaPath.h"

#include <filesystem>

#include "engine/serial/Assets.h"

namespace engine::audio {

std::string ResolveMediaPath(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return path;
  const fs::path p(path);
  if (p.is_absolute()) return path;
  std::error_code ec;
  const fs::path inAssets = fs::path(Assets::Root()) / p;
  if (fs::exists(inAssets, ec)) return inAssets.string();
  return path;
}

}  // namespace engine::audio
