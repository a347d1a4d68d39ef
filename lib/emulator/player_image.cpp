/*
 * Fits the assembled player and example program to a machine without an assembler at run time.
 * patched walks the default bytes beside the probe bytes, and where they differ asks the caller's
 * function for the byte to put there. player_for answers with ports and host_for with halves of
 * the blank_from word; a difference neither can explain throws std::logic_error.
 */
#include "emulator/player_image.h"

#include <stdexcept>

namespace {
// The default bytes with each operand that differs in the probe set to what the machine needs.
template <typename Value>
Z80Image patched(const AssembledPair& pair, Value value_for) {
  Z80Image image{std::vector<Byte>(pair.bytes.begin(), pair.bytes.end()), pair.org};
  if (pair.probe.size() != pair.bytes.size()) throw std::logic_error("the probe assembly differs in length");
  for (std::size_t k = 0; k < image.bytes.size(); ++k) {
    if (pair.bytes[k] != pair.probe[k]) image.bytes[k] = value_for(pair.bytes[k], pair.probe[k]);
  }
  return image;
}
}  // namespace

Z80Image player_for(const Machine& target) {
  return patched(player_assembled, [&](Byte byte, Byte probe) {
    if (byte == default_machine.data_port && probe == player_probes.data_port) return Byte(target.data_port);
    if (byte == default_machine.control_port && probe == player_probes.control_port) return Byte(target.control_port);
    throw std::logic_error("the player differs from its probe assembly in more than its ports");
  });
}

Z80Image host_for(const Machine& target, bool display_on) {
  if (display_on) return {std::vector<Byte>(host_display_on_bytes.begin(), host_display_on_bytes.end()), 0};
  // The program compares the header with blank_from - 1, a little-endian word.
  const int word = target.blank_from() - 1, default_word = default_machine.blank_from() - 1,
            probe_word = player_probes.blank_from - 1;
  // Each half is known by its pair of default and probe bytes. For a blank_from of 40,000 the word
  // is 39,999, 9C3Fh, so 3Fh goes in the low place and 9Ch in the high one.
  return patched(host_assembled, [&](Byte byte, Byte probe) {
    if (byte == (default_word & 0xFF) && probe == (probe_word & 0xFF)) return Byte(word & 0xFF);
    if (byte == default_word >> 8 && probe == probe_word >> 8) return Byte(word >> 8);
    throw std::logic_error("the example program differs from its probe assembly in more than blank_from");
  });
}
