/*
 * Encodes float samples to an Ogg file through FFmpeg, as Vorbis when libvorbis is present and
 * otherwise as Opus. The encoder is opened before the stream and file header are written, because
 * the header needs its parameters. Samples then go through a resampler that gives them the
 * encoder's format and rate, into frames, packets and the file. At the end the encoder is flushed
 * before the trailer is written.
 */
#include "engine/audio/AudioFileEncoder.h"

#include <algorithm>
#include <memory>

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

// Frees an output context. The file handle hangs on the context, so it is closed first; it is
// still null when encoding stops before the file is opened.
struct OutputCloser {
  void operator()(AVFormatContext* c) const {
    if (c->pb) avio_closep(&c->pb);
    avformat_free_context(c);
  }
};

}  // namespace

bool EncodeOggFile(const std::string& path, const PcmData& pcm, float quality, std::string& error) {
  QuietFfmpegLog();
  if ((pcm.channels != 1 && pcm.channels != 2) || pcm.frequency <= 0 || pcm.Frames() == 0) {
    error = "nothing to encode";
    return false;
  }
  const AVCodec* codec = avcodec_find_encoder_by_name("libvorbis");
  const bool vorbis = codec != nullptr;
  if (!codec) codec = avcodec_find_encoder_by_name("libopus");
  if (!codec) {
    error = "neither libvorbis nor libopus is available to encode '" + path + "'";
    return false;
  }
  AVFormatContext* rawOut = nullptr;
  int rc = avformat_alloc_output_context2(&rawOut, nullptr, "ogg", path.c_str());
  if (rc < 0 || !rawOut) {
    error = "cannot write Ogg: " + FfmpegError(rc);
    return false;
  }
  std::unique_ptr<AVFormatContext, OutputCloser> out(rawOut);
  // Keeps random or changing data, such as a random stream serial, out of the file, so that equal
  // input can give equal output.
  out->flags |= AVFMT_FLAG_BITEXACT;

  std::unique_ptr<AVCodecContext, CodecFreer> enc(avcodec_alloc_context3(codec));
  av_channel_layout_default(&enc->ch_layout, pcm.channels);
  // Opus runs at 48 kHz only; the samples are resampled when they are not.
  enc->sample_rate = vorbis ? pcm.frequency : 48000;
  // Takes the first format the encoder lists, or planar float when it lists none; the resampler
  // below is set up to deliver it.
  enc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  enc->time_base = AVRational{1, enc->sample_rate};
  enc->flags |= AV_CODEC_FLAG_BITEXACT;
  if (vorbis) {
    enc->flags |= AV_CODEC_FLAG_QSCALE;
    // Vorbis takes a quality level in FFmpeg's lambda units of 118 a step, so 5 becomes 590.
    // Values outside -1 to 10 are clamped first.
    enc->global_quality = static_cast<int>(std::clamp(quality, -1.0f, 10.0f) * FF_QP2LAMBDA);
  } else {
    // Opus gets a bit rate instead: 5 gives 160000 bits per second, 0 is raised to 1 and gives
    // 32000, and 10 is lowered to 8 and gives 256000.
    enc->bit_rate = static_cast<int64_t>(std::clamp(quality, 1.0f, 8.0f) * 32000);
  }
  // Must be set before the encoder opens, since that is when it decides where its headers go.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((rc = avcodec_open2(enc.get(), codec, nullptr)) < 0) {
    error = std::string("cannot open the ") + codec->name + " encoder: " + FfmpegError(rc);
    return false;
  }
  AVStream* stream = avformat_new_stream(out.get(), nullptr);
  if (!stream || avcodec_parameters_from_context(stream->codecpar, enc.get()) < 0) {
    error = "cannot add the sound stream";
    return false;
  }
  stream->time_base = enc->time_base;
  // The file is created or emptied here, so the failures above leave an existing file alone, while
  // later ones can leave a partial file behind.
  if ((rc = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
    error = "cannot write '" + path + "': " + FfmpegError(rc);
    return false;
  }
  if ((rc = avformat_write_header(out.get(), nullptr)) < 0) {
    error = "cannot write the Ogg header: " + FfmpegError(rc);
    return false;
  }

  AVChannelLayout inLayout;
  av_channel_layout_default(&inLayout, pcm.channels);
  SwrContext* rawSwr = nullptr;
  rc = swr_alloc_set_opts2(&rawSwr, &enc->ch_layout, enc->sample_fmt, enc->sample_rate, &inLayout,
                           AV_SAMPLE_FMT_FLT, pcm.frequency, 0, nullptr);
  std::unique_ptr<SwrContext, SwrFreer> swr(rawSwr);
  if (rc < 0 || swr_init(swr.get()) < 0) {
    error = "cannot convert the samples for the encoder";
    return false;
  }

  std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  // An encoder that accepts frames of any size reports 0; 1024 is then used as the chunk size.
  const int frameSize = enc->frame_size > 0 ? enc->frame_size : 1024;
  int64_t pts = 0;
  auto drain = [&]() -> bool {
    while (true) {
      const int r = avcodec_receive_packet(enc.get(), packet.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) {
        error = "encoding failed: " + FfmpegError(r);
        return false;
      }
      // Writing the header may have changed the stream's time base, so packet times are converted
      // from the encoder's.
      av_packet_rescale_ts(packet.get(), enc->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The call takes over the packet's data and leaves the packet blank, ready for the next
      // receive.
      if ((rc = av_interleaved_write_frame(out.get(), packet.get())) < 0) {
        error = "cannot write '" + path + "': " + FfmpegError(rc);
        return false;
      }
    }
  };
  // Feeds the resampler `count` input frames (none: flush) and encodes every
  // full encoder frame it holds; at the flush also the last, shorter one.
  const std::size_t total = pcm.Frames();
  std::size_t next = 0;
  bool flushed = false;
  while (!flushed) {
    // With frames of 960 and 2000 samples per channel, the passes feed 960, 960 and 80; the third
    // reaches the total and is the last.
    const std::size_t count = std::min<std::size_t>(frameSize, total - next);
    const uint8_t* in = reinterpret_cast<const uint8_t*>(pcm.samples.data() + next * pcm.channels);
    if (count > 0) {
      // With no output given, the resampler only stores the input; it is fetched in frame-sized
      // pieces below.
      if (swr_convert(swr.get(), nullptr, 0, &in, static_cast<int>(count)) < 0) {
        error = "cannot convert the samples for the encoder";
        return false;
      }
      next += count;
    }
    const bool last = next >= total;
    // The reported count is an upper bound, so the conversion may yield less than asked. When it
    // yields nothing, the break below ends this loop, which the count alone might not.
    while (swr_get_out_samples(swr.get(), 0) >= frameSize || (last && swr_get_out_samples(swr.get(), 0) > 0)) {
      frame->nb_samples = frameSize;
      frame->format = enc->sample_fmt;
      av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
      frame->sample_rate = enc->sample_rate;
      // Size, format and layout must be set before this call, which allocates from them. Each
      // frame gets a new buffer because the encoder may still hold the one before.
      if (av_frame_get_buffer(frame.get(), 0) < 0) {
        error = "out of memory";
        return false;
      }
      const int got = swr_convert(swr.get(), frame->extended_data, frameSize, nullptr, 0);
      if (got <= 0) {
        av_frame_unref(frame.get());
        break;
      }
      frame->nb_samples = got;
      // Times count samples, matching the time base of one over the rate: full frames of 960 get
      // 0, 960 and 1920.
      frame->pts = pts;
      pts += got;
      rc = avcodec_send_frame(enc.get(), frame.get());
      av_frame_unref(frame.get());
      if (rc < 0) {
        error = "encoding failed: " + FfmpegError(rc);
        return false;
      }
      if (!drain()) return false;
    }
    if (last) flushed = true;
  }
  // The null frame makes the encoder release the packets it held back; they must be written before
  // the trailer closes the stream.
  avcodec_send_frame(enc.get(), nullptr);
  if (!drain()) return false;
  if ((rc = av_write_trailer(out.get())) < 0) {
    error = "cannot finish '" + path + "': " + FfmpegError(rc);
    return false;
  }
  return true;
}

}  // namespace engine::audio
