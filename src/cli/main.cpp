// plinthora-cli: the headless tool. Runs construction scripts and inspects documents (and, as the
// program grows, renders, converts and exports them).

#include <clocale>
#include <cstring>
#include <fstream>
#include <iostream>

#include "cli/script.h"
#include "persistence/document.h"
#include "shell/result_table.h"

namespace {

int Usage() {
  std::cerr << "usage: plinthora-cli run SCRIPT    (SCRIPT a file, or - for standard input)\n"
               "       plinthora-cli info DOCUMENT\n";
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

void PrintResult(std::ostream& out, const char* what, plinthora::Result code) {
  out << what << " " << code << ": " << plinthora::ResultTitle(code) << ": " << plinthora::ResultMessage(code) << "\n";
}

// Opens a document as the program does and prints its pages and objects, then any notice. The
// exit status is 0 for a document that opens (with or without a notice), 1 for a failure.
int Info(const char* path) {
  using namespace plinthora;
  OpenedDocument opened;
  const Result result = OpenDocumentFile(path, {}, opened);
  if (IsFailure(result)) {
    PrintResult(std::cerr, "error", result);
    if (!opened.message.empty()) std::cerr << "message: " << opened.message << "\n";
    return 1;
  }
  cli::ScriptRunner runner;
  runner.ReplaceDocument(std::move(opened.document));
  const Document& document = runner.CurrentDocument();
  std::cout << "document \"" << document.title << "\": " << document.pages.size()
            << (document.pages.size() == 1 ? " page" : " pages") << ", current page " << document.shownPage + 1
            << (document.isCopy ? ", opens as a copy" : "") << "\n";
  for (std::size_t i = 0; i < document.pages.size(); ++i) {
    const Sketch& page = *document.pages[i];
    std::size_t count = 0;
    for (SketchObject* object : page.Objects()) count += object != nullptr ? 1 : 0;
    std::cout << "page " << i + 1;
    if (page.hasName) std::cout << " \"" << page.name << "\"";
    std::cout << ": " << count << (count == 1 ? " object" : " objects") << "\n";
    for (SketchObject* object : page.Objects()) runner.PrintObject(std::cout, *object);
  }
  if (!document.tools.empty()) std::cout << "tools: " << document.tools.size() << "\n";
  if (!document.menuBlocks.empty()) std::cout << "menu blocks: " << document.menuBlocks.size() << "\n";
  if (IsNotice(result)) PrintResult(std::cout, "notice", result);
  if (!opened.message.empty()) std::cout << "message: " << opened.message << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "run") == 0 && argc == 3) return RunScript(argv[2]);
  if (std::strcmp(argv[1], "info") == 0 && argc == 3) return Info(argv[2]);
  return Usage();
}
