/*
 * Connects the mixer to SDL_mixer's music hook, whose callback fills the device buffer through
 * Mixer::Mix. Opening sets up subsystem, device, then hook, and the destructor undoes them in
 * reverse.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine::audio {

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(Mixer& mixer, std::string& error, const char* driver) {
  // SDL reads the hint while the audio subsystem starts, so it must be set before.
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    return nullptr;
  }
  // No format changes allowed: SDL converts our float stereo for the device.
  if (Mix_OpenAudioDevice(mixer.OutputRate(), AUDIO_F32SYS, Mixer::kOutputChannels, 1024, nullptr, 0) != 0) {
    error = std::string("cannot open the audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend(mixer));
  Mix_HookMusic(&SdlMixerBackend::Feed, backend.get());
  return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
  // Unhooking comes first so that no further callback reaches an object being torn down.
  Mix_HookMusic(nullptr, nullptr);
  worker_.reset();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::Feed(void* self, unsigned char* stream, int bytes) {
  auto* backend = static_cast<SdlMixerBackend*>(self);
  // A stereo float frame is 8 bytes, so 8192 bytes make 1024 frames.
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * Mixer::kOutputChannels);
  backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine::audio
