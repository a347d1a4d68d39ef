// velmora-check: runs compressed frames on an emulated Z80 with a model of the VDP's ports, and says whether they
// bring VRAM where they claim, in the cycles they claim, with writes spaced as the VDP needs. With --player it plays
// a recorded stream through the target's player instead, on an emulated machine with the VDP's frame interrupt, or
// runs a cartridge image on the machine it names.
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/standard_streams.h"
#include "check_inputs.h"
#include "check_options.h"
#include "check_outputs.h"
#include "frame_mode.h"
#include "image_mode.h"
#include "player_mode.h"
#include "stream_mode.h"

namespace {
// --stream and --player, on the machine the stream or the image names.
int check_recorded(const Options& asked) {
  InputFile input;
  if (const Result<void> opened = input.open(asked.file); !opened.ok()) return fail(opened.message(), 2);
  if (asked.player) {
    const Result<std::optional<std::vector<Byte>>> image = read_image(asked, input);
    if (!image.ok()) return fail(image.failure());
    if (*image) return play_image_file(asked, **image);
  }
  StreamReader reader(StreamReader::descriptor(input.descriptor()));
  const Result<Options> options = with_stream_machine(asked, input, reader);
  if (!options.ok()) return fail(options.failure());
  if (options->player) return play_stream(*options, input, reader);
  Vram vram;
  if (const Result<void> started = starting_vram(*options, vram); !started.ok()) return fail(started.failure());
  return check_stream(*options, input, reader, vram);
}

int run_check(int argc, char** argv) {
  const Result<Options> options = parse_options(argc, argv);
  if (!options.ok()) {
    print_error_line(options.message());
    return options.failure().status;
  }
  if (options->mode == Options::Mode::help) {
    std::fputs(options_help().c_str(), stdout);
    return 0;
  }
  if (options->mode == Options::Mode::version) {
    std::printf("velmora-check %s\n", VELMORA_VERSION);
    return 0;
  }

  if (options->player || options->stream) return check_recorded(*options);
  const Result<std::vector<Byte>> file = read_input(options->file, largest_input);
  if (!file.ok()) return fail(file.failure());
  Vram vram;
  if (const Result<void> started = starting_vram(*options, vram); !started.ok()) return fail(started.failure());
  return check_frame_file(*options, *file, vram);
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
