/*
 * Decodes a whole sound file into interleaved float samples through FFmpeg. Packets of the chosen
 * stream go to the decoder, the frames it returns pass through a resampler that changes sample
 * format and channel layout, and the result is appended to the output. At the end the decoder is
 * emptied first and the resampler after it. The FFmpeg objects sit in owning handles, so the early
 * returns free them.
 */
#include "engine/audio/AudioFileDecoder.h"

#include "engine/audio/FfmpegHandles.h"
#include "engine/audio/FfmpegLog.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace engine::audio {
namespace {

std::string AvError(int code) { return FfmpegError(code); }


// Converts one decoded frame (or, with frame == nullptr, what the resampler
// still holds) and appends it to out.
bool Append(SwrContext* swr, const AVFrame* frame, PcmData& out, std::string& error) {
  const int inSamples = frame ? frame->nb_samples : 0;
  // This is an upper bound that includes samples the resampler still holds. The output grows by
  // that much and is cut back to the real yield below: with room for 1056 stereo frames and 1024
  // received, it grows by 2112 floats and keeps 2048.
  const int capacity = swr_get_out_samples(swr, inSamples);
  if (capacity <= 0) return true;
  const std::size_t start = out.samples.size();
  out.samples.resize(start + static_cast<std::size_t>(capacity) * static_cast<std::size_t>(out.channels));
  // Taken after the resize, which may move the samples. The output is interleaved, so one
  // destination pointer serves both channels.
  uint8_t* dst = reinterpret_cast<uint8_t*>(out.samples.data() + start);
  const int got = swr_convert(swr, &dst, capacity, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                              inSamples);
  if (got < 0) {
    // Takes the unused room away again, so a failed conversion adds no silent samples.
    out.samples.resize(start);
    error = "resampling failed: " + AvError(got);
    return false;
  }
  out.samples.resize(start + static_cast<std::size_t>(got) * static_cast<std::size_t>(out.channels));
  return true;
}

}  // namespace

bool DecodeAudioFile(const std::string& path, PcmData& out, std::string& error) {
  QuietFfmpegLog();
  // Old content is dropped before anything can fail. After a later failure the output may hold the
  // part decoded so far, so it is meaningful only when the result is true.
  out = PcmData{};
  AVFormatContext* rawFormat = nullptr;
  int rc = avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = "cannot open '" + path + "': " + AvError(rc);
    return false;
  }
  // Owned only from here on, because a failed open frees the context itself.
  std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
  if ((rc = avformat_find_stream_info(format.get(), nullptr)) < 0) {
    error = "cannot read '" + path + "': " + AvError(rc);
    return false;
  }
  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) {
    error = "'" + path + "' has no decodable sound";
    return false;
  }
  std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
      (rc = avcodec_open2(decoder.get(), codec, nullptr)) < 0) {
    error = "cannot open the sound decoder of '" + path + "'";
    return false;
  }
  if (decoder->ch_layout.nb_channels <= 0 || decoder->sample_rate <= 0) {
    error = "'" + path + "' has no usable sound format";
    return false;
  }

  // One channel stays one; two, six or eight become two. The rate is passed on unchanged, so the
  // resampler only converts format and layout.
  out.channels = decoder->ch_layout.nb_channels == 1 ? 1 : 2;
  out.frequency = decoder->sample_rate;
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, out.channels);
  SwrContext* rawSwr = nullptr;
  rc = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_FLT, out.frequency, &decoder->ch_layout,
                           decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
  // Owned before the result is checked, so a context that was allocated but cannot be initialised
  // is freed too.
  std::unique_ptr<SwrContext, SwrFreer> swr(rawSwr);
  if (rc < 0 || (rc = swr_init(swr.get())) < 0) {
    error = "cannot convert the sound of '" + path + "': " + AvError(rc);
    return false;
  }

  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
  // One packet may yield no frame or several, so this takes frames until the decoder wants more
  // input or has reached its end. Both of those count as success.
  auto drain = [&]() -> bool {
    while (true) {
      const int r = avcodec_receive_frame(decoder.get(), frame.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) {
        error = "cannot decode the sound of '" + path + "': " + AvError(r);
        return false;
      }
      const bool ok = Append(swr.get(), frame.get(), out, error);
      av_frame_unref(frame.get());
      if (!ok) return false;
    }
  };
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream) {
      // A damaged packet is skipped; the rest of the sound still plays.
      const int r = avcodec_send_packet(decoder.get(), packet.get());
      if (r < 0 && r != AVERROR_INVALIDDATA && r != AVERROR(EAGAIN)) {
        av_packet_unref(packet.get());
        error = "cannot decode the sound of '" + path + "': " + AvError(r);
        return false;
      }
    }
    // Each packet read carries its own reference, so packets of other streams must be released
    // here as well.
    av_packet_unref(packet.get());
    if (!drain()) return false;
  }
  // The null packet tells the decoder that no input follows, so it gives up the frames it held
  // back. Only then can the resampler be flushed, since those frames still have to pass through
  // it.
  avcodec_send_packet(decoder.get(), nullptr);
  if (!drain() || !Append(swr.get(), nullptr, out, error)) return false;
  // Success therefore means at least one frame of sound.
  if (out.Frames() == 0) {
    error = "'" + path + "' holds no sound samples";
    return false;
  }
  return true;
}

}  // namespace engine::audio
