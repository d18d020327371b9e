/*
 * Produces the sentences that describe objects. Each construction names an item of the
 * descriptions list, or a selector that SelectorItem turns into an item from the object's parents,
 * payload or class. DescribeObject expands that list string, and each caret code in it goes to
 * DescriptionCodeText. That function answers from the object's name and label, a reason why it
 * does not exist, counts and kinds of its parents, a named parent, a calculation's text, or
 * amounts stored in its construction data. FillCaretArguments expands a given template from
 * caller-supplied arguments instead of from an object.
 */
#include "text/descriptions.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/object_list.h"
#include "geometry/transforms.h"
#include "shell/caret_templates.h"
#include "shell/string_lists.h"
#include "text/labels.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"
#include "values/number_format.h"

namespace plinthora {

namespace {

// Items of the descriptions list chosen by the selectors.
enum DescriptionItemNumber : int {
  kItemIndependent = 0,
  kItemArcAngleOfArc = 46,
  kItemArcAngleTwoPoints = 47,
  kItemArcAngleThreePoints = 48,
  kItemArcLengthOfArc = 49,
  kItemRatioOfSegments = 52,
  kItemRatioOfPoints = 53,
  kItemCalculation = 54,
  kItemFunctionPlot = 69,
  kItemButtonFirst = 74,
  kItemPageLink = 79,
  kItemUrlLink = 80,
  kItemMovePairs = 82,
  kItemHideShowToggle = 83,
  kItemColourOneParameter = 84,
  kItemColourRgb = 85,
  kItemArcLengthTwoPoints = 92,
  kItemArcLengthThreePoints = 93,
  kItemPicture = 98,
  kItemCaption = 99,
  kItemFunction = 100,
  kItemOtherCalculation = 101,
  kItemUnnamedCalculationStep = 113,
  kItemRuleOneMapping = 14,
};

// Selector items of the construction table.
enum DescriptionSelector : int {
  kSelectRatio = 107,
  kSelectArcLength = 108,
  kSelectArcAngle = 109,
  kSelectButton = 110,
  kSelectNoParents = 111,
  kSelectCalculation = 112,
  kSelectFunctionPlot = 113,
  kSelectIterationRule = 114,
  kSelectColouring = 115,
};

// Items of the reasons list.
constexpr int kReasonOneParentMissing = 2;
constexpr int kReasonSomeParentsMissing = 3;

// Items of the units list: a distance unit after a number (9..11), an angle unit (12..14).
constexpr int kDistanceSuffixItem = 9;
constexpr int kAngleSuffixItem = 12;

// Returns false both for an object without parents and for one whose first parent is null.
bool FirstParentIsArc(const SketchObject& object) {
  const SketchObject* first = object.ParentCount() > 0 ? object.Parent(0) : nullptr;
  return first != nullptr && (first->objectClass == ObjectClass::kArc || first->objectClass == ObjectClass::kArcInterior);
}

int SelectorItem(const Sketch& sketch, const SketchObject& object, int selector, bool forScript) {
  const std::uint32_t parents = object.ParentCount();
  switch (selector) {
    case kSelectRatio:
      // With two parents this gives 52; with three or more it gives 53.
      return parents >= 3 ? kItemRatioOfPoints : kItemRatioOfSegments;
    case kSelectArcAngle:
      if (FirstParentIsArc(object)) return kItemArcAngleOfArc;
      // An arc parent gives 46. Otherwise four or more parents give 48, and fewer give 47.
      return parents >= 4 ? kItemArcAngleThreePoints : kItemArcAngleTwoPoints;
    case kSelectArcLength:
      if (FirstParentIsArc(object)) return kItemArcLengthOfArc;
      return parents >= 4 ? kItemArcLengthThreePoints : kItemArcLengthTwoPoints;
    case kSelectButton: {
      // One sentence per subtype; a move of points to destinations has its own.
      const ButtonPayload* button = ButtonIf(object.payload);
      // The subtype is clamped to 0..7 and added to 74. Subtype 5 gives 79 (the page link), while
      // subtype 3 is sent to 82.
      const int subtype = button != nullptr ? std::clamp(button->subtype, 0, 7) : 0;
      if (subtype == 3) return kItemButtonFirst + 8;
      return kItemButtonFirst + subtype;
    }
    case kSelectNoParents:
      switch (object.objectClass) {
        case ObjectClass::kText: return kItemCaption;
        case ObjectClass::kPicture: return kItemPicture;
        case ObjectClass::kCalculation:
          return KindOf(sketch, object) == Kind::kFunction ? kItemFunction : kItemOtherCalculation;
        default: return kItemIndependent;
      }
    case kSelectCalculation:
      // In a script, a calculation whose label source comes before kLabelSequence takes item 113.
      return forScript && object.label.source < kLabelSequence ? kItemUnnamedCalculationStep : kItemCalculation;
    case kSelectFunctionPlot:
      return forScript && object.label.source < kLabelSequence ? kSelectFunctionPlot + 1 : kItemFunctionPlot;
    case kSelectIterationRule: {
      // Items 14 and 15 for one mapping, 16 and 17 for several; the second of each for a rule to depth.
      const IterationRulePayload* rule = RuleIf(object.payload);
      // Two or more mappings add 2 and a rule to depth adds 1, so a rule to depth with three
      // mappings gives item 17.
      const int several = rule && rule->settings.mapCount >= 2 ? 2 : 0;
      return kItemRuleOneMapping + several + (object.construction == Construction::kIterationRuleToDepth ? 1 : 0);
    }
    case kSelectColouring:
      // Up to two parents gives 84; more gives 85.
      return parents <= 2 ? kItemColourOneParameter : kItemColourRgb;
    default:
      return kItemIndependent;
  }
}

// The kind all of the object's parents share, walking up the generalisation chains.
Kind CommonParentKind(const Sketch& sketch, const SketchObject& object) {
  // Null parents are skipped. An object with no parents gives Kind::kNone.
  Kind common = Kind::kNone;
  for (std::uint32_t i = 0; i < object.ParentCount(); ++i) {
    const SketchObject* parent = object.Parent(i);
    if (parent == nullptr) continue;
    const Kind kind = KindInfoOf(KindOf(sketch, *parent)).base;
    common = common == Kind::kNone ? kind : CommonKind(common, kind);
  }
  return common;
}

// The pre-images (images: false) or the map images (true) of an iteration rule: their common kind
// name, plural for several, and at most six labels, then an ellipsis.
std::string RuleObjectList(Sketch& sketch, const SketchObject& rule, bool images, int variant) {
  const IterationRulePayload* payload = RuleIf(rule.payload);
  if (payload == nullptr) return {};
  const std::size_t n = payload->settings.seedCount;
  // The parents are laid out as one leading parent for a rule to depth, then seedCount pre-images,
  // then seedCount × mapCount images. With 2 seeds, 3 mappings and a rule to depth, the pre-images
  // are parents 1..2 and the images are parents 3..8. The loop stops at ParentCount and drops
  // repeats.
  const std::size_t first = (rule.construction == Construction::kIterationRuleToDepth ? 1 : 0) + (images ? n : 0);
  const std::size_t count = images ? n * payload->settings.mapCount : n;
  std::vector<SketchObject*> objects;
  for (std::size_t i = first; i < first + count && i < rule.ParentCount(); ++i)
    if (std::find(objects.begin(), objects.end(), rule.Parent(i)) == objects.end()) objects.push_back(rule.Parent(i));
  if (objects.empty()) return {};
  Kind common = Kind::kNone;
  for (const SketchObject* object : objects) {
    const Kind kind = KindInfoOf(KindOf(sketch, *object)).base;
    common = common == Kind::kNone ? kind : CommonKind(common, kind);
  }
  std::string text = KindName(common, objects.size() > 1, variant);
  for (std::size_t i = 0; i < objects.size() && i < 6; ++i) text += (i ? ", " : " ") + LabelText(sketch, *objects[i]);
  // With eight distinct objects, six labels are listed and then ", ...".
  if (objects.size() > 6) text += ", ...";
  return text;
}

std::string WithSuffix(double value, int precision, int list, int item) {
  // The precision is clamped to 0..5, and the suffix is read from the given list.
  return FormatC("%.*f", std::clamp(precision, 0, 5), value) + LoadListString(list, item);
}

// The fixed amounts of a transformation whose words the object's data holds.
FixedDataLayout FixedAmountsOf(const SketchObject& object) {
  // A construction that is not a transformation has all positions empty.
  const int variant = TransformVariantOf(object.construction);
  if (variant < 0) return {};
  FixedDataLayout amounts = FixedDataLayoutOf(variant);
  const std::size_t words = object.constructionData.Count();
  // A position whose block would run past the end of the data is dropped, so later reads stay
  // inside the list.
  const auto fits = [words](std::optional<std::size_t>& at, std::size_t size) {
    if (at && *at + size > words) at.reset();
  };
  fits(amounts.angle, kFixedAngleWords);
  fits(amounts.ratio, kFixedRatioWords);
  fits(amounts.first, kFixedDistanceWords);
  fits(amounts.second, kFixedDistanceWords);
  return amounts;
}

std::string DistanceAt(const Sketch& sketch, const SketchObject& object, std::size_t word) {
  const DataListHandle& data = object.constructionData;
  // The typed value sits two words into the block and the unit four words in. A unit outside 0..2
  // gives empty text; unit 1 takes list item 10.
  const double typed = DataDouble(data, word + 2);
  const int unit = static_cast<int>(data.Entry(word + 4));
  if (unit < 0 || unit > 2) return {};
  return WithSuffix(typed, sketch.options.distancePrecision, kListUnits, kDistanceSuffixItem + unit);
}

std::string NumberCodeText(const Sketch& sketch, const SketchObject& object, char code) {
  const FixedDataLayout amounts = FixedAmountsOf(object);
  const DataListHandle& data = object.constructionData;
  switch (code) {
    case '1':
      return amounts.first ? DistanceAt(sketch, object, *amounts.first) : std::string();
    case '2':
      return amounts.second ? DistanceAt(sketch, object, *amounts.second) : std::string();
    case '4': {
      if (!amounts.angle) return {};
      // An angle block keeps its typed value four words in and its unit six words in.
      const double typed = DataDouble(data, *amounts.angle + 4);
      const int unit = static_cast<int>(data.Entry(*amounts.angle + 6));
      if (unit < 0 || unit > 2) return {};
      return WithSuffix(typed, sketch.options.anglePrecision, kListUnits, kAngleSuffixItem + unit);
    }
    case '5':
      if (!amounts.ratio) return {};
      return FormatC("%.*f", std::clamp(sketch.options.otherPrecision, 0, 5), DataDouble(data, *amounts.ratio));
    case '8':
      if (!amounts.ratio) return {};
      // The ratio is shown times 100 with a percent sign. For example, 0.25 at precision 1 gives
      // "25.0%".
      return FormatC("%.*f%%", std::clamp(sketch.options.otherPrecision, 0, 5), 100 * DataDouble(data, *amounts.ratio));
    // Digits other than 1, 2, 4, 5 and 8 give empty text.
    default:
      return {};
  }
}

// What a calculation computes: the plain text it shows, without the " = value" that ends it.
std::string ObjectTextContent(const SketchObject& object) {
  const MfsNode* tree = TextTreeOf(object);
  std::string text = tree ? MfsPlainTextString(tree) : std::string();
  if (object.objectClass == ObjectClass::kCalculation) {
    const std::size_t equals = text.rfind(" = ");
    // Only the last " = " counts, and a match at position 0 is kept. For example, "AB + CD = 5.00
    // cm" becomes "AB + CD".
    if (equals != std::string::npos && equals > 0) text.resize(equals);
  }
  return text;
}

std::string ParentCodeText(Sketch& sketch, SketchObject& object, char code, int variant) {
  const bool withKind = code >= 'A' && code <= 'Z';
  // Capital letters add the parent's kind. 'B' and 'b' mean parent 0, so 'D' means parent 2. An
  // index past the parents, or a null parent, gives empty text.
  const std::size_t index = static_cast<std::size_t>(withKind ? code - 'B' : code - 'b');
  if (index >= object.ParentCount()) return {};
  SketchObject* parent = object.Parent(index);
  if (parent == nullptr) return {};
  return withKind ? ObjectNameWithKind(sketch, *parent, variant) : LabelText(sketch, *parent);
}

}  // namespace

int DescriptionItem(const Sketch& sketch, const SketchObject& object, bool forScript) {
  const int item = ConstructionInfoOf(object.construction).descriptionItem;
  // Items below kFirstDescriptionSelector are items as they stand; higher ones are selectors.
  if (item < kFirstDescriptionSelector) return item;
  return SelectorItem(sketch, object, item, forScript);
}

std::string ObjectNameWithKind(Sketch& sketch, SketchObject& object, int form) {
  // Objects are named by their base kind: a midpoint is described as a point.
  std::string name = KindName(KindInfoOf(KindOf(sketch, object)).base, false, form);
  const std::string label = LabelText(sketch, object);
  // With no label, only the kind name remains; with no kind name, only the label remains.
  if (label.empty()) return name;
  if (!name.empty()) name += ' ';
  return name + label;
}

std::string NonExistenceReason(Sketch& sketch, SketchObject& object) {
  // An existing object, or one whose toolSlot is not -1, has no reason.
  if (object.Exists() || object.toolSlot != -1) return {};
  SketchObject* missing = nullptr;
  int missingCount = 0;
  for (std::uint32_t i = 0; i < object.ParentCount(); ++i) {
    SketchObject* parent = object.Parent(i);
    if (parent == nullptr || parent->Exists()) continue;
    // A parent named twice is one missing parent.
    if (missing != parent) ++missingCount;
    missing = parent;
  }
  // One missing parent fills reason 2, whose 'A' names that parent. Several missing parents give
  // reason 3. With none missing, the construction's own reason item is used.
  if (missingCount == 1) {
    CaretTextResolver resolver([&](CaretCode code) -> std::string {
      return code.Code() == 'A' ? ObjectNameWithKind(sketch, *missing, code.variant) : std::string();
    });
    // A failed formatting gives empty text.
    return FormatListString(kListReasons, kReasonOneParentMissing, resolver).value_or(std::string());
  }
  if (missingCount > 1) return LoadListString(kListReasons, kReasonSomeParentsMissing);
  return LoadListString(kListReasons, ConstructionInfoOf(object.construction).reasonItem);
}

std::string DescriptionCodeText(Sketch& sketch, SketchObject& object, char code, int variant) {
  switch (code) {
    case 'A': return ObjectNameWithKind(sketch, object, variant);
    case 'a': return LabelText(sketch, object);
    case '#': return NonExistenceReason(sketch, object);
    case 'x': return std::to_string(object.ParentCount());
    case 'X': {
      const SketchObject* first = object.ParentCount() > 0 ? object.Parent(0) : nullptr;
      // The count covers the parents that share the first parent's class; "0" when there is no
      // first parent.
      if (first == nullptr) return "0";
      std::size_t count = 0;
      for (std::uint32_t i = 0; i < object.ParentCount(); ++i)
        if (object.Parent(i) != nullptr && object.Parent(i)->objectClass == first->objectClass) ++count;
      return std::to_string(count);
    }
    // The kind is plural when there is more than one parent.
    case 'Y': return KindName(CommonParentKind(sketch, object), object.ParentCount() > 1, variant);
    case 'Z': return ObjectTextContent(object);
    case 'I':
    case 'i':
      // 'i' lists the images and 'I' the pre-images. For other objects the code falls through and
      // gives empty text.
      if (object.objectClass == ObjectClass::kIterationRule) return RuleObjectList(sketch, object, code == 'i', variant);
      break;
    case ':':
    case ';':
      if (const IterationRulePayload* rule = RuleIf(object.payload))
        return std::to_string(code == ':' ? rule->settings.mapCount : rule->settings.seedCount);
      break;
    default: break;
  }
  if (code >= '0' && code <= '9') return NumberCodeText(sketch, object, code);
  // Every other letter names a parent; 'I', 'W', 'X', 'Y', 'Z' and their small forms are taken above
  // or belong to objects without such parents.
  if ((code >= 'B' && code <= 'H') || (code >= 'b' && code <= 'h') || (code >= 'J' && code <= 'V') ||
      (code >= 'j' && code <= 'v'))
    return ParentCodeText(sketch, object, code, variant);
  return {};
}

std::optional<std::string> DescribeObject(Sketch& sketch, SketchObject& object) {
  try {
    const int item = DescriptionItem(sketch, object, false);
    CaretTextResolver resolver(
        [&](CaretCode code) { return DescriptionCodeText(sketch, object, code.Code(), code.variant); });
    // FormatListString can also give nullopt, which the caller then receives.
    return FormatListString(kListDescriptions, item, resolver);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// Codes 'A'..'Z' select arguments[0..25], so 'C' reads arguments[2]. Other codes, missing
// arguments, null objects and unknown alternatives give empty text.
std::string FillCaretArguments(Sketch& sketch, std::string_view caretTemplate, std::span<const CaretArgument> arguments,
                               std::size_t size) {
  const auto textOf = [&](CaretCode code) -> std::string {
    const char c = code.Code();
    if (c < 'A' || c > 'Z') return {};
    const auto index = static_cast<std::size_t>(c - 'A');
    if (index >= arguments.size()) return {};
    const CaretArgument& argument = arguments[index];
    if (const auto* text = std::get_if<std::string>(&argument)) return *text;
    if (const auto* item = std::get_if<CaretListItem>(&argument)) return LoadListString(item->list, item->item);
    if (const auto* kind = std::get_if<CaretKindName>(&argument)) return KindName(kind->kind, kind->plural, code.variant);
    if (const auto* name = std::get_if<CaretObjectName>(&argument))
      return name->object ? ObjectNameWithKind(sketch, *name->object, code.variant) : std::string();
    if (const auto* label = std::get_if<CaretObjectLabel>(&argument))
      return label->object ? LabelText(sketch, *label->object) : std::string();
    return {};
  };
  CaretTextResolver resolver(textOf);
  // The expansion writes into a buffer of `size` characters. The length it returns can exceed
  // `size`, so the output is cut to whichever is smaller.
  std::string output(size, '\0');
  const std::size_t length = ExpandCaretTemplate(caretTemplate, false, size, output, resolver);
  output.resize(std::min(length, size));
  return output;
}

}  // namespace plinthora
