#pragma once
// Running a script the way `plinthora-cli run` does, for the script tests: the exit status, the
// lines of standard output and the text of standard error.

#include <sstream>
#include <string>
#include <vector>

#include "cli/script.h"
#include "values/units.h"

namespace plinthora::cli::test {

struct RunResult {
  int status = 0;
  std::vector<std::string> lines;  // standard output
  std::string errors;
};

// At the resolution the command-line tool assumes, so that unit conversions are the same in every
// test.
inline RunResult RunScript(const std::string& script) {
  SetScreenResolution(96);
  ScriptRunner runner;
  std::istringstream in(script);
  std::ostringstream out, err;
  RunResult result;
  result.status = runner.Run(in, out, err);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
  result.errors = err.str();
  return result;
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace plinthora::cli::test
