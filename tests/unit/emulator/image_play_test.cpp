#include "emulator/image_play.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Frames that do nothing: code of 5 bytes, 10 cycles, RET.
const std::vector<Byte> empty_frame = {0x05, 0x00, 0x0A, 0x00, 0xC9};

std::vector<Byte> image_of(CartSystem system, CartMapper mapper, const char* machine, int frames) {
  CartStream stream{*parse_machine(machine), {}};
  for (int n = 0; n < frames; ++n) stream.frames.push_back(empty_frame);
  Result<std::vector<Byte>> image = pack_cartridge(stream, {system, mapper, false});
  EXPECT_TRUE(image.ok()) << image.message();
  return image.ok() ? *image : std::vector<Byte>();
}

struct StartCase {
  const char* name;
  MsxLayout layout;
  CartMapper mapper;
};

// The start-up finds RAM and the cartridge's own slot wherever they are, as the BIOS leaves the slots for INIT,
// and the host then comes for every record with its bank switched in.
TEST(PlayImage, StartsInEverySlotLayoutAndPlaysEveryFrame) {
  const StartCase cases[] = {
      {"RAM in 3, the cartridge in 1", {{0}, {1}, {3}}, CartMapper::ascii8},
      {"RAM in 3-2, the cartridge in 2-1", {{0}, {2, 1}, {3, 2}}, CartMapper::ascii8},
      {"RAM in 3-2, the cartridge in 3-1", {{0}, {3, 1}, {3, 2}}, CartMapper::ascii16},
      {"RAM in 0-2 beside the system in 0-0, the cartridge in 2", {{0, 0}, {2}, {0, 2}}, CartMapper::ascii16},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Byte> image = image_of(CartSystem::msx, c.mapper, "msx1-ntsc", 3);
    const std::optional<Result<CartDescriptor>> descriptor = read_cart_descriptor(image);
    ASSERT_TRUE(descriptor && descriptor->ok());
    PlayerRun run;
    int played = 0;
    const auto count = [&](std::span<const Byte> frame, const PlayedFrame& f) -> Result<void> {
      EXPECT_EQ(std::vector<Byte>(frame.begin(), frame.end()), empty_frame);
      EXPECT_GE(f.entered, 0);
      EXPECT_EQ(f.code_cycles(), 10 + (*descriptor)->machine.m1_wait) << "RET and its fetch's wait";
      ++played;
      return {};
    };
    const Result<void> done = play_image(image, **descriptor, c.layout, run, count);
    EXPECT_TRUE(done.ok()) << done.message();
    EXPECT_EQ(played, 3);
    EXPECT_GT(run.start_cycles, 0);
  }
}

// A skip marker sends the host to the next bank: frames that fill more than a view are all played.
TEST(PlayImage, FollowsTheHostAcrossBanks) {
  CartStream stream{*parse_machine("msx1-pal"), {}};
  std::vector<Byte> large(12000, 0x00);  // code of 5 bytes, then data the code does not read
  std::copy(empty_frame.begin(), empty_frame.end(), large.begin());
  for (int n = 0; n < 8; ++n) stream.frames.push_back(large);
  const Result<std::vector<Byte>> image = pack_cartridge(stream, {CartSystem::msx, CartMapper::ascii8, false});
  ASSERT_TRUE(image.ok()) << image.message();
  const std::optional<Result<CartDescriptor>> descriptor = read_cart_descriptor(*image);
  ASSERT_TRUE(descriptor && descriptor->ok());
  PlayerRun run;
  int played = 0;
  const Result<void> done = play_image(*image, **descriptor, MsxLayout{}, run,
                                       [&](std::span<const Byte>, const PlayedFrame&) -> Result<void> {
                                         ++played;
                                         return {};
                                       });
  EXPECT_TRUE(done.ok()) << done.message();
  EXPECT_EQ(played, 8);
}
}  // namespace
