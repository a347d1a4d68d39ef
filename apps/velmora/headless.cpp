#include "headless.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "base/interruption.h"
#include "base/numbered_name.h"
#include "base/run_end.h"
#include "base/run_summary.h"
#include "base/standard_streams.h"
#include "compressor/stream_record.h"
#include "image/png.h"
#include "ride/frame_loop.h"

namespace {
// The five windows' pictures that --out writes, in the order of FrameLoop::displayed.
constexpr const char* picture_names[5] = {"main", "bw", "bw_x4", "colour", "colour_x4"};

// number: "" for main.png ..., or the "-00001" of main-00001.png ...
bool write_pictures(const FrameLoop& loop, const std::string& dir, const std::string& number = "") {
  const auto pictures = loop.displayed();
  bool ok = true;
  for (int i = 0; i < 5; ++i) {
    const std::string path = dir + "/" + picture_names[i] + number + ".png";
    if (const Result<void> written = write_png(pictures[i], path); !written.ok()) {
      print_error_line("velmora: can't write " + path + ": " + written.message());
      ok = false;
    }
  }
  return ok;
}

// The pictures of frames 1, 1 + every, ... numbered 1, 2, ... so that video tools find a sequence without gaps.
bool write_numbered_pictures(const FrameLoop& loop, const std::string& dir, long every) {
  if ((loop.frames() - 1) % every != 0) return true;
  char number[24];
  std::snprintf(number, sizeof number, "-%05ld", (loop.frames() - 1) / every + 1);
  return write_pictures(loop, dir, number);
}

void print_trace(const FrameLoop& loop) {
  const FrameLoop::TrainReport& train = loop.train_report();
  const VdpCompressor& vc = loop.compressed();
  const std::string flags = frame_timing_flags(vc.plays_blank(), vc.timing_warning(), vc.timing_error());
  char line[512];  // ahead holds at most 100 characters
  std::snprintf(line, sizeof line, "frame=%ld train=%d,%d,%d,%d ahead=\"%s\" bytes=%d cycles=%d late=%d%s\n",
                loop.frames(), train.p, train.q, train.hexdir, train.steps, train.ahead.data(),
                vc.get_compressed_data_length(), vc.header_cycles(), vc.n_late(),
                flags.c_str());
  write_standard_output(line);
}

// A stream that would replace the layout file it rides or a picture of --out, which would replace it in turn.
std::optional<std::string> output_clash(const CliOptions& options) {
  const std::string& record = options.record;
  if (record.empty() || record == "-") return std::nullopt;
  if (!options.layout.empty() && replaces_input(options.layout, record)) {
    return "--record names the layout file, " + record + ", which it would replace";
  }
  if (options.out_dir.empty()) return std::nullopt;
  std::string dir;  // as a numbered pattern: a percent sign of its own is %%
  for (const char c : options.out_dir) dir += c == '%' ? "%%" : std::string(1, c);
  for (const char* name : picture_names) {
    const std::string picture = options.out_dir + "/" + name + ".png";
    const std::string numbered = dir + "/" + name + "-%05d.png";
    if (options.every > 0 ? numbered_by(numbered, record) : same_file_written(picture, record)) {
      return "--record and --out name the same file, " + record;
    }
  }
  return std::nullopt;
}

// Makes the folders the outputs need and checks that they can be written, so that a long run does not fail at its
// end.
bool outputs_writable(const CliOptions& options) {
  if (!options.out_dir.empty()) {
    if (const Result<void> ready = prepare_output_folder(options.out_dir); !ready.ok()) {
      print_error_line("velmora: can't write to " + options.out_dir + ": " + ready.message());
      return false;
    }
  }
  if (!options.record.empty() && options.record != "-") {
    if (const Result<void> ready = prepare_output_file(options.record); !ready.ok()) {
      print_error_line("velmora: can't write " + options.record + ": " + ready.message());
      return false;
    }
  }
  return true;
}
}  // namespace

FrameLoop::ViewerFactory hidden_viewers() {
  return [](Bitmap&, int, const char*, int) -> std::unique_ptr<Viewer> { return std::make_unique<HiddenViewer>(); };
}

int run_headless(const CliOptions& options, Layout layout) {
  if (const std::optional<std::string> clash = output_clash(options)) {
    print_error_line("velmora: " + *clash);
    return 2;
  }
  if (!outputs_writable(options)) return 1;
  // Before any temporary file exists, so that none is left behind.
  stop_on_signals();
  RunSummary summary(options.frames, !options.record.empty(),
                     RunSummary::progress_wanted(options.quiet, options.trace || options.stats));
  StreamRecord record;
  if (!options.record.empty()) {
    if (const Result<void> opened = record.open(options.record, options.machine); !opened.ok()) {
      // A FIFO waits for its reader: stopped meanwhile, the run ends as any stopped run does, with no frame made.
      if (stop_signal()) return end_run(summary, true);
      print_error_line("velmora: can't write " + output_name(options.record) + ": " + opened.message());
      return 1;
    }
  }
  FrameLoop loop(hidden_viewers(), KeySource::script(options.keys), false, options.quiet ? nullptr : &standard_output(),
                 std::move(layout));
  loop.set_machine(options.machine);
  loop.set_fit(options.fit);
  loop.set_threads(options.threads ? options.threads : std::thread::hardware_concurrency() >= 2 ? 2 : 1);
  loop.set_frame_limit(options.frames);
  loop.set_main_picture(!options.out_dir.empty());
  bool pictures_ok = true;  // after a failed picture, no more are tried
  loop.on_frame([&](const FrameLoop& l) {
    summary.frame_done(l.compressed().get_compressed_data_length());
    if (options.every > 0 && pictures_ok) pictures_ok = write_numbered_pictures(l, options.out_dir, options.every);
    if (options.trace) print_trace(l);
    if (options.stats) write_standard_output(l.compressed().stats_text());
    if (!options.record.empty()) {
      const VdpCompressor& vc = l.compressed();
      record.append({vc.get_compressed_data(), static_cast<std::size_t>(vc.get_compressed_data_length())});
    }
    if (options.trace || options.stats) flush_standard_output();
  });
  const int status = loop.run([] { return stop_signal() != 0; });
  bool ok = pictures_ok;
  if (!options.record.empty()) {
    if (const Result<void> finished = record.finish(); !finished.ok()) {
      print_error_line("velmora: can't write " + output_name(options.record) + ": " + finished.message());
      summary.record_lost();
      ok = false;
    }
  }
  if (!options.out_dir.empty() && options.every == 0 && !write_pictures(loop, options.out_dir)) ok = false;
  // Stopped early, the run still wrote what it was asked for, for the frames it did; its status names the signal.
  return end_run(summary, ok, status);
}
