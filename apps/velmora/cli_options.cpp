/*
 * Turns argv into a CliOptions and builds the help text, both from one option table. velmora_line
 * ties the options to the fields of a CliOptions and an Asked, so parsing fills those two objects
 * directly. parse_cli then does what the table can't: it lays the entry latency over the machine,
 * checks the combined machine and picks the mode. Nothing is printed here; a bad command line goes
 * back to the caller as a Failure.
 */
#include "cli_options.h"

#include <climits>
#include <string_view>

#include "base/command_line.h"
#include "chip/machine_option.h"

namespace {
// Returns nullopt on success and the error message otherwise. The three characters q\e, for
// example, become two: q and 0x1b. After an error keys still holds what was decoded before the bad
// escape, so it is usable only on success.
std::optional<std::string> unescape_keys(std::string_view s, std::string& keys) {
  keys.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      keys += s[i];
      continue;
    }
    // A backslash at the very end gives '\0' here, which matches neither escape and is therefore
    // refused.
    const char next = i + 1 < s.size() ? s[i + 1] : '\0';
    if (next == 'e') keys += '\x1b';
    else if (next == '\\') keys += '\\';
    else return "unknown escape in " + command_line::quoted(s) + " (use \\e or \\\\)";
    // Steps over the character behind the backslash; without this \e would also add a plain e.
    ++i;
  }
  return std::nullopt;
}

// A bound on the value only: a frame has two stages to run side by side, so more threads work as two.
constexpr long max_threads = 1024;

// What the command line says beside CliOptions.
struct Asked {
  bool headless = false;
  bool print_layout = false;
  // Optional because 0 is a valid latency and must differ from an option that was not given.
  std::optional<int> latency;  // holds whatever --machine says
};

// The parsed values land in o and a, so both must outlive the returned object: the --keys lambda,
// for one, keeps a reference to o.
command_line::CommandLine velmora_line(CliOptions& o, Asked& a) {
  using namespace command_line;
  // Shared by the options that apply only to a headless run; --every requires --out as well.
  const std::vector<std::string> headless = {"--headless"};
  return CommandLine({
      .program = "velmora",
      .usages = {"[options]", "--headless [--keys STRING] [--frames N] [--out DIR [--every N]] [options]",
                 "[--layout FILE] --print-layout"},
      .arguments = {},
      .options = {
          flag("--headless", a.headless,
               "the frame loop without a display, its keys from --keys; without it the interactive tool: five "
               "windows, keys in \"VM Main\""),
          custom("--keys", "STRING", [&o](std::string_view v) { return unescape_keys(v, o.keys); },
                 "keys typed into the main window, one character each; \\e is Escape, \\\\ a backslash")
              .with(headless),
          whole("--frames", "N", 1, LONG_MAX, o.frames,
                "stop after N frames; without it the run ends when its keys are used up")
              .with(headless),
          folder("--out", "DIR", o.out_dir,
                 "after the last frame write main.png bw.png bw_x4.png colour.png colour_x4.png into DIR")
              .with(headless),
          whole("--every", "N", 1, LONG_MAX, o.every,
                "the pictures of frames 1, N+1, 2N+1 ... instead, as main-00001.png ... colour_x4-00001.png, "
                "main-00002.png ..., numbered without gaps")
              .with(headless)
              .with({"--out"}),
          flag("--trace", o.trace,
               "per frame on standard output: frame=N train=P,Q,DIR,STEP ahead=\"TEXT\" bytes=LEN cycles=T "
               "late=L [BLANK] [WARNING] [ERROR]")
              .with(headless),
          file("--record", "FILE", o.record,
               "every frame's compressed data as a stream: per frame a 2-byte length, then the frame; - for "
               "standard output (the text lines then go to standard error)")
              .with(headless),
          flag("--stats", o.stats, "the compressor's statistics line after every frame").with(headless),
          file("--layout", "FILE", o.layout, "the railway of a layout file instead of the built-in one"),
          flag("--print-layout", a.print_layout, "write the layout as a layout file on standard output")
              .without("--headless"),
          machine_option(
              o.machine,
              "compile for another machine: a preset (" + machine_preset_names() +
                  ") and/or KEY=VALUE items, comma-separated: data, control (ports), clock (Hz), rate (Hz), lines, "
                  "free (lines undrawn), latency (cycles), m1 (wait cycles on each opcode fetch), line (cycles a "
                  "line); --record names any machine but the default in the stream's first record"),
          whole("--entry-latency", "N", 0, largest_entry_latency, a.latency,
                "compile for code entered N cycles after the frame interrupt; by default the player's worst "
                "case on the machine (86; 96 with m1=1); it holds whatever --machine says"),
          flag("--quiet", o.quiet, "no start-up listing of the routes, no lines from the digit keys, no progress"),
          flag("--fit", o.fit,
               "every frame keeps within its display frame, none torn: what does not fit is written by the next "
               "frames, rows from the top down"),
          whole("--threads", "N", 1, max_threads, o.threads,
                "a headless run renders each frame on a second thread while the one before it is compressed, "
                "with the same outputs; 1 keeps it to one thread. By default two where the machine has two cores "
                "or more; more than two work as two. The interactive tool keeps to one"),
      },
  });
}
}  // namespace

Result<CliOptions> parse_cli(int argc, const char* const* argv) {
  CliOptions o;
  Asked a;
  const Result<command_line::Ask> ask = velmora_line(o, a).parse(argc, argv);
  if (!ask.ok()) return ask.failure();
  // Help and version leave here, before machine_fault runs and before a mode is chosen from the
  // flags.
  if (*ask != command_line::Ask::run) {
    o.mode = *ask == command_line::Ask::help ? CliOptions::Mode::help : CliOptions::Mode::version;
    return o;
  }
  // Applied once the whole line is parsed, so --entry-latency 90 wins whether it stands before or
  // after --machine.
  if (a.latency) o.machine.entry_latency = *a.latency;
  // Has to follow the override above, so that the machine is judged with the latency it will
  // really use.
  if (const std::optional<std::string> why = machine_fault(o.machine)) return Failure{"velmora: " + *why, 2};
  // The layout flag is tested first and so takes precedence over headless; with neither flag the
  // mode is interactive.
  o.mode = a.print_layout ? CliOptions::Mode::print_layout
           : a.headless   ? CliOptions::Mode::headless
                          : CliOptions::Mode::interactive;
  return o;
}

// Builds the same table as parse_cli, so help and parser cannot drift apart. Nothing is parsed: o
// and a only give the options something to bind to.
std::string cli_help() {
  CliOptions o;
  Asked a;
  return velmora_line(o, a).help();
}
