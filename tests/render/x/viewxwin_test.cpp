#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <set>
#include <string>

#include "render/viewxwin.h"
#include "render/viewxwin_internal.h"
#include "support/x_process.h"
#include "x_fixture.h"

namespace {

using Colour = std::array<int, 3>;

// Colours on the levels of the 64-colour cube come out exactly on 8-bit screens too.
constexpr std::array<Colour, 4> cube_colours{{{0, 0, 0}, {255, 0, 0}, {0, 85, 170}, {255, 255, 255}}};

// Writes through the palette pointer that the bitmap hands out; windows pick the change up at
// their next refresh. i is not checked here, which is why callers reduce it with i % 2 at 1 bpp,
// where only entries 0 and 1 are used.
void set_palette(Bitmap& bitmap, int i, const Colour& c) {
  ZEF* zef;
  ZEFRGB* pal;
  Byte* data;
  bitmap.get_zef_internals(zef, pal, data);
  pal[i] = ZEFRGB{static_cast<Byte>(c[0]), static_cast<Byte>(c[1]), static_cast<Byte>(c[2])};
}

// What the window shows now.
Capture shown(const ViewerXWin& viewer, XProbe& probe) {
  // Drawing goes out on the viewer's connection and the capture on the probe's. Without this sync
  // the capture could overtake the drawing and return an older picture.
  sync_viewer_connections();
  return probe.capture(viewer.internal().w_inner);
}

// Use this after changing the bitmap or its palette; shown alone gives what the last refresh or
// exposure drew.
Capture refreshed(ViewerXWin& viewer, XProbe& probe) {
  viewer.refresh();
  return shown(viewer, probe);
}

// The outer window's id in decimal, as xdotool takes it. Focus and pointer commands go to this
// window, while pictures are captured from w_inner.
std::string window_id(const ViewerXWin& viewer) { return std::to_string(viewer.internal().w); }

using ViewerPictureTest = XServerTest;

TEST_P(ViewerPictureTest, EveryDepthShowsItsColoursWithTheBottomRowAtTheBottom) {
  for (const int bpp : {1, 4, 8, 24}) {
    SCOPED_TRACE("bpp " + std::to_string(bpp));
    const int w = 21, h = 6;  // an odd width leaves part-used bytes and padding
    Bitmap bitmap(w, h, bpp);
    const int n_colours = bpp == 1 ? 2 : 4;
    // Palette order for 1 bpp: black for clear bits, white for set ones.
    auto colour_index = [&](int x, int y) { return bpp == 1 ? (x + 2 * y) % 2 * 3 : (x + 2 * y) % 4; };
    // At 1 bpp the four passes write entries 0 and 1 twice: i = 1 and i = 3 both give entry 1 the
    // colour cube_colours[3], white. At the other depths entry i gets cube_colours[i].
    for (int i = 0; i < 4; ++i) set_palette(bitmap, bpp == 1 ? i % 2 : i, cube_colours[bpp == 1 ? i % 2 * 3 : i]);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Colour& c = cube_colours[colour_index(x, y)];
        // A 24 bpp pixel carries its own colour, three bytes in blue, green, red order. {0, 85,
        // 170} is stored as 170, 85, 0.
        if (bpp == 24) {
          Byte* p = bitmap.row(y) + 3 * x;
          p[0] = static_cast<Byte>(c[2]);
          p[1] = static_cast<Byte>(c[1]);
          p[2] = static_cast<Byte>(c[0]);
        } else {
          // At 1 bpp the pattern gives 0 or 3, an index into cube_colours; dividing by 3 turns it
          // into the pixel value 0 or 1.
          bitmap.set_pixel(x, y, bpp == 1 ? colour_index(x, y) / 3 : colour_index(x, y));
        }
      }
    }
    ViewerXWin viewer(bitmap, n_colours, "depths");
    const Capture c = refreshed(viewer, probe());
    // The size must hold before the loops below index the capture by w and h, so a mismatch stops
    // the test here.
    ASSERT_EQ(c.w, w);
    ASSERT_EQ(c.h, h);
    // Bitmap rows count from the bottom and capture rows from the top: with h = 6, bitmap row 0 is
    // looked up in capture row 5.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(c.at(x, h - 1 - y), cube_colours[colour_index(x, y)]) << "bitmap pixel " << x << "," << y;
  }
}

// Rows in pairs, as an enlarged picture has them, save one that differs from the row below only in its last
// pixel; then the picture changes and every row must show its own colours again.
TEST_P(ViewerPictureTest, RowsLikeTheOneBelowAndRowsThatDifferInOnePixel) {
  for (const int bpp : {1, 8}) {
    SCOPED_TRACE("bpp " + std::to_string(bpp));
    const int w = 21, h = 8;
    Bitmap bitmap(w, h, bpp);
    for (int i = 0; i < 4; ++i) set_palette(bitmap, bpp == 1 ? i % 2 : i, cube_colours[bpp == 1 ? i % 2 * 3 : i]);
    // Going from shift 0 to shift 1 moves every pixel on to another colour, so a row left undrawn
    // by the second refresh cannot pass.
    auto paint = [&](int shift) {
      auto colour_index = [=](int x, int y) {
        // y / 2 gives rows 4 and 5 the same colours, and the extra 1 parts them at x = 20 alone.
        // At 8 bpp with shift 0 that pixel is (20 + 2) % 4 = 2 in row 4 and 3 in row 5.
        const int odd_one = (y == 5 && x == w - 1) ? 1 : 0;
        return bpp == 1 ? (x + y / 2 + shift + odd_one) % 2 * 3 : (x + y / 2 + shift + odd_one) % 4;
      };
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap.set_pixel(x, y, bpp == 1 ? colour_index(x, y) / 3 : colour_index(x, y));
      // The caller checks against the very pattern that was painted. It holds copies of its
      // values, so it stays valid after paint returns.
      return colour_index;
    };
    // One viewer serves both shifts, so the second picture is drawn over what the first one left
    // in the image and the window.
    ViewerXWin viewer(bitmap, 4, "pairs");
    for (const int shift : {0, 1}) {
      const auto colour_index = paint(shift);
      const Capture c = refreshed(viewer, probe());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(c.at(x, h - 1 - y), cube_colours[colour_index(x, y)]) << "pixel " << x << "," << y << " " << shift;
    }
  }
}

// A zoomed window shows what a window of the same picture enlarged shows, on either kind of screen: every pixel a
// square, the bottom row at the bottom, rows equal to the row below and a row that differs in one pixel alike.
TEST_P(ViewerPictureTest, AZoomedWindowShowsThePictureEnlarged) {
  for (const int bpp : {1, 8}) {
    SCOPED_TRACE("bpp " + std::to_string(bpp));
    const int w = 21, h = 6, zoom = 4;
    Bitmap small(w, h, bpp), big(w * zoom, h * zoom, bpp);
    for (Bitmap* b : {&small, &big})
      for (int i = 0; i < 4; ++i) set_palette(*b, bpp == 1 ? i % 2 : i, cube_colours[bpp == 1 ? i % 2 * 3 : i]);
    // Rows 2 and 3 share y / 2 = 1 and differ only at x = 20, where the comparison adds 1: at 8
    // bpp 21 % 4 = 1 in row 2 against 22 % 4 = 2 in row 3.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) small.set_pixel(x, y, (x + y / 2 + (y == 3 && x == w - 1)) % (bpp == 1 ? 2 : 4));
    // The reference is enlarged in memory, from 21 x 6 to 84 x 24, and then shown at zoom 1, so
    // the viewer's own zoom is compared with a picture made another way.
    ASSERT_EQ(zef_simple_scale(small.row(0), w, h, big.row(0), w * zoom, h * zoom, bpp), 0);
    // One window at a time: a window opened over another hides it.
    auto show = [&](Bitmap& bitmap, int window_zoom) {
      ViewerXWin viewer(bitmap, 4, "zoom", nullptr, nullptr, window_zoom);
      return refreshed(viewer, probe());
    };
    // Each call closes its window on return; only the two captures live on to be compared.
    const Capture z = show(small, zoom), e = show(big, 1);
    ASSERT_EQ(z.w, w * zoom);
    ASSERT_EQ(z.h, h * zoom);
    for (int y = 0; y < h * zoom; ++y)
      for (int x = 0; x < w * zoom; ++x) ASSERT_EQ(z.at(x, y), e.at(x, y)) << "window pixel " << x << "," << y;
    // The square of the odd pixel (20, 3) covers window rows 8 to 11, as (6 - 1 - 3) * 4 = 8, and
    // the one of row 2 starts at 12. The first check wants the square uniform, the second wants it
    // to differ from the row below. Without them, two windows that both lost the odd pixel would
    // still match.
    EXPECT_EQ(z.at(w * zoom - 1, (h - 1 - 3) * zoom), z.at(w * zoom - 1, (h - 1 - 3) * zoom + zoom - 1));
    EXPECT_NE(z.at(w * zoom - 1, (h - 1 - 3) * zoom), z.at(w * zoom - 1, (h - 1 - 2) * zoom));
  }
}

// Nothing is drawn into the bitmap, so the test relies on new pixels being index 0. Pure red also
// tells a swap of red and blue from the right order.
TEST_P(ViewerPictureTest, PaletteRedIsShownRed) {
  Bitmap bitmap(8, 8, 8);
  set_palette(bitmap, 0, {255, 0, 0});
  ViewerXWin viewer(bitmap, 256, "red");
  EXPECT_EQ(refreshed(viewer, probe()).at(3, 3), (Colour{255, 0, 0}));
}

TEST_P(ViewerPictureTest, DrawingIsShownAtTheNextRefreshAndExposuresRepaint) {
  Bitmap bitmap(32, 16, 8);
  set_palette(bitmap, 0, {255, 0, 0});
  set_palette(bitmap, 1, {0, 85, 170});
  ViewerXWin viewer(bitmap, 256, "repaint");
  EXPECT_EQ(viewer.keypress(), 0);  // handles the first exposure, which shows the picture of the constructor
  EXPECT_EQ(shown(viewer, probe()).at(0, 0), (Colour{255, 0, 0}));

  bitmap.clear(1);
  // clear changed only the bitmap. The window stays red until a refresh takes the new pixels over.
  EXPECT_EQ(shown(viewer, probe()).at(0, 0), (Colour{255, 0, 0}));
  EXPECT_EQ(refreshed(viewer, probe()).at(31, 15), (Colour{0, 85, 170}));

  // Cover the window and uncover it: the exposure repaints from the image.
  Display* dpy = probe().dpy();
  // At 64 x 64 in the corner of the screen, this black window hides the whole 32 x 16 viewer.
  const Window cover = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 64, 64, 0, 0, 0);
  XMapWindow(dpy, cover);
  XSync(dpy, False);
  // Proves that the viewer really was covered; otherwise the last check could pass without any
  // repainting.
  EXPECT_EQ(probe().capture(DefaultRootWindow(dpy)).at(5, 5), (Colour{0, 0, 0}));
  XDestroyWindow(dpy, cover);
  XSync(dpy, False);
  // keypress handles the waiting exposure and then finds no key. No refresh is called here, so the
  // colour checked next comes from the repaint alone.
  EXPECT_EQ(viewer.keypress(), 0);
  EXPECT_EQ(shown(viewer, probe()).at(5, 5), (Colour{0, 85, 170}));
}

// The two screens take different pixel formats, direct colour values on one and the 64-colour cube
// on the other, so each picture test runs on both.
INSTANTIATE_TEST_SUITE_P(Screens, ViewerPictureTest, testing::Values(truecolor_screen, pseudocolor_screen),
                         screen_name);

using ViewerDitherTest = XServerTest;

// The cube has the levels 0, 85, 170 and 255 in each channel. 128 lies between 85 and 170, so it
// can only be shown as a mix of those two.
TEST_P(ViewerDitherTest, MidGreyIsAMixOfTheLevelsAroundIt) {
  Bitmap bitmap(96, 64, 8);
  set_palette(bitmap, 0, {128, 128, 128});
  ViewerXWin viewer(bitmap, 256, "grey");
  const Capture first = refreshed(viewer, probe());
  for (int channel = 0; channel < 3; ++channel) {
    // The set drops repeats, so all 6144 pixels together must leave exactly two levels. A flat 85
    // fails, and so does a single stray 0 or 255.
    std::set<int> levels;
    for (const Colour& c : first.rgb) levels.insert(c[channel]);
    EXPECT_EQ(levels, (std::set<int>{85, 170})) << "channel " << channel;
  }
  EXPECT_NE(refreshed(viewer, probe()).rgb, first.rgb);  // the random weights move on with every refresh
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewerDitherTest, testing::Values(pseudocolor_screen), screen_name);

using ViewerKeysTest = XServerTest;

TEST_P(ViewerKeysTest, KeysComeOutInTheOrderTyped) {
  Bitmap bitmap(64, 48, 8);
  ViewerXWin viewer(bitmap, 256, "keys");
  EXPECT_EQ(viewer.keypress(), 0);
  // windowfocus --sync returns once the window has the focus; without the wait the first letters
  // could go elsewhere.
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", window_id(viewer), "type", "ab"}), 0);
  sync_viewer_connections();
  EXPECT_EQ(viewer.keypress(), 'a');
  EXPECT_EQ(viewer.keypress(), 'b');
  EXPECT_EQ(viewer.keypress(), 0);
}

// A key is a byte: ÿ (0xFF) is a key like any other, not the -1 of a closed window.
TEST_P(ViewerKeysTest, KeysAreBytesUpTo255) {
  // Give é and ÿ keys of their own before the viewer reads the keyboard map.
  Display* dpy = probe().dpy();
  int min_code, max_code;
  XDisplayKeycodes(dpy, &min_code, &max_code);
  KeySym latin1[] = {XK_eacute, XK_ydiaeresis};
  // Assigns one keysym to each of the last two keycodes: é to max_code - 1 and ÿ to max_code.
  XChangeKeyboardMapping(dpy, max_code - 1, 1, latin1, 2);
  XSync(dpy, False);
  Bitmap bitmap(64, 48, 8);
  ViewerXWin viewer(bitmap, 256, "latin-1");
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", window_id(viewer), "key", "eacute", "ydiaeresis"}), 0);
  sync_viewer_connections();
  // Widened through a signed char, 0xE9 would come out as -23 and 0xFF as -1, so both checks need
  // the key treated as an unsigned byte.
  EXPECT_EQ(viewer.keypress(), 0xE9);
  EXPECT_EQ(viewer.keypress(), 0xFF);
  EXPECT_EQ(viewer.keypress(), 0);
}

TEST_P(ViewerKeysTest, OnlyTheFirstFiftyQuickKeysAreKept) {
  Bitmap bitmap(64, 48, 8);
  ViewerXWin viewer(bitmap, 256, "many keys");
  const std::string typed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567";
  ASSERT_EQ(typed.size(), 60u);
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", window_id(viewer), "type", "--delay", "1", typed}), 0);
  // All 60 keys have arrived before the first keypress call, so they meet the queue in one go and
  // it overflows.
  sync_viewer_connections();
  std::string got;
  while (const int k = viewer.keypress()) got += static_cast<char>(k);
  // The 50 kept are a to z and A to X, 26 + 24. The 10 counted as dropped are Y, Z and the eight
  // digits: keys that find the queue full are lost, not the oldest ones.
  EXPECT_EQ(got, typed.substr(0, 50));
  EXPECT_EQ(viewer.dropped_keys(), 10);
}

// A quit key typed into a full queue is kept all the same, and taken before the keys queued ahead of it.
TEST_P(ViewerKeysTest, AQuitKeyTypedIntoAFullQueueIsTakenFirst) {
  const std::string filler(60, 'a');
  const struct {
    const char* key;  // as xdotool names it
    int code;
  } cases[] = {{"Escape", 27}, {"q", 'q'}, {"x", 'x'}};
  for (const auto& c : cases) {
    Bitmap bitmap(64, 48, 8);
    ViewerXWin viewer(bitmap, 256, "quit keys");
    const std::string id = window_id(viewer);
    ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", id, "type", "--delay", "1", filler}), 0);
    ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", id, "key", c.key, "b", "c"}), 0);
    sync_viewer_connections();
    EXPECT_EQ(viewer.keypress(), c.code) << c.key;
    std::string got;
    while (const int k = viewer.keypress()) got += static_cast<char>(k);
    EXPECT_EQ(got, filler.substr(0, 50)) << c.key;
    EXPECT_EQ(viewer.dropped_keys(), 12) << c.key;  // the ten fillers beyond 50, "b" and "c"
  }
}

// Another client may destroy the window: it then counts as closed, and drawing into it is no error.
TEST_P(ViewerKeysTest, AWindowDestroyedByAnotherClientIsClosed) {
  Bitmap bitmap(64, 48, 8);
  ViewerXWin viewer(bitmap, 256, "destroyed");
  // This second window stands clear of the first and must come through unharmed when the first is
  // lost.
  ViewerXWin other(bitmap, 256, "other", nullptr, "+100+100");
  XDestroyWindow(probe().dpy(), viewer.internal().w);
  XSync(probe().dpy(), False);
  viewer.refresh();  // drawing may go out before the news arrives
  other.refresh();
  EXPECT_EQ(viewer.keypress(), -1);
  // Must return at once: no key can come any more, so waiting for one would hang the test.
  EXPECT_EQ(viewer.wait_keypress(), -1);
  EXPECT_TRUE(viewer.internal().destroyed());
  EXPECT_FALSE(other.internal().destroyed());
  EXPECT_EQ(other.keypress(), 0);
}

// Drawing that reaches the server after the window has gone is not fatal either.
TEST_P(ViewerKeysTest, DrawingIntoAWindowJustDestroyedIsNoError) {
  Bitmap bitmap(64, 48, 8);
  ViewerXWin viewer(bitmap, 256, "drawn into");
  XDestroyWindow(probe().dpy(), viewer.internal().w_inner);  // the drawing window alone: no news of it comes
  XSync(probe().dpy(), False);
  // The requests name a window that no longer exists, so the server answers with an error, on
  // which Xlib's default handler would end the process. The sync brings that error in, and the
  // viewer then counts as closed.
  viewer.refresh();
  sync_viewer_connections();
  EXPECT_EQ(viewer.keypress(), -1);
}

TEST_P(ViewerKeysTest, KeysStayWithTheWindowTheyWereTypedInto) {
  Bitmap bitmap(64, 48, 8);
  ViewerXWin main_viewer(bitmap, 256, "main");
  ViewerXWin other(bitmap, 256, "other", nullptr, "+100+100");
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", window_id(other), "type", "x"}), 0);
  sync_viewer_connections();
  EXPECT_EQ(main_viewer.keypress(), 0);  // serves both windows: the key is now queued in the other one
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", window_id(main_viewer), "type", "y"}), 0);
  sync_viewer_connections();
  // The keys are read in the reverse of the order typed: x has waited in its own window's queue
  // while y was typed and read.
  EXPECT_EQ(main_viewer.keypress(), 'y');
  EXPECT_EQ(other.keypress(), 'x');
}

TEST_P(ViewerKeysTest, CloseByTheWindowManagerIsFinal) {
  Bitmap bitmap(64, 48, 8);
  ViewerXWin viewer(bitmap, 256, "close");
  // The key is sent before the close request, so it is already queued when the close is handled.
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", window_id(viewer), "type", "a"}), 0);
  probe().send_wm_delete(viewer.internal().w);
  sync_viewer_connections();
  EXPECT_EQ(viewer.keypress(), -1);  // even with a key queued
  EXPECT_EQ(viewer.keypress(), -1);
  EXPECT_EQ(viewer.wait_keypress(), -1);
  // The window stays and still shows what is drawn.
  set_palette(bitmap, 0, {255, 255, 255});
  EXPECT_EQ(refreshed(viewer, probe()).at(0, 0), (Colour{255, 255, 255}));
}

TEST_P(ViewerKeysTest, ReleasingTheMiddleButtonClosesOthersDoNothing) {
  Bitmap bitmap(64, 48, 8);
  ViewerXWin viewer(bitmap, 256, "buttons");
  for (const char* button : {"1", "3"}) {
    // A click goes to the window under the pointer, not to the focused one, so the pointer is
    // moved first.
    ASSERT_EQ(run_xdotool(display(), {"mousemove", "--window", window_id(viewer), "10", "10", "click", button}), 0);
    sync_viewer_connections();
    EXPECT_EQ(viewer.keypress(), 0) << "button " << button;
  }
  ASSERT_EQ(run_xdotool(display(), {"mousemove", "--window", window_id(viewer), "10", "10", "mousedown", "2"}), 0);
  sync_viewer_connections();
  EXPECT_EQ(viewer.keypress(), 0);  // pressing is not enough
  ASSERT_EQ(run_xdotool(display(), {"mouseup", "2"}), 0);
  sync_viewer_connections();
  EXPECT_EQ(viewer.keypress(), -1);
  EXPECT_EQ(viewer.keypress(), -1);
}

TEST_P(ViewerKeysTest, WaitKeypressWaitsForTheNextKey) {
  Bitmap bitmap(64, 48, 8);
  ViewerXWin viewer(bitmap, 256, "wait");
  // xdotool runs beside the test and types only after 0.3 seconds, so wait_keypress starts without
  // a key and has to block.
  const pid_t typist =
      spawn_child({"xdotool", "windowfocus", "--sync", window_id(viewer), "sleep", "0.3", "type", "k"}, display());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(viewer.wait_keypress(), 'k');
  // The clock starts after the child does, so a little of the 300 ms may already be gone; 250
  // allows for that and still catches an early return.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_EQ(wait_child(typist, std::chrono::seconds(10)), 0);
}

TEST_P(ViewerKeysTest, ANullTitleNamesTheWindowBitmapVeiwer) {
  Bitmap bitmap(64, 48, 8);
  ViewerXWin viewer(bitmap, 256, nullptr);
  EXPECT_EQ(probe().title(viewer.internal().w), "Bitmap Veiwer");
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewerKeysTest, testing::Values(truecolor_screen), screen_name);

using ViewerVisualTest = XServerTest;

TEST_P(ViewerVisualTest, SixteenBitTrueColourIsRefused) {
  Bitmap bitmap(8, 8, 8);
  // The constructor ends the process, so it runs in a child, which must exit with code 1 and print
  // just this message to stderr.
  EXPECT_EXIT(ViewerXWin(bitmap, 256, "565"), testing::ExitedWithCode(1),
              "^visual has unsupported red/green/blue masks\n$");
}

// screen_name would label this screen PseudoColor, as it does every one but truecolor_screen, so
// the suite brings its own name.
INSTANTIATE_TEST_SUITE_P(Screens, ViewerVisualTest, testing::Values("640x480x16"),
                         [](const auto&) { return std::string("Depth16"); });

TEST(ImageFormatTest, VisualsMapToTheirPixelLayout) {
  struct Case {
    int c_class;
    unsigned long red, green, blue;
    ImageFormat format;
  };
  // The masks decide the byte order. With red at 0xFF0000 and blue at 0x0000FF, a little-endian
  // 32-bit pixel lies in memory as blue, green, red, hence bgr32; swapped masks give rgb32.
  // PseudoColor is chosen by class, with all masks zero.
  for (const Case& c : {Case{TrueColor, 0xFF0000, 0x00FF00, 0x0000FF, ImageFormat::bgr32},
                        Case{DirectColor, 0xFF0000, 0x00FF00, 0x0000FF, ImageFormat::bgr32},
                        Case{TrueColor, 0x0000FF, 0x00FF00, 0xFF0000, ImageFormat::rgb32},
                        Case{DirectColor, 0x0000FF, 0x00FF00, 0xFF0000, ImageFormat::rgb32},
                        Case{PseudoColor, 0, 0, 0, ImageFormat::cube64}}) {
    Visual v{};
    v.c_class = c.c_class;
    v.red_mask = c.red;
    v.green_mask = c.green;
    v.blue_mask = c.blue;
    EXPECT_EQ(image_format_for(v), c.format) << "class " << c.c_class << " red mask " << c.red;
  }
}

TEST(ImageFormatTest, OtherVisualsAreFatal) {
  struct Case {
    int c_class;
    unsigned long red, green, blue;
    const char* message;
  };
  // The first three are refused for their class. The rest have an accepted class but the wrong
  // masks: 5, 6 and 5 bits, then full bytes with red and green exchanged, then 10 bits a channel.
  for (const Case& c : {Case{StaticGray, 0, 0, 0, "^can't work with current XWindows visual\n$"},
                        Case{GrayScale, 0, 0, 0, "^can't work with current XWindows visual\n$"},
                        Case{StaticColor, 0, 0, 0, "^can't work with current XWindows visual\n$"},
                        Case{TrueColor, 0xF800, 0x07E0, 0x001F, "^visual has unsupported red/green/blue masks\n$"},
                        Case{TrueColor, 0x00FF00, 0xFF0000, 0x0000FF,
                             "^visual has unsupported red/green/blue masks\n$"},
                        Case{DirectColor, 0x3FF00000, 0xFFC00, 0x3FF,
                             "^visual has unsupported red/green/blue masks\n$"}}) {
    Visual v{};
    v.c_class = c.c_class;
    v.red_mask = c.red;
    v.green_mask = c.green;
    v.blue_mask = c.blue;
    EXPECT_EXIT(image_format_for(v), testing::ExitedWithCode(1), c.message) << "class " << c.c_class;
  }
}

}  // namespace
