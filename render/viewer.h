#pragma once

// A window (or stand-in) that shows one bitmap and hands out the keys typed into it.
class Viewer {
 public:
  virtual ~Viewer() = default;
  virtual void refresh() = 0;
  // Next queued key as a signed char code; 0 when none; -1 once the viewer has been closed.
  virtual int keypress() = 0;
  // As keypress, but waits until the result is non-zero.
  virtual int wait_keypress() = 0;
};
