#include "cart/cart_image.h"

int cart_bank_bytes(CartMapper mapper) {
  switch (mapper) {
    case CartMapper::ascii8: return 8192;
    case CartMapper::ascii16: return 16384;
    case CartMapper::none: break;
  }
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
