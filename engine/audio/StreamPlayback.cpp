/*
 * Passes decoded frames from a producer, Refill, to a consumer, Mix, through a ring buffer.
 * Positions keep counting up across loops: modulo the clip length they give the clip frame, modulo
 * the capacity the ring slot. Frames from head_ up to tail_ are decoded and readable; Refill moves
 * tail_ forward and Mix moves head_. mutex_ guards this state briefly, while produce_ is held for
 * a whole refill, so mixing does not wait for the decoder.
 */
#include "engine/audio/StreamPlayback.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

// The ring holds at least one chunk, since a refill starts only when a whole chunk fits.
StreamPlayback::StreamPlayback(std::string path, StreamInfo info, std::size_t bufferFrames)
    : path_(std::move(path)),
      info_(info),
      ring_(std::max<std::size_t>(bufferFrames, kChunkFrames) * static_cast<std::size_t>(std::max(info.channels, 1))),
      capacity_(static_cast<int64_t>(std::max<std::size_t>(bufferFrames, kChunkFrames))) {}

StreamPlayback::~StreamPlayback() = default;

int64_t StreamPlayback::Position() const {
  std::lock_guard lock(mutex_);
  const int64_t v = static_cast<int64_t>(position_);
  return info_.frames > 0 ? v % info_.frames : 0;
}

void StreamPlayback::Seek(int64_t frame) {
  std::lock_guard lock(mutex_);
  frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(info_.frames - 1, 0));
  // Still buffered (on this pass of the clip or, across a loop seam, the next)?
  if (info_.frames > 0) {
    // Start of the loop pass that head_ is in. With 1000 frames, head_ 2900 and tail_ 3200, the
    // pass is 2000: a seek to 950 finds 2950, and one to 100 finds 3100 on the next pass.
    const int64_t pass = head_ / info_.frames * info_.frames;
    for (int64_t v : {pass + frame, pass + info_.frames + frame}) {
      if (v >= head_ && v < tail_) {
        head_ = v;
        position_ = static_cast<double>(v);
        return;
      }
    }
  }
  // Tells a refill in progress that the chunk it is decoding belongs to the old position.
  ++generation_;
  head_ = tail_ = frame;
  position_ = static_cast<double>(frame);
  ended_ = false;
  seekPending_ = true;
}

void StreamPlayback::SetLoop(bool loop) {
  std::lock_guard lock(mutex_);
  loop_ = loop;
  if (loop) ended_ = false;  // the producer goes on past the end it had reached
}

std::string StreamPlayback::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

std::size_t StreamPlayback::Buffered() const {
  std::lock_guard lock(mutex_);
  // A large step can carry the position past tail_; the minimum then gives 0 instead of a negative
  // count.
  return static_cast<std::size_t>(tail_ - std::min<int64_t>(static_cast<int64_t>(position_), tail_));
}

bool StreamPlayback::WantsRefill() const {
  if (Failed()) return false;
  std::lock_guard lock(mutex_);
  if (seekPending_) return true;
  return !ended_ && capacity_ - (tail_ - head_) >= static_cast<int64_t>(kChunkFrames);
}

void StreamPlayback::Refill() {
  // Lets one producer at a time use decoder_ and chunk_. It is taken before mutex_, and that order
  // must stay.
  std::lock_guard produce(produce_);
  if (Failed() || info_.frames <= 0) return;
  const int ch = std::max(info_.channels, 1);
  // Takes mutex_ itself, so it must be called without it. The failure is final: later refills
  // return at once and Mix reports false.
  auto fail = [&](const std::string& why) {
    std::lock_guard lock(mutex_);
    error_ = why;
    ended_ = true;
    seekPending_ = false;
    failed_.store(true, std::memory_order_relaxed);
  };
  // The file is opened on the first refill, so that cost falls on the producer's thread.
  if (!decoder_) {
    std::string error;
    decoder_ = AudioStreamDecoder::Open(path_, error);
    if (!decoder_) return fail(error);
    // The ring layout and the loop arithmetic rest on info_, so a file with other values cannot be
    // used.
    if (decoder_->Info().channels != info_.channels || decoder_->Info().frames != info_.frames)
      return fail("'" + path_ + "' changed since it was opened");
  }
  chunk_.resize(kChunkFrames * static_cast<std::size_t>(ch));
  while (true) {
    int64_t writeAt = 0;
    uint64_t generation = 0;
    bool seek = false;
    {
      std::lock_guard lock(mutex_);
      if (seekPending_) {
        seek = true;
        // Cleared before decoding, so a seek that arrives meanwhile sets it again and is seen on
        // the next round.
        seekPending_ = false;
      } else if (ended_ || capacity_ - (tail_ - head_) < static_cast<int64_t>(kChunkFrames)) {
        return;
      }
      writeAt = tail_;
      generation = generation_;
    }
    // Looping needs no case of its own: after 1000 frames the decoder stands at 1000 while tail_
    // maps to frame 0, and the mismatch makes it seek back.
    const int64_t clipFrame = writeAt % info_.frames;
    if ((seek || decoder_->Position() != clipFrame) && !decoder_->Seek(clipFrame))
      return fail("cannot seek in '" + path_ + "'");
    const std::size_t got = decoder_->Read(chunk_.data(), kChunkFrames);
    // Without this, a read that yields nothing would repeat forever, as tail_ would not move.
    if (got == 0) return fail(decoder_->Error().empty() ? "'" + path_ + "' ended early" : decoder_->Error());
    // The slots past tail_ are the producer's alone, so they are written unlocked.
    for (std::size_t i = 0; i < got; ++i) {
      const auto slot = static_cast<std::size_t>((writeAt + static_cast<int64_t>(i)) % capacity_);
      std::copy_n(chunk_.data() + i * ch, ch, ring_.data() + slot * ch);
    }
    const bool atEnd = decoder_->Position() >= info_.frames;
    std::lock_guard lock(mutex_);
    if (generation != generation_ || seekPending_) continue;  // sought meanwhile: dropped
    // Publishes the chunk: until now Frame refused these slots.
    tail_ += static_cast<int64_t>(got);
    if (atEnd && !loop_) ended_ = true;
  }
}

// Needs mutex_ held. Mono is copied to both outputs, so callers can treat each frame as stereo.
bool StreamPlayback::Frame(int64_t v, float f[2]) const {
  if (v < head_ || v >= tail_) return false;
  const int ch = std::max(info_.channels, 1);
  const float* s = ring_.data() + static_cast<std::size_t>(v % capacity_) * ch;
  f[0] = s[0];
  f[1] = ch > 1 ? s[1] : s[0];
  return true;
}

// Copies from the play position without moving it, stopping early where the decoded frames run
// out.
PcmPtr StreamPlayback::Snapshot(std::size_t frames) const {
  std::lock_guard lock(mutex_);
  auto pcm = std::make_shared<PcmData>();
  pcm->channels = std::max(info_.channels, 1);
  pcm->frequency = info_.frequency;
  float f[2];
  for (int64_t v = static_cast<int64_t>(position_); frames > 0 && Frame(v, f); ++v, --frames)
    pcm->samples.insert(pcm->samples.end(), f, f + pcm->channels);
  return pcm;
}

bool StreamPlayback::Mix(float* out, std::size_t frames, float gain, double step) {
  std::lock_guard lock(mutex_);
  if (failed_.load(std::memory_order_relaxed)) return false;
  uint64_t starved = 0;
  bool ended = false;
  for (std::size_t i = 0; i < frames; ++i) {
    const auto i0 = static_cast<int64_t>(position_);
    float a[2];
    if (!Frame(i0, a)) {
      // Running dry counts as the end only when the producer has finished; otherwise the stream is
      // merely late.
      if (ended_ && i0 >= tail_) {
        ended = true;
        break;
      }
      ++starved;  // nothing decoded yet: silence, and the position waits
      continue;
    }
    float b[2];
    // If the next frame is not decoded or does not exist, the current value is held.
    if (!Frame(i0 + 1, b)) b[0] = a[0], b[1] = a[1];
    const float frac = static_cast<float>(position_ - static_cast<double>(i0));
    out[2 * i] += gain * (a[0] + (b[0] - a[0]) * frac);
    out[2 * i + 1] += gain * (a[1] + (b[1] - a[1]) * frac);
    position_ += step;
  }
  if (starved) underruns_.fetch_add(starved, std::memory_order_relaxed);
  if (ended) {
    // Back at the start, and the producer fills the buffer from there.
    ++generation_;
    head_ = tail_ = 0;
    position_ = 0.0;
    seekPending_ = true;
    ended_ = false;
    return false;
  }
  // Gives played frames back to the producer. The upper bound matters when the last step jumped
  // past tail_, as head_ must not overtake it.
  head_ = std::clamp<int64_t>(static_cast<int64_t>(position_), head_, tail_);
  return true;
}

}  // namespace engine::audio
