#pragma once

#include <cstdio>
#include <string>

#include "cli/console.hpp"

namespace ovm::cli {

// Everything written to a temporary stream, read from its start.
inline std::string read_back(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[512];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
}

// What a command run on a console of two temporary streams ends with: its status and what it
// wrote to the standard error and output.
struct ConsoleOutcome {
  int status;
  std::string err;
  std::string out = "";
};

template <class Command>
ConsoleOutcome run_on_console(Command command) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Console console{out, err};
  int status = command(console);
  ConsoleOutcome result{status, read_back(err), read_back(out)};
  std::fclose(out);
  std::fclose(err);
  return result;
}

}  // namespace ovm::cli
