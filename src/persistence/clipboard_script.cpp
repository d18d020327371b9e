/*
 * Copies and pastes sketch objects as a script block. ObjectsToCopy stamps the selection and the
 * objects it depends on. WriteSelectionScript rebuilds these in a temporary custom tool and
 * prefixes the tool's section bytes with a header word and a bounding rectangle. PasteScript
 * parses a block back into a tool and applies it to a sketch. Each sketch's pasteCount and
 * pasteViewKey, set by NotePasteSource and advanced after each paste, choose the offset; a
 * negative count marks the copy's source page.
 */
#include "persistence/clipboard_script.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "core/class_table.h"
#include "core/construction_table.h"
#include "core/recompute.h"
#include "core/undo_steps.h"
#include "customtools/custom_tool.h"
#include "customtools/tool_apply.h"
#include "geometry/point_maps.h"

namespace plinthora {
namespace {

constexpr std::uint32_t kScriptHeaderLength = 8;
constexpr std::size_t kScriptPrefix = 4 + 8;  // the header word and the rectangle
constexpr int kPasteStep = 20;
// A rectangle this wide or high belongs to an object running off the plane (lines, rays).
constexpr int kUnboundedSide = 30000;

// kDescendant marks an object reached as a child, kFree one copied as a given, kBuilt one copied
// with its construction, and kNone an object with no stamp.
enum class Stamp { kNone, kDescendant, kFree, kBuilt };

void PutWord16(std::vector<std::uint8_t>& out, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<std::uint8_t>(u & 0xFF));
  out.push_back(static_cast<std::uint8_t>(u >> 8));
}

std::int16_t GetWord16(const std::uint8_t* in) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}

Rect16 BoundsOf(const std::vector<SketchObject*>& objects) {
  Rect16 rect = kEmptyRect;
  for (const SketchObject* o : objects) {
    if (!o->Exists() || !o->IsShown()) continue;
    const Rect16 r = ClassInfo(o->objectClass).usesExtentBounds ? o->extentBounds : o->bounds;
    // Empty rectangles and sides of 30000 or more are skipped, so lines and rays do not stretch
    // the bounds; if nothing is left, the result is the zero rectangle.
    if (r.IsEmpty() || r.right - r.left >= kUnboundedSide || r.bottom - r.top >= kUnboundedSide) continue;
    UnionRect(rect, r);
  }
  return rect.IsEmpty() ? Rect16{0, 0, 0, 0} : rect;
}

// Halving toward zero, as the offset's centring does.
int Half(int value) { return value / 2; }

}  // namespace

CopiedObjects ObjectsToCopy(Sketch& sketch) {
  std::unordered_map<SketchObject*, Stamp> stamps;
  std::deque<SketchObject*> queue;
  std::unordered_set<SketchObject*> waiting;
  auto stampOf = [&](SketchObject* o) {
    const auto it = stamps.find(o);
    return it == stamps.end() ? Stamp::kNone : it->second;
  };
  // A restamped object is queued again only when it is not already waiting, so each stamp change
  // is reprocessed without duplicate entries.
  auto enqueue = [&](SketchObject* o, Stamp stamp) {
    stamps[o] = stamp;
    if (waiting.insert(o).second) queue.push_back(o);
  };
  const std::vector<SketchObject*> selection = SelectionArray(sketch);
  for (SketchObject* o : selection) enqueue(o, Stamp::kFree);
  while (!queue.empty()) {
    SketchObject* x = queue.front();
    queue.pop_front();
    waiting.erase(x);
    // A free child reached from another stamped object lies between copied objects, so it is
    // rebuilt rather than copied as a given.
    for (SketchObject* y : x->children) {
      const Stamp s = stampOf(y);
      if (s == Stamp::kNone) enqueue(y, Stamp::kDescendant);
      else if (s == Stamp::kFree) enqueue(y, Stamp::kBuilt);
    }
    if (stampOf(x) == Stamp::kFree) {
      const bool pointOrPicture = x->objectClass == ObjectClass::kPoint || x->objectClass == ObjectClass::kPicture;
      // A constructed object other than a point or picture keeps its construction. A point, a
      // picture or a free object is built only when a parent is stamped, and otherwise stays a
      // given.
      if (x->construction != Construction::kFree && !pointOrPicture) {
        enqueue(x, Stamp::kBuilt);
      } else {
        for (SketchObject* p : x->parents) {
          if (stampOf(p) != Stamp::kNone) {
            enqueue(x, Stamp::kBuilt);
            break;
          }
        }
      }
    }
    // A built object's parents are pulled in: unstamped ones become givens and descendants become
    // built.
    if (stampOf(x) == Stamp::kBuilt) {
      for (SketchObject* p : x->parents) {
        const Stamp s = stampOf(p);
        if (s == Stamp::kDescendant) enqueue(p, Stamp::kBuilt);
        else if (s == Stamp::kNone) enqueue(p, Stamp::kFree);
      }
    }
  }
  CopiedObjects copied;
  for (SketchObject* o : sketch.Objects()) {
    const Stamp s = stampOf(o);
    if (s == Stamp::kFree && !o->IsSelected()) copied.givens.push_back(o);
    else if (s == Stamp::kBuilt) copied.constructed.push_back(o);
  }
  for (SketchObject* o : selection)
    if (stampOf(o) == Stamp::kFree) copied.givens.push_back(o);
  return copied;
}

Result WriteSelectionScript(Sketch& sketch, std::vector<std::uint8_t>& block) {
  try {
    block.clear();
    // With nothing selected, the block stays empty.
    if (sketch.firstSelected == nullptr) return kErrInvalid;
    const CopiedObjects copied = ObjectsToCopy(sketch);
    std::vector<SketchObject*> all = copied.givens;
    all.insert(all.end(), copied.constructed.begin(), copied.constructed.end());
    const Rect16 rect = BoundsOf(all);

    // The copy as a tool: the free objects are its givens, the others its steps.
    auto tool = std::make_unique<CustomTool>();
    Sketch& toolSketch = *tool->sketch;
    toolSketch.mode = 3;  // defining a tool
    std::unordered_map<const SketchObject*, SketchObject*> copies;
    for (SketchObject* given : copied.givens) {
      SketchObject* copy = InsertObject(toolSketch, MakeGiven(*given));
      copies[given] = copy;
      toolSketch.toolGivens.push_back(copy);
    }
    for (SketchObject* step : copied.constructed) {
      SketchObject* copy = nullptr;
      const Result result = CopyStepIntoTool(toolSketch, *step, copies, copy);
      if (IsFailure(result)) return result;
      copies[step] = copy;
    }
    NumberToolObjects(toolSketch);
    toolSketch.mode = 0;

    std::vector<std::uint8_t> section;
    const Result result = ToolSectionBytes(*tool, section);
    if (IsFailure(result)) return result;

    block.reserve(kScriptPrefix + section.size());
    // The block is the 32-bit little-endian header word 8, then left, top, right and bottom as
    // 16-bit little-endian words (12 bytes in all), then the section.
    for (int i = 0; i < 4; ++i) block.push_back(static_cast<std::uint8_t>((kScriptHeaderLength >> (8 * i)) & 0xFF));
    for (const std::int16_t v : {rect.left, rect.top, rect.right, rect.bottom}) PutWord16(block, v);
    block.insert(block.end(), section.begin(), section.end());
    return kOk;
  } catch (const std::bad_alloc&) {
    block.clear();
    return kErrNoMemory;
  }
}

std::int32_t PasteViewKey(const Rect16& visibleArea) {
  // Division truncates toward zero: top 250 and left 50 give 2 ^ 0 = 2. Only the low 16 bits are
  // kept.
  const int key = ((visibleArea.top - 50) / 100) ^ ((visibleArea.left - 50) / 100);
  return static_cast<std::int32_t>(static_cast<std::uint16_t>(key));
}

void NotePasteSource(Sketch& source, std::span<Sketch* const> pages) {
  for (Sketch* page : pages) {
    // The source page starts at -1, so its next paste is one step off the copied place; other
    // pages start centred at 0.
    page->pasteCount = page == &source ? -1 : 0;
    page->pasteViewKey = PasteViewKey(page->visibleArea);
  }
  if (std::find(pages.begin(), pages.end(), &source) == pages.end()) {
    source.pasteCount = -1;
    source.pasteViewKey = PasteViewKey(source.visibleArea);
  }
}

Result PasteScript(Sketch& sketch, std::span<const std::uint8_t> block, std::vector<SketchObject*>* made) {
  try {
    if (made != nullptr) made->clear();
    if (block.size() < kScriptPrefix) return kErrInvalid;
    std::uint32_t header = 0;
    for (int i = 0; i < 4; ++i) header |= static_cast<std::uint32_t>(block[static_cast<std::size_t>(i)]) << (8 * i);
    if (header != kScriptHeaderLength) return kErrInvalid;
    const Rect16 rect{GetWord16(&block[4]), GetWord16(&block[6]), GetWord16(&block[8]), GetWord16(&block[10])};

    // The section's records, then the tool they make.
    std::vector<StoredRecord> records;
    Result result = SectionRecords(std::vector<std::uint8_t>(block.begin() + kScriptPrefix, block.end()), records);
    if (result != kOk) return result;
    std::unique_ptr<CustomTool> tool;
    result = ToolFromRecords(records, tool);
    if (IsFailure(result)) return result;
    if (!tool || tool->Objects().empty()) return kErrDamaged;

    // Where it lands: beside the copied objects in the page they came from, else centred in the
    // window; each further paste 20 units further right and down.
    if (PasteViewKey(sketch.visibleArea) != static_cast<std::int32_t>(static_cast<std::uint16_t>(sketch.pasteViewKey)))
      sketch.pasteCount = 0;
    // The stored key is cut to 16 bits before the comparison, as PasteViewKey's result is, and a
    // changed view has just reset the count to 0.
    const int n = sketch.pasteCount;
    TransformRecord offset;
    // For the source page, n = -1 moves by 20, 20 and n = -2 by 40, 40. Otherwise the rectangle's
    // centre goes to the view's centre plus 20n: a view of 0..400 and a rectangle of 100..200 give
    // Half(400 - 300) = 50.
    if (n < 0) {
      offset.tx = -kPasteStep * n;
      offset.ty = -kPasteStep * n;
    } else {
      const Rect16& view = sketch.visibleArea;
      offset.tx = Half(view.left + view.right - rect.left - rect.right) + kPasteStep * n;
      offset.ty = Half(view.top + view.bottom - rect.top - rect.bottom) + kPasteStep * n;
    }
    const PointMap& translate = PointMapFor(MapType::kTranslate);
    auto move = [&](SketchObject& object) {
      if (const auto mapPoints = ClassInfo(object.objectClass).ops.mapPoints) mapPoints(object, object, offset, translate);
    };

    ToolApplication application(sketch, *tool);
    application.SetUndoAction(kActionPaste, kNameNone);
    Result built = kOk;
    for (SketchObject* given : tool->Givens()) {
      SketchObject* object = InsertObject(sketch, MakeGiven(*given));
      object->exists = 1;
      // A new object: it gets a label of the page's own (a letter, as new points do).
      object->label.text.clear();
      object->label.source = 0;
      move(*object);
      RecomputeObject(sketch, *object, nullptr, true);
      // The first given that fails to match stops the loop, but the undo step is still finished
      // and the failure returned afterwards.
      built = application.MatchGiven(*given, *object, true);
      if (IsFailure(built)) break;
    }
    // The constructed copies keep their own places (a measurement's text) moved with the rest;
    // points on paths follow their paths.
    for (SketchObject* object : application.Made()) {
      if (object->construction == Construction::kFree || ConstructionInfoOf(object->construction).Has(kFlagOnPath)) continue;
      move(*object);
      RecomputeObject(sketch, *object, nullptr, true);
    }
    // Made() is copied before Finish. Only new objects still in the sketch, existing, shown and
    // drawing a selection are selected.
    const std::vector<SketchObject*> news = application.Made();
    const Result recorded = application.Finish();
    DeselectAll(sketch);
    for (SketchObject* object : news)
      if (object->InSketch() && object->Exists() && object->IsShown() && ClassDrawsSelection(object->objectClass))
        Select(sketch, *object);
    if (made != nullptr) *made = news;
    // The count moves one step further: the source page from -1 to -2, any other page from 0 to 1.
    sketch.pasteCount = n < 0 ? n - 1 : n + 1;
    sketch.pasteViewKey = PasteViewKey(sketch.visibleArea);
    return IsFailure(built) ? built : recorded;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace plinthora
