/*
 * Lists, loads, renames, deletes, copies and rewrites the custom tools of one place: either a
 * document's tool records or the tool folder's entries. Small helpers choose which store a place
 * reads from, so every public function works on a position within that place. Changes go back as
 * records through Rewrite, and MarkToolsChanged then marks the document modified or, for the
 * folder, shows the notice once per run.
 */
#include "customtools/tool_options.h"

#include <new>
#include <string>
#include <utility>

#include "core/undo.h"
#include "persistence/document_records.h"
#include "shell/alerts.h"

namespace plinthora {

namespace {

// Process-wide flag, so the folder notice is shown at most once until ForgetToolFolderNotice
// clears it.
bool folderNoticeShown = false;

std::size_t ToolCount(ToolPlace place) {
  return place.Folder() ? ToolFolderTools().size() : place.document->tools.size();
}

const std::vector<StoredRecord>& RecordsOf(ToolPlace place, std::size_t index) {
  return place.Folder() ? ToolFolderTools()[index].records : place.document->tools[index];
}

std::string NameAt(ToolPlace place, std::size_t index) {
  // A document tool's name is read out of its records, while a folder tool keeps its name in its
  // entry.
  return place.Folder() ? ToolFolderTools()[index].name : ToolRecordsName(place.document->tools[index]);
}

// Another tool of the place has the name.
bool NameTaken(ToolPlace place, std::string_view name, std::size_t except) {
  // The tool at `except` is skipped, so renaming a tool to its current name does not count as a
  // clash.
  for (std::size_t i = 0; i < ToolCount(place); ++i)
    if (i != except && NameAt(place, i) == name) return true;
  return false;
}

// Puts the tool's records over the place's tool at `index`; a descriptor leading the old records
// (a tool read from a document) stays in front.
Result Rewrite(ToolPlace place, std::size_t index, const CustomTool& tool) {
  std::vector<StoredRecord> records;
  const Result result = ToolToRecords(tool, records);
  if (IsFailure(result)) return result;
  const std::vector<StoredRecord>& old = RecordsOf(place, index);
  // Only a descriptor that leads the old records is carried over; the tool's own records never
  // contain one in front.
  if (!old.empty() && old.front().tag == kTagDescriptor) records.insert(records.begin(), old.front());
  if (place.Folder()) {
    ToolFolderTool& entry = ChangeableToolFolderTools()[index];
    entry.records = std::move(records);
    // The folder entry's name is updated along with its records, since NameAt reads that field.
    entry.name = tool.Name();
  } else {
    place.document->tools[index] = std::move(records);
  }
  return result;
}

}  // namespace

std::vector<std::string> ToolNames(ToolPlace place) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < ToolCount(place); ++i) names.push_back(NameAt(place, i));
  return names;
}

int FindTool(ToolPlace place, std::string_view name) {
  for (std::size_t i = 0; i < ToolCount(place); ++i)
    if (NameAt(place, i) == name) return static_cast<int>(i);
  return -1;
}

Result LoadTool(ToolPlace place, std::size_t index, std::unique_ptr<CustomTool>& tool) {
  if (index >= ToolCount(place)) return kErrInvalid;
  const Result result = ToolFromRecords(RecordsOf(place, index), tool);
  // The origin is set even when ToolFromRecords fails, whenever a tool was built.
  if (tool) tool->fromFolder = place.Folder();
  return result;
}

Result RenameTool(ToolPlace place, std::size_t index, const std::string& name) {
  if (index >= ToolCount(place) || name.empty()) return kErrInvalid;
  try {
    // A clash is checked before the tool is loaded, so a duplicate name costs no parsing.
    if (NameTaken(place, name, index)) return kErrDuplicateToolName;
    std::unique_ptr<CustomTool> tool;
    Result result = LoadTool(place, index, tool);
    if (IsFailure(result)) return result;
    // An unchanged name returns before rewriting or marking, so it does not mark the document
    // modified.
    if (tool->Name() == name) return kOk;
    // The name is stored as the page name of the tool's sketch, and Rewrite then turns it into
    // records.
    SetPageName(*tool->sketch, &name);
    if (ErrorAccumulate(&result, Rewrite(place, index, *tool))) return result;
    MarkToolsChanged(place);
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result DeleteTool(ToolPlace place, std::size_t index) {
  if (index >= ToolCount(place)) return kErrInvalid;
  const auto at = static_cast<std::ptrdiff_t>(index);
  // Erasing shifts later tools down one position, so callers must not keep indexes past the
  // deleted tool.
  if (place.Folder()) ChangeableToolFolderTools().erase(ChangeableToolFolderTools().begin() + at);
  else place.document->tools.erase(place.document->tools.begin() + at);
  MarkToolsChanged(place);
  return kOk;
}

Result CopyTool(ToolPlace from, std::size_t index, ToolPlace to) {
  if (index >= ToolCount(from)) return kErrInvalid;
  try {
    const std::string name = ToolNames(from)[index];
    if (FindTool(to, name) >= 0) return kErrDuplicateToolName;
    // The records are copied unchanged, including a leading descriptor.
    std::vector<StoredRecord> records = RecordsOf(from, index);
    if (to.Folder()) {
      ToolFolderTool entry;
      entry.name = name;
      entry.records = std::move(records);
      ChangeableToolFolderTools().push_back(std::move(entry));
    } else {
      to.document->tools.push_back(std::move(records));
    }
    MarkToolsChanged(to);
    return kOk;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result StoreChangedTool(ToolPlace place, std::size_t index, const CustomTool& tool, bool marking) {
  if (index >= ToolCount(place)) return kErrInvalid;
  try {
    const Result result = Rewrite(place, index, tool);
    if (!IsFailure(result) && marking) MarkToolsChanged(place);
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

void MarkToolsChanged(ToolPlace place) {
  if (place.Folder()) {
    if (folderNoticeShown) return;
    folderNoticeShown = true;
    ReportResult(kNoticeToolFolderChanges);
    return;
  }
  // A document is modified when one of its pages is; tools belong to no page, so the shown one
  // carries the mark.
  Document& document = *place.document;
  if (document.pages.empty()) return;
  // If the shown page index is out of range, the first page takes the mark; a document without
  // pages is not marked.
  const std::size_t page = document.shownPage < document.pages.size() ? document.shownPage : 0;
  MarkChangedOutsideSteps(*document.pages[page]);
}

bool ToolFolderNoticeShown() { return folderNoticeShown; }

void ForgetToolFolderNotice() { folderNoticeShown = false; }

}  // namespace plinthora
