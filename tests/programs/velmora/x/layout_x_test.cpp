// The interactive tool on a layout file: its routes first on standard output, its railway in "VM Main".

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/paths.h"
#include "support/png_read.h"
#include "support/x_fixture.h"
#include "support/x_process.h"

namespace {
using namespace std::chrono_literals;

// The base fixture supplies the display and the probe that looks at its windows; the screen to run
// on is the test's parameter.
class LayoutXTest : public XServerTest {};

TEST_P(LayoutXTest, TheWindowsShowTheLayoutFile) {
  // A common prefix: the picture and the start-up text both hang their endings on it.
  const std::string golden = test_paths::data_dir() + "/programs/velmora/golden/oval";
  XProcess velmora({test_paths::velmora_bin(), "--layout", test_paths::data_dir() + "/../layouts/oval.txt"}, display());
  ASSERT_EQ(probe().wait_for_titles(5, 60s).size(), 5u) << velmora.stderr_text();
  const Window main = probe().windows_titled("VM Main").at(0);
  // Raised so that none of the other four windows covers it while it is captured.
  ASSERT_EQ(run_xdotool(display(), {"windowraise", std::to_string(main)}), 0);

  // The first frame is the one the headless run saves.
  const auto want = read_png(golden + "_main.png");
  ASSERT_TRUE(want);
  const auto shows_it = [&] {
    const Capture shown = probe().capture(main);
    // Comparing the sizes first keeps the index into the golden colours in range.
    if (shown.w != want->width || shown.h != want->height) return false;
    for (std::size_t i = 0; i < shown.rgb.size(); ++i) {
      const auto& e = want->colours[i];
      if (shown.rgb[i] != std::array<int, 3>{e[0], e[1], e[2]}) return false;
    }
    return true;
  };
  bool shown = false;
  // A window can have its title before its first frame is drawn, so the capture is repeated every
  // 50 ms for up to 30 seconds.
  for (auto end = std::chrono::steady_clock::now() + 30s; !shown && std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(50ms))
    shown = shows_it();
  EXPECT_TRUE(shown);

  // The key goes to the focused window, so typing waits until the focus has arrived.
  ASSERT_EQ(run_xdotool(display(), {"windowfocus", "--sync", std::to_string(main), "type", "q"}), 0);
  EXPECT_EQ(velmora.wait_exit(30s), 0);
  std::ifstream in(golden + ".startup");
  std::stringstream lines;
  lines << in.rdbuf();
  // Read after the exit and compared whole, so the run may print nothing beyond the start-up
  // lines.
  EXPECT_EQ(velmora.stdout_text(), lines.str());
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutXTest, testing::Values(truecolor_screen), screen_name);

}  // namespace
