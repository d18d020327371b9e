/*
 * Opens a document file, picks one of its pages and writes it as a picture, through a headless Qt
 * application that lives only for this call.
 */
#include <clocale>
#include <cstdlib>
#include <ostream>

#include <QGuiApplication>

#include "app/page_render.h"
#include "cli/document_render.h"
#include "persistence/document.h"
#include "shell/result_table.h"

namespace plinthora::cli {

int RenderDocument(const RenderRequest& request, std::ostream& err) {
  // Headless: no display is needed for fonts and images.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static, because the application object keeps using argc and argv for as long as it exists.
  static int argc = 1;
  static char name[] = "plinthora-cli";
  static char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  std::setlocale(LC_ALL, "C");  // the application switched to the user's locale

  OpenedDocument opened;
  const Result result = OpenDocumentFile(request.documentPath, {}, opened);
  if (IsFailure(result) || opened.document == nullptr) {
    err << "error " << NumberOf(result) << ": " << ResultTitle(result) << ": " << ResultMessage(result) << "\n";
    return 1;
  }
  Document& document = *opened.document;
  // --page counts from 1, so page 3 is index 2, and 0 falls back to the page the document shows.
  // An index past the end, such as 2 on a one-page document, prints the page count and fails.
  const std::size_t page = request.page > 0 ? static_cast<std::size_t>(request.page - 1) : document.shownPage;
  if (page >= document.pages.size()) {
    err << "the document has " << document.pages.size() << (document.pages.size() == 1 ? " page" : " pages") << "\n";
    return 1;
  }
  std::string error;
  Sketch& sketch = *document.pages[page];
  if (!WritePagePicture(sketch, request.outputPath, PictureFormatForPath(request.outputPath), request.width,
                        request.height, error)) {
    err << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace plinthora::cli
