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

// Checks, before a long run, that an output can be written at its end: makes the folders its path needs (as
// mkdir -p) and refuses a folder in its place or a folder where the new file cannot be made. False, with a
// one-line reason, when the output can't be written.
bool prepare_output_file(const std::string& path, std::string& error);
// The same for a folder that will receive files: makes it and its parents, and checks that files can be made in it.
bool prepare_output_folder(const std::string& dir, std::string& error);

// Writes to an open stream, flushes it and checks it for errors (standard output, a pipe).
bool write_output_stream(std::FILE* f, const std::function<bool(std::FILE*)>& write, std::string& error);
bool write_output_stream(std::FILE* f, std::span<const unsigned char> bytes, std::string& error);
