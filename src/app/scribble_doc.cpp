#include "app/scribble_doc.h"

#include "core/undo.h"
#include "persistence/document.h"

namespace plinthora {

CScribbleDoc::CScribbleDoc(int newNumber) : document_(std::make_unique<Document>()) {
  document_->pages.push_back(CreateSketch(document_.get()));
  document_->title = NewDocumentTitle(newNumber);
  document_->isCopy = true;  // no file yet: the first save asks for a name
}

CScribbleDoc::CScribbleDoc(std::unique_ptr<Document> document, const std::string& openedPath)
    : document_(std::move(document)) {
  document_->davuvizozu = HasExtension(openedPath, "zy4");
  if (document_->davuvizozu) {
    // A handheld file reads with notices and so as a copy; it takes the document name beside
    // the file and is saved there as a document.
    saveFormat_ = SaveFormat::kDavuvizozu;
    document_->path = DocumentPathForHandheld(openedPath);
    document_->title = TitleFromPath(document_->path);
    document_->isCopy = false;
    document_->davuvizozu = false;
    openedFromHandheld_ = true;
  }
}

CScribbleDoc::~CScribbleDoc() {
  // The engine must not keep pointers into pages that are about to go.
  Engine& engine = TheEngine();
  for (const auto& page : document_->pages) {
    if (engine.activeSketch == page.get()) {
      SetCurrentSketch(nullptr);
      MakeCurrentActive();
    }
    if (engine.currentSketch == page.get()) SetCurrentSketch(nullptr);
  }
}

bool CScribbleDoc::IsModified() const {
  if (openedFromHandheld_) return true;
  for (const auto& page : document_->pages)
    if (plinthora::IsModified(*page)) return true;
  return false;
}

Result CScribbleDoc::SaveAs(const std::string& path, SaveFormat format) {
  if (format != SaveFormat::kDocument && format != SaveFormat::kDavuvizozu) return kErrCancelled;
  const bool handheld = format == SaveFormat::kDavuvizozu;
  const Result result = SaveDocumentFile(*document_, path, handheld);
  if (IsFailure(result)) return result;
  // Written: the document now belongs to that file, notices or not.
  document_->path = path;
  document_->title = TitleFromPath(path);
  document_->isCopy = false;
  document_->davuvizozu = handheld;
  saveFormat_ = format;
  openedFromHandheld_ = false;
  for (const auto& page : document_->pages) MarkSaved(*page);
  return result;
}

}  // namespace plinthora
