#include "text/descriptions.h"

#include <new>
#include <vector>

#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "geometry/transforms.h"
#include "shell/caret_templates.h"
#include "shell/string_lists.h"
#include "text/labels.h"
#include "values/number_format.h"
#include "values/units.h"

namespace plinthora {

namespace {

// Items of the descriptions list chosen by the selectors.
constexpr int kFirstSelectorItem = 106;
constexpr int kSelectorArcAngle = 107;
constexpr int kSelectorParentless = 111;
constexpr int kSelectorCalculation = 112;
constexpr int kSelectorFunctionPlot = 113;
constexpr int kSelectorIterationRule = 114;
constexpr int kSelectorColouring = 115;
constexpr int kItemArcAngleTwoPoints = 52;
constexpr int kItemArcAngleThreePoints = 53;
constexpr int kItemCalculationValue = 54;
constexpr int kItemUnnamedCalculation = 113;
constexpr int kItemPlot = 69;
constexpr int kItemUnnamedPlot = 114;
constexpr int kItemRule = 14;
constexpr int kItemRuleToDepth = 15;
constexpr int kItemColourByParameter = 84;
constexpr int kItemColourRgb = 85;
constexpr int kItemIndependent = 0;
constexpr int kItemCaption = 99;
constexpr int kItemFunction = 100;
constexpr int kItemCalculation = 101;
constexpr int kItemPicture = 98;

// The item of the reasons list that names the one missing parent.
constexpr int kReasonOneParent = 2;

// The letters whose codes are not parents.
bool IsSpecialCapital(char code) { return code == 'A' || code == 'I' || code == 'W' || code == 'X' || code == 'Y' || code == 'Z'; }
bool IsSpecialSmall(char code) { return code == 'a' || code == 'i' || code == 'w' || code == 'x' || code == 'z'; }

// The parent a letter names: "B" and "b" the first, "C" and "c" the second, ...
const SketchObject* ParentOfCode(const SketchObject& object, char code) {
  const char base = code >= 'a' ? 'b' : 'B';
  const int index = code - base;
  if (index < 0 || index >= static_cast<int>(object.ParentCount())) return nullptr;
  return object.Parent(static_cast<std::size_t>(index));
}

std::string LabelOf(Sketch& sketch, const SketchObject& object) {
  return LabelText(sketch, const_cast<SketchObject&>(object));
}

// The parents of the object's own category: a polygon's vertices (its closing repeat of the first
// vertex not counted again), a merged caption's texts.
std::size_t CategoryCount(const SketchObject& object) {
  if (object.objectClass == ObjectClass::kPolygonInterior) {
    std::size_t count = object.ParentCount();
    while (count > 1 && object.Parent(count - 1) == object.Parent(0)) --count;
    return count;
  }
  if (object.ParentCount() == 0) return 0;
  const int category = ClassInfo(*object.Parent(object.ParentCount() - 1)).category;
  std::size_t count = 0;
  for (const SketchObject* parent : object.parents)
    if (ClassInfo(*parent).category == category) ++count;
  return count;
}

std::string CommonParentKind(const Sketch& sketch, const SketchObject& object) {
  if (object.ParentCount() == 0) return {};
  Kind kind = KindOf(sketch, *object.Parent(0));
  for (const SketchObject* parent : object.parents) kind = CommonKind(kind, KindOf(sketch, *parent));
  return KindName(kind, object.ParentCount() > 1, 0);
}

// The fixed amounts a transformation keeps in its construction data: the words of one amount start
// after those of the amounts before it, in data order (angle, ratio, horizontal, vertical).
std::optional<std::size_t> FixedWord(const SketchObject& object, std::uint8_t amount) {
  const int variant = TransformVariantOf(object.construction);
  if (variant < 0) return std::nullopt;
  const std::uint8_t fixed = kTransformVariantTable[static_cast<std::size_t>(variant)].fixedData;
  if (!(fixed & amount)) return std::nullopt;
  std::size_t word = 0;
  if (amount == kFixedAngle) return word;
  if (fixed & kFixedAngle) word += kFixedAngleWords;
  if (amount == kFixedRatio) return word;
  if (fixed & kFixedRatio) word += kFixedRatioWords;
  if (amount == kFixedHorizontal) return word;
  if (fixed & kFixedHorizontal) word += kFixedDistanceWords;
  return word;
}

std::string Decimal(double value, int precision) { return FormatC("%.*f", precision, value); }

// A stored amount as the user typed it, in the unit it was typed in.
std::string StoredNumber(const Sketch& sketch, const SketchObject& object, char code) {
  const DataListHandle& data = object.constructionData;
  const OptionsBlock& options = sketch.options;
  switch (code) {
    case '1':
    case '2': {
      const auto word = FixedWord(object, code == '1' ? kFixedHorizontal : kFixedVertical);
      if (!word) return {};
      // Words: the distance in sketch units, the typed value, the unit of the typed value.
      const double typed = DataDouble(data, *word + 2);
      const auto unit = static_cast<int>(data.Entry(*word + 4));
      return Decimal(typed, options.distancePrecision) + " " + std::string(DistanceUnitName(unit));
    }
    case '4': {
      const auto word = FixedWord(object, kFixedAngle);
      if (!word) return {};
      // Words: minus the sine and the cosine of the angle, the typed value, its unit.
      const double typed = DataDouble(data, *word + 4);
      const auto unit = static_cast<int>(data.Entry(*word + 6));
      return Decimal(typed, options.anglePrecision) + " " + std::string(AngleUnitName(unit));
    }
    case '5':
    case '8': {
      const auto word = FixedWord(object, kFixedRatio);
      if (!word) return {};
      const double ratio = DataDouble(data, *word);
      return code == '5' ? Decimal(ratio, options.otherPrecision) : Decimal(ratio * 100, options.otherPrecision) + "%";
    }
    default:
      return {};
  }
}

std::string CodeText(Sketch& sketch, const SketchObject& object, CaretCode code) {
  const char c = code.Code();
  if (c == 'A') return NameWithKind(sketch, object, code.variant);
  if (c == 'a') return LabelOf(sketch, object);
  if (c == '#') return NonExistenceSentence(sketch, object);
  if (c >= '0' && c <= '9') return StoredNumber(sketch, object, c);
  if (c == 'x') return std::to_string(object.ParentCount());
  if (c == 'X') return std::to_string(CategoryCount(object));
  if (c == 'Y') return CommonParentKind(sketch, object);
  if (c >= 'B' && c <= 'Z' && !IsSpecialCapital(c)) {
    const SketchObject* parent = ParentOfCode(object, c);
    return parent ? NameWithKind(sketch, *parent, code.variant) : std::string();
  }
  if (c >= 'b' && c <= 'z' && !IsSpecialSmall(c)) {
    const SketchObject* parent = ParentOfCode(object, c);
    return parent ? LabelOf(sketch, *parent) : std::string();
  }
  // Iteration counts and image lists, button point lists, values and function variables belong to
  // objects that describe themselves through their own Parts of the engine.
  return {};
}

}  // namespace

int DescriptionItem(const SketchObject& object, bool forScript) {
  const int item = ConstructionInfoOf(object).descriptionItem;
  if (item < kFirstSelectorItem) return item;
  // Script steps name what has no name of its own by what it is made from.
  const bool named = object.label.source >= kLabelSequence;
  switch (item) {
    case kSelectorArcAngle: return object.ParentCount() >= 3 ? kItemArcAngleThreePoints : kItemArcAngleTwoPoints;
    case kSelectorParentless:
      switch (object.objectClass) {
        case ObjectClass::kText: return kItemCaption;
        case ObjectClass::kCalculation: return object.kind == Kind::kFunction ? kItemFunction : kItemCalculation;
        case ObjectClass::kPicture: return kItemPicture;
        default: return kItemIndependent;
      }
    case kSelectorCalculation: return forScript && !named ? kItemUnnamedCalculation : kItemCalculationValue;
    case kSelectorFunctionPlot: return forScript && !named ? kItemUnnamedPlot : kItemPlot;
    case kSelectorIterationRule:
      return object.construction == Construction::kIterationRuleToDepth ? kItemRuleToDepth : kItemRule;
    case kSelectorColouring: return object.ParentCount() == 2 ? kItemColourByParameter : kItemColourRgb;
    default: return item;
  }
}

std::string NameWithKind(Sketch& sketch, const SketchObject& object, int form) {
  std::string name = KindName(KindOf(sketch, object), false, form);
  const std::string label = LabelOf(sketch, object);
  if (label.empty()) return name;
  return name.empty() ? label : name + " " + label;
}

std::string NonExistenceSentence(Sketch& sketch, const SketchObject& object) {
  if (object.Exists() || object.toolSlot != -1) return {};
  const ExistenceReason reason = NonExistenceReason(object);
  if (reason.item == 0) return {};
  std::string text(ListString(kListReasons, reason.item));
  if (reason.item == kReasonOneParent && reason.parent != nullptr) {
    const std::size_t at = text.find("^A");
    if (at != std::string::npos) text.replace(at, 2, NameWithKind(sketch, *reason.parent));
  }
  return text;
}

std::string FillCaretArguments(Sketch& sketch, std::string_view caretTemplate, std::span<const CaretArgument> arguments,
                               std::size_t size) {
  std::string out;
  if (size == 0) return out;
  const std::size_t room = size - 1;
  const char separator = VariantSeparator();
  for (std::size_t i = 0; i < caretTemplate.size(); ++i) {
    const char c = caretTemplate[i];
    if (c != '^' || i + 1 >= caretTemplate.size()) {
      if (out.size() >= room) break;
      out += c;
      continue;
    }
    const char code = caretTemplate[++i];
    int form = 0;
    if (i + 2 < caretTemplate.size() && caretTemplate[i + 1] == separator && caretTemplate[i + 2] >= 'a' &&
        caretTemplate[i + 2] <= 'z') {
      form = caretTemplate[i + 2] - 'a';
      i += 2;
    }
    const int index = code - 'A';
    if (index < 0 || index >= static_cast<int>(arguments.size())) continue;
    const CaretArgument& argument = arguments[static_cast<std::size_t>(index)];
    std::string text;
    switch (argument.type) {
      case CaretArgument::Type::kText: text = argument.text; break;
      case CaretArgument::Type::kListItem: text = std::string(ListString(argument.list, argument.item)); break;
      case CaretArgument::Type::kKindName: text = KindName(argument.kind, argument.plural, form); break;
      case CaretArgument::Type::kObjectName:
        if (argument.object) text = NameWithKind(sketch, *argument.object, form);
        break;
      case CaretArgument::Type::kObjectLabel:
        if (argument.object) {
          auto& object = const_cast<SketchObject&>(*argument.object);
          EnsureLabel(sketch, object, static_cast<LabelSource>(argument.labelLevel));
          text = LabelOf(sketch, object);
        }
        break;
    }
    if (out.size() + text.size() <= room) out += text;
  }
  return out;
}

std::optional<std::string> DescribeObject(Sketch& sketch, const SketchObject& object) {
  try {
    CaretTextResolver resolver([&](CaretCode code) { return CodeText(sketch, object, code); });
    return FormatCaretTemplate(ListString(kListDescriptions, DescriptionItem(object)), resolver);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace plinthora
