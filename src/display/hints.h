#pragma once
// Status-bar hints of mouse tracking. A hint is a code of one of two string lists: list 16 for the
// arrow, text and information tools, list 15 (construction prompts) while a construction tool
// tracks the pointer. Its caret codes are filled from the record: ^A the kind name, ^B the count
// (nothing for one object), ^C the common kind of the selection.

#include <string>

#include "core/kind_table.h"
#include "shell/string_lists.h"

namespace plinthora {

struct SketchObject;

// Hint codes of string list 16.
enum TrackingHintCode : int {
  kHintSelectOrDrag = 0,
  kHintCreateCaption = 10,
  kHintShowOrHideLabel = 11,
  kHintDragLabel = 12,
  kHintBeginScrolling = 14,
  kHintScrolling = 15,
  kHintDragOrSelect = 19,
  kHintDragOrDeselect = 20,
  kHintDragSelectedOrSelectNext = 21,
  kHintDragSelectedOrDeselect = 22,
  kHintConstructIntersection = 23,
  kHintSelected = 25,
  kHintObjectProperties = 38,
  kHintRescale = 40,
};

// Prompt codes of string list 15.
enum ConstructionHintCode : int {
  kPromptMatch = 0,
  kPromptConstruct = 1,
  kPromptFromPoint = 2,
  kPromptFromIntersection = 3,
  kPromptFromPointOn = 4,
  kPromptToPoint = 5,
  kPromptToIntersection = 6,
  kPromptToPointOn = 7,
  kPromptAtPoint = 8,
  kPromptOfIntersection = 9,
  kPromptOn = 10,
  kPromptClear = 12,
};

struct Hint {
  int list = -1;  // kListToolPrompts, kListTrackingHints, or -1 for no hint
  int code = 0;
  Kind kind = Kind::kNone;   // ^A
  const SketchObject* object = nullptr;
  int count = 0;  // ^B when above 1 (and ^A then plural)
  Kind selectionKind = Kind::kNone;   // ^C
  int selectionCount = 0;  // ^C plural when above 1
  friend bool operator==(const Hint&, const Hint&) = default;
};

[[nodiscard]] inline Hint NoHint() { return {}; }

// The status-bar text of a hint; empty for no hint and for prompt code 12.
[[nodiscard]] std::string HintText(const Hint& hint);

}  // namespace plinthora
