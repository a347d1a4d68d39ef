/*
 * Checks the routes a scene finds along its track: their printed form, their order, their lookup
 * by start key, and what the program shows of them. Some tests build a Scene in this process,
 * where ids carry on from earlier paths, and shift the golden ids to fit. Others start the
 * program, whose ids begin at 0, and compare its output directly. The golden text has one route a
 * line and serves both kinds.
 */
#include "support/paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "render/bitmap.h"
#include "support/png_read.h"
#include "support/run.h"
#include "unit/railway/scene_helpers.h"

namespace {

// A newline at the end of the text adds no empty last line, so the counts compared below are
// counts of routes.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> golden_lines() {
  std::ifstream in(test_paths::data_dir() + "/programs/velmora/golden/startup_paths.golden");
  std::stringstream text;
  text << in.rdbuf();
  return lines_of(text.str());
}

// Path ids run on across the scenes of one process: shift the golden ids by the first one printed.
std::string with_id_shifted(const std::string& line, int shift) {
  // The number runs from just after "id=" to the next space: with a shift of 3, "id=27 " becomes
  // "id=30 " and the rest of the line stays as it was.
  const std::size_t from = line.find("id=") + 3;
  const std::size_t to = line.find(' ', from);
  return line.substr(0, from) + std::to_string(std::stoi(line.substr(from, to - from)) + shift) + line.substr(to);
}

TEST(Paths, PrintedForm) {
  const Path path(27, 8, HexDir_A, 0, 1, 27, 9, HexDir_A, true, true);
  std::ostringstream out;
  out << path;
  EXPECT_EQ(out.str(), "Path(id=" + std::to_string(path.id) +
                           " p_start=27 q_start=8 hexdir_start=0 config_start=0 n_hexes=1 p_end=27 q_end=9"
                           " hexdir_end=0 render_fast=1 render_reverse=1)");
  // Nothing may construct a Path between these two, since each construction takes the next id.
  const Path next(0, 0, HexDir_F, 2, 0, -1, 1, HexDir_E, false, false);
  EXPECT_EQ(next.id, path.id + 1);
}

TEST(Paths, TheWalkPrintsTheGoldenRoutesInOrder) {
  const auto scene = std::make_unique<Scene>();
  const std::string printed = route_listing(*scene);
  const std::vector<std::string> golden = golden_lines();
  ASSERT_EQ(golden.size(), 82u);
  const std::vector<std::string> lines = lines_of(printed);
  ASSERT_EQ(lines.size(), golden.size());
  // The first id depends on which tests ran earlier in this process, so it is read from the scene
  // rather than taken as 0.
  const int first_id = scene->get_paths().front().id;
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], with_id_shifted(golden[i], first_id)) << i;
  ASSERT_EQ(scene->get_paths().size(), 82u);
  EXPECT_EQ(scene->get_paths().back().id, first_id + 81);
}

TEST(Paths, NoTwoShareAStartKeyAndEachIsFound) {
  const auto scene = std::make_unique<Scene>();
  std::set<std::tuple<int, int, int, int>> keys;
  for (const Path& path : scene->get_paths()) {
    // emplace reports false in second when the four-part key is already in the set, which would
    // make the lookup below ambiguous.
    EXPECT_TRUE(keys.emplace(path.p_start, path.q_start, path.hexdir_start, path.config_start).second) << path;
    // The address is compared, so find_path has to return the scene's own element and not an equal
    // one; the loop variable must stay a reference for this to hold.
    EXPECT_EQ(scene->find_path(path.p_start, path.q_start, path.hexdir_start, path.config_start), &path);
    EXPECT_TRUE(path.render_fast);
    EXPECT_TRUE(path.render_reverse);
  }
  // Keys at which no route starts give a null pointer.
  EXPECT_EQ(scene->find_path(11, 2, HexDir_B, 2), nullptr);
  EXPECT_EQ(scene->find_path(0, 0, HexDir_A, 0), nullptr);
  // find_a_path takes no configuration; from this place and direction it is expected to settle on
  // configuration 0.
  const Path* any = scene->find_a_path(10, 9, HexDir_B);
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->config_start, 0);
  EXPECT_EQ(scene->find_a_path(0, 0, HexDir_A), nullptr);
}

TEST(Paths, AClosedLoopOfPlainTrackIsRecordedAsOneLap) {
  const auto scene = std::make_unique<Scene>(ring_layout());
  ASSERT_EQ(scene->get_paths().size(), 1u);
  const Path& lap = scene->get_paths().front();
  // The lap closes after six hexes with its end place and direction equal to its start, so the
  // walk has to notice its own beginning or it would go round for ever.
  EXPECT_EQ(lap.n_hexes, 6);
  EXPECT_EQ(std::tie(lap.p_end, lap.q_end, lap.hexdir_end), std::tie(lap.p_start, lap.q_start, lap.hexdir_start));
}

TEST(Paths, VelmoraPrintsTheGoldenRoutesFirst) {
  const RunResult run = run_program(test_paths::velmora_bin(), {"--headless", "--frames", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> golden = golden_lines();
  const std::vector<std::string> lines = lines_of(run.out);
  // More output may follow the routes, so only the leading lines are compared; the size check
  // keeps lines[i] in range.
  ASSERT_GE(lines.size(), golden.size());
  for (std::size_t i = 0; i < golden.size(); ++i) EXPECT_EQ(lines[i], golden[i]) << i;
}

TEST(Paths, VelmorasFirstReportIsAboutTheFirstPoints) {
  TempDir dir;
  ASSERT_EQ(run_program(test_paths::velmora_bin(), {"--headless", "--frames", "1", "--out", dir.path()}).status, 0);
  const auto main = read_png(dir.path() + "/main.png");
  ASSERT_TRUE(main);
  // The same text printed into a blank picture: the top line must match it cell for cell.
  const std::string want = "points at p=11,q=2, id=0, currently set 1, turn right, in 4 hexes";
  Bitmap expected(768, 512, 8);
  expected.clear(0);
  expected.print_clipped(0, 504, want.c_str(), 41, 40);
  // Bitmap rows count from the bottom and PNG rows from the top: bitmap row 504 is PNG row 7, and
  // 511 is row 0. The text has 65 characters of 8 pixels, so columns 0 to 519 are compared and the
  // rest of the line is left out.
  for (int y = 504; y < 512; ++y) {
    for (int x = 0; x < static_cast<int>(want.size()) * 8; ++x) {
      ASSERT_EQ(main->index(x, 511 - y), expected.row(y)[x]) << x << "," << y;
    }
  }
}

}  // namespace
