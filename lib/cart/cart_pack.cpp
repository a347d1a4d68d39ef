/*
 * Lays a stream's frames out behind a ready-assembled start and returns the finished image.
 * pack_cartridge settles the system, choose picks a mapper, and pack_for has place work out every
 * offset, so a stream that does not fit fails before an image is allocated. The start is then
 * copied and patched, the descriptor added, and the records and markers written at the planned
 * offsets. The two passes are tied together: a gap between records is what tells the writing pass
 * to put a skip marker there.
 */
#include <algorithm>

#include "base/whole_number.h"
#include "cart/cart_binaries.h"
#include "cart/cart_descriptor.h"
#include "cart/cart_image.h"
#include "cart/cart_systems.h"

namespace {
// Where each record goes, in image offsets, and where the records end, their end marker included. A record that
// starts elsewhere than where the one before it ended has a skip marker there.
struct Placement {
  std::vector<std::size_t> record_at;
  std::size_t end;
};

std::string too_large(std::size_t frame, std::size_t bytes) {
  return "frame " + grouped_digits(static_cast<long>(frame) + 1) + " needs " +
         grouped_digits(static_cast<long>(bytes)) + " bytes with its length; a cartridge's view holds " +
         grouped_digits(cart_largest_record);
}

// From first on, keeping room for a marker after every record; with a mapper, a record that would run into that
// room goes to the start of the next bank, where the host's skip marker sends it.
Result<Placement> place(const CartStream& stream, std::size_t first, std::size_t bank) {
  Placement p{{}, first};
  p.record_at.reserve(stream.frames.size());
  std::size_t view_start = first;
  for (std::size_t k = 0; k < stream.frames.size(); ++k) {
    const std::size_t record = stream.frames[k].size() + 2;
    // A record that passes this fits a fresh view together with a marker, so moving it once,
    // below, is enough.
    if (record > cart_largest_record) return Failure{too_large(k, record)};
    // With 8192-byte banks and records from 8192, the first view ends at 40960. A 1000-byte record
    // at 40000 would need bytes up to 41006, so it moves to (40000 / 8192 + 1) * 8192 = 40960,
    // where a new view begins.
    if (bank > 0 && p.end + record + cart_marker_bytes > view_start + cart_view_bytes) {
      view_start = (p.end / bank + 1) * bank;
      p.end = view_start;
    }
    p.record_at.push_back(p.end);
    p.end += record;
  }
  p.end += cart_marker_bytes;
  return p;
}

std::size_t power_of_two_from(std::size_t n) {
  std::size_t size = 1;
  while (size < n) size *= 2;
  return size;
}

const AssembledCart& code_for(CartMapper mapper) {
  switch (mapper) {
    case CartMapper::ascii8: return assembled_cart_msx_ascii8;
    case CartMapper::ascii16: return assembled_cart_msx_ascii16;
    case CartMapper::none: break;
  }
  return assembled_cart_sg1000;
}

struct Packing {
  CartMapper mapper;
  Placement placement;
  std::size_t image_bytes;
};

// The mapper's placement, or why the stream does not fit it.
Result<Packing> pack_for(const CartStream& stream, CartMapper mapper) {
  const AssembledCart& code = code_for(mapper);
  const std::size_t bank = static_cast<std::size_t>(cart_bank_bytes(mapper));
  // With a mapper the first bank is left to the start's code and records begin at the second;
  // without one they follow the code directly.
  const std::size_t first = bank > 0 ? bank : code.bytes.size();
  Result<Placement> p = place(stream, first, bank);
  if (!p.ok()) return p.failure();
  const std::size_t room = bank > 0 ? cart_most_banks * bank : cart_sg1000_rom_bytes;
  if (p->end > room) {
    const std::string holder = bank > 0 ? std::string(cart_mapper_name(mapper)) : "an SG-1000 cartridge";
    const std::string kept =
        bank > 0 ? "the player's bank" : "the player's " + grouped_digits(static_cast<long>(first));
    // The size needed counts the end marker and the gaps left by moved records, so it can exceed
    // the sum of the frames.
    return Failure{"the stream needs " + grouped_digits(static_cast<long>(p->end - first)) + " bytes; " + holder +
                   " holds " + grouped_digits(static_cast<long>(room)) + " less " + kept};
  }
  const std::size_t size = power_of_two_from(p->end);
  // The cap matters for SG-1000: an end at 40000 rounds up to 65536 but the image stays at 49152.
  // It cuts off no records, since the end was checked against room above.
  return Packing{mapper, std::move(*p), std::min(size, room)};
}

Result<Packing> choose(const CartStream& stream, CartSystem system, std::optional<CartMapper> mapper) {
  if (system == CartSystem::sg1000) {
    if (mapper && *mapper != CartMapper::none) return Failure{"an SG-1000 cartridge has no mapper"};
    return pack_for(stream, CartMapper::none);
  }
  // An empty request compares unequal to none, so it passes on to the automatic choice below.
  if (mapper == CartMapper::none) return Failure{"an MSX cartridge needs a mapper: ascii8 or ascii16"};
  if (mapper) return pack_for(stream, *mapper);
  Result<Packing> small = pack_for(stream, CartMapper::ascii8);
  // When both mappers fail, the message is the one for ASCII16, the larger.
  return small.ok() ? small : pack_for(stream, CartMapper::ascii16);
}

void put_word(std::vector<Byte>& image, std::size_t at, int value) {
  image[at] = static_cast<Byte>(value);
  image[at + 1] = static_cast<Byte>(value >> 8);
}
}  // namespace

Result<CartSystem> cart_system_for(const Machine& m, std::optional<CartSystem> asked) {
  const std::optional<CartSystem> own = cart_system_of(m);
  if (!asked && !own) {
    return Failure{"the stream was compiled for " + machine_description(m) +
                   ", which is no cartridge system's: give --system msx or sg1000 and compile it for that machine"};
  }
  // Also true when the machine belongs to no system. Past this test own has a value, as the return
  // below needs.
  if (asked && own != asked) {
    return Failure{"the stream was compiled for " + machine_description(m) + ": compile it with --machine " +
                   cart_machines_hint(*asked)};
  }
  return *own;
}

std::size_t cart_record_room(CartSystem system) {
  if (system == CartSystem::sg1000) return cart_sg1000_rom_bytes - assembled_cart_sg1000.bytes.size();
  // One bank goes to the code, leaving 255 * 16384 = 4,177,920 bytes.
  return (cart_most_banks - 1) * static_cast<std::size_t>(cart_bank_bytes(CartMapper::ascii16));
}

Result<std::vector<Byte>> pack_cartridge(const CartStream& stream, const CartRequest& request) {
  const Result<CartSystem> system = cart_system_for(stream.machine, request.system);
  if (!system.ok()) return system.failure();
  Result<Packing> packing = choose(stream, *system, request.mapper);
  if (!packing.ok()) return packing.failure();
  const AssembledCart& code = code_for(packing->mapper);
  const Placement& placed = packing->placement;

  // Whatever is not written below, such as gaps and the tail, keeps this fill.
  std::vector<Byte> image(packing->image_bytes, 0xFF);
  std::ranges::copy(code.bytes, image.begin());
  const std::size_t host = static_cast<std::size_t>(code.host_offset);
  // The patch addresses count from the host's address 0, so host_offset turns them into image
  // offsets.
  put_word(image, host + static_cast<std::size_t>(code.blank_limit), stream.machine.blank_from() - 1);
  image[host + static_cast<std::size_t>(code.loop_flag)] = request.loop ? 1 : 0;
  // Comes after the start's bytes are copied, so that they cannot overwrite it. The stream must
  // have at least one frame, or there is no record_at[0].
  write_cart_descriptor(image, {*system, packing->mapper, request.loop, static_cast<std::uint32_t>(placed.record_at[0]),
                                static_cast<std::uint32_t>(stream.frames.size()), code.next_record, code.player_org,
                                machine_description(stream.machine), stream.machine});
  // Starting at the first record's own offset means no skip marker is written before it.
  std::size_t end = placed.record_at[0];
  for (std::size_t k = 0; k < stream.frames.size(); ++k) {
    if (placed.record_at[k] != end) std::ranges::copy(cart_skip_marker, image.begin() + static_cast<long>(end));
    const std::span<const Byte> frame = stream.frames[k];
    const auto at = image.begin() + static_cast<long>(placed.record_at[k]);
    // The length goes low byte first. A frame is at most 32760 bytes here, so its length cannot be
    // mistaken for the FFFEh or FFFFh that opens a marker.
    at[0] = static_cast<Byte>(frame.size());
    at[1] = static_cast<Byte>(frame.size() >> 8);
    std::ranges::copy(frame, at + 2);
    end = placed.record_at[k] + 2 + frame.size();
  }
  std::ranges::copy(cart_end_marker, image.begin() + static_cast<long>(end));
  return image;
}
