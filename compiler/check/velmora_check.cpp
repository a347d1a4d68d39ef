// velmora-check: runs compressed frames on an emulated Z80 with a model of the VDP's ports, and says whether they
// bring VRAM where they claim, in the cycles they claim, with writes spaced as the VDP needs. With --player it plays
// a recorded stream through the target's player instead, on an emulated machine with the VDP's frame interrupt.
#include <cstdio>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "compiler/check/behind_watch.h"
#include "compiler/check/fit_check.h"
#include "compiler/check/frame_check.h"
#include "compiler/check/input_file.h"
#include "compiler/check/player_check.h"
#include "compiler/check/ride_watch.h"
#include "compiler/check/vram_picture.h"
#include "compiler/standard_streams.h"
#include "compiler/whole_number.h"
#include "render/atomic_file.h"
#include "render/png.h"

namespace {
const char* const usage =
    "usage: velmora-check FILE [--stream [--keep-going]] [--machine DESC] [--entry-latency N] [--strict] [--fit]\n"
    "                      [--vram-in F] [--vram-out F] [--png F]\n"
    "       velmora-check FILE --player [--machine DESC] [--display-on] [--strict] [--fit] [--exact F]\n"
    "                     [--vram-out F] [--png F] [--gif F] [--sheet F [--every N]] [--scale N]\n"
    "  --fit     every frame keeps velmora --fit's rules: below the blank limit, no torn row, no late colour\n"
    "  --exact F with --player: the same ride recorded without --fit, whose frames give the exact pictures that\n"
    "            behind= counts against (by default the stream's own frames)\n"
    "       velmora-check --help | --version\n";

struct Options {
  enum class Mode { check, help, version } mode = Mode::check;
  std::string file;
  bool stream = false;
  bool player = false;
  bool strict = false;      // late colour writes in frames shown with the display on fail the check too
  bool display_on = false;  // the player plays every frame on the frame interrupt, none blank
  bool fit = false;         // every frame keeps the rules of velmora --fit too
  std::string exact;        // with --player: the stream whose frames give the exact pictures; empty: the played one
  Machine machine;  // as velmora's --machine, with --entry-latency holding whatever it says
  bool keep_going = false;  // a stream goes on past its first failed frame
  std::string vram_in, vram_out, png;
  WatchOptions watch;  // --gif, --sheet, --every, --scale
};

constexpr int largest_every = 1000000;

std::optional<Options> parse(int argc, char** argv, std::string& error) {
  Options o;
  std::optional<int> latency;
  bool scaled = false, every = false;
  std::set<std::string> seen;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    std::string* value = nullptr;
    if (arg == "--help" || arg == "--version") {
      o.mode = arg == "--help" ? Options::Mode::help : Options::Mode::version;
      return o;
    }
    // Taking the last of two silently would hide a typing slip in a long command.
    if (arg.starts_with("--") && !seen.insert(arg).second) {
      error = arg + " is given twice";
      return std::nullopt;
    }
    if (arg == "--stream") {
      o.stream = true;
      continue;
    }
    if (arg == "--player") {
      o.player = true;
      continue;
    }
    if (arg == "--strict" || arg == "--display-on" || arg == "--fit") {
      (arg == "--strict" ? o.strict : arg == "--fit" ? o.fit : o.display_on) = true;
      continue;
    }
    if (arg == "--entry-latency") {
      const std::optional<int> n = k + 1 < argc ? whole_number(argv[k + 1], 0, largest_entry_latency) : std::nullopt;
      if (!n) {
        error = "--entry-latency needs a whole number of cycles from 0 to " + std::to_string(largest_entry_latency);
        return std::nullopt;
      }
      latency = *n;
      o.machine.entry_latency = *n;
      ++k;
      continue;
    }
    if (arg == "--machine") {
      const std::optional<Machine> machine = k + 1 < argc ? parse_machine(argv[k + 1], error) : std::nullopt;
      if (!machine) {
        error = "--machine: " + (k + 1 < argc ? error : std::string("needs a preset or KEY=VALUE items"));
        return std::nullopt;
      }
      o.machine = *machine;
      if (latency) o.machine.entry_latency = *latency;
      ++k;
      continue;
    }
    if (arg == "--keep-going") {
      o.keep_going = true;
      continue;
    }
    if (arg == "--scale" || arg == "--every") {
      const bool scale = arg == "--scale";
      const int high = scale ? ScreenGif::largest_scale : largest_every;
      const std::optional<int> n = k + 1 < argc ? whole_number(argv[k + 1], 1, high) : std::nullopt;
      if (!n) {
        error = arg + " needs a whole number from 1 to " + std::to_string(high);
        return std::nullopt;
      }
      (scale ? o.watch.scale : o.watch.every) = *n;
      (scale ? scaled : every) = true;
      ++k;
      continue;
    }
    if (arg == "--gif") value = &o.watch.gif;
    if (arg == "--sheet") value = &o.watch.sheet;
    if (arg == "--vram-in") value = &o.vram_in;
    if (arg == "--vram-out") value = &o.vram_out;
    if (arg == "--png") value = &o.png;
    if (arg == "--exact") value = &o.exact;
    if (value) {
      if (k + 1 >= argc || argv[k + 1][0] == '\0') {
        error = arg + " needs a file name";
        return std::nullopt;
      }
      *value = argv[++k];
      if (*value == "-" && value != &o.vram_in && value != &o.exact) {
        error = arg + " can't write to standard output, which carries the report";
        return std::nullopt;
      }
    } else if (arg.starts_with("-") && arg != "-") {
      error = "unknown option " + arg;
      return std::nullopt;
    } else if (o.file.empty()) {
      o.file = arg;
    } else {
      error = "more than one frame file: " + arg;
      return std::nullopt;
    }
  }
  if (o.file.empty()) {
    error = "no frame file given";
    return std::nullopt;
  }
  if (o.stream && o.player) {
    error = "--stream and --player exclude each other: --player plays a stream through the player";
    return std::nullopt;
  }
  if (o.player && !o.vram_in.empty()) {
    error = "--vram-in does not go with --player: the player starts by clearing VRAM";
    return std::nullopt;
  }
  if (const std::optional<std::string> why = machine_fault(o.machine)) {
    error = *why;
    return std::nullopt;
  }
  if (!o.player && (o.display_on || !o.exact.empty())) {
    error = std::string(o.display_on ? "--display-on" : "--exact") + " goes with --player";
    return std::nullopt;
  }
  if (!o.player && !(o.watch.gif.empty() && o.watch.sheet.empty())) {
    error = "--gif and --sheet go with --player: they show the screen as the player plays";
    return std::nullopt;
  }
  if (every && o.watch.sheet.empty()) {
    error = "--every goes with --sheet";
    return std::nullopt;
  }
  if (scaled && o.watch.gif.empty() && o.watch.sheet.empty()) {
    error = "--scale goes with --gif or --sheet";
    return std::nullopt;
  }
  return o;
}

int fail(const std::string& message, int status = 1) {
  std::fprintf(stderr, "velmora-check: %s\n", message.c_str());
  return status;
}

// 0 with the input's bytes, or the exit status of a failure: 2 for a file that can't be read as one, 1 for one
// too large.
int read_bytes(const std::string& path, std::size_t limit, std::vector<Byte>& bytes) {
  std::string error;
  switch (read_input(path, limit, bytes, error)) {
    case InputRead::read: return 0;
    case InputRead::unusable: return fail(error, 2);
    case InputRead::too_large: return fail(error);
  }
  return fail(error);
}

// Writes what --vram-out and --png ask for; 0, or the exit status of a failure.
int write_outputs(const Options& options, const Vram& vram, const Bitmap& picture) {
  std::string error;
  if (!options.vram_out.empty() && !write_output_file(options.vram_out, vram, error)) {
    return fail("can't write " + options.vram_out + ": " + error);
  }
  if (!options.png.empty() && !write_png(picture, options.png, error)) {
    return fail("can't write " + options.png + ": " + error);
  }
  return 0;
}

// Why the frame played breaks the rules of --fit: those of its code, and it must be back before the next frame
// interrupt.
std::vector<std::string> played_fit_problems(const PlayedFrame& f, const Machine& target) {
  std::vector<std::string> problems = fit_problems(f.header_cycles, f.timing, target);
  if (f.timing.crowded()) problems.push_back(std::to_string(f.timing.crowded_writes) + " crowded writes");
  if (f.overrun) problems.push_back("the next frame interrupt came before the code returned");
  return problems;
}

// One line per frame played, one per display frame, a summary, then what went wrong. Overruns are reported, not
// failed: a frame that builds much of the picture may take several display frames, and the player keeps the next
// one in step. Crowded writes fail (the VDP loses them); late colour writes fail with --strict; with --fit every
// frame keeps its rules.
int play(const Options& options, std::span<const Byte> stream) {
  std::string error;
  std::vector<Byte> exact_file;
  if (!options.exact.empty()) {
    if (const int failed = read_bytes(options.exact, largest_input, exact_file)) return failed;
  }
  std::vector<std::span<const Byte>> exact;
  if (!split_stream(options.exact.empty() ? stream : std::span<const Byte>(exact_file), exact, error)) {
    return fail((options.exact.empty() ? options.file : options.exact) + ": " + error);
  }
  PlayerCheck check;
  BehindWatch behind(exact, options.machine, check.run.frames);
  RideWatch watch(options.watch);
  const PlayerMachine::FrameEndObserver pictures = watch.observer();
  const auto observer = [&](const PlayerMachine& m) {
    if (pictures) pictures(m);
    behind.see(m);
  };
  if (!check_player(stream, options.machine, options.display_on, check, error, observer)) {
    return fail(options.file + ": " + error);
  }
  if (exact.size() != check.run.frames.size()) {
    return fail(options.exact + " holds " + std::to_string(exact.size()) + " frames, " + options.file + " " +
                std::to_string(check.run.frames.size()));
  }
  if (!behind.error().empty()) return fail(options.exact + ": " + behind.error());
  for (std::size_t n = 0; n < check.run.frames.size(); ++n) {
    std::printf("%s\n", played_frame_line(n, check.run.frames[n]).c_str());
  }
  for (std::size_t n = 0; n < behind.displays().size(); ++n) {
    std::printf("%s\n", BehindWatch::line(n, behind.displays()[n]).c_str());
  }
  std::printf("%s\n", player_summary(check, behind.summary()).c_str());
  flush_standard_output();
  for (const std::string& problem : check.problems) fail(problem);
  long late = 0;
  for (const PlayedFrame& f : check.run.frames) late += f.timing.late_colour_writes;
  const bool late_fails = options.strict && late > 0;
  if (late_fails) fail(std::to_string(late) + " colour writes came late in frames on show");
  bool fit_fails = false;
  for (std::size_t n = 0; options.fit && n < check.run.frames.size(); ++n) {
    for (const std::string& problem : played_fit_problems(check.run.frames[n], options.machine)) {
      fail(frame_name(n) + ": " + problem);
      fit_fails = true;
    }
  }
  if (const int failed = write_outputs(options, check.run.vram, picture_bitmap(check.picture))) return failed;
  if (!watch.write(error)) return fail(error);
  return check.clean() && !late_fails && !fit_fails ? 0 : 1;
}

// A file that fails as one frame but splits cleanly into several is most likely a stream given without --stream.
std::string stream_hint(const Options& options, std::span<const Byte> file) {
  if (options.stream) return "";
  std::vector<std::span<const Byte>> frames;
  std::string ignored;
  if (!split_stream(file, frames, ignored) || frames.empty()) return "";
  return " (it looks like a stream of " + std::to_string(frames.size()) + " recorded frames: try --stream)";
}

int run_check(int argc, char** argv) {
  std::string error;
  const std::optional<Options> options = parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "velmora-check: %s\n", error.c_str());
    return 2;
  }
  if (options->mode == Options::Mode::help) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (options->mode == Options::Mode::version) {
    std::printf("velmora-check %s\n", VELMORA_VERSION);
    return 0;
  }

  std::vector<Byte> file;
  if (const int failed = read_bytes(options->file, largest_input, file)) return failed;
  if (options->player) return play(*options, file);
  Vram vram{};
  if (!options->vram_in.empty()) {
    std::vector<Byte> in;
    if (const int failed = read_bytes(options->vram_in, vram.size(), in)) return failed;
    if (in.size() != vram.size()) {
      return fail(options->vram_in + " holds " + std::to_string(in.size()) + " bytes, not the " +
                  std::to_string(vram.size()) + " of VRAM");
    }
    std::copy(in.begin(), in.end(), vram.begin());
  }
  fill_solid_patterns(vram);

  std::vector<std::span<const Byte>> frames{std::span<const Byte>(file)};
  if (options->stream && !split_stream(file, frames, error)) return fail(options->file + ": " + error);

  bool clean = true;
  for (std::size_t n = 0; n < frames.size(); ++n) {
    const std::string where = options->stream ? frame_name(n) + ": " : "";
    FrameCheck check;
    if (!check_frame(frames[n], vram, options->machine, check, error)) {
      return fail(options->file + ": " + where + error + stream_hint(*options, file));
    }
    std::printf("%s%s\n", options->stream ? ("frame=" + std::to_string(n + 1) + " ").c_str() : "",
                check_summary(check).c_str());
    for (const std::string& problem : check.problems) fail(where + problem);
    const bool late_fails = options->strict && !check.blank && check.timing.late_colour_writes > 0;
    if (late_fails) fail(where + std::to_string(check.timing.late_colour_writes) + " colour writes came late");
    const std::vector<std::string> fit =
        options->fit ? fit_problems(check.layout.header_cycles, check.timing, options->machine)
                     : std::vector<std::string>();
    for (const std::string& problem : fit) fail(where + problem);
    clean = clean && check.clean() && !late_fails && fit.empty();
    if (!clean && !options->keep_going && n + 1 < frames.size()) {
      fail("stopped after " + frame_name(n) + "; --keep-going checks the " +
           std::to_string(frames.size() - n - 1) + " frames after it");
      break;
    }
  }
  flush_standard_output();

  if (const int failed = write_outputs(*options, vram, vram_picture(vram))) return failed;
  return clean ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  open_standard_descriptors();
  int status;
  try {
    status = run_check(argc, argv);
  } catch (const std::bad_alloc&) {
    // The emulator and the GIF writer can fail to start for want of memory.
    std::fprintf(stderr, "velmora-check: out of memory\n");
    status = 1;
  }
  return exit_status_with_output("velmora-check", status);
}
