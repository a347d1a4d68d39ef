/*
 * Turns the command line of velmora-cart into a CartOptions, or into a one-line failure with exit
 * status 2. One declaration of the arguments and options, cart_line, serves both parsing and the
 * help text, so the two can't drift apart. Its entries refer to fields of the CartOptions passed
 * in, and parsing fills those fields directly. parse_cart_options then makes the checks that
 * involve the meaning of a value or two options together.
 */
#include "cart_options.h"

#include "base/command_line.h"

namespace {
command_line::CommandLine cart_line(CartOptions& o) {
  using namespace command_line;
  return CommandLine({
      .program = "velmora-cart",
      .usages = {"STREAM -o IMAGE [options]"},
      .arguments = {{"STREAM", "stream", o.input,
                     "the frames as velmora --record or velmora-encode writes them, compiled for the cartridge's "
                     "machine (--machine msx1-ntsc, msx1-pal or sg1000); - for standard input"}},
      .options = {
          file("--output", "IMAGE", o.output, "the cartridge image, a ROM file that plays the stream on its own")
              .also('o')
              .always(),
          custom(
              "--system", "S",
              [&o](std::string_view v) -> std::optional<std::string> {
                // The lookup gives an empty optional for an unknown word, and the returned text is
                // what makes the parser refuse the option. An empty system left by an absent
                // option means something else: the stream's machine decides.
                o.request.system = cart_system_named(v);
                if (!o.request.system) return quoted(v) + " is neither msx nor sg1000";
                return std::nullopt;
              },
              "msx or sg1000; unless told, the one the stream's machine is"),
          custom(
              "--mapper", "M",
              [&o](std::string_view v) -> std::optional<std::string> {
                o.request.mapper = cart_mapper_named(v);
                if (!o.request.mapper) return quoted(v) + " is neither ascii8 nor ascii16";
                return std::nullopt;
              },
              "an MSX cartridge's mapper, ascii8 or ascii16; unless told, the smaller that holds the stream"),
          flag("--loop", o.request.loop, "start again after the last frame, rather than keep its picture"),
      },
  });
}
}  // namespace

Result<CartOptions> parse_cart_options(int argc, const char* const* argv) {
  CartOptions o;
  // The command line object refers to o, so o has to live until parse has returned.
  const Result<command_line::Ask> ask = cart_line(o).parse(argc, argv);
  if (!ask.ok()) return ask.failure();
  // Help and version leave before the checks below, so those can't refuse a request that packs
  // nothing.
  if (*ask != command_line::Ask::run) {
    o.mode = *ask == command_line::Ask::help ? CartOptions::Mode::help : CartOptions::Mode::version;
    return o;
  }
  if (o.output == "-") {
    return Failure{"velmora-cart: -o can't write to standard output, which carries the summary", 2};
  }
  // This compares what was told, not what the stream turns out to be: with --system absent the
  // system is still open here, and the mapper goes on in the request.
  if (o.request.system == CartSystem::sg1000 && o.request.mapper) {
    return Failure{"velmora-cart: --mapper is for MSX cartridges; an SG-1000 cartridge has none", 2};
  }
  return o;
}

std::string cart_help() {
  CartOptions o;
  return cart_line(o).help();
}
