#pragma once
// Captions and merged text. A caption is a free text object (class Text, kind Caption) showing a
// formatted text at its position. Text objects (captions, measurements, calculations) can be merged
// into one caption (construction 77, its parents the parts) or a text can be merged to a point
// (construction 90, parents the point and the text): the merged caption shows a Row of Choices, one
// per part, whose tag holds in its low 16 bits the 1-based number of the parent it shows and in its
// high 16 bits which of that parent's texts (0: its whole text). Each Choice's alternative is a copy
// of the parent's current text, made again whenever the merged caption is recomputed, so merged
// captions follow their parts. A Row holding anything besides such Choices is a custom template.
// Splitting dissolves the merged caption and shows its parts again.

#include <span>
#include <string_view>

#include "core/geometry_types.h"
#include "core/result.h"
#include "core/sketch.h"

namespace plinthora {

// Whether the object shows a text of its own that can be merged (captions, measurements,
// calculations).
[[nodiscard]] bool IsMergeableText(const SketchObject& object);
// Whether the object is a merged caption (constructions 77 and 90).
[[nodiscard]] bool IsMergedText(const SketchObject& object);
// Whether a merged caption's text holds more than the Choices of its parts.
[[nodiscard]] bool HasCustomTemplate(const SketchObject& merged);

// A new caption with its top-left corner at `topLeft`, as one undo step ("Construct Caption"). The
// text is markup when it parses as markup, plain text otherwise.
[[nodiscard]] Result ConstructCaption(Sketch& sketch, std::string_view text, Vec2 topLeft, SketchObject** made);

// Recompute routines: the Choices take the parents' current texts; a text merged to a point sits by
// the point, where a label would.
void RecomputeMergedText(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeTextOnPoint(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);

// Merges the text objects into one caption at the first one's place, hiding them, as one undo step
// ("Merge Text").
[[nodiscard]] Result MergeTexts(Sketch& sketch, std::span<SketchObject* const> parts);
// Merges a text object to a point, hiding the text, as one undo step ("Merge Text").
[[nodiscard]] Result MergeTextToPoint(Sketch& sketch, SketchObject& text, SketchObject& point);

// Dissolves a merged caption into its parts again, shown where they were, as one undo step
// ("Split Text"). A custom template is confirmed first (question 125) unless the caller asked
// already; kErrCancelled when the user declines.
[[nodiscard]] Result SplitMergedText(Sketch& sketch, SketchObject& merged, bool confirmCustomTemplate = true);

// Whether the text object's text can be edited now. Coordinate and equation texts follow what they
// measure and cannot (reported as kErrAnalyticTextFixed); a merged caption cannot either, and the
// user is asked whether to split it instead (AskToSplitForEditing), after which the answer is
// kErrCancelled whether it was split or not. kOk: edit it.
[[nodiscard]] Result CheckTextEditable(Sketch& sketch, SketchObject& text);

// Editing a merged caption: asks whether to split it (questions 122, 123 or 124) and splits it when
// the user agrees; kErrCancelled when the user declines.
[[nodiscard]] Result AskToSplitForEditing(Sketch& sketch, SketchObject& merged);

}  // namespace plinthora
