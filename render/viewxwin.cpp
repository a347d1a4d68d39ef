/*
 * Converts a bitmap's rows into an XImage and shows it in an X window, through memory shared with
 * the server where that works, else through the connection. The constructor picks the pixel format
 * from the visual, sets up the buffers and converts once. Each refresh converts again, puts the
 * image and drains the pending X events, whose handlers repaint exposed areas from that same
 * image, queue keys or set the closed flag. ViewerXWin only forwards to the internal object.
 */
#include "render/viewxwin.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <utility>

#include "render/row_colours.h"
#include "render/viewxwin_internal.h"

namespace {

template <class T>
std::vector<T> buffer(std::size_t n) {
  try {
    return std::vector<T>(n);
  } catch (const std::bad_alloc&) {
    fatal("out of memory");
  }
}

std::size_t rows_size(int w, int h, int bpp) { return static_cast<std::size_t>(bitmap_stride(w, bpp)) * h; }

// Each of the w pixels of line, pixel_bytes long, zoom times into out.
void repeat_pixels(const Byte* line, Byte* out, int w, std::size_t pixel_bytes, int zoom) {
  // Two 4-byte pixels at zoom 3 read 8 bytes and write 24; line and out must not overlap.
  for (int x = 0; x < w; ++x, line += pixel_bytes)
    for (int k = 0; k < zoom; ++k, out += pixel_bytes) std::memcpy(out, line, pixel_bytes);
}

}  // namespace

ImageFormat image_format_for(const Visual& visual) {
  switch (visual.c_class) {
    case PseudoColor: return ImageFormat::cube64;
    case TrueColor:
    case DirectColor:
      // Pixels are written low byte first, so a red mask of 0xFF0000 puts red in the third byte:
      // blue, green, red, unused.
      if (visual.red_mask == 0xFF0000 && visual.green_mask == 0x00FF00 && visual.blue_mask == 0x0000FF)
        return ImageFormat::bgr32;
      if (visual.red_mask == 0x0000FF && visual.green_mask == 0x00FF00 && visual.blue_mask == 0xFF0000)
        return ImageFormat::rgb32;
      fatal("visual has unsupported red/green/blue masks");
    default: fatal("can't work with current XWindows visual");
  }
}

void ViewerXWinInternal::ImageDeleter::operator()(XImage* image) const {
  // XDestroyImage would also free the pixels, which come from a vector or shmat and not from
  // malloc.
  image->data = nullptr;  // the pixels belong to image_data_ or to the shared segment
  XDestroyImage(image);
}

ViewerXWinInternal::ViewerXWinInternal(const Bitmap& bitmap, const char* title, const char* display_name,
                                       const char* geometry, int zoom)
    : XWin(bitmap.width() * zoom, bitmap.height() * zoom, title ? title : "Bitmap Veiwer", display_name, geometry),
      bitmap_(bitmap),
      zoom_(zoom),
      width_(bitmap.width() * zoom),
      height_(bitmap.height() * zoom) {
  bitmap_.get_zef_internals(zef_, zefrgb_, data_);
  Display* dpy = xdpy->dpy;
  const int w = width_, h = height_;
  format_ = image_format_for(*xdpy->visual);
  if (format_ == ImageFormat::cube64) {
    open_cube();
    image_data_ = buffer<Byte>(static_cast<std::size_t>(w) * h);
    // Padding of 8 bits and a row length of 0 make Xlib work out rows of w bytes, matching the w *
    // h buffer.
    image_.reset(XCreateImage(dpy, xdpy->visual, 8, ZPixmap, 0, reinterpret_cast<char*>(image_data_.data()), w, h, 8, 0));
  } else {
    if (zoom_ > 1) zoom_line_ = buffer<Byte>(static_cast<std::size_t>(zef_->w) * 4);
    if (!open_shared_image()) {
      image_data_ = buffer<Byte>(static_cast<std::size_t>(w) * h * 4);
      image_.reset(
          XCreateImage(dpy, xdpy->visual, 24, ZPixmap, 0, reinterpret_cast<char*>(image_data_.data()), w, h, 32, 0));
    }
  }
  if (!image_) fatal("out of memory");
  image_->byte_order = LSBFirst;  // pixel values are written least significant byte first
  // Only fills the image; the window is first painted by an Expose event or by refresh.
  redraw();
  XSync(dpy, False);
}

namespace {
// An Xlib error handler gets no user pointer, so it reports through this flag.
bool shm_attach_failed = false;
int note_shm_attach_failure(Display*, XErrorEvent*) {
  shm_attach_failed = true;
  return 0;
}
}  // namespace

// False, with nothing left behind, when the server offers no shared memory or can't attach ours (a remote
// server, or a sandbox).
bool ViewerXWinInternal::open_shared_image() {
  Display* dpy = xdpy->dpy;
  if (!XShmQueryExtension(dpy)) return false;
  // Held locally so that an early return destroys it. The image keeps the address of shm_, which
  // must therefore outlive it.
  std::unique_ptr<XImage, ImageDeleter> image(
      XShmCreateImage(dpy, xdpy->visual, 24, ZPixmap, nullptr, &shm_, static_cast<unsigned>(width_),
                      static_cast<unsigned>(height_)));
  // The converters write four bytes per pixel, so another layout falls back to private memory.
  if (!image || image->bits_per_pixel != 32) return false;
  shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
  if (shm_.shmid < 0) return false;
  void* const at = shmat(shm_.shmid, nullptr, 0);
  // Marked before the shmat result is tested, so a failed attach leaves no segment behind either.
  shmctl(shm_.shmid, IPC_RMID, nullptr);  // freed once both sides have detached
  if (at == reinterpret_cast<void*>(-1)) return false;
  shm_.shmaddr = image->data = static_cast<char*>(at);
  shm_.readOnly = False;
  // Flushes out errors of earlier requests while the usual handler is still in place, so they
  // aren't taken for a failed attach.
  XSync(dpy, False);
  shm_attach_failed = false;
  const auto previous = XSetErrorHandler(note_shm_attach_failure);
  // XShmAttach only queues the request; a refusal arrives during the XSync, which must run before
  // the old handler returns.
  const bool attached = XShmAttach(dpy, &shm_) && (XSync(dpy, False), !shm_attach_failed);
  XSetErrorHandler(previous);
  if (!attached) {
    shmdt(shm_.shmaddr);
    return false;
  }
  shm_attached_ = true;
  image_ = std::move(image);
  return true;
}

void ViewerXWinInternal::open_cube() {
  const int w = width_, h = height_;
  // Unzoomed 24-bit rows already have the layout the dither reads. redraw_cube compares the two
  // pointers to know that it can skip the conversion.
  if (zef_->bpp == 24 && zoom_ == 1) {
    data24_ = data_;
  } else {
    own_data24_ = buffer<Byte>(rows_size(w, h, 24));
    data24_ = own_data24_.data();
    if (zoom_ > 1) zoom_line_ = buffer<Byte>(static_cast<std::size_t>(zef_->w) * 3);
  }
  data8_ = buffer<Byte>(rows_size(w, h, 8));
  try {
    dither_.emplace(w, h);
  } catch (const std::bad_alloc&) {
    fatal("out of memory");
  }

  Display* dpy = xdpy->dpy;
  const Colormap colormap = DefaultColormap(dpy, xdpy->screen);
  // Two bits per channel, red highest: e = 27 is red level 1, green level 2, blue level 3.
  // Multiplying by 257 stretches a byte to 16 bits, 255 to 65535.
  for (int e = 0; e < 64; ++e) {
    XColor colour{};
    colour.red = static_cast<unsigned short>(cube_levels[e >> 4] * 257);
    colour.green = static_cast<unsigned short>(cube_levels[(e >> 2) & 3] * 257);
    colour.blue = static_cast<unsigned short>(cube_levels[e & 3] * 257);
    if (!XAllocColor(dpy, colormap, &colour)) fatal("can't allocate 64 palette entries");
    pixels_[e] = colour.pixel;
  }
  colours_allocated_ = true;
}

ViewerXWinInternal::~ViewerXWinInternal() {
  // The image goes before the segment its data points into. The base class closes the window
  // afterwards, so the display is still open here.
  image_.reset();
  if (shm_attached_) {
    XShmDetach(xdpy->dpy, &shm_);
    XSync(xdpy->dpy, False);
    shmdt(shm_.shmaddr);
  }
  if (colours_allocated_) XFreeColors(xdpy->dpy, DefaultColormap(xdpy->dpy, xdpy->screen), pixels_.data(), 64, 0);
}

void ViewerXWinInternal::redraw() {
  if (format_ == ImageFormat::cube64) {
    redraw_cube();
    return;
  }
  // Built anew on each redraw, so palette changes show up.
  const RowColours colours(*zef_, zefrgb_,
                           format_ == ImageFormat::bgr32 ? RowColours::Order::bgr : RowColours::Order::rgb);
  const std::size_t stride = static_cast<std::size_t>(bitmap_stride(zef_->w, zef_->bpp));
  // Bytes that hold pixels, without row padding: 5 pixels of 4 bits take (20 + 7) / 8 = 3.
  const std::size_t pixel_bytes = (static_cast<std::size_t>(zef_->w) * static_cast<std::size_t>(zef_->bpp) + 7) / 8;
  const std::size_t line_bytes = static_cast<std::size_t>(width_) * 4;
  const std::size_t image_stride = static_cast<std::size_t>(image_->bytes_per_line);
  Byte* const image = reinterpret_cast<Byte*>(image_->data);
  // Rows are stored bottom-up; the image runs top-down, zoom lines a row. A line equal to the one below it (all
  // but the first of a row's lines, every line of a row equal to the row below it, the sky) is a copy of it.
  for (int y = 0; y < zef_->h; ++y) {
    const Byte* src = data_ + static_cast<std::size_t>(y) * stride;
    Byte* line = image + static_cast<std::size_t>(height_ - 1 - y * zoom_) * image_stride;
    if (y > 0 && std::memcmp(src, src - stride, pixel_bytes) == 0) {
      std::memcpy(line, line + image_stride, line_bytes);
    } else if (zoom_ == 1) {
      colours.expand4(src, line);
    } else {
      colours.expand4(src, zoom_line_.data());
      repeat_pixels(zoom_line_.data(), line, zef_->w, 4, zoom_);
    }
    for (int k = 1; k < zoom_; ++k) std::memcpy(line - k * image_stride, line, line_bytes);
  }
}

void ViewerXWinInternal::redraw_cube() {
  const int w = width_, h = height_;
  if (data24_ != data_) {
    const RowColours colours(*zef_, zefrgb_, RowColours::Order::bgr);
    const int stride = bitmap_stride(zef_->w, zef_->bpp), stride24 = bitmap_stride(w, 24);
    for (int y = 0; y < zef_->h; ++y) {
      const Byte* src = data_ + static_cast<std::size_t>(y) * stride;
      // Still bottom-up here: at zoom 2, row 1 fills rows 2 and 3. The flip to top-down comes
      // after the dither.
      Byte* row24 = data24_ + static_cast<std::size_t>(y) * zoom_ * stride24;
      if (zoom_ == 1) {
        colours.expand(src, row24, 3);
        continue;
      }
      colours.expand(src, zoom_line_.data(), 3);
      repeat_pixels(zoom_line_.data(), row24, zef_->w, 3, zoom_);
      for (int k = 1; k < zoom_; ++k) std::memcpy(row24 + k * stride24, row24, static_cast<std::size_t>(w) * 3);
    }
  }
  dither_->run(data24_, data8_.data());
  const int stride8 = bitmap_stride(w, 8);
  for (int y = 0; y < h; ++y) {
    const Byte* src = data8_.data() + static_cast<std::size_t>(y) * stride8;
    Byte* dst = image_data_.data() + static_cast<std::size_t>(h - 1 - y) * image_->bytes_per_line;
    for (int x = 0; x < w; ++x) dst[x] = static_cast<Byte>(pixels_[src[x]]);
  }
}

void ViewerXWinInternal::refresh() {
  redraw();
  // Requests to a destroyed window would only bring errors.
  if (!destroyed()) put_image();
  handle_events();
}

void ViewerXWinInternal::put_image() {
  const unsigned w = static_cast<unsigned>(width_), h = static_cast<unsigned>(height_);
  if (shm_attached_) {
    XShmPutImage(xdpy->dpy, w_inner, gc, image_.get(), 0, 0, 0, 0, w, h, False);
    XSync(xdpy->dpy, False);  // the server has read the image before the next redraw writes it
  } else {
    XPutImage(xdpy->dpy, w_inner, gc, image_.get(), 0, 0, 0, 0, w, h);
  }
}

int ViewerXWinInternal::keypress() {
  handle_events();
  // Closed wins over any key, and a rescued quit key over the queue; each key is handed out once.
  if (closed_) return -1;
  if (quit_key_) return static_cast<unsigned char>(std::exchange(quit_key_, 0));
  if (n_keys_ == 0) return 0;
  const char ch = keys_[0];
  // Shifts the rest down one place to keep the oldest first.
  std::copy(keys_.begin() + 1, keys_.begin() + n_keys_, keys_.begin());
  --n_keys_;
  return static_cast<unsigned char>(ch);  // a key is a byte: 0xFF is not the -1 of a closed window
}

int ViewerXWinInternal::wait_keypress() {
  for (;;) {
    // Polls every 50 ms. A closed window gives -1, which is non-zero and ends the wait.
    if (const int k = keypress()) return k;
    const timespec pause{0, 50'000'000};
    nanosleep(&pause, nullptr);
  }
}

void ViewerXWinInternal::expose(int x, int y, int width, int height) {
  if (destroyed()) return;
  // Uses the connection even for a shared image: XPutImage copies the pixels out, so no sync is
  // needed before the next redraw.
  XPutImage(xdpy->dpy, w_inner, gc, image_.get(), x, y, x, y, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
}

void ViewerXWinInternal::buttonrelease(int, int, int button) {
  if (button == 2) closed_ = true;  // the middle button closes, as the window manager's close does
}

void ViewerXWinInternal::keypress(char ch) {
  // A NUL would read as "no key"; it is not queued.
  if (ch == 0) return;
  // With 50 keys waiting, a further "a" is counted as dropped, while "q" goes into the one quit
  // slot, replacing any quit key already there.
  if (n_keys_ < max_keys) keys_[n_keys_++] = ch;
  else if (is_quit_key(static_cast<unsigned char>(ch))) quit_key_ = ch;  // a run must stay easy to end
  else ++dropped_keys_;
}

// Can be reached from the X error handler through mark_destroyed, so it must make no X calls. The
// window's resources stay until the destructor.
void ViewerXWinInternal::close() { closed_ = true; }

// The colour count is ignored: the visual alone decides between the 64-colour cube and full
// colour.
ViewerXWin::ViewerXWin(Bitmap& bitmap, int /*n_colours*/, const char* title, const char* display_name,
                       const char* geometry, int zoom)
    : internal_(std::make_unique<ViewerXWinInternal>(bitmap, title, display_name, geometry, zoom)) {}

ViewerXWin::~ViewerXWin() = default;

void ViewerXWin::refresh() { internal_->refresh(); }
int ViewerXWin::keypress() { return internal_->keypress(); }
int ViewerXWin::wait_keypress() { return internal_->wait_keypress(); }
long ViewerXWin::dropped_keys() const { return internal_->dropped_keys(); }
