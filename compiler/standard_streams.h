#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed. Called first thing: a descriptor opened
// later (the X connection) would otherwise take one of their numbers and receive what is printed.
void open_standard_descriptors();

// A reader that goes away makes writes to its pipe fail with "Broken pipe" instead of ending the process
// silently: the run still writes its files and says what was lost.
void take_closed_pipes_as_write_errors();

// Writes to standard output, keeping the system's reason for the first write that fails (a later flush no longer
// knows it); false once anything was lost.
bool write_standard_output(std::string_view text);

// A stream over standard output that writes as write_standard_output does, in turn with it; for the lines that
// the frame loop prints.
std::ostream& standard_output();

// text with its control characters (a newline in a file name) shown as \n, \r, \t or \x1B, so that a message
// holding it stays one line.
std::string one_line(std::string_view text);

// Writes one_line(text) and a newline to standard error.
void print_error_line(std::string_view text);

// Flushes standard output; false once anything written to it has been lost (a full disk, /dev/full).
bool flush_standard_output();

// The status to exit with after a last flush of standard output: status, or, when output was lost, 1 (unless
// status already says failure) after a one-line message on standard error naming program.
int exit_status_with_output(const char* program, int status);

// A program's main around its run: the standard descriptors opened, closed pipes taken as write errors, then run's
// status after a last flush of standard output (exit_status_with_output).
int program_main(const char* program, const std::function<int()>& run);
