/*
 * Turns the encoder's command line into an EncodeOptions, or into a one-line reason for refusing
 * it. A single pass over the arguments deals with help, version, the input and the flags first,
 * then takes the next argument as the value of whatever option is left. Checks that need more than
 * one option, such as the required files, the machine's soundness and the length in frames, wait
 * until the pass is over, so options may come in any order.
 */
#include "compiler/encode/encode_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>
#include <set>
#include <string_view>

#include "compiler/whole_number.h"

// The ranges and defaults told here are plain text. The limits are repeated in the parser below,
// as 0 to 1000 for --stability, so a change to one has to be made in both places.
const char* const encode_usage =
    "usage: velmora-encode INPUT -o STREAM [options]\n"
    "  INPUT            a video file FFmpeg reads, or numbered pictures such as frames/%05d.png\n"
    "  -o, --output F   the stream of frames, as velmora --record writes it; - for standard output\n"
    "  --machine DESC   compile for another machine: a preset (4mhz-50hz, 3.58mhz-60hz, 3.58mhz-50hz,\n"
    "                   3.58mhz-60hz-m1, 3.58mhz-50hz-m1) and/or KEY=VALUE items, as velmora takes them;\n"
    "                   its rate is the display rate the source is taken at\n"
    "  --method M       blended (the default: best pair of colours and pattern per run by CIELAB and\n"
    "                   Oklab distance together), nearest (best pair per run by Oklab distance, each pixel\n"
    "                   the nearer), ordered (best pair for mixing, ordered dither), diffusion (the same\n"
    "                   pair, error diffusion across runs) or baseline (nearest colour per pixel by RGB,\n"
    "                   the two most frequent per run)\n"
    "  --stability N    a run of 8 pixels keeps its colours until its source changed by N thousandths of\n"
    "                   Oklab distance (0 to 1000; 20 unless told; 0 keeps nothing)\n"
    "  --crop           fill the picture, cutting the frame's edges; without it the whole frame shows,\n"
    "                   padded with black\n"
    "  --start S        begin S seconds into the source (decimals allowed)\n"
    "  --frames N       make N display frames; after the source ends its last frame stays\n"
    "  --seconds S      make S seconds of display frames\n"
    "  --picture-rate N numbered pictures come N a second (25 unless told)\n"
    "  --png F          the last frame's picture in the chip's colours, 192 x 128\n"
    "  --exact F        the same frames compiled to show each picture exactly, for velmora-check --exact\n"
    "  --measure        at the end, on standard output: mean SSIM of the luminance, mean deltaE,\n"
    "                   flickering runs and bytes per frame\n"
    "  --quiet          no progress\n"
    "       velmora-encode --help | --version\n";

namespace {
// Seconds: digits, and a fraction after a point.
std::optional<double> seconds_value(std::string_view s) {
  // Without a point, find gives npos and substr takes the whole string, so "2" is all whole part.
  const std::size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : s.substr(point + 1);
  const auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
  // The digits test passes an empty string, so empty parts are refused separately: "", ".5" and
  // "2." all fail here. It also keeps out forms that from_chars would take, such as "-1", "1e3"
  // and "inf".
  if (whole.empty() || !digits(whole) || !digits(fraction) || (point != std::string_view::npos && fraction.empty())) {
    return std::nullopt;
  }
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v > 1e7) return std::nullopt;
  return v;
}
}  // namespace

// Returns nothing with error set on a refusal. When the mode is help or version, the other fields
// may be incomplete and must not be relied on.
std::optional<EncodeOptions> parse_encode_options(int argc, const char* const* argv, std::string& error) {
  EncodeOptions o;
  std::set<std::string_view> given;
  std::optional<double> seconds;
  const auto fail = [&](const std::string& why) {
    error = "velmora-encode: " + why;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Acts at its place in the line: no input or output is needed, but a fault in an earlier
    // argument is reported first, and straight after an option that takes a value it is read as
    // that value.
    if (arg == "--help") {
      o.mode = EncodeOptions::Mode::help;
      return o;
    }
    if (arg == "--version") {
      o.mode = EncodeOptions::Mode::version;
      return o;
    }
    // Renamed before the duplicate check, so that -o and --output together count as the same
    // option given twice.
    if (arg == "-o") arg = "--output";
    // A lone "-" is too short to be an option and is taken as the input name.
    if (arg.size() > 1 && arg[0] == '-') {
      if (!given.insert(arg).second) return fail(std::string(arg) + " given twice");
    } else {
      if (!o.input.empty()) return fail("one input only, not also \"" + std::string(arg) + "\"");
      o.input = arg;
      continue;
    }
    // These take no value, so they must be handled before the next argument is consumed.
    static const std::set<std::string_view> flags = {"--crop", "--measure", "--quiet"};
    if (flags.contains(arg)) {
      (arg == "--crop" ? o.crop : arg == "--measure" ? o.settings.measure : o.quiet) = true;
      continue;
    }
    if (i + 1 >= argc) {
      // Consulted when an option comes last, to tell a missing value from an unknown name. A new
      // option with a value belongs here as well as in the chain below, or it would be called
      // unknown when it ends the line.
      static const std::set<std::string_view> valued = {"--output", "--machine", "--method", "--stability",
                                                        "--start",  "--frames",  "--seconds", "--picture-rate",
                                                        "--png",    "--exact"};
      return fail(valued.contains(arg) ? std::string(arg) + " needs a value"
                                       : "unknown option \"" + std::string(arg) + "\" (try --help)");
    }
    // The value is taken whatever it looks like, even with a leading dash, which lets "-" reach
    // --output.
    const std::string_view v = argv[++i];
    // Sets error itself on a bad number, so callers just return nothing instead of going through
    // fail.
    const auto whole = [&](long low, long high) -> std::optional<long> {
      const auto n = whole_number(v, low, high);
      if (!n) {
        error = "velmora-encode: " + std::string(arg) + " needs a whole number from " + std::to_string(low) +
                " to " + std::to_string(high) + ", not \"" + std::string(v) + "\"";
      }
      return n;
    };
    const auto file = [&](std::string& to) {
      if (v.empty()) error = "velmora-encode: " + std::string(arg) + " needs a file name";
      to = v;
      return !v.empty();
    };
    if (arg == "--output" || arg == "--png" || arg == "--exact") {
      if (!file(arg == "--output" ? o.output : arg == "--png" ? o.png : o.exact)) return std::nullopt;
      // As velmora-check's --png, a picture takes a file only.
      if (arg == "--png" && v == "-") {
        return fail("--png can't write to standard output, which carries the stream and the measures");
      }
    } else if (arg == "--machine") {
      const std::optional<Machine> machine = parse_machine(v, error);
      // The message is built from parse_machine's reason before fail overwrites error with it.
      if (!machine) return fail("--machine: " + error);
      o.settings.machine = *machine;
    } else if (arg == "--method") {
      const std::optional<Method> method = method_named(v);
      if (!method) {
        return fail("--method is blended, nearest, ordered, diffusion or baseline, not \"" + std::string(v) + "\"");
      }
      o.settings.method = *method;
    } else if (arg == "--stability") {
      const auto n = whole(0, 1000);
      if (!n) return std::nullopt;
      // The option counts thousandths: 20 becomes a distance of 0.02.
      o.settings.stability = static_cast<float>(*n) / 1000.0f;
    } else if (arg == "--frames") {
      const auto n = whole(1, LONG_MAX / 2);
      if (!n) return std::nullopt;
      o.frames = *n;
    } else if (arg == "--picture-rate") {
      const auto n = whole(1, 1000);
      if (!n) return std::nullopt;
      o.picture_rate = static_cast<int>(*n);
    } else if (arg == "--start" || arg == "--seconds") {
      // --start goes straight into the options, while --seconds is held back until the display
      // rate is settled.
      const std::optional<double> s = seconds_value(v);
      if (!s) return fail(std::string(arg) + " needs seconds such as 2 or 1.5, not \"" + std::string(v) + "\"");
      (arg == "--start" ? o.start : seconds.emplace()) = *s;
    } else {
      return fail("unknown option \"" + std::string(arg) + "\" (try --help)");
    }
  }
  if (o.input.empty()) return fail("no input given (try --help)");
  if (o.output.empty()) return fail("no output given: -o STREAM (try --help)");
  // Checked once the whole line is read, and before refresh_hz is used below.
  if (const std::optional<std::string> why = machine_fault(o.settings.machine)) return fail(*why);
  if (seconds) {
    // --frames accepts nothing below 1, so a positive count here tells that it was given.
    if (o.frames > 0) return fail("--frames and --seconds exclude each other");
    // Done after the loop because --machine may follow --seconds. At 50 Hz, 1.5 seconds make 75
    // frames; 0.001 seconds round to 0 and are raised to 1.
    o.frames = std::max(1L, std::lround(*seconds * o.settings.machine.refresh_hz));
  }
  // Follows from the file name alone, so the setting can't disagree with whether there is a file
  // to write.
  o.settings.exact = !o.exact.empty();
  return o;
}
