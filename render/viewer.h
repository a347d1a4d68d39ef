#pragma once
#include <string>

// A window (or stand-in) that shows one bitmap and hands out the keys typed into it.
class Viewer {
 public:
  virtual ~Viewer() = default;
  virtual void refresh() = 0;
  // Next queued key, a byte 1 to 255; 0 when none; -1 once the viewer has been closed.
  virtual int keypress() = 0;
  // As keypress, but waits until the result is non-zero.
  virtual int wait_keypress() = 0;
  // Keys typed while the queue was full, and so lost.
  virtual long dropped_keys() const { return 0; }
};

// The viewer of headless runs: shows nothing and types a fixed script of keys. It counts its refreshes as
// frames; with a frame limit it says 0 ("no key yet") while keys are used up before the limit, and -1 (closed)
// once the limit is reached or, without a limit, once the script is used up.
class ScriptedViewer : public Viewer {
 public:
  explicit ScriptedViewer(std::string keys = {}, long frame_limit = 0)
      : keys_(std::move(keys)), frame_limit_(frame_limit) {}
  void refresh() override { ++frames_; }
  int keypress() override;
  int wait_keypress() override { return keypress(); }
  long frames() const { return frames_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  long frame_limit_;
  long frames_ = 0;
  bool closed_ = false;
};
