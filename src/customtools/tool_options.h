#pragma once
// Managing custom tools where they live: the tools of a document and those of the tool folder.
// Tools are named, deleted and copied by their position in a place; within a place no two tools
// share a name. A change to a document's tools marks the document changed, so that closing it asks
// to save; a change to the tool folder's tools lasts only for the run (the folder's documents are
// not written), and the first such change of a run says so with notice 150.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "core/sketch.h"
#include "customtools/custom_tool.h"

namespace plinthora {

// A document's tools, or (document null) the tool folder's.
struct ToolPlace {
  Document* document = nullptr;
  [[nodiscard]] bool Folder() const { return document == nullptr; }
  friend bool operator==(const ToolPlace&, const ToolPlace&) = default;
};

// The names of the place's tools, in order.
[[nodiscard]] std::vector<std::string> ToolNames(ToolPlace place);
// The position of the place's first tool with this name, or -1.
[[nodiscard]] int FindTool(ToolPlace place, std::string_view name);
// The place's tool at `index`, built from its records.
[[nodiscard]] Result LoadTool(ToolPlace place, std::size_t index, std::unique_ptr<CustomTool>& tool);

// Gives the tool a new name: 205 when another tool of the place has it, 27 for an empty name or a
// position out of range. Giving a tool its own name changes nothing.
[[nodiscard]] Result RenameTool(ToolPlace place, std::size_t index, const std::string& name);
// Deletes the tool; 27 for a position out of range.
[[nodiscard]] Result DeleteTool(ToolPlace place, std::size_t index);
// Copies the tool unchanged to the end of another place's tools; 205 when a tool there has its
// name (so copying within one place always is).
[[nodiscard]] Result CopyTool(ToolPlace from, std::size_t index, ToolPlace to);

// Writes a changed tool (the script view's edits) back over the place's tool at `index`. A
// `marking` change marks the place changed (MarkToolsChanged); other changes are kept without.
[[nodiscard]] Result StoreChangedTool(ToolPlace place, std::size_t index, const CustomTool& tool, bool marking);

// Marks the place's tools changed: the document is marked modified; for the tool folder the first
// change of the run shows notice 150.
void MarkToolsChanged(ToolPlace place);
// Whether notice 150 was shown in this run, and (for tests) forgetting that it was.
[[nodiscard]] bool ToolFolderNoticeShown();
void ForgetToolFolderNotice();

}  // namespace plinthora
