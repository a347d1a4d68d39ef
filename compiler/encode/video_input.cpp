/*
 * Decodes a video with FFmpeg's libraries and delivers each frame scaled and placed in a picture
 * of fixed size. open prepares the demuxer, the decoder, the time scale and the placement, and
 * must succeed before next is called. next has decoded_frame feed packets to the decoder until a
 * frame comes out in frame_, works out its time, and has fit scale it into the caller's picture.
 * open reports failure through its argument, decoding through error_.
 */
#include "compiler/encode/video_input.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

namespace {
std::string av_reason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

double seconds_of(AVRational r) { return r.den ? av_q2d(r) : 0.0; }
}  // namespace

// FFmpeg's free functions take the pointer's address to null it; here that is the local copy, as
// the unique_ptr gives up its own.
void VideoInput::Deleters::operator()(AVFormatContext* p) const { avformat_close_input(&p); }
void VideoInput::Deleters::operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
void VideoInput::Deleters::operator()(AVFrame* p) const { av_frame_free(&p); }
void VideoInput::Deleters::operator()(AVPacket* p) const { av_packet_free(&p); }
void VideoInput::Deleters::operator()(SwsContext* p) const { sws_freeContext(p); }

VideoInput::VideoInput() = default;
VideoInput::~VideoInput() = default;

bool VideoInput::open(const std::string& path, int picture_rate, bool crop, double start, std::string& error) {
  crop_ = crop;
  av_log_set_level(AV_LOG_QUIET);
  AVDictionary* options = nullptr;
  av_dict_set(&options, "framerate", std::to_string(picture_rate).c_str(), 0);  // read by the numbered pictures' reader only
  // A null format lets FFmpeg detect the file's type; a '%' in the name asks for the numbered
  // pictures' reader instead.
  const AVInputFormat* numbered = path.find('%') != std::string::npos ? av_find_input_format("image2") : nullptr;
  AVFormatContext* format = nullptr;
  int status = avformat_open_input(&format, path.c_str(), numbered, &options);
  // FFmpeg leaves the entries it did not use in options, so they are freed before the status is
  // looked at, on success and failure alike.
  av_dict_free(&options);
  if (status < 0) {
    error = "can't read " + path + ": " + av_reason(status);
    return false;
  }
  // Owned from here on, so the early returns below release it. After a failed open FFmpeg has
  // already freed it.
  format_.reset(format);
  if ((status = avformat_find_stream_info(format, nullptr)) < 0) {
    error = "can't read " + path + ": " + av_reason(status);
    return false;
  }
  const AVCodec* decoder = nullptr;
  stream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) {
    error = "can't read " + path + ": " + (stream_ == AVERROR_DECODER_NOT_FOUND ? "no decoder for its video"
                                                                                 : "no video in it");
    return false;
  }
  const AVStream* stream = format->streams[stream_];
  codec_.reset(avcodec_alloc_context3(decoder));
  if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0 ||
      (status = avcodec_open2(codec_.get(), decoder, nullptr)) < 0) {
    error = "can't read " + path + ": can't decode its video";
    return false;
  }
  if (codec_->width <= 0 || codec_->height <= 0) {
    error = "can't read " + path + ": its video has no size";
    return false;
  }
  frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  time_base_ = seconds_of(stream->time_base);
  start_time_ = stream->start_time == AV_NOPTS_VALUE ? 0.0 : stream->start_time * time_base_;
  const double rate = av_q2d(stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate);
  // An unknown rate comes out as zero or not a number, and neither passes rate > 0. A rate of 25
  // gives 0.04 seconds.
  frame_seconds_ = rate > 0 ? 1.0 / rate : 1.0 / picture_rate;
  const AVRational sar = av_guess_sample_aspect_ratio(format, format->streams[stream_], nullptr);
  // A ratio with numerator 0 means unknown, and the pixels are then taken as square.
  placement_ = place(codec_->width, codec_->height, sar.num > 0 ? av_q2d(sar) : 1.0, crop);
  if (start > 0) {
    // To the key frame before start; the frames up to start are decoded and passed over by their times.
    const auto target = static_cast<std::int64_t>((start + start_time_) / time_base_);
    // The target is in the stream's own units: start 2 with a first timestamp of 0.5 s and a time
    // base of 1/1000 gives 2500.
    av_seek_frame(format, stream_, target, AVSEEK_FLAG_BACKWARD);
  }
  return true;
}

// Asks the decoder for a frame before feeding it, since one packet may yield several frames or
// none; EAGAIN means it needs more input.
bool VideoInput::decoded_frame() {
  for (;;) {
    const int got = avcodec_receive_frame(codec_.get(), frame_.get());
    if (got == 0) return true;
    if (got == AVERROR_EOF) return false;
    if (got != AVERROR(EAGAIN)) {
      error_ = "can't decode the video: " + av_reason(got);
      return false;
    }
    // Once draining there is nothing more to feed, so asking for input again ends the frames
    // instead of looping.
    if (draining_) return false;
    int read;
    while ((read = av_read_frame(format_.get(), packet_.get())) >= 0 && packet_->stream_index != stream_) {
      av_packet_unref(packet_.get());
    }
    if (read < 0) {
      // The end of the file, or a read error: what is decoded so far still comes out.
      draining_ = true;
      // A null packet tells the decoder that no more come, and it then releases the frames it held
      // back for reordering.
      avcodec_send_packet(codec_.get(), nullptr);
      continue;
    }
    const int sent = avcodec_send_packet(codec_.get(), packet_.get());
    av_packet_unref(packet_.get());
    // A damaged packet is passed over, as players do.
    if (sent < 0 && sent != AVERROR_INVALIDDATA) {
      error_ = "can't decode the video: " + av_reason(sent);
      return false;
    }
  }
}

void VideoInput::fit(SourcePicture& picture) {
  const Placement& p = placement_;
  // The scaler is kept while size and format stay the same. The initial -1 matches no real format,
  // so the first frame makes one.
  if (frame_->width != scaled_for_[0] || frame_->height != scaled_for_[1] || frame_->format != scaled_for_[2]) {
    // A stream may change size midway: the frame is scaled to where the first one went.
    scaler_.reset(sws_getContext(frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format), p.w,
                                 p.h, AV_PIX_FMT_RGB24, SWS_AREA, nullptr, nullptr, nullptr));
    scaled_for_[0] = frame_->width;
    scaled_for_[1] = frame_->height;
    scaled_for_[2] = frame_->format;
    scaled_.assign(static_cast<std::size_t>(3) * p.w * p.h, 0);
  }
  // Clears what the last frame left, so the borders the placement doesn't cover are black, as is
  // the whole picture without a scaler.
  std::fill(picture.rgb.begin(), picture.rgb.end(), 0);
  if (!scaler_) return;
  uint8_t* planes[4] = {scaled_.data(), nullptr, nullptr, nullptr};
  int strides[4] = {3 * p.w, 0, 0, 0};
  sws_scale(scaler_.get(), frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
  // Clips the placed frame to the picture. In a picture 192 wide, x = -32 and w = 256 give x0 = 0
  // and x1 = 192, copied from scaled column 32 on.
  const int x0 = std::max(0, p.x), x1 = std::min(picture_width, p.x + p.w);
  for (int y = std::max(0, p.y); y < std::min(picture_height, p.y + p.h); ++y) {
    std::memcpy(&picture.rgb[3 * (static_cast<std::size_t>(y) * picture_width + x0)],
                &scaled_[3 * (static_cast<std::size_t>(y - p.y) * p.w + (x0 - p.x))],
                static_cast<std::size_t>(3) * (x1 - x0));
  }
}

bool VideoInput::next(SourcePicture& picture, double& seconds) {
  // At the end or on an error, picture and seconds stay as they were.
  if (!decoded_frame()) return false;
  const std::int64_t stamp = frame_->best_effort_timestamp;
  // A frame without a timestamp is put one frame time after the one before: 2.00 is followed by
  // 2.04 at 25 a second.
  seconds = stamp == AV_NOPTS_VALUE ? last_seconds_ + frame_seconds_ : stamp * time_base_ - start_time_;
  last_seconds_ = seconds;
  fit(picture);
  // Only after fit, which still reads the frame's pixels.
  av_frame_unref(frame_.get());
  return true;
}
