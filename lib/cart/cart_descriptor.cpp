/*
 * Writes and reads back the fixed-size block that says what an image holds. Reading looks for the
 * magic at the MSX place first, then at the SG-1000 one, and the place that matched decides which
 * system the block must name. Writer and parser use the same byte offsets, written out by hand in
 * both, so a change to one has to be made in the other.
 */
#include "cart/cart_descriptor.h"

#include <algorithm>
#include <string_view>

namespace {
constexpr std::string_view magic = "VELMORA1";

// Low byte first. The top byte is widened to unsigned before its shift, which keeps it out of an
// int's sign bit.
std::uint32_t long_at(std::span<const Byte> b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}
int word_at(std::span<const Byte> b, std::size_t at) { return b[at] | b[at + 1] << 8; }
void put_long(std::span<Byte> b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<Byte>(v >> 8 * k);
}
void put_word(std::span<Byte> b, std::size_t at, int v) {
  b[at] = static_cast<Byte>(v);
  b[at + 1] = static_cast<Byte>(v >> 8);
}

constexpr std::size_t whole_descriptor = cart_descriptor_fields + cart_description_bytes;

// Asks for room for the whole descriptor, not just the magic, because the callers' subspan and the
// fixed indexes in parse rely on it.
bool magic_at(std::span<const Byte> image, std::size_t at) {
  return image.size() >= at + whole_descriptor && std::equal(magic.begin(), magic.end(), image.begin() + at);
}

Result<CartDescriptor> parse(std::span<const Byte> d, CartSystem found_as) {
  if (d[8] != static_cast<Byte>(found_as)) return Failure{"the image's descriptor names another system"};
  if (d[9] > 2) return Failure{"the image's descriptor names no mapper known"};
  const auto mapper = static_cast<CartMapper>(d[9]);
  // True in both bad pairings: MSX without a mapper, and SG-1000 with one.
  if ((found_as == CartSystem::msx) == (mapper == CartMapper::none)) {
    return Failure{std::string("an ") + cart_system_name(found_as) + " image cannot use the mapper " +
                   cart_mapper_name(mapper)};
  }
  if (d[10] > 1) return Failure{"the image's descriptor has a loop flag other than 0 or 1"};
  const auto text = d.subspan(cart_descriptor_fields, cart_description_bytes);
  // The text has to end inside its own 120 bytes.
  const auto nul = std::ranges::find(text, Byte{0});
  if (nul == text.end()) return Failure{"the image's machine description has no end"};
  std::string description(text.begin(), nul);
  Result<Machine> machine = parse_machine(description);
  if (!machine.ok()) return Failure{"the image's machine: " + machine.message()};
  return CartDescriptor{found_as,     mapper,         d[10] == 1,   long_at(d, 12), long_at(d, 16),
                        word_at(d, 20), word_at(d, 22), std::move(description), *machine};
}
}  // namespace

int cart_descriptor_offset(CartSystem system) {
  return system == CartSystem::msx ? cart_descriptor_msx : cart_descriptor_sg1000;
}

std::optional<Result<CartDescriptor>> read_cart_descriptor(std::span<const Byte> image) {
  if (image.size() >= 2 && image[0] == 'A' && image[1] == 'B' && magic_at(image, cart_descriptor_msx)) {
    return parse(image.subspan(cart_descriptor_msx, whole_descriptor), CartSystem::msx);
  }
  if (magic_at(image, cart_descriptor_sg1000)) {
    return parse(image.subspan(cart_descriptor_sg1000, whole_descriptor), CartSystem::sg1000);
  }
  return std::nullopt;
}

void write_cart_descriptor(std::span<Byte> image, const CartDescriptor& d) {
  const std::span<Byte> b = image.subspan(static_cast<std::size_t>(cart_descriptor_offset(d.system)), whole_descriptor);
  expects(d.machine_description.size() < cart_description_bytes);
  // Zeroing first gives the description its closing NUL, which nothing else writes, and leaves
  // bytes 11 and 24 to 47 at 0.
  std::ranges::fill(b, Byte{0});
  std::ranges::copy(magic, b.begin());
  b[8] = static_cast<Byte>(d.system);
  b[9] = static_cast<Byte>(d.mapper);
  b[10] = d.loops ? 1 : 0;
  put_long(b, 12, d.first_record);
  put_long(b, 16, d.frames);
  put_word(b, 20, d.next_record);
  put_word(b, 22, d.player_org);
  std::ranges::copy(d.machine_description, b.begin() + cart_descriptor_fields);
}
