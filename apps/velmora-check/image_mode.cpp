/*
 * Recognises a cartridge image and plays it on the machine its descriptor names. read_image looks
 * for the descriptor without moving the input, so that a plain stream can still be read from its
 * start. play_image_file then collects the image's records, offers them as the exact stream unless
 * --exact names another, and passes report_play a function that runs the image through
 * check_played. An image is thus judged by the same code as a stream.
 */
#include "image_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cart/cart_image.h"
#include "check_outputs.h"
#include "emulator/image_play.h"
#include "player_check.h"
#include "player_mode.h"

namespace {
// The most an image holds: every bank of the larger mapper.
constexpr std::size_t largest_image = std::size_t{cart_most_banks} * 0x4000;
// Enough of a file's start to hold a descriptor wherever a system puts it.
constexpr std::size_t descriptor_reach = cart_descriptor_sg1000 + cart_descriptor_fields + cart_description_bytes;

// The image's records as a stream of frames, each after its 2-byte length, read as they are needed.
StreamReader::Source records_as_stream(std::vector<CartRecord> records) {
  // The records and the position in them live in the closure, so a frame may begin in one buffer
  // and end in the next. Once the records are used up, a call returns 0 bytes.
  return [records = std::move(records), n = std::size_t{0}, at = std::size_t{0}](std::span<Byte> buffer) mutable {
    std::size_t filled = 0;
    while (filled < buffer.size() && n < records.size()) {
      const std::span<const Byte> frame = records[n].frame;
      // The length goes low byte first: a frame of 0x0123 bytes starts with 0x23, 0x01.
      const Byte length[] = {static_cast<Byte>(frame.size() & 0xFF), static_cast<Byte>(frame.size() >> 8)};
      buffer[filled++] = at < 2 ? length[at] : frame[at - 2];
      // at counts the two length bytes as well: a 3-byte frame takes at from 0 to 4, and on
      // reaching 5 the next record begins.
      if (++at == frame.size() + 2) {
        ++n;
        at = 0;
      }
    }
    return static_cast<long>(filled);
  };
}

// The image's machine, with --entry-latency's figure when it is given, or the line that refuses a --machine that
// names another.
Result<Machine> image_machine(const Options& options, const Machine& image) {
  // Compared before the latency is changed, so --entry-latency alone can't make the machines
  // differ.
  if (options.asked_machine && *options.asked_machine != image) {
    return Failure{options.file + " is an image for " + machine_description(image) + ", not --machine " +
                       machine_description(*options.asked_machine),
                   2};
  }
  Machine m = image;
  if (options.asked_latency) m.entry_latency = *options.asked_latency;
  return m;
}
}  // namespace

Result<std::optional<std::vector<Byte>>> read_image(const Options& options, const InputFile& input) {
  if (!input.regular()) return std::optional<std::vector<Byte>>();
  std::vector<Byte> start(descriptor_reach);
  // pread leaves the file position alone, which a stream needs if this turns out to be no image.
  const ssize_t got = ::pread(input.descriptor(), start.data(), start.size(), 0);
  if (got < 0) return Failure{"can't read " + input.name() + ": " + std::strerror(errno), 2};
  // A short file fills just part of the buffer; the rest is cut off so that the search sees the
  // file's own bytes.
  start.resize(static_cast<std::size_t>(got));
  if (!read_cart_descriptor(start)) return std::optional<std::vector<Byte>>();
  Result<std::vector<Byte>> image = read_input(options.file, largest_image);
  if (!image.ok()) return image.failure();
  return std::optional<std::vector<Byte>>(std::move(*image));
}

int play_image_file(const Options& options, const std::vector<Byte>& image) {
  const std::optional<Result<CartDescriptor>> read = read_cart_descriptor(image);
  // An empty optional means that no descriptor was found, and a failed Result that one was found
  // but can't be used; the two get different messages.
  if (!read || !read->ok()) return fail(options.file + ": " + (read ? read->message() : "not a cartridge image"));
  CartDescriptor descriptor = **read;
  const Result<Machine> machine = image_machine(options, descriptor.machine);
  if (!machine.ok()) return fail(machine.failure());
  // From here on the descriptor carries the asked latency, so playing and judging use the same
  // machine.
  descriptor.machine = *machine;
  if (options.display_on) return fail("--display-on: an image plays its frames as it was packed to", 2);
  std::vector<CartRecord> records;
  const Result<void> walked =
      for_each_cart_record(image, descriptor, [&](const CartRecord& r) { records.push_back(r); });
  if (!walked.ok()) return fail(options.file + ": " + walked.message());

  // Declared outside the if because the exact reader goes on using its descriptor until
  // report_play is done.
  InputFile exact_input;
  if (!options.exact.empty()) {
    if (const Result<void> opened = exact_input.open(options.exact); !opened.ok()) return fail(opened.message(), 2);
  }
  // Counted before the records are moved into the stream below, which would leave nothing to
  // count.
  const std::size_t frames = records.size();
  StreamReader exact(options.exact.empty() ? records_as_stream(std::move(records))
                                           : StreamReader::descriptor(exact_input.descriptor()));
  const auto play = [&](PlayerCheck& check, const auto& print, const PlayerMachine::FrameEndObserver& watch) {
    const auto run = [&](PlayerRun& played_run, const FramePlayed& judge) {
      return play_image(image, descriptor, MsxLayout{}, played_run, judge, watch);
    };
    const Result<void> checked = check_played(descriptor.machine, run, check, print);
    return checked.ok() ? checked : Failure{options.file + ": " + checked.message()};
  };
  return report_play(options, descriptor.machine, frames, &exact, options.exact.empty() ? options.file : options.exact,
                     play);
}
