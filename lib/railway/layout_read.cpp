// Reading a layout file: every line checked as it comes, then the train's and the walk's starts against the
// track. The first fault ends the reading with its line and column.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "railway/buildings.h"
#include "railway/layout_file.h"
#include "railway/layout_line.h"
#include "railway/layout_words.h"
#include "railway/terrain.h"
#include "railway/track.h"

namespace {

// Limits that keep the scene's lookup table, the route walk and the models within reason.
constexpr int max_coordinate = 500;             // p and q from -500 to 500
constexpr int max_cells = 1000;                 // nearly eight times the built-in railway
constexpr int max_height = 100;                 // terrain heights and summit offsets within +-100
constexpr int max_station = 7;                  // the roofs come in eight colours
constexpr int max_colour = 255;                 // palette indices; peaks use three from theirs, mesas four
constexpr std::size_t max_file_size = 1 << 20;  // far beyond any railway, short of a mistaken file
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";  // UTF-8's

struct Cell {
  int p, q;
  int column;  // of p on its line
};

struct Start {
  int line = 0;  // 0: no such line
  int column = 0;
};

// Collects the layout line by line. Entry i of lines belongs to entry i of layout.hexs, and cells
// holds the same indices, so hexes may only be added through put, which extends all three. finish
// moves the layout out, so a reader serves for one text.
class LayoutReader {
 public:
  // The line must have at least one word, otherwise the first next fails; read_layout skips the
  // empty ones.
  void read_line(Line& line) {
    const Word& word = line.next("a piece");
    if (word.text == word_train) {
      const Cell c = cell(line);
      const HexDir d = line.direction("the train's direction");
      const int steps = line.whole("the train's step", 0, 31);
      // This also checks that the line has ended, so a stray last word is reported ahead of a
      // second train line.
      once(line, train, c);
      layout.train = {c.p, c.q, d, steps};
      return;
    }
    if (word.text == word_walk) {
      const Cell c = cell(line);
      const HexDir d = line.direction("the walk's direction");
      once(line, walk, c);
      layout.walk = {c.p, c.q, d};
      return;
    }
    for (const Run& run : runs) {
      if (word.text == run.word) return read_run(line, run);
    }
    // Chosen before the cell is read, so that an unknown word is the first thing reported, but
    // called only after the turn, where the piece's own values stand.
    const PieceReader read_piece = piece_reader(line, word);
    const Cell c = cell(line);
    const int rot = line.whole("turn", 0, 5);
    put(line, read_piece(line), c, rot);
  }

  Layout finish() {
    // A layout of terrain alone needs no train line, and its starts are not checked against
    // anything.
    const auto track = std::ranges::find_if(layout.hexs, [](const auto& hex) { return has_any_rail(*hex); });
    if (track != layout.hexs.end()) {
      // With no train line to point at, the fault names the line of the first piece that has a
      // rail.
      if (train.line == 0)
        throw LayoutFault{{lines[static_cast<std::size_t>(track - layout.hexs.begin())], 1,
                           "the layout has track but no train line (\"train P Q DIRECTION STEP\")"}};
      on_track(train, layout.train.p, layout.train.q, layout.train.hexdir, "train");
      if (walk.line != 0) on_track(walk, layout.walk.p, layout.walk.q, layout.walk.hexdir, "walk");
    }
    // Without a walk line the routes are walked from the train's start, which on a layout with
    // track has just been checked.
    if (walk.line == 0) layout.walk = {layout.train.p, layout.train.q, layout.train.hexdir};
    // A member is not moved by a plain return, and a Layout can't be copied because it holds
    // unique_ptrs.
    return std::move(layout);
  }

 private:
  static Cell cell(Line& line) {
    const int p = line.whole("p", -max_coordinate, max_coordinate);
    // Line only knows the column of the word taken last, so p's has to be fetched before q is
    // read.
    const int column = line.column();
    const int q = line.whole("q", -max_coordinate, max_coordinate);
    return {p, q, column};
  }

  void once(Line& line, Start& start, const Cell& c) {
    line.end();
    // Line numbers start at 1, so 0 can stand for a start not seen yet.
    if (start.line != 0) line.fail(1, "a second such line (the first is line " + std::to_string(start.line) + ")");
    start = {line.number, c.column};
  }

  using PieceReader = std::function<std::unique_ptr<Hex>(Line&)>;

  // What reads the piece's own values after its cell and turn.
  static PieceReader piece_reader(Line& line, const Word& word) {
    for (const PlainPiece& plain : plain_pieces()) {
      if (word.text == plain.word) return [make = plain.make](Line&) { return make(); };
    }
    if (word.text == word_station) return read_station;
    if (word.text == word_lake) return read_lake;
    if (word.text == word_peak) return read_peak;
    if (word.text == word_mesa) return read_mesa;
    line.fail(word.column, "unknown piece " + quoted(word.text));
  }

  static std::unique_ptr<Hex> read_station(Line& line) {
    return std::make_unique<Station>(line.whole("station number", 0, max_station));
  }

  static std::unique_ptr<Hex> read_lake(Line& line) {
    const Outline& outline = line.outline("the lake");
    const double level = line.decimal("the water level", -max_height, max_height);
    // Only the last value is read inside the call: the order in which arguments are evaluated is
    // not fixed, and the words must be taken in the order of the line. The peak and the mesa do
    // the same.
    return std::make_unique<Lake>(outline, level, line.whole("colour", 0, max_colour));
  }

  static std::unique_ptr<Hex> read_peak(Line& line) {
    const int p = line.whole("the summit's p", -max_height, max_height);
    const int q = line.whole("the summit's q", -max_height, max_height);
    const int z = line.whole("the summit's height", -max_height, max_height);
    const Outline& outline = line.outline("the peak's foot");
    // The highest colour is 253, so that the three a peak uses, 253 to 255, stay within the
    // palette indices.
    return std::make_unique<Peak>(p, q, z, outline, line.whole("colour", 0, max_colour - 2));
  }

  static std::unique_ptr<Hex> read_mesa(Line& line) {
    const double z = line.decimal("the mesa's height", -max_height, max_height);
    const Outline& top = line.outline("the mesa's top");
    const Outline& foot = line.outline("the mesa's foot");
    // The rule of fitting_mesa_foot, which ends the program; here it is a fault at the foot's
    // name, the word taken last.
    if (foot.n() > top.n()) line.fail(line.column(), "the mesa's foot has more points than its top");
    return std::make_unique<Mesa>(z, top, foot, line.whole("colour", 0, max_colour - 3));
  }

  void read_run(Line& line, const Run& run) {
    const Cell c = cell(line);
    const int n = line.whole("the number of straights", 1, max_cells);
    // A run-r of 4 from (0, 0) ends at (-3, 3). The steps are constant, so when both ends are on
    // the grid every cell between them is too. With at most 1000 straights the sums stay far
    // inside an int.
    const int p_end = c.p + (n - 1) * run.dp;
    const int q_end = c.q + (n - 1) * run.dq;
    if (std::max(std::abs(p_end), std::abs(q_end)) > max_coordinate)
      line.fail(line.column(), "the run ends at (" + std::to_string(p_end) + ", " + std::to_string(q_end) +
                                   "), beyond the grid (" + std::to_string(-max_coordinate) + " to " +
                                   std::to_string(max_coordinate) + ")");
    for (int i = 0; i < n; ++i) {
      // Each straight is checked for a clash and counted against max_cells like a single piece,
      // and a fault points at the run's own p.
      put(line, std::make_unique<Track_AD>(), {c.p + i * run.dp, c.q + i * run.dq, c.column}, run.rot);
    }
  }

  // The one way into the layout: the line must be used up, the cell free and the limit not reached
  // before the hex is added.
  void put(Line& line, std::unique_ptr<Hex> hex, const Cell& c, int rot) {
    line.end();
    // The size before adding is the index the hex is about to get. When the cell is taken,
    // try_emplace leaves the old entry alone, and its index leads to the line that used it first.
    const auto [used, fresh] = cells.try_emplace({c.p, c.q}, layout.hexs.size());
    if (!fresh)
      line.fail(c.column, "cell (" + std::to_string(c.p) + ", " + std::to_string(c.q) + ") is already used on line " +
                              std::to_string(lines[used->second]));
    // Tested before adding, so the 1000th hex still goes in and the next one is refused.
    if (lines.size() == max_cells) line.fail(c.column, "more than " + std::to_string(max_cells) + " cells");
    lines.push_back(line.number);
    layout.put(std::move(hex), c.p, c.q, rot);
  }

  // Runs after all lines are read, when no Line is left to fail on, so the place comes from what
  // once stored. A start on points is accepted if any of their settings has a rail for that
  // direction.
  void on_track(const Start& start, int p, int q, HexDir d, const char* what) {
    const auto at = cells.find({p, q});
    if (at == cells.end() || !has_rail(*layout.hexs[at->second], d))
      throw LayoutFault{{start.line, start.column,
                         std::string(what) + " start (" + std::to_string(p) + ", " + std::to_string(q) +
                             ") travelling " + direction_letters[d] + " is not on track"}};
  }

  Layout layout;
  std::vector<int> lines;                            // the line of each placed hex
  std::map<std::pair<int, int>, std::size_t> cells;  // the placed hex of each cell used
  Start train;
  Start walk;
};

}  // namespace

std::optional<Layout> read_layout(std::string_view text, LayoutError& error) {
  LayoutReader reader;
  try {
    // Editors on other systems may start the file with a byte order mark and end lines with CR LF or CR alone.
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    int number = 0;
    // With <=, an empty text still counts as one line, and so does the empty rest after a final
    // newline; from then passes the size and the loop ends.
    for (std::size_t from = 0; from <= text.size();) {
      std::size_t to = text.find_first_of("\r\n", from);
      if (to == std::string_view::npos) to = text.size();
      // Blank and comment lines are counted here although they are not read, which keeps the
      // numbers in messages true to the file.
      Line line(text.substr(from, to - from), ++number);
      if (!line.empty()) reader.read_line(line);
      // CR LF is skipped as one line end: in "a\r\nb" the second line starts at 3. Taken singly,
      // the two would count a line too many.
      from = to + (text.substr(to).starts_with("\r\n") ? 2 : 1);
    }
    return reader.finish();
  } catch (const LayoutFault& fault) {
    error = fault.error;
    return std::nullopt;
  }
}

Result<Layout> load_layout(const std::string& path) {
  const auto fail = [&](const LayoutError& e) -> Result<Layout> {
    return Failure{"velmora: " + path + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.what,
                   2};
  };
  // Binary mode keeps the bytes as they are in the file, CR included. The deleter is not called
  // when fopen returned null.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return fail({1, 1, std::string("can't read the file: ") + std::strerror(errno)});
  // One byte more than allowed, so that a file over the limit shows by filling it, without asking
  // for its size first. A file of exactly 1 << 20 bytes passes.
  std::string text(max_file_size + 1, '\0');
  const std::size_t n = std::fread(text.data(), 1, text.size(), f.get());
  const int read_error = std::ferror(f.get()) ? errno : 0;
  if (read_error != 0) return fail({1, 1, std::string("can't read the file: ") + std::strerror(read_error)});
  if (n > max_file_size) return fail({1, 1, "the file is larger than 1 MB"});
  text.resize(n);
  LayoutError error;
  std::optional<Layout> layout = read_layout(text, error);
  if (!layout) return fail(error);
  return std::move(*layout);
}
