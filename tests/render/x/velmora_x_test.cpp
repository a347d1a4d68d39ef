#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/paths.h"
#include "support/x_process.h"
#include "x_fixture.h"

namespace {

using namespace std::chrono_literals;

// Generous: start-up builds the whole scene and renders a frame, slowly under the sanitizers.
constexpr auto start_timeout = 60s;
constexpr auto quit_timeout = 30s;

// The interactive tool on the test's server, with its five windows up.
class VelmoraXTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (HasFatalFailure()) return;
    start();
  }
  void start() {
    velmora_.emplace(std::vector<std::string>{test_paths::velmora_bin()}, display());
    ASSERT_EQ(probe().wait_for_titles(5, start_timeout).size(), 5u) << velmora_->stderr_text();
  }
  void TearDown() override {
    velmora_.reset();
    XServerTest::TearDown();
  }

  Window window(const char* title) {
    const auto found = probe().windows_titled(title);
    EXPECT_EQ(found.size(), 1u) << title;
    return found.empty() ? 0 : found[0];
  }
  void type_into(const char* title, const std::string& text) {
    ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", std::to_string(window(title)), "type", text}), 0);
  }
  std::optional<int> wait_exit() { return velmora_->wait_exit(quit_timeout); }
  void expect_lost_display_line() {
    const std::string said = "velmora: lost the X display \"" + display() + "\"\n";
    stop_server();
    EXPECT_EQ(wait_exit(), 1);
    EXPECT_EQ(velmora().stderr_text(), said);
  }
  XProcess& velmora() { return *velmora_; }

 private:
  std::optional<XProcess> velmora_;
};

TEST_P(VelmoraXTest, OpensFiveWindowsAndQuitsOnQ) {
  struct Expected {
    const char* title;
    int w, h;
  };
  for (const Expected& e : {Expected{"VM Main", 768, 512}, Expected{"VM B/W", 192, 128},
                            Expected{"VM B/W x4", 768, 512}, Expected{"VM Colour", 192, 128},
                            Expected{"VM Colour x4", 768, 512}}) {
    const Window w = window(e.title);
    ASSERT_NE(w, 0u);
    const XWindowAttributes a = probe().attributes(w);
    EXPECT_EQ(a.width, e.w) << e.title;
    EXPECT_EQ(a.height, e.h) << e.title;
    EXPECT_EQ(probe().class_hint(w).second, "Xprogxwin") << e.title;
  }
  type_into("VM Main", "q");
  EXPECT_EQ(wait_exit(), 0);
}

TEST_P(VelmoraXTest, KeysTypedIntoOtherWindowsAreIgnored) {
  type_into("VM Colour", "1q");
  type_into("VM B/W", "x");
  type_into("VM Main", "2");
  type_into("VM Main", "q");
  ASSERT_EQ(wait_exit(), 0);
  // Had the other windows' keys been read, "1" would have printed and "q" quit before "2".
  const std::string out = velmora().stdout_text();
  EXPECT_NE(out.find("hack[2]=1\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("hack[1]"), std::string::npos) << out;
}

TEST_P(VelmoraXTest, ReleasingTheMiddleButtonInTheMainWindowQuits) {
  const std::string main_window = std::to_string(window("VM Main"));
  // Without a window manager every window sits at (0, 0): bring the main one to the top to click into it.
  ASSERT_EQ(run_xdotool(display(), {"windowraise", main_window, "mousemove", "--window", main_window, "100", "100",
                                    "click", "2"}),
            0);
  EXPECT_EQ(wait_exit(), 0);
}

TEST_P(VelmoraXTest, ClosingTheMainWindowQuits) {
  probe().send_wm_delete(window("VM Main"));
  EXPECT_EQ(wait_exit(), 0);
}

// Destroyed by another client, the main window counts as closed: waiting for a key, or with the train running.
TEST_P(VelmoraXTest, DestroyingTheMainWindowQuits) {
  XDestroyWindow(probe().dpy(), window("VM Main"));
  XSync(probe().dpy(), False);
  EXPECT_EQ(wait_exit(), 0) << velmora().stderr_text();
}

TEST_P(VelmoraXTest, DestroyingTheMainWindowOfARunningTrainQuits) {
  type_into("VM Main", "G");
  XDestroyWindow(probe().dpy(), window("VM Main"));
  XSync(probe().dpy(), False);
  EXPECT_EQ(wait_exit(), 0) << velmora().stderr_text();
}

INSTANTIATE_TEST_SUITE_P(Screens, VelmoraXTest, testing::Values(truecolor_screen, pseudocolor_screen), screen_name);

using VelmoraEndsTest = VelmoraXTest;

// Keys typed much faster than frames come fill the queue; the quit keys and closing still end the run.
TEST_P(VelmoraEndsTest, QuitKeysAndClosingQuitWithTheKeyQueueFull) {
  const struct {
    const char* name;
    std::vector<std::string> xdotool;  // after the main window is focused; empty: closed by the window manager
  } cases[] = {{"q", {"type", "q"}}, {"Escape", {"key", "Escape"}}, {"x", {"type", "x"}}, {"closing", {}}};
  for (const auto& c : cases) {
    if (&c != cases) start();  // the fixture started the first
    const std::string main_window = std::to_string(window("VM Main"));
    ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", main_window, "type", "--delay", "1",
                                      std::string(300, 'Z')}),
              0);
    if (c.xdotool.empty()) {
      probe().send_wm_delete(window("VM Main"));
    } else {
      std::vector<std::string> args{"windowfocus", "--sync", main_window};
      args.insert(args.end(), c.xdotool.begin(), c.xdotool.end());
      ASSERT_EQ(run_xdotool(display(), args), 0) << c.name;
    }
    EXPECT_EQ(wait_exit(), 0) << c.name;
    // The queue was full: so the case was tried.
    EXPECT_NE(velmora().stderr_text().find(" keys dropped: typed while the key queue was full\n"), std::string::npos)
        << c.name << ": " << velmora().stderr_text();
  }
}

// The server going away ends the run with one line of the tool's own, whether it waits for a key or runs the train.
TEST_P(VelmoraEndsTest, LosingTheDisplayWaitingForAKey) { expect_lost_display_line(); }

TEST_P(VelmoraEndsTest, LosingTheDisplayWithTheTrainRunning) {
  type_into("VM Main", "G");
  expect_lost_display_line();
}

INSTANTIATE_TEST_SUITE_P(Screens, VelmoraEndsTest, testing::Values(truecolor_screen), screen_name);

using VelmoraClosedStdoutTest = XServerTest;

// Started with standard output closed, the tool must not let its display connection take descriptor 1: the
// line of a debugging flag would go into the X protocol stream and the tool would wait for ever.
TEST_P(VelmoraClosedStdoutTest, DebuggingFlagsGoNowhereAndQStillQuits) {
  const pid_t velmora =
      spawn_child({"/bin/sh", "-c", "exec \"$0\" >&-", test_paths::velmora_bin()}, display());
  ASSERT_EQ(probe().wait_for_titles(5, start_timeout).size(), 5u);
  const auto main = probe().windows_titled("VM Main");
  ASSERT_EQ(main.size(), 1u);
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", std::to_string(main[0]), "type", "1"}), 0);
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", std::to_string(main[0]), "type", "q"}), 0);
  const auto status = wait_child(velmora, quit_timeout);
  if (!status) stop_child(velmora);
  EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, VelmoraClosedStdoutTest, testing::Values(truecolor_screen), screen_name);

// The line names the program and the display, and says how to run without one.
TEST(VelmoraNoDisplayTest, FailsWithoutADisplay) {
  const struct {
    const char* display;
    const char* said;
  } cases[] = {
      {"", "velmora: can't open display (DISPLAY is not set); try velmora --headless\n"},
      {":65000", "velmora: can't open display \":65000\"; try velmora --headless\n"},
  };
  for (const auto& c : cases) {
    XProcess velmora({test_paths::velmora_bin()}, c.display);
    EXPECT_EQ(velmora.wait_exit(quit_timeout), 1) << c.display;
    EXPECT_EQ(velmora.stderr_text(), c.said);
  }
}

}  // namespace
