#pragma once
#include <string>

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed. Called first thing: a descriptor opened
// later (the X connection) would otherwise take one of their numbers and receive what is printed.
void open_standard_descriptors();

// Flushes standard output; false once anything written to it has been lost (a full disk, /dev/full).
bool flush_standard_output();

// The status to exit with after a last flush of standard output: status, or, when output was lost, 1 (unless
// status already says failure) after a one-line message on standard error naming program.
int exit_status_with_output(const char* program, int status);
