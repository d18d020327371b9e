/*
 * Names sketch objects, lays their labels out, builds them as formatted text and records label
 * changes as undo steps. A label's source only rises through Raise: provisional numbered names,
 * letters from per-class sequences, texts derived from parents, and user text. SetLabelText stores
 * the text and then derives the labels of dependent children again while the object holds the
 * guard level. A label's placement is an anchor plus an offset: the anchor is a path parameter, or
 * the bounds centre where there is no path. PlaceLabel turns that into the box corner, measuring
 * first when boxWidth is -1. Commands save the label blocks as they were before the change into a
 * LabelStates entry, which ExecuteLabelEntry swaps with the current ones, so the same entry serves
 * both undo and redo.
 */
#include "text/labels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "core/kind_table.h"
#include "core/undo.h"
#include "display/class_draw.h"
#include "geometry/path_types.h"
#include "shell/string_lists.h"
#include "text/mfs_layout.h"
#include "text/mfs_parse.h"
#include "text/text_measure.h"
#include "text/text_objects.h"

namespace plinthora {

namespace {

constexpr int kProvisionalNameItem = 18;  // list 10: the format of provisional names, "#%d"
// Default anchors in path-parameter terms: 0.25 is a quarter of the way into a segment's
// parameter, or into the first edge of a polygon.
constexpr double kCircleAnchor = 0.875;   // radians from the rightmost point, counter-clockwise
constexpr double kAxisAnchor = 0.05;
constexpr double kPathAnchor = 0.25;

// List 1 items of the label commands; the undo steps take their texts without the menu key.
constexpr int kItemShowLabel = 66;
constexpr int kItemHideLabel = 68;
constexpr int kItemMoveLabel = 193;

// Clamps to ±kScreenLimit, then truncates toward zero.
std::int16_t Clamp16(double value) {
  return static_cast<std::int16_t>(std::clamp(value, -static_cast<double>(kScreenLimit), static_cast<double>(kScreenLimit)));
}

// Every '&' is removed, so "S&how" gives "Show".
std::string MenuTitle(int item) {
  std::string text(ListString(kListMenuItems, item));
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

bool IsButton(const SketchObject& object) { return object.objectClass == ObjectClass::kActionButton; }
bool IsDerivative(const SketchObject& object) { return KindIs(object.kind, Kind::kDerivative); }
bool IsFunctionPlot(const SketchObject& object) { return KindIs(object.kind, Kind::kFunctionPlot); }

// The text cut to `limit` bytes without splitting a UTF-8 sequence.
void CutTo(std::string& text, std::size_t limit) {
  // A byte at `limit` of the form 10xxxxxx means that a sequence would be split. With ASCII in
  // bytes 0–3, a two-byte character in bytes 4–5 and a limit of 5, the text is cut to 4 bytes.
  if (text.size() <= limit) return;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}

// The text of a label derived from its parents (or from the object itself where it names itself).
std::string DerivedText(Sketch& sketch, SketchObject& object);

// Raises on behalf of `onBehalfOfImage`: an image's parents get labels of their own (a letter)
// unless they are images themselves, whose labels are derived again.
void Raise(Sketch& sketch, SketchObject& object, int level, std::string_view userText, bool onBehalfOfImage) {
  // Parents of an image take at least a sequence letter rather than a derived text.
  if (onBehalfOfImage && !IsImage(object) && level < kLabelSequence) level = kLabelSequence;
  // Labels never fall: a source at or above `level` is kept. This is also how the guard set by
  // SetLabelText stops children from raising their parent again.
  if (object.label.source >= level) return;
  std::string text;
  int source = level;
  // A letter is recorded as kLabelSequence, whatever level was asked for.
  auto nextLetter = [&] {
    text = NextSequenceLabel(sketch, LabelSequenceOf(object));
    source = kLabelSequence;
  };
  // Action buttons are named by what they do (the buttons name themselves); a button without a
  // name yet takes its kind's.
  auto buttonName = [&] { text = object.label.text.empty() ? KindName(object.kind, false, 0) : object.label.text; };
  switch (level) {
    // The counter is per sequence. With format "#%d" and counter 3 the name is "#3", and the next
    // is "#4".
    case kLabelNumbered: {
      if (IsButton(object)) {
        buttonName();
        break;
      }
      LabelSequence& sequence = sketch.labelSequences[static_cast<std::size_t>(LabelSequenceOf(object))];
      const std::string_view format = ListString(kListLabelLetters, kProvisionalNameItem);
      // When the format has no "%d", the number is appended to it.
      const std::size_t at = format.find("%d");
      text = at == std::string_view::npos
                 ? std::string(format) + std::to_string(sequence.number)
                 : std::string(format.substr(0, at)) + std::to_string(sequence.number) + std::string(format.substr(at + 2));
      ++sequence.number;
      break;
    }
    // Objects without a derived label fall through to the requested level.
    case kLabelDerived:
      if (HasDerivedLabel(object)) {
        text = DerivedText(sketch, object);
        break;
      }
      [[fallthrough]];
    // Measurements are named by a letter even when a derived label was asked for.
    case kLabelRequested:
      if (KindIs(object.kind, Kind::kMeasurement)) {
        nextLetter();
        break;
      }
      [[fallthrough]];
    // Images, plots, derivatives and buttons take their derived text but are recorded as
    // kLabelDerivedShown; all other objects get a letter.
    case kLabelDerivedShown:
      if (IsImage(object) || IsFunctionPlot(object) || IsDerivative(object) || IsButton(object)) {
        text = DerivedText(sketch, object);
        source = kLabelDerivedShown;
      } else {
        nextLetter();
      }
      break;
    case kLabelUser:
      text.assign(userText);
      break;
    // The guard changes only the source; the text stays and SetLabelText is not called.
    case kLabelGuard:
      object.label.source = kLabelGuard;
      return;
    default:  // 5 and 6: the object's own name
      if (IsButton(object)) buttonName();
      else nextLetter();
      source = kLabelSequence;
      break;
  }
  // The new source is stored before the text, so that SetLabelText saves and restores this source
  // around its guard.
  object.label.source = source;
  SetLabelText(sketch, object, text, true);
}

// Joins the labels of the derived-label parents, raising each parent first. A derivative appends a
// prime to each part. An image puts the prime before the subscript, so "A[1]" gives "A'[1]" and
// "B" gives "B'".
std::string DerivedText(Sketch& sketch, SketchObject& object) {
  if (IsButton(object)) return object.label.text.empty() ? KindName(object.kind, false, 0) : object.label.text;
  const bool image = IsImage(object);
  const bool derivative = IsDerivative(object);
  std::string text;
  for (SketchObject* parent : DerivedLabelParents(object)) {
    Raise(sketch, *parent, kLabelDerived, {}, image);
    std::string part = parent->label.text;
    if (derivative) {
      part += '\'';
    } else if (image) {
      const std::int16_t subscript = SubscriptStart(part);
      if (subscript > 0) part.insert(static_cast<std::size_t>(subscript), 1, '\'');
      else part += '\'';
    }
    text += part;
    // Stops adding parents once the limit is reached; CutTo then trims the overflow.
    if (text.size() >= kMaxDerivedLabel) break;
  }
  CutTo(text, kMaxDerivedLabel);
  return text;
}

// Label layout ---------------------------------------------------------------------------------

MfsDrawContext MeasureContext(const SketchObject& object) {
  MfsDrawContext context;
  context.device = &MeasuringDevice();
  context.style = BaseTextStyle(object, object.colour);
  return context;
}

// Lays the label out on the measuring device and stores its box's size.
void MeasureLabel(SketchObject& object) {
  // MfsTree owns the node. If the text node cannot be built, the box is 0 by 0, which still marks
  // the label as measured.
  MfsTree node(LabelTextNode(object.label.text, nullptr));
  int width = 0, height = 0;
  if (node) {
    MfsDrawContext context = MeasureContext(object);
    MfsMeasure(node.get(), context);
    // The italic overhang is counted in the width, and the height runs from the box ascent to the
    // descent.
    width = node->metrics.width + node->metrics.italicOverhang;
    height = node->metrics.boxAscent + node->metrics.descent;
  }
  object.label.boxWidth = static_cast<std::int16_t>(std::clamp(width, 0, kScreenLimit));
  object.label.boxHeight = static_cast<std::int16_t>(std::clamp(height, 0, kScreenLimit));
}

const Rect16& ObjectBounds(const SketchObject& object) {
  return ClassInfo(object.objectClass).usesExtentBounds ? object.extentBounds : object.bounds;
}

Vec2 BoundsCentre(const SketchObject& object) {
  const Rect16& b = ObjectBounds(object);
  // The sums are halved in integer arithmetic: left 3 and right 6 give a centre of 4.
  return {static_cast<double>((b.left + b.right) / 2), static_cast<double>((b.top + b.bottom) / 2)};
}

// The path operations of the object, or null when its path has no parametrisation.
const PathTypeInfo* PathOf(const SketchObject& object) {
  // Both operations are needed; if either is missing, the label is anchored at the bounds centre
  // instead.
  const PathTypeInfo* info = PathTypeInfoOf(PathTypeOf(object));
  return info != nullptr && info->pointAtParameter != nullptr && info->projectToPath != nullptr ? info : nullptr;
}

// The anchor parameter in the path's terms: a polygon's edge is the whole part of the anchor and
// its parameter on that edge the fraction; a circle's parameter is an angle.
PathParameter ParameterOfAnchor(const SketchObject& object, double anchor) {
  // A polygon anchor of 2.3 on 5 vertices gives edge 2 and t 0.3; 7.5 wraps to edge 2 with t 0.5.
  // A negative edge becomes 0 while t keeps its fraction: -0.5 gives edge 0 and t 0.5. The count
  // is at least 1 so that fmod never divides by zero.
  PathParameter parameter;
  if (PathTypeOf(object) == kPathPolygon) {
    const double edge = std::floor(anchor);
    const std::size_t count = std::max<std::size_t>(1, object.polygon().vertices.size());
    parameter.edge = static_cast<std::int32_t>(std::fmod(std::max(edge, 0.0), static_cast<double>(count)));
    parameter.t = anchor - edge;
  } else {
    parameter.t = anchor;
  }
  // Filled for every path; they matter where t is an angle.
  parameter.cosine = std::cos(parameter.t);
  parameter.sine = std::sin(parameter.t);
  return parameter;
}

double AnchorOfParameter(const SketchObject& object, const PathParameter& parameter) {
  // Edge 2 with t 0.3 gives 2.3; an anchor that wrapped comes back within the vertex count.
  if (PathTypeOf(object) == kPathPolygon) return parameter.edge + parameter.t;
  return parameter.t;
}

// Axes use kAxisAnchor, circles kCircleAnchor, and every other path kPathAnchor.
double DefaultAnchor(const SketchObject& object) {
  if (object.objectClass == ObjectClass::kAxis) return kAxisAnchor;
  if (PathTypeOf(object) == kPathCircle) return kCircleAnchor;
  return kPathAnchor;
}

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The nearest point of the object's path to `point`; the anchor takes its parameter.
Vec2 AnchorNearest(SketchObject& object, const PathTypeInfo& path, Vec2 point) {
  // If the projection gives a non-finite anchor or foot, the anchor is kept and the point is
  // returned as it was.
  Vec2 foot = point;
  PathParameter parameter;
  path.projectToPath(object, point, foot, parameter);
  const double anchor = AnchorOfParameter(object, parameter);
  if (std::isfinite(anchor) && Finite(foot)) {
    object.label.anchor = anchor;
    return foot;
  }
  return point;
}

// The anchor point of the label in sketch coordinates.
Vec2 AnchorPoint(SketchObject& object) {
  // Objects without a parametrised path are anchored at their bounds centre and ignore the anchor
  // value.
  const PathTypeInfo* path = PathOf(object);
  if (path == nullptr) return BoundsCentre(object);
  // A label that was never placed takes its class's default anchor the first time.
  if (object.label.anchor == kLabelNotPlaced) object.label.anchor = DefaultAnchor(object);
  Vec2 point{};
  // When the path has no finite point at the anchor, the box corner minus the offset gives where
  // the anchor was last, and that point is projected back onto the path.
  if (path->pointAtParameter(object, ParameterOfAnchor(object, object.label.anchor), point) && Finite(point)) return point;
  // The path has no point there now: the anchor moves to where the label is.
  const Vec2 from{static_cast<double>(object.label.boxLeft - object.label.offsetX),
                  static_cast<double>(object.label.boxTop - object.label.offsetY)};
  return AnchorNearest(object, *path, from);
}

// Labels as formatted text -----------------------------------------------------------------------

// The "<%>" of a decoration template: the object's label.
struct LabelResolver : MfsResolver {
  // Set by DecoratedLabelNode before parsing and read by ResolveLabel.
  const SketchObject* object = nullptr;
  const Sketch* sketch = nullptr;
};

// "<%>" takes no argument; any argument is a syntax error.
MfsResult ResolveLabel(MfsNode** out, std::string_view argument, MfsNode* parent, MfsResolver& base) {
  if (!argument.empty()) return MfsSyntax;
  auto& resolver = static_cast<LabelResolver&>(base);
  return LabelNode(*resolver.object, resolver.sketch, parent, out);
}

// The template an object's label is named through.
std::string_view DecorationTemplate(const SketchObject& object, Kind kind) {
  // Only labels at kLabelDerived are wrapped by class and kind; user, letter and other labels, and
  // kinds not listed, use the bare "<%>".
  if (object.label.source != kLabelDerived) return "<%>";
  switch (object.objectClass) {
    case ObjectClass::kStraight:
      if (kind == Kind::kSegment) return "<SO2<%>>";
      if (kind == Kind::kRay) return "<SO3<%>>";
      if (kind == Kind::kLine) return "<SO4<%>>";
      return "<%>";
    case ObjectClass::kCircle:
    case ObjectClass::kCircleInterior: return "<H<!100><%>>";
    case ObjectClass::kPolygonInterior: return kind == Kind::kTriangle ? "<H<!102><%>>" : "<%>";
    case ObjectClass::kArc:
    case ObjectClass::kArcInterior: return "<SO5<%>>";
    default: return "<%>";
  }
}

// Label states in undo steps ---------------------------------------------------------------------

struct LabelStates : UndoEntryData {
  // One block per object of the entry, in the same order.
  std::vector<LabelBlock> saved;
  bool withText = false;  // the texts and sources were changed too
};

// Swaps only placement; text, source and box size stay with their owners.
void SwapPlacement(LabelBlock& a, LabelBlock& b) {
  std::swap(a.shown, b.shown);
  std::swap(a.anchor, b.anchor);
  std::swap(a.offsetX, b.offsetX);
  std::swap(a.offsetY, b.offsetY);
  std::swap(a.boxLeft, b.boxLeft);
  std::swap(a.boxTop, b.boxTop);
}

// `before` holds the blocks as they were before the change. Running out of memory anywhere here
// gives kErrNoMemory.
Result RecordLabelStates(Sketch& sketch, std::vector<SketchObject*> objects, std::vector<LabelBlock> before,
                         bool withText, int action, int name, std::string text) {
  try {
    auto states = std::make_unique<LabelStates>();
    states->saved = std::move(before);
    states->withText = withText;
    auto step = BeginStep(sketch, action, name, std::move(text));
    AddEntry(*step, kEntryLabelStates, std::move(objects));
    step->entries.back().data = std::move(states);
    return CommitStep(sketch, std::move(step), false);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// Invalidating before and after redraws both the old and the new label areas.
void Relayout(Sketch& sketch, SketchObject& object) {
  InvalidateObject(sketch, object);
  if (object.label.shown) PlaceLabel(object);
  InvalidateObject(sketch, object);
}

}  // namespace

// Naming -------------------------------------------------------------------------------------------

int LabelSequenceOf(const SketchObject& object) {
  // Calculations are split: functions use the calculation sequence, parameters use the text
  // sequence, and all other calculations use the measurement sequence.
  if (object.objectClass == ObjectClass::kCalculation) {
    if (object.kind == Kind::kFunction) return IndexOf(ObjectClass::kCalculation);
    if (object.kind == Kind::kParameter || object.kind == Kind::kDistanceParameter ||
        object.kind == Kind::kAngleParameter)
      return IndexOf(ObjectClass::kText);
    return IndexOf(ObjectClass::kMeasurement);
  }
  return static_cast<int>(IndexOf(object.objectClass));
}

std::string NextSequenceLabel(Sketch& sketch, int sequence) {
  // An out-of-range sequence gives an empty name and changes no state.
  if (sequence < 0 || sequence >= kLabelSequenceCount) return {};
  // The general sequence has no letters of its own (its list item is the provisional format).
  const std::string_view letters =
      sequence == kGeneralLabelSequence ? std::string_view() : ListString(kListLabelLetters, sequence);
  // With letters "ABC" the calls give A, B, C, then A[1], B[1], and so on. With no letters each
  // call only advances the subscript, giving "", "[1]", "[2]".
  const auto n = static_cast<std::int32_t>(letters.size());
  LabelSequence& state = sketch.labelSequences[static_cast<std::size_t>(sequence)];
  // The position is pulled back into the letter list, which matters if the list is shorter than
  // the stored position.
  if (state.position >= n) state.position = n - 1;
  if (state.position < 0 && n > 0) state.position = 0;
  std::string text;
  if (state.position >= 0 && n > 0) text += letters[static_cast<std::size_t>(state.position)];
  if (state.subscript > 0) text += "[" + std::to_string(state.subscript) + "]";
  ++state.position;
  if (state.position >= n) {
    state.position = 0;
    ++state.subscript;
  }
  return text;
}

void AssignDefaultLabel(Sketch& sketch, SketchObject& object) {
  // Classes of category 5 and above, and objects with visibility 2 and above, get no default name.
  if (ClassInfo(object).category >= 5 || object.visibility >= 2) return;
  Raise(sketch, object, kLabelNumbered, {}, false);
}

void EnsureLabel(Sketch& sketch, SketchObject& object, LabelSource level, std::string_view userText) {
  Raise(sketch, object, level, userText, false);
}

std::string LabelText(Sketch& sketch, SketchObject& object) {
  // Asking for a label gives the object a derived one, or a letter, when it had less.
  if (object.label.source < kLabelDerived) Raise(sketch, object, kLabelDerived, {}, false);
  return object.label.text;
}

namespace {

// Texts that show the object's label (measurements, coordinates) are made again; so are those of
// children named after it (the measurement of a segment AB when A is renamed).
void RebuildTextsNaming(Sketch& sketch, SketchObject& object, int depth) {
  // Walks a copy of the child list, so that rebuilds cannot disturb the loop. Children without a
  // labelsChanged operation pass the walk on to their own children, at most three generations
  // below this object's children.
  const std::vector<SketchObject*> children(object.children.begin(), object.children.end());
  for (SketchObject* child : children) {
    if (const auto rebuild = OpsOf(*child).labelsChanged) rebuild(sketch, *child);
    else if (depth < 3 && HasDerivedLabel(*child) && child->label.source <= kLabelDerivedShown)
      RebuildTextsNaming(sketch, *child, depth + 1);
  }
}

}  // namespace

void SetLabelText(Sketch& sketch, SketchObject& object, std::string_view text, bool relabelDependents) {
  // Unchanged text does nothing: no redraw, and no children are relabelled.
  if (object.label.text == text) return;
  InvalidateObject(sketch, object);
  object.label.text.assign(text);
  object.label.subscriptStart = SubscriptStart(text);
  // -1 marks the box as unmeasured, so the next PlaceLabel measures it again.
  object.label.boxWidth = -1;
  // Hidden labels, and those of classes that draw none, are placed later by ShowLabel.
  if (object.label.shown && ClassDrawsLabel(object)) {
    PlaceLabel(object);
    InvalidateObject(sketch, object);
  }
  // Calculations may show their own name (a parameter's, a function's): the text follows the label.
  if (object.objectClass == ObjectClass::kCalculation)
    if (const auto rebuild = OpsOf(object).labelsChanged) rebuild(sketch, object);
  // A button carries its label on its face: its box follows the text.
  if (IsButton(object))
    if (const auto refresh = OpsOf(object).refreshScreenGeometry) {
      refresh(object);
      InvalidateObject(sketch, object);
    }
  if (!relabelDependents || object.children.Empty()) return;
  // The object keeps the guard while its children ask for its label, so that none of them raises
  // it again; each child's derived label is then made again at the level it had.
  const std::int32_t source = object.label.source;
  // The guard is at or above every level a child asks for, so Raise returns at once for this
  // object.
  object.label.source = kLabelGuard;
  const std::vector<SketchObject*> children(object.children.begin(), object.children.end());
  for (SketchObject* child : children) {
    const std::int32_t level = child->label.source;
    // Children with user, letter or numbered labels keep them; only derived levels are remade.
    if (level < kLabelDerived || level > kLabelDerivedShown || !HasDerivedLabel(*child)) continue;
    // The child's source is cleared so that Raise is not stopped by the child's own level. A child
    // at the requested level comes back as kLabelDerivedShown.
    child->label.source = kLabelNone;
    Raise(sketch, *child, level == kLabelRequested ? kLabelDerivedShown : level, {}, false);
  }
  object.label.source = source;
  // The source is restored first, so that texts rebuilt from this object see its real level.
  RebuildTextsNaming(sketch, object, 0);
}

bool IsImage(const SketchObject& object) {
  return ConstructionInfoOf(object).transformVariant != kNoTransformVariant;
}

std::vector<SketchObject*> DerivedLabelParents(const SketchObject& object) {
  std::vector<SketchObject*> run;
  if (object.ParentCount() == 0) return run;
  if (IsImage(object)) {
    // An image names itself after one parent only, the one at derivedFromParent; a negative index
    // means parent 0, and a missing parent gives an empty list.
    const int from = std::max<int>(0, ConstructionInfoOf(object).derivedFromParent);
    if (SketchObject* preImage = object.Parent(static_cast<std::size_t>(from))) run.push_back(preImage);
    return run;
  }
  // With kFlagLabelFromSecond the first parent is left out of the name.
  const std::size_t first = ConstructionInfoOf(object).Has(kFlagLabelFromSecond) ? 1 : 0;
  for (std::size_t i = first; i < object.ParentCount(); ++i) run.push_back(object.Parent(i));
  if (object.objectClass == ObjectClass::kPolygonInterior) {
    // A closed polygon lists its first vertex again at the end.
    while (run.size() > 1 && run.back() == run.front()) run.pop_back();
  }
  return run;
}

bool HasDerivedLabel(const SketchObject& object) {
  if (IsImage(object) || IsDerivative(object) || IsFunctionPlot(object) || IsButton(object)) return true;
  // The flag counts only for objects that have at least one parent.
  if (ConstructionInfoOf(object).Has(kFlagDerivedLabel)) return object.ParentCount() > 0;
  // Polygon interiors of 1 to 6 vertices are named after them; larger ones are not.
  if (object.objectClass == ObjectClass::kPolygonInterior && object.construction == Construction::kPolygonInterior) {
    const std::size_t vertices = DerivedLabelParents(object).size();
    return vertices > 0 && vertices < 7;
  }
  return false;
}

std::int16_t SubscriptStart(std::string_view text) {
  // The result is the index of the '[' that matches the final ']'. "P[12]" gives 1, and "A[b[1]]"
  // gives 1 because nested brackets are counted. Texts of 3 bytes or fewer, texts without a final
  // ']', unmatched brackets and a '[' at index 0 all give 0, which means no subscript.
  if (text.size() <= 3 || text.back() != ']') return 0;
  int depth = 0;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == ']') ++depth;
    else if (text[i] == '[' && --depth == 0) {
      if (i + 2 == text.size()) return 0;  // "[]" holds nothing
      return static_cast<std::int16_t>(std::min<std::size_t>(i, std::numeric_limits<std::int16_t>::max()));
    }
  }
  return 0;
}

// Formatted text -----------------------------------------------------------------------------------

MfsNode* LabelTextNode(std::string_view text, MfsNode* parent) {
  // "P[12]" becomes a subscript node holding "P" and "12", without the brackets. If either part
  // fails, the partly built node is freed and null returned.
  const std::size_t subscript = static_cast<std::size_t>(SubscriptStart(text));
  if (subscript == 0) return MfsNewText(parent, text);
  MfsNode* node = MfsNewNode(kMfsSubscript, nullptr, 0);
  if (node == nullptr) return nullptr;
  if (MfsNewText(node, text.substr(0, subscript)) == nullptr ||
      MfsNewText(node, text.substr(subscript + 1, text.size() - subscript - 2)) == nullptr) {
    MfsFreeNode(node);
    return nullptr;
  }
  return MfsAppendChild(parent, node);
}

MfsResult LabelNode(const SketchObject& object, const Sketch* sketch, MfsNode* parent, MfsNode** out) {
  // Naming an object in text gives it a label where it had none: the label block is the one part
  // of an object that rendering it may change.
  auto& named = const_cast<SketchObject&>(object);
  // LabelText may give the object a label, which is why the constness is dropped.
  if (sketch != nullptr) (void)LabelText(const_cast<Sketch&>(*sketch), named);
  MfsNode* node = nullptr;
  // Derived non-image labels are rebuilt from their parents' labels as separate nodes, so each
  // part keeps its own subscript. Images and all other labels use the stored text, which for
  // images already carries its primes.
  if (object.label.source == kLabelDerived && !IsImage(object) && HasDerivedLabel(object)) {
    node = MfsNewNode(kMfsRow, nullptr, 0);
    bool built = node != nullptr;
    for (const SketchObject* p : DerivedLabelParents(object))
      built = built && LabelTextNode(p->label.text, node) != nullptr;
    if (built && IsDerivative(object)) built = MfsNewText(node, "'") != nullptr;
    // Any allocation failure frees the partial row and gives MfsNoMemory.
    if (!built) {
      MfsFreeNode(node);
      node = nullptr;
    }
  } else {
    node = LabelTextNode(object.label.text, nullptr);
  }
  if (node == nullptr) return MfsNoMemory;
  *out = MfsAppendChild(parent, node);
  return MfsOk;
}

MfsResult DecoratedLabelNode(const SketchObject& object, const Sketch* sketch, int form, bool withKindName,
                             MfsNode* parent, MfsNode** out) {
  auto& named = const_cast<SketchObject&>(object);
  if (sketch != nullptr) (void)LabelText(const_cast<Sketch&>(*sketch), named);
  // With a sketch, LabelText has already raised the source to at least kLabelDerived, so the
  // kind-name branch is reached only when no sketch is given.
  const Kind kind = sketch != nullptr ? KindOf(*sketch, object) : object.kind;
  MfsNode* node = nullptr;
  if (object.label.text.empty() && object.label.source < kLabelDerived) {
    // No label, and no sketch to take one from: the kind name stands for the object.
    node = MfsNewText(nullptr, KindName(kind, false, withKindName ? form : 0));
  } else {
    LabelResolver resolver;
    resolver.parameter = ResolveLabel;
    resolver.object = &object;
    resolver.sketch = sketch;
    // Each "<%>" of the template calls ResolveLabel with this resolver. A parse failure's code is
    // returned as it is.
    MfsParseResult parsed = MfsParse(DecorationTemplate(object, kind), &resolver);
    if (MfsFailed(parsed.code)) return parsed.code;
    node = parsed.tree.release();
    // The kind name and a space are put before the label in one row; on failure both trees are
    // freed.
    if (node != nullptr && withKindName) {
      MfsNode* row = MfsNewNode(kMfsRow, nullptr, 0);
      if (row == nullptr || MfsNewText(row, KindName(kind, false, form) + " ") == nullptr) {
        MfsFreeNode(row);
        MfsFreeNode(node);
        return MfsNoMemory;
      }
      MfsAppendChild(row, node);
      node = row;
    }
  }
  if (node == nullptr) return MfsNoMemory;
  *out = MfsAppendChild(parent, node);
  return MfsOk;
}

// Showing and placing --------------------------------------------------------------------------------

bool ClassDrawsLabel(const SketchObject& object) { return ClassInfo(object).labelFollows != LabelFollows::kNever; }

void ShowLabel(Sketch& sketch, SketchObject& object, bool show, std::optional<ScreenPoint> boxPosition) {
  // A request to show the label of a hidden object is ignored; hiding always takes effect.
  if (show && !object.IsShown()) return;
  InvalidateObject(sketch, object);
  if (show) {
    EnsureLabel(sketch, object, kLabelRequested);
    object.label.shown = 1;
    if (ClassDrawsLabel(object)) {
      // The label is measured again in case the text changed while it was hidden. A requested box
      // position is applied after placement, so it overrides the anchor's default offset.
      object.label.boxWidth = -1;
      PlaceLabel(object);
      if (boxPosition) MoveLabelTo(object, *boxPosition);
    }
  } else {
    object.label.shown = 0;
  }
  InvalidateObject(sketch, object);
  NotifyChanged(sketch);
}

void PlaceLabel(SketchObject& object) {
  if (!LabelFollowsGeometry(object)) return;
  if (object.label.boxWidth < 0) MeasureLabel(object);
  const Vec2 anchor = AnchorPoint(object);
  // The anchor is rounded to the nearest integer, then the offset is added.
  object.label.boxLeft = Clamp16(std::floor(anchor.x + 0.5) + object.label.offsetX);
  object.label.boxTop = Clamp16(std::floor(anchor.y + 0.5) + object.label.offsetY);
}

void MoveLabelTo(SketchObject& object, ScreenPoint position) {
  if (!LabelFollowsGeometry(object)) return;
  if (object.label.boxWidth < 0) MeasureLabel(object);
  Vec2 anchor;
  // For paths, the box centre picks the nearest path point, which becomes the new anchor. For
  // other objects, the anchor stays the bounds centre.
  if (const PathTypeInfo* path = PathOf(object)) {
    // The label's centre decides where along the path it is attached.
    const Vec2 centre{position.h + object.label.boxWidth / 2.0, position.v + object.label.boxHeight / 2.0};
    anchor = AnchorNearest(object, *path, centre);
  } else {
    anchor = BoundsCentre(object);
  }
  // The offset is the box corner minus the rounded anchor, clamped to 16 bits. PlaceLabel then
  // rebuilds the corner from it, clamped to kScreenLimit.
  auto offset = [](int corner, double at) {
    return static_cast<std::int16_t>(std::clamp(corner - static_cast<int>(std::floor(at + 0.5)), -32768, 32767));
  };
  object.label.offsetX = offset(position.h, anchor.x);
  object.label.offsetY = offset(position.v, anchor.y);
  PlaceLabel(object);
}

Rect16 LabelBox(const SketchObject& object) {
  const LabelBlock& label = object.label;
  // Unmeasured labels have an empty box; the right and bottom edges are clamped.
  if (label.boxWidth < 0) return kEmptyRect;
  return {label.boxLeft, label.boxTop, Clamp16(label.boxLeft + label.boxWidth), Clamp16(label.boxTop + label.boxHeight)};
}

SketchObject* LabelAt(Sketch& sketch, Vec2 point) {
  const int h = ToScreen(point.x), v = ToScreen(point.y);
  // Layers are searched from the top down, and layer 0 is never searched. Each ring is walked
  // backwards from its last drawn object, so the topmost label under the point wins.
  for (int layer = kLayerCount - 1; layer >= 1; --layer) {
    SketchObject* head = sketch.layerRing[static_cast<std::size_t>(layer)];
    if (head == nullptr) continue;
    SketchObject* object = head->layerPrev;  // the last drawn, on top
    do {
      if (object->label.shown && object->Exists() && object->IsShown() && ClassDrawsLabel(*object) &&
          LabelBox(*object).Contains(h, v))
        return object;
      object = object->layerPrev;
    } while (object != head->layerPrev);
  }
  return nullptr;
}

void DrawObjectLabel(DrawSurface& surface, const DrawContext& context, const SketchObject& object) {
  // Unmeasured labels are not drawn.
  if (object.label.boxWidth < 0) return;
  MfsTree node(LabelTextNode(object.label.text, nullptr));
  if (!node) return;
  MfsDrawContext mfs;
  mfs.device = &surface;
  mfs.style = BaseTextStyle(object, PenFor(context, object, false).colour);
  Vec2 corner{static_cast<double>(object.label.boxLeft), static_cast<double>(object.label.boxTop)};
  // Off screen, the text is scaled and the corner mapped through the output transform.
  if (context.options.mode != DrawMode::kScreen) {
    mfs.printScale = context.options.transform.scale;
    corner = context.options.transform.Apply(corner);
  }
  MfsMeasure(node.get(), mfs);
  mfs.penX = Clamp16(std::floor(corner.x + 0.5));
  // The pen is placed on the baseline, one box ascent below the top of the box.
  mfs.penY = Clamp16(std::floor(corner.y + 0.5) + node->metrics.boxAscent);
  MfsDraw(node.get(), mfs);
}

// Commands -----------------------------------------------------------------------------------------

Result ShowLabels(Sketch& sketch, std::span<SketchObject* const> objects, bool show) {
  try {
    std::vector<SketchObject*> changed;
    std::vector<LabelBlock> before;
    for (SketchObject* object : objects) {
      // Skips objects already in the requested state, hidden objects when showing, and duplicates.
      // `before` keeps the blocks in the same order as `changed`.
      if ((object->label.shown != 0) == show || (show && !object->IsShown())) continue;
      if (std::find(changed.begin(), changed.end(), object) != changed.end()) continue;
      changed.push_back(object);
      before.push_back(object->label);
    }
    // Nothing to change gives kErrCancelled and records no undo step.
    if (changed.empty()) return kErrCancelled;
    for (SketchObject* object : changed) ShowLabel(sketch, *object, show);
    // The item after the singular one is its plural, used for more than one object.
    const int item = (show ? kItemShowLabel : kItemHideLabel) + (changed.size() > 1 ? 1 : 0);
    return RecordLabelStates(sketch, std::move(changed), std::move(before), false, kActionOwnText, kNameNone,
                             MenuTitle(item));
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result SetUserLabel(Sketch& sketch, SketchObject& object, std::string_view text) {
  // Empty text cancels. An identical user label gives kOk without an undo step.
  if (text.empty()) return kErrCancelled;
  if (object.label.source == kLabelUser && object.label.text == text) return kOk;
  try {
    // The block is copied before the source changes, so undo restores the old source too.
    std::vector<LabelBlock> before{object.label};
    object.label.source = kLabelUser;
    SetLabelText(sketch, object, text, true);
    return RecordLabelStates(sketch, {&object}, std::move(before), true, kActionChange,
                             KindNameItem(KindOf(sketch, object), false), {});
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

std::string LabelPattern(std::string_view firstLabel) {
  // Text starting with '=' is already a pattern and is used as it is.
  if (!firstLabel.empty() && firstLabel.front() == '=') return std::string(firstLabel);
  std::string pattern = "=" + std::string(firstLabel);
  // The count marker goes inside the subscript, before its closing ']': "P[1]" gives "=P[1", the
  // marker, then "]". Without a subscript the marker goes at the end.
  if (SubscriptStart(firstLabel) > 0) pattern.insert(pattern.size() - 1, kLabelCountMarker);
  else pattern += kLabelCountMarker;
  return pattern;
}

// Returns the label for the current pattern and advances the pattern by one.
std::string NextPatternLabel(std::string& pattern) {
  std::string body = !pattern.empty() && pattern.front() == '=' ? pattern.substr(1) : pattern;
  std::size_t marker = body.rfind(kLabelCountMarker);
  // Without a marker, every call gives the same text.
  if (marker == std::string::npos) return body;
  // Counting is in the character set's order, over ASCII letters and digits only.
  auto countable = [](unsigned char c) { return c < 0x80 && std::isalnum(c) != 0; };
  const auto before = [&] { return marker > 0 ? static_cast<unsigned char>(body[marker - 1]) : 0; };
  // When the character before the marker is '9', the count carries. "P9" gives P9 and then P10;
  // "Z9" gives Z9 and then Z10.
  const bool carries = before() == '9';
  // When the character before the marker cannot step to another ASCII letter or digit, a '1'
  // starts a count. "P'" gives P'1, P'2, and so on; "Z" gives Z1, because '[' follows 'Z'.
  if (!carries && !(countable(before()) && countable(static_cast<unsigned char>(before() + 1)))) {
    body.insert(marker, 1, '1');
    ++marker;
  }
  std::string label = body;
  label.erase(marker, kLabelCountMarker.size());
  // Trailing nines become zeros. Then the digit before them goes up by one, or a '1' is inserted
  // when there is no digit there.
  if (carries) {
    std::size_t i = marker;
    while (i > 0 && body[i - 1] == '9') body[--i] = '0';
    if (i > 0 && std::isdigit(static_cast<unsigned char>(body[i - 1]))) ++body[i - 1];
    else body.insert(i, 1, '1');
  } else {
    ++body[marker - 1];
  }
  pattern = "=" + body;
  return label;
}

std::string LabelPreview(std::string_view firstLabel) {
  // "A" gives "A, B, C, D, E".
  if (firstLabel.empty()) return {};
  std::string pattern = LabelPattern(firstLabel);
  std::string preview;
  for (int i = 0; i < 5; ++i) preview += (i ? ", " : "") + NextPatternLabel(pattern);
  return preview;
}

Result LabelObjects(Sketch& sketch, std::span<SketchObject* const> objects, std::string_view firstLabel, bool show) {
  // Duplicates are dropped, keeping the first occurrence. Labels are handed out in the order that
  // remains.
  if (firstLabel.empty() || objects.empty()) return kErrCancelled;
  try {
    std::vector<SketchObject*> labelled;
    std::vector<LabelBlock> before;
    for (SketchObject* object : objects) {
      if (std::find(labelled.begin(), labelled.end(), object) != labelled.end()) continue;
      labelled.push_back(object);
      before.push_back(object->label);
    }
    std::string pattern = LabelPattern(firstLabel);
    // The undo step is named by the kind common to all labelled objects, in the plural when there
    // are several.
    Kind common = KindOf(sketch, *labelled.front());
    for (SketchObject* object : labelled) {
      common = CommonKind(common, KindOf(sketch, *object));
      // Set before the text, so the source is already kLabelUser when children are relabelled.
      object->label.source = kLabelUser;
      SetLabelText(sketch, *object, NextPatternLabel(pattern), true);
      if (show) ShowLabel(sketch, *object, true);
    }
    const int name = KindNameItem(common, labelled.size() > 1);
    return RecordLabelStates(sketch, std::move(labelled), std::move(before), true, kActionChange, name, {});
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result RecordLabelMove(Sketch& sketch, SketchObject& object, const LabelBlock& before) {
  // `before` is the block as it was before the drag. An unchanged offset and anchor records
  // nothing and gives kOk.
  if (before.offsetX == object.label.offsetX && before.offsetY == object.label.offsetY &&
      before.anchor == object.label.anchor)
    return kOk;
  try {
    return RecordLabelStates(sketch, {&object}, {before}, false, kActionOwnText, kNameNone, MenuTitle(kItemMoveLabel));
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

bool AllLabelsShown(std::span<SketchObject* const> objects) {
  // Only classes that draw labels count. The result is false when there are none of them, or when
  // any of them is hidden.
  bool any = false;
  for (const SketchObject* object : objects) {
    if (!ClassDrawsLabel(*object)) continue;
    any = true;
    if (!object->label.shown) return false;
  }
  return any;
}

void LabelNewPoints(Sketch& sketch, std::span<SketchObject* const> made) {
  // Shows the labels of visible new points; no undo entry is made here.
  if (!sketch.options.labelNewPoints) return;
  for (SketchObject* object : made)
    if (object->objectClass == ObjectClass::kPoint && object->IsShown()) ShowLabel(sketch, *object, true);
}

void LabelMeasuredObjects(Sketch& sketch, std::span<SketchObject* const> measured, UndoStep& step) {
  // The entry goes into the caller's step, which commits it. Only visible objects of label-drawing
  // classes whose labels are hidden are changed.
  if (!sketch.options.labelMeasured) return;
  std::vector<SketchObject*> changed;
  std::vector<LabelBlock> before;
  for (SketchObject* object : measured) {
    if (object->label.shown || !object->IsShown() || !ClassDrawsLabel(*object)) continue;
    if (std::find(changed.begin(), changed.end(), object) != changed.end()) continue;
    changed.push_back(object);
    before.push_back(object->label);
  }
  if (changed.empty()) return;
  // The entry's states are those before; executing it on undo swaps them in.
  auto states = std::make_unique<LabelStates>();
  states->saved = std::move(before);
  for (SketchObject* object : changed) ShowLabel(sketch, *object, true);
  AddEntry(step, kEntryLabelStates, std::move(changed));
  step.entries.back().data = std::move(states);
}

Result ExecuteLabelEntry(Sketch& sketch, UndoEntry& entry, bool) {
  auto* states = dynamic_cast<LabelStates*>(entry.data.get());
  // A missing state, or a count that does not match the objects, leaves the labels untouched and
  // still gives kOk.
  if (states == nullptr || states->saved.size() != entry.objects.size()) return kOk;
  for (std::size_t i = 0; i < entry.objects.size(); ++i) {
    SketchObject& object = *entry.objects[i];
    LabelBlock& saved = states->saved[i];
    InvalidateObject(sketch, object);
    // Text and source go back through SetLabelText, so children are relabelled too. The current
    // text and source are kept in `saved` for the next run.
    if (states->withText) {
      const LabelBlock current = object.label;
      object.label.source = saved.source;
      SetLabelText(sketch, object, saved.text, true);
      saved.source = current.source;
      saved.text = current.text;
    }
    // After the swap, `saved` holds what was current, so running the entry again reverses it.
    SwapPlacement(object.label, saved);
    Relayout(sketch, object);
  }
  NotifyChanged(sketch);
  return kOk;
}

}  // namespace plinthora
