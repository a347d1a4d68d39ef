/*
 * Checks that a machine written by machine_tag_frame as an empty frame with text behind it comes
 * back equal from machine_in_tag. The reader's answer has two layers: no value means the frame is
 * no tag, while a failed Result means a tag whose machine can't be read.
 */
#include "chip/stream_tag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/why.h"

namespace {
std::vector<Byte> bytes(const std::string& s) { return {s.begin(), s.end()}; }
// Low byte first: 5 bytes of code with the header, 10 cycles, then RET. The length is passed
// because the bytes hold zeros, which would end a plain literal.
const std::string empty_frame{"\x05\x00\x0A\x00\xC9", 5};

TEST(MachineTag, IsAnEmptyFrameNamingTheMachine) {
  const Result<Machine> custom = parse_machine("sg1000,latency=150");
  ASSERT_TRUE(custom.ok());
  EXPECT_EQ(machine_tag_frame(*parse_machine("msx1-ntsc")), bytes(empty_frame + "velmora machine msx1-ntsc"));
  for (const Machine& m : {*parse_machine("3.58mhz-50hz-m1"), *parse_machine("sg1000"), *custom, default_machine}) {
    SCOPED_TRACE(machine_description(m));
    const std::optional<Result<Machine>> read = machine_in_tag(machine_tag_frame(m));
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE(read->ok()) << read->message();
    EXPECT_EQ(**read, m);
  }
}

TEST(MachineTag, OtherFramesAreNoTagAndABrokenOneFails) {
  // The near misses: no bytes, no text, the text cut short, a cycle count of 11 for 10, and a NOP
  // before the RET.
  for (const std::string& frame : {std::string(), empty_frame, empty_frame + "velmora machin",
                                   std::string("\x05\x00\x0B\x00\xC9", 5) + "velmora machine msx1-ntsc",
                                   std::string("\x06\x00\x0A\x00\x00\xC9", 6) + "velmora machine msx1-ntsc"}) {
    EXPECT_EQ(machine_in_tag(bytes(frame)), std::nullopt);
  }
  // The text after the prefix is taken whole, so even a trailing newline spoils a preset name.
  const struct {
    std::string text;
    const char* error;
  } broken[] = {
      {"2mhz", "its machine tag names no machine: \"2mhz\" is neither a preset (4mhz-50hz, 3.58mhz-60hz, "
               "3.58mhz-50hz, 3.58mhz-60hz-m1, 3.58mhz-50hz-m1, msx1-ntsc, msx1-pal, sg1000) nor KEY=VALUE"},
      {"msx1-ntsc\n", "its machine tag names no machine: \"msx1-ntsc\n\" is neither a preset (4mhz-50hz, "
                      "3.58mhz-60hz, 3.58mhz-50hz, 3.58mhz-60hz-m1, 3.58mhz-50hz-m1, msx1-ntsc, msx1-pal, "
                      "sg1000) nor KEY=VALUE"},
      {"clock=5000000", "its machine tag names no machine: clock 5000000 Hz is outside 1000000 to 4000000"},
  };
  for (const auto& c : broken) {
    SCOPED_TRACE(c.text);
    const std::optional<Result<Machine>> read = machine_in_tag(bytes(empty_frame + "velmora machine " + c.text));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(why(*read), c.error);
  }
}
}  // namespace
