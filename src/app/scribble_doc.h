#pragma once
// One open document of the desktop program: the engine's document with its pages, how it was last
// saved, and whether it differs from its file. A document is modified when a page's undo chain
// moved away from its saved step, or when it was opened from a handheld file (it is then saved as
// a document under the rebuilt name).

#include <memory>
#include <string>

#include "core/result.h"
#include "core/sketch.h"
#include "shell/file_types.h"

namespace plinthora {

class CScribbleDoc {
 public:
  // A new document with one empty page, titled "SketchN".
  explicit CScribbleDoc(int newNumber);
  // A document read from a file (OpenDocumentFile); a handheld document takes the document path.
  CScribbleDoc(std::unique_ptr<Document> document, const std::string& openedPath);
  ~CScribbleDoc();
  CScribbleDoc(const CScribbleDoc&) = delete;
  CScribbleDoc& operator=(const CScribbleDoc&) = delete;

  [[nodiscard]] Document& Doc() { return *document_; }
  [[nodiscard]] const Document& Doc() const { return *document_; }
  [[nodiscard]] Sketch& ShownPage() { return *document_->pages[document_->shownPage]; }

  [[nodiscard]] const std::string& Title() const { return document_->title; }
  [[nodiscard]] const std::string& Path() const { return document_->path; }
  // Saved to (or opened from) a file that Save writes again without asking for a name.
  [[nodiscard]] bool Attached() const { return !document_->path.empty() && !document_->isCopy; }
  [[nodiscard]] bool IsModified() const;
  // Marked as a handheld document: opened from or last saved to a handheld file (Save As then
  // proposes that format).
  [[nodiscard]] bool MarkedHandheld() const { return saveFormat_ == SaveFormat::kDavuvizozu; }
  // The format Save writes to the attached file: a handheld file opened here is saved as a
  // document under its rebuilt name; one saved as handheld stays handheld.
  [[nodiscard]] SaveFormat FormatForSave() const {
    return openedFromHandheld_ ? SaveFormat::kDocument : saveFormat_;
  }

  // Writes the document to `path`; a document format (not a picture) attaches the document to
  // the file and marks it saved. Notices come back with success; failures leave it as it was.
  [[nodiscard]] Result SaveAs(const std::string& path, SaveFormat format);

 private:
  std::unique_ptr<Document> document_;
  SaveFormat saveFormat_ = SaveFormat::kDocument;
  bool openedFromHandheld_ = false;
};

}  // namespace plinthora
