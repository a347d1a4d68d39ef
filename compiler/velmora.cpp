/*
 * Starts the program: parses the command line, then prints the help or version text or hands the
 * options to the headless or interactive run.
 */
#include <cstdio>
#include <string>

#include "compiler/allocator.h"
#include "compiler/cli_options.h"
#include "compiler/headless.h"
#include "compiler/interactive.h"
#include "compiler/standard_streams.h"

namespace {
int run(int argc, char** argv) {
  std::string error;
  const auto options = parse_cli(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    // Status 2 marks a command line that could not be parsed; the reason goes to stderr, so stdout
    // carries none of it.
    return 2;
  }
  switch (options->mode) {
    case CliOptions::Mode::help:
      std::fputs(cli_usage, stdout);
      return 0;
    case CliOptions::Mode::version:
      std::printf("velmora %s\n", VELMORA_VERSION);
      return 0;
    case CliOptions::Mode::headless:
      return run_headless(*options);
    case CliOptions::Mode::interactive:
      break;
  }
  return run_interactive(*options);
}
}  // namespace

int main(int argc, char** argv) {
  open_standard_descriptors();
  keep_freed_memory();
  return exit_status_with_output("velmora", run(argc, argv));
}
