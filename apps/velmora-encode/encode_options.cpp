/*
 * Turns the command line into encoder settings in two steps. encode_line builds one table whose
 * entries write into the options, or into optionals where a value has to wait for others.
 * parse_encode_options then settles those: first the machine, since the cartridge system and the
 * count of frames from --seconds both depend on it. The help text comes from the same table,
 * filled with throwaway targets.
 */
#include "encode_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>
#include <string_view>

#include "base/command_line.h"
#include "chip/machine_option.h"

namespace {
// Seconds: digits, and a fraction after a point.
std::optional<double> seconds_value(std::string_view s) {
  const std::size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  // Without a point, npos + 1 wraps to 0 and substr would return the whole text as the fraction.
  const std::string_view fraction = point == std::string_view::npos ? "" : s.substr(point + 1);
  const auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
  // Stricter than from_chars, which would also take "1e3", "-1", "inf", ".5" and "2.". A second
  // point fails as well: "1.2.3" has the fraction "2.3", which is not all digits.
  if (whole.empty() || !digits(whole) || !digits(fraction) || (point != std::string_view::npos && fraction.empty())) {
    return std::nullopt;
  }
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The cap keeps the later product with the display rate small: ten million seconds at 60 Hz are
  // 600,000,000 frames, which a 32-bit long still holds.
  if (ec != std::errc() || end != s.data() + s.size() || v > 1e7) return std::nullopt;
  return v;
}

// Seconds for --start (a double) and --seconds (an optional one), or why they are not.
template <typename T>
command_line::Reader seconds_into(T& to) {
  // The result is the reverse of seconds_value's: nullopt means the value was taken, a string says
  // why not. The lambda keeps a reference, so the target must outlive the command line built from
  // it.
  return [&to](std::string_view v) -> std::optional<std::string> {
    const std::optional<double> s = seconds_value(v);
    if (!s) return command_line::quoted(v) + " is not seconds such as 2 or 1.5";
    to = *s;
    return std::nullopt;
  };
}

// Each option once, with where its value goes; seconds and stability are turned into settings after.
command_line::CommandLine encode_line(EncodeOptions& o, std::optional<double>& seconds,
                                      std::optional<int>& stability, std::optional<Machine>& machine,
                                      std::optional<CartSystem>& cart) {
  using namespace command_line;
  return CommandLine({
      .program = "velmora-encode",
      .usages = {"INPUT -o STREAM [options]"},
      .arguments = {{"INPUT", "input", o.input,
                     "a video file FFmpeg reads, or numbered pictures such as frames/%05d.png"}},
      .options = {
          file("--output", "STREAM", o.output,
               "the stream of frames, as velmora --record writes it; - for standard output; a name ending .rom "
               "makes a cartridge image that plays the frames on its own, as velmora-cart makes")
              .also('o')
              .always(),
          machine_option(machine,
                         "compile for another machine: a preset (" + machine_preset_names() +
                             ") and/or KEY=VALUE items, as velmora takes them; its rate is the display rate the "
                             "source is taken at; the stream names any machine but the default in its first record"),
          custom(
              "--method", "M",
              [&o](std::string_view v) -> std::optional<std::string> {
                const std::optional<Method> method = method_named(v);
                if (!method) {
                  return quoted(v) + " is none of perceived, blended, nearest, ordered, diffusion or baseline";
                }
                o.settings.method = *method;
                return std::nullopt;
              },
              "perceived (the default: best pair of colours and pattern per run as the eye blurs neighbouring "
              "pixels, with what the line above missed), blended (best pair and pattern per run by CIELAB and "
              "Oklab distance together), nearest (best pair per run by Oklab distance, each pixel the nearer), "
              "ordered (best pair for mixing, ordered dither), diffusion (the same pair, error diffusion across runs) or baseline "
              "(nearest colour per pixel by RGB, the two most frequent per run)"),
          whole("--stability", "N", 0, 1000, stability,
                "a run of 8 pixels keeps its colours until its source changed by N thousandths of Oklab distance "
                "(0 keeps nothing); 20 unless told"),
          flag("--crop", o.crop,
               "fill the picture, cutting the frame's edges; without it the whole frame shows, padded with black"),
          custom("--start", "S", seconds_into(o.start), "begin S seconds into the source (decimals allowed)"),
          whole("--frames", "N", 1, LONG_MAX, o.frames,
                "make N display frames; after the source ends its last frame stays"),
          custom("--seconds", "S", seconds_into(seconds), "make S seconds of display frames")
              .without("--frames"),
          whole("--picture-rate", "N", 1, 1000, o.picture_rate,
                "numbered pictures come N a second; 25 unless told"),
          file("--png", "F", o.png, "the last frame's picture in the chip's colours, 192 x 128"),
          file("--exact", "F", o.exact,
               "the same frames compiled to show each picture exactly, for velmora-check --exact"),
          flag("--measure", o.settings.measure,
               "at the end, on standard output, means per frame: SSIM of the luminance, also after a blur and over "
               "3 scales, deltaE 1976, CIEDE2000, also after a blur, flickering runs and bytes"),
          custom(
              "--cart", "SYSTEM",
              [&cart](std::string_view v) -> std::optional<std::string> {
                // An unknown name leaves cart empty, just as when --cart is not given; only the
                // returned reason tells the two apart.
                cart = cart_system_named(v);
                if (!cart) return quoted(v) + " is neither msx nor sg1000";
                return std::nullopt;
              },
              "the cartridge image's system, msx or sg1000 (with -o NAME.rom); unless told, the one the machine "
              "is; sg1000 alone compiles for the sg1000 machine"),
          flag("--quiet", o.quiet, "no progress"),
      },
  });
}
}  // namespace

Result<EncodeOptions> parse_encode_options(int argc, const char* const* argv) {
  EncodeOptions o;
  std::optional<double> seconds;
  std::optional<int> stability;
  std::optional<Machine> machine;
  std::optional<CartSystem> cart;
  const Result<command_line::Ask> ask = encode_line(o, seconds, stability, machine, cart).parse(argc, argv);
  if (!ask.ok()) return ask.failure();
  // Help and version return before the checks below, so they answer even beside options that don't
  // go together.
  if (*ask != command_line::Ask::run) {
    o.mode = *ask == command_line::Ask::help ? EncodeOptions::Mode::help : EncodeOptions::Mode::version;
    return o;
  }
  // The SG-1000 is one machine: --cart sg1000 alone says which.
  if (machine) {
    // An explicit --machine wins over what --cart implies; whether the two agree is left to
    // cart_system_for below.
    o.settings.machine = *machine;
  } else if (cart == CartSystem::sg1000) {
    o.settings.machine = parse_machine("sg1000").value();
  }
  // Tested once the machine is settled, so the default and the one --cart implies pass through
  // here too.
  if (const std::optional<std::string> why = machine_fault(o.settings.machine)) {
    return Failure{"velmora-encode: " + *why, 2};
  }
  // As velmora-check's --png, a picture takes a file only.
  if (o.png == "-") {
    return Failure{"velmora-encode: --png can't write to standard output, which carries the stream and the measures",
                   2};
  }
  // The case of the letters counts: film.rom makes an image, film.ROM a plain stream.
  if (o.output.ends_with(".rom")) {
    const Result<CartSystem> system = cart_system_for(o.settings.machine, cart);
    // Without --cart the machine alone decided, so the advice is about --machine. This branch must
    // come first: the next one reads *cart, which is sure to hold a value only once the empty case
    // has returned.
    if (!system.ok() && !cart) {
      return Failure{"velmora-encode: -o " + o.output + " is a cartridge image: compile for its machine with "
                     "--machine msx1-ntsc, msx1-pal or sg1000", 2};
    }
    if (!system.ok()) {
      return Failure{"velmora-encode: --cart " + std::string(cart_system_name(*cart)) + ": " + system.message(), 2};
    }
    // From here on image() is true, which is what makes encode keep the records and pack them
    // instead of writing a stream.
    o.cart = *system;
  } else if (cart) {
    // Without a cartridge image --cart would have nothing to act on, so it is refused rather than
    // ignored.
    return Failure{"velmora-encode: --cart makes a cartridge image, which needs -o NAME.rom", 2};
  }
  // Thousandths to a fraction: 20 becomes 0.02. When the option is absent the encoder's own
  // default stays.
  if (stability) o.settings.stability = static_cast<float>(*stability) / 1000.0f;
  // At 60 Hz, 1.5 seconds make 90 frames. A very short time such as 0.001 rounds to 0, which in
  // frames means "to the source's end", hence the floor of 1. The rate is the chosen machine's, so
  // this has to follow the choice above.
  if (seconds) o.frames = std::max(1L, std::lround(*seconds * o.settings.machine.refresh_hz));
  // encode asks for exact_frame() under this same condition; the two must stay in step.
  o.settings.exact = !o.exact.empty();
  return o;
}

std::string encode_help() {
  EncodeOptions o;
  std::optional<double> seconds;
  std::optional<int> stability;
  std::optional<Machine> machine;
  std::optional<CartSystem> cart;
  return encode_line(o, seconds, stability, machine, cart).help();
}
