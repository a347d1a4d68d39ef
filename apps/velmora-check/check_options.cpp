/*
 * Declares velmora-check's options and turns argv into an Options that is ready to use. check_line
 * ties each option to the field it fills and to the options it needs or excludes; parse_options
 * runs it, and options_help prints from it. After parsing, the machine is settled from the
 * default, --machine and --entry-latency, and then the machine and the output names are checked.
 * What the stream says about its machine is not known yet, so with_stream_machine may replace the
 * machine later.
 */
#include "check_options.h"

#include "base/command_line.h"
#include "check_outputs.h"
#include "chip/machine_option.h"
#include "chip/timings.h"
#include "emulator/player_gif.h"

namespace {
// The upper end of --every's range. At 50 display frames a second, 1000000 of them last 20000
// seconds, more than five and a half hours, so the limit leaves room for long rides.
constexpr int largest_every = 1000000;
// The upper end of --screen-after's range. The value is a long, and 100000000 fits even where a
// long has 32 bits.
constexpr long largest_screen_after = 100000000;

// Each option once, with where its value goes; --entry-latency holds whatever --machine says.
command_line::CommandLine check_line(Options& o) {
  using namespace command_line;
  // The entries refer to fields of o, so the Options must outlive the returned object. An option
  // that isn't given leaves its field at the default from the struct. The asked_ fields are
  // optionals for that reason: later code has to tell a value that was given from one that was
  // filled in. The rules attached with with and without cover pairs of options; the rules that
  // compare file names are in output_fault.
  return CommandLine({
      .program = "velmora-check",
      .usages = {"FILE [--stream [--keep-going]] [options]", "FILE --player [options]"},
      .arguments = {{"FILE", "frame file", o.file,
                     "a frame as velmora writes it (frame.dat), or with --stream or --player a stream as velmora "
                     "--record writes it, or with --player a cartridge image, known by its descriptor; - for "
                     "standard input"}},
      .options = {
          flag("--stream", o.stream,
               "FILE is a stream: its frames in turn on one video memory, each from what the one before left; "
               "it stops at the first frame that fails"),
          flag("--keep-going", o.keep_going, "with --stream: check every frame, past the first that fails"),
          flag("--player", o.player,
               "play the stream through the target's player on an emulated machine with the frame interrupt: a "
               "line per frame played and per display frame, a summary, and whether the screen's picture is the "
               "one the frames make alone; a cartridge image runs itself, from its start-up, on the machine it "
               "names")
              .without("--stream", "--player plays a stream through the player"),
          machine_option(o.asked_machine,
                         "the machine the frames were compiled for, as velmora --machine takes it; a stream that "
                         "names its machine is checked on that one, and a different DESC is refused"),
          whole("--entry-latency", "N", 0, largest_entry_latency, o.asked_latency,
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
          file("--screen", "F", o.watch.screen,
               "a PNG of the emulated screen, 256 x 192 in the VDP's colours, at the first frame interrupt after "
               "the player came for record K (--screen-after)")
              .with({"--player"}, "it shows the screen as the player plays"),
          whole("--screen-after", "K", 1, largest_screen_after, o.watch.screen_after,
                "the record whose coming --screen waits for; 1 unless told")
              .with({"--screen"}),
          whole("--scale", "N", 1, ScreenGif::largest_scale, o.watch.scale,
                "every pixel of the GIF and the sheet N times each way")
              .with({"--gif", "--sheet"}),
      },
  });
}
}  // namespace

Result<Options> parse_options(int argc, char** argv) {
  Options o;
  const Result<command_line::Ask> ask = check_line(o).parse(argc, argv);
  if (!ask.ok()) return ask.failure();
  // Help and version return here with the machine unsettled and the outputs unchecked, so a caller
  // has to look at mode before it uses the other fields.
  if (*ask != command_line::Ask::run) {
    o.mode = *ask == command_line::Ask::help ? Options::Mode::help : Options::Mode::version;
    return o;
  }
  // asked_machine is kept beside machine, because with_stream_machine refuses a stream for another
  // machine just when one was asked for, and not when the default was taken.
  o.machine = o.asked_machine.value_or(default_machine);
  // The test is for presence and not for a non-zero number: --entry-latency 0 is in range and
  // replaces the machine's own figure with 0.
  if (o.asked_latency) o.machine.entry_latency = *o.asked_latency;
  const auto refuse = [](const std::string& why) -> Result<Options> { return Failure{"velmora-check: " + why, 2}; };
  // Comes after the latency is set, since the fault is judged on the machine and the latency
  // together.
  if (const std::optional<std::string> why = machine_fault(o.machine)) return refuse(*why);
  if (const std::optional<std::string> why = output_fault(o)) return refuse(*why);
  return o;
}

std::string options_help() {
  // The declaration needs fields to refer to; nothing is parsed into this object, and it just has
  // to last until the help text is built.
  Options unused;
  return check_line(unused).help();
}
