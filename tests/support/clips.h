#pragma once
#include <string>
#include <vector>

// Test material made by the ffmpeg command-line tool from its own sources (lavfi), never downloaded.
// Runs ffmpeg quietly with args (overwriting outputs); whether it succeeded.
bool ffmpeg(const std::vector<std::string>& args);

// Writes seconds of graph (a lavfi filter graph whose output is out0, such as "testsrc2=s=320x240:r=30") into path,
// MPEG-4 coded, into numbered pictures when path holds a %, or its first frame into path when that is a .png;
// whether ffmpeg made it.
bool make_clip(const std::string& graph, double seconds, const std::string& path);

// The graph of a hard cut: SMPTE bars for half the seconds, then the Mandelbrot set, at size (such as 640x480)
// and 30 frames a second.
std::string hard_cut_graph(const std::string& size, double seconds);

// A PNG file of a header only, claiming width x height pixels: what a decoder makes of the claim, without the
// time and space of the pictures.
void write_png_claiming(int width, int height, const std::string& path);
