#pragma once
#include <string>

// Test material made by the ffmpeg command-line tool from its own sources (lavfi), never downloaded.
// Writes seconds of graph (a lavfi filter graph whose output is out0, such as "testsrc2=s=320x240:r=30") into path,
// MPEG-4 coded, into numbered pictures when path holds a %, or its first frame into path when that is a .png;
// whether ffmpeg made it.
bool make_clip(const std::string& graph, double seconds, const std::string& path);

// The graph of a hard cut: SMPTE bars for half the seconds, then the Mandelbrot set, at size (such as 640x480)
// and 30 frames a second.
std::string hard_cut_graph(const std::string& size, double seconds);
