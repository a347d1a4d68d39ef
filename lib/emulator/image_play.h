#pragma once
#include <span>

#include "cart/cart_image.h"
#include "emulator/msx_memory.h"
#include "emulator/player_play.h"

// Plays a cartridge image on the machine its descriptor names, as that machine runs it: on MSX from the BIOS's
// call of INIT, with the cartridge and RAM in layout's slots and the image's mapper; on SG-1000 from reset with
// the image as the ROM. The start-up must come to the host's next_record with HL at the first record, and each
// frame is followed in and out at its own address with its bank switched in; played sees each. After the last
// frame an image that loops must come back to its first record, one that does not must stop (DI, HALT). Fails,
// with one line, when the start-up runs the system ROM or does not come to next_record, the host comes for a
// record where the image has none, or the records do not match the descriptor.
Result<void> play_image(std::span<const Byte> image, const CartDescriptor& descriptor, const MsxLayout& layout,
                        PlayerRun& run, const FramePlayed& played, const PlayerMachine::FrameEndObserver& watch = {});
