#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "encode/placement.h"
#include "encode/source_picture.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// The frames of any file FFmpeg's libraries read, or of numbered pictures (a name holding a printf-style number
// such as frames/%05d.png, numbered from the lowest there is), decoded one at a time and fitted into the picture.
// A name that exists is a file, whatever '%' or ':' it holds. What an input claims is bounded: frames of more
// than max_pixels are refused, a frame comes at most longest_step seconds after the one before and never past
// the container's duration, and a damaged packet or frame is passed over.
class VideoInput {
 public:
  // As many pixels as a DCI 4K picture has, in any shape: what the decoder keeps stays below a gigabyte.
  static constexpr int max_width = 4096, max_height = 2160;
  static constexpr std::int64_t max_pixels = std::int64_t{max_width} * max_height;
  static constexpr double longest_step = 60;

  VideoInput();
  ~VideoInput();
  VideoInput(const VideoInput&) = delete;
  VideoInput& operator=(const VideoInput&) = delete;

  // Opens the first video stream of path; numbered pictures come picture_rate a second. From start seconds on
  // (it seeks to the frame before). Fails, with a one-line reason, when it can't.
  Result<void> open(const std::string& path, int picture_rate, bool crop, double start);
  // What the user should know of the input, one line each: its audio left out, a gap in numbered pictures.
  const std::vector<std::string>& warnings() const { return warnings_; }

  // The next frame in picture and its time in seconds from the source's start. False at the end.
  bool next(SourcePicture& picture, double& seconds);
  // The time a frame of the source lasts, for the last one's end.
  double frame_seconds() const { return frame_seconds_; }
  // The source's length by its container, 0 when it does not say.
  double duration() const { return duration_; }
  // The packets and frames passed over as damaged so far.
  long damaged() const { return damaged_; }

 private:
  struct Deleters {
    void operator()(AVFormatContext* p) const;
    void operator()(AVCodecContext* p) const;
    void operator()(AVFrame* p) const;
    void operator()(AVPacket* p) const;
    void operator()(SwsContext* p) const;
  };
  bool decoded_frame();
  bool fit(SourcePicture& picture);
  double seconds_of(std::int64_t stamp) const;

  std::unique_ptr<AVFormatContext, Deleters> format_;
  std::unique_ptr<AVCodecContext, Deleters> codec_;
  std::unique_ptr<AVFrame, Deleters> frame_;
  std::unique_ptr<AVPacket, Deleters> packet_;
  std::unique_ptr<SwsContext, Deleters> scaler_;
  int stream_ = -1;
  bool draining_ = false;
  bool crop_ = false;
  double time_base_ = 0;
  double start_time_ = 0;  // the stream's first timestamp, in seconds
  double frame_seconds_ = 0;
  double duration_ = 0;
  std::optional<double> last_seconds_;
  long damaged_ = 0;
  Placement placement_;
  int scaled_for_[3] = {0, 0, -1};  // width, height and pixel format the scaler was made for
  std::vector<Byte> scaled_;        // the shown part of the frame, scaled
  std::vector<std::string> warnings_;
};
