/*
 * Maps systems and mappers to sizes and words and back, and builds an image's one-line summary.
 * Mappers are printed in capitals but recognised only in lower case, so a printed mapper name does
 * not read back.
 */
#include "base/whole_number.h"
#include "cart/cart_image.h"

int cart_bank_bytes(CartMapper mapper) {
  switch (mapper) {
    case CartMapper::ascii8: return 8192;
    case CartMapper::ascii16: return 16384;
    case CartMapper::none: break;
  }
  // The packer takes 0 to mean that records run on without banks.
  return 0;
}

const char* cart_system_name(CartSystem system) { return system == CartSystem::msx ? "msx" : "sg1000"; }

const char* cart_mapper_name(CartMapper mapper) {
  switch (mapper) {
    case CartMapper::ascii8: return "ASCII8";
    case CartMapper::ascii16: return "ASCII16";
    case CartMapper::none: break;
  }
  return "none";
}

std::optional<CartSystem> cart_system_named(std::string_view name) {
  if (name == "msx") return CartSystem::msx;
  if (name == "sg1000") return CartSystem::sg1000;
  return std::nullopt;
}

std::optional<CartMapper> cart_mapper_named(std::string_view name) {
  if (name == "ascii8") return CartMapper::ascii8;
  if (name == "ascii16") return CartMapper::ascii16;
  return std::nullopt;
}

std::string cart_summary(const CartDescriptor& d, std::size_t image_bytes) {
  const int rate = d.machine.refresh_hz;
  // Rounded to the nearest tenth: 500 frames at 60 Hz give (5000 + 30) / 60 = 83, shown as 8.3.
  // The rate must not be 0.
  const long tenths = (static_cast<long>(d.frames) * 10 + rate / 2) / rate;
  const std::string mapper = d.mapper == CartMapper::none ? "" : std::string(" ") + cart_mapper_name(d.mapper);
  return std::string(cart_system_name(d.system)) + mapper + " " + grouped_digits(static_cast<long>(image_bytes)) +
         " bytes, " + grouped_digits(d.frames) + (d.frames == 1 ? " frame, " : " frames, ") +
         grouped_digits(tenths / 10) + "." + std::to_string(tenths % 10) + " s at " + std::to_string(rate) + " Hz" +
         (d.loops ? ", looping" : "");
}
