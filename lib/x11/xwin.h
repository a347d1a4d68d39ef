#pragma once
// Xlib defines macros such as None and Bool that clash with other headers (GoogleTest among them): include
// those first, or include only x11/viewxwin.h, which keeps Xlib out.
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

// One open display connection, shared by every window on that display.
struct XDpy {
  // Fatal when it fails: "<program>: can't open display "<name>"", then the advice below.
  explicit XDpy(const char* display_name);
  ~XDpy();
  XDpy(const XDpy&) = delete;
  XDpy& operator=(const XDpy&) = delete;

  std::optional<std::string> name;  // empty for the default display
  Display* dpy = nullptr;
  int screen = 0;
  Visual* visual = nullptr;  // the default visual of that screen
  int n = 1;                 // windows using the connection
};

// A top-level window with a drawing window inside it, at exactly the drawing size. Events reach it only
// through handle_events().
class XWin {
 public:
  // display_name null: the default display; geometry null: placed at (0, 0).
  XWin(int width, int height, const char* title, const char* display_name, const char* geometry);
  virtual ~XWin();
  XWin(const XWin&) = delete;
  XWin& operator=(const XWin&) = delete;

  virtual void expose(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
  virtual void buttonpress(int /*x*/, int /*y*/, int /*button*/) {}
  virtual void buttonrelease(int /*x*/, int /*y*/, int /*button*/) {}
  virtual void keypress(char /*ch*/) {}
  virtual void close() {}

  // True once another client has destroyed the window: it takes no more drawing and is closed.
  bool destroyed() const { return destroyed_; }
  void mark_destroyed();

  XDpy* xdpy = nullptr;
  GC gc = nullptr;
  Window w = 0;        // the outer window: keys, buttons and close requests arrive here
  Window w_inner = 0;  // the drawing window: exposures arrive here
  Atom wm_delete_window = 0;

 private:
  bool destroyed_ = false;
};

// Reads and dispatches every event already pending on every open display; never blocks.
void handle_events();

// The registered window whose outer window is `window`, or null.
XWin* find_xwin_w(Window window);

// Every live window and every open connection, for inspection.
std::span<XWin* const> live_xwins();
std::span<const std::unique_ptr<XDpy>> open_xdpys();

constexpr int max_xwins = 100;
constexpr int max_xdpys = 20;

// One line on standard error, then exit status 1.
[[noreturn]] void fatal(const char* msg);

// How to do without a display, added to the line that says none could be opened; empty: nothing is added.
void set_no_display_advice(std::string advice);
