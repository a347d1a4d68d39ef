#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Writes a file so that readers see either the old whole file or the new whole file: the content goes to a
// temporary file in the same folder, which is renamed over the target once complete. On failure the target is
// untouched, the temporary is removed, and error says what went wrong. write returns false on a failed write.
bool write_file_atomically(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& error);
bool write_file_atomically(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);
