/*
 * Builds an ffmpeg command line whose output options follow from the form of the path, and reports
 * success by the exit status.
 */
#include "support/clips.h"

#include "support/run.h"

bool make_clip(const std::string& graph, double seconds, const std::string& path) {
  std::vector<std::string> args = {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", graph,
                                   "-t", std::to_string(seconds)};
  const bool numbered = path.find('%') != std::string::npos;
  // -update 1 tells ffmpeg's image writer that the path is one file and not a numbered series.
  if (!numbered && path.ends_with(".png")) args.insert(args.end(), {"-frames:v", "1", "-update", "1"});
  if (!numbered && !path.ends_with(".png")) {
    args.insert(args.end(), {"-c:v", "mpeg4", "-q:v", "4", "-pix_fmt", "yuv420p"});
  }
  args.push_back(path);
  return run_program("/usr/bin/ffmpeg", args).status == 0;
}

std::string hard_cut_graph(const std::string& size, double seconds) {
  // Both halves need this length: mandelbrot runs on without end unless trimmed.
  const std::string half = std::to_string(seconds / 2);
  return "smptebars=s=" + size + ":r=30:d=" + half + "[a];mandelbrot=s=" + size + ":r=30,trim=duration=" + half +
         ",setpts=PTS-STARTPTS,format=yuv420p[b];[a]format=yuv420p[c];[c][b]concat=n=2[out0]";
}
