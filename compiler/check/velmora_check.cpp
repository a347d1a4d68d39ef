// velmora-check: runs compressed frames on an emulated Z80 with a model of the VDP's ports, and says whether they
// bring VRAM where they claim, in the cycles they claim, with writes spaced as the VDP needs. With --player it plays
// a recorded stream through the target's player instead, on an emulated machine with the VDP's frame interrupt.
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "compiler/check/behind_watch.h"
#include "compiler/check/fit_check.h"
#include "compiler/check/frame_check.h"
#include "compiler/check/input_file.h"
#include "compiler/check/player_check.h"
#include "compiler/check/ride_watch.h"
#include "compiler/check/stream_reader.h"
#include "compiler/check/vram_picture.h"
#include "compiler/command_line.h"
#include "compiler/machine_option.h"
#include "compiler/standard_streams.h"
#include "render/atomic_file.h"
#include "render/png.h"

namespace {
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

// An output that would replace the input or another output, as "--png names the frame file" or "--gif and
// --sheet name the same file".
std::optional<std::string> output_clash(const Options& o) {
  const std::pair<const char*, const std::string*> inputs[] = {
      {"the frame file", &o.file}, {"--vram-in", &o.vram_in}, {"--exact", &o.exact}};
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--vram-out", &o.vram_out}, {"--png", &o.png}, {"--gif", &o.watch.gif}, {"--sheet", &o.watch.sheet}};
  for (std::size_t k = 0; k < std::size(outputs); ++k) {
    const auto& [option, output] = outputs[k];
    if (output->empty()) continue;
    for (const auto& [input_name, input] : inputs) {
      if (!input->empty() && *input != "-" && replaces_input(*input, *output)) {
        return std::string(option) + " names " + input_name + ", " + *output + ", which it would replace";
      }
    }
    for (std::size_t j = 0; j < k; ++j) {
      const auto& [other, earlier] = outputs[j];
      if (!earlier->empty() && same_file_written(*earlier, *output)) {
        return std::string(other) + " and " + option + " name the same file, " + *output;
      }
    }
  }
  return std::nullopt;
}

// Each option once, with where its value goes; latency holds --entry-latency, which holds whatever --machine says.
command_line::CommandLine check_line(Options& o, std::optional<int>& latency) {
  using namespace command_line;
  return CommandLine({
      .program = "velmora-check",
      .usages = {"FILE [--stream [--keep-going]] [options]", "FILE --player [options]"},
      .arguments = {{"FILE", "frame file", o.file,
                     "a frame as velmora writes it (frame.dat), or with --stream or --player a stream as velmora "
                     "--record writes it; - for standard input"}},
      .options = {
          flag("--stream", o.stream,
               "FILE is a stream: its frames in turn on one video memory, each from what the one before left; "
               "it stops at the first frame that fails"),
          flag("--keep-going", o.keep_going, "with --stream: check every frame, past the first that fails"),
          flag("--player", o.player,
               "play the stream through the target's player on an emulated machine with the frame interrupt: a "
               "line per frame played and per display frame, a summary, and whether the screen's picture is the "
               "one the frames make alone")
              .without("--stream", "--player plays a stream through the player"),
          machine_option(o.machine, "the machine the frames were compiled for, as velmora --machine takes it"),
          whole("--entry-latency", "N", 0, largest_entry_latency, latency,
                "judge each frame as entered N cycles after the frame interrupt, as velmora compiled it (by "
                "default the player's worst case on the machine); it holds whatever --machine says"),
          flag("--strict", o.strict, "late colour writes fail the check too, in frames not meant to play blank"),
          flag("--fit", o.fit,
               "every frame keeps velmora --fit's rules: below the blank limit, no torn row, no late colour"),
          flag("--display-on", o.display_on,
               "the player plays every frame on the frame interrupt with the display on, none blank, as the player "
               "assembled with blank_long_frames=0 does")
              .with({"--player"}),
          file("--exact", "F", o.exact,
               "the same ride recorded without --fit, whose frames give the exact pictures that behind= counts "
               "against (by default the stream's own frames)")
              .with({"--player"}),
          file("--vram-in", "F", o.vram_in,
               "the 16,384 bytes of video memory the frames start from instead of cleared memory; - for standard "
               "input")
              .without("--player", "the player starts by clearing VRAM"),
          file("--vram-out", "F", o.vram_out, "write the video memory left at the end"),
          file("--png", "F", o.png, "write the picture left at the end, as velmora writes its VM Colour picture"),
          file("--gif", "F", o.watch.gif,
               "an animated GIF of the emulated screen as the player plays: a picture per display frame, 50 a "
               "second, looping")
              .with({"--player"}, "it shows the screen as the player plays"),
          file("--sheet", "F", o.watch.sheet,
               "a PNG of every Nth of those screens (--every) side by side, four to a row, each labelled with its "
               "number")
              .with({"--player"}, "it shows the screen as the player plays"),
          whole("--every", "N", 1, largest_every, o.watch.every, "the sheet takes every Nth screen; 50 unless told")
              .with({"--sheet"}),
          whole("--scale", "N", 1, ScreenGif::largest_scale, o.watch.scale,
                "every pixel of the GIF and the sheet N times each way")
              .with({"--gif", "--sheet"}),
      },
  });
}

std::optional<Options> parse(int argc, char** argv, std::string& error) {
  Options o;
  std::optional<int> latency;
  const std::optional<command_line::Ask> ask = check_line(o, latency).parse(argc, argv, error);
  if (!ask) return std::nullopt;
  if (*ask != command_line::Ask::run) {
    o.mode = *ask == command_line::Ask::help ? Options::Mode::help : Options::Mode::version;
    return o;
  }
  if (latency) o.machine.entry_latency = *latency;
  const auto refuse = [&](const std::string& why) {
    error = "velmora-check: " + why;
    return std::nullopt;
  };
  if (const std::optional<std::string> why = machine_fault(o.machine)) return refuse(*why);
  for (const auto& [option, output] : {std::pair{"--vram-out", &o.vram_out}, std::pair{"--png", &o.png},
                                       std::pair{"--gif", &o.watch.gif}, std::pair{"--sheet", &o.watch.sheet}}) {
    if (*output == "-") {
      return refuse(std::string(option) + " can't write to standard output, which carries the report");
    }
  }
  if (const std::optional<std::string> clash = output_clash(o)) return refuse(*clash);
  return o;
}

int fail(const std::string& message, int status = 1) {
  print_error_line("velmora-check: " + message);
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

// The failure of a stream that could not be read (exit status 2, as for any unusable input) or does not split
// into frames.
int stream_failure(const Options& options, const InputFile& input, const StreamReader& reader,
                   const std::string& error) {
  if (reader.unreadable()) return fail("can't read " + input.name() + ": " + error, 2);
  return fail(options.file + ": " + error);
}

// A regular file is read through once before anything runs, so that a broken stream is refused whole and its
// frames are known; a pipe is judged as it comes. 0, or the exit status of a failure.
int read_through(const Options& options, InputFile& input, std::size_t& frames) {
  frames = 0;
  if (!input.regular()) return 0;
  StreamReader reader(StreamReader::descriptor(input.descriptor()));
  std::string error;
  const bool whole =
      options.player ? player_takes_all(reader, error) : reader.read_to_end(error) == StreamReader::Next::end;
  if (!whole) return stream_failure(options, input, reader, error);
  frames = reader.frames();
  if (!input.rewind(error)) return fail(error, 2);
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
// frame keeps its rules. The exact pictures come from --exact, or from a second reading of the stream itself; a
// stream from a pipe without --exact is played without them, and the display frames are not measured.
int play(const Options& options, InputFile& input) {
  std::size_t frames = 0;
  if (const int failed = read_through(options, input, frames)) return failed;
  std::string error;
  RideWatch watch(options.watch);
  if (!watch.fits(frames, error)) return fail(error);
  InputFile exact_input;
  const std::string& exact_name = options.exact.empty() ? options.file : options.exact;
  const bool measured = !options.exact.empty() || input.regular();
  if (measured && !exact_input.open(exact_name, error)) return fail(error, 2);
  StreamReader exact(StreamReader::descriptor(exact_input.descriptor()));
  std::size_t played = 0;
  BehindWatch behind(exact, options.machine, played);
  const PlayerMachine::FrameEndObserver pictures = watch.observer();
  const auto observer = [&](const PlayerMachine& m) {
    if (pictures) pictures(m);
    if (measured) behind.see(m);
  };
  std::vector<std::string> fit_failures;
  const auto print = [&](std::size_t n, const PlayedFrame& f) {
    write_standard_output(played_frame_line(n, f, options.fit) + "\n");
    played = n + 1;
    if (!options.fit) return;
    for (const std::string& problem : played_fit_problems(f, options.machine)) {
      fit_failures.push_back(frame_name(n) + ": " + problem);
    }
  };
  PlayerCheck check;
  StreamReader reader(StreamReader::descriptor(input.descriptor()));
  if (!check_player(reader, options.machine, options.display_on, check, error, print, observer)) {
    flush_standard_output();
    const int failed = stream_failure(options, input, reader, error);
    // A stream from a pipe that breaks midway has played its first frames: their pictures are written too.
    if (played > 0 && !watch.write(error)) fail(error);
    return failed;
  }
  if (measured && !behind.finish(played)) return fail(exact_name + ": " + behind.error());
  for (std::size_t n = 0; n < behind.displays().size(); ++n) {
    write_standard_output(BehindWatch::line(n, behind.displays()[n]) + "\n");
  }
  write_standard_output(player_summary(check, measured ? behind.summary() : "", options.fit) + "\n");
  flush_standard_output();
  for (const std::string& problem : check.problems) fail(problem);
  const long late = check.tally.late_shown(options.fit);
  const bool late_fails = options.strict && late > 0;
  if (late_fails) fail(std::to_string(late) + " colour writes came late in frames on show");
  for (const std::string& problem : fit_failures) fail(problem);
  if (const int failed = write_outputs(options, check.run.vram, picture_bitmap(check.picture))) return failed;
  if (!watch.write(error)) return fail(error);
  return check.clean() && !late_fails && fit_failures.empty() ? 0 : 1;
}

// The frame's summary line after label, then its problems after where; whether it passed.
bool report(const Options& options, const FrameCheck& check, const std::string& label, const std::string& where) {
  write_standard_output(label + check_summary(check, options.fit) + "\n");
  for (const std::string& problem : check.problems) fail(where + problem);
  const int late = check.timing.late_shown(options.fit);
  const bool late_fails = options.strict && !check.blank && late > 0;
  if (late_fails) fail(where + std::to_string(late) + " colour writes came late");
  const std::vector<std::string> fit = options.fit
                                           ? fit_problems(check.layout.header_cycles, check.timing, options.machine)
                                           : std::vector<std::string>();
  for (const std::string& problem : fit) fail(where + problem);
  return check.clean() && !late_fails && fit.empty();
}

// Each frame of a stream in turn, from the VRAM the last one left; stops at the first that fails unless
// --keep-going.
int check_stream(const Options& options, InputFile& input, Vram& vram) {
  std::size_t frames_ahead = 0;
  if (const int failed = read_through(options, input, frames_ahead)) return failed;
  StreamReader reader(StreamReader::descriptor(input.descriptor()));
  std::string error;
  bool clean = true;
  StreamReader::Next next;
  while ((next = reader.next(error)) == StreamReader::Next::frame) {
    const std::size_t n = reader.frames() - 1;
    const std::string where = frame_name(n) + ": ";
    FrameCheck check;
    if (!check_frame(reader.frame(), vram, options.machine, check, error)) {
      return fail(options.file + ": " + where + error);
    }
    clean = report(options, check, "frame=" + std::to_string(n + 1) + " ", where) && clean;
    if (!clean && !options.keep_going) break;
  }
  if (next == StreamReader::Next::frame) {
    // The frames after the failed one are only counted.
    const std::size_t failed = reader.frames() - 1;
    next = reader.read_to_end(error);
    if (const std::size_t rest = reader.frames() - failed - 1; rest > 0) {
      fail("stopped after " + frame_name(failed) + "; --keep-going checks the " + std::to_string(rest) +
           " frames after it");
    }
  }
  flush_standard_output();
  if (next != StreamReader::Next::end) return stream_failure(options, input, reader, error);
  if (const int failed = write_outputs(options, vram, vram_picture(vram))) return failed;
  return clean ? 0 : 1;
}

// A file that fails as one frame but splits cleanly into several is most likely a stream given without --stream.
std::string stream_hint(std::span<const Byte> file) {
  StreamReader reader(StreamReader::bytes(file));
  std::string ignored;
  if (reader.read_to_end(ignored) != StreamReader::Next::end) return "";
  return " (it looks like a stream of " + std::to_string(reader.frames()) + " recorded frames: try --stream)";
}

int run_check(int argc, char** argv) {
  std::string error;
  const std::optional<Options> options = parse(argc, argv, error);
  if (!options) {
    print_error_line(error);
    return 2;
  }
  if (options->mode == Options::Mode::help) {
    Options unused;
    std::optional<int> latency;
    std::fputs(check_line(unused, latency).help().c_str(), stdout);
    return 0;
  }
  if (options->mode == Options::Mode::version) {
    std::printf("velmora-check %s\n", VELMORA_VERSION);
    return 0;
  }

  InputFile input;
  std::vector<Byte> file;
  if (options->player || options->stream) {
    if (!input.open(options->file, error)) return fail(error, 2);
    if (options->player) return play(*options, input);
  } else if (const int failed = read_bytes(options->file, largest_input, file)) {
    return failed;
  }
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
  if (options->stream) return check_stream(*options, input, vram);

  FrameCheck check;
  if (!check_frame(file, vram, options->machine, check, error)) {
    return fail(options->file + ": " + error + stream_hint(file));
  }
  const bool clean = report(*options, check, "", "");
  flush_standard_output();
  if (const int failed = write_outputs(*options, vram, vram_picture(vram))) return failed;
  return clean ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  return program_main("velmora-check", [&] {
    try {
      return run_check(argc, argv);
    } catch (const std::bad_alloc&) {
      // The emulator and the GIF writer can fail to start for want of memory.
      std::fprintf(stderr, "velmora-check: out of memory\n");
      return 1;
    }
  });
}
