#pragma once
#include <string>

// FFmpeg's libraries say why some calls fail only in their log. From now on their errors are kept, not printed:
// the first since the last take is returned, on one line (empty when none came).
void keep_ffmpeg_errors();
std::string take_ffmpeg_error();
