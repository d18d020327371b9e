#pragma once
// Creating objects: one construction (with duplicate search), batches of constructions recorded as
// one undo step, and deletion of an object with its descendants and companions.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/result.h"
#include "core/sketch.h"

namespace plinthora {

// Extra arguments handed to a class's initPayload.
struct PayloadArguments {
  int vertexCount = 0;         // free polygons
  const void* extra = nullptr; // owned by the caller; a class that needs more reads it
};

struct ConstructRequest {
  Construction construction = Construction::kFree;
  std::vector<SketchObject*> parents;
  std::vector<std::uint32_t> data;     // construction data words
  const PayloadArguments* arguments = nullptr;
  const LabelBlock* label = nullptr;   // an explicit label block, copied in
  bool findDuplicate = true;
  bool addToSketch = true;
  bool recordUndo = false;
  std::int32_t visibility = 0;         // the template's visibility
  Kind kind = Kind::kNone;             // template kind for free objects (none: Point) and derivatives
};

enum ConstructFlags : int {
  kFoundExisting = 0x1,  // a duplicate was found instead of a new object
  kShownAgain = 0x2,     // ... and it was hidden, so it was shown
  kFoundReversed = 0x4,  // ... with the parents in reverse order
};

struct ConstructOutcome {
  SketchObject* object = nullptr;  // the new or found object; null on failure
  int flags = 0;
  Result result = kOk;
  ObjectPtr owned;                 // the new object when it was not added to the sketch
};

[[nodiscard]] ConstructOutcome Construct(Sketch& sketch, ConstructRequest request);

// The existing object that a construction with these parents and data would duplicate, or null.
// `reversed` tells whether the parents matched in reverse order.
[[nodiscard]] SketchObject* FindDuplicate(const Sketch& sketch, Construction construction, std::span<SketchObject* const> parents,
                                          std::span<const std::uint32_t> data, std::int32_t visibility, bool& reversed,
                                          const SketchObject* exclude = nullptr);

inline constexpr int kNoUndoStep = -999;

// Makes `count` objects through `maker` (called with the index), recomputes the new ones, selects
// the results (selectResults; only the ones in `selected`, by index, when that is given), hides
// shown first parents (hideFirstParents) and records one undo step named by undoName (a kind-name
// item, kNameFromSelection, or kNoUndoStep for none).
struct BatchOutcome {
  std::vector<SketchObject*> results;
  std::vector<SketchObject*> made;  // the new objects among the results (not found duplicates)
  Result result = kOk;
};
// Results of a batch by index: `count` of them from `first` on.
struct IndexRange {
  std::size_t first = 0;
  std::size_t count = 0;
};
// One object of a batch made from parts: the part sees the objects the earlier parts made.
using PartMaker = std::function<ConstructOutcome(Sketch&, const std::vector<SketchObject*>& made)>;

[[nodiscard]] BatchOutcome ConstructBatch(Sketch& sketch, int count,
                                          const std::function<ConstructOutcome(Sketch&, int)>& maker, int undoName,
                                          bool selectResults, bool hideFirstParents,
                                          std::optional<IndexRange> selected = std::nullopt);

// Takes the object, its descendants and its companion parents out of the sketch, appending them in
// the order of their removal; the caller's undo step keeps them.
void DeleteCascade(Sketch& sketch, SketchObject* object, std::vector<SketchObject*>& removed);

// Deletes the selection as one "Delete" undo step; returns the removed objects.
[[nodiscard]] Result DeleteSelection(Sketch& sketch);

}  // namespace plinthora
