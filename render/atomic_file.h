#pragma once
#include <cstdio>
#include <functional>
#include <span>
#include <string>

// Writes an output so that nothing it replaces is destroyed. A regular file, a name not yet taken, or a symbolic
// link to either: the content goes to a temporary file beside the file the links end at, which is renamed over
// it once complete, so readers see the old whole file or the new whole file; the links stay, and a file that was
// there keeps its mode. Anything else (a device, a FIFO, a socket) is written straight through. On failure error
// says why and a regular target is untouched. write returns false on a failed write.
bool write_output_file(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& error);
bool write_output_file(const std::string& path, std::span<const unsigned char> bytes, std::string& error);

// Writes to an open stream, flushes it and checks it for errors (standard output, a pipe).
bool write_output_stream(std::FILE* f, const std::function<bool(std::FILE*)>& write, std::string& error);
bool write_output_stream(std::FILE* f, std::span<const unsigned char> bytes, std::string& error);
