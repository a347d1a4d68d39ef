/*
 * Makes test clips by running ffmpeg, and writes one kind of PNG by hand. make_clip turns a filter
 * graph and a file name into ffmpeg's argument list, and hard_cut_graph builds such a graph as
 * text. write_png_claiming does without ffmpeg: it strings PNG chunks together from big-endian
 * numbers and checksums.
 */
#include "support/clips.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "support/run.h"

bool ffmpeg(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-nostdin", "-v", "error", "-y"};
  all.insert(all.end(), args.begin(), args.end());
  return run_program("/usr/bin/ffmpeg", all).status == 0;
}

bool make_clip(const std::string& graph, double seconds, const std::string& path) {
  std::vector<std::string> args = {"-f", "lavfi", "-i", graph, "-t", std::to_string(seconds)};
  const bool numbered = path.find('%') != std::string::npos;
  if (!numbered && path.ends_with(".png")) args.insert(args.end(), {"-frames:v", "1", "-update", "1"});
  // A numbered path gets neither set of options, so ffmpeg goes by the name's extension.
  if (!numbered && !path.ends_with(".png")) {
    args.insert(args.end(), {"-c:v", "mpeg4", "-q:v", "4", "-pix_fmt", "yuv420p"});
  }
  args.push_back(path);
  return ffmpeg(args);
}

std::string hard_cut_graph(const std::string& size, double seconds) {
  const std::string half = std::to_string(seconds / 2);
  // mandelbrot has no end of its own, so trim bounds it to its half.
  return "smptebars=s=" + size + ":r=30:d=" + half + "[a];mandelbrot=s=" + size + ":r=30,trim=duration=" + half +
         ",setpts=PTS-STARTPTS,format=yuv420p[b];[a]format=yuv420p[c];[c][b]concat=n=2[out0]";
}

namespace {
std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffff;
  for (const unsigned char b : bytes) {
    crc ^= b;
    // 0 - (crc & 1) is all ones when the low bit is set, else 0, so the polynomial is mixed in
    // only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

std::string big_endian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length counts data alone, while the checksum covers type and data.
std::string chunk(const std::string& type, const std::string& data) {
  return big_endian(static_cast<std::uint32_t>(data.size())) + type + data + big_endian(crc32(type + data));
}
}  // namespace

void write_png_claiming(int width, int height, const std::string& path) {
  // 8-bit RGB, no interlace.
  const std::string header = big_endian(width) + big_endian(height) + std::string("\x08\x02\x00\x00\x00", 5);
  std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n" << chunk("IHDR", header) << chunk("IEND", "");
}
