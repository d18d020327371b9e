/*
 * Carries out the text style commands on the selected objects that show text. Each command's
 * partial style is merged over each such object's style, and the objects that actually change are
 * restyled together as one undo step. That step's entry keeps their previous styles, so
 * ExecuteTextStyleEntry can swap them back and forth. The commands also write into the
 * application's per-category default styles. A zero style field means unset throughout: Merged
 * skips it, and CommonTextStyle writes it where the selection disagrees.
 */
#include "text/text_style_commands.h"

#include <memory>
#include <new>
#include <vector>

#include "core/class_table.h"
#include "core/sketch.h"
#include "core/undo.h"
#include "core/undo_steps.h"
#include "text/mfs_layout.h"
#include "text/text_objects.h"

namespace plinthora {
namespace {

// Only categories 0 up to this count have a default style in the preferences; ApplyTextStyle
// leaves the defaults alone for any other category.
constexpr int kCategoriesWithStyles = 5;  // geometric, text, value, button, table

// Objects show text when their class is a text, value, button or table class, or when their label
// is shown.
bool ShowsText(const SketchObject& object) {
  const ClassCategory category = ClassInfo(object.objectClass).category;
  // Rule objects never show text, even with a shown label; other geometric objects show text only
  // through a shown label.
  if (category == kCategoryRule) return false;
  return category != kCategoryGeometric || object.label.shown != 0;
}

// A partial style over a complete one: the fields the partial sets win.
MfsStyle Merged(const MfsStyle& style, const MfsStyle& partial) {
  // Example: style with size 12 and weight 1, partial with only weight 2, gives size 12 and weight
  // 2; because zero fields are skipped, no partial can reset a field to unset.
  MfsStyle merged = style;
  for (int i = 0; i < MfsStyle::kFieldCount; ++i)
    if (partial[i] != 0) merged[i] = partial[i];
  return merged;
}

struct TextStyleStates : UndoEntryData {
  // One saved style per object of the entry, in the entry's object order; ExecuteTextStyleEntry
  // refuses data whose count differs.
  std::vector<MfsStyle> saved;
};

// Gives the object a style and lays out again what shows it: the label's box, the object's text.
void Restyle(Sketch& sketch, SketchObject& object, const MfsStyle& style) {
  // Invalidating before and after the change redraws both the old and the new extent, since a new
  // style can change the text's size.
  InvalidateObject(sketch, object);
  object.textStyle = style;
  object.label.boxWidth = -1;  // the label's box must be measured again
  // Geometric objects show only their label, so only other categories have an object text to lay
  // out again.
  if (ClassInfo(object.objectClass).category != kCategoryGeometric) RefreshTextObject(object);
  InvalidateObject(sketch, object);
}

// The selected objects that show text get the styles `restyled` gives them, as one step that undo
// exchanges back; kErrCancelled when no style changes.
template <typename Restyled>
Result RestyleSelection(Sketch& sketch, Restyled restyled) {
  // changed, states->saved and styles grow together, so index i of each refers to the same object.
  std::vector<SketchObject*> changed;
  auto states = std::make_unique<TextStyleStates>();
  std::vector<MfsStyle> styles;
  for (SketchObject* object : SelectionArray(sketch)) {
    if (!ShowsText(*object)) continue;
    const MfsStyle style = restyled(*object);
    // Objects whose style would not change are left out, so a command that changes nothing records
    // no undo step.
    if (style == object->textStyle) continue;
    changed.push_back(object);
    states->saved.push_back(object->textStyle);
    styles.push_back(style);
  }
  if (changed.empty()) return kErrCancelled;
  auto step = BeginStep(sketch, kActionChange, kNameFromSelection);
  AddEntry(*step, kEntryTextStyles, changed);
  step->entries.back().data = std::move(states);
  AddEntry(*step, kEntrySelect, changed);
  // The objects are restyled only after the entry holds their old styles, and before the step is
  // committed.
  for (std::size_t i = 0; i < changed.size(); ++i) Restyle(sketch, *changed[i], styles[i]);
  const Result committed = CommitStep(sketch, std::move(step), false);
  NotifyChanged(sketch);
  return committed;
}

}  // namespace

// Swaps each object's style with its saved one, so one routine serves undo and redo alike: after
// each run the entry holds the styles just replaced.
Result ExecuteTextStyleEntry(Sketch& sketch, UndoEntry& entry, bool) {
  auto* states = dynamic_cast<TextStyleStates*>(entry.data.get());
  if (states == nullptr || states->saved.size() != entry.objects.size()) return kErrDamaged;
  for (std::size_t i = 0; i < entry.objects.size(); ++i) {
    // Read before Restyle overwrites it, so it can become the saved style.
    const MfsStyle current = entry.objects[i]->textStyle;
    Restyle(sketch, *entry.objects[i], states->saved[i]);
    states->saved[i] = current;
  }
  NotifyChanged(sketch);
  return kOk;
}

MfsStyle PlainStyle() {
  MfsStyle style;
  style[MfsStyle::kWeight] = 1;
  style[MfsStyle::kSlant] = 1;
  style[MfsStyle::kUnderline] = 1;
  return style;
}

MfsStyle ToggledStyle(const MfsStyle& current, int field) {
  MfsStyle style;
  // Unset (0) or off (1) becomes 2, anything else becomes 1; e.g. current 2 gives 1. All other
  // fields stay 0, so merging leaves them alone.
  style[field] = static_cast<std::int16_t>(current[field] == 0 || current[field] == 1 ? 2 : 1);
  return style;
}

MfsStyle PaletteStyle(const MfsStyle& current, int field, int value) {
  MfsStyle style;
  // Example: an overbar button of value 3 on a style whose field is 3 gives 1 (off); on a field of
  // 1 it gives 3.
  style[field] = static_cast<std::int16_t>(current[field] == value ? 1 : value);
  return style;
}

MfsStyle SizeStyle(int size) {
  MfsStyle style;
  style[MfsStyle::kSize] = static_cast<std::int16_t>(size);
  return style;
}

int SteppedTextSize(int size, bool larger) {
  if (larger) {
    // Larger takes the first list size above: 11 gives 12, 100 gives 128, 5 gives 8. Smaller takes
    // the last list size below, as the list ascends: 11 gives 10, 128 gives 72, 9 gives 8.
    if (size >= 128) return size;
    for (int step : kStepSizes)
      if (step > size) return step;
    return size;
  }
  if (size <= 8) return size;
  if (size > 128) return 128;
  int smaller = size;
  for (int step : kStepSizes)
    if (step < size) smaller = step;
  return smaller;
}

MfsStyle CommonTextStyle(const Sketch& sketch) {
  MfsStyle common;
  bool first = true;
  for (const SketchObject* object : SelectionArray(sketch)) {
    if (!ShowsText(*object)) continue;
    // The first object that shows text sets the starting style; each later one clears the fields
    // that differ from it.
    if (first) {
      common = object->textStyle;
      first = false;
      continue;
    }
    for (int i = 0; i < MfsStyle::kFieldCount; ++i)
      if (common[i] != object->textStyle[i]) common[i] = 0;
  }
  return common;
}

Result ApplyTextStyle(Sketch& sketch, const MfsStyle& partial) {
  try {
    AppPreferences& preferences = TheEngine().preferences;
    // New objects of the categories shown take the style too.
    for (SketchObject* object : SelectionArray(sketch)) {
      if (!ShowsText(*object)) continue;
      const int category = ClassInfo(object->objectClass).category;
      if (category >= 0 && category < kCategoriesWithStyles) {
        MfsStyle& defaults = preferences.categoryTextStyles[static_cast<std::size_t>(category)];
        defaults = Merged(defaults, partial);
      }
    }
    const Result result = RestyleSelection(sketch, [&](const SketchObject& object) { return Merged(object.textStyle, partial); });
    // A command that changes nothing still succeeds.
    return result == kErrCancelled ? kOk : result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result StepSelectedTextSizes(Sketch& sketch, bool larger) {
  try {
    int endSize = 0;
    bool oneSize = true;
    bool any = false;
    // The lambda runs for each selected object that shows text, including those whose size stays
    // the same (such as 128 on Increase). It records whether all the stepped sizes agree; e.g. 12
    // and 12 both become 14, but 10 and 12 become 12 and 14.
    const Result result = RestyleSelection(sketch, [&](const SketchObject& object) {
      MfsStyle style = object.textStyle;
      const std::int16_t size = style[MfsStyle::kSize];
      // An unset size (0 or less) is stepped from kMfsDefaultSize.
      style[MfsStyle::kSize] = static_cast<std::int16_t>(SteppedTextSize(size > 0 ? size : kMfsDefaultSize, larger));
      if (any && style[MfsStyle::kSize] != endSize) oneSize = false;
      endSize = style[MfsStyle::kSize];
      any = true;
      return style;
    });
    if (any && oneSize) {
      // The agreed size goes to every category's default, not only the categories of the selected
      // objects.
      for (MfsStyle& defaults : TheEngine().preferences.categoryTextStyles)
        defaults[MfsStyle::kSize] = static_cast<std::int16_t>(endSize);
    }
    return result == kErrCancelled ? kOk : result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace plinthora
