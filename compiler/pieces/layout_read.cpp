// Reading a layout file: every line checked as it comes, then the train's and the walk's starts against the
// track. The first fault ends the reading with its line and column.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "compiler/pieces/buildings.h"
#include "compiler/pieces/layout_file.h"
#include "compiler/pieces/layout_words.h"
#include "compiler/pieces/terrain.h"
#include "compiler/pieces/track.h"

namespace {

// Limits that keep the scene's lookup table, the route walk's depth and the models within reason.
constexpr int max_coordinate = 500;  // p and q from -500 to 500
// Counts placed hexes of every kind, so a run of 300 straights uses up 300; it is also the longest
// run one line may ask for.
constexpr int max_cells = 1000;
constexpr int max_height = 100;             // terrain heights and summit offsets within +-100
constexpr int max_station = 7;              // the roofs come in eight colours
constexpr int max_colour = 255;             // palette indices; peaks use three from theirs, mesas four
constexpr std::size_t max_file_size = 1 << 20;// far beyond any railway, short of a mistaken file

// Thrown only inside the reader, caught by read_layout.
struct Fault {
  LayoutError error;
};

// A word as a message shows it: bytes other than printable ASCII escaped, long words cut short.
std::string shown(std::string_view word) {
  constexpr std::size_t max_shown = 24;
  std::string s;
  for (std::size_t i = 0; i < word.size() && i < max_shown; ++i) {
    // Unsigned, so that byte 0xE9 is shown as \xE9 and not as a sign-extended int.
    const auto c = static_cast<unsigned char>(word[i]);
    // The quote and the backslash are escaped too, so a quoted word in a message has one clear
    // end. A tab becomes \x09: four characters and the closing NUL fill hex.
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    } else {
      s += static_cast<char>(c);
    }
  }
  if (word.size() > max_shown) s += "...";
  return s;
}

std::string quoted(std::string_view word) { return "\"" + shown(word) + "\""; }

// The text is a view into the file's text, which must outlive the Word; columns count bytes from
// 1.
struct Word {
  std::string_view text;
  int column;
};

// The words of one line, its comment cut off, taken one by one.
class Line {
 public:
  // Splits at blanks after cutting the comment. "train 0 5 # x" gives words at columns 1, 7 and 9
  // and end_column 11, where a missing value is reported. A carriage return counts as a blank, so
  // files with CRLF line ends read the same.
  Line(std::string_view text, int number_) : number(number_) {
    text = text.substr(0, text.find('#'));
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    for (std::size_t i = 0; i < text.size();) {
      if (blank(text[i])) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < text.size() && !blank(text[j])) ++j;
      words.push_back({text.substr(i, j - i), static_cast<int>(i) + 1});
      i = j;
    }
    end_column = static_cast<int>(text.size()) + 1;
  }

  bool empty() const { return words.empty(); }

  // Being noreturn, it lets outline and piece_reader end in a call to it without returning a
  // value.
  [[noreturn]] void fail(int column, std::string what) const { throw Fault{{number, column, std::move(what)}}; }

  // The name serves the message only. The reference stays valid because words doesn't grow after
  // the constructor.
  const Word& next(std::string_view name) {
    if (taken == words.size()) fail(end_column, "missing " + std::string(name));
    return words[taken++];
  }

  // The digits are checked first because from_chars stops at the first character it can't use and
  // would take "12x" as 12. A lone "-" and "+5" are refused as well. A number too long even for
  // long long sets ec and is reported as out of range, like a value beyond lo or hi.
  int whole(std::string_view name, int lo, int hi) {
    const Word& w = next(name);
    const std::string range = " (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    const std::string_view digits = w.text.substr(w.text.starts_with('-') ? 1 : 0);
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
      fail(w.column, "bad number " + quoted(w.text) + " for " + std::string(name) + ": a whole number" + range);
    long long value = 0;
    const auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), value);
    if (ec != std::errc() || value < lo || value > hi)
      fail(w.column, std::string(name) + " " + shown(w.text) + " is out of range" + range);
    return static_cast<int>(value);
  }

  // Takes "5" and "-0.25" but not ".5", "5." or "1e3": digits are needed before the point, and
  // after it if there is one. This check also keeps out "nan", which would pass both range
  // comparisons below.
  double decimal(std::string_view name, int lo, int hi) {
    const Word& w = next(name);
    const std::string range = " (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    const std::string_view s = w.text.substr(w.text.starts_with('-') ? 1 : 0);
    const std::size_t point = s.find('.');
    const auto digits = [](std::string_view d) {
      return !d.empty() && std::ranges::all_of(d, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(s.substr(0, point)) || (point != std::string_view::npos && !digits(s.substr(point + 1))))
      fail(w.column, "bad number " + quoted(w.text) + " for " + std::string(name) + ": a decimal number" + range);
    double value = 0;
    const auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), value);
    if (ec != std::errc() || value < lo || value > hi)
      fail(w.column, std::string(name) + " " + shown(w.text) + " is out of range" + range);
    return value;
  }

  // The letter's position in direction_letters is the HexDir value, so the two must keep the same
  // order. The size test refuses words such as "AB", which find could match as a substring.
  HexDir direction(std::string_view name) {
    const Word& w = next(name);
    const std::size_t d = direction_letters.find(w.text);
    if (w.text.size() != 1 || d == std::string_view::npos)
      fail(w.column, "bad direction " + quoted(w.text) + " for " + std::string(name) + ": one of A B C D E F");
    return static_cast<HexDir>(d);
  }

  // An unknown name fails with the list of all known ones, separated by spaces.
  const Outline& outline(std::string_view name) {
    const Word& w = next(name);
    for (const NamedOutline& o : named_outlines()) {
      if (o.name == w.text) return o.outline;
    }
    std::string known;
    for (const NamedOutline& o : named_outlines()) known += (known.empty() ? "" : " ") + std::string(o.name);
    fail(w.column, "unknown outline " + quoted(w.text) + " for " + std::string(name) + ": one of " + known);
  }

  // The column of the word taken last.
  int column() const { return words[taken - 1].column; }

  // Must be called once all of the line's values are taken and before the line has any effect; put
  // and once do so.
  void end() const {
    if (taken < words.size())
      fail(words[taken].column, "unexpected " + quoted(words[taken].text) + " after the line's last value");
  }

  const int number;

 private:
  std::vector<Word> words;
  std::size_t taken = 0;
  int end_column = 1;
};

// Keeps the column of p, so that a check made after later words were taken can still point at the
// cell.
struct Cell {
  int p, q;
  int column;  // of p on its line
};

// Where a train or walk line stood, for faults found only in finish, when the Line itself is gone.
struct Start {
  int line = 0;  // 0: no such line
  int column = 0;
};

// Builds the layout from read_line calls in file order, then one call of finish. Entry i of lines
// belongs to entry i of layout.hexs, and cells maps a position to that same i; put keeps the three
// in step.
class LayoutReader {
 public:
  void read_line(Line& line) {
    const Word& word = line.next("a piece");
    if (word.text == word_train) {
      const Cell c = cell(line);
      const HexDir d = line.direction("the train's direction");
      const int steps = line.whole("the train's step", 0, 31);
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
    // The word is looked up before the cell is read, so an unknown piece is reported as such even
    // when the values after it are bad too.
    const PieceReader read_piece = piece_reader(line, word);
    const Cell c = cell(line);
    const int rot = line.whole("turn", 0, 5);
    // The piece's own values are read while the argument is evaluated, before put starts, so put's
    // check for surplus words sees the whole line.
    put(line, read_piece(line), c, rot);
  }

  // The starts are checked here and not in read_line because the track under them may come later
  // in the file. A layout without track needs no train line, and its starts are not checked. The
  // layout is moved out, so the reader is spent afterwards.
  Layout finish() {
    const auto track = std::ranges::find_if(layout.hexs, [](const auto& hex) { return has_any_rail(*hex); });
    if (track != layout.hexs.end()) {
      // The position of the first hex with a rail gives its line, which is where the missing train
      // is reported.
      if (train.line == 0)
        throw Fault{{lines[static_cast<std::size_t>(track - layout.hexs.begin())], 1,
                     "the layout has track but no train line (\"train P Q DIRECTION STEP\")"}};
      on_track(train, layout.train.p, layout.train.q, layout.train.hexdir, "train");
      if (walk.line != 0) on_track(walk, layout.walk.p, layout.walk.q, layout.walk.hexdir, "walk");
    }
    // Without a walk line the walk starts where the train does, in the same direction.
    if (walk.line == 0) layout.walk = {layout.train.p, layout.train.q, layout.train.hexdir};
    return std::move(layout);
  }

 private:
  static Cell cell(Line& line) {
    const int p = line.whole("p", -max_coordinate, max_coordinate);
    // Taken between the two reads, as column() speaks of the word taken last.
    const int column = line.column();
    const int q = line.whole("q", -max_coordinate, max_coordinate);
    return {p, q, column};
  }

  // Refuses a second train or walk line. Line numbers start at 1, so a start.line of 0 can mean
  // that none has been seen.
  void once(Line& line, Start& start, const Cell& c) {
    line.end();
    if (start.line != 0) line.fail(1, "a second such line (the first is line " + std::to_string(start.line) + ")");
    start = {line.number, c.column};
  }

  using PieceReader = std::function<std::unique_ptr<Hex>(Line&)>;

  // What reads the piece's own values after its cell and turn.
  static PieceReader piece_reader(Line& line, const Word& word) {
    for (const PlainPiece& plain : plain_pieces()) {
      // Plain pieces have no values of their own, so the reader ignores the line and just makes
      // the piece.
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

  // Values are read in separate statements because C++ leaves the order of evaluating a call's
  // arguments open; only the last may be read inside the call. The other readers keep to this too.
  static std::unique_ptr<Hex> read_lake(Line& line) {
    const Outline& outline = line.outline("the lake");
    const double level = line.decimal("the water level", -max_height, max_height);
    return std::make_unique<Lake>(outline, level, line.whole("colour", 0, max_colour));
  }

  static std::unique_ptr<Hex> read_peak(Line& line) {
    const int p = line.whole("the summit's p", -max_height, max_height);
    const int q = line.whole("the summit's q", -max_height, max_height);
    const int z = line.whole("the summit's height", -max_height, max_height);
    const Outline& outline = line.outline("the peak's foot");
    // The highest colour is 253, so the three indices used end at 255; for a mesa it is 252, with
    // four.
    return std::make_unique<Peak>(p, q, z, outline, line.whole("colour", 0, max_colour - 2));
  }

  static std::unique_ptr<Hex> read_mesa(Line& line) {
    const double z = line.decimal("the mesa's height", -max_height, max_height);
    const Outline& top = line.outline("the mesa's top");
    const Outline& foot = line.outline("the mesa's foot");
    // Tested before the colour is read, while column() still points at the foot's name.
    if (foot.n() > top.n()) line.fail(line.column(), "the mesa's foot has more points than its top");
    return std::make_unique<Mesa>(z, top, foot, line.whole("colour", 0, max_colour - 3));
  }

  // A run is straight and starts inside the grid, so checking its far end covers every cell. Four
  // straights along +p from p = 498 end at 498 + 3 = 501 and are refused before any is placed.
  void read_run(Line& line, const Run& run) {
    const Cell c = cell(line);
    const int n = line.whole("the number of straights", 1, max_cells);
    const int p_end = c.p + (n - 1) * run.dp;
    const int q_end = c.q + (n - 1) * run.dq;
    if (std::max(std::abs(p_end), std::abs(q_end)) > max_coordinate)
      line.fail(line.column(), "the run ends at (" + std::to_string(p_end) + ", " + std::to_string(q_end) +
                                   "), beyond the grid (" + std::to_string(-max_coordinate) + " to " +
                                   std::to_string(max_coordinate) + ")");
    for (int i = 0; i < n; ++i) {
      // Each straight carries the column of the run's p, so a clash anywhere along the run is
      // reported there.
      put(line, std::make_unique<Track_AD>(), {c.p + i * run.dp, c.q + i * run.dq, c.column}, run.rot);
    }
  }

  // Every hex goes through here, whether from a piece line or a run. The index stored in cells is
  // the size of hexs before the hex is added, which is the place it then takes. For a used cell,
  // the stored index leads to the line of the earlier hex.
  void put(Line& line, std::unique_ptr<Hex> hex, const Cell& c, int rot) {
    line.end();
    const auto [used, fresh] = cells.try_emplace({c.p, c.q}, layout.hexs.size());
    if (!fresh)
      line.fail(c.column, "cell (" + std::to_string(c.p) + ", " + std::to_string(c.q) + ") is already used on line " +
                              std::to_string(lines[used->second]));
    // Tested before adding: the 1000th hex is accepted and the 1001st fails.
    if (lines.size() == max_cells) line.fail(c.column, "more than " + std::to_string(max_cells) + " cells");
    lines.push_back(line.number);
    layout.put(std::move(hex), c.p, c.q, rot);
  }

  // The start's cell must hold a hex, and has_rail must accept that hex with the direction of
  // travel d.
  void on_track(const Start& start, int p, int q, HexDir d, const char* what) {
    const auto at = cells.find({p, q});
    if (at == cells.end() || !has_rail(*layout.hexs[at->second], d))
      throw Fault{{start.line, start.column,
                   std::string(what) + " start (" + std::to_string(p) + ", " + std::to_string(q) + ") travelling " +
                       direction_letters[d] + " is not on track"}};
  }

  Layout layout;
  std::vector<int> lines;                            // the line of each placed hex
  std::map<std::pair<int, int>, std::size_t> cells;  // the placed hex of each cell used
  Start train;
  Start walk;
};

}  // namespace

// Faults thrown at any depth end here: error is set and no layout is returned. On success error is
// left as it was. Text with no pieces gives a layout without hexes, not an error.
std::optional<Layout> read_layout(std::string_view text, LayoutError& error) {
  LayoutReader reader;
  try {
    int number = 0;
    // A text ending in a newline gives one more, empty line, which is skipped. The last line sets
    // from to size + 1, which ends the loop.
    for (std::size_t from = 0; from <= text.size();) {
      std::size_t to = text.find('\n', from);
      if (to == std::string_view::npos) to = text.size();
      Line line(text.substr(from, to - from), ++number);
      if (!line.empty()) reader.read_line(line);
      from = to + 1;
    }
    return reader.finish();
  } catch (const Fault& fault) {
    error = fault.error;
    return std::nullopt;
  }
}

// Faults of the file itself are reported at 1:1, so that every message has the same
// path:line:column form.
std::optional<Layout> load_layout(const std::string& path, std::string& message) {
  const auto fail = [&](const LayoutError& e) {
    message = "velmora: " + path + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.what;
    return std::nullopt;
  };
  // Closes the file on every return; a null pointer is not passed to fclose.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return fail({1, 1, std::string("can't read the file: ") + std::strerror(errno)});
  // One byte more than the limit, so that a file that is too large shows as n > max_file_size
  // without asking for its size.
  std::string text(max_file_size + 1, '\0');
  const std::size_t n = std::fread(text.data(), 1, text.size(), f.get());
  // errno is saved at once, before another call can change it. On Linux a directory can be opened
  // for reading and fails only at this point.
  const int read_error = std::ferror(f.get()) ? errno : 0;
  if (read_error != 0) return fail({1, 1, std::string("can't read the file: ") + std::strerror(read_error)});
  if (n > max_file_size) return fail({1, 1, "the file is larger than 1 MB"});
  // Drops the unused NUL bytes, which would otherwise be read as part of the last line.
  text.resize(n);
  LayoutError error;
  auto layout = read_layout(text, error);
  if (!layout) return fail(error);
  return layout;
}
