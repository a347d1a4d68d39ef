/*
 * Turns the command line into a CliOptions or a one-line error. parse_cli walks the arguments once
 * from left to right; an option with a value fetches it through a local helper that moves the walk
 * on, then checks and stores it. Rules that tie options together wait until the walk is over, so
 * the order in which the options were typed does not matter to them. --help and --version end the
 * walk at once and skip those rules.
 */
#include "compiler/cli_options.h"

#include <climits>
#include <string_view>

#include "compiler/whole_number.h"

// A const at namespace scope is private to its file by default; the extern declaration in the
// included header is what lets other files link to it. The figures and preset names are typed out
// by hand, so they must be kept in step with the code that defines them.
const char* const cli_usage =
    "usage: velmora                    the interactive tool: five windows, keys in \"VM Main\"\n"
    "       velmora --headless [options]\n"
    "  --keys STRING   keys typed into the main window, one character each; \\e is Escape, \\\\ a backslash\n"
    "  --frames N      stop after N frames\n"
    "  --out DIR       after the last frame write main.png bw.png bw_x4.png colour.png colour_x4.png into DIR\n"
    "  --every N       with --out: the pictures of frames 1, N+1, 2N+1 ... as main-00001.png ... colour_x4-00001.png,\n"
    "                  main-00002.png ..., numbered without gaps\n"
    "  --trace         per frame: frame=N train=P,Q,DIR,STEP ahead=\"TEXT\" bytes=LEN cycles=T [WARNING] [ERROR]\n"
    "  --record FILE   every frame's compressed data as a stream: per frame a 2-byte length, then the frame;\n"
    "                  - for standard output (the text lines then go to standard error)\n"
    "  --stats         the compressor's statistics line after every frame\n"
    "       velmora [--headless [options]] --layout FILE   the railway of a layout file\n"
    "       velmora [--layout FILE] --print-layout          write the layout as a layout file\n"
    "  --machine DESC  (with or without --headless) compile for another machine: a preset (4mhz-50hz,\n"
    "                  3.58mhz-60hz, 3.58mhz-50hz, 3.58mhz-60hz-m1, 3.58mhz-50hz-m1) and/or KEY=VALUE items,\n"
    "                  comma-separated: data, control (ports), clock (Hz), rate (Hz), lines, free (lines\n"
    "                  undrawn), latency (cycles), m1 (wait cycles on each opcode fetch), line (cycles a line)\n"
    "  --entry-latency N  (with or without --headless) compile for code entered N cycles after the frame\n"
    "                  interrupt; by default the player's worst case on the machine (86; 96 with m1=1)\n"
    "  --quiet         (with or without --headless) no start-up listing of the routes, no lines from the\n"
    "                  digit keys, no progress\n"
    "  --fit           (with or without --headless) every frame keeps within its display frame, none torn:\n"
    "                  what does not fit is written by the next frames, rows from the top down\n"
    "  --threads N     (with or without --headless) a headless run renders each frame on a second thread while\n"
    "                  the one before it is compressed, with the same outputs; 1 keeps it to one thread. By\n"
    "                  default two where the machine has two cores or more; more than two work as two. The\n"
    "                  interactive tool keeps to one\n"
    "       velmora --help | --version\n";

namespace {
std::optional<std::string> unescape_keys(std::string_view s, std::string& error) {
  std::string keys;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      keys += s[i];
      continue;
    }
    // A backslash at the very end has no partner; the zero stands in for it, matches neither
    // escape and so ends in the error below.
    const char next = i + 1 < s.size() ? s[i + 1] : '\0';
    if (next == 'e') keys += '\x1b';
    else if (next == '\\') keys += '\\';
    else {
      error = "velmora: --keys: unknown escape in \"" + std::string(s) + "\" (use \\e or \\\\)";
      return std::nullopt;
    }
    // Steps onto the escaped character, and the loop's own increment then steps past it; without
    // this the e of \e would also be typed as a key.
    ++i;
  }
  return keys;
}

// A bound on the value only: a frame has two stages to run side by side, so more threads work as two.
constexpr long max_threads = 1024;

// At least 1, at most what a long holds.
std::optional<long> parse_count(std::string_view s) { return whole_number(s, 1, LONG_MAX); }
}  // namespace

// An option given twice keeps its last value: --frames 5 --frames 9 stops after 9. The walk starts
// at 1 because argv[0] is the program's name.
std::optional<CliOptions> parse_cli(int argc, const char* const* argv, std::string& error) {
  CliOptions o;
  bool headless_only = false;    // an option that needs --headless was given
  std::optional<int> latency;    // --entry-latency holds whatever --machine says
  bool print_layout = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument whatever it looks like, so --keys --headless types the text
    // --headless and does not switch the mode. It advances i, so it must be called once per
    // option; arg still views the option's own name for use in messages.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        error = "velmora: " + std::string(arg) + " needs a value";
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    // Returns before the checks after the loop, so --trace --help shows the help although --trace
    // lacks --headless. A bad option to the left of it has already failed.
    if (arg == "--help") {
      o.mode = CliOptions::Mode::help;
      return o;
    } else if (arg == "--version") {
      o.mode = CliOptions::Mode::version;
      return o;
    } else if (arg == "--headless") {
      o.mode = CliOptions::Mode::headless;
    } else if (arg == "--keys") {
      const auto v = value();
      if (!v) return std::nullopt;
      auto keys = unescape_keys(*v, error);
      if (!keys) return std::nullopt;
      o.keys = *keys;
      headless_only = true;
    } else if (arg == "--frames" || arg == "--every") {
      const auto v = value();
      if (!v) return std::nullopt;
      // Zero is refused because CliOptions uses 0 for an option that was not given: no frame
      // limit, or no numbered pictures.
      const auto n = parse_count(*v);
      if (!n) {
        error = "velmora: " + std::string(arg) + " needs a whole number of at least 1, not \"" + std::string(*v) +
                "\"";
        return std::nullopt;
      }
      (arg == "--frames" ? o.frames : o.every) = *n;
      headless_only = true;
    } else if (arg == "--machine") {
      const auto v = value();
      if (!v) return std::nullopt;
      const std::optional<Machine> machine = parse_machine(*v, error);
      if (!machine) {
        // On failure error already holds parse_machine's reason, which is kept behind the option's
        // name.
        error = "velmora: --machine: " + error;
        return std::nullopt;
      }
      o.machine = *machine;
      // The assignment above replaced the whole machine, entry latency included. With
      // --entry-latency 40 --machine 4mhz-50hz the 40 is put back here; in the other order the
      // branch below sets it on the finished machine.
      if (latency) o.machine.entry_latency = *latency;

    } else if (arg == "--entry-latency") {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto n = whole_number(*v, 0, largest_entry_latency);
      if (!n) {
        error = "velmora: --entry-latency needs a whole number of cycles from 0 to " +
                std::to_string(largest_entry_latency) + ", not \"" + std::string(*v) + "\"";
        return std::nullopt;
      }
      latency = static_cast<int>(*n);
      o.machine.entry_latency = *latency;
    } else if (arg == "--threads") {
      const auto v = value();
      if (!v) return std::nullopt;
      // The upper bound also keeps the value well inside an int for the cast below.
      const auto n = whole_number(*v, 1, max_threads);
      if (!n) {
        error = "velmora: --threads needs a whole number from 1 to " + std::to_string(max_threads) + ", not \"" +
                std::string(*v) + "\"";
        return std::nullopt;
      }
      o.threads = static_cast<int>(*n);
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "--fit") {
      o.fit = true;
    } else if (arg == "--trace" || arg == "--stats") {
      (arg == "--trace" ? o.trace : o.stats) = true;
      headless_only = true;
    } else if (arg == "--record") {
      const auto v = value();
      if (!v) return std::nullopt;
      // An empty name would read as no recording at all, so the option would be silently ignored;
      // --out and --layout refuse an empty value for the same reason.
      if (v->empty()) {
        error = "velmora: --record needs a file name";
        return std::nullopt;
      }
      o.record = std::string(*v);
      headless_only = true;
    } else if (arg == "--out") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "velmora: --out needs a folder";
        return std::nullopt;
      }
      o.out_dir = std::string(*v);
      headless_only = true;
    } else if (arg == "--layout") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "velmora: --layout needs a file name";
        return std::nullopt;
      }
      o.layout = std::string(*v);
    } else if (arg == "--print-layout") {
      // Only noted here: the mode is set after the loop, when it is known whether --headless was
      // also given.
      print_layout = true;
    } else {
      error = "velmora: unknown option \"" + std::string(arg) + "\" (try --help)";
      return std::nullopt;
    }
  }
  // Checked once the machine and the entry latency are both final, as either option may change the
  // result of the other.
  if (const std::optional<std::string> why = machine_fault(o.machine)) {
    error = "velmora: " + *why;
    return std::nullopt;
  }
  // Tested after the loop so that --keys q --headless is as good as --headless --keys q.
  // --machine, --entry-latency, --threads, --quiet, --fit and --layout do not set the flag and
  // pass in interactive mode too.
  if (headless_only && o.mode != CliOptions::Mode::headless) {
    error = "velmora: --keys, --frames, --out, --every, --trace, --record and --stats go with --headless";
    return std::nullopt;
  }
  if (o.every > 0 && o.out_dir.empty()) {
    error = "velmora: --every goes with --out";
    return std::nullopt;
  }
  if (print_layout) {
    // The mode is still interactive here unless --headless changed it, so this refuses --headless
    // together with --print-layout.
    if (o.mode != CliOptions::Mode::interactive) {
      error = "velmora: --print-layout goes with --layout only";
      return std::nullopt;
    }
    o.mode = CliOptions::Mode::print_layout;
  }
  return o;
}
