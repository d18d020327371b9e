#pragma once
// Sketch objects on the clipboard: Copy writes the selection as a script block (the word 8, the
// copied objects' bounding rectangle, and one tool section of the document format holding them),
// and Paste rebuilds such a block in any sketch, as a custom tool is applied: the copy's free
// objects are made new where they were (moved by the paste offset), everything else is constructed
// again from them, and the whole paste is one undo step "Paste".
//
// Which objects go: the selection, everything that lies between selected objects, and as free
// objects the parents that are not selected (a segment copied alone brings its end points as free
// points; a selected point constructed from unselected objects goes as a free point).

#include <cstdint>
#include <span>
#include <vector>

#include "core/geometry_types.h"
#include "core/result.h"
#include "core/sketch.h"

namespace plinthora {

// The objects a copy of the selection takes: the free objects of the copy (its givens, unselected
// ones first in sketch order, then selected ones in selection order) and the objects copied with
// their constructions, in sketch order.
struct CopiedObjects {
  std::vector<SketchObject*> givens;
  std::vector<SketchObject*> constructed;
};
[[nodiscard]] CopiedObjects ObjectsToCopy(Sketch& sketch);

// The script block of the selection; 27 with nothing selected, 100 when memory runs out.
[[nodiscard]] Result WriteSelectionScript(Sketch& sketch, std::vector<std::uint8_t>& block);

// After a copy from `source`: the next paste into it lands 20 units right of and below the copied
// objects, a paste into any other page centred in its window (`pages`: every open page).
void NotePasteSource(Sketch& source, std::span<Sketch* const> pages);

// The paste state's key of the sketch's visible area: it changes when the window is scrolled or
// resized by about 100 units.
[[nodiscard]] std::int32_t PasteViewKey(const Rect16& visibleArea);

// Pastes a script block into the sketch: 27 for a block that is not one (a header word other than
// 8, or too short), the section reader's failure for a damaged section (nothing is pasted); the new
// objects are selected, and `made` (when given) receives them.
[[nodiscard]] Result PasteScript(Sketch& sketch, std::span<const std::uint8_t> block,
                                 std::vector<SketchObject*>* made = nullptr);

}  // namespace plinthora
