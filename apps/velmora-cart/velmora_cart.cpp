/*
 * Packs a recorded stream into a cartridge image and prints a one-line summary of it. Control goes
 * from main through run, which parses the options and answers help and version itself, to pack,
 * which reads, checks, packs and writes in that order. Exit status 2 means a refused command line
 * or input that is no usable stream, and 1 means that packing or writing failed.
 */
#include <cstdio>
#include <string>

#include "base/atomic_file.h"
#include "base/standard_streams.h"
#include "cart/cart_image.h"
#include "cart_options.h"
#include "emulator/input_file.h"

namespace {
constexpr const char* program = "velmora-cart";

int fail(const std::string& why, int status) {
  print_error_line(std::string(program) + ": " + why);
  return status;
}

int pack(const CartOptions& o) {
  // Tested before anything is read or written, because input and output may be the same file under
  // two names. Standard input has no file to replace.
  if (o.input != "-" && replaces_input(o.input, o.output)) {
    return fail("-o names the input, " + o.output + ", which it would replace", 2);
  }
  const Result<std::vector<Byte>> bytes = read_input(o.input, largest_input);
  if (!bytes.ok()) return fail(bytes.message(), bytes.failure().status);
  // The optional that comes back is filled once a descriptor is found, even if its Result is a
  // failure, so a damaged image is refused here too rather than being read as a stream.
  if (read_cart_descriptor(*bytes)) {
    return fail(o.input + " is a cartridge image already: give velmora-cart the stream it was made from", 2);
  }
  const Result<CartStream> stream = read_cart_stream(*bytes);
  if (!stream.ok()) return fail(o.input + ": " + stream.message(), 2);
  const Result<std::vector<Byte>> image = pack_cartridge(*stream, o.request);
  if (!image.ok()) return fail(o.input + ": " + image.message(), 1);
  if (const Result<void> written = write_output_file(o.output, *image); !written.ok()) {
    return fail("can't write " + o.output + ": " + written.message(), 1);
  }
  // The summary is read back from the packed bytes, so it tells what the image holds, including
  // what the request left open. Taking the value unchecked relies on pack_cartridge having put a
  // valid descriptor in.
  const CartDescriptor d = read_cart_descriptor(*image)->value();
  write_standard_output(o.output + ": " + cart_summary(d, image->size()) + "\n");
  return 0;
}

int run(int argc, char** argv) {
  const Result<CartOptions> options = parse_cart_options(argc, argv);
  if (!options.ok()) {
    // Printed without fail, since the messages parse_cart_options writes already start with the
    // program's name.
    print_error_line(options.message());
    return options.failure().status;
  }
  switch (options->mode) {
    case CartOptions::Mode::help: std::fputs(cart_help().c_str(), stdout); return 0;
    case CartOptions::Mode::version: std::printf("velmora-cart %s\n", VELMORA_VERSION); return 0;
    case CartOptions::Mode::pack: break;
  }
  return pack(*options);
}
}  // namespace

int main(int argc, char** argv) { return program_main(program, [&] { return run(argc, argv); }); }
