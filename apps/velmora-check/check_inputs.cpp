#include "check_inputs.h"

#include <algorithm>

#include "emulator/player_play.h"

Result<void> starting_vram(const Options& options, Vram& vram) {
  vram = {};
  if (!options.vram_in.empty()) {
    const Result<std::vector<Byte>> in = read_input(options.vram_in, vram.size());
    if (!in.ok()) return in.failure();
    if (in->size() != vram.size()) {
      return Failure{options.vram_in + " holds " + std::to_string(in->size()) + " bytes, not the " +
                     std::to_string(vram.size()) + " of VRAM"};
    }
    std::copy(in->begin(), in->end(), vram.begin());
  }
  fill_solid_patterns(vram);
  return {};
}

Failure stream_failure(const Options& options, const InputFile& input, const StreamReader& reader,
                       const Failure& failure) {
  if (reader.unreadable()) return {"can't read " + input.name() + ": " + failure.message, 2};
  return {options.file + ": " + failure.message};
}

Result<std::size_t> read_through(const Options& options, InputFile& input) {
  if (!input.regular()) return std::size_t{0};
  StreamReader reader(StreamReader::descriptor(input.descriptor()));
  const Result<void> whole = options.player ? player_takes_all(reader) : reader.read_to_end();
  if (!whole.ok()) return stream_failure(options, input, reader, whole.failure());
  if (const Result<void> rewound = input.rewind(); !rewound.ok()) return Failure{rewound.message(), 2};
  return reader.frames();
}
