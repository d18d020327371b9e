#pragma once
// Labels and automatic naming. Every object has a label ("A", "j", "c[1]", "A'"): labels name
// objects on the screen when shown, and every text that mentions an object renders it through its
// label. A label's source says where its text came from; a label is only ever replaced by one from a
// higher source (except while derived labels are recomputed).
//
// Automatic letters come from one sequence per class (string list 10, item = class number): the
// next letter, then the letters again with a subscript counter ("A".."Z", "A[1]".."Z[1]", ...).
// A sequence advances only when a letter is given out, so hiding and showing a label again keeps
// its letter. A label that ends in a bracketed part ("A[1]") shows that part as a subscript.
//
// A shown label of an object whose label follows its geometry sits in a box whose top-left corner
// is the anchor point plus the label's offset (screen pixels, y down); the anchor is the point of
// the object's path at the anchor parameter, or the centre of the object's bounds when it has no
// path.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry_types.h"
#include "core/sketch.h"
#include "core/undo_steps.h"
#include "display/draw_context.h"
#include "display/draw_surface.h"
#include "text/mfs_node.h"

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

// Derived texts are cut to this many bytes.
inline constexpr std::size_t kMaxDerivedLabel = 255;

// Naming ------------------------------------------------------------------------------------------

// The sequence (index into Sketch::labelSequences) whose letters the object gets: its class's,
// except that a function takes the functions' letters, a parameter the texts' and any other
// calculation the measurements'.
[[nodiscard]] int LabelSequenceOf(const SketchObject& object);

// The next letter label of the sequence; the sequence advances.
[[nodiscard]] std::string NextSequenceLabel(Sketch& sketch, int sequence);

// A new object's label: a provisional numbered name for objects of categories below 5 that are not
// made hidden beyond the ordinary state; nothing otherwise.
void AssignDefaultLabel(Sketch& sketch, SketchObject& object);

// Raises the object's label to at least `level`; `userText` is the text of level 7.
void EnsureLabel(Sketch& sketch, SketchObject& object, LabelSource level, std::string_view userText = {});

// The object's label text, raising it to a derived label first when it is below that.
[[nodiscard]] std::string LabelText(Sketch& sketch, SketchObject& object);

// Stores a new label text (nothing when it equals the old one); with relabelDependents the derived
// labels of the object's children follow.
void SetLabelText(Sketch& sketch, SketchObject& object, std::string_view text, bool relabelDependents);

// Whether the object is an image (its construction has a transformation variant).
[[nodiscard]] bool IsImage(const SketchObject& object);
// Whether the object has a label made from its parents' labels.
[[nodiscard]] bool HasDerivedLabel(const SketchObject& object);
// The parents whose labels make up the derived label, in order.
[[nodiscard]] std::vector<SketchObject*> DerivedLabelParents(const SketchObject& object);

// Where the subscript of a label text opens: the position of the "[" matching a final "]" in a
// text longer than 3 bytes (brackets nest, "[]" does not count); 0 when there is none.
[[nodiscard]] std::int16_t SubscriptStart(std::string_view text);

// Formatted text ------------------------------------------------------------------------------------

// A label text as formatted text: a Text, or a Subscript of a Text base and a Text script, appended
// to `parent` when given. Null when memory is short.
[[nodiscard]] MfsNode* LabelTextNode(std::string_view text, MfsNode* parent);

// The object's label as formatted text: its own label, or for a label built from its parents the
// parents' labels in a row (a prime after them for a derivative). With a sketch the label is first
// raised to a derived one; without one the object's text is taken as it is.
MfsResult LabelNode(const SketchObject& object, const Sketch* sketch, MfsNode* parent, MfsNode** out);

// The object as it is named inside other text: its label inside its kind's decoration (overbars
// of segments, rays and lines, circle and triangle signs, arcs over arcs) when the label is derived,
// preceded, when asked, by the kind name in variant `form` and a space. An object with no label
// text that cannot be given one (no sketch) shows its kind name.
MfsResult DecoratedLabelNode(const SketchObject& object, const Sketch* sketch, int form, bool withKindName,
                             MfsNode* parent, MfsNode** out);

// Showing and placing ---------------------------------------------------------------------------------

// Whether the object's class draws a shown label (labels of text-like objects only show in texts).
[[nodiscard]] bool ClassDrawsLabel(const SketchObject& object);

// Shows or hides the label. Showing raises it to at least a requested label (so a derived name
// gives way to the object's own letter), computes its box and, when a position is given (the
// top-left corner of a label dragged into place), moves it there. An object that is hidden keeps
// its label hidden.
void ShowLabel(Sketch& sketch, SketchObject& object, bool show, std::optional<ScreenPoint> boxPosition = std::nullopt);

// Computes the label's box from its anchor and offset (laying the label out when its box is
// stale); nothing for objects whose label does not follow their geometry.
void PlaceLabel(SketchObject& object);

// Moves the label's box to the top-left corner `position`: the anchor becomes the nearest point of
// the object's path to the box, the offset the rest.
void MoveLabelTo(SketchObject& object, ScreenPoint position);

// The label's box (right and bottom exclusive); empty while the box is stale.
[[nodiscard]] Rect16 LabelBox(const SketchObject& object);

// The object whose shown label lies under the point, topmost first, or null.
[[nodiscard]] SketchObject* LabelAt(Sketch& sketch, Vec2 point);

// Draws the object's shown label in its text style and colour (scaled output through the pass's
// transform). The box must have been placed.
void DrawObjectLabel(DrawSurface& surface, const DrawContext& context, const SketchObject& object);

// Commands --------------------------------------------------------------------------------------------

// Shows (or hides) the labels of the objects whose state differs, as one undo step; kErrCancelled
// when none changes.
[[nodiscard]] Result ShowLabels(Sketch& sketch, std::span<SketchObject* const> objects, bool show);

// Gives the object the user's label text (source 7), relabelling its derived dependents, as one
// undo step. An empty text is refused with kErrCancelled.
[[nodiscard]] Result SetUserLabel(Sketch& sketch, SketchObject& object, std::string_view text);

// Labelling several objects in turn from a first label. The pattern is "=" + the first label +
// the counting marker "{...}" (before a trailing "]" of a subscript), unless the first label starts
// with "=" and so is a pattern already. The character before the last marker counts: a letter or
// digit followed by one in the character set steps on ("A", "B", ...; "P1", "P2", ...), a "9"
// carries through the digits before it ("P9", "P10"), anything else ("Z", "z", "!") first takes a
// "1" after it ("Z1", "Z2", ...).
inline constexpr std::string_view kLabelCountMarker = "{...}";
[[nodiscard]] std::string LabelPattern(std::string_view firstLabel);
// The label the pattern gives now; the pattern steps on to the next. A pattern without a marker
// gives the same label every time.
[[nodiscard]] std::string NextPatternLabel(std::string& pattern);
// The first five labels of the first label's pattern, separated by ", "; empty for a blank label.
[[nodiscard]] std::string LabelPreview(std::string_view firstLabel);
// Gives the objects the successive labels of the first label's pattern (user labels), showing them
// when asked, as one undo step; kErrCancelled for a blank first label or no objects.
[[nodiscard]] Result LabelObjects(Sketch& sketch, std::span<SketchObject* const> objects, std::string_view firstLabel,
                                  bool show);

// Records as one undo step that the object's label was moved from the state `before` (a label
// dragged into place); nothing when it did not move.
[[nodiscard]] Result RecordLabelMove(Sketch& sketch, SketchObject& object, const LabelBlock& before);

// Whether the labels of all the objects that can draw a label are shown (false when none can).
[[nodiscard]] bool AllLabelsShown(std::span<SketchObject* const> objects);

// Shows the labels of the new points among `made` when the sketch's preference for labelling new
// points is on (Construct and Transform commands, the tools).
void LabelNewPoints(Sketch& sketch, std::span<SketchObject* const> made);

// Shows the labels of the measured objects when the sketch's preference for labelling measured
// objects is on. Their label states before are added to `step`, the measuring command's step, so
// that undoing the measurement hides them again.
void LabelMeasuredObjects(Sketch& sketch, std::span<SketchObject* const> measured, UndoStep& step);

// Undo entry of label states: executing swaps the saved label blocks with the current ones.
[[nodiscard]] Result ExecuteLabelEntry(Sketch& sketch, UndoEntry& entry, bool redo);

}  // namespace plinthora
