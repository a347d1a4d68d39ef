#include "check_inputs.h"

#include <algorithm>

#include "check_outputs.h"
#include "emulator/player_play.h"

int read_bytes(const std::string& path, std::size_t limit, std::vector<Byte>& bytes) {
  std::string error;
  switch (read_input(path, limit, bytes, error)) {
    case InputRead::read: return 0;
    case InputRead::unusable: return fail(error, 2);
    case InputRead::too_large: return fail(error);
  }
  return fail(error);
}

int starting_vram(const Options& options, Vram& vram) {
  vram = {};
  if (!options.vram_in.empty()) {
    std::vector<Byte> in;
    if (const int failed = read_bytes(options.vram_in, vram.size(), in)) return failed;
    if (in.size() != vram.size()) {
      return fail(options.vram_in + " holds " + std::to_string(in.size()) + " bytes, not the " +
                  std::to_string(vram.size()) + " of VRAM");
    }
    std::copy(in.begin(), in.end(), vram.begin());
  }
  fill_solid_patterns(vram);
  return 0;
}

int stream_failure(const Options& options, const InputFile& input, const StreamReader& reader,
                   const std::string& error) {
  if (reader.unreadable()) return fail("can't read " + input.name() + ": " + error, 2);
  return fail(options.file + ": " + error);
}

int read_through(const Options& options, InputFile& input, std::size_t& frames) {
  frames = 0;
  if (!input.regular()) return 0;
  StreamReader reader(StreamReader::descriptor(input.descriptor()));
  std::string error;
  const bool whole =
      options.player ? player_takes_all(reader, error) : reader.read_to_end(error) == StreamReader::Next::end;
  if (!whole) return stream_failure(options, input, reader, error);
  frames = reader.frames();
  if (!input.rewind(error)) return fail(error, 2);
  return 0;
}
