/*
 * Tests the window layer from both sides: what the XWin objects and the shared tables behind
 * open_xdpys() and live_xwins() hold in this process, and what the probe, a client of its own,
 * sees on the server. Input goes from xdotool or the probe to the server, is fetched by deliver(),
 * and ends in the virtual methods of the window concerned, which RecordingWin writes down as text.
 * Failures that end the process run as death tests. The windows are locals of the test bodies, so
 * they close before TearDown stops the server.
 */
#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <memory>
#include <string>
#include <vector>

#include "render/xwin.h"
#include "support/x_process.h"
#include "x_fixture.h"

namespace {

// Records what handle_events hands to it.
struct RecordingWin : XWin {
  // The null display name stands for the default display, which the fixture sets through DISPLAY.
  explicit RecordingWin(const char* title = "rec", const char* geometry = nullptr)
      : XWin(64, 48, title, nullptr, geometry) {}
  void expose(int x, int y, int width, int height) override {
    calls.push_back("expose " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                    std::to_string(height));
  }
  void buttonpress(int, int, int button) override { calls.push_back("press " + std::to_string(button)); }
  void buttonrelease(int, int, int button) override { calls.push_back("release " + std::to_string(button)); }
  void keypress(char ch) override { calls.push_back(std::string("key ") + ch); }
  void close() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

// Brings every event the server has queued for the viewers' connections to them.
void deliver() {
  // The order matters: handle_events can only hand out what the sync has already brought into the
  // queue.
  sync_viewer_connections();
  handle_events();
}

using XWinTest = XServerTest;

TEST_P(XWinTest, WindowsOfOneDisplayShareOneConnectionUntilTheLastCloses) {
  std::vector<std::unique_ptr<XWin>> wins;
  for (int i = 0; i < 5; ++i) wins.push_back(std::make_unique<XWin>(32, 32, "w", nullptr, nullptr));
  ASSERT_EQ(open_xdpys().size(), 1u);
  // n counts the windows on the connection; a window opened with a null display name leaves the
  // connection's name unset.
  EXPECT_EQ(open_xdpys()[0]->n, 5);
  EXPECT_FALSE(open_xdpys()[0]->name.has_value());
  for (const auto& w : wins) EXPECT_EQ(w->xdpy, open_xdpys()[0].get());

  while (wins.size() > 1) wins.pop_back();
  // Four of the five windows are closed, so n has gone from 5 to 1 and the connection is still
  // there; the last window takes it along.
  ASSERT_EQ(open_xdpys().size(), 1u);
  EXPECT_EQ(open_xdpys()[0]->n, 1);
  wins.clear();
  EXPECT_TRUE(open_xdpys().empty());
  EXPECT_TRUE(live_xwins().empty());
}

TEST_P(XWinTest, DisplayNamesAreMatchedAsStrings) {
  // ":N" and ":0N" reach the same server under two names, so they get two connections.
  const std::string other = ":0" + display().substr(1);
  XWin a(16, 16, "a", display().c_str(), nullptr);
  XWin b(16, 16, "b", other.c_str(), nullptr);
  // The same string as for a, so it joins a's connection: three windows, two connections, and n is
  // 2 on the shared one.
  XWin a2(16, 16, "a2", display().c_str(), nullptr);
  ASSERT_EQ(open_xdpys().size(), 2u);
  EXPECT_EQ(a.xdpy, a2.xdpy);
  EXPECT_NE(a.xdpy, b.xdpy);
  EXPECT_EQ(a.xdpy->n, 2);
  EXPECT_EQ(*a.xdpy->name, display());
}

TEST_P(XWinTest, WindowManagerSeesTitlesClassesAndFixedSize) {
  XWin win(192, 128, "VM B/W", nullptr, nullptr);
  EXPECT_EQ(probe().windows_titled("VM B/W"), std::vector<Window>{win.w});
  EXPECT_EQ(probe().icon_name(win.w), "VM B/W");
  EXPECT_EQ(probe().class_hint(win.w), std::make_pair(std::string("xprogxwin"), std::string("Xprogxwin")));
  EXPECT_EQ(probe().class_hint(win.w_inner), std::make_pair(std::string("xkvxwin"), std::string("Xkvxwin")));
  EXPECT_EQ(probe().children(win.w), std::vector<Window>{win.w_inner});
  EXPECT_EQ(probe().protocols(win.w), std::vector<Atom>{XInternAtom(probe().dpy(), "WM_DELETE_WINDOW", False)});

  // Without a geometry the inner window covers the outer one exactly, so both must pass the same
  // checks.
  for (Window w : {win.w, win.w_inner}) {
    const XWindowAttributes a = probe().attributes(w);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, 192);
    EXPECT_EQ(a.height, 128);
    EXPECT_EQ(a.map_state, IsViewable);
    const XSizeHints hints = probe().normal_hints(w);
    // Equal minimum and maximum sizes are how a window manager is told that a window can't be
    // resized.
    EXPECT_EQ(hints.flags, PSize | PMinSize | PMaxSize);
    EXPECT_EQ(hints.min_width, 192);
    EXPECT_EQ(hints.max_width, 192);
    EXPECT_EQ(hints.min_height, 128);
    EXPECT_EQ(hints.max_height, 128);
  }
}

TEST_P(XWinTest, GeometryPlacesTheOuterWindowButHintsKeepTheDrawingSize) {
  XWin win(64, 48, "g", nullptr, "300x200+10+20");
  const XWindowAttributes outer = probe().attributes(win.w);
  EXPECT_EQ(outer.x, 10);
  EXPECT_EQ(outer.y, 20);
  EXPECT_EQ(outer.width, 300);
  EXPECT_EQ(outer.height, 200);
  const XSizeHints hints = probe().normal_hints(win.w);
  // The US flags mark position and size as the user's choice, where the test above has PSize for
  // the program's own.
  EXPECT_EQ(hints.flags, USPosition | USSize | PMinSize | PMaxSize);
  // The limits come from the 64x48 passed to the constructor, not from the 300x200 of the
  // geometry, and the inner window keeps that width too.
  EXPECT_EQ(hints.min_width, 64);
  EXPECT_EQ(hints.max_width, 64);
  EXPECT_EQ(hints.min_height, 48);
  EXPECT_EQ(hints.max_height, 48);
  EXPECT_EQ(probe().attributes(win.w_inner).width, 64);
}

TEST_P(XWinTest, KeysButtonsAndCloseReachTheirWindow) {
  RecordingWin win;
  RecordingWin other("other", "64x48+100+100");  // beside it, so the click lands on win
  // Takes the first exposures out of the way, so that the list checked below holds only the input.
  deliver();
  EXPECT_EQ(win.calls, std::vector<std::string>{"expose 0,0 64x48"});
  win.calls.clear();
  other.calls.clear();

  const std::string w = std::to_string(win.w);
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", w, "type", "--delay", "1", "aZ"}), 0);
  ASSERT_EQ(run_xdotool(display(), {"key", "Shift_L", "F1", "Left"}), 0);  // no character: nothing arrives
  ASSERT_EQ(run_xdotool(display(), {"mousemove", "--window", w, "5", "5", "click", "3"}), 0);
  probe().send_wm_delete(win.w);
  deliver();
  // The whole list is compared, so the order counts too, and an entry for Shift_L, F1 or Left
  // would fail the test.
  EXPECT_EQ(win.calls, (std::vector<std::string>{"key a", "key Z", "press 3", "release 3", "close"}));
  EXPECT_TRUE(other.calls.empty());
}

TEST_P(XWinTest, ClientMessagesOtherThanDeleteDoNotClose) {
  RecordingWin win;
  deliver();
  win.calls.clear();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = win.w;
  e.xclient.message_type = XInternAtom(probe().dpy(), "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  // The message type is the one a delete request has as well; only this first data item tells them
  // apart. A handler that looked at the type alone would close the window here.
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(probe().dpy(), "WM_TAKE_FOCUS", False));
  // With an empty event mask the server sends the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(probe().dpy(), win.w, False, NoEventMask, &e);
  XSync(probe().dpy(), False);
  deliver();
  EXPECT_TRUE(win.calls.empty());
}

TEST_P(XWinTest, EventsOfDestroyedWindowsAreDropped) {
  auto gone = std::make_unique<RecordingWin>("gone");
  RecordingWin kept("kept");
  const Window gone_w = gone->w;
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", std::to_string(gone_w), "type", "q"}), 0);
  sync_viewer_connections();  // its expose and key are now queued
  // Closing between the two halves of deliver() leaves events in the queue for a window that no
  // longer has an object. They must be skipped without losing the exposure of the other window.
  gone.reset();
  handle_events();
  EXPECT_EQ(find_xwin_w(gone_w), nullptr);
  EXPECT_EQ(kept.calls, std::vector<std::string>{"expose 0,0 64x48"});
}

TEST_P(XWinTest, TheHundredAndFirstWindowIsFatal) {
  std::vector<std::unique_ptr<XWin>> wins;
  for (int i = 0; i < max_xwins; ++i) wins.push_back(std::make_unique<XWin>(8, 8, "w", nullptr, nullptr));
  // Opening one more after this makes 101 windows created but 100 alive, so the limit has to count
  // the live ones.
  wins.pop_back();  // a destroyed window frees its slot
  wins.push_back(std::make_unique<XWin>(8, 8, "again", nullptr, nullptr));
  EXPECT_EQ(live_xwins().size(), 100u);
  // The death test's process runs this body again from the top, so it opens its own hundred
  // windows before the one that fails.
  EXPECT_EXIT(XWin(8, 8, "one too many", nullptr, nullptr), testing::ExitedWithCode(1), "^too many windows\n$");
}

TEST_P(XWinTest, TheTwentyFirstDisplayIsFatal) {
  // Leading zeros give twenty names for one server.
  std::vector<std::unique_ptr<XWin>> wins;
  std::string name = display();
  for (int i = 0; i < max_xdpys; ++i) {
    wins.push_back(std::make_unique<XWin>(8, 8, "w", name.c_str(), nullptr));
    // ":N" becomes ":0N", then ":00N", a new string each round. After the loop name holds a
    // spelling that no window has used yet, which the death test below needs.
    name.insert(name.begin() + 1, '0');
  }
  EXPECT_EQ(open_xdpys().size(), 20u);
  // A full table still takes a name it already holds: this is the spelling of the first window.
  wins.push_back(std::make_unique<XWin>(8, 8, "shares", display().c_str(), nullptr));
  EXPECT_EQ(open_xdpys().size(), 20u);
  EXPECT_EXIT(XWin(8, 8, "w", name.c_str(), nullptr), testing::ExitedWithCode(1), "^too many displays\n$");
}

TEST_P(XWinTest, NoServerIsFatal) {
  // The pattern is anchored at both ends, so any other output on standard error would fail the
  // test.
  EXPECT_EXIT(XWin(8, 8, "w", ":65000", nullptr), testing::ExitedWithCode(1),
              "^test_render_x: can't open display \":65000\"\n$");
}

// An error the server reports about anything but our own destroyed windows ends the process in one line.
TEST_P(XWinTest, AnXErrorIsFatalInOneLine) {
  // Xlib buffers the destroy request, and XSync sends it and waits for the reply, so the error
  // arrives inside that call. Request 4 is the protocol's number for DestroyWindow. The display
  // number is left open in the pattern because the death test's process starts a server of its
  // own.
  EXPECT_EXIT(
      {
        XWin win(8, 8, "w", nullptr, nullptr);
        XDestroyWindow(win.xdpy->dpy, 0x7fffff);  // no such window
        XSync(win.xdpy->dpy, False);
      },
      testing::ExitedWithCode(1),
      "^test_render_x: the X display \":[0-9]+\" refused request 4: BadWindow \\(invalid Window parameter\\)\n$");
}

// Nothing in these tests reads pixels, so one kind of screen is enough.
INSTANTIATE_TEST_SUITE_P(Screens, XWinTest, testing::Values(truecolor_screen), screen_name);

}  // namespace
