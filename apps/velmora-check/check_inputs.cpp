/*
 * Prepares what a check starts from: the initial VRAM, the machine to judge by, and a first
 * reading of the whole stream. The functions differ in how they treat regular files and pipes,
 * because a file can be read ahead and rewound while a pipe's bytes come once. After
 * with_stream_machine or read_through succeeds, a regular file is back at its start for the reader
 * that does the checking.
 */
#include "check_inputs.h"

#include <algorithm>

#include "emulator/player_play.h"

Result<void> starting_vram(const Options& options, Vram& vram) {
  vram = {};
  if (!options.vram_in.empty()) {
    // The limit given to read_input bounds a file that is too long; the size test below catches
    // one that is too short.
    const Result<std::vector<Byte>> in = read_input(options.vram_in, vram.size());
    if (!in.ok()) return in.failure();
    if (in->size() != vram.size()) {
      return Failure{options.vram_in + " holds " + std::to_string(in->size()) + " bytes, not the " +
                     std::to_string(vram.size()) + " of VRAM"};
    }
    std::copy(in->begin(), in->end(), vram.begin());
  }
  // Done after the copy, so the solid patterns are in place whatever the file held there.
  fill_solid_patterns(vram);
  return {};
}

Failure stream_failure(const Options& options, const InputFile& input, const StreamReader& reader,
                       const Failure& failure) {
  if (reader.unreadable()) return {"can't read " + input.name() + ": " + failure.message, 2};
  return {options.file + ": " + failure.message};
}

Result<Options> with_stream_machine(const Options& options, InputFile& input, StreamReader& reader) {
  StreamReader file_reader(StreamReader::descriptor(input.descriptor()));
  // For a file, a separate reader takes the first records and the caller's reader stays unstarted.
  // For a pipe, the caller's own reader must do it, or the records it consumed would be lost to
  // the checks.
  StreamReader& first = input.regular() ? file_reader : reader;
  if (const Result<void> started = first.start(); !started.ok()) {
    return stream_failure(options, input, first, started.failure());
  }
  if (input.regular()) {
    // file_reader shares the input's descriptor, so its reading moved the file position; without
    // the rewind the real reader would begin in the middle.
    if (const Result<void> rewound = input.rewind(); !rewound.ok()) return Failure{rewound.message(), 2};
  }
  const std::optional<Machine> named = first.machine();
  if (!named) return options;
  if (options.asked_machine && *options.asked_machine != *named) {
    return Failure{input.name() + " was compiled for " + machine_description(*named) + ", not --machine " +
                       machine_description(*options.asked_machine),
                   2};
  }
  Options o = options;
  o.machine = *named;
  // The machine from the stream brings its own entry latency, so the asked one has to be put back
  // after the assignment. The pair is new, which is why machine_fault is asked again although
  // parse_options asked it before.
  if (o.asked_latency) o.machine.entry_latency = *o.asked_latency;
  if (const std::optional<std::string> why = machine_fault(o.machine)) return Failure{why.value(), 2};
  return o;
}

Result<std::size_t> read_through(const Options& options, InputFile& input) {
  if (!input.regular()) return std::size_t{0};
  StreamReader reader(StreamReader::descriptor(input.descriptor()));
  // With --player the stream must also be one the player can take, not just one that splits into
  // frames.
  const Result<void> whole = options.player ? player_takes_all(reader) : reader.read_to_end();
  if (!whole.ok()) return stream_failure(options, input, reader, whole.failure());
  if (const Result<void> rewound = input.rewind(); !rewound.ok()) return Failure{rewound.message(), 2};
  return reader.frames();
}
