#include "render/xwin.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Process-wide registries. Removing swaps in the last entry, so their order is not kept.
std::vector<XWin*>& xwins() {
  static std::vector<XWin*> list;
  return list;
}

// Held by unique_ptr so that the XDpy addresses kept in the windows stay valid when the vector
// grows or swaps entries.
std::vector<std::unique_ptr<XDpy>>& xdpys() {
  static std::vector<std::unique_ptr<XDpy>> list;
  return list;
}

template <class T, class Match>
void remove_swapping_last(std::vector<T>& list, Match match) {
  const auto it = std::find_if(list.begin(), list.end(), match);
  if (it == list.end()) return;
  std::swap(*it, list.back());
  list.pop_back();
}

XDpy* connection_for(const char* display_name) {
  for (const auto& xd : xdpys()) {
    // A null name matches just a connection opened with null. Names are not resolved, so null and
    // the text of $DISPLAY give two connections to the same server.
    if (display_name ? (xd->name && *xd->name == display_name) : !xd->name) {
      ++xd->n;
      return xd.get();
    }
  }
  if (xdpys().size() == max_xdpys) fatal("too many displays");
  return xdpys().emplace_back(std::make_unique<XDpy>(display_name)).get();
}

std::string& no_display_advice() {
  static std::string advice;
  return advice;
}

[[noreturn]] void no_display(const char* display_name) {
  // The name asked for, else $DISPLAY; empty when neither is set.
  const std::string shown = XDisplayName(display_name);
  std::string msg = std::string(program_invocation_short_name) + ": can't open display";
  msg += shown.empty() ? " (DISPLAY is not set)" : " \"" + shown + "\"";
  if (!no_display_advice().empty()) msg += "; " + no_display_advice();
  fatal(msg.c_str());
}

XWin* find_xwin_inner(Window window) {
  for (XWin* xw : xwins())
    if (xw->w_inner == window) return xw;
  return nullptr;
}

bool handlers_installed = false;

// fatal from inside Xlib's handlers: what is printed is flushed, but no exit handler runs, as closing the
// connections would call back into Xlib, or fail again on a dead one.
[[noreturn]] void fatal_inside_xlib(const std::string& msg) {
  std::fprintf(stderr, "%s\n", msg.c_str());
  std::fflush(nullptr);
  std::_Exit(1);
}

// Another client may destroy our windows: requests still on their way to them then fail. Such a window is
// closed, as if its user had closed it; any other error is fatal, in one line rather than Xlib's several.
int on_x_error(Display* dpy, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    for (XWin* xw : xwins()) {
      if (xw->xdpy->dpy == dpy && (xw->w == error->resourceid || xw->w_inner == error->resourceid)) {
        xw->mark_destroyed();
        return 0;
      }
    }
  }
  char text[160];
  XGetErrorText(dpy, error->error_code, text, sizeof text);
  const std::string msg = std::string(program_invocation_short_name) + ": the X display \"" + DisplayString(dpy) +
                          "\" refused request " + std::to_string(error->request_code) + ": " + text;
  fatal_inside_xlib(msg);
}

// The server went away or the connection broke: one line, as for any other fatal failure, where Xlib's own
// handler prints several. Files are written between X calls, never during one, so none is left half-done.
int on_lost_display(Display* dpy) {
  fatal_inside_xlib(std::string(program_invocation_short_name) + ": lost the X display \"" + DisplayString(dpy) +
                    "\"");
}

void dispatch(XEvent& event) {
  switch (event.type) {
    case KeyPress:
      if (XWin* xw = find_xwin_w(event.xkey.window)) {
        char text[128];
        KeySym keysym;
        // Arrow keys and bare modifiers give no text and are dropped; so is text longer than one
        // byte.
        if (XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr) == 1) xw->keypress(text[0]);
      }
      break;
    case ButtonPress:
      if (XWin* xw = find_xwin_w(event.xbutton.window))
        xw->buttonpress(event.xbutton.x, event.xbutton.y, static_cast<int>(event.xbutton.button));
      break;
    case ButtonRelease:
      if (XWin* xw = find_xwin_w(event.xbutton.window))
        xw->buttonrelease(event.xbutton.x, event.xbutton.y, static_cast<int>(event.xbutton.button));
      break;
    case Expose:
      // The picture is in the inner window; exposures of the outer one find no match here and are
      // ignored.
      if (XWin* xw = find_xwin_inner(event.xexpose.window))
        xw->expose(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
      break;
    case ClientMessage:
      if (XWin* xw = find_xwin_w(event.xclient.window))
        if (static_cast<Atom>(event.xclient.data.l[0]) == xw->wm_delete_window) xw->close();
      break;
    case DestroyNotify:
      if (XWin* xw = find_xwin_w(event.xdestroywindow.window)) xw->mark_destroyed();
      break;
    default: break;
  }
}

}  // namespace

// std::exit runs static destructors but unwinds no stack, so local objects of the callers are not
// destroyed.
void fatal(const char* msg) {
  std::fprintf(stderr, "%s\n", msg);
  std::exit(1);
}

void set_no_display_advice(std::string advice) { no_display_advice() = std::move(advice); }

XDpy::XDpy(const char* display_name) {
  if (!handlers_installed) {
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_lost_display);
    handlers_installed = true;
  }
  if (display_name) name = display_name;
  dpy = XOpenDisplay(display_name);
  if (!dpy) no_display(display_name);
  screen = DefaultScreen(dpy);
  visual = DefaultVisual(dpy, screen);
}

XDpy::~XDpy() { XCloseDisplay(dpy); }

XWin::XWin(int width, int height, const char* title, const char* display_name, const char* geometry) {
  if (xwins().size() == max_xwins) fatal("too many windows");
  xwins().push_back(this);
  xdpy = connection_for(display_name);
  Display* dpy = xdpy->dpy;
  const int scr = xdpy->screen;

  XSizeHints hints{};
  int x = 0, y = 0, outer_width = width, outer_height = height;
  if (geometry) {
    // Parts missing from geometry come from the default string; unit factors of 1 make the sizes
    // count in pixels.
    XGeometry(dpy, scr, geometry, "100x100+0+0", 0, 1, 1, 0, 0, &x, &y, &outer_width, &outer_height);
    hints.flags = USPosition | USSize;
  } else {
    hints.flags = PSize;
  }

  XSetWindowAttributes attrs{};
  attrs.background_pixel = BlackPixel(dpy, scr);
  attrs.bit_gravity = NorthWestGravity;
  attrs.backing_store = NotUseful;
  attrs.save_under = False;
  // StructureNotifyMask: a window destroyed by another client is then closed, not waited on for ever.
  attrs.event_mask = KeyPressMask | ButtonPressMask | ButtonReleaseMask | ExposureMask | StructureNotifyMask;
  const unsigned long value_mask = CWBackPixel | CWBitGravity | CWBackingStore | CWSaveUnder | CWEventMask;
  w = XCreateWindow(dpy, RootWindow(dpy, scr), x, y, static_cast<unsigned>(outer_width),
                    static_cast<unsigned>(outer_height), 0, DefaultDepth(dpy, scr), InputOutput, xdpy->visual,
                    value_mask, &attrs);

  XStoreName(dpy, w, title);
  XSetIconName(dpy, w, title);

  // The window manager keeps the window at exactly the drawing size.
  hints.x = x;
  hints.y = y;
  hints.width = outer_width;
  hints.height = outer_height;
  hints.min_width = hints.max_width = width;
  hints.min_height = hints.max_height = height;
  hints.flags |= PMinSize | PMaxSize;
  XSetNormalHints(dpy, w, &hints);

  char outer_name[] = "xprogxwin", outer_class[] = "Xprogxwin";
  XClassHint outer_hint{outer_name, outer_class};
  XSetClassHint(dpy, w, &outer_hint);

  // Closing by the window manager then arrives as a message instead of killing the connection.
  const Atom wm_protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  wm_delete_window = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  if (wm_protocols && wm_delete_window)
    XChangeProperty(dpy, w, wm_protocols, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&wm_delete_window), 1);

  // The inner window selects no keys or buttons, so X passes those events up to the outer window,
  // where dispatch looks them up.
  attrs.backing_store = WhenMapped;
  attrs.event_mask = ExposureMask;
  w_inner = XCreateWindow(dpy, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                          DefaultDepth(dpy, scr), InputOutput, xdpy->visual, value_mask, &attrs);

  XSizeHints inner_hints{};
  inner_hints.flags = PSize | PMinSize | PMaxSize;
  inner_hints.width = inner_hints.min_width = inner_hints.max_width = width;
  inner_hints.height = inner_hints.min_height = inner_hints.max_height = height;
  XSetNormalHints(dpy, w_inner, &inner_hints);
  char inner_name[] = "xkvxwin", inner_class[] = "Xkvxwin";
  XClassHint inner_hint{inner_name, inner_class};
  XSetClassHint(dpy, w_inner, &inner_hint);

  XGCValues gc_values{};
  gc_values.function = GXcopy;
  gc = XCreateGC(dpy, w_inner, GCFunction, &gc_values);

  // The inner window is mapped first, so both appear together once the outer one is mapped.
  XMapWindow(dpy, w_inner);
  XMapWindow(dpy, w);
  XSync(dpy, False);
}

XWin::~XWin() {
  Display* dpy = xdpy->dpy;
  XFreeGC(dpy, gc);
  if (!destroyed_) {
    XDestroyWindow(dpy, w_inner);
    XDestroyWindow(dpy, w);
  }
  // Gone from the screen now; and an error for a window another client destroyed meanwhile still finds it here.
  XSync(dpy, False);
  // With its last window gone the XDpy is erased and its destructor closes the connection, so
  // neither xdpy nor dpy may be used after this.
  if (--xdpy->n == 0) remove_swapping_last(xdpys(), [this](const auto& xd) { return xd.get() == xdpy; });
  remove_swapping_last(xwins(), [this](XWin* xw) { return xw == this; });
}

void XWin::mark_destroyed() {
  // Set before close, so that an override can already see that the window is gone.
  destroyed_ = true;
  close();
}

void handle_events() {
  // Indexing and reading the size anew keep the loop valid when a handler opens a connection,
  // which can move the vector's storage.
  for (std::size_t i = 0; i < xdpys().size(); ++i) {
    Display* dpy = xdpys()[i]->dpy;
    // XPending also flushes queued requests; it counts the waiting events, so XNextEvent does not
    // block here.
    while (XPending(dpy)) {
      XEvent event;
      XNextEvent(dpy, &event);
      dispatch(event);
    }
  }
}

XWin* find_xwin_w(Window window) {
  for (XWin* xw : xwins())
    if (xw->w == window) return xw;
  return nullptr;
}

// A view into the registry itself: creating or destroying a window invalidates it.
std::span<XWin* const> live_xwins() { return xwins(); }

std::span<const std::unique_ptr<XDpy>> open_xdpys() { return xdpys(); }
