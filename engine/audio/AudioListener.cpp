/*
 * Passes the listener volume through to the global audio state and makes sure the audio and video
 * system is installed when a listener wakes.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioVideoSystem.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

STRIDEON_COMPONENT(AudioListener, "AudioListener");

float AudioListener::Volume() { return audio::Audio::ListenerVolume(); }

void AudioListener::SetVolume(float volume) { audio::Audio::SetListenerVolume(volume); }

void AudioListener::Awake() { AudioVideoSystem::Ensure(); }

}  // namespace engine
