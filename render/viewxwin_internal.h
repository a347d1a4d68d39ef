#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "render/bitmap.h"
#include "render/cube_dither.h"
#include "render/xwin.h"
// After Xlib, which it needs.
#include <X11/extensions/XShm.h>

// How a screen's pixels are written: four bytes per pixel in either channel order, or one byte naming a
// colour of the 64-colour cube.
enum class ImageFormat { bgr32, rgb32, cube64 };

// The format for a visual; fatal when the viewer can't work with it.
ImageFormat image_format_for(const Visual& visual);

// The window of a ViewerXWin: converts the bitmap into a client-side image, each pixel zoom by zoom pixels,
// repaints from it on exposure and queues the keys typed into the window.
class ViewerXWinInternal : public XWin {
 public:
  static constexpr int max_keys = 50;

  ViewerXWinInternal(const Bitmap& bitmap, const char* title, const char* display_name, const char* geometry,
                     int zoom = 1);
  ~ViewerXWinInternal() override;

  void refresh();
  int keypress();
  int wait_keypress();
  bool closed() const { return closed_; }
  long dropped_keys() const { return dropped_keys_; }
  ImageFormat format() const { return format_; }

  void expose(int x, int y, int width, int height) override;
  void buttonrelease(int x, int y, int button) override;
  void keypress(char ch) override;
  void close() override;

 private:
  struct ImageDeleter {
    void operator()(XImage* image) const;
  };

  void open_cube();
  bool open_shared_image();
  void redraw();
  void redraw_cube();
  void put_image();  // the whole image into the window

  Bitmap bitmap_;  // shares the store, so the rows stay valid while the window lives
  int zoom_;
  int width_, height_;  // the window's, zoom times the bitmap's
  std::vector<Byte> zoom_line_;  // one bitmap row's colours before each is repeated zoom times
  ZEF* zef_ = nullptr;
  ZEFRGB* zefrgb_ = nullptr;
  Byte* data_ = nullptr;
  ImageFormat format_ = ImageFormat::bgr32;
  std::vector<Byte> image_data_;  // the image's pixels
  std::unique_ptr<XImage, ImageDeleter> image_;
  // On a true-colour screen of a server on this machine the image lives in memory shared with the server,
  // which saves sending every picture through the connection.
  XShmSegmentInfo shm_{};
  bool shm_attached_ = false;

  // 8-bit screens only.
  std::array<unsigned long, 64> pixels_{};  // the X pixel allocated for each cube colour
  bool colours_allocated_ = false;
  std::vector<Byte> own_data24_;  // the window's picture as 24-bit rows, unless the bitmap's rows serve
  Byte* data24_ = nullptr;
  std::vector<Byte> data8_;  // cube index of every pixel
  std::optional<CubeDither> dither_;

  std::array<char, max_keys> keys_{};  // oldest first
  int n_keys_ = 0;
  long dropped_keys_ = 0;  // typed while the queue was full
  char quit_key_ = 0;      // a quit key typed while the queue was full: taken before the queued keys
  bool closed_ = false;  // never reset
};
