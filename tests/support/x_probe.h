#pragma once
// Xlib's macros clash with GoogleTest: include <gtest/gtest.h> before this header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A picture read back from the server: 8-bit red, green, blue per pixel, top line first.
struct Capture {
  int w = 0, h = 0;
  std::vector<std::array<int, 3>> rgb;
  const std::array<int, 3>& at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * w + x]; }
};

// Its own connection to a server, to look at windows as a window manager or a user would.
class XProbe {
 public:
  explicit XProbe(const std::string& display);
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  Display* dpy() const { return dpy_; }

  // Top-level windows by their title (WM_NAME), in stacking order.
  std::vector<Window> windows_titled(const std::string& title) const;
  // Waits until exactly `count` top-level windows have titles; their titles, or fewer if the time ran out.
  std::vector<std::string> wait_for_titles(std::size_t count, std::chrono::milliseconds timeout) const;

  std::string title(Window w) const;
  std::string icon_name(Window w) const;
  std::pair<std::string, std::string> class_hint(Window w) const;  // name, class
  XSizeHints normal_hints(Window w) const;
  XWindowAttributes attributes(Window w) const;
  std::vector<Atom> protocols(Window w) const;
  std::vector<Window> children(Window w) const;

  // Every pixel of a mapped window.
  Capture capture(Window w) const;

  // What a window manager sends when the user closes a window.
  void send_wm_delete(Window w) const;

 private:
  std::vector<Window> titled_windows() const;
  Display* dpy_;
};

// Waits until the server has handled every request of every connection the viewers opened.
void sync_viewer_connections();
