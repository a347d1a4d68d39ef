#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte.h"
#include "base/result.h"
#include "chip/machine.h"

// A cartridge image that plays a recorded stream from the file alone: the start-up, the player and the host loop,
// a descriptor, then the stream's records as they are, with 6-byte markers where the host must switch banks or
// stop. MSX images use an ASCII8 or ASCII16 mapper and show 32 KiB of the records at 4000h to BFFFh; SG-1000
// images are the ROM itself, 48 KiB at most.
enum class CartSystem : std::uint8_t { msx = 0, sg1000 = 1 };
enum class CartMapper : std::uint8_t { none = 0, ascii8 = 1, ascii16 = 2 };

inline constexpr int cart_descriptor_msx = 0x0010;     // just after the 16-byte "AB" header
inline constexpr int cart_descriptor_sg1000 = 0x0080;
inline constexpr int cart_descriptor_fields = 48;      // then the machine's description, NUL-terminated
inline constexpr int cart_description_bytes = 120;     // at most, its NUL included
inline constexpr int cart_view_bytes = 32768;          // what the host sees of the records at once
inline constexpr int cart_view_address = 0x4000;       // on MSX; on SG-1000 the view is the ROM at 0000h
inline constexpr int cart_marker_bytes = 6;
inline constexpr int cart_most_banks = 256;            // the mappers' bank registers are a byte
inline constexpr int cart_sg1000_rom_bytes = 49152;    // 0000h to BFFFh
// The largest record, its 2-byte length included: a view less the marker that may have to follow it.
inline constexpr int cart_largest_record = cart_view_bytes - cart_marker_bytes;

inline constexpr Byte cart_end_marker[cart_marker_bytes] = {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF};
inline constexpr Byte cart_skip_marker[cart_marker_bytes] = {0xFE, 0xFF, 0x00, 0x00, 0xFF, 0xFF};

// Bytes of one bank: 8 KiB for ASCII8, 16 KiB for ASCII16; 0 without a mapper.
int cart_bank_bytes(CartMapper mapper);
// "msx" or "sg1000"; "ASCII8", "ASCII16" or "none".
const char* cart_system_name(CartSystem system);
const char* cart_mapper_name(CartMapper mapper);

// The stream to pack: its frames (the tag record left out) and the machine it was compiled for.
struct CartStream {
  Machine machine;
  std::vector<std::span<const Byte>> frames;
};
// Splits a recorded stream into its frames, each preceded in the bytes by its 2-byte little-endian length. Fails
// with one line when the bytes do not split into frames or there are none.
Result<CartStream> read_cart_stream(std::span<const Byte> stream);

// The system a cartridge of frames compiled for m is for: the one asked for, or else the one m names; or one line
// saying why there is none (m is not that system's machine in ports, clock, rate, lines and waits).
Result<CartSystem> cart_system_for(const Machine& m, std::optional<CartSystem> asked);
// The most bytes of records an image for the system can hold, on the largest mapper: a stream larger can never fit.
std::size_t cart_record_room(CartSystem system);

struct CartRequest {
  std::optional<CartSystem> system = std::nullopt;  // nothing: the one the stream's machine names
  std::optional<CartMapper> mapper = std::nullopt;  // nothing: the smallest that holds the stream (MSX)
  bool loop = false;                                // start again after the last frame
};
// The image, or one line saying why the stream cannot be one: its machine is not the system's (ports, clock,
// rate, lines and waits), it needs more than the mapper holds, or a frame is larger than a view.
Result<std::vector<Byte>> pack_cartridge(const CartStream& stream, const CartRequest& request);

// What the descriptor says.
struct CartDescriptor {
  CartSystem system;
  CartMapper mapper;
  bool loops;
  std::uint32_t first_record;   // its offset in the image
  std::uint32_t frames;
  int next_record;              // Z80 address of the host's next_record
  int player_org;               // Z80 address of the player's jump table
  std::string machine_description;
  Machine machine;
};
// Nothing when the bytes are not such an image (no "VELMORA1" where a descriptor would be); a one-line failure
// when they are one whose descriptor is broken.
std::optional<Result<CartDescriptor>> read_cart_descriptor(std::span<const Byte> image);

// One record as the host comes to it: the frame's bytes (after the length), the bank at 4000h (0 on SG-1000)
// and the Z80 address of the record, HL at next_record.
struct CartRecord {
  std::span<const Byte> frame;
  int bank_base;
  int address;
};
// Calls each record in the order the host plays them, up to the end marker. Fails with one line, before calling
// anything, when the records run past the view or the image, a marker is unknown, or the count is not the
// descriptor's frames.
Result<void> for_each_cart_record(std::span<const Byte> image, const CartDescriptor& descriptor,
                                  const std::function<void(const CartRecord&)>& visit);

// The system or mapper a command line names: "msx", "sg1000"; "ascii8", "ascii16". Nothing for another word.
std::optional<CartSystem> cart_system_named(std::string_view name);
std::optional<CartMapper> cart_mapper_named(std::string_view name);

// What an image holds, for a person: "msx ASCII16 1,048,576 bytes, 500 frames, 8.3 s at 60 Hz".
std::string cart_summary(const CartDescriptor& d, std::size_t image_bytes);
