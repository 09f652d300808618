/*
 * Decodes one file's sound to interleaved floats by chaining FFmpeg's demuxer, decoder and
 * converter. OpenFormat picks the stream and Length measures it, for both probing and decoding.
 * Read is driven by demand: it copies from a pending buffer and calls DecodeMore when that runs
 * dry. Seek only moves the demuxer near the target and sets a sync flag; DecodeMore then trims or
 * pads the first frames by timestamp so that output starts on the exact frame. The length found at
 * opening is binding: Read cuts or fills the sound to match it.
 */
#include "engine/audio/AudioStreamDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/audio/FfmpegHandles.h"
#include "engine/audio/FfmpegLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace engine::audio {
namespace {

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// Opens `path` and finds its sound stream; the stream's parameters are filled
// from the header (stream info is read only when the header leaves them out).
FormatPtr OpenFormat(const std::string& path, int& stream, std::string& error) {
  QuietFfmpegLog();
  AVFormatContext* raw = nullptr;
  int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = "cannot open '" + path + "': " + FfmpegError(rc);
    return nullptr;
  }
  // Owned from here on, so each early return below closes the file. A failed open has already
  // freed its context.
  FormatPtr format(raw);
  stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  const bool described = stream >= 0 && format->streams[stream]->codecpar->sample_rate > 0 &&
                         format->streams[stream]->codecpar->ch_layout.nb_channels > 0;
  // Reading stream info decodes part of the file, so it is done only when needed. The stream is
  // then chosen again, because this step can reveal streams or parameters the header lacked.
  if (!described) {
    if ((rc = avformat_find_stream_info(format.get(), nullptr)) < 0) {
      error = "cannot read '" + path + "': " + FfmpegError(rc);
      return nullptr;
    }
    stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  }
  if (stream < 0 || !avcodec_find_decoder(format->streams[stream]->codecpar->codec_id)) {
    error = "'" + path + "' has no decodable sound";
    return nullptr;
  }
  const AVCodecParameters* par = format->streams[stream]->codecpar;
  if (par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0) {
    error = "'" + path + "' has no usable sound format";
    return nullptr;
  }
  return format;
}

// The stream's first timestamp that counts as sample 0 (a negative start, the
// pre-skip of Opus, is dropped by the decoder itself).
int64_t Origin(const AVStream* s) {
  // Subtracted when timestamps become frames and added back when seeking, so both directions must
  // use the same origin.
  return s->start_time != AV_NOPTS_VALUE && s->start_time > 0 ? s->start_time : 0;
}

// With a time base of 1/1000, a start time of 20 and a rate of 48000, timestamp 1020 gives (1020 -
// 20) * 48000 / 1000 = frame 48000.
int64_t ToFrames(int64_t ts, const AVStream* s, int rate) {
  return av_rescale_q(ts - Origin(s), s->time_base, AVRational{1, rate});
}

// The exact length in frames: the stream's own duration when the container
// knows it, else the sum of the packets' durations.
bool Length(AVFormatContext* format, int stream, int rate, int64_t& frames, std::string& error,
            bool* counted = nullptr) {
  const AVStream* s = format->streams[stream];
  // A duration estimated from the bitrate is only approximate, and Read would cut or pad the sound
  // to it, so such files are counted instead.
  const bool exact = format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
  if (exact && s->duration != AV_NOPTS_VALUE && s->duration > 0) {
    frames = av_rescale_q(s->duration, s->time_base, AVRational{1, rate});
    return true;
  }
  // Counting leaves the demuxer at the end of the file. A caller that goes on to decode must
  // rewind when this is set; the probe just closes its context.
  if (counted) *counted = true;
  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  int64_t sum = 0;
  while (av_read_frame(format, packet.get()) >= 0) {
    // Packets of other streams and packets without a duration add nothing. The sum stays in time
    // base units and is rescaled once, so rounding does not build up per packet.
    if (packet->stream_index == stream && packet->duration > 0) sum += packet->duration;
    av_packet_unref(packet.get());
  }
  frames = av_rescale_q(sum, s->time_base, AVRational{1, rate});
  if (frames <= 0) {
    error = "the sound stream has no length";
    return false;
  }
  return true;
}

}  // namespace

bool ProbeAudioStream(const std::string& path, StreamInfo& info, std::string& error) {
  int stream = -1;
  FormatPtr format = OpenFormat(path, stream, error);
  if (!format) return false;
  const AVCodecParameters* par = format->streams[stream]->codecpar;
  StreamInfo out;
  out.channels = par->ch_layout.nb_channels == 1 ? 1 : 2;
  out.frequency = par->sample_rate;
  if (!Length(format.get(), stream, out.frequency, out.frames, error)) {
    error = "'" + path + "': " + error;
    return false;
  }
  // Assigned only on success, so a failed probe leaves the caller's info untouched.
  info = out;
  return true;
}

// State shared by Open, DecodeMore, Read and Seek. Sound moves from packet to frame to converted
// to pending, and pendingAt counts frames, not floats, so it is multiplied by the channel count
// when indexing.
struct AudioStreamDecoder::Impl {
  FormatPtr format;
  int stream = -1;
  std::unique_ptr<AVCodecContext, CodecFreer> decoder;
  std::unique_ptr<SwrContext, SwrFreer> swr;
  std::unique_ptr<AVPacket, PacketFreer> packet{av_packet_alloc()};
  std::unique_ptr<AVFrame, FrameFreer> frame{av_frame_alloc()};
  std::vector<float> pending;  // converted frames not yet read
  std::size_t pendingAt = 0;   // first unread frame of pending
  std::vector<float> converted;  // the frame being converted
  bool sync = false;           // after a seek: place frames by their timestamps
  int64_t target = 0;          // the frame a seek asked for
  bool inputDone = false;      // the demuxer has no more packets
  bool ended = false;          // the decoder has no more frames
};

AudioStreamDecoder::AudioStreamDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AudioStreamDecoder::~AudioStreamDecoder() = default;

std::unique_ptr<AudioStreamDecoder> AudioStreamDecoder::Open(const std::string& path, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->format = OpenFormat(path, impl->stream, error);
  if (!impl->format) return nullptr;
  AVStream* s = impl->format->streams[impl->stream];
  StreamInfo info;
  info.channels = s->codecpar->ch_layout.nb_channels == 1 ? 1 : 2;
  info.frequency = s->codecpar->sample_rate;
  {
    int64_t frames = 0;
    bool counted = false;
    if (!Length(impl->format.get(), impl->stream, info.frequency, frames, error, &counted)) {
      error = "'" + path + "': " + error;
      return nullptr;
    }
    info.frames = frames;
    // Counting the packets read the file through: back to its start.
    if (counted && avformat_seek_file(impl->format.get(), -1, INT64_MIN, 0, INT64_MAX, 0) < 0) {
      error = "cannot rewind '" + path + "'";
      return nullptr;
    }
  }
  const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
  impl->decoder.reset(avcodec_alloc_context3(codec));
  int rc = 0;
  if (!impl->decoder || avcodec_parameters_to_context(impl->decoder.get(), s->codecpar) < 0 ||
      (rc = avcodec_open2(impl->decoder.get(), codec, nullptr)) < 0) {
    error = "cannot open the sound decoder of '" + path + "'";
    return nullptr;
  }
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, info.channels);
  SwrContext* rawSwr = nullptr;
  // Input and output rates are equal, so only the sample format and channel layout change. The
  // packed float format gives interleaved output in a single plane, which is why DecodeMore passes
  // one destination pointer.
  rc = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_FLT, info.frequency, &impl->decoder->ch_layout,
                           impl->decoder->sample_fmt, impl->decoder->sample_rate, 0, nullptr);
  impl->swr.reset(rawSwr);
  if (rc < 0 || (rc = swr_init(impl->swr.get())) < 0) {
    error = "cannot convert the sound of '" + path + "': " + FfmpegError(rc);
    return nullptr;
  }
  std::unique_ptr<AudioStreamDecoder> d(new AudioStreamDecoder(std::move(impl)));
  d->info_ = info;
  return d;
}

// Asks the decoder for a frame first and feeds it a packet only when it wants input, since one
// packet may yield several frames or none. Returning true means at least one unread frame was
// added to pending, which keeps Read's loop moving forward.
bool AudioStreamDecoder::DecodeMore() {
  Impl& m = *impl_;
  while (!m.ended) {
    const int r = avcodec_receive_frame(m.decoder.get(), m.frame.get());
    if (r == AVERROR(EAGAIN)) {
      if (m.inputDone) {
        m.ended = true;
        break;
      }
      const int got = av_read_frame(m.format.get(), m.packet.get());
      if (got < 0) {
        m.inputDone = true;
        // A null packet starts draining: the decoder hands out the frames it still holds and then
        // reports the end of the stream.
        avcodec_send_packet(m.decoder.get(), nullptr);
        continue;
      }
      if (m.packet->stream_index == m.stream) {
        const int sent = avcodec_send_packet(m.decoder.get(), m.packet.get());
        // Invalid data costs only the damaged packet, and decoding goes on with the next one.
        // Other send errors are recorded and end the loop.
        if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
          error_ = "cannot decode the sound: " + FfmpegError(sent);
          m.ended = true;
        }
      }
      av_packet_unref(m.packet.get());
      continue;
    }
    if (r == AVERROR_EOF) {
      m.ended = true;
      break;
    }
    if (r < 0) {
      error_ = "cannot decode the sound: " + FfmpegError(r);
      m.ended = true;
      break;
    }
    // Convert the frame (the rate stays, so no samples are held back).
    const int channels = info_.channels;
    // An upper bound on the converted frames; the buffer is cut to the real count after
    // conversion. Keeping it in Impl reuses its memory from frame to frame.
    const int capacity = swr_get_out_samples(m.swr.get(), m.frame->nb_samples);
    std::vector<float>& converted = m.converted;
    converted.resize(static_cast<std::size_t>(std::max(capacity, 0)) * channels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(converted.data());
    const int n = capacity > 0 ? swr_convert(m.swr.get(), &dst, capacity,
                                             const_cast<const uint8_t**>(m.frame->extended_data),
                                             m.frame->nb_samples)
                               : 0;
    // Must be read before the unref below, which resets the frame's fields.
    const int64_t pts = m.frame->best_effort_timestamp;
    av_frame_unref(m.frame.get());
    if (n <= 0) continue;
    converted.resize(static_cast<std::size_t>(n) * channels);
    std::size_t from = 0;
    if (m.sync) {
      // After a seek: the first frame with a timestamp places the stream again;
      // frames before the sought one are dropped, a gap after it is silence.
      if (pts == AV_NOPTS_VALUE) continue;
      const AVStream* s = m.format->streams[m.stream];
      const int64_t at = ToFrames(pts, s, info_.frequency);
      m.sync = false;
      // For a target of 1000, a 960-sample frame at 0 ends at 960 and is dropped, with sync still
      // on. The next, at 960, reaches past the target, so its first 40 samples are skipped. Had
      // the first frame started at 1200 instead, 200 frames of silence would go in front. Once
      // placed, later frames simply follow on without checking timestamps.
      if (at + n <= m.target) {
        m.sync = true;
        continue;
      }
      if (at < m.target) {
        from = static_cast<std::size_t>(m.target - at);
      } else if (at > m.target) {
        converted.insert(converted.begin(), static_cast<std::size_t>(at - m.target) * channels, 0.0f);
      }
    }
    // Frames already read are removed before appending, so the buffer does not grow with the
    // length of the file.
    m.pending.erase(m.pending.begin(), m.pending.begin() + static_cast<std::ptrdiff_t>(m.pendingAt * channels));
    m.pendingAt = 0;
    m.pending.insert(m.pending.end(), converted.begin() + static_cast<std::ptrdiff_t>(from * channels),
                     converted.end());
    return true;
  }
  return false;
}

// Stops at the stated length even if more sound is pending. With a length of 1000, only 960
// decoded frames and calls for 512, the first call returns 512 and the second 448 decoded plus 40
// silent, 488 in all; the next returns 0.
std::size_t AudioStreamDecoder::Read(float* out, std::size_t maxFrames) {
  Impl& m = *impl_;
  const int channels = info_.channels;
  std::size_t written = 0;
  while (written < maxFrames && position_ < info_.frames) {
    const std::size_t available = m.pending.size() / channels - m.pendingAt;
    if (available == 0) {
      if (DecodeMore()) continue;
      // The decoder gave fewer frames than the stream's length: silence to the end.
      const std::size_t pad =
          std::min<std::size_t>(maxFrames - written, static_cast<std::size_t>(info_.frames - position_));
      std::fill(out + written * channels, out + (written + pad) * channels, 0.0f);
      written += pad;
      position_ += static_cast<int64_t>(pad);
      break;
    }
    const std::size_t take = std::min<std::size_t>(
        {available, maxFrames - written, static_cast<std::size_t>(info_.frames - position_)});
    std::memcpy(out + written * channels, m.pending.data() + m.pendingAt * channels,
                take * channels * sizeof(float));
    m.pendingAt += take;
    written += take;
    position_ += static_cast<int64_t>(take);
  }
  return written;
}

bool AudioStreamDecoder::Seek(int64_t frame) {
  Impl& m = *impl_;
  // The length itself is a valid target: the next Read then returns 0.
  frame = std::clamp<int64_t>(frame, 0, info_.frames);
  const AVStream* s = m.format->streams[m.stream];
  const int64_t ts = Origin(s) + av_rescale_q(frame, AVRational{1, info_.frequency}, s->time_base);
  // The highest timestamp allowed is the target itself, so the demuxer lands at or before it and
  // DecodeMore can drop the excess. Both attempts come before any state changes, so a failure
  // keeps the pending sound and position.
  if (avformat_seek_file(m.format.get(), m.stream, INT64_MIN, ts, ts, 0) < 0 &&
      av_seek_frame(m.format.get(), m.stream, ts, AVSEEK_FLAG_BACKWARD) < 0)
    return false;
  // Drops frames from the old position and also lifts the drained state, so the decoder takes
  // packets again after reaching the end.
  avcodec_flush_buffers(m.decoder.get());
  m.pending.clear();
  m.pendingAt = 0;
  m.inputDone = m.ended = false;
  m.sync = true;
  m.target = frame;
  position_ = frame;
  return true;
}

}  // namespace engine::audio
