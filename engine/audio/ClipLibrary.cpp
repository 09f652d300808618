/*
 * Shares clips through weak references, keyed by resolved path, with separate tables for decoded
 * and streamed ones.
 */
#include "engine/audio/ClipLibrary.h"

#include <mutex>
#include <unordered_map>

#include "engine/audio/MediaPath.h"

namespace engine::audio {

namespace {

std::shared_ptr<AudioClip> Shared(const std::string& path, bool streamed) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::weak_ptr<AudioClip>> clips[2];
  const std::string file = ResolveMediaPath(path);
  // Held through creation as well, so two threads asking for the same file cannot both create it;
  // requests for other files wait too.
  std::lock_guard lock(mutex);
  std::weak_ptr<AudioClip>& slot = clips[streamed ? 1 : 0][file];
  if (auto clip = slot.lock()) return clip;
  auto clip = streamed ? AudioClip::Streamed(file) : AudioClip::FromFile(file);
  slot = clip;
  return clip;
}

}  // namespace

std::shared_ptr<AudioClip> ClipLibrary::Get(const std::string& path) { return Shared(path, false); }

std::shared_ptr<AudioClip> ClipLibrary::GetStreamed(const std::string& path) { return Shared(path, true); }

}  // namespace engine::audio
