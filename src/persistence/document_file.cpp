// Saving and opening document files as the user interface does.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <system_error>

#include "persistence/document.h"

namespace plinthora {

namespace {

// Lowercases the text after the last dot of the title, or returns empty without a dot;
// "Dir.v2/Plan.ZY4" gives "zy4", because the title excludes the folder, so a dot in a folder name
// never counts.
std::string LowerExtension(const std::string& path) {
  const std::string title = TitleFromPath(path);
  const std::size_t dot = title.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string extension = title.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Two paths are the same file only when both are non-empty and the filesystem says so; any error,
// such as a path that does not exist, counts as different.
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  const bool same = std::filesystem::equivalent(a, b, error);
  return !error && same;
}

}  // namespace

// Only '/' separates folders; a path without one is its own title.
std::string TitleFromPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Result SaveDocumentFile(Document& document, const std::string& path, bool davuvizozu) {
  try {
    std::string temporary;
    StreamHandle stream = 0;
    Result result = StreamOpenSafeWrite(path, temporary, stream);
    if (result != kOk) return result;
    ErrorAccumulate(&result, DocumentWrite(stream, document, davuvizozu));
    ErrorAccumulate(&result, StreamClose(stream));
    // Notices do not stop the commit; only a failure discards the temporary file and leaves the
    // target as it was.
    if (IsFailure(result)) {
      (void)StreamDeleteFile(temporary);
      return result;
    }
    const Result committed = StreamCommitSafeWrite(path, temporary);
    if (committed != kOk) {
      (void)StreamDeleteFile(temporary);
      return committed;
    }
    // Any notice, such as 10 for objects left out, leaves the document unattached even though the
    // file was replaced.
    if (result == kOk) {
      // A clean normal save attaches the document to the file written.
      document.path = path;
      document.title = TitleFromPath(path);
      document.davuvizozu = false;
      document.fileWritable = true;
    }
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result OpenDocumentFile(const std::string& path, const std::vector<const Document*>& openDocuments,
                        OpenedDocument& opened) {
  try {
    opened = {};
    StreamHandle stream = 0;
    Result result = StreamOpenRead(path, stream);
    if (result != kOk) {
      StreamDispose(stream);
      return result;
    }
    auto document = std::make_unique<Document>();
    document->title = TitleFromPath(path);
    document->davuvizozu = LowerExtension(path) == "zy4";
    bool copy = false;
    std::string message;
    result = DocumentRead(stream, *document, copy, message);
    (void)StreamClose(stream);

    // On failure the extension chooses the code: ".zys" reports old scripts, an unrecognised
    // extension reports not a document, and only the program's own extensions keep the reader's
    // code and the descriptor message.
    if (IsFailure(result)) {
      const std::string extension = LowerExtension(path);
      if (extension == "zys") return kErrOldScript;
      if (extension != "zy4" && extension != "zyl" && extension != "zyx" && extension != "zyt") return kErrNotDocument;
      if (!message.empty()) opened.message = message;
      return result;
    }
    // A title already used by another open document, but for a different file, makes this one a
    // copy with notice 6; reopening the same file is not marked.
    if (!document->isCopy) {
      for (const Document* other : openDocuments) {
        if (other != nullptr && other->title == document->title && !SameFile(other->path, path)) {
          document->isCopy = true;
          ErrorAccumulate(&result, kNoticeDuplicateTitle);
          break;
        }
      }
    }
    // Checked after the title test, so a document without a page, or with a shown page out of
    // range, fails with 40 whatever its title.
    if (document->pages.empty() || document->shownPage >= document->pages.size()) return kErrNoSketches;
    // Only a document opened as itself is attached to the path; its writability is whether this
    // process may write the file now.
    if (!document->isCopy) {
      document->path = path;
      document->fileWritable = ::access(path.c_str(), W_OK) == 0;
    }
    opened.document = std::move(document);
    opened.message = message;
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace plinthora
