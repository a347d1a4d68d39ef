#pragma once
#include <optional>
#include <string>

#include "base/result.h"
#include "chip/machine.h"
#include "emulator/ride_watch.h"

// What velmora-check was asked to do.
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
  std::optional<Machine> asked_machine;  // --machine as given
  std::optional<int> asked_latency;      // --entry-latency as given
  bool keep_going = false;  // a stream goes on past its first failed frame
  std::string vram_in, vram_out, png;
  WatchOptions watch;  // --gif, --sheet, --every, --scale
};

// The options of the command line, or the one line that refuses it, with exit status 2.
Result<Options> parse_options(int argc, char** argv);
// What --help prints: every option, from the same declarations that parse them.
std::string options_help();
