// plinthora-cli: the headless tool. Runs construction scripts, inspects documents, reads and writes
// formatted-text markup, reads and writes preferences files (and, as the program grows, renders,
// converts and exports documents).

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "cli/alert_printer.h"
#include "cli/mfs_command.h"
#include "cli/prefs_command.h"
#include "cli/script.h"
#include "customtools/custom_tool.h"
#include "persistence/document.h"
#include "shell/alerts.h"
#include "shell/result_table.h"
#ifdef PLINTHORA_HAVE_QT
#include "cli/document_render.h"
#include "cli/mfs_render.h"
#endif

namespace {

// Prints the accepted command lines and returns exit status 1, so callers can return it directly
// on any malformed command line.
int Usage() {
  std::cerr << "usage: plinthora-cli [--tools DIR] run SCRIPT    (SCRIPT a file, or - for standard input)\n"
               "       plinthora-cli info DOCUMENT\n"
               "       plinthora-cli mfs [--render OUT.png] [--size PIXELS]    (markup lines on standard input)\n"
               "       plinthora-cli render DOCUMENT -o OUT.png|OUT.svg [--page N] [--width W] [--height H]\n"
               "       plinthora-cli prefs FILE [--write-defaults]\n";
  return 1;
}

int RunScript(const char* path) {
  plinthora::cli::ScriptRunner runner;
  // A path of "-" reads the script from standard input. The runner's status, which is 2 when a
  // statement failed, becomes the exit status.
  if (std::strcmp(path, "-") == 0) return runner.Run(std::cin, std::cout, std::cerr);
  std::ifstream file(path);
  if (!file) {
    std::cerr << "cannot open " << path << "\n";
    return 1;
  }
  return runner.Run(file, std::cout, std::cerr);
}

int RunMfs(int argc, char** argv) {
  std::string renderPath;
  int size = 24;
  // Options start after "mfs" at index 2. An option whose value is missing, or any other word,
  // ends in the usage text.
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--render") == 0 && i + 1 < argc) {
      renderPath = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      // atoi yields 0 for text that is not a number, and the range check then rejects it.
      size = std::atoi(argv[++i]);
      if (size < 4 || size > 400) {
        std::cerr << "the size must be 4..400 pixels\n";
        return 1;
      }
    } else {
      return Usage();
    }
  }
  // Standard input is read once, and the same lines serve both the text report and the rendering.
  const std::vector<std::string> lines = plinthora::cli::ReadLines(std::cin);
  const int status = plinthora::cli::RunMfs(lines, std::cout);
  if (renderPath.empty()) return status;
#ifdef PLINTHORA_HAVE_QT
  const int rendered = plinthora::cli::RenderMfsLines(lines, renderPath, size, std::cerr);
  // A rendering failure decides the exit status. Otherwise the report's status stands, which is 2
  // when a line did not parse.
  return rendered != 0 ? rendered : status;
#else
  std::cerr << "this plinthora-cli was built without Qt and cannot render\n";
  return 1;
#endif
}

#ifdef PLINTHORA_HAVE_QT
// Compares the end of `text` case-insensitively with a lower-case `suffix`, so "OUT.PNG" matches
// ".png".
bool EndsWith(const std::string& text, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) return false;
  return true;
}

// A whole number within [low, high], or -1.
int ParseCount(const char* text, int low, int high) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Rejects empty text, trailing characters and values out of range. With low 1, both "12px" and
  // "0" give -1.
  if (end == text || *end != '\0' || value < low || value > high) return -1;
  return static_cast<int>(value);
}
#endif

int Render(int argc, char** argv) {
  if (argc < 3) return Usage();
#ifdef PLINTHORA_HAVE_QT
  plinthora::cli::RenderRequest request;
  // The document is always argv[2], and the options follow from index 3 in any order.
  request.documentPath = argv[2];
  for (int i = 3; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "-o") == 0 && hasValue) {
      request.outputPath = argv[++i];
    } else if (std::strcmp(argv[i], "--page") == 0 && hasValue) {
      // ParseCount gives -1 for a bad page; the -1 is stored in the request and then caught by
      // this check.
      if ((request.page = ParseCount(argv[++i], 1, 1000000)) < 0) {
        std::cerr << "the page is a number from 1\n";
        return 1;
      }
    } else if ((std::strcmp(argv[i], "--width") == 0 || std::strcmp(argv[i], "--height") == 0) && hasValue) {
      const bool width = std::strcmp(argv[i], "--width") == 0;
      const int size = ParseCount(argv[++i], 1, 16000);
      if (size < 0) {
        std::cerr << "the width and height are 1..16000 pixels\n";
        return 1;
      }
      (width ? request.width : request.height) = size;
    } else {
      return Usage();
    }
  }
  // Without -o the output path stays empty and fails this check too, so every render must name a
  // PNG or SVG file.
  if (!EndsWith(request.outputPath, ".png") && !EndsWith(request.outputPath, ".svg")) {
    std::cerr << "the output is a .png or .svg file (-o OUT.png)\n";
    return 1;
  }
  return plinthora::cli::RenderDocument(request, std::cerr);
#else
  (void)argv;
  std::cerr << "this plinthora-cli was built without Qt and cannot render\n";
  return 1;
#endif
}

void PrintResult(std::ostream& out, const char* what, plinthora::Result code) {
  out << what << " " << plinthora::NumberOf(code) << ": " << plinthora::ResultTitle(code) << ": " << plinthora::ResultMessage(code) << "\n";
}

// Opens a document as the program does and prints its pages and objects, then any notice. The
// exit status is 0 for a document that opens (with or without a notice), 1 for a failure.
int Info(const char* path) {
  using namespace plinthora;
  // The document is opened through the same routine the program uses. A failure prints its result,
  // and any message, on standard error.
  OpenedDocument opened;
  const Result result = OpenDocumentFile(path, {}, opened);
  if (IsFailure(result)) {
    PrintResult(std::cerr, "error", result);
    if (!opened.message.empty()) std::cerr << "message: " << opened.message << "\n";
    return 1;
  }
  cli::ScriptRunner runner;
  // The runner takes ownership of the document so that PrintObject can number its objects as it
  // does for a script's objects.
  runner.ReplaceDocument(std::move(opened.document));
  const Document& document = runner.CurrentDocument();
  // shownPage is an index from 0, printed from 1.
  std::cout << "document \"" << document.title << "\": " << document.pages.size()
            << (document.pages.size() == 1 ? " page" : " pages") << ", current page " << document.shownPage + 1
            << (document.isCopy ? ", opens as a copy" : "") << "\n";
  for (std::size_t i = 0; i < document.pages.size(); ++i) {
    const Sketch& page = *document.pages[i];
    // The count skips null entries in the object list.
    std::size_t count = 0;
    for (SketchObject* object : page.Objects()) count += object != nullptr ? 1 : 0;
    std::cout << "page " << i + 1;
    if (page.hasName) std::cout << " \"" << page.name << "\"";
    std::cout << ": " << count << (count == 1 ? " object" : " objects") << "\n";
    for (SketchObject* object : page.Objects()) runner.PrintObject(std::cout, *object);
  }
  if (!document.tools.empty()) std::cout << "tools: " << document.tools.size() << "\n";
  if (!document.menuBlocks.empty()) std::cout << "menu blocks: " << document.menuBlocks.size() << "\n";
  // A notice is not a failure: it is printed on standard output after the listing, and the status
  // stays 0.
  if (IsNotice(result)) PrintResult(std::cout, "notice", result);
  if (!opened.message.empty()) std::cout << "message: " << opened.message << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  // The engine's alerts, outside a script's own lines, as "alert CODE: TITLE: MESSAGE".
  plinthora::cli::AlertPrinter alerts(std::cerr, &std::cout);
  const plinthora::ScopedAlertHost installed(alerts);
  // --tools DIR, anywhere on the line, names the tool folder whose documents supply tools.
  std::string toolFolder = plinthora::DefaultToolFolder();
  // --tools and its folder are removed by packing the other arguments down in argv. For example,
  // "info --tools T doc" leaves argv as the program, "info", "doc" with argc 3.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tools") == 0) {
      // --tools as the last word has no folder and ends in the usage text.
      if (i + 1 >= argc) return Usage();
      toolFolder = argv[++i];
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  plinthora::SetToolFolder(toolFolder);
  // The folder is set and loaded before any command runs, so run, info and render all see its
  // tools.
  plinthora::LoadToolFolder();
  if (argc < 2) return Usage();
  // run, info and prefs need an exact word count, while mfs and render check their own options.
  if (std::strcmp(argv[1], "run") == 0 && argc == 3) return RunScript(argv[2]);
  if (std::strcmp(argv[1], "info") == 0 && argc == 3) return Info(argv[2]);
  if (std::strcmp(argv[1], "mfs") == 0) return RunMfs(argc, argv);
  if (std::strcmp(argv[1], "render") == 0) return Render(argc, argv);
  if (std::strcmp(argv[1], "prefs") == 0 && argc == 3) return plinthora::cli::RunPrefs(argv[2], false, std::cout, std::cerr);
  if (std::strcmp(argv[1], "prefs") == 0 && argc == 4 && std::strcmp(argv[3], "--write-defaults") == 0)
    return plinthora::cli::RunPrefs(argv[2], true, std::cout, std::cerr);
  return Usage();
}
