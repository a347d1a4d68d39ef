#pragma once
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// A file's bytes as a string; empty when it can't be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The number after KEY= in an openMSX runner's summary line (frames=N dropped=N ...), or -1.
inline long summary_value(const std::string& summary, const std::string& key) {
  std::istringstream words(summary);
  for (std::string word; words >> word;) {
    if (word.starts_with(key + "=") && word.size() > key.size() + 1 &&
        word.find_first_not_of("0123456789", key.size() + 1) == std::string::npos) {
      return std::stol(word.substr(key.size() + 1));
    }
  }
  return -1;
}
