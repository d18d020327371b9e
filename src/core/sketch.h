#pragma once
// Sketch: one page of a document, the container of its objects. Objects are kept in construction
// order (parents before children, so the order is a topological order of the dependency graph), in
// twelve drawing-layer rings, and in a selection list. The sketch owns the objects in its
// construction order; objects taken out by undoable operations belong to the undo step.
//
// Engine: the process-wide state with the current sketch, and the documents' pages.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/class_table.h"
#include "core/geometry_types.h"
#include "core/mark_slots.h"
#include "core/options.h"
#include "core/result.h"
#include "core/sketch_object.h"
#include "core/undo_steps.h"

namespace plinthora {

struct Document;
struct Sketch;

// Told about changes of a sketch (the window showing it).
class SketchListener {
 public:
  virtual ~SketchListener() = default;
  virtual void SketchChanged(Sketch&) {}
  virtual void SelectionChanged(Sketch&) {}
  virtual void UndoStateChanged(Sketch&) {}
  virtual void ModifiedChanged(Sketch&, bool /*modified*/) {}
  // The extent of the drawn objects changed (scroll bars follow it).
  virtual void DrawnExtentChanged(Sketch&) {}
  // The trace region became non-empty or was emptied (the Erase Traces command follows it).
  virtual void TraceRegionChanged(Sketch&) {}
};

struct KindOverride {
  SketchObject* object = nullptr;
  Kind kind = Kind::kNone;
};

// Values of the Translate, Rotate and Dilate dialogs, kept with the sketch. Angles are radians in
// the mathematical orientation (counter-clockwise on the screen) and distances sketch units; the
// dialogs show them in the document's units. An unset distance is one unit of the sketch's distance
// unit (100 pixels when that unit is pixels).
struct TransformDialogValues {
  enum TranslateMode : std::int32_t { kPolar = 0, kRectangular = 1, kMarkedVector = 2 };
  std::int32_t translateMode = kPolar;
  bool polarAngleMarked = false;
  bool polarDistanceMarked = false;
  bool horizontalMarked = false;
  bool verticalMarked = false;
  double translateAngle = 1.5707963267948966;  // 90 degrees
  std::optional<double> polarDistance;
  std::optional<double> horizontalDistance;
  std::optional<double> verticalDistance;
  bool rotateMarked = false;
  double rotateAngle = 1.5707963267948966;  // 90 degrees
  bool dilateMarked = false;
  double dilateNumerator = 1, dilateDenominator = 2;
};

// Automatic naming state of one letter sequence: the next letter's position, the subscript counter
// and the counter of provisional numbered names.
struct LabelSequence {
  std::int32_t position = 0;
  std::int32_t subscript = 0;
  std::int32_t number = 1;
  friend bool operator==(const LabelSequence&, const LabelSequence&) = default;
};
// One sequence per class, then the general sequence.
inline constexpr int kLabelSequenceCount = kObjectClassCount + 1;
inline constexpr int kGeneralLabelSequence = kObjectClassCount;

struct Sketch {
  Sketch() = default;
  Sketch(const Sketch&) = delete;
  Sketch& operator=(const Sketch&) = delete;
  ~Sketch();

  std::int32_t objectCount = 0;  // valid while the sketch is written or read
  // Display block: the visible area of the window and the default colours (in options).
  Rect16 visibleArea{0, 0, 800, 600};
  OptionsBlock options;
  std::int32_t snapPoints = 0;
  SketchObject* firstObject = nullptr;
  SketchObject* lastObject = nullptr;
  SketchObject* firstSelected = nullptr;  // the most recently selected object
  std::array<SketchObject*, kLayerCount> layerRing{};
  std::array<SketchObject*, kLayerCount> lastSelectedInLayer{};
  Rect16 dirtyRect = kWholeRect;
  MarkSlots marks{};
  std::uint32_t selectionCounter = 0;
  std::uint32_t structureCounter = 0;
  UndoHistory undo;
  std::int32_t hiddenCount = 0;
  SketchListener* window = nullptr;
  // The page's motions: the list's type belongs to presentation (presentation/motion.h); the page
  // only owns it, so that its motions end with it. motionCount counts the motions in the list.
  std::shared_ptr<void> motions;
  std::int32_t motionCount = 0;
  bool motionsPaused = false;
  // The fade level k (0..20, twentieths toward the background) objects with the current-fade
  // attribute are drawn with while a hide/show button fades them; -1: no fade runs.
  std::int32_t fadeLevel = -1;
  std::int32_t dragSnap = 0;
  std::int32_t mode = 0;  // 0 normal; 3..6 while a custom tool is applied
  Document* owner = nullptr;
  std::vector<SketchObject*> toolMap;
  std::vector<KindOverride> kindOverrides;
  std::string name;  // the page name; empty: none
  bool hasName = false;
  std::int32_t pasteCount = 0;
  std::int32_t pasteViewKey = 0;
  TransformDialogValues transformValues;
  std::array<LabelSequence, kLabelSequenceCount> labelSequences{};
  // Display settings carried through documents unchanged: a 16-bit setting, a flag, and a value
  // that documents keep only when it is zero or negative.
  std::uint16_t displaySetting = 0;
  bool displayFlag = false;
  std::int16_t sketchValue = 0;
  SketchObject* currentCoordinateSystem = nullptr;
  // Display state: the screen area traced objects have drawn over since traces were last erased,
  // and the extent of every shown object when the sketch was last drawn.
  Rect16 traceRegion = kEmptyRect;
  Rect16 drawnExtent = kEmptyRect;
  // A custom tool's own sketch: its givens in the order they are matched, and its comment (empty:
  // the default text). Pages leave both empty.
  std::vector<SketchObject*> toolGivens;
  std::string toolComment;

  // Objects in construction order: for (SketchObject* o : sketch.Objects()).
  class ObjectRange {
   public:
    struct Iterator {
      SketchObject* object;
      SketchObject* operator*() const { return object; }
      Iterator& operator++() {
        object = object->nextInSketch;
        return *this;
      }
      bool operator!=(const Iterator& other) const { return object != other.object; }
    };
    explicit ObjectRange(SketchObject* first) : first_(first) {}
    Iterator begin() const { return {first_}; }
    Iterator end() const { return {nullptr}; }

   private:
    SketchObject* first_;
  };
  [[nodiscard]] ObjectRange Objects() const { return ObjectRange(firstObject); }
};

// A record kept as it was read, for sections a document carries without interpreting them (custom
// tool sections, menu blocks): they are written back unchanged.
struct StoredRecord {
  std::uint32_t tag = 0;
  std::vector<std::uint8_t> payload;
  friend bool operator==(const StoredRecord&, const StoredRecord&) = default;
};

struct Document {
  std::vector<std::unique_ptr<Sketch>> pages;
  std::size_t shownPage = 0;
  std::uint16_t attribute = 0;       // carried through documents unchanged
  std::int32_t platform = 3;         // 2 written on the other platform, 3 on this one, 1 unknown
  std::int32_t windowWidth = 800;    // the document window, pixels
  std::int32_t windowHeight = 600;
  std::vector<std::vector<StoredRecord>> tools;        // each tool section, section begin to end
  std::vector<std::vector<std::uint8_t>> menuBlocks;   // opaque menu blocks
  std::int32_t otherSections = 0;    // sections of kind 4 the document counts
  bool isCopy = false;               // not attached to a file: the next save asks for a name
  bool davuvizozu = false;           // saved by default in the handheld edition's format
  bool fileWritable = true;
  std::string title;                 // the file name shown in the window title
  std::string path;                  // the file the document is attached to; empty for a copy
};

// Process-wide engine state.
struct Engine {
  Sketch* currentSketch = nullptr;
  Sketch* activeSketch = nullptr;
  bool currentIsActive = false;
  Document* currentOwner = nullptr;
  Document* activeOwner = nullptr;
  AppPreferences preferences;
  std::uint32_t randomSeed = 1;
};

[[nodiscard]] Engine& TheEngine();
// The default text style of each object category (font 1, size 12, size 10 for tables, plain).
[[nodiscard]] std::array<MfsStyle, 5> DefaultCategoryTextStyles();

// The engine's random generator: seed = seed * 1103515245 + 12345 (32-bit); the result is the 15
// bits above the lowest 16 of the new seed.
[[nodiscard]] int NextRandom();
void SeedRandom(std::uint32_t seed);

// A new, empty sketch for `owner` with the application's options.
[[nodiscard]] std::unique_ptr<Sketch> CreateSketch(Document* owner);
// Destroys a sketch: its selection and marks are cleared, its undo steps discarded and its objects
// deleted from the last in construction order to the first (the sketch's destructor does the work).
void DestroySketch(std::unique_ptr<Sketch> sketch);
// Makes `sketch` current and returns the previous one.
Sketch* SetCurrentSketch(Sketch* sketch);
void MakeCurrentActive();
void SetPageName(Sketch& sketch, const std::string* text);

// Links the object into construction order (after == kUnlinked: at the end; null: at the front;
// otherwise behind `after`) and into its layer ring; the sketch takes ownership.
SketchObject* InsertObject(Sketch& sketch, ObjectPtr object, SketchObject* after = kUnlinked);
// Unlinks the object from construction order and its layer ring; the caller takes ownership.
[[nodiscard]] ObjectPtr RemoveObject(Sketch& sketch, SketchObject* object);
// Moves an object of the sketch to just behind `after` (null: to the front) in construction order
// only: its place in its layer ring, that is in drawing order, stays.
void MoveInConstructionOrder(Sketch& sketch, SketchObject* object, SketchObject* after);

// The layer an object draws in (0..11).
[[nodiscard]] int ObjectLayer(const SketchObject& object);

// Removes the object from its parents' children lists, from the sketch when unlinkFromSketch, clears
// its mark slots and frees it (with its lists).
void DeleteObject(Sketch& sketch, SketchObject* object, bool unlinkFromSketch);


void Select(Sketch& sketch, SketchObject& object);
void Deselect(Sketch& sketch, SketchObject& object);
void DeselectAll(Sketch& sketch);
// The selected objects, the first selected first.
[[nodiscard]] std::vector<SketchObject*> SelectionArray(const Sketch& sketch);
[[nodiscard]] std::size_t SelectionCount(const Sketch& sketch);

// Adds the object's screen area (and its label's) to the sketch's dirty rectangle, when it exists
// and is shown.
void InvalidateObject(Sketch& sketch, const SketchObject& object);
// The object's screen area (bounds, or extent bounds for classes that use them), and label area.
void AddObjectArea(Rect16& area, const SketchObject& object);

// The kind of an object, honouring the kind overrides of a custom tool being applied.
[[nodiscard]] Kind KindOf(const Sketch& sketch, const SketchObject& object);

// The kind that names the selection (the common kind of the selected objects, Object when they
// share none) and how many objects are selected; no kind when nothing is.
struct SelectionKindSummary {
  Kind kind = Kind::kNone;
  std::size_t count = 0;
};
[[nodiscard]] SelectionKindSummary SelectionKind(const Sketch& sketch);


// Numbers the objects 1..n in construction order (serial) and returns n.
std::int32_t NumberObjects(Sketch& sketch);

// Takes one object out of the sketch: deselects it, invalidates its area, unlinks it from its
// parents' children lists and the sketch (remembering its predecessor) and clears its marks. The
// object is then owned by whoever records it.
void TakeOutOfSketch(Sketch& sketch, SketchObject* object);
// Puts an object taken out back behind its remembered predecessor, into its parents' children
// lists and its layer ring.
[[nodiscard]] Result PutBackIntoSketch(Sketch& sketch, SketchObject* object);

// Whether objects of the class draw a selection highlight.
[[nodiscard]] bool ClassDrawsSelection(ObjectClass objectClass);

// Tells the sketch's listener that it changed.
void NotifyChanged(Sketch& sketch);

}  // namespace plinthora
