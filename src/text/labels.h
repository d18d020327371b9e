#pragma once
// Labels and automatic naming. Every object has a label ("A", "j", "c[1]", "A'"): labels name
// objects on the screen when shown, and every text that mentions an object renders it through its
// label. A label's source says where its text came from; a label is only ever replaced by one from a
// higher source (except while derived labels are recomputed).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/geometry_types.h"
#include "core/sketch.h"

namespace plinthora {

// Where a label's text came from (LabelBlock::source).
enum LabelSource : std::int32_t {
  kLabelNone = 0,
  kLabelNumbered = 1,      // provisional "#n"
  kLabelDerived = 2,       // derived from the parents' labels, while the label was never shown
  kLabelRequested = 3,     // transitional: a shown label was asked for
  kLabelDerivedShown = 4,  // derived label used as the shown label (images, derivatives, plots, buttons)
  kLabelSequence = 6,      // the next letter of the class's sequence
  kLabelUser = 7,          // given by the user
  kLabelGuard = 8,         // held while the labels of dependents are recomputed
};

// Raises the object's label to at least `level`; `userText` is the text of level 7.
void EnsureLabel(Sketch& sketch, SketchObject& object, LabelSource level, std::string_view userText = {});

// The object's label text, raising it to a derived label first when it is below that.
[[nodiscard]] std::string LabelText(Sketch& sketch, SketchObject& object);

// Stores a new label text (nothing when it equals the old one); with relabelDependents the derived
// labels of the object's children follow.
void SetLabelText(Sketch& sketch, SketchObject& object, std::string_view text, bool relabelDependents);

}  // namespace plinthora
