/*
 * Checks the text form of a layout in both directions: layout_text writes one, read_layout parses
 * one or fills in a LayoutError with line, column and message, and load_layout does the same for a
 * file on disk. The good cases go through read_good and compare cells, train and walk; the broken
 * ones compare the exact error. The last tests build a Scene from unusual but valid layouts and
 * check that the train, the routes and the report cope with them.
 */
#include "railway/layout_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "railway/buildings.h"
#include "railway/terrain.h"
#include "scene_helpers.h"
#include "support/run.h"
#include "support/why.h"

namespace {

// A failed read is recorded with its position but does not stop the test: the caller gets an empty
// Layout. Callers that index the result must therefore assert its size first.
Layout read_good(const std::string& text) {
  LayoutError error;
  auto layout = read_layout(text, error);
  EXPECT_TRUE(layout) << error.line << ":" << error.column << ": " << error.what;
  return layout ? std::move(*layout) : Layout{};
}

// Everything a placement is made of, as text: kind, cell, turn and the piece's own values.
std::string describe(const HexAt& hex) {
  std::ostringstream out;
  const Hex& piece = hex.piece();
  out << typeid(piece).name() << " " << hex.get_p() << "," << hex.get_q() << " rot " << hex.get_rot();
  if (const auto* s = dynamic_cast<const Station*>(&piece)) out << " id " << s->id;
  // Outlines are printed by address, so two lakes match only if they share the same outline
  // object; equal points in another copy would not do. Such text can be compared within one run
  // only.
  if (const auto* l = dynamic_cast<const Lake*>(&piece)) out << " " << &l->outline << " " << l->z << " " << l->col;
  if (const auto* k = dynamic_cast<const Peak*>(&piece))
    out << " " << k->p_peak << " " << k->q_peak << " " << k->z_peak << " " << &k->outline << " " << k->col;
  if (const auto* m = dynamic_cast<const Mesa*>(&piece))
    out << " " << m->z_top << " " << &m->outline_top << " " << &m->outline << " " << m->col;
  return out.str();
}

TEST(LayoutFile, TheBuiltInLayoutReadsBackAsItself) {
  const Layout built_in = built_in_layout();
  const std::string text = layout_text(built_in);
  const Layout back = read_good(text);
  ASSERT_EQ(back.hexs.size(), built_in.hexs.size());
  for (std::size_t i = 0; i < back.hexs.size(); ++i) {
    EXPECT_EQ(describe(*back.hexs[i]), describe(*built_in.hexs[i])) << "placement " << i;
  }
  EXPECT_EQ(std::tie(back.train.p, back.train.q, back.train.hexdir, back.train.steps),
            std::tie(built_in.train.p, built_in.train.q, built_in.train.hexdir, built_in.train.steps));
  EXPECT_EQ(std::tie(back.walk.p, back.walk.q, back.walk.hexdir),
            std::tie(built_in.walk.p, built_in.walk.q, built_in.walk.hexdir));
  // Writing the layout read back must give the same text, which also covers anything that describe
  // leaves out but the writer puts in the file.
  EXPECT_EQ(layout_text(back), text);
}

TEST(LayoutFile, RunsCommentsAndBlanks) {
  // The train line comes before the track it stands on, so the start can only be checked once the
  // whole text is read. The last line has no line end, and one comment touches the value before
  // it.
  const Layout layout = read_good(
      "# a comment line\n"
      "\ttrain 3 3 F 7   # the train's start\r\n"
      "\n"
      "run-r 3 3 2\n"
      "run-q  0 0 2\n"
      "run-p 0 -1 2#no blank before the comment\n"
      "walk 0 0 A");
  // Each run expands to straights in file order. run-p steps p up and uses turn 2, run-q steps q
  // up with turn 0, and run-r steps p down and q up with turn 1, so run-r 3 3 2 gives (3, 3) and
  // (2, 4).
  const int expected[][3] = {{3, 3, 1}, {2, 4, 1}, {0, 0, 0}, {0, 1, 0}, {0, -1, 2}, {1, -1, 2}};
  ASSERT_EQ(layout.hexs.size(), std::size(expected));
  for (std::size_t i = 0; i < layout.hexs.size(); ++i) {
    EXPECT_EQ(layout.hexs[i]->get_p(), expected[i][0]);
    EXPECT_EQ(layout.hexs[i]->get_q(), expected[i][1]);
    EXPECT_EQ(layout.hexs[i]->get_rot(), expected[i][2]);
    const Hex& piece = layout.hexs[i]->piece();  // named first: clang warns of a call inside typeid
    EXPECT_EQ(typeid(piece), typeid(Track_AD));
  }
  EXPECT_EQ(std::tie(layout.train.p, layout.train.q, layout.train.hexdir, layout.train.steps),
            std::make_tuple(3, 3, HexDir_F, 7));
  EXPECT_EQ(std::tie(layout.walk.p, layout.walk.q, layout.walk.hexdir), std::make_tuple(0, 0, HexDir_A));
}

// Files saved on other systems: a byte order mark first, lines ended by CR LF or CR alone. Each reads as the
// same railway, and a fault is found on its own line.
TEST(LayoutFile, AnyLineEndAndAByteOrderMark) {
  const std::string lines[] = {"# a comment", "train 0 0 B 0", "straight 0 0 2", "run-r 1 0 2"};
  for (const char* ending : {"\n", "\r\n", "\r"}) {
    for (const char* start : {"", "\xEF\xBB\xBF"}) {
      SCOPED_TRACE(testing::PrintToString(std::string(start) + ending));
      std::string text = start;
      for (const std::string& line : lines) text += line + ending;
      const Layout layout = read_good(text);
      // One straight plus the two cells of the run, (1, 0) and (0, 1).
      EXPECT_EQ(layout.hexs.size(), 3u);
      EXPECT_EQ(std::tie(layout.train.p, layout.train.q, layout.train.hexdir), std::make_tuple(0, 0, HexDir_B));
      LayoutError error;
      EXPECT_FALSE(read_layout(text + "curve 9 9 7" + ending, error));
      // The added line is the fifth, so CR LF must count as one line end, not two. Its turn, 7, is
      // the eleventh character and beyond the highest turn, 5.
      EXPECT_EQ(std::tie(error.line, error.column), std::make_tuple(5, 11)) << error.what;
    }
  }
}

TEST(LayoutFile, TheWalkStartsWhereTheTrainDoesUnlessTold) {
  const Layout layout = read_good("train 5 6 E 0\nstraight 5 6 2\n");
  EXPECT_EQ(std::tie(layout.walk.p, layout.walk.q, layout.walk.hexdir), std::make_tuple(5, 6, HexDir_E));
}

// One broken layout a row: where the reader stops and what it says.
TEST(LayoutFile, BrokenLayoutsSayWhereAndWhat) {
  const std::string track = "train 0 0 B 0\nstraight 0 0 2\n";
  const struct {
    std::string text;
    // Both count from 1, and the column is that of the word at fault. A missing value is reported
    // just past the end of the line: "curve 1 0" has 9 characters, so its column is 10. A run that
    // hits a used cell points at its p, although the clash may come later: run-p -2 0 3 meets (0,
    // 0) at its third cell.
    int line, column;
    // The exact message, so any change of wording must be made here too. Control characters in a
    // quoted word come out escaped, and a whole number too long for any integer type is still
    // reported as out of range rather than as a bad number.
    std::string what;
  } cases[] = {
      {track + "straigth 1 0 2", 3, 1, "unknown piece \"straigth\""},
      {track + "cu\x01rve 1 0 2", 3, 1, "unknown piece \"cu\\x01rve\""},
      {track + "curve 1 x 2", 3, 9, "bad number \"x\" for q: a whole number (-500 to 500)"},
      {track + "curve 1 -0x1 2", 3, 9, "bad number \"-0x1\" for q: a whole number (-500 to 500)"},
      {track + "curve 1 - 2", 3, 9, "bad number \"-\" for q: a whole number (-500 to 500)"},
      {track + "lake 1 0 0 round 0,01 42", 3, 18,
       "bad number \"0,01\" for the water level: a decimal number (-100 to 100)"},
      {track + "lake 1 0 0 round .5 42", 3, 18,
       "bad number \".5\" for the water level: a decimal number (-100 to 100)"},
      {track + "lake 1 0 0 round 1e2 42", 3, 18,
       "bad number \"1e2\" for the water level: a decimal number (-100 to 100)"},
      {track + "mesa 1 0 0 100.5 tri tri 44", 3, 12, "the mesa's height 100.5 is out of range (-100 to 100)"},
      {track + "curve 1 0 6", 3, 11, "turn 6 is out of range (0 to 5)"},
      {track + "curve 1 0 -1", 3, 11, "turn -1 is out of range (0 to 5)"},
      {track + "curve 501 0 0", 3, 7, "p 501 is out of range (-500 to 500)"},
      {track + "curve 1 99999999999999999999 0", 3, 9, "q 99999999999999999999 is out of range (-500 to 500)"},
      {track + "station 1 0 0 8", 3, 15, "station number 8 is out of range (0 to 7)"},
      {track + "peak 1 0 0 0 0 3 tri 254", 3, 22, "colour 254 is out of range (0 to 253)"},
      {track + "curve 0 0 1", 3, 7, "cell (0, 0) is already used on line 2"},
      {track + "run-p -2 0 3", 3, 7, "cell (0, 0) is already used on line 2"},
      {track + "run-q 0 499 5", 3, 13, "the run ends at (0, 503), beyond the grid (-500 to 500)"},
      {track + "run-r 1 1 0", 3, 11, "the number of straights 0 is out of range (1 to 1000)"},
      {track + "curve 1 0", 3, 10, "missing turn"},
      {track + "curve 1 0 2 3", 3, 13, "unexpected \"3\" after the line's last value"},
      {track + "station 1 0 2", 3, 14, "missing station number"},
      {track + "lake 1 0 0 pond 0.01 42", 3, 12,
       "unknown outline \"pond\" for the lake: one of round round0p3 round0p7 round2 tri tri2 bar bar0p3 bar0p7 sea "
       "sand"},
      {track + "mesa 1 0 0 2 tri round 44", 3, 18, "the mesa's foot has more points than its top"},
      {track + "train 0 0 B 0", 3, 1, "a second such line (the first is line 1)"},
      {"train 0 0 G 0\nstraight 0 0 2", 1, 11, "bad direction \"G\" for the train's direction: one of A B C D E F"},
      {"train 0 0 B 32\nstraight 0 0 2", 1, 13, "the train's step 32 is out of range (0 to 31)"},
      {"# no train\n\nplatform 3 3 0\ncurve 1 0 2\n", 4, 1,
       "the layout has track but no train line (\"train P Q DIRECTION STEP\")"},
      {"train 1 0 B 0\nstraight 0 0 2", 1, 7, "train start (1, 0) travelling B is not on track"},
      {"train 0 0 C 0\ncrossing 0 0 0", 1, 7, "train start (0, 0) travelling C is not on track"},
      {"platform 1 0 0\ntrain 1 0 B 0\nstraight 0 0 2", 2, 7, "train start (1, 0) travelling B is not on track"},
      {track + "walk 0 0 A", 3, 6, "walk start (0, 0) travelling A is not on track"},
  };
  for (const auto& c : cases) {
    LayoutError error;
    EXPECT_FALSE(read_layout(c.text, error)) << c.text;
    EXPECT_EQ(std::tie(error.line, error.column, error.what), std::tie(c.line, c.column, c.what)) << c.text;
  }
}

TEST(LayoutFile, AtMostAThousandCells) {
  std::string text;
  // The loop writes 1001 tiles on distinct cells, from (0, 0) to (0, 10), so neither a repeated
  // cell nor the grid's edge can be the cause. The error falls on the first cell over the limit,
  // at its p.
  for (int i = 0; i <= 1000; ++i) text += "tile " + std::to_string(i % 100) + " " + std::to_string(i / 100) + " 0\n";
  LayoutError error;
  EXPECT_FALSE(read_layout(text, error));
  EXPECT_EQ(std::tie(error.line, error.column, error.what),
            std::make_tuple(1001, 6, std::string("more than 1000 cells")));
}

TEST(LayoutFile, PointsTakeTheirSettingsInAnyDirectionTheyHaveRailFor) {
  // Points set against the train still count as track: the user may throw them.
  for (const char* dir : {"A", "B", "D"}) {
    // The result is not used: read_good itself fails the test if the start is refused.
    read_good(std::string("train 0 0 ") + dir + " 0\npoints-right 0 0 0\n");
  }
  read_good("train 0 0 D 0\nbuffer 0 0 0\n");
}

// The file's own errors come with its name; a file that cannot be read says why.
TEST(LayoutFile, LoadSaysWhichFile) {
  TempDir dir;
  const std::string good = dir.path() + "/good.txt";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // load_layout opens it.
  std::ofstream(good) << "train 0 0 B 0\nstraight 0 0 2\n";
  EXPECT_EQ(why(load_layout(good)), "");

  const std::string bad = dir.path() + "/bad.txt";
  std::ofstream(bad) << "train 0 0 B 0\nstraight 0 0 2\ncurve 0 0 0\n";
  EXPECT_EQ(why(load_layout(bad)), "velmora: " + bad + ":3:7: cell (0, 0) is already used on line 2");

  // Errors that concern the file as a whole have no place in the text and are given as 1:1.
  EXPECT_EQ(why(load_layout(dir.path() + "/none.txt")),
            "velmora: " + dir.path() + "/none.txt:1:1: can't read the file: No such file or directory");
  EXPECT_EQ(why(load_layout(dir.path())), "velmora: " + dir.path() + ":1:1: can't read the file: Is a directory");

  const std::string big = dir.path() + "/big.txt";
  // One byte over the limit of 1048576. The content is a single comment, so the size alone can be
  // the reason for refusing it.
  std::ofstream(big) << std::string((1 << 20) + 1, '#');
  EXPECT_EQ(why(load_layout(big)), "velmora: " + big + ":1:1: the file is larger than 1 MB");
}

// Track that does not join up is a railway with dead ends: the walk records up to each end, and the train
// runs off the end and starts again.
TEST(LayoutFile, TrackWithDeadEndsLoadsAndShowsItsRoutes) {
  // The first stretch covers p 0 to 2 and the second 5 and 6, with a gap at 3 and 4 that nothing
  // can cross.
  const auto scene = std::make_unique<Scene>(read_good("train 0 0 B 0\nrun-p 0 0 3\nrun-p 5 0 2\n"));
  const std::string printed = route_listing(*scene);
  ASSERT_EQ(scene->get_paths().size(), 1u);
  const Path& path = scene->get_paths().front();
  // Three cells are counted, and the end is (3, 0), the first cell beyond the rail. The second
  // stretch is never reached, so it adds no path.
  EXPECT_EQ(std::tie(path.n_hexes, path.p_end, path.q_end), std::make_tuple(3, 3, 0));
  EXPECT_NE(printed.find("n_hexes=3 p_end=3 q_end=0"), std::string::npos) << printed;
  // A cell takes 32 steps, so 96 steps from step 0 carry the train over all three cells and off
  // the end, which puts it back at its start.
  for (int i = 0; i < 3 * 32; ++i) scene->move_train(false);
  EXPECT_EQ(std::make_tuple(scene->get_p_train(), scene->get_q_train()), std::make_tuple(0, 0));
}

// Without track the train has nowhere to go: it stands where it is, the report says it is off track, and
// there are no routes to print.
TEST(LayoutFile, WithoutTrackTheTrainStandsStill) {
  // A missing train line is an error only when there is track, so the first two texts load as
  // well.
  for (const char* text : {"", "# nothing\n", "lake 0 0 0 round 0.01 42\nplatform 2 2 1\ntrain 0 0 B 5\n"}) {
    const auto scene = std::make_unique<Scene>(read_good(text));
    const std::string printed = route_listing(*scene);
    EXPECT_EQ(printed, "");
    // Taken from the scene rather than written out, because two of the texts name no start.
    const int p = scene->get_p_train(), q = scene->get_q_train(), steps = scene->get_steps_train();
    for (int i = 0; i < 100; ++i) scene->move_train(true);
    EXPECT_EQ(std::tie(p, q, steps),
              std::make_tuple(scene->get_p_train(), scene->get_q_train(), scene->get_steps_train()));
    Report report;
    scene->ahead_of_train(report);
    EXPECT_STREQ(report.data(), "OFF TRACK") << text;
    EXPECT_EQ(scene->points_ahead_of_train(), nullptr);
  }
}

}  // namespace
