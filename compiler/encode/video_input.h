#pragma once
#include <memory>
#include <string>
#include <vector>

#include "compiler/encode/placement.h"
#include "compiler/encode/source_picture.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// The frames of any file FFmpeg's libraries read, or of numbered pictures (a name holding a printf-style number
// such as frames/%05d.png, numbered from 0 or 1), decoded one at a time and fitted into the picture.
class VideoInput {
 public:
  VideoInput();
  ~VideoInput();
  VideoInput(const VideoInput&) = delete;
  VideoInput& operator=(const VideoInput&) = delete;

  // Opens the first video stream of path; numbered pictures come picture_rate a second. From start seconds on
  // (it seeks to the frame before). False, with a one-line reason, when it can't.
  bool open(const std::string& path, int picture_rate, bool crop, double start, std::string& error);

  // The next frame in picture and its time in seconds from the source's start. False at the end, or with error()
  // set when decoding failed.
  bool next(SourcePicture& picture, double& seconds);
  const std::string& error() const { return error_; }
  // The time a frame of the source lasts, for the last one's end.
  double frame_seconds() const { return frame_seconds_; }

 private:
  struct Deleters {
    void operator()(AVFormatContext* p) const;
    void operator()(AVCodecContext* p) const;
    void operator()(AVFrame* p) const;
    void operator()(AVPacket* p) const;
    void operator()(SwsContext* p) const;
  };
  bool decoded_frame();
  void fit(SourcePicture& picture);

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
  double last_seconds_ = -1;
  Placement placement_;
  int scaled_for_[3] = {0, 0, -1};  // width, height and pixel format the scaler was made for
  std::vector<Byte> scaled_;        // the frame scaled to placement_'s size
  std::string error_;
};
