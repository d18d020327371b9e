#pragma once
// Custom tools: a construction recorded from a sketch so that it can be replayed on new objects.
// A tool is a sketch of its own (the tool sketch): its givens are free objects of their classes,
// every other object is a copy of a constructed object of the sketch it was recorded from, with
// its construction, construction data, payload and style. The tool sketch's title is the tool's
// name; its givens list (Sketch::toolGivens) gives the order in which givens are matched, assumed
// givens first; each tool object's toolSlot is its position in construction order.
//
// Documents keep their tools as the records of their tool sections (Document::tools), so that a
// tool goes through opening and saving unchanged; a tool is built from those records when it is
// used (ToolFromRecords) and turned into records when it is made or changed (ToolToRecords).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/result.h"
#include "core/sketch.h"

namespace plinthora {

struct CustomTool {
  CustomTool();
  ~CustomTool();
  CustomTool(const CustomTool&) = delete;
  CustomTool& operator=(const CustomTool&) = delete;

  std::unique_ptr<Document> holder;  // the tool sketch's own document (fonts, units)
  Sketch* sketch = nullptr;          // holder's only page
  bool fromFolder = false;           // supplied by a document of the tool folder

  [[nodiscard]] const std::string& Name() const { return sketch->name; }
  // The tool's objects in construction order; the toolSlot of each is its position here.
  [[nodiscard]] std::vector<SketchObject*> Objects() const;
  [[nodiscard]] const std::vector<SketchObject*>& Givens() const { return sketch->toolGivens; }
  [[nodiscard]] std::size_t GivenCount() const { return sketch->toolGivens.size(); }
  [[nodiscard]] std::size_t AssumedCount() const;
  // The objects that are not givens, in construction order.
  [[nodiscard]] std::vector<SketchObject*> Steps() const;
};

// Whether a given is matched automatically (its use-label flag).
[[nodiscard]] bool IsAssumedGiven(const SketchObject& given);
// Sets a given's assumed flag and sorts the givens again (assumed first, each group in its order).
void SetAssumed(CustomTool& tool, SketchObject& given, bool assumed);
// Sorts the givens: assumed givens first, each group keeping its relative order.
void SortGivens(Sketch& toolSketch);
// Numbers the tool's objects: toolSlot = position in construction order.
void NumberToolObjects(Sketch& toolSketch);

// Defines a tool from the sketch's selection (the name is given by the caller). 200 when the
// selection defines no tool; 100 when memory runs out. Objects that do not exist but qualify are
// offered once with question 201; `includeNonExisting` answers it without asking when set.
struct ToolDefinitionOptions {
  int includeNonExisting = -1;  // -1 ask, 0 no, 1 yes
};
[[nodiscard]] Result DefineToolFromSelection(Sketch& source, const std::string& name, std::unique_ptr<CustomTool>& tool,
                                             const ToolDefinitionOptions& options = {});

// A given of a tool made from an object: a free object of its class and kind with the object's
// state (its place), style and (user or letter-sequence) label, without existence of its own.
[[nodiscard]] ObjectPtr MakeGiven(const SketchObject& source);

// The payload a step carries from its tool object: the class's copy operation, else (values and
// measurements, whose settings live in the payload) the payload itself.
void CopyToolPayload(const SketchObject& from, SketchObject& to);
// Constructs a copy of `source` (a constructed object of a sketch) into a tool sketch being
// defined, its parents being the copies already made (`copies`).
[[nodiscard]] Result CopyStepIntoTool(Sketch& toolSketch, const SketchObject& source,
                                      const std::unordered_map<const SketchObject*, SketchObject*>& copies,
                                      SketchObject*& copy);

// The tool section records of a tool, and a tool from such records (the descriptor record, when it
// leads, is passed over). A damaged section gives 35; a tool without a name gets none.
[[nodiscard]] Result ToolToRecords(const CustomTool& tool, std::vector<StoredRecord>& records);
// The tool section as the document writer writes it into memory (records without pad bytes), and
// the records of such bytes (as many as read whole).
[[nodiscard]] Result ToolSectionBytes(const CustomTool& tool, std::vector<std::uint8_t>& bytes);
[[nodiscard]] Result SectionRecords(std::vector<std::uint8_t> bytes, std::vector<StoredRecord>& records);
[[nodiscard]] Result ToolFromRecords(const std::vector<StoredRecord>& records, std::unique_ptr<CustomTool>& tool);

// The name in a tool section's records (its title record), without building the tool.
[[nodiscard]] std::string ToolRecordsName(const std::vector<StoredRecord>& records);

// The document's tools ------------------------------------------------------------------------------

// The position of the document's tool with this name, or -1.
[[nodiscard]] int FindDocumentTool(const Document& document, std::string_view name);
// Adds a tool to the document's tools; 205 when another of its tools has the name already.
[[nodiscard]] Result AddToolToDocument(Document& document, const CustomTool& tool);
// Writes a changed tool back over the document's tool at `index`.
[[nodiscard]] Result ReplaceDocumentTool(Document& document, std::size_t index, const CustomTool& tool);

// The tool folder: the documents found there supply tools to every document. Reading it keeps
// the tool sections of every readable document; unreadable documents contribute nothing.
struct ToolFolderTool {
  std::string name;
  std::string file;                   // the document that holds it
  std::vector<StoredRecord> records;
};
void SetToolFolder(const std::string& path);
[[nodiscard]] const std::string& ToolFolder();
// Reads the folder's documents (*.zyl, in name order) again.
void LoadToolFolder();
[[nodiscard]] const std::vector<ToolFolderTool>& ToolFolderTools();
// The same tools for changing them: changes last until the folder is read again (for the run).
[[nodiscard]] std::vector<ToolFolderTool>& ChangeableToolFolderTools();
// The default tool folder: plinthora/tools under $XDG_DATA_HOME, or ~/.local/share.
[[nodiscard]] std::string DefaultToolFolder();

// A tool by name: the document's tools first, then the tool folder's. 204 when there is none.
[[nodiscard]] Result LoadToolByName(const Document& document, std::string_view name, std::unique_ptr<CustomTool>& tool);

}  // namespace plinthora
