/*
 * Turns RGBA pictures into an MP4 file in three stages: Open sets up encoder and file, WriteFrame
 * converts and encodes one picture, and Close drains the encoder and finishes the file. All FFmpeg
 * objects live in Impl, and headerWritten tells whether a file is open. Failed steps in Open
 * release everything, while a failed WriteFrame leaves the file open for the caller to Close or
 * Abandon.
 */
#include "engine/video/VideoWriter.h"

#include <algorithm>

#include "engine/audio/FfmpegLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine::video {
namespace {
std::string AvError(int code) { return audio::FfmpegError(code); }
}  // namespace

struct VideoWriter::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* sws = nullptr;
  int srcW = 0, srcH = 0;
  bool headerWritten = false;
  std::string encoder;

  ~Impl() { Free(); }
  // Works from any half-built state, since the FFmpeg free calls used here accept null. The output
  // file is closed before its context, which would not close it. The stream belongs to the context
  // and is only forgotten.
  void Free() {
    sws_freeContext(sws);
    sws = nullptr;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
      format = nullptr;
    }
    stream = nullptr;
    headerWritten = false;
  }
  // Sends `f` (null: drain) and writes every packet that comes out.
  bool Encode(AVFrame* f, std::string& error) {
    int rc = avcodec_send_frame(codec, f);
    if (rc < 0) {
      error = "encoding failed: " + AvError(rc);
      return false;
    }
    for (;;) {
      rc = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants another picture, EOF that draining is done; both are normal
      // ends.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        error = "encoding failed: " + AvError(rc);
        return false;
      }
      // The muxer may have changed the stream's time base when the header was written. At 30
      // frames per second and a stream base of 1/15360, time stamp 3 becomes 1536.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      rc = av_interleaved_write_frame(format, packet);
      av_packet_unref(packet);
      if (rc < 0) {
        error = "writing the video failed: " + AvError(rc);
        return false;
      }
    }
  }
};

VideoWriter::VideoWriter() : impl_(std::make_unique<Impl>()) {}
VideoWriter::~VideoWriter() = default;

std::string VideoWriter::PickEncoder(const std::string& name) {
  for (const std::string& n : {name, std::string("libx264"), std::string("mpeg4")})
    if (!n.empty() && avcodec_find_encoder_by_name(n.c_str())) return n;
  return {};
}

bool VideoWriter::Open(const std::string& path, const Options& o, std::string& error) {
  audio::QuietFfmpegLog();
  Impl& I = *impl_;
  // Opening again drops a file still in progress, without a trailer.
  I.Free();
  // YUV 4:2:0 halves the colour planes, so both sides must be even. Clearing the lowest bit turns
  // 1921 into 1920, and 1 into 0, which max raises to 2.
  const int w = std::max(2, o.width & ~1), h = std::max(2, o.height & ~1);
  const int fps = std::max(1, o.frameRate);
  I.encoder = PickEncoder(o.encoder);
  const AVCodec* codec = I.encoder.empty() ? nullptr : avcodec_find_encoder_by_name(I.encoder.c_str());
  if (!codec) {
    error = "no video encoder (libx264 or mpeg4) is available";
    return false;
  }
  int rc = avformat_alloc_output_context2(&I.format, nullptr, "mp4", path.c_str());
  if (rc < 0 || !I.format) {
    error = "cannot make an MP4 file: " + AvError(rc);
    I.Free();
    return false;
  }
  I.stream = avformat_new_stream(I.format, nullptr);
  I.codec = avcodec_alloc_context3(codec);
  I.frame = av_frame_alloc();
  I.packet = av_packet_alloc();
  if (!I.stream || !I.codec || !I.frame || !I.packet) {
    error = "out of memory for the video encoder";
    I.Free();
    return false;
  }
  I.codec->width = w;
  I.codec->height = h;
  I.codec->time_base = AVRational{1, fps};
  I.codec->framerate = AVRational{fps, 1};
  I.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // The default bit rate of 0 ends up at this floor.
  I.codec->bit_rate = std::max<int64_t>(o.bitRate, 100000);
  // At least one key frame for each second of video, which keeps seeking quick.
  I.codec->gop_size = fps;
  // Without B-frames, packets come out in the order the pictures went in.
  I.codec->max_b_frames = 0;
  I.codec->thread_count = 1;
  // These are private options of libx264, so other encoders are not given them.
  if (I.encoder == "libx264") {
    av_opt_set(I.codec->priv_data, "preset", "ultrafast", 0);
    av_opt_set(I.codec->priv_data, "tune", "zerolatency", 0);
  }
  // Such containers keep the codec's headers in the file header instead of the packets. The flag
  // has to be set before avcodec_open2.
  if (I.format->oformat->flags & AVFMT_GLOBALHEADER) I.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  rc = avcodec_open2(I.codec, codec, nullptr);
  if (rc < 0) {
    error = "cannot open the " + I.encoder + " encoder: " + AvError(rc);
    I.Free();
    return false;
  }
  // Copied after the encoder is open, because opening it fills in the header data the container
  // needs.
  avcodec_parameters_from_context(I.stream->codecpar, I.codec);
  I.stream->time_base = I.codec->time_base;
  rc = avio_open(&I.format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) {
    error = "cannot write " + path + ": " + AvError(rc);
    I.Free();
    return false;
  }
  rc = avformat_write_header(I.format, nullptr);
  if (rc < 0) {
    error = "cannot write the video header: " + AvError(rc);
    I.Free();
    return false;
  }
  // From here on WriteFrame and Close accept calls.
  I.headerWritten = true;
  I.frame->format = I.codec->pix_fmt;
  I.frame->width = w;
  I.frame->height = h;
  // The buffer's size follows from the format, width and height set just above.
  if (av_frame_get_buffer(I.frame, 0) < 0) {
    error = "out of memory for video pictures";
    I.Free();
    return false;
  }
  return true;
}

bool VideoWriter::IsOpen() const { return impl_->headerWritten; }
int VideoWriter::Width() const { return impl_->codec ? impl_->codec->width : 0; }
int VideoWriter::Height() const { return impl_->codec ? impl_->codec->height : 0; }
// The name outlives Close, since Free does not clear it.
const std::string& VideoWriter::EncoderName() const { return impl_->encoder; }

bool VideoWriter::WriteFrame(const uint8_t* rgba, int width, int height, int stride, bool bottomUp, int64_t frame,
                             std::string& error) {
  Impl& I = *impl_;
  if (!I.headerWritten) {
    error = "the video is not open";
    return false;
  }
  if (!rgba || width <= 0 || height <= 0 || stride < width * 4) {
    error = "a picture without pixels";
    return false;
  }
  // The converter is kept while the source size stays the same. If making one fails, the null
  // pointer causes a new try at the next picture.
  if (!I.sws || I.srcW != width || I.srcH != height) {
    sws_freeContext(I.sws);
    I.sws = sws_getContext(width, height, AV_PIX_FMT_RGBA, I.codec->width, I.codec->height, I.codec->pix_fmt,
                           SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    I.srcW = width;
    I.srcH = height;
    if (!I.sws) {
      error = "cannot scale the picture";
      return false;
    }
  }
  // The encoder may still hold the last picture's buffer; this gives the frame a fresh one in that
  // case.
  if (av_frame_make_writable(I.frame) < 0) {
    error = "out of memory for video pictures";
    return false;
  }
  // For bottom-up rows, reading starts at the last row and steps backwards: height 4 and stride 16
  // start at byte 48 and move by -16.
  const uint8_t* src[1] = {bottomUp ? rgba + static_cast<ptrdiff_t>(height - 1) * stride : rgba};
  const int srcStride[1] = {bottomUp ? -stride : stride};
  sws_scale(I.sws, src, srcStride, 0, height, I.frame->data, I.frame->linesize);
  // In units of 1/frameRate, so frame numbers must keep growing from call to call.
  I.frame->pts = frame;
  return I.Encode(I.frame, error);
}

bool VideoWriter::Close(std::string& error) {
  Impl& I = *impl_;
  if (!I.headerWritten) {
    I.Free();
    error = "the video is not open";
    return false;
  }
  // Packets still inside the encoder must be written before the trailer.
  bool ok = I.Encode(nullptr, error);
  if (ok) {
    const int rc = av_write_trailer(I.format);
    if (rc < 0) {
      error = "cannot finish the video: " + AvError(rc);
      ok = false;
    }
  }
  if (ok && I.format->pb) {
    // Closed here and not left to Free, because the last buffered bytes are written now and a
    // failure, such as a full disk, must reach the caller.
    const int rc = avio_closep(&I.format->pb);
    if (rc < 0) {
      error = "cannot finish the video: " + AvError(rc);
      ok = false;
    }
  }
  I.Free();
  return ok;
}

void VideoWriter::Abandon() { impl_->Free(); }

}  // namespace engine::video
