#include "engine/audio/ClipLibrary.h"

#include <mutex>
#include <unordered_map>

#include "engine/audio/MediaPath.h"

namespace engine::audio {

std::shared_ptr<AudioClip> ClipLibrary::Get(const std::string& path) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::weak_ptr<AudioClip>> clips;
  const std::string file = ResolveMediaPath(path);
  std::lock_guard lock(mutex);
  std::weak_ptr<AudioClip>& slot = clips[file];
  if (auto clip = slot.lock()) return clip;
  auto clip = AudioClip::FromFile(file);
  slot = clip;
  return clip;
}

}  // namespace engine::audio
