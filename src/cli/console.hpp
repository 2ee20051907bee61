#pragma once

#include <cstdio>
#include <string_view>

namespace ovm::cli {

// The two output streams of a command. A failed write is remembered, so that the command's
// status can say so instead of claiming success.
struct Console {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  bool out_failed = false;
  bool err_failed = false;
  int out_errno = 0;
};

// Text for the terminal: its line feeds are its layout, and any other control left in it (a
// name or a path some message took over as it was) is escaped, so none reaches the terminal.
void write_out(Console& console, std::string_view text);
// Flushes the standard output first, so that the two streams interleave in the order written.
void write_err(Console& console, std::string_view text);

// One line of a message, ended here with an LF: a line feed inside it came from input (a path,
// a name) and is escaped like every other control.
void write_out_line(Console& console, std::string_view line);
void write_err_line(Console& console, std::string_view line);

// A data format on the standard output (JSON), written as its own format has it.
void write_data(Console& console, std::string_view data);

// Flushes both streams. When the standard output could not be written, reports it on the
// standard error and raises a status below 2 to 2.
int finish(Console& console, int status);

}  // namespace ovm::cli
