#pragma once

// Escape, q and x: the keys that quit. A viewer never drops them, however full its queue.
constexpr bool is_quit_key(int k) { return k == 27 || k == 'q' || k == 'x'; }

// A window (or stand-in) that shows one bitmap and hands out the keys typed into it.
class Viewer {
 public:
  virtual ~Viewer() = default;
  virtual void refresh() = 0;
  // Next queued key, a byte 1 to 255; 0 when none; -1 once the viewer has been closed.
  virtual int keypress() = 0;
  // As keypress, but waits until the result is non-zero.
  virtual int wait_keypress() = 0;
  // Keys typed while the queue was full, and so lost; a quit key is never among them.
  virtual long dropped_keys() const { return 0; }
};

// The viewer of headless runs: shows nothing, and nothing can be typed into it.
class HiddenViewer : public Viewer {
 public:
  void refresh() override {}
  int keypress() override { return -1; }
  int wait_keypress() override { return -1; }
};
