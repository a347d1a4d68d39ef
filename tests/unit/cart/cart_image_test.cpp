// Images packed from streams read back as the host plays them: every frame, in order, within its view; and the
// streams an image cannot hold are refused with one line that says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cart/cart_binaries.h"
#include "cart/cart_image.h"
#include "chip/stream_tag.h"

#include "support/why.h"

namespace {
using Bytes = std::vector<Byte>;

const Machine msx_ntsc = parse_machine("msx1-ntsc").value();
const Machine msx_pal = parse_machine("msx1-pal").value();
const Machine sg1000 = parse_machine("sg1000").value();

// Frames of the given sizes, each one's bytes telling it from the others.
struct Frames {
  std::vector<Bytes> frames;
  explicit Frames(const std::vector<std::size_t>& sizes) {
    for (std::size_t k = 0; k < sizes.size(); ++k) {
      Bytes f(sizes[k]);
      // Cut to 8 bits: byte 3 of frame 2 is 2 * 7 + 3 = 17. As 7 is odd, the first bytes of up to
      // 256 frames all differ, so a swapped or repeated frame is noticed.
      for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<Byte>(k * 7 + i);
      frames.push_back(std::move(f));
    }
  }
  CartStream stream(const Machine& m) const {
    CartStream s{m, {}};
    for (const Bytes& f : frames) s.frames.emplace_back(f);
    return s;
  }
};

std::vector<std::size_t> repeated(std::size_t size, std::size_t count) { return std::vector<std::size_t>(count, size); }

// The frames in records point into the image they were read from, so that image must outlive them.
struct Read {
  CartDescriptor descriptor;
  std::vector<CartRecord> records;
};

// An empty optional means the bytes are no image, a failure means a broken one. Either is reported
// with EXPECT and an early return, because ASSERT can't be used in a function that returns a
// value; the caller then finds no records.
Read read_back(const Bytes& image) {
  Read out;
  const std::optional<Result<CartDescriptor>> d = read_cart_descriptor(image);
  EXPECT_TRUE(d.has_value());
  if (!d) return out;
  EXPECT_EQ(why(*d), "");
  if (!d->ok()) return out;
  out.descriptor = d->value();
  EXPECT_EQ(why(for_each_cart_record(image, out.descriptor, [&](const CartRecord& r) { out.records.push_back(r); })),
            "");
  return out;
}

// An empty request leaves the choice to the packer: the system follows from the stream's machine,
// and an MSX stream gets ASCII8 if that holds it, otherwise ASCII16.
struct PackCase {
  const char* name;
  Machine machine;
  CartRequest request;
  std::vector<std::size_t> sizes;
  CartSystem system;
  CartMapper mapper;
  std::size_t image_bytes;
};

TEST(CartImage, GivesBackEveryFrameInOrderWithinItsView) {
  // The MSX images here are powers of two in size. Two largest records take a view of 32,768 bytes
  // each, which with the player's bank of 8,192 makes 73,728, so the image has 131,072. For the
  // SG-1000, 14 records of 3,002 bytes, 6 closing bytes and the player's 792 make 42,826, and the
  // image has 49,152.
  const std::vector<PackCase> cases = {
      {"one small frame, smallest mapper", msx_ntsc, {}, {5}, CartSystem::msx, CartMapper::ascii8, 16384},
      {"views crossed by 5,000-byte frames", msx_pal, {}, repeated(5000, 40), CartSystem::msx, CartMapper::ascii8,
       262144},
      {"ASCII16 asked for", msx_pal, {.mapper = CartMapper::ascii16, .loop = true}, repeated(5000, 40),
       CartSystem::msx, CartMapper::ascii16, 262144},
      {"the largest record, twice", msx_ntsc, {.mapper = CartMapper::ascii8},
       repeated(cart_largest_record - 2, 2), CartSystem::msx, CartMapper::ascii8, 131072},
      {"more than ASCII8 holds", msx_ntsc, {}, repeated(30000, 80), CartSystem::msx, CartMapper::ascii16, 4194304},
      {"SG-1000", sg1000, {}, repeated(3000, 5), CartSystem::sg1000, CartMapper::none, 16384},
      {"SG-1000 beyond 32 KiB", sg1000, {.loop = true}, repeated(3000, 14), CartSystem::sg1000, CartMapper::none,
       49152},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Frames frames(c.sizes);
    const Result<Bytes> image = pack_cartridge(frames.stream(c.machine), c.request);
    ASSERT_EQ(why(image), "");
    EXPECT_EQ(image->size(), c.image_bytes);
    const Read read = read_back(*image);
    EXPECT_EQ(read.descriptor.system, c.system);
    EXPECT_EQ(read.descriptor.mapper, c.mapper);
    EXPECT_EQ(read.descriptor.loops, c.request.loop);
    EXPECT_EQ(read.descriptor.frames, c.sizes.size());
    EXPECT_EQ(read.descriptor.machine, c.machine);
    ASSERT_EQ(read.records.size(), c.sizes.size());
    const bool msx = c.system == CartSystem::msx;
    const int bank = cart_bank_bytes(c.mapper);
    // An MSX address lies in the view that banks are switched into; an SG-1000 image has no banks,
    // so there the address is the offset in the image.
    const int view_end = msx ? cart_view_address + cart_view_bytes : cart_sg1000_rom_bytes;
    for (std::size_t k = 0; k < read.records.size(); ++k) {
      SCOPED_TRACE("frame " + std::to_string(k + 1));
      const CartRecord& r = read.records[k];
      EXPECT_TRUE(std::ranges::equal(r.frame, frames.frames[k]));
      // The 2 is the frame's length field. Room for a marker is asked for after every record, so
      // that one following it lies in the same view.
      EXPECT_LE(r.address + 2 + static_cast<int>(r.frame.size()) + cart_marker_bytes, view_end);
      if (msx) {
        EXPECT_GE(r.address, cart_view_address);
        // bank_base counts banks of the mapper's own size. In an ASCII8 image, bank_base 1 with
        // the address at the view's start gives 8,192 + 0 + 2 = 8,194.
        EXPECT_EQ(r.frame.data() - image->data(), r.bank_base * bank + r.address - cart_view_address + 2);
      } else {
        EXPECT_EQ(r.frame.data() - image->data(), r.address + 2);
      }
    }
  }
}

// The host's own operands: the machine's blank limit and the loop flag, where the assembly says they are.
TEST(CartImage, SetsTheHostsBlankLimitAndLoopFlag) {
  struct Case {
    Machine machine;
    CartMapper mapper;
    const AssembledCart& code;
    bool loop;
  };
  // Two 5-byte frames would get ASCII8 by default, so ASCII16 has to be asked for to have its
  // player checked.
  const Case cases[] = {{msx_ntsc, CartMapper::ascii8, assembled_cart_msx_ascii8, false},
                        {msx_pal, CartMapper::ascii16, assembled_cart_msx_ascii16, true},
                        {sg1000, CartMapper::none, assembled_cart_sg1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(cart_mapper_name(c.mapper));
    const Frames frames({5, 5});
    const Result<Bytes> image = pack_cartridge(frames.stream(c.machine), {.mapper = c.mapper, .loop = c.loop});
    ASSERT_EQ(why(image), "");
    const std::size_t host = static_cast<std::size_t>(c.code.host_offset);
    // blank_limit and loop_flag count from the start of the host's code, so its place in the image
    // is added.
    const std::size_t limit = host + static_cast<std::size_t>(c.code.blank_limit);
    // A 16-bit operand, low byte first, one less than blank_from().
    EXPECT_EQ((*image)[limit] | (*image)[limit + 1] << 8, c.machine.blank_from() - 1);
    EXPECT_EQ((*image)[host + static_cast<std::size_t>(c.code.loop_flag)], c.loop ? 1 : 0);
    EXPECT_EQ(read_back(*image).descriptor.next_record, c.code.next_record);
  }
}

TEST(CartImage, RefusesWhatItCannotHoldWithOneLine) {
  struct Case {
    const char* name;
    Machine machine;
    CartRequest request;
    std::vector<std::size_t> sizes;
    std::string message;
  };
  // A record is its frame and 2 length bytes, and 6 bytes follow the last one. For ASCII16, 149
  // views of 32,768 and a last 30,002 + 6 make 4,912,440; for ASCII8, 79 views and the same end
  // make 2,618,680. On an SG-1000 records follow each other without gaps: 5 * 10,002 + 6 = 50,016.
  // The oversized frame has 32,761 bytes, one too many once its length is added.
  const std::vector<Case> cases = {
      {"the default machine, for MSX", default_machine, {.system = CartSystem::msx}, {5},
       "the stream was compiled for 4mhz-50hz: compile it with --machine msx1-ntsc or msx1-pal"},
      {"an MSX stream, for SG-1000", msx_pal, {.system = CartSystem::sg1000}, {5},
       "the stream was compiled for msx1-pal: compile it with --machine sg1000"},
      {"no system named", default_machine, {}, {5},
       "the stream was compiled for 4mhz-50hz, which is no cartridge system's: give --system msx or sg1000 and "
       "compile it for that machine"},
      {"more than ASCII16 holds", msx_ntsc, {}, repeated(30000, 150),
       "the stream needs 4,912,440 bytes; ASCII16 holds 4,194,304 less the player's bank"},
      // 30,002-byte records, one to a view: each takes the banks up to the view's end.
      {"more than ASCII8 holds", msx_ntsc, {.mapper = CartMapper::ascii8}, repeated(30000, 80),
       "the stream needs 2,618,680 bytes; ASCII8 holds 2,097,152 less the player's bank"},
      {"a frame larger than a view", msx_ntsc, {}, {5, cart_largest_record - 1},
       "frame 2 needs 32,763 bytes with its length; a cartridge's view holds 32,762"},
      {"more than an SG-1000 holds", sg1000, {}, repeated(10000, 5),
       "the stream needs 50,016 bytes; an SG-1000 cartridge holds 49,152 less the player's 792"},
      {"a mapper for SG-1000", sg1000, {.mapper = CartMapper::ascii8}, {5}, "an SG-1000 cartridge has no mapper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Frames frames(c.sizes);
    EXPECT_EQ(why(pack_cartridge(frames.stream(c.machine), c.request)), c.message);
  }
}

// The tag record names the machine and is no frame; a stream without one is for the default machine.
TEST(CartImage, SplitsAStreamIntoItsFramesAndTakesTheMachineFromItsTag) {
  // Three records, each a two-byte length, low byte first, and then the frame: three bytes, none,
  // and the single byte 9. The empty one still counts as a frame.
  const Bytes frames = {3, 0, 1, 2, 3, 0, 0, 1, 0, 9};
  const Result<CartStream> s = read_cart_stream(frames);
  ASSERT_EQ(why(s), "");
  EXPECT_EQ(s->machine, default_machine);
  ASSERT_EQ(s->frames.size(), 3u);
  EXPECT_EQ(s->frames[0].size(), 3u);
  EXPECT_EQ(s->frames[1].size(), 0u);
  EXPECT_EQ(s->frames[2][0], 9);
  const Bytes tag = machine_tag_frame(sg1000);
  Bytes tagged = {static_cast<Byte>(tag.size()), 0};
  tagged.insert(tagged.end(), tag.begin(), tag.end());
  tagged.insert(tagged.end(), frames.begin(), frames.end());
  const Result<CartStream> t = read_cart_stream(tagged);
  ASSERT_EQ(why(t), "");
  EXPECT_EQ(t->machine, sg1000);
  EXPECT_EQ(t->frames.size(), 3u);
  Bytes broken = tagged;
  // The tag's last byte, behind its two-byte length. The spoilt record must be refused as a tag,
  // not passed on as a frame; only the fixed opening of the message is compared.
  broken[2 + tag.size() - 1] = 'x';
  EXPECT_EQ(why(read_cart_stream(broken)).substr(0, 25), "the stream's machine tag:");
  EXPECT_EQ(why(read_cart_stream(Bytes{})), "the stream holds no frame");
  EXPECT_EQ(why(read_cart_stream(Bytes{3, 0, 1})), "frame 1 claims 3 bytes; the stream ends before them");
  // 0, 0 is a complete empty record; the lone 1 is half of the next length.
  EXPECT_EQ(why(read_cart_stream(Bytes{0, 0, 1})), "the stream ends inside a record's length");
}

// Bytes that are no image give nothing; an image broken in its descriptor or its records gives one line.
TEST(CartImage, ReadsNoImageFromOtherBytesAndRefusesBrokenOnes) {
  EXPECT_FALSE(read_cart_descriptor(Bytes(300, 0)).has_value());
  // A well-formed stream, a length of 5 and five bytes, must not be taken for an image either.
  EXPECT_FALSE(read_cart_descriptor(Bytes{5, 0, 5, 0, 10, 0, 0xC9}).has_value());

  const Frames frames({5, 5, 5});
  const Bytes good = pack_cartridge(frames.stream(msx_ntsc), {}).value();
  const std::size_t d = cart_descriptor_msx;
  // So small a stream gets ASCII8, whose bank 1, where the records begin, is at 8,192.
  const std::size_t first = 8192;
  struct Case {
    const char* name;
    std::size_t at;
    Byte value;
    std::string message;
  };
  // Each case changes one byte. The three records take 7 bytes each, so the marker after them is
  // at 8,192 + 21 = 8,213 and the changed byte is its third. 0x70 as a length's high byte turns 5
  // into 0x7005, or 28,677, more than the whole image of 16,384 bytes.
  const std::vector<Case> cases = {
      {"system", d + 8, 1, "the image's descriptor names another system"},
      {"mapper", d + 9, 7, "the image's descriptor names no mapper known"},
      {"no mapper on MSX", d + 9, 0, "an msx image cannot use the mapper none"},
      {"loop flag", d + 10, 2, "the image's descriptor has a loop flag other than 0 or 1"},
      {"machine", d + 48, 'x', "the image's machine: \"xsx1-ntsc\" is neither a preset (" + machine_preset_names() +
                               ") nor KEY=VALUE"},
      {"frames", d + 16, 4, "the image holds 3 frames; its descriptor says 4"},
      {"first record", d + 13, 0x30, "the image's first record is not at the start of bank 1"},
      {"unknown marker", first + 7 * 3 + 2, 1, "the image has an unknown marker at offset 8,213"},
      {"a record past the image", first + 1, 0x70, "frame 1 at offset 8,192 runs past the image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes image = good;
    image[c.at] = c.value;
    const std::optional<Result<CartDescriptor>> read = read_cart_descriptor(image);
    ASSERT_TRUE(read.has_value());
    // Some faults show when the descriptor is read, others, such as a wrong frame count, only when
    // the records are walked; the message is taken from whichever step fails.
    const std::string failure = read->ok() ? why(for_each_cart_record(image, **read, [](const CartRecord&) {}))
                                           : why(*read);
    EXPECT_EQ(failure, c.message);
  }
  Bytes endless = good;
  // The machine's text starts at d + 48; this run of letters covers whatever ended it, and the
  // reader must stop with a message rather than read on.
  std::fill_n(endless.begin() + static_cast<long>(d) + 48, 120, Byte{'x'});
  EXPECT_EQ(why(read_cart_descriptor(endless).value()), "the image's machine description has no end");
}
}  // namespace
