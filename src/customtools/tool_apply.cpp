/*
 * Carries out one application of a custom tool on a sketch. A ToolApplication keeps a map from
 * each tool object's slot to the sketch object that stands for it. Givens enter the map through
 * MatchGiven, MatchNext or AutoMatchAssumedGivens, and Step fills in each step's entry by
 * constructing it from its mapped parents. Outside stepping, every match is followed by
 * ConstructReadySteps; when stepping, ConstructNextStep builds one step per call. Made and reshown
 * objects become undo steps in CommitPending, which Finish calls once after selecting the results,
 * and ApplyToolToObjects runs this whole sequence for a selection.
 */
#include "customtools/tool_apply.h"

#include <algorithm>
#include <new>

#include "core/construct.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "core/undo_steps.h"
#include "shell/string_lists.h"
#include "text/descriptions.h"
#include "text/labels.h"
#include "values/coordinate_commands.h"

namespace plinthora {

namespace {

// Item numbers within the kListScriptSteps string list, as ToolPrompt uses them: the two words
// fill the prompt's second argument and the four prompts are chosen by mode and given.
constexpr int kItemGivenWord = 119;
constexpr int kItemAssumedWord = 120;
constexpr int kItemClickPrompt = 115;
constexpr int kItemClickOrConstructPrompt = 116;
constexpr int kItemFirstSelectPrompt = 117;
constexpr int kItemNextSelectPrompt = 118;
// Upper bound on the length of a label set by a step, for both a plain label (truncated) and an
// expanded template.
constexpr std::size_t kMaxLabel = 255;

// Whether a plain point would fit the given: then a click on empty space can make one for it.
bool GivenTakesNewPoint(const SketchObject& given) { return KindIs(Kind::kPoint, given.kind); }

}  // namespace

ToolApplication::ToolApplication(Sketch& sketch, const CustomTool& tool)
    : sketch_(sketch), tool_(tool), objects_(tool.Objects()), map_(objects_.size()), prior_(SelectionArray(sketch)) {}

ToolApplication::~ToolApplication() = default;

// Any object that is not this tool's object in its slot maps to the empty none_ entry, so Mapped
// gives null instead of indexing out of range. This covers a negative slot, a slot past the end,
// or an object of another tool that shares the slot number.
const ToolMapEntry& ToolApplication::Entry(const SketchObject& toolObject) const {
  const auto slot = static_cast<std::size_t>(toolObject.toolSlot);
  if (toolObject.toolSlot < 0 || slot >= map_.size() || objects_[slot] != &toolObject) return none_;
  return map_[slot];
}

// Walks the givens in tool order, so assumed givens placed first are asked for before ordinary
// ones.
SketchObject* ToolApplication::NextGiven() const {
  for (SketchObject* given : tool_.Givens())
    if (Mapped(*given) == nullptr) return given;
  return nullptr;
}

std::size_t ToolApplication::MatchedCount() const {
  return static_cast<std::size_t>(std::count_if(tool_.Givens().begin(), tool_.Givens().end(),
                                                [&](const SketchObject* g) { return Mapped(*g) != nullptr; }));
}

bool ToolApplication::Accepts(const SketchObject& given, const SketchObject& object) const {
  return object.InSketch() && KindIs(KindOf(sketch_, object), given.kind);
}

// Fails with kErrInvalid once every given is matched.
Result ToolApplication::MatchNext(SketchObject& object, bool made) {
  SketchObject* given = NextGiven();
  if (given == nullptr) return kErrInvalid;
  return MatchGiven(*given, object, made);
}

Result ToolApplication::MatchGiven(SketchObject& given, SketchObject& object, bool made) {
  // Rejects an object of the wrong kind, a given already matched, and a tool object that is not a
  // free given, so a step's slot can never be overwritten by a match.
  if (!Accepts(given, object) || Entry(given).object != nullptr || given.construction != Construction::kFree) return kErrInvalid;
  map_[static_cast<std::size_t>(given.toolSlot)] = {&object, kMapMatched};
  // Objects made on the spot for a given go into made_, so the undo step that records the
  // application removes them too.
  if (made) made_.push_back(&object);
  return stepping_ ? kOk : ConstructReadySteps();
}

Result ToolApplication::AutoMatchAssumedGivens() {
  Result result = kOk;
  for (SketchObject* given : tool_.Givens()) {
    if (!IsAssumedGiven(*given) || Mapped(*given) != nullptr) continue;
    SketchObject* found = nullptr;
    // A coordinate-system given takes the sketch's current system; if there is none, or it has
    // left the sketch, one is ensured and any failure of that ends the search.
    if (KindIs(given->kind, Kind::kCoordinateSystem)) {
      found = sketch_.currentCoordinateSystem;
      if (found == nullptr || !found->InSketch()) {
        ErrorAccumulate(&result, kOk);
        found = EnsureCoordinateSystem(sketch_, result);
        if (IsFailure(result)) return result;
      }
    } else {
      // By label: the most recent object of a fitting kind with this label of its own; a shown
      // label on a visible object wins at once, else the best score (2 shown label, 1 visible).
      int best = -1;
      // Walks from the newest object backwards, and only a strictly higher score replaces the
      // candidate, so among equal scores the most recent object wins. For example, a hidden object
      // whose label is shown scores 2 and beats a visible one with a hidden label, which scores 1.
      // Because best starts at -1, even a score-0 object is taken. Labels with source at or below
      // kLabelDerived are never matched.
      for (SketchObject* object = sketch_.lastObject; object != nullptr; object = object->prevInSketch) {
        if (object->label.source <= kLabelDerived || object->label.text != given->label.text) continue;
        if (!KindIs(KindOf(sketch_, *object), given->kind)) continue;
        const int score = (object->label.shown ? 2 : 0) + (object->IsShown() ? 1 : 0);
        if (score == 3) {
          found = object;
          break;
        }
        if (score > best) {
          best = score;
          found = object;
        }
      }
    }
    // When nothing fits, the given stays unmatched and the steps that depend on it are not built.
    if (found != nullptr) map_[static_cast<std::size_t>(given->toolSlot)] = {found, kMapMatched};
  }
  if (!stepping_) ErrorAccumulate(&result, ConstructReadySteps());
  return result;
}

Result ToolApplication::Step(SketchObject& toolObject, SketchObject*& out) {
  out = nullptr;
  try {
    std::vector<SketchObject*> parents;
    // Every parent must be mapped and still in the sketch; otherwise the step is refused before
    // anything is constructed.
    for (SketchObject* parent : toolObject.parents) {
      SketchObject* mapped = Mapped(*parent);
      // An object taken out of the sketch since it was matched (deleted, undone) cannot be built on.
      if (mapped == nullptr || !mapped->InSketch()) return kErrInvalid;
      parents.push_back(mapped);
    }
    Construction construction = toolObject.construction;
    // A first parent found reversed takes the other of the two intersection points.
    if (!parents.empty() && (Entry(*toolObject.Parent(0)).flags & kMapMirrored)) {
      if (construction == Construction::kIntersectStraightCurveFirst)
        construction = Construction::kIntersectStraightCurveSecond;
      else if (construction == Construction::kIntersectStraightCurveSecond)
        construction = Construction::kIntersectStraightCurveFirst;
    }
    if (!ParentsDistinct(construction, parents)) return kErrStepNotDistinct;

    ConstructRequest request;
    request.construction = construction;
    request.parents = parents;
    request.data.assign(toolObject.constructionData.begin(), toolObject.constructionData.end());
    request.kind = toolObject.kind;
    request.visibility = toolObject.visibility;
    // A nonzero outcome.flags means Construct returned an existing object (found, possibly
    // reversed, or shown again). Only a new object with zero flags receives the tool object's
    // payload, style, colour, trace and label.
    ConstructOutcome outcome = Construct(sketch_, std::move(request));
    if (outcome.object == nullptr || IsFailure(outcome.result))
      return IsFailure(outcome.result) ? outcome.result : kErrNoMemory;
    SketchObject& object = *outcome.object;
    ToolMapEntry& entry = map_[static_cast<std::size_t>(toolObject.toolSlot)];
    entry.object = &object;
    // The mirrored flag passes down to this step's children, which then take the other
    // intersection point in turn.
    entry.flags = kMapMade | ((outcome.flags & kFoundReversed) ? kMapMirrored : 0u);
    if (outcome.flags == 0) {
      CopyToolPayload(toolObject, object);
      // The tool's more specific kind is kept only when it fits the class of the object actually
      // built.
      if (KindFitsClass(toolObject.kind, object.objectClass)) object.kind = toolObject.kind;
      object.lineStyle = toolObject.lineStyle;
      object.colour = toolObject.colour;
      object.traced = toolObject.traced;
      RecomputeObject(sketch_, object, nullptr, true);
      if ((toolObject.label.setting & kLabelSettingUseLabel) && !toolObject.label.text.empty()) {
        const std::string& text = toolObject.label.text;
        // A leading '=' marks a template whose {n} groups are filled from mapped objects; any
        // other text is used as it stands, cut to kMaxLabel. An expansion that comes out empty
        // leaves the label unset.
        const std::string label = text.front() == '=' ? ExpandLabelTemplate(sketch_, *this, std::string_view(text).substr(1))
                                                      : text.substr(0, kMaxLabel);
        if (!label.empty()) {
          object.label.source = kLabelUser;
          SetLabelText(sketch_, object, label, false);
        }
      }
      InvalidateObject(sketch_, object);
      made_.push_back(&object);
    } else if (outcome.flags & kShownAgain) {
      // An existing object made visible again is recorded apart from made objects, so undo hides
      // it instead of deleting it.
      shown_.push_back(&object);
    }
    out = &object;
    return outcome.result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// Makes one pass in slot order: a step is built only if all its parents are already mapped when
// the pass reaches it. Steps built earlier in the same pass count as mapped.
Result ToolApplication::ConstructReadySteps() {
  Result result = kOk;
  for (SketchObject* toolObject : objects_) {
    if (toolObject->construction == Construction::kFree || Mapped(*toolObject) != nullptr) continue;
    const bool ready = std::all_of(toolObject->parents.begin(), toolObject->parents.end(),
                                   [&](const SketchObject* p) { return Mapped(*p) != nullptr; });
    if (!ready) continue;
    SketchObject* made = nullptr;
    if (ErrorAccumulate(&result, Step(*toolObject, made))) return result;
  }
  return result;
}

bool ToolApplication::StepsDone() const {
  const std::vector<SketchObject*> steps = tool_.Steps();
  return nextStep_ >= steps.size();
}

Result ToolApplication::ConstructNextStep(SketchObject*& made) {
  made = nullptr;
  const std::vector<SketchObject*> steps = tool_.Steps();
  while (nextStep_ < steps.size() && Mapped(*steps[nextStep_]) != nullptr) ++nextStep_;
  if (nextStep_ >= steps.size()) return kOk;
  const Result result = Step(*steps[nextStep_], made);
  // The position advances only when the step succeeds, so a failed step is tried again on the next
  // call.
  if (!IsFailure(result)) ++nextStep_;
  return result;
}

// Steps left unmapped, such as those blocked by a failure, are left out, so the result may be
// shorter than Steps().
std::vector<SketchObject*> ToolApplication::StepResults() const {
  std::vector<SketchObject*> results;
  for (SketchObject* step : tool_.Steps())
    if (SketchObject* mapped = Mapped(*step)) results.push_back(mapped);
  return results;
}

Result ToolApplication::CommitPending() {
  try {
    std::vector<SketchObject*> made, shown;
    // Only entries after the last commit are taken, and objects that have since left the sketch
    // are dropped.
    for (auto it = made_.begin() + static_cast<std::ptrdiff_t>(committedMade_); it != made_.end(); ++it)
      if ((*it)->InSketch()) made.push_back(*it);
    for (auto it = shown_.begin() + static_cast<std::ptrdiff_t>(committedShown_); it != shown_.end(); ++it)
      if ((*it)->InSketch()) shown.push_back(*it);
    // The counts advance even when nothing remains to record, so the same entries are never
    // recorded twice.
    committedMade_ = made_.size();
    committedShown_ = shown_.size();
    LabelNewPoints(sketch_, made);
    if (made.empty() && shown.empty()) return kOk;
    // With only reshown objects, the undo step is a Show named from the selection. Otherwise it
    // uses the action set by SetUndoAction, falling back to Construct.
    auto step = made.empty() ? BeginStep(sketch_, kActionShow, kNameFromSelection)
                             : BeginStep(sketch_, undoAction_ >= 0 ? undoAction_ : kActionConstruct, undoName_);
    if (!made.empty()) AddEntry(*step, kEntryConstructed, made);
    if (!shown.empty()) AddEntry(*step, kEntryShowed, shown);
    // Each step stores the selection from before it, and prior_ then takes the current selection,
    // so the next commit restores the selection as it stands now.
    AddEntry(*step, kEntryPriorSelection, prior_);
    prior_ = SelectionArray(sketch_);
    return CommitStep(sketch_, std::move(step), false);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result ToolApplication::Finish() {
  if (finished_) return kOk;
  finished_ = true;
  // The selection is replaced before committing, so the undo step records the earlier selection as
  // prior and the new one becomes current.
  DeselectAll(sketch_);
  for (SketchObject* object : StepResults())
    if (object->Exists() && object->IsShown() && ClassDrawsSelection(object->objectClass)) Select(sketch_, *object);
  return CommitPending();
}

int MatchSelectionToGivens(const Sketch& sketch, const CustomTool& tool, std::span<SketchObject* const> objects) {
  const std::vector<SketchObject*>& givens = tool.Givens();
  // With as many objects as the givens that are not assumed, those are the ones to match.
  std::vector<SketchObject*> order;
  // Example: givens [A assumed, B, C] with two objects gives order [B, C]; with three objects the
  // order is [A, B, C]. Fewer objects than the order counts as a partial match and returns their
  // count.
  const std::size_t ordinary = givens.size() - tool.AssumedCount();
  for (SketchObject* given : givens)
    if (objects.size() > ordinary || !IsAssumedGiven(*given)) order.push_back(given);
  if (objects.size() > order.size()) return -1;
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (!KindIs(KindOf(sketch, *objects[i]), order[i]->kind)) return -1;
  return static_cast<int>(objects.size());
}

ToolApplyOutcome ApplyToolToObjects(Sketch& sketch, const CustomTool& tool, std::span<SketchObject* const> objects) {
  ToolApplyOutcome outcome;
  const std::vector<SketchObject*>& givens = tool.Givens();
  const std::size_t ordinary = givens.size() - tool.AssumedCount();
  const int matched = MatchSelectionToGivens(sketch, tool, objects);
  // When the tool has no assumed givens, all equals the ordinary count, so automatic matching is
  // skipped.
  const bool all = objects.size() == givens.size();
  // Only exactly the ordinary count or exactly all givens is accepted. The prompt then names the
  // given that follows the matched prefix.
  if (matched < 0 || (objects.size() != ordinary && !all)) {
    outcome.result = kErrInvalid;
    outcome.prompt = ToolPrompt(sketch, tool, matched < 0 ? 0 : static_cast<std::size_t>(matched), true);
    return outcome;
  }
  ToolApplication application(sketch, tool);
  Result result = kOk;
  // The givens the objects leave out are found by their labels.
  if (!all) ErrorAccumulate(&result, application.AutoMatchAssumedGivens());
  std::size_t next = 0;
  for (SketchObject* given : givens) {
    if (IsFailure(result) || next >= objects.size()) break;
    if (!all && IsAssumedGiven(*given)) continue;
    ErrorAccumulate(&result, application.MatchGiven(*given, *objects[next++], false));
  }
  if (!IsFailure(result)) ErrorAccumulate(&result, application.ConstructReadySteps());
  // Finish runs even after a failure, so whatever was built is still recorded as one undo step.
  // Its own result is kept only when nothing failed before, so the first failure is the one
  // returned.
  const Result finished = application.Finish();
  if (!IsFailure(result)) ErrorAccumulate(&result, finished);
  outcome.result = result;
  outcome.results = application.StepResults();
  outcome.made = application.Made();
  return outcome;
}

std::string ToolPrompt(Sketch& sketch, const CustomTool& tool, std::size_t matched, bool selecting) {
  const std::vector<SketchObject*>& givens = tool.Givens();
  // Nothing is left to prompt for once every given is matched.
  if (matched >= givens.size()) return {};
  SketchObject& given = *givens[matched];
  int item = kItemClickPrompt;
  if (selecting) item = matched == 0 ? kItemFirstSelectPrompt : kItemNextSelectPrompt;
  else if (GivenTakesNewPoint(given)) item = kItemClickOrConstructPrompt;
  const CaretArgument arguments[] = {CaretKindName{given.kind, false},
                                     CaretListItem{kListScriptSteps, IsAssumedGiven(given) ? kItemAssumedWord : kItemGivenWord},
                                     given.label.text};
  return FillCaretArguments(sketch, ListString(kListScriptSteps, item), arguments, kListStringCapacity);
}

std::string ToolStatusText(Sketch& sketch, const CustomTool& tool, std::size_t givenIndex) {
  const std::vector<SketchObject*>& givens = tool.Givens();
  if (givenIndex >= givens.size()) return {};
  const bool assumed = IsAssumedGiven(*givens[givenIndex]);
  int number = 0;
  // Counts position within the given's own group. Example: givens [G, A, G] and index 2 give
  // number 2, because it is the second non-assumed given.
  for (std::size_t i = 0; i <= givenIndex; ++i)
    if (IsAssumedGiven(*givens[i]) == assumed) ++number;
  const CaretArgument arguments[] = {CaretKindName{givens[givenIndex]->kind, false}, std::to_string(number)};
  return FillCaretArguments(sketch, ListString(kListToolPrompts, 0), arguments, kListStringCapacity);
}

std::string ExpandLabelTemplate(Sketch& sketch, const ToolApplication& application, std::string_view text) {
  const CustomTool& tool = application.Tool();
  const std::vector<SketchObject*> objects = tool.Objects();
  const std::vector<SketchObject*>& givens = tool.Givens();
  std::string out;
  std::size_t i = 0;
  // Group numbers are 1-based. A number up to the count of givens names givens[n-1]; a larger one
  // names objects[n-1]. For example, with three givens, {2} is the second given and {5} is the
  // fifth tool object. An unmapped object gives "?".
  while (i < text.size() && out.size() < kMaxLabel) {
    if (text[i] == '{') {
      std::size_t j = i + 1;
      std::size_t n = 0;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9' && n < 100000) n = n * 10 + static_cast<std::size_t>(text[j++] - '0');
      if (j < text.size() && text[j] == '}' && j > i + 1 && n >= 1 && n <= objects.size()) {
        const SketchObject* toolObject = n <= givens.size() ? givens[n - 1] : objects[n - 1];
        SketchObject* mapped = application.Mapped(*toolObject);
        out += mapped != nullptr ? LabelText(sketch, *mapped) : std::string("?");
        i = j + 1;
        continue;
      }
    }
    // Text that is not a valid group, including a stray '{', is copied one character at a time.
    out += text[i++];
  }
  // A label inserted near the limit can pass kMaxLabel, because the loop checks the length only
  // before each piece.
  if (out.size() > kMaxLabel) out.resize(kMaxLabel);
  return out;
}

}  // namespace plinthora
