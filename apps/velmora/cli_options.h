#pragma once
#include <optional>
#include <string>

#include "base/result.h"
#include "chip/machine.h"

// What the command line asks for.
struct CliOptions {
  enum class Mode { interactive, headless, help, version, print_layout } mode = Mode::interactive;
  std::string layout;    // the layout file; empty: the built-in layout
  std::string keys;      // keys typed into the main window, escapes resolved
  long frames = 0;       // 0: no frame limit
  std::string out_dir;   // where the five pictures go after the last frame; empty: nowhere
  long every = 0;        // >0: the five pictures of frames 1, 1 + every, ... numbered from 1 into out_dir instead
  bool trace = false;    // a line per frame: train, report, compressed size and cycles
  std::string record;    // every frame's compressed data as one stream file; empty: none
  bool stats = false;    // the compressor's stats line after every frame
  Machine machine;       // the target the frames are compiled for, entry latency included
  bool quiet = false;    // no start-up listing, no lines from the digit keys, no progress
  bool fit = false;      // the compressor's --fit mode (compress_fit.h)
  int threads = 0;       // threads of a headless run; 0: two where the machine has two cores or more, else one
};

// Parses argv: the options, or on a bad option or value the one-line message, with exit status 2.
Result<CliOptions> parse_cli(int argc, const char* const* argv);

// --help: every option.
std::string cli_help();
