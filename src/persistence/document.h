#pragma once
// Documents: a magic, a header record, then one section per page, custom tool and menu block, each
// behind a descriptor record in which its writer says which readers can read it and what older
// readers should do. Inside a section, objects are runs of records that refer to each other by their
// ordinal in the section (their saved index, from 1), parents always before children.
//
// Reading is built for hostile input: every length is checked against what remains, counts are
// proved by the data before they size anything, and every byte sequence ends in a result code.

#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/sketch.h"
#include "persistence/record_stream.h"

namespace plinthora {

// Result codes of documents (notices below 17, failures from 17).

// The format a section is written in or read from.
struct SectionFormat {
  bool davuvizozu = false;  // the handheld edition's restricted format (".zy4")
  int formatVersion = 4;    // the document header's format version: objects end in 2007 above 1
  int sectionVersion = 4;   // the section descriptor's writer version: object styles are 2008 above 2
  // While reading: the section's font k (from 1) -> the program's font number, as its font records
  // gave them. Writing numbers fonts as the program's font list does.
  std::span<const int> fontMap;
};

[[nodiscard]] SectionFormat WriterFormat(bool davuvizozu);

// Writes a whole document to an open stream. Notices 5, 8, 10 and 12 may come back from a
// successful write; a result of 0 clears the document's copy mark.
[[nodiscard]] Result DocumentWrite(StreamHandle stream, Document& document, bool davuvizozu);

// Reads a whole document into an empty document record. `copy` is set when the document must open as
// a copy; `message` receives at most one message of a section descriptor, kept only when the final
// result is the one that brought it. Pages are recomputed.
[[nodiscard]] Result DocumentRead(StreamHandle stream, Document& document, bool& copy, std::string& message);

// The page section writer and reader. The writer numbers the sketch's objects (those the format
// cannot represent get no number and are left out, with notice 10) and writes begin to end; the
// reader builds the objects into `sketch` in construction order.
[[nodiscard]] Result SectionWrite(StreamHandle stream, Sketch& sketch, const Document& document, bool isPage,
                                  const SectionFormat& format);
[[nodiscard]] Result SectionRead(StreamHandle stream, Sketch& sketch, Document& document, bool isPage,
                                 const SectionFormat& format, std::vector<StoredRecord>* capture = nullptr);

// Saving and opening files as the user interface does. Saving writes a temporary file beside the
// target and replaces the target only when everything was written; a successful normal save
// attaches the document to the file. Opening checks the other open documents' titles (notice 6),
// refuses documents without a page (40), and on failure lets the file's extension choose between
// the reader's code, 38 (old scripts) and 33 (not a document).
[[nodiscard]] Result SaveDocumentFile(Document& document, const std::string& path, bool davuvizozu);
struct OpenedDocument {
  std::unique_ptr<Document> document;
  std::string message;  // a section descriptor's message to show after the document is shown
};
[[nodiscard]] Result OpenDocumentFile(const std::string& path, const std::vector<const Document*>& openDocuments,
                                      OpenedDocument& opened);

// The file name without its folder: the document's title.
[[nodiscard]] std::string TitleFromPath(const std::string& path);

}  // namespace plinthora
