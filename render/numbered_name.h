#pragma once
#include <optional>
#include <string>

// A name holding one printf-style number in its file's name, such as frames/%05d.png, read as FFmpeg's reader of
// numbered pictures reads it, and as velmora --every numbers its pictures: the number is zero-padded to the width
// given ("%5d" as "%05d"), "%%" is a "%" (in the folder too).
class NumberedName {
 public:
  // Empty unless the name holds exactly one number, after its last '/', and no other % but %%.
  static std::optional<NumberedName> parse(const std::string& name);

  std::string name_of(long number) const;
  // The number a file's name (without its folder) stands for, if it is one of these.
  std::optional<long> number_of(const std::string& file_name) const;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;  // with its '/', or empty for the working folder
  std::string before_, after_;
  int width_ = 0;
};

// The pictures in a numbered name's folder: the lowest number, the end of the unbroken run from it (what is
// read), and how many pictures come after a gap (left out).
struct NumberedRun {
  long first = 0, last = 0;
  long left_out = 0;
};
std::optional<NumberedRun> find_numbered_run(const NumberedName& name);

// Whether path names one of the files a numbered name gives, both compared as canonical_name gives them, so
// frames/%05d.png gives ./frames/00001.png and $PWD/frames/12345.png, not frames/1.png.
bool numbered_by(const std::string& pattern, const std::string& path);
