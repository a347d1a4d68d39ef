#include <cstdio>
#include <string>

#include "compiler/allocator.h"
#include "compiler/cli_options.h"
#include "compiler/headless.h"
#include "compiler/interactive.h"

int main(int argc, char** argv) {
  keep_freed_memory();
  std::string error;
  const auto options = parse_cli(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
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
