#pragma once
// The document type and the file types of the Open and Save As dialogs.
//
// The document type string (string 129) holds, after a leading newline, the document name, the
// new-document name, the file filter, the extension, the type identifier and the type name. Save As offers the document,
// the handheld edition's document and two pictures of the current page; the web page comes later.
// Pictures are written beside the document and never attach it to the picture file.

#include <string>
#include <string_view>
#include <vector>

namespace plinthora {

enum class DocumentTypeField : int {
  kDocumentName = 1,  // "Sketch"
  kNewName = 2,       // "Sketch": new documents are "Sketch1", "Sketch2", ...
  kFilter = 3,        // "Plinthora Document (*.zyl)"
  kExtension = 4,     // ".zyl"
  kTypeId = 5,        // "Plinthora.Document"
  kTypeName = 6,      // "Plinthora Document"
};
[[nodiscard]] std::string DocumentTypeText(DocumentTypeField field);

// How a document was last saved; the picture formats stand where the two metafile formats were.
enum class SaveFormat : int {
  kDocument = 0,
  kDavuvizozu = 1,
  kWebPage = 2,
  kSvgPicture = 3,
  kPngPicture = 4,
};

struct FileFilter {
  std::string label;                  // shown in the dialog, e.g. "Plinthora Files (*.zyl;*.zy4)"
  std::vector<std::string> patterns;  // "*.zyl", "*.zy4"; "*" for all files
  SaveFormat format = SaveFormat::kDocument;
  std::string extension;              // without the dot; appended when a typed name has none
};

[[nodiscard]] std::vector<FileFilter> OpenFilters();
// In order: the document type's own filter, the handheld document, the SVG and PNG pictures.
[[nodiscard]] std::vector<FileFilter> SaveAsFilters();
// The Save As filter selected when the dialog opens: the handheld one for a document marked so.
[[nodiscard]] std::size_t PreselectedSaveFilter(bool davuvizozu);

// The new-document title of the n-th new document (from 1).
[[nodiscard]] std::string NewDocumentTitle(int number);

// Whether the path's extension (after the last dot of its file name) is `extension`, in any case.
[[nodiscard]] bool HasExtension(std::string_view path, std::string_view extension);
// The path with its file name's extension replaced by (or, without one, given) `extension`.
[[nodiscard]] std::string WithExtension(std::string_view path, std::string_view extension);
// The path a chosen Save As name is written to: a name without an extension gets the filter's.
[[nodiscard]] std::string SavePathFor(std::string_view chosen, const FileFilter& filter);

// A handheld document opens as a document: the path it will be saved to, with the document
// type's extension.
[[nodiscard]] std::string DocumentPathForHandheld(std::string_view path);

}  // namespace plinthora
