/*
 * Runs the velmora program on an X server of the test's own, types keys into its main window and
 * checks what follows: the frame.dat in its working directory, or the pixels its windows show.
 * SetUp moves the test process into a temporary folder and then starts the program, which inherits
 * it; TearDown quits the program with a typed q and moves back. The program answers in its own
 * time, so results are polled with wait_until instead of being read once.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"
#include "support/x_fixture.h"
#include "support/x_process.h"

namespace {
using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

// Polls cond every 50 ms until it holds or the time is up.
template <typename Cond>
bool wait_until(Cond cond, std::chrono::milliseconds timeout) {
  for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(50ms))
    if (cond()) return true;
  // One last look after the deadline: a condition that came true during the final sleep still
  // counts.
  return cond();
}

// The tool on a TrueColor server, run in a folder of its own so that its frame.dat can be read.
class SavedFramesXTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (HasFatalFailure()) return;
    old_dir_ = std::filesystem::current_path();
    // Must come before the program starts: a child process takes over its parent's working
    // directory.
    std::filesystem::current_path(dir_.path());
    velmora_.emplace(std::vector<std::string>{test_paths::velmora_bin()}, display());
    ASSERT_EQ(probe().wait_for_titles(5, 60s).size(), 5u) << velmora_->stderr_text();
  }
  void TearDown() override {
    if (velmora_) {
      // So every test also ends by checking that the program still takes a key and exits with 0.
      type("q");
      EXPECT_EQ(velmora_->wait_exit(30s), 0);
      velmora_.reset();
    }
    std::filesystem::current_path(old_dir_);
    XServerTest::TearDown();
  }

  // Gives 0 when no window, or more than one, has the title.
  Window window(const char* title) {
    const auto found = probe().windows_titled(title);
    return found.size() == 1 ? found[0] : 0;
  }
  void type(const std::string& keys) {
    ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", std::to_string(window("VM Main")), "type", keys}), 0);
  }
  // Without a window manager every window sits at (0, 0): only the one on top can be read back.
  void raise(Window w) { ASSERT_EQ(run_xdotool(display(), {"windowraise", std::to_string(w)}), 0); }
  std::string frame_path() const { return dir_.path() + "/frame.dat"; }
  // A file that can't be opened reads as no bytes, the same as an empty one.
  Bytes frame() const {
    std::ifstream in(frame_path(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file caught half written just compares unequal and is read again at the next poll.
  bool frame_is(const Bytes& expected) const { return std::filesystem::exists(frame_path()) && frame() == expected; }

  TempDir dir_;

 private:
  std::filesystem::path old_dir_;
  std::optional<XProcess> velmora_;
};

TEST_P(SavedFramesXTest, SavingTwiceWithNothingMovingSavesTheEmptyFrame) {
  type("VV");
  EXPECT_TRUE(wait_until([&] { return frame_is({0x05, 0x00, 0x0A, 0x00, 0xC9}); }, 30s));
}

TEST_P(SavedFramesXTest, AFullFrameRebuildsWhatTheColourWindowShows) {
  type("vV");
  // The empty frame of the test above is five bytes long, so a longer file holds more than that.
  ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(frame_path()) && frame().size() > 5; }, 30s));
  const std::string png = dir_.path() + "/vdp.png";
  const auto check = run_program(test_paths::velmora_check_bin(), {frame_path(), "--png", png});
  ASSERT_EQ(check.status, 0) << check.out << check.err;
  const auto expected = read_png(png);
  ASSERT_TRUE(expected);
  // The frame after the saved one changes nothing, so the window ends up showing exactly the rebuilt picture.
  const Window colour = window("VM Colour");
  raise(colour);
  Capture shown;
  EXPECT_TRUE(wait_until(
      [&] {
        shown = probe().capture(colour);
        // The sizes must agree first, because one index i runs through both pictures below.
        if (shown.w != expected->width || shown.h != expected->height) return false;
        for (int i = 0; i < shown.w * shown.h; ++i) {
          const auto& e = expected->colours[static_cast<std::size_t>(i)];
          if (shown.rgb[static_cast<std::size_t>(i)] != std::array<int, 3>{e[0], e[1], e[2]}) return false;
        }
        return true;
      },
      30s));
}

TEST_P(SavedFramesXTest, WireframeChangesTheMainPicture) {
  const Window main = window("VM Main");
  raise(main);
  const Capture before = probe().capture(main);
  type("W");
  EXPECT_TRUE(wait_until([&] { return probe().capture(main).rgb != before.rgb; }, 30s));
}

INSTANTIATE_TEST_SUITE_P(Screens, SavedFramesXTest, testing::Values(truecolor_screen), screen_name);
}  // namespace
