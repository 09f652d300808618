/*
 * Decodes the video stream of a file one picture at a time and converts pictures to RGBA.
 * DecodeNext leaves a picture in `pending` and gives its time, AcceptPending makes it `current`,
 * and ConvertCurrent turns that into pixels. A caller can thus look at a picture's time while the
 * one before it stays available. A pending picture that is not accepted is lost at the next
 * DecodeNext. Rewind starts again from the beginning without touching the current picture.
 */
#include "engine/video/VideoDecoder.h"

#include <cmath>

#include "engine/audio/FfmpegLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine::video {
namespace {

std::string AvError(int code) { return audio::FfmpegError(code); }

// Opens the container and finds the video stream; fills info. The caller
// owns *format afterwards (also on failure, when it is non-null).
bool OpenContainer(const std::string& path, AVFormatContext*& format, int& stream, const AVCodec*& codec,
                   VideoInfo& info, std::string& error) {
  audio::QuietFfmpegLog();
  int rc = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    format = nullptr;
    error = "cannot open video '" + path + "': " + AvError(rc);
    return false;
  }
  if ((rc = avformat_find_stream_info(format, nullptr)) < 0) {
    error = "cannot read video '" + path + "': " + AvError(rc);
    return false;
  }
  stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) {
    error = "'" + path + "' holds no decodable video stream";
    return false;
  }
  AVStream* s = format->streams[stream];
  info = VideoInfo{};
  info.width = s->codecpar->width;
  info.height = s->codecpar->height;
  if (info.width <= 0 || info.height <= 0) {
    error = "'" + path + "' has no picture size";
    return false;
  }
  // The container's duration is in units of AV_TIME_BASE, so 2,500,000 is 2.5 s; the stream's own,
  // used as a fallback, is in its time base.
  if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
    info.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
  else if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
    info.duration = static_cast<double>(s->duration) * av_q2d(s->time_base);
  const AVRational rate = av_guess_frame_rate(format, s, nullptr);
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
  // Where the file gives no count it is estimated: 10.01 s at 29.97 frames a second gives 300.
  // Without a known rate or duration the estimate is 0.
  info.frameCount = s->nb_frames > 0 ? s->nb_frames : static_cast<int64_t>(std::llround(info.duration * info.frameRate));
  info.hasAudio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
  return true;
}

}  // namespace

// Owns all the FFmpeg objects of one open video.
struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* pending = nullptr;
  AVFrame* current = nullptr;
  int stream = -1;
  double timeBase = 0.0;
  int64_t startPts = 0;
  bool draining = false;   // the end of the file was reached; the decoder is flushing
  int64_t pictures = 0;    // decoded since the last rewind
  bool haveCurrent = false;
  VideoInfo info;
  std::string path;

  // Each of these calls accepts null, so an Impl that Open gave up on halfway can be destroyed
  // too.
  ~Impl() {
    sws_freeContext(sws);
    av_frame_free(&pending);
    av_frame_free(&current);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

// Reads the container only and opens no decoder. The close runs on failure as well, since the
// context may already exist then.
bool VideoDecoder::Probe(const std::string& path, VideoInfo& info, std::string& error) {
  AVFormatContext* format = nullptr;
  int stream = -1;
  const AVCodec* codec = nullptr;
  const bool ok = OpenContainer(path, format, stream, codec, info, error);
  avformat_close_input(&format);
  return ok;
}

// The new Impl is moved into impl_ only after every step has worked; an early return frees it. The
// earlier video is closed in either case.
bool VideoDecoder::Open(const std::string& path, std::string& error) {
  Close();
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  const AVCodec* codec = nullptr;
  if (!OpenContainer(path, impl->format, impl->stream, codec, impl->info, error)) return false;
  AVStream* s = impl->format->streams[impl->stream];
  impl->codec = avcodec_alloc_context3(codec);
  int rc = 0;
  if (!impl->codec || (rc = avcodec_parameters_to_context(impl->codec, s->codecpar)) < 0 ||
      (rc = avcodec_open2(impl->codec, codec, nullptr)) < 0) {
    error = "cannot open the video decoder for '" + path + "': " + AvError(rc);
    return false;
  }
  impl->packet = av_packet_alloc();
  impl->pending = av_frame_alloc();
  impl->current = av_frame_alloc();
  if (!impl->packet || !impl->pending || !impl->current) {
    error = "out of memory opening '" + path + "'";
    return false;
  }
  impl->timeBase = av_q2d(s->time_base);
  // Streams need not start at zero, so times are taken from here: with a time base of 1/90000 and
  // a start of 1800, a timestamp of 5400 is 0.04 s.
  impl->startPts = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
  impl_ = std::move(impl);
  return true;
}

void VideoDecoder::Close() { impl_.reset(); }

bool VideoDecoder::IsOpen() const { return impl_ != nullptr; }

const VideoInfo& VideoDecoder::Info() const {
  static const VideoInfo none;
  // The reference points into the open video, so it must not be kept across Close or another Open.
  return impl_ ? impl_->info : none;
}

// Asks the decoder for a picture first and feeds it one more packet only when it answers EAGAIN,
// so several packets may go in before a picture comes out. `seconds` is written only with a Frame
// result.
VideoDecoder::Result VideoDecoder::DecodeNext(double& seconds, std::string& error) {
  if (!impl_) {
    error = "no video is open";
    return Result::Error;
  }
  Impl& d = *impl_;
  while (true) {
    av_frame_unref(d.pending);
    int rc = avcodec_receive_frame(d.codec, d.pending);
    if (rc == 0) {
      // Without a timestamp the time comes from the count of pictures: at 25 frames a second, the
      // picture after 50 others is at 2 s.
      const int64_t pts = d.pending->best_effort_timestamp;
      if (pts != AV_NOPTS_VALUE)
        seconds = static_cast<double>(pts - d.startPts) * d.timeBase;
      else
        seconds = d.info.frameRate > 0 ? static_cast<double>(d.pictures) / d.info.frameRate : 0.0;
      ++d.pictures;
      return Result::Frame;
    }
    if (rc == AVERROR_EOF) {
      // Reported as an error rather than End, so a caller that rewinds on End does not loop
      // forever over a file without pictures.
      if (d.pictures == 0) {
        error = "'" + d.path + "' gave no picture";
        return Result::Error;
      }
      return Result::End;
    }
    if (rc != AVERROR(EAGAIN)) {
      error = "cannot decode '" + d.path + "': " + AvError(rc);
      return Result::Error;
    }
    if (d.draining) return Result::End;  // not reached: a draining decoder ends with EOF
    rc = av_read_frame(d.format, d.packet);
    if (rc == AVERROR_EOF) {
      d.draining = true;
      // A null packet tells the decoder that the input is over. It then hands out the pictures it
      // held back, and EOF after them.
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    if (rc < 0) {
      error = "cannot read '" + d.path + "': " + AvError(rc);
      return Result::Error;
    }
    // Packets of other streams, such as audio, are skipped.
    if (d.packet->stream_index == d.stream) {
      rc = avcodec_send_packet(d.codec, d.packet);
      // A damaged packet is passed over and decoding goes on with the next one; other failures
      // stop it.
      if (rc < 0 && rc != AVERROR_INVALIDDATA && rc != AVERROR(EAGAIN)) {
        av_packet_unref(d.packet);
        error = "cannot decode '" + d.path + "': " + AvError(rc);
        return Result::Error;
      }
    }
    // Each packet read holds a reference to its data, which must be given up before the next read.
    av_packet_unref(d.packet);
  }
}

// Call it after a Frame result and before the next DecodeNext. The picture's buffers change hands
// without a copy, and the old ones are released first because the move overwrites `current`
// without freeing it.
void VideoDecoder::AcceptPending() {
  if (!impl_) return;
  av_frame_unref(impl_->current);
  av_frame_move_ref(impl_->current, impl_->pending);
  impl_->haveCurrent = true;
}

bool VideoDecoder::ConvertCurrent(VideoImage& out) {
  if (!impl_ || !impl_->haveCurrent) return false;
  Impl& d = *impl_;
  const AVFrame* f = d.current;
  // The scaler is reused while picture size and format stay the same and replaced when they change
  // in mid-stream.
  d.sws = sws_getCachedContext(d.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                               f->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!d.sws) return false;
  out.width = f->width;
  out.height = f->height;
  out.rgba.resize(static_cast<std::size_t>(f->width) * f->height * 4);
  uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
  // Output rows are packed without padding: a width of 640 gives 2560 bytes a row. The source rows
  // may be padded, so their own line sizes are passed.
  const int dstStride[4] = {f->width * 4, 0, 0, 0};
  sws_scale(d.sws, f->data, f->linesize, 0, f->height, dst, dstStride);
  return true;
}

bool VideoDecoder::Rewind(std::string& error) {
  if (!impl_) {
    error = "no video is open";
    return false;
  }
  Impl& d = *impl_;
  // The target is in the stream's time base, as startPts is; the flag asks for a key frame at or
  // before it, where decoding can begin.
  const int rc = av_seek_frame(d.format, d.stream, d.startPts, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    error = "cannot rewind '" + d.path + "': " + AvError(rc);
    return false;
  }
  // Discards pictures held from the old position and ends the flushing state; without it a decoder
  // that had reached the end would keep answering EOF.
  avcodec_flush_buffers(d.codec);
  d.draining = false;
  // Both the times made from the count and the check for a file without pictures start over here.
  d.pictures = 0;
  return true;
}

}  // namespace engine::video
