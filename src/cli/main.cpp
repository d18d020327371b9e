// plinthora-cli: the headless tool. Runs construction scripts (and, as the program grows, inspects,
// renders, converts and exports documents).

#include <clocale>
#include <cstring>
#include <fstream>
#include <iostream>

#include "cli/script.h"

namespace {

int Usage() {
  std::cerr << "usage: plinthora-cli run SCRIPT    (SCRIPT a file, or - for standard input)\n";
  return 1;
}

int RunScript(const char* path) {
  plinthora::cli::ScriptRunner runner;
  if (std::strcmp(path, "-") == 0) return runner.Run(std::cin, std::cout, std::cerr);
  std::ifstream file(path);
  if (!file) {
    std::cerr << "cannot open " << path << "\n";
    return 1;
  }
  return runner.Run(file, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "run") == 0 && argc == 3) return RunScript(argv[2]);
  return Usage();
}
