/*
 * Reads a cartridge image as a chain of records: a low-byte-first length, then that many frame
 * bytes, until the end marker. The same walk checks and delivers: it runs first without a visitor,
 * then with one, so visit is called for no record of an image that fails. On MSX, base and address
 * together give the position, and a skip marker moves both.
 */
#include <algorithm>

#include "base/whole_number.h"
#include "cart/cart_image.h"

namespace {
// Walks the records as the host does, giving each to visit (when it is given); fails at the first that the host
// could not play.
Result<void> walk(std::span<const Byte> image, const CartDescriptor& d,
                  const std::function<void(const CartRecord&)>* visit) {
  const bool msx = d.system == CartSystem::msx;
  const std::size_t bank = static_cast<std::size_t>(cart_bank_bytes(d.mapper));
  if (msx && d.first_record != bank) return Failure{"the image's first record is not at the start of bank 1"};
  std::size_t base = msx ? 1 : 0;
  std::size_t address = msx ? cart_view_address : d.first_record;
  const std::size_t view_end = msx ? cart_view_address + cart_view_bytes : cart_sg1000_rom_bytes;
  std::uint32_t frames = 0;
  while (true) {
    // With banks of 8,192 bytes, say, base 3 and an address 100 bytes into the view give offset
    // 24,676.
    const std::size_t at = base * bank + address - (msx ? cart_view_address : 0);
    const auto where = [&] { return " at offset " + grouped_digits(static_cast<long>(at)); };
    if (address + 2 > view_end || at + 2 > image.size()) return Failure{"the image's records have no end marker"};
    const std::size_t length = image[at] | std::size_t{image[at + 1]} << 8;
    // Lengths from 8000h up are markers, so a frame has at most 32,767 bytes.
    if (length >= 0x8000) {
      if (address + cart_marker_bytes > view_end || at + cart_marker_bytes > image.size()) {
        return Failure{"the image's marker" + where() + " runs past the " +
                       (at + cart_marker_bytes > image.size() ? "image" : "view")};
      }
      const auto marker = image.subspan(at, cart_marker_bytes);
      if (std::ranges::equal(marker, cart_end_marker)) break;
      if (!msx || !std::ranges::equal(marker, cart_skip_marker)) {
        return Failure{"the image has an unknown marker" + where()};
      }
      // Goes to the bank after the one holding the marker: from base 3, a marker in the view's
      // second bank gives 3 + 1 + 1 = 5.
      base += (address - cart_view_address) / bank + 1;
      address = cart_view_address;
      if (base >= cart_most_banks) return Failure{"the image's skip marker" + where() + " goes past bank 255"};
      continue;
    }
    if (address + 2 + length > view_end || at + 2 + length > image.size()) {
      return Failure{"frame " + grouped_digits(frames + 1L) + where() + " runs past the " +
                     (at + 2 + length > image.size() ? "image" : "view")};
    }
    if (visit) (*visit)(CartRecord{image.subspan(at + 2, length), static_cast<int>(base), static_cast<int>(address)});
    ++frames;
    // Even an empty frame moves on two bytes, so the walk cannot stall.
    address += 2 + length;
  }
  if (frames != d.frames) {
    return Failure{"the image holds " + grouped_digits(frames) + " frames; its descriptor says " +
                   grouped_digits(d.frames)};
  }
  return {};
}
}  // namespace

Result<void> for_each_cart_record(std::span<const Byte> image, const CartDescriptor& descriptor,
                                  const std::function<void(const CartRecord&)>& visit) {
  if (Result<void> checked = walk(image, descriptor, nullptr); !checked.ok()) return checked;
  return walk(image, descriptor, &visit);
}
