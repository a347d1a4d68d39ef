#include "encode/video_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/numbered_name.h"
#include "encode/ffmpeg_errors.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {
std::string av_reason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

double rational_seconds(AVRational r) { return r.den ? av_q2d(r) : 0.0; }

std::string too_large(unsigned width, unsigned height) {
  return "its pictures are " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels: more pixels than the " + std::to_string(VideoInput::max_width) + " x " +
         std::to_string(VideoInput::max_height) + " velmora-encode takes";
}

// Why a stream shows no size: FFmpeg refused to decode its pictures, most often for their size.
std::string no_size_reason() {
  const std::string logged = take_ffmpeg_error();
  unsigned width = 0, height = 0;
  if (std::sscanf(logged.c_str(), "Picture size %ux%u", &width, &height) == 2) return too_large(width, height);
  return logged.empty() ? "its video has no size" : "its video can't be decoded: " + logged;
}

// The name FFmpeg opens: a file that exists is a file, never a protocol (':') or numbered pictures ('%').
std::string url_of(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error) ? "file:" + path : path;
}
}  // namespace

void VideoInput::Deleters::operator()(AVFormatContext* p) const { avformat_close_input(&p); }
void VideoInput::Deleters::operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
void VideoInput::Deleters::operator()(AVFrame* p) const { av_frame_free(&p); }
void VideoInput::Deleters::operator()(AVPacket* p) const { av_packet_free(&p); }
void VideoInput::Deleters::operator()(SwsContext* p) const { sws_freeContext(p); }

VideoInput::VideoInput() = default;
VideoInput::~VideoInput() = default;

Result<void> VideoInput::open(const std::string& path, int picture_rate, bool crop, double start) {
  const auto fail = [&](const std::string& why) -> Result<void> { return Failure{"can't read " + path + ": " + why}; };
  crop_ = crop;
  keep_ffmpeg_errors();
  std::string url = url_of(path);
  const AVInputFormat* numbered = nullptr;
  AVDictionary* options = nullptr;
  if (url == path) {
    if (const std::optional<NumberedName> name = NumberedName::parse(path)) {
      const std::optional<NumberedRun> run = find_numbered_run(*name);
      if (!run) return fail("no such file, nor pictures numbered so");
      if (run->left_out > 0) {
        warnings_.push_back(path + ": " + name->name_of(run->last + 1) + " is missing, so the pictures end at " +
                            name->name_of(run->last) + " and the " + std::to_string(run->left_out) +
                            " after the gap are left out");
      }
      numbered = av_find_input_format("image2");
      url = "file:" + path;
      av_dict_set_int(&options, "start_number", run->first, 0);
      av_dict_set_int(&options, "framerate", picture_rate, 0);
    }
  }
  AVFormatContext* format = nullptr;
  int status = avformat_open_input(&format, url.c_str(), numbered, &options);
  av_dict_free(&options);
  if (status < 0) return fail(av_reason(status));
  format_.reset(format);
  // The probe decodes a few frames: with the decoder's bound on their size.
  std::vector<AVDictionary*> probe(format->nb_streams, nullptr);
  for (AVDictionary*& d : probe) av_dict_set_int(&d, "max_pixels", max_pixels, 0);
  take_ffmpeg_error();  // what opening logged is not the probe's
  status = avformat_find_stream_info(format, probe.data());
  for (AVDictionary*& d : probe) av_dict_free(&d);
  if (status < 0) return fail(av_reason(status));
  const AVCodec* decoder = nullptr;
  stream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) {
    return fail(stream_ == AVERROR_DECODER_NOT_FOUND ? "no decoder for its video" : "no video in it");
  }
  const AVStream* stream = format->streams[stream_];
  codec_.reset(avcodec_alloc_context3(decoder));
  if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0) {
    return fail("can't decode its video");
  }
  codec_->max_pixels = max_pixels;
  if (avcodec_open2(codec_.get(), decoder, nullptr) < 0) return fail("can't decode its video");
  if (codec_->width <= 0 || codec_->height <= 0) return fail(no_size_reason());
  if (static_cast<std::int64_t>(codec_->width) * codec_->height > max_pixels) {
    return fail(too_large(codec_->width, codec_->height));
  }
  if (codec_->pix_fmt != AV_PIX_FMT_NONE && !sws_isSupportedInput(codec_->pix_fmt)) {
    return fail(std::string("its pixel format, ") + av_get_pix_fmt_name(codec_->pix_fmt) + ", can't be converted");
  }
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
      warnings_.push_back(path + ": its audio is not played: the stream holds pictures only");
      break;
    }
  }
  frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  time_base_ = rational_seconds(stream->time_base);
  start_time_ = stream->start_time == AV_NOPTS_VALUE ? 0.0 : stream->start_time * time_base_;
  const double rate = av_q2d(stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate);
  frame_seconds_ = rate > 0 ? std::min(1.0 / rate, longest_step) : 1.0 / picture_rate;
  // The duration the container says, not one guessed from its bit rate.
  if (format->duration > 0 && format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE) {
    duration_ = static_cast<double>(format->duration) / AV_TIME_BASE;
  }
  if (start > 0) {
    // To the key frame before start; the frames up to start are decoded and passed over by their times.
    const auto target = static_cast<std::int64_t>((start + start_time_) / time_base_);
    av_seek_frame(format, stream_, target, AVSEEK_FLAG_BACKWARD);
  }
  return {};
}

bool VideoInput::decoded_frame() {
  // Each turn reads a packet or ends, so damage passed over can't hold it in a loop.
  for (;;) {
    const int got = avcodec_receive_frame(codec_.get(), frame_.get());
    if (got == 0) return true;
    if (draining_ || got == AVERROR_EOF) return false;
    // A frame that can't be decoded is passed over, as players do.
    if (got != AVERROR(EAGAIN)) ++damaged_;
    int read;
    while ((read = av_read_frame(format_.get(), packet_.get())) >= 0 && packet_->stream_index != stream_) {
      av_packet_unref(packet_.get());
    }
    if (read < 0) {
      // The end of the file, or a read error: what is decoded so far still comes out.
      draining_ = true;
      avcodec_send_packet(codec_.get(), nullptr);
      continue;
    }
    if (avcodec_send_packet(codec_.get(), packet_.get()) < 0) ++damaged_;
    av_packet_unref(packet_.get());
  }
}

bool VideoInput::fit(SourcePicture& picture) {
  if (frame_->width != scaled_for_[0] || frame_->height != scaled_for_[1] || frame_->format != scaled_for_[2]) {
    // A stream may change size midway: each frame keeps its own shape.
    const AVRational sar = av_guess_sample_aspect_ratio(format_.get(), format_->streams[stream_], frame_.get());
    placement_ = place(frame_->width, frame_->height, sar.num > 0 ? av_q2d(sar) : 1.0, crop_);
    const PixelRect &from = placement_.source, &to = placement_.picture;
    scaler_.reset(sws_getContext(from.w, from.h, static_cast<AVPixelFormat>(frame_->format), to.w, to.h,
                                 AV_PIX_FMT_RGB24, SWS_AREA, nullptr, nullptr, nullptr));
    scaled_for_[0] = frame_->width;
    scaled_for_[1] = frame_->height;
    scaled_for_[2] = frame_->format;
    scaled_.assign(static_cast<std::size_t>(3) * to.w * to.h, 0);
  }
  if (!scaler_) return false;
  const PixelRect &from = placement_.source, &to = placement_.picture;
  frame_->crop_left = from.x;
  frame_->crop_top = from.y;
  frame_->crop_right = frame_->width - from.x - from.w;
  frame_->crop_bottom = frame_->height - from.y - from.h;
  if (av_frame_apply_cropping(frame_.get(), AV_FRAME_CROP_UNALIGNED) < 0) return false;
  uint8_t* planes[4] = {scaled_.data(), nullptr, nullptr, nullptr};
  int strides[4] = {3 * to.w, 0, 0, 0};
  sws_scale(scaler_.get(), frame_->data, frame_->linesize, 0, from.h, planes, strides);
  std::fill(picture.rgb.begin(), picture.rgb.end(), 0);
  for (int y = 0; y < to.h; ++y) {
    std::memcpy(&picture.rgb[3 * (static_cast<std::size_t>(to.y + y) * picture_width + to.x)],
                &scaled_[3 * static_cast<std::size_t>(y) * to.w], static_cast<std::size_t>(3) * to.w);
  }
  return true;
}

double VideoInput::seconds_of(std::int64_t stamp) const {
  // An unstamped frame follows the one before; the first comes at 0.
  const double following = last_seconds_ ? *last_seconds_ + frame_seconds_ : 0.0;
  if (stamp == AV_NOPTS_VALUE) return following;
  const double seconds = stamp * time_base_ - start_time_;
  // A damaged stamp would hold a frame for hours: one past the container's end, or too long after the one
  // before, is taken as unstamped.
  if ((duration_ > 0 && seconds > duration_) || (last_seconds_ && seconds > *last_seconds_ + longest_step)) {
    return following;
  }
  return seconds;
}

bool VideoInput::next(SourcePicture& picture, double& seconds) {
  for (;;) {
    if (!decoded_frame()) return false;
    seconds = seconds_of(frame_->best_effort_timestamp);
    const bool fitted = fit(picture);
    av_frame_unref(frame_.get());
    if (fitted) {
      last_seconds_ = seconds;
      return true;
    }
    ++damaged_;
  }
}
