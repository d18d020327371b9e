/*
 * Builds sketch objects from constructions, reuses an equivalent existing object in place of a
 * duplicate, and deletes objects together with what depends on them. Construct first asks
 * FindDuplicate for an existing match. Failing that, it allocates the object and links it into
 * each parent's children list. It then sets the style, text style, label and payload, and either
 * inserts the object into the sketch (optionally with an undo step) or hands ownership back to the
 * caller. ConstructBatch runs a maker per index, rolls back on any failure, and then records
 * selection, hidden parents and one undo step. DeleteSelection drives DeleteCascade, which removes
 * children before the object and then the companion parents its construction names.
 */
#include "core/construct.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "core/construction_rules.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/label_routines.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "core/visibility.h"

namespace plinthora {

namespace {

// Passing both ranges to std::equal also compares lengths, so data lists of different sizes never
// match.
bool SameData(const SketchObject& candidate, std::span<const std::uint32_t> data) {
  return std::equal(candidate.constructionData.begin(), candidate.constructionData.end(), data.begin(), data.end());
}

bool SameParents(const SketchObject& candidate, std::span<SketchObject* const> parents, bool allowReverse,
                 bool& reversed) {
  // With allowReverse the parents may match in the other order, and reversed reports whether they
  // did.
  return ObjectListHandle::Equal(candidate.parents.Entries(), parents, allowReverse, &reversed);
}

// The points a straight object passes through by its flags.
std::array<SketchObject*, 2> PointsPassedThrough(const SketchObject& object) {
  // Bits in the construction flags choose which of the first two parents the object passes
  // through; a null entry means it does not pass through that parent.
  const std::uint32_t flags = ConstructionInfoOf(object).flags;
  return {(flags & kFlagThroughFirst) ? object.Parent(0) : nullptr,
          (flags & kFlagThroughSecond) ? object.Parent(1) : nullptr};
}

// Two straight objects through a common defining point, or one through a point that lies on the
// other, intersect in that point.
SketchObject* SharedPoint(SketchObject* a, SketchObject* b) {
  // A common defining point is checked first: two lines both through P return P.
  const auto throughA = PointsPassedThrough(*a);
  const auto throughB = PointsPassedThrough(*b);
  for (SketchObject* p : throughA)
    for (SketchObject* q : throughB)
      if (p && p == q) return p;
  // A point lies on a path when its construction has kFlagOnFirst and its first parent is that
  // path.
  auto liesOn = [](SketchObject* point, SketchObject* path) {
    return point && (ConstructionInfoOf(*point).flags & kFlagOnFirst) && point->Parent(0) == path;
  };
  for (SketchObject* p : throughA)
    if (liesOn(p, b)) return p;
  for (SketchObject* q : throughB)
    if (liesOn(q, a)) return q;
  return nullptr;
}

// The fixed rotation angle of a rotation image: atan2 of the first stored double over the second.
double FixedRotationAngle(const SketchObject& object) {
  return std::atan2(DataDouble(object.constructionData, 0), DataDouble(object.constructionData, 2));
}

bool IsWholeTurn(double angle) {
  // Works in whole turns: 2π gives fraction 0 and -2π gives -1 and fraction 0. Fractions within
  // 1e-12 of either end also count, absorbing rounding.
  const double turns = angle / (2 * std::numbers::pi);
  const double fraction = turns - std::floor(turns);
  return fraction < 1e-12 || fraction > 0.999999999999;
}

}  // namespace

SketchObject* FindDuplicate(const Sketch&, Construction construction, std::span<SketchObject* const> parents,
                            std::span<const std::uint32_t> data, std::int32_t visibility, bool& reversed,
                            const SketchObject* exclude) {
  // Reset so every path that finds no match leaves reversed false.
  reversed = false;
  // Candidates are searched among the first parent's children, so without a first parent there is
  // nothing to search.
  if (parents.empty() || parents[0] == nullptr) return nullptr;
  const DuplicateTest test = ConstructionInfoOf(construction).duplicateTest;
  if (test == kDupNever) return nullptr;
  // Measurements and calculations only match when both the request and the candidate have
  // visibility above 1.
  if ((test == kDupMeasurement || test == kDupCalculation) && visibility <= 1) return nullptr;

  for (SketchObject* candidate : parents[0]->children) {
    // The excluded object and objects no longer in the sketch are never returned.
    if (candidate->construction != construction || candidate == exclude || !candidate->InSketch()) continue;
    bool candidateReversed = false;
    bool match = false;
    switch (test) {
      case kDupFirstParent:
        match = candidate->Parent(0) == parents[0];
        break;
      case kDupEitherOrder:
      case kDupEitherOrderOrSharedPoint:
        match = SameParents(*candidate, parents, true, candidateReversed);
        break;
      case kDupSameData:
      case kDupSameData3:
      case kDupRotation:
        match = SameParents(*candidate, parents, false, candidateReversed) && SameData(*candidate, data);
        break;
      case kDupMeasurement:
        match = candidate->visibility > 1 && SameParents(*candidate, parents, false, candidateReversed);
        break;
      case kDupCalculation:
        match = candidate->visibility > 1 && SameParents(*candidate, parents, false, candidateReversed) &&
                SameData(*candidate, data);
        break;
      default:
        match = SameParents(*candidate, parents, false, candidateReversed);
        break;
    }
    if (match) {
      reversed = candidateReversed;
      return candidate;
    }
  }

  // With no existing object of this construction, two straights through or on a common point
  // intersect in that point, which is returned instead.
  if (test == kDupEitherOrderOrSharedPoint && parents.size() >= 2 && parents[0] && parents[1])
    return SharedPoint(parents[0], parents[1]);

  // Walks back a chain of fixed-angle rotations about the same centre, summing angles. Rotating by
  // 90° a point already rotated three times by 90° reaches 360° at the original point and returns
  // it.
  if (test == kDupRotation && construction == Construction::kRotateByFixedAngle && parents.size() >= 2 && data.size() >= 4) {
    DataListHandle words = DataListHandle::FromSpan(data);
    double angle = std::atan2(DataDouble(words, 0), DataDouble(words, 2));
    SketchObject* preImage = parents[0];
    const SketchObject* centre = parents[1];
    for (;;) {
      if (IsWholeTurn(angle)) return preImage;
      if (preImage->construction != Construction::kRotateByFixedAngle || preImage->Parent(1) != centre) break;
      angle += FixedRotationAngle(*preImage);
      preImage = preImage->Parent(0);
    }
  }

  // Reflecting a reflection in the same mirror gives back the first reflection's pre-image.
  if (test == kDupReflection && construction == Construction::kReflect && parents.size() >= 2) {
    SketchObject* preImage = parents[0];
    if (preImage->construction == Construction::kReflect && preImage->Parent(1) == parents[1]) return preImage->Parent(0);
  }
  return nullptr;
}

namespace {

// Undoes the children links of an object that failed after being linked to all its parents.
void UnlinkFromParents(SketchObject* object) {
  for (SketchObject* parent : object->parents) parent->children.Remove(object, true);
}

}  // namespace

ConstructOutcome Construct(Sketch& sketch, ConstructRequest request) {
  ConstructOutcome outcome;
  try {
    const Construction construction = request.construction;
    const ConstructionInfo& info = ConstructionInfoOf(construction);
    std::span<SketchObject* const> parents(request.parents);
    const ObjectClass objectClass = ResultClass(construction, parents);
    const ObjectClassInfo& classInfo = ClassInfo(objectClass);
    const Engine& engine = TheEngine();

    ObjectTemplate objectTemplate;
    objectTemplate.construction = construction;
    objectTemplate.visibility = request.visibility;
    // An unspecified kind becomes kDerivative for a derivative construction and kPoint otherwise.
    objectTemplate.kind = request.kind != Kind::kNone ? request.kind
                          : construction == Construction::kDerivative ? Kind::kDerivative
                                                                       : Kind::kPoint;
    // With kFlagStyleFromParent the first parent's style and colour are copied. Otherwise the line
    // style is the preference only for classes with a line style (else 1), and the colour comes
    // from the class's slot among the sketch colours.
    if ((info.flags & kFlagStyleFromParent) && !parents.empty()) {
      objectTemplate.lineStyle = parents[0]->lineStyle;
      objectTemplate.colour = parents[0]->colour;
    } else {
      objectTemplate.lineStyle = classInfo.hasLineStyle ? engine.preferences.lineStyle : 1;
      objectTemplate.colour = sketch.options.colours[static_cast<std::size_t>(classInfo.colourSlot)];
    }

    if (request.findDuplicate) {
      bool reversed = false;
      if (SketchObject* found = FindDuplicate(sketch, construction, parents, request.data, request.visibility, reversed)) {
        const ClassOps& ops = ClassInfo(found->objectClass).ops;
        // No new payload is made for the duplicate, so the construction arguments are only
        // released.
        if (ops.initPayload) ops.initPayload(nullptr, request.arguments);
        outcome.object = found;
        outcome.flags = kFoundExisting | (reversed ? kFoundReversed : 0);
        // A request for visibility 0 on a found object with other visibility sets it to 0 and adds
        // kShownAgain to the flags.
        if (objectTemplate.visibility == 0 && found->visibility != 0) {
          SetVisibility(sketch, *found, 0, true);
          outcome.flags |= kShownAgain;
        }
        return outcome;
      }
    }

    ObjectPtr object = AllocateObject(objectClass, objectTemplate);
    object->kind = NewObjectKind(construction, objectTemplate.kind, parents);
    // An object with no parents is always free, whatever construction was requested.
    if (parents.empty()) object->construction = Construction::kFree;
    object->parents = ObjectListHandle::FromSpan(parents);
    for (std::size_t i = 0; i < parents.size(); ++i) {
      // If appending to any parent fails, the object is removed from the parents already linked.
      if (!parents[i]->children.Append(object.get())) {
        for (std::size_t j = 0; j < i; ++j) parents[j]->children.Remove(object.get(), true);
        outcome.result = kErrNoMemory;
        return outcome;
      }
    }
    object->constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(request.data));
    object->textStyle = {};
    // Rule-category classes have no default text style and keep the empty one.
    if (classInfo.category != kCategoryRule)
      object->textStyle = engine.preferences.categoryTextStyles[static_cast<std::size_t>(classInfo.category)];
    // A label in the request overrides the default labelling routine, which runs only if one is
    // set.
    if (request.label) object->label = *request.label;
    else if (kLabelRoutines.assignDefault) kLabelRoutines.assignDefault(sketch, *object);

    // A failed payload unlinks the object from every parent and reports kErrNoMemory.
    if (classInfo.ops.initPayload && !classInfo.ops.initPayload(object.get(), request.arguments)) {
      UnlinkFromParents(object.get());
      outcome.result = kErrNoMemory;
      return outcome;
    }

    outcome.object = object.get();
    // When added, the sketch takes ownership and object points into it; otherwise the caller
    // receives ownership through owned.
    if (request.addToSketch) {
      InsertObject(sketch, std::move(object));
      if (request.recordUndo) {
        auto step = BeginStep(sketch, kActionConstruct, kNameFromSelection);
        AddEntry(*step, kEntryConstructed, {outcome.object});
        AddEntry(*step, kEntryPriorSelection, SelectionArray(sketch));
        outcome.result = CommitStep(sketch, std::move(step), false);
      }
    } else {
      outcome.owned = std::move(object);
    }
  } catch (const std::bad_alloc&) {
    // After bad_alloc neither pointer is returned, so the caller never sees a half-built object.
    outcome.object = nullptr;
    outcome.owned.reset();
    outcome.result = kErrNoMemory;
  }
  return outcome;
}

BatchOutcome ConstructBatch(Sketch& sketch, int count, const std::function<ConstructOutcome(Sketch&, int)>& maker,
                            int undoName, bool selectResults, bool hideFirstParents,
                            std::optional<IndexRange> selected) {
  BatchOutcome batch;
  try {
    const std::vector<SketchObject*> priorSelection = SelectionArray(sketch);
    std::vector<SketchObject*> made, shown, hidden;
    for (int i = 0; i < count; ++i) {
      ConstructOutcome outcome = maker(sketch, i);
      // A null object or a failure deletes everything this batch made, newest first, and returns
      // empty lists. A null object with no failure result reports kErrNoMemory.
      if (outcome.object == nullptr || IsFailure(outcome.result)) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) DeleteObject(sketch, *it, true);
        batch.results.clear();
        batch.made.clear();
        batch.result = IsFailure(outcome.result) ? outcome.result : kErrNoMemory;
        return batch;
      }
      batch.result = ErrorAccumulate(batch.result, outcome.result);
      // Flags of 0 mean newly made: only those objects are recomputed and recorded as constructed.
      // Reused objects appear only in results, and those shown again are kept for the Show entry.
      if (outcome.flags == 0) {
        RecomputeObject(sketch, *outcome.object, nullptr, true);
        made.push_back(outcome.object);
        batch.made.push_back(outcome.object);
      } else if (outcome.flags & kShownAgain) {
        shown.push_back(outcome.object);
      }
      batch.results.push_back(outcome.object);
    }
    if (selectResults) {
      DeselectAll(sketch);
      for (std::size_t i = 0; i < batch.results.size(); ++i) {
        SketchObject* result = batch.results[i];
        // With a range, only results at indexes first up to first+count-1 are selected; first 1
        // and count 2 select indexes 1 and 2.
        if (selected && (i < selected->first || i - selected->first >= selected->count)) continue;
        if (result->Exists() && result->IsShown() && ClassDrawsSelection(result->objectClass)) Select(sketch, *result);
      }
    }
    for (SketchObject* result : batch.results) InvalidateObject(sketch, *result);
    // Each distinct shown first parent is hidden once with visibility 4; the hidden list prevents
    // repeats when results share a parent.
    if (hideFirstParents) {
      for (SketchObject* result : batch.results) {
        SketchObject* first = result->Parent(0);
        if (first && first->IsShown() && std::find(hidden.begin(), hidden.end(), first) == hidden.end()) {
          SetVisibility(sketch, *first, 4, true);
          hidden.push_back(first);
        }
      }
    }
    // kNoUndoStep skips recording. When nothing new was made, the step is a Show action.
    if (undoName != kNoUndoStep) {
      auto step = BeginStep(sketch, made.empty() ? kActionShow : kActionConstruct, undoName);
      if (!made.empty()) AddEntry(*step, kEntryConstructed, made);
      if (!shown.empty()) AddEntry(*step, kEntryShowed, shown);
      if (!hidden.empty()) AddEntry(*step, kEntryHid, hidden);
      AddEntry(*step, kEntryPriorSelection, priorSelection);
      batch.result = ErrorAccumulate(batch.result, CommitStep(sketch, std::move(step), false));
    }
  } catch (const std::bad_alloc&) {
    batch.result = kErrNoMemory;
  }
  return batch;
}

void DeleteCascade(Sketch& sketch, SketchObject* object, std::vector<SketchObject*>& removed) {
  // Each removal takes the child out of this object's children list.
  while (!object->children.Empty()) DeleteCascade(sketch, object->children[object->children.Count() - 1], removed);
  // An object already removed by an earlier cascade is skipped, so shared descendants are recorded
  // once.
  if (!object->InSketch()) return;
  TakeOutOfSketch(sketch, object);
  removed.push_back(object);
  auto stillInSketch = [](SketchObject* o) { return o != nullptr && o->InSketch(); };
  auto childless = [&](SketchObject* o) { return stillInSketch(o) && o->children.Empty(); };
  // Removes the parents the construction names as companions. For example,
  // kFirstParentWhenChildless deletes the first parent only if it has no children left.
  switch (ConstructionInfoOf(*object).CompanionCode()) {
    case Companion::kAllParents:
      for (SketchObject* parent : object->parents)
        if (stillInSketch(parent)) DeleteCascade(sketch, parent, removed);
      break;
    case Companion::kFirstParentWhenChildless:
      if (childless(object->Parent(0))) DeleteCascade(sketch, object->Parent(0), removed);
      break;
    case Companion::kSecondParentWhenChildless:
      if (childless(object->Parent(1))) DeleteCascade(sketch, object->Parent(1), removed);
      break;
    case Companion::kFirstWhenChildlessAndSecond:
      if (childless(object->Parent(0))) DeleteCascade(sketch, object->Parent(0), removed);
      if (stillInSketch(object->Parent(1))) DeleteCascade(sketch, object->Parent(1), removed);
      break;
    case Companion::kNone:
      break;
  }
}

Result DeleteSelection(Sketch& sketch) {
  try {
    // With nothing selected, no undo step is made.
    if (sketch.firstSelected == nullptr) return kOk;
    auto step = BeginStep(sketch, kActionDelete, kNameFromSelection);
    std::vector<SketchObject*> removed;
    while (sketch.firstSelected) DeleteCascade(sketch, sketch.firstSelected, removed);
    // removed lists children before their parents, in the order the cascades took them out.
    AddEntry(*step, kEntryDeleted, std::move(removed));
    return CommitStep(sketch, std::move(step), false);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace plinthora
