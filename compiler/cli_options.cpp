#include "compiler/cli_options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

const char* const cli_usage =
    "usage: velmora                    the interactive tool: five windows, keys in \"VM Main\"\n"
    "       velmora --headless [options]\n"
    "  --keys STRING   keys typed into the main window, one character each; \\e is Escape, \\\\ a backslash\n"
    "  --frames N      stop after N frames\n"
    "  --out DIR       after the last frame write main.png bw.png bw_x4.png colour.png colour_x4.png into DIR\n"
    "  --trace         per frame: frame=N train=P,Q,DIR,STEP ahead=\"TEXT\" bytes=LEN cycles=T [WARNING] [ERROR]\n"
    "  --record FILE   every frame's compressed data as a stream: per frame a 2-byte length, then the frame\n"
    "  --stats         the compressor's statistics line after every frame\n"
    "       velmora [--headless [options]] --layout FILE   the railway of a layout file\n"
    "       velmora [--layout FILE] --print-layout          write the layout as a layout file\n"
    "       velmora --help | --version\n";

namespace {
std::optional<std::string> unescape_keys(std::string_view s, std::string& error) {
  std::string keys;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      keys += s[i];
      continue;
    }
    const char next = i + 1 < s.size() ? s[i + 1] : '\0';
    if (next == 'e') keys += '\x1b';
    else if (next == '\\') keys += '\\';
    else {
      error = "velmora: --keys: unknown escape in \"" + std::string(s) + "\" (use \\e or \\\\)";
      return std::nullopt;
    }
    ++i;
  }
  return keys;
}

std::optional<long> parse_count(std::string_view s) {
  if (s.empty() || s.size() > 12) return std::nullopt;
  long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1) return std::nullopt;
  return n;
}
}  // namespace

std::optional<CliOptions> parse_cli(int argc, const char* const* argv, std::string& error) {
  CliOptions o;
  bool headless_only = false;  // an option that needs --headless was given
  bool print_layout = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        error = "velmora: " + std::string(arg) + " needs a value";
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    if (arg == "--help") {
      o.mode = CliOptions::Mode::help;
      return o;
    } else if (arg == "--version") {
      o.mode = CliOptions::Mode::version;
      return o;
    } else if (arg == "--headless") {
      o.mode = CliOptions::Mode::headless;
    } else if (arg == "--keys") {
      const auto v = value();
      if (!v) return std::nullopt;
      auto keys = unescape_keys(*v, error);
      if (!keys) return std::nullopt;
      o.keys = *keys;
      headless_only = true;
    } else if (arg == "--frames") {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto n = parse_count(*v);
      if (!n) {
        error = "velmora: --frames needs a whole number of at least 1, not \"" + std::string(*v) + "\"";
        return std::nullopt;
      }
      o.frames = *n;
      headless_only = true;
    } else if (arg == "--trace" || arg == "--stats") {
      (arg == "--trace" ? o.trace : o.stats) = true;
      headless_only = true;
    } else if (arg == "--record") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "velmora: --record needs a file name";
        return std::nullopt;
      }
      o.record = std::string(*v);
      headless_only = true;
    } else if (arg == "--out") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "velmora: --out needs a folder";
        return std::nullopt;
      }
      o.out_dir = std::string(*v);
      headless_only = true;
    } else if (arg == "--layout") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "velmora: --layout needs a file name";
        return std::nullopt;
      }
      o.layout = std::string(*v);
    } else if (arg == "--print-layout") {
      print_layout = true;
    } else {
      error = "velmora: unknown option \"" + std::string(arg) + "\" (try --help)";
      return std::nullopt;
    }
  }
  if (headless_only && o.mode != CliOptions::Mode::headless) {
    error = "velmora: --keys, --frames, --out, --trace, --record and --stats go with --headless";
    return std::nullopt;
  }
  if (print_layout) {
    if (o.mode != CliOptions::Mode::interactive) {
      error = "velmora: --print-layout goes with --layout only";
      return std::nullopt;
    }
    o.mode = CliOptions::Mode::print_layout;
  }
  return o;
}
