#pragma once
#include <string>

// Whether path names one of the files that a printf-style numbered pattern gives, as FFmpeg's numbered pictures
// and velmora --every number them: %d or %0Nd (N digits at the least) for the number, %% for a percent sign. Both
// are compared as canonical_name gives them, so frames/%05d.png gives ./frames/00001.png and $PWD/frames/12345.png,
// not frames/1.png. A pattern without exactly one number gives no file.
bool numbered_by(const std::string& pattern, const std::string& path);
