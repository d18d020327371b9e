#include "text/text_style_commands.h"

#include <vector>

#include "core/class_table.h"
#include "core/sketch.h"
#include "text/mfs_layout.h"

namespace plinthora {
namespace {

constexpr int kCategoriesWithStyles = 5;  // geometric, text, value, button, table

// Objects show text when their class is a text, value, button or table class, or when their label
// is shown.
bool ShowsText(const SketchObject& object) {
  const ClassCategory category = ClassInfo(object.objectClass).category;
  if (category == kCategoryRule) return false;
  return category != kCategoryGeometric || object.label.shown != 0;
}

// A partial style over a complete one: the fields the partial sets win.
MfsStyle Merged(const MfsStyle& style, const MfsStyle& partial) {
  MfsStyle merged = style;
  for (int i = 0; i < MfsStyle::kFieldCount; ++i)
    if (partial[i] != 0) merged[i] = partial[i];
  return merged;
}

}  // namespace

MfsStyle PlainStyle() {
  MfsStyle style;
  style[MfsStyle::kWeight] = 1;
  style[MfsStyle::kSlant] = 1;
  style[MfsStyle::kUnderline] = 1;
  return style;
}

MfsStyle ToggledStyle(const MfsStyle& current, int field) {
  MfsStyle style;
  style[field] = static_cast<std::int16_t>(current[field] == 0 || current[field] == 1 ? 2 : 1);
  return style;
}

MfsStyle PaletteStyle(const MfsStyle& current, int field, int value) {
  MfsStyle style;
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
    for (SketchObject* object : SelectionArray(sketch)) {
      if (!ShowsText(*object)) continue;
      object->textStyle = Merged(object->textStyle, partial);
      object->label.boxWidth = -1;  // the label's box must be measured again
      const int category = ClassInfo(object->objectClass).category;
      if (category >= 0 && category < kCategoriesWithStyles) {
        MfsStyle& defaults = preferences.categoryTextStyles[static_cast<std::size_t>(category)];
        defaults = Merged(defaults, partial);
      }
      InvalidateObject(sketch, *object);
    }
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  return kOk;
}

Result StepSelectedTextSizes(Sketch& sketch, bool larger) {
  try {
    int endSize = 0;
    bool oneSize = true;
    bool any = false;
    for (SketchObject* object : SelectionArray(sketch)) {
      if (!ShowsText(*object)) continue;
      std::int16_t& size = object->textStyle[MfsStyle::kSize];
      size = static_cast<std::int16_t>(SteppedTextSize(size > 0 ? size : kMfsDefaultSize, larger));
      object->label.boxWidth = -1;
      if (any && size != endSize) oneSize = false;
      endSize = size;
      any = true;
      InvalidateObject(sketch, *object);
    }
    if (any && oneSize) {
      for (MfsStyle& defaults : TheEngine().preferences.categoryTextStyles)
        defaults[MfsStyle::kSize] = static_cast<std::int16_t>(endSize);
    }
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  return kOk;
}

}  // namespace plinthora
