/*
 * Hands out scripted keys in order, then 0 up to the frame limit, or -1 without one.
 */
#include "render/viewer.h"

int ScriptedViewer::keypress() {
  if (!closed_ && frame_limit_ > 0 && frames_ >= frame_limit_) closed_ = true;
  if (!closed_ && next_ < keys_.size()) return static_cast<unsigned char>(keys_[next_++]);
  if (!closed_ && frame_limit_ > 0) return 0;
  closed_ = true;
  return -1;
}
