/*
 * Sums the sounding voices of the channels into one stereo buffer, resampling each by its own
 * step. Control calls edit channels_ under mutex_, and Mix holds the same lock for a whole block,
 * so a change lands between blocks. Clips and one-shots go through MixVoice, while a streamed main
 * voice reads frames that RefillStreams had decoded earlier. Voices let go by a channel are copied
 * to fading_, where Mix plays them out on their own. The wake mutex and flag serve just the thread
 * that waits for stream work.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::audio {
namespace {

// NaN is tested first because std::clamp would hand it through, and one NaN gain would spoil the
// summed output.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// At 48000 Hz the 0.005 s fade is 240 frames. The minimum of 1 keeps MixVoice from dividing by
// zero at very low rates.
Mixer::Mixer(int outputRate)
    : outputRate_(outputRate),
      fadeFrames_(std::max(1, static_cast<int>(std::lround(outputRate * static_cast<double>(kStopFadeSeconds))))) {
  if (outputRate <= 0) throw std::invalid_argument("Mixer: output rate must be positive");
}

// Expects mutex_ to be held, as do FadeMain and Find; the mutex is not recursive, so they cannot
// lock it themselves. Fades are copies that share the PCM and freeze the present gain and pitch.
void Mixer::FadeOut(Channel& c, bool withMain) {
  auto let = [&](Voice& v, float gain) {
    if (!v.active || v.paused || !v.pcm) return;
    fading_.push_back(Fade{v, gain, c.pitch, withMain && &v == &c.main && c.loop, fadeFrames_});
  };
  if (withMain) FadeMain(c);
  for (Voice& v : c.oneShots) let(v, c.volume * v.gain);
}

void Mixer::FadeMain(Channel& c) {
  if (!c.main.active || c.main.paused) return;
  if (c.stream) {
    // The stream goes on elsewhere (or back to its start): its next frames fade out as PCM.
    Voice tail;
    // A fade uses up pitch times the rate ratio in source frames per output frame, so the request
    // grows with pitch: 240 fade frames at pitch 1 ask for 480. Fewer may come back if less is
    // buffered, and none means no fade.
    tail.pcm = c.stream->Snapshot(static_cast<std::size_t>(std::ceil(fadeFrames_ * (c.pitch + 1.0f))));
    tail.active = tail.pcm->Frames() > 0;
    if (tail.active) fading_.push_back(Fade{tail, c.volume, c.pitch, false, fadeFrames_});
  } else if (c.main.pcm) {
    fading_.push_back(Fade{c.main, c.volume, c.pitch, c.loop, fadeFrames_});
  }
}

Mixer::ChannelId Mixer::CreateChannel() {
  std::lock_guard lock(mutex_);
  const ChannelId id = nextId_++;
  channels_.emplace(id, Channel{});
  return id;
}

void Mixer::DestroyChannel(ChannelId id) {
  std::lock_guard lock(mutex_);
  // The fade copies hold their own reference to the PCM, so they outlive the channel erased next.
  if (Channel* c = Find(id)) FadeOut(*c, true);
  channels_.erase(id);
}

std::size_t Mixer::ChannelCount() const {
  std::lock_guard lock(mutex_);
  return channels_.size();
}

Mixer::Channel* Mixer::Find(ChannelId id) {
  auto it = channels_.find(id);
  return it == channels_.end() ? nullptr : &it->second;
}

const Mixer::Channel* Mixer::Find(ChannelId id) const {
  auto it = channels_.find(id);
  return it == channels_.end() ? nullptr : &it->second;
}

void Mixer::SetClip(ChannelId id, PcmPtr clip) {
  std::lock_guard lock(mutex_);
  if (Channel* c = Find(id)) {
    // Has to run before the clip, stream and voice are replaced, since the fade takes its data and
    // position from them.
    FadeMain(*c);
    c->clip = std::move(clip);
    c->stream.reset();
    c->main = Voice{};
  }
}

void Mixer::SetStream(ChannelId id, StreamPtr stream) {
  {
    std::lock_guard lock(mutex_);
    Channel* c = Find(id);
    if (!c) return;
    FadeOut(*c, true);
    c->clip.reset();
    c->stream = std::move(stream);
    c->main = Voice{};
    // SetLoop reaches just the stream attached at the time, so a new one must be given the
    // channel's flag here.
    if (c->stream) c->stream->SetLoop(c->loop);
  }
  // Called after mutex_ is released, so the woken thread does not run straight into a lock still
  // held here.
  WakeStreams();
}

void Mixer::SetVolume(ChannelId id, float volume) {
  std::lock_guard lock(mutex_);
  if (Channel* c = Find(id)) c->volume = Clamp01(volume);
}

void Mixer::SetPitch(ChannelId id, float pitch) {
  std::lock_guard lock(mutex_);
  if (Channel* c = Find(id)) c->pitch = std::isnan(pitch) ? 0.0f : std::clamp(pitch, 0.0f, kMaxPitch);
}

void Mixer::SetLoop(ChannelId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Channel* c = Find(id)) {
    c->loop = loop;
    if (c->stream) c->stream->SetLoop(loop);
  }
}

void Mixer::Play(ChannelId id) {
  {
    std::lock_guard lock(mutex_);
    Channel* c = Find(id);
    if (!c) return;
    // An empty clip or a failed stream is refused, which leaves the channel's state as it was.
    const bool playable = c->stream ? c->stream->Info().frames > 0 && !c->stream->Failed()
                                    : c->clip && c->clip->Frames() > 0;
    if (!playable) return;
    if (c->main.active && c->main.paused) {  // resume, like UnPause
      c->main.paused = false;
      for (Voice& v : c->oneShots) v.paused = false;
      return;
    }
    // An idle voice skips this block, so a position set earlier by SetTimeSamples is where it
    // starts.
    if (c->main.active) {
      c->main.position = 0.0;
      if (c->stream) c->stream->Seek(0);
    }
    c->main.pcm = c->clip;
    c->main.active = true;
  }
  WakeStreams();
}

void Mixer::Stop(ChannelId id) {
  std::lock_guard lock(mutex_);
  if (Channel* c = Find(id)) {
    // The fade must copy the voices, or snapshot the stream, at their current positions before the
    // lines below rewind them.
    FadeOut(*c, true);
    c->main.active = false;
    c->main.paused = false;
    c->main.position = 0.0;
    if (c->stream) c->stream->Seek(0);
    c->oneShots.clear();
  }
}

void Mixer::Pause(ChannelId id) {
  std::lock_guard lock(mutex_);
  if (Channel* c = Find(id)) {
    if (c->main.active) c->main.paused = true;
    for (Voice& v : c->oneShots) v.paused = true;
  }
}

void Mixer::UnPause(ChannelId id) {
  std::lock_guard lock(mutex_);
  if (Channel* c = Find(id)) {
    c->main.paused = false;
    for (Voice& v : c->oneShots) v.paused = false;
  }
}

void Mixer::PlayOneShot(ChannelId id, PcmPtr clip, float volumeScale) {
  if (!clip || clip->Frames() == 0) return;
  std::lock_guard lock(mutex_);
  if (Channel* c = Find(id)) {
    // A new voice starts unpaused, so it sounds even while the channel's other voices are held.
    Voice v;
    v.pcm = std::move(clip);
    // There is no upper limit: a scale of 2 at channel volume 0.5 gives gain 1, and loud sums are
    // cut only at the end of Mix.
    v.gain = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    v.active = true;
    c->oneShots.push_back(std::move(v));
  }
}

bool Mixer::IsPlaying(ChannelId id) const {
  std::lock_guard lock(mutex_);
  const Channel* c = Find(id);
  if (!c) return false;
  if (c->main.active && !c->main.paused) return true;
  // Mix erases one-shots once they end, so those still listed need just the pause check.
  return std::any_of(c->oneShots.begin(), c->oneShots.end(), [](const Voice& v) { return !v.paused; });
}

std::size_t Mixer::OneShotCount(ChannelId id) const {
  std::lock_guard lock(mutex_);
  const Channel* c = Find(id);
  return c ? c->oneShots.size() : 0;
}

int64_t Mixer::TimeSamples(ChannelId id) const {
  std::lock_guard lock(mutex_);
  const Channel* c = Find(id);
  if (!c) return 0;
  return c->stream ? c->stream->Position() : static_cast<int64_t>(c->main.position);
}

void Mixer::SetTimeSamples(ChannelId id, int64_t samples) {
  std::lock_guard lock(mutex_);
  Channel* c = Find(id);
  if (!c) return;
  if (c->stream) {
    c->stream->Seek(samples);
    WakeStreams();
    return;
  }
  // With 1000 frames a request for 5000 becomes 999; without a clip the only position is 0.
  // Staying below the length matters because MixVoice reads at the position before checking it.
  const int64_t frames = c->clip ? static_cast<int64_t>(c->clip->Frames()) : 0;
  c->main.position = static_cast<double>(std::clamp<int64_t>(samples, 0, std::max<int64_t>(frames - 1, 0)));
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = Clamp01(volume);
}

float Mixer::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

uint64_t Mixer::FramesMixed() const {
  std::lock_guard lock(mutex_);
  return framesMixed_;
}

// Needs a non-null pcm and a position inside it. Samples are added to out, so the caller clears
// the buffer first.
bool Mixer::MixVoice(Voice& voice, float gain, float pitch, bool loop, float* out, std::size_t frames,
                     int* fade) const {
  const PcmData& pcm = *voice.pcm;
  const std::size_t length = pcm.Frames();
  if (length == 0) return false;
  // Source frames per output frame: a 44100 Hz clip at pitch 1 and 48000 Hz output advances
  // 0.91875 each time.
  const double step = static_cast<double>(pitch) * pcm.frequency / outputRate_;
  const double end = static_cast<double>(length);
  const float* s = pcm.samples.data();
  // A silent voice skips the sampling but still advances, so it ends or loops on time and is in
  // the right place when the volume returns.
  const bool silent = gain <= 0.0f;
  float g = gain;
  for (std::size_t i = 0; i < frames; ++i) {
    if (fade) {
      if (*fade <= 0) return false;
      // The first of 240 fade frames plays at full gain, the last at 1/240. The counter lives in
      // the Fade, so the ramp carries on across blocks.
      g = gain * static_cast<float>(*fade) / static_cast<float>(fadeFrames_);
      --*fade;
    }
    if (!silent) {
      const std::size_t i0 = static_cast<std::size_t>(voice.position);
      const float frac = static_cast<float>(voice.position - static_cast<double>(i0));
      std::size_t i1 = i0 + 1;
      // The last frame has no successor: a loop blends into frame 0, a single play holds its own
      // value.
      if (i1 >= length) i1 = loop ? 0 : i0;
      if (pcm.channels == 1) {
        const float v = g * (s[i0] + (s[i1] - s[i0]) * frac);
        out[2 * i] += v;
        out[2 * i + 1] += v;
      } else {
        out[2 * i] += g * (s[2 * i0] + (s[2 * i1] - s[2 * i0]) * frac);
        out[2 * i + 1] += g * (s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * frac);
      }
    }
    voice.position += step;
    if (voice.position >= end) {
      if (loop) {
        // The remainder keeps the fraction, so the loop does not drift, and it copes with a step
        // longer than the clip: 7.5 in a clip of 3 frames becomes 1.5.
        voice.position = std::fmod(voice.position, end);
      } else {
        voice.active = false;
        voice.position = 0.0;
        return false;
      }
    }
  }
  return true;
}

void Mixer::Mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * kOutputChannels, 0.0f);
  std::lock_guard lock(mutex_);
  for (auto& [id, c] : channels_) {
    if (c.main.active && !c.main.paused) {
      if (c.stream) {
        const double step = static_cast<double>(c.pitch) * c.stream->Info().frequency / outputRate_;
        // False means the stream ended or failed; the voice then goes idle and IsPlaying stops
        // counting it.
        if (!c.stream->Mix(out, frames, c.volume, step)) c.main.active = false;
      } else {
        // The result can be ignored, as MixVoice clears active itself when the clip ends.
        MixVoice(c.main, c.volume, c.pitch, c.loop, out, frames);
      }
    }
    for (Voice& v : c.oneShots) {
      if (!v.paused) v.active = MixVoice(v, c.volume * v.gain, c.pitch, false, out, frames);
    }
    std::erase_if(c.oneShots, [](const Voice& v) { return !v.active; });
  }
  // Fades belong to no channel here, so pausing, changing or destroying the old one does not touch
  // them.
  for (Fade& f : fading_)
    if (!MixVoice(f.voice, f.gain, f.pitch, f.loop, out, frames, &f.remaining)) f.remaining = 0;
  std::erase_if(fading_, [](const Fade& f) { return f.remaining <= 0; });
  // The limit comes after the master volume: voices adding up to 1.5 give 0.75 at master 0.5, but
  // are cut to 1 at master 1.
  for (std::size_t i = 0; i < frames * kOutputChannels; ++i) out[i] = std::clamp(out[i] * master_, -1.0f, 1.0f);
  framesMixed_ += frames;
}

void Mixer::RefillStreams() {
  // The copied pointers keep each stream alive if its channel drops it while it is being decoded.
  std::vector<StreamPtr> streams;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, c] : channels_)
      if (c.stream) streams.push_back(c.stream);
  }
  // Decoding holds only the stream's own locks, never the mixer's.
  for (const StreamPtr& s : streams)
    if (s->WantsRefill()) s->Refill();
}

bool Mixer::StreamsWantRefill() const {
  std::lock_guard lock(mutex_);
  for (const auto& [id, c] : channels_)
    if (c.stream && c.stream->WantsRefill()) return true;
  return false;
}

void Mixer::WakeStreams() {
  {
    std::lock_guard lock(wakeMutex_);
    // The flag remembers a wake that comes before the wait starts, which a bare notify would lose.
    woken_ = true;
  }
  wake_.notify_all();
}

void Mixer::WaitForStreamWork(std::chrono::milliseconds timeout) {
  std::unique_lock lock(wakeMutex_);
  // The predicate sends spurious wake-ups back to waiting. Several wakes before this point count
  // as one.
  wake_.wait_for(lock, timeout, [&] { return woken_; });
  woken_ = false;
}

}  // namespace engine::audio
