/*
 * Looks at the viewers' windows from outside, over an X connection of its own, as another client
 * would. Windows are found by title among the root's children, and their properties, attributes
 * and pixels are then read from the server. What Xlib allocates is copied into standard containers
 * and freed before a method returns. As the probe and the viewers use separate connections,
 * sync_viewer_connections is there to bring the viewers' requests to the server before the probe
 * looks.
 */
#include "support/x_probe.h"

#include <X11/Xatom.h>

#include <bit>
#include <map>
#include <stdexcept>
#include <thread>

#include "x11/xwin.h"

XProbe::XProbe(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {
  // A throw here means that the destructor doesn't run, so XCloseDisplay never gets a null
  // display.
  if (!dpy_) throw std::runtime_error("probe can't open display " + display);
}

XProbe::~XProbe() { XCloseDisplay(dpy_); }

std::vector<Window> XProbe::children(Window w) const {
  Window root, parent, *list = nullptr;
  unsigned n = 0;
  std::vector<Window> out;
  // list stays null when there is nothing to return, hence the check before XFree.
  if (XQueryTree(dpy_, w, &root, &parent, &list, &n)) out.assign(list, list + n);
  if (list) XFree(list);
  return out;
}

std::string XProbe::title(Window w) const {
  char* name = nullptr;
  std::string out;
  if (XFetchName(dpy_, w, &name) && name) out = name;
  if (name) XFree(name);
  return out;
}

std::string XProbe::icon_name(Window w) const {
  char* name = nullptr;
  std::string out;
  if (XGetIconName(dpy_, w, &name) && name) out = name;
  if (name) XFree(name);
  return out;
}

// Goes one level deep, through the root's direct children, and leaves out windows without a title
// or with an empty one.
std::vector<Window> XProbe::titled_windows() const {
  std::vector<Window> out;
  for (Window w : children(DefaultRootWindow(dpy_)))
    if (!title(w).empty()) out.push_back(w);
  return out;
}

std::vector<Window> XProbe::windows_titled(const std::string& wanted) const {
  std::vector<Window> out;
  for (Window w : titled_windows())
    if (title(w) == wanted) out.push_back(w);
  return out;
}

// Polls every 20 ms until exactly count titled windows exist. On timeout it returns the titles
// last seen, fewer or more than count, so the caller's comparison can show them. Even a timeout of
// 0 gets one look.
std::vector<std::string> XProbe::wait_for_titles(std::size_t count, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::vector<std::string> titles;
    for (Window w : titled_windows()) titles.push_back(title(w));
    if (titles.size() == count || std::chrono::steady_clock::now() >= deadline) return titles;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::pair<std::string, std::string> XProbe::class_hint(Window w) const {
  XClassHint hint{};
  std::pair<std::string, std::string> out;
  if (XGetClassHint(dpy_, w, &hint)) {
    // Either name may be null, and a std::string can't be built from a null pointer.
    out = {hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return out;
}

XSizeHints XProbe::normal_hints(Window w) const {
  XSizeHints hints{};
  // hints starts zeroed, so a window without the property gives flags of 0.
  long supplied = 0;
  XGetWMNormalHints(dpy_, w, &hints, &supplied);
  return hints;
}

XWindowAttributes XProbe::attributes(Window w) const {
  XWindowAttributes a{};
  XGetWindowAttributes(dpy_, w, &a);
  return a;
}

std::vector<Atom> XProbe::protocols(Window w) const {
  Atom* list = nullptr;
  int n = 0;
  std::vector<Atom> out;
  if (XGetWMProtocols(dpy_, w, &list, &n)) out.assign(list, list + n);
  if (list) XFree(list);
  return out;
}

Capture XProbe::capture(Window w) const {
  const XWindowAttributes a = attributes(w);
  XImage* image = XGetImage(dpy_, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
  if (!image) throw std::runtime_error("XGetImage failed");
  Capture out{a.width, a.height, {}};
  out.rgb.resize(static_cast<std::size_t>(a.width) * a.height);
  const Visual& v = *a.visual;
  // XQueryColor is a round trip to the server, so each distinct pixel value is asked for once per
  // capture.
  std::map<unsigned long, std::array<int, 3>> colormap_cache;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      std::array<int, 3>& rgb = out.rgb[static_cast<std::size_t>(y) * a.width + x];
      if (v.c_class == TrueColor || v.c_class == DirectColor) {
        auto channel = [pixel](unsigned long mask) {
          // Shifts the channel down to bit 0 and scales it to 0..255 by its largest value. For a
          // green mask of 0x07e0 the shift is 5 and the largest value 63, so 63 gives 255 and 32
          // gives 32 * 255 / 63 = 129.
          return static_cast<int>(((pixel & mask) >> std::countr_zero(mask)) * 255 / (mask >> std::countr_zero(mask)));
        };
        rgb = {channel(v.red_mask), channel(v.green_mask), channel(v.blue_mask)};
      } else {
        auto it = colormap_cache.find(pixel);
        if (it == colormap_cache.end()) {
          XColor c{};
          c.pixel = pixel;
          XQueryColor(dpy_, a.colormap, &c);
          // X colours have 16 bits a channel; the upper 8 are kept, so 0xffff becomes 255.
          it = colormap_cache.emplace(pixel, std::array<int, 3>{c.red >> 8, c.green >> 8, c.blue >> 8}).first;
        }
        rgb = it->second;
      }
    }
  }
  XDestroyImage(image);
  return out;
}

// Asks the window to close as a window manager does, by a message that its owner must handle; the
// window isn't destroyed from here.
void XProbe::send_wm_delete(Window w) const {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(dpy_, w, False, NoEventMask, &e);
  XSync(dpy_, False);
}

void sync_viewer_connections() {
  // XSync flushes the requests and waits until the server has handled them, so the probe then sees
  // their effect.
  for (const auto& xd : open_xdpys()) XSync(xd->dpy, False);
}
