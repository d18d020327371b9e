/*
 * Builds captions and merged captions and records each change as one undo step. Merging constructs
 * a caption whose parents are the parts, moves it into place, hides each shown part in a state of
 * its own, and records that state for undo. Recomputing a merged caption rebuilds a Row of Choices
 * once and afterwards only replaces each Choice's copy of its part's text. Splitting deletes the
 * merged caption and shows its hidden parts again. Every step is committed through
 * CommitWithSelection, so that the selection afterwards holds the objects the action made or
 * showed.
 */
#include "text/captions.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/construct.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "core/visibility.h"
#include "shell/alerts.h"
#include "text/labels.h"
#include "text/mfs_parse.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"

namespace plinthora {

namespace {

// Parts of a merged caption are hidden in this state while they are merged: not the ordinary
// hidden state, so that showing all hidden objects leaves them merged.
constexpr std::int32_t kMergedPartState = 4;

// A text merged to a point sits where a new label of the point would.
constexpr int kTextOnPointOffsetX = 8;
constexpr int kTextOnPointOffsetY = 5;

// Only the low 16 bits of a Choice's tag are read as the 1-based parent number; the high bits are
// ignored here.
constexpr std::uint32_t kPartMask = 0xFFFF;

// A copy of a part's current text: written with its choices resolved and parsed back, so that the
// copy shows what the part shows.
MfsTree CopyOfPartText(const SketchObject& part) {
  // A part without a text tree, or whose text fails to write or parse back, gets an empty plain
  // text, so its Choice always has an alternative when allocation succeeds.
  const MfsNode* text = TextTreeOf(part);
  if (text != nullptr) {
    MfsWriteOptions options;
    options.bits = kMfsWriteChosenOnly;
    MfsParseResult parsed = MfsParse(MfsWriteString(text, &options));
    if (!MfsFailed(parsed.code) && parsed.tree) return std::move(parsed.tree);
  }
  // MfsNewText can return null, and RefreshChoice checks for that case.
  return MfsTree(MfsNewText(nullptr, ""));
}

// Gives the Choice the part's current text as its one alternative.
void RefreshChoice(MfsNode* choice, const SketchObject& part) {
  // Any allocation failure is thrown as std::bad_alloc, and the public routines catch it.
  MfsTree copy = CopyOfPartText(part);
  if (!copy) throw std::bad_alloc();
  while (!choice->choice().alternatives.empty()) MfsFreeNode(choice->choice().alternatives.back().node);
  if (!MfsChoiceAppend(choice, copy.get())) throw std::bad_alloc();
  // The copy is released only after the append succeeds, because from then on the Choice owns it;
  // on failure the MfsTree still frees it.
  copy.release();
  MfsMarkDirty(choice);
  // With the old alternatives gone, alternative 1 is the copy just appended.
  MfsSetChoice(choice, 1);
}

// A Row of one Choice per part (parents `first`..end).
MfsTree PartsRow(std::span<SketchObject* const> parents, std::size_t first) {
  MfsTree row(MfsNewNode(kMfsRow, nullptr, 0));
  if (!row) throw std::bad_alloc();
  for (std::size_t i = first; i < parents.size(); ++i) {
    // The tag is the 1-based parent number with zero high bits (the whole text). For a text on a
    // point, firstPart is 1 and the parents are {point, text}, so one Choice is made with tag 2.
    MfsNode* choice = MfsNewNode(kMfsChoice, row.get(), static_cast<std::uint32_t>(i + 1));
    if (choice == nullptr) throw std::bad_alloc();
    RefreshChoice(choice, *parents[i]);
  }
  return row;
}

// Builds the merged text the first time; afterwards every part's Choice takes the part's text again.
void RefreshMergedTree(SketchObject& object, std::span<SketchObject* const> parents, std::size_t firstPart) {
  // A caption with no tree yet gets the Row built in full. Later calls change only the Choices it
  // already holds.
  MfsNode* root = TextTreeOf(object);
  if (root == nullptr) {
    SetObjectText(object, PartsRow(parents, firstPart));
    return;
  }
  // Only direct children of the root are visited, and any other element of a custom template is
  // left as it is.
  for (MfsNode* child = root->firstChild; child != nullptr; child = child->nextSibling) {
    if (child->kind != kMfsChoice) continue;
    const std::uint32_t number = child->tag & kPartMask;
    // A tag outside 1..parent count refers to no parent, so that Choice keeps its old text.
    if (number < 1 || number > parents.size()) continue;
    RefreshChoice(child, *parents[number - 1]);
  }
  RefreshTextObject(object);
}

// The commit comes first, and on failure the selection is left as it was. Only objects that are in
// the sketch, exist and are shown get selected.
Result CommitWithSelection(Sketch& sketch, std::unique_ptr<UndoStep> step, std::span<SketchObject* const> select) {
  const Result result = CommitStep(sketch, std::move(step), false);
  if (IsFailure(result)) return result;
  DeselectAll(sketch);
  for (SketchObject* object : select)
    if (object->InSketch() && object->Exists() && object->IsShown()) Select(sketch, *object);
  return result;
}

// Produces one 4-byte copy of `state`, in the machine's byte order, per object. The same layout is
// built from each part's visibility in SplitMergedText. For example, three hidden parts give 12
// bytes.
std::vector<std::uint8_t> StateWords(std::span<SketchObject* const> objects, std::int32_t state) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    (void)objects[i];
    const auto* b = reinterpret_cast<const std::uint8_t*>(&state);
    bytes.insert(bytes.end(), b, b + 4);
  }
  return bytes;
}

// Makes the merged caption, hides its parts and records the step.
Result Merge(Sketch& sketch, Construction construction, std::vector<SketchObject*> parents,
             std::span<SketchObject* const> parts, Rect16 at) {
  try {
    // The selection is captured before anything changes, so that undo can restore it.
    const std::vector<SketchObject*> priorSelection = SelectionArray(sketch);
    ConstructRequest request;
    request.construction = construction;
    request.parents = std::move(parents);
    request.findDuplicate = false;
    ConstructOutcome outcome = Construct(sketch, std::move(request));
    // A null object with a non-failure result is reported as kErrNoMemory.
    if (outcome.object == nullptr || IsFailure(outcome.result)) return IsFailure(outcome.result) ? outcome.result : kErrNoMemory;
    SketchObject* merged = outcome.object;
    MoveTextTo(*merged, at.left, at.top);
    RecomputeObject(sketch, *merged, &sketch.dirtyRect, true);
    std::vector<SketchObject*> hidden;
    for (SketchObject* part : parts) {
      // Parts that are already hidden, and repeated parts, are skipped. The Hid entry therefore
      // lists only what this merge hid, and undoing it never shows a part that was hidden before.
      if (!part->IsShown() || std::find(hidden.begin(), hidden.end(), part) != hidden.end()) continue;
      SetVisibility(sketch, *part, kMergedPartState, true);
      hidden.push_back(part);
    }
    auto step = BeginStep(sketch, kActionMergeText, kNameNone);
    AddEntry(*step, kEntryConstructed, {merged});
    // The states line up one by one with `hidden`.
    if (!hidden.empty()) AddEntry(*step, kEntryHid, hidden, StateWords(hidden, kMergedPartState));
    AddEntry(*step, kEntryPriorSelection, priorSelection);
    SketchObject* select[] = {merged};
    return CommitWithSelection(sketch, std::move(step), select);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace

bool IsMergeableText(const SketchObject& object) {
  return object.objectClass == ObjectClass::kText || object.objectClass == ObjectClass::kMeasurement ||
         object.objectClass == ObjectClass::kCalculation;
}

bool IsMergedText(const SketchObject& object) {
  return object.construction == Construction::kMergedText || object.construction == Construction::kTextOnPoint;
}

// With no tree, there is no template. A root that is not a Row counts as custom, as does any child
// that is not a Choice or whose tag lies outside 1..ParentCount. For example, a Row of Choices
// tagged 1 and 2 on two parents is not custom, while adding a plain text child makes it custom.
bool HasCustomTemplate(const SketchObject& merged) {
  const MfsNode* root = TextTreeOf(merged);
  if (root == nullptr) return false;
  if (root->kind != kMfsRow) return true;
  for (const MfsNode* child = root->firstChild; child != nullptr; child = child->nextSibling) {
    const std::uint32_t number = child->tag & kPartMask;
    if (child->kind != kMfsChoice || number < 1 || number > merged.ParentCount()) return true;
  }
  return false;
}

// Text starting with '<' is tried as markup. Empty text, or text that fails to parse, becomes
// plain text holding the raw string.
Result ConstructCaption(Sketch& sketch, std::string_view text, Vec2 topLeft, SketchObject** made) {
  try {
    MfsTree tree;
    if (!text.empty() && text.front() == '<') {
      MfsParseResult parsed = MfsParse(text);
      // This check is stricter than the one in CopyOfPartText: only a result of exactly MfsOk
      // counts as markup.
      if (parsed.code == MfsOk && parsed.tree) tree = std::move(parsed.tree);
    }
    if (!tree) tree.reset(MfsNewText(nullptr, text));
    if (!tree) return kErrNoMemory;
    const ObjectClassInfo& classInfo = ClassInfo(ObjectClass::kText);
    ObjectTemplate objectTemplate;
    objectTemplate.kind = Kind::kCaption;
    // The preference's line style applies only if the text class has a line style; otherwise the
    // style is 1.
    objectTemplate.lineStyle = classInfo.hasLineStyle ? TheEngine().preferences.lineStyle : 1;
    objectTemplate.colour = sketch.options.colours[static_cast<std::size_t>(classInfo.colourSlot)];
    ObjectPtr owned = AllocateObject(ObjectClass::kText, objectTemplate);
    owned->kind = Kind::kCaption;
    // The caption is given no parents, so it is marked as existing directly.
    owned->exists = 1;
    owned->textStyle = TheEngine().preferences.categoryTextStyles[static_cast<std::size_t>(classInfo.category)];
    AssignDefaultLabel(sketch, *owned);
    SetObjectText(*owned, std::move(tree));
    MoveTextTo(*owned, ToScreen(topLeft.x), ToScreen(topLeft.y));
    const std::vector<SketchObject*> priorSelection = SelectionArray(sketch);
    SketchObject* caption = InsertObject(sketch, std::move(owned));
    InvalidateObject(sketch, *caption);
    auto step = BeginStep(sketch, kActionConstruct, KindNameItem(Kind::kCaption, false));
    AddEntry(*step, kEntryConstructed, {caption});
    AddEntry(*step, kEntryPriorSelection, priorSelection);
    SketchObject* select[] = {caption};
    const Result result = CommitWithSelection(sketch, std::move(step), select);
    // `made` is set to null when the commit fails.
    if (made != nullptr) *made = IsFailure(result) ? nullptr : caption;
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// Short of memory, a merged caption keeps the texts it showed.
void RecomputeMergedText(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  try {
    // firstPart 0 makes every parent a part.
    RefreshMergedTree(object, parents, 0);
  } catch (const std::bad_alloc&) {
  }
}

void RecomputeTextOnPoint(Sketch&, SketchObject& object, std::span<SketchObject* const> parents) {
  // With fewer than two parents there is no point and text pair, and the caption is left
  // untouched.
  if (parents.size() < 2) return;
  try {
    // firstPart 1 skips the point, which is parent 0.
    RefreshMergedTree(object, parents, 1);
  } catch (const std::bad_alloc&) {
  }
  // A point without a place (a damaged document can hold one) leaves the text where it was.
  const PointPayload& point = parents[0]->point();
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
  // The offsets are added after the point is converted to screen units.
  MoveTextTo(object, ToScreen(point.x) + kTextOnPointOffsetX, ToScreen(point.y) + kTextOnPointOffsetY);
}

Result MergeTexts(Sketch& sketch, std::span<SketchObject* const> parts) {
  // Fewer than two parts, or any part that is not a text, cancels the merge without recording a
  // step.
  if (parts.size() < 2) return kErrCancelled;
  for (const SketchObject* part : parts)
    if (!IsMergeableText(*part)) return kErrCancelled;
  const Rect16 at = parts.front()->bounds;
  // The parts serve both as the merged caption's parents and as the objects to hide.
  return Merge(sketch, Construction::kMergedText, std::vector<SketchObject*>(parts.begin(), parts.end()), parts, at);
}

Result MergeTextToPoint(Sketch& sketch, SketchObject& text, SketchObject& point) {
  if (!IsMergeableText(text) || point.objectClass != ObjectClass::kPoint) return kErrCancelled;
  SketchObject* parts[] = {&text};
  // The order {point, text} matches RecomputeTextOnPoint, which reads parents[0] as the point. The
  // initial place at the text's bounds is then replaced by the spot beside the point.
  return Merge(sketch, Construction::kTextOnPoint, {&point, &text}, parts, text.bounds);
}

Result SplitMergedText(Sketch& sketch, SketchObject& merged, bool confirmCustomTemplate) {
  if (!IsMergedText(merged) || !merged.InSketch()) return kErrCancelled;
  if (confirmCustomTemplate && HasCustomTemplate(merged) && !AskResult(kQuestionSplitLosingTemplate, false))
    return kErrCancelled;
  try {
    const std::vector<SketchObject*> priorSelection = SelectionArray(sketch);
    // The parts: every text the merged caption shows (a point it is merged to stays as it is).
    std::vector<SketchObject*> parts;
    std::vector<std::uint8_t> states;
    // Only mergeable parents are kept, once each, so a point parent is neither shown nor selected.
    for (SketchObject* parent : merged.parents) {
      if (!IsMergeableText(*parent) || std::find(parts.begin(), parts.end(), parent) != parts.end()) continue;
      parts.push_back(parent);
    }
    std::vector<SketchObject*> shown;
    for (SketchObject* part : parts) {
      // Each hidden part is shown again, whether the merge hid it or not. Its current visibility
      // is saved, 4 bytes per part, before it changes.
      if (part->IsShown()) continue;
      shown.push_back(part);
      const auto* b = reinterpret_cast<const std::uint8_t*>(&part->visibility);
      states.insert(states.end(), b, b + 4);
    }
    auto step = BeginStep(sketch, kActionSplitText, kNameNone);
    std::vector<SketchObject*> removed;
    // DeleteCascade collects whatever it removes into `removed`, for the Deleted entry.
    DeleteCascade(sketch, &merged, removed);
    for (SketchObject* part : shown) SetVisibility(sketch, *part, 0, true);
    AddEntry(*step, kEntryDeleted, std::move(removed));
    if (!shown.empty()) AddEntry(*step, kEntryShowed, shown, std::move(states));
    AddEntry(*step, kEntryPriorSelection, priorSelection);
    // Of the parts, only those still in the sketch, existing and shown end up selected.
    return CommitWithSelection(sketch, std::move(step), parts);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result CheckTextEditable(Sketch& sketch, SketchObject& text) {
  switch (text.construction) {
    case Construction::kCoordinatesText:
    case Construction::kLinearEquationText:
    case Construction::kQuadraticEquationText:
    case Construction::kCoordinatesTextOnSystem:
      ReportResult(kErrAnalyticTextFixed);
      return kErrAnalyticTextFixed;
    case Construction::kMergedText:
    case Construction::kTextOnPoint: {
      const Result split = AskToSplitForEditing(sketch, text);
      // A cancelled split is not reported. The result is kErrCancelled in every case, so the
      // caller does not start editing.
      if (IsFailure(split) && split != kErrCancelled) ReportResult(split);
      return kErrCancelled;
    }
    default:
      return kOk;
  }
}

Result AskToSplitForEditing(Sketch& sketch, SketchObject& merged) {
  if (!IsMergedText(merged)) return kErrCancelled;
  const bool custom = HasCustomTemplate(merged);
  // A text merged to a point takes its own question even when its template is custom.
  const Result question = merged.construction == Construction::kTextOnPoint ? kQuestionSplitTextFromPoint
                          : custom                                            ? kQuestionSplitCustomTemplate
                                                                              : kQuestionSplitMergedText;
  if (!AskResult(question, false)) return kErrCancelled;
  // Passing false avoids asking a second time about the custom template that the question already
  // covered.
  return SplitMergedText(sketch, merged, false);
}

}  // namespace plinthora
