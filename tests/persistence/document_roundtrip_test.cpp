// Documents written and read back: randomly built sketches (fixed seeds), the sample documents, the
// handheld format, and writing that cannot complete.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <numbers>
#include <random>

#include "core/data_words.h"
#include "core/construct.h"
#include "core/construction_table.h"
#include "core/transfer.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "persistence/compact_transform.h"
#include "persistence/document.h"
#include "persistence/label_documents.h"
#include "persistence/test_files.h"
#include "persistence/text_records.h"
#include "support/measurement_sketch.h"
#include "support/printers.h"
#include "text/mfs_parse.h"
#include "text/mfs_write.h"
#include "values/coordinate_commands.h"
#include "values/measure_commands.h"
#include "values/measurements.h"
#include "text/text_objects.h"

namespace plinthora {
namespace {

using C = Construction;

// Builds a random document whose every choice comes from one mt19937 seeded in the constructor,
// drawn in a fixed order. The same seed therefore always gives the same document, and each test
// names its seed in a SCOPED_TRACE so a failure can be replayed. Build(true) limits the draws to
// what the handheld format keeps.
class RandomDocumentBuilder {
 public:
  explicit RandomDocumentBuilder(std::uint32_t seed) : random_(seed) {}

  // Order of work: window size and attribute first, then each page is created and completely
  // filled before the next one. The shown page and the normal-format extras come last.
  // handheldOnly_ is stored before FillPage and AddObject read it.
  std::unique_ptr<Document> Build(bool handheldOnly = false) {
    handheldOnly_ = handheldOnly;
    auto document = std::make_unique<Document>();
    // Between is inclusive at both ends, so the width is 200..1200 and the height is 200..900.
    document->windowWidth = Between(200, 1200);
    document->windowHeight = Between(200, 900);
    document->attribute = static_cast<std::uint16_t>(Between(0, 0xFFFF));
    const int pages = Between(1, 3);
    for (int p = 0; p < pages; ++p) {
      document->pages.push_back(CreateSketch(document.get()));
      FillPage(*document->pages.back());
    }
    // The shown page is drawn only after the page count is known, so it is always a valid index
    // from 0 to pages-1.
    document->shownPage = static_cast<std::size_t>(Between(0, pages - 1));
    // Menu blocks and tool sections stay out of handheld documents. In that format a menu block
    // raises kNoticeComponentsDropped, which outranks the kNoticeHandheldLoss the handheld test
    // expects.
    if (!handheldOnly) {
      // Zero, one or two menu blocks, each of 0..40 random bytes, so an empty block is possible.
      for (int m = Between(0, 2); m > 0; --m) document->menuBlocks.push_back(Bytes(Between(0, 40)));
      if (Chance(2)) document->tools.push_back(ToolSection());
    }
    return document;
  }

 private:
  // Requires low <= high. Example: Between(-1, 1) takes a draw modulo 3, which gives 0..2, and
  // adds -1 to reach -1..1.
  int Between(int low, int high) { return low + static_cast<int>(random_() % static_cast<std::uint32_t>(high - low + 1)); }
  // True when the draw is divisible by oneIn, so roughly one time in oneIn. Chance(2) is a coin
  // toss.
  bool Chance(int oneIn) { return random_() % static_cast<std::uint32_t>(oneIn) == 0; }
  // ldexp(r, -22) is r / 2^22. With r in 0..2^32-1 that spans 0 to just under 1024, and
  // subtracting 500 gives about -500..524. Every value is a multiple of 2^-22 with at most 32
  // significant bits, so it is exact as a double.
  double Coordinate() { return std::ldexp(static_cast<double>(random_()), -22) - 500.0; }
  // Each byte is the low 8 bits of one draw. A count of 0 gives an empty vector.
  std::vector<std::uint8_t> Bytes(int count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random_());
    return bytes;
  }

  // A tool section with one free point as its given, kept verbatim by documents.
  std::vector<StoredRecord> ToolSection() {
    // Appends v as two bytes, low byte first. Example: 0x0104 is written as 04 01.
    auto u16 = [](std::vector<std::uint8_t>& p, int v) {
      p.push_back(static_cast<std::uint8_t>(v));
      p.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    std::vector<std::uint8_t> begin(36, 0);
    begin[16] = begin[18] = 1;
    begin[24] = 1;
    std::vector<std::uint8_t> header;
    for (int v : {0, 0, 0, 1, 4, 1}) u16(header, v);
    header.insert(header.end(), {255, 0, 0, 0});
    std::vector<std::uint8_t> state(16, 0);
    state[7] = 0x40;  // x = 2.0
    // Its descriptor: kind 2, writer and reader version 4, actions 3, 3, 4, three empty messages.
    std::vector<std::uint8_t> descriptor;
    for (int v : {2, 4, 4, 3, 3, 4, 0, 0, 0, 0, 0, 0}) u16(descriptor, v);
    // The twelve 16-bit values fill 24 bytes; resizing to 28 appends four zero bytes.
    descriptor.resize(28, 0);
    // Returned as (code, payload) records in this order. Documents keep tool sections verbatim, so
    // ExpectSameDocument compares tools byte for byte.
    return {{902, descriptor}, {1002, begin}, {1100, {'T', 'o', 'o', 'l', 0, 0}}, {2000, header}, {2201, state}, {2007, {}},
            {1204, {1, 0, 0, 0, 1, 0, 0, 0}}, {9007, {'G', 'o', 0, 0}}, {1003, {}}};
  }

  // Makes the page the current sketch, then fills it in this order: options, view, label
  // sequences, name, objects, decoration and selection, recomputation, and finally the measurement
  // texts. Each step consumes draws, so reordering changes every document a seed gives.
  void FillPage(Sketch& sketch) {
    SetCurrentSketch(&sketch);
    OptionsBlock& o = sketch.options;
    o.labelMeasured = Between(0, 1);
    o.labelNewPoints = Between(0, 1);
    o.paletteWhenEditing = Between(0, 1);
    for (Colour& c : o.colours) c = Rgb(Between(0, 255), Between(0, 255), Between(0, 255));
    o.traceFading = Between(0, 16);
    o.recolourExisting = Between(0, 1);
    o.distancePrecision = Between(0, 5);
    o.anglePrecision = Between(0, 5);
    o.otherPrecision = Between(0, 5);
    o.distanceUnit = Between(0, 2);
    o.angleUnit = Between(0, 2);
    // Only left and top are random, and only those two are compared after reopening.
    sketch.visibleArea = {static_cast<std::int16_t>(Between(-300, 300)), static_cast<std::int16_t>(Between(-300, 300)), 0, 0};
    // These three values are drawn only for the normal format. In handheld documents they keep
    // their defaults, which the comparison still expects to match.
    if (!handheldOnly_) {
      sketch.displaySetting = static_cast<std::uint16_t>(Between(0, 0xFFFF));
      sketch.displayFlag = Chance(2);
      sketch.sketchValue = static_cast<std::int16_t>(-Between(0, 1000));
    }
    // Each sequence gets a position of 0..512, a subscript of 0..32768 and a provisional number of
    // 1. The comparison expects the number to come back as 1, so starting at 1 lets the original
    // compare equal.
    for (LabelSequence& sequence : sketch.labelSequences) sequence = {Between(0, 512), Between(0, 32768), 1};
    // About half the pages get a name "Page N" with N in 1..99; the rest keep none, which hasName
    // checks.
    if (Chance(2)) {
      const std::string title = "Page " + std::to_string(Between(1, 99));
      SetPageName(sketch, &title);
    }
    // 4..40 attempts. Some choices build nothing, such as equal picked points or an empty
    // candidate list, so a page may hold fewer objects.
    const int count = Between(4, 40);
    for (int i = 0; i < count; ++i) AddObject(sketch);
    // Decoration runs only once every object exists. About one object in four joins the selection,
    // whose order the comparison checks by position.
    for (SketchObject* object : sketch.Objects()) {
      Decorate(*object);
      if (Chance(4)) Select(sketch, *object);
    }
    // Recomputes after decoration so every constructed payload follows from its parents.
    // ExpectSameObject compares those payloads whole against the ones the reopened document
    // computes.
    RecomputeAll(sketch, false);
    // A measurement's name mode was changed behind its back: its text is made again, as the
    // command that changes the mode does (a name made from its own label gives it one).
    for (SketchObject* object : sketch.Objects())
      if (MeasurementIf(object->payload) != nullptr) RebuildMeasurementText(sketch, *object);
  }

  // Collects the objects KindIs accepts for kind, in sketch order. The result is empty when there
  // are none.
  std::vector<SketchObject*> OfKind(const Sketch& sketch, Kind kind) {
    std::vector<SketchObject*> found;
    for (SketchObject* object : sketch.Objects())
      if (KindIs(object->kind, kind)) found.push_back(object);
    return found;
  }
  // Uniform pick by modulo; returns nullptr for an empty list. Callers check for null wherever the
  // list may be empty.
  SketchObject* Pick(const std::vector<SketchObject*>& from) {
    return from.empty() ? nullptr : from[random_() % from.size()];
  }

  // Builds with duplicate search turned off, so repeating a construction still adds an object. A
  // non-ok result is recorded as a test failure, but outcome.object is returned regardless.
  SketchObject* Make(Sketch& sketch, Construction construction, std::vector<SketchObject*> parents,
                     std::vector<std::uint32_t> data = {}) {
    ConstructRequest request;
    request.construction = construction;
    request.parents = std::move(parents);
    request.data = std::move(data);
    request.findDuplicate = false;
    ConstructOutcome outcome = Construct(sketch, std::move(request));
    EXPECT_EQ(outcome.result, kOk);
    return outcome.object;
  }

  // A free object of any class with a state record.
  void MakeFree(Sketch& sketch, ObjectClass objectClass, Kind kind) {
    // Allocates an object of the class, fills its defining values from Coordinate(), marks it
    // existing and inserts it. The default branch serves the arc classes, kArc and kArcInterior.
    ObjectTemplate t;
    t.kind = kind;
    ObjectPtr object = AllocateObject(objectClass, t);
    object->kind = kind;
    switch (objectClass) {
      case ObjectClass::kPoint: object->point() = {Coordinate(), Coordinate()}; break;
      case ObjectClass::kStraight: {
        StraightPayload& s = object->straight();
        s.x1 = Coordinate(), s.y1 = Coordinate(), s.x2 = Coordinate(), s.y2 = Coordinate();
        break;
      }
      case ObjectClass::kCircle:
      // The radius goes through abs, so it is never negative (0..524).
      case ObjectClass::kCircleInterior: object->circle() = {Coordinate(), Coordinate(), std::abs(Coordinate())}; break;
      case ObjectClass::kPolygonInterior:
        // 3..7 vertices.
        for (int v = Between(3, 7); v > 0; --v) object->polygon().vertices.push_back({Coordinate(), Coordinate()});
        break;
      default: {
        ArcPayload& a = object->arc();
        a.cx = Coordinate(), a.cy = Coordinate(), a.radius = std::abs(Coordinate());
        // Angles are Coordinate()/100, about -5.0..5.24; orientation is -1, 0 or 1.
        a.startAngle = Coordinate() / 100, a.endAngle = Coordinate() / 100, a.orientation = Between(-1, 1);
        break;
      }
    }
    // exists is set before insertion because ExpectSameObject compares it.
    object->exists = 1;
    InsertObject(sketch, std::move(object));
  }

  // Candidate lists are taken before the choice. Choice 0, a free point, is forced until three
  // points exist, so cases that pick points always find one. The range is 0..11 for handheld and
  // 0..19 otherwise; 19 reaches the default branch.
  void AddObject(Sketch& sketch) {
    const std::vector<SketchObject*> points = OfKind(sketch, Kind::kPoint);
    const std::vector<SketchObject*> segments = OfKind(sketch, Kind::kSegment);
    const std::vector<SketchObject*> straights = OfKind(sketch, Kind::kStraightObject);
    const std::vector<SketchObject*> circles = OfKind(sketch, Kind::kCircle);
    // The handheld format keeps no units or precisions, which a measurement's value and text follow.
    const int choice = points.size() < 3 ? 0 : Between(0, handheldOnly_ ? 11 : 19);
    switch (choice) {
      case 0:
      // One free point in three gets kind kPointOnPath while keeping the point class and free
      // construction.
      case 1: MakeFree(sketch, ObjectClass::kPoint, Chance(3) ? Kind::kPointOnPath : Kind::kPoint); return;
      case 2:
      case 3:
      case 4: {
        // Both picks may land on the same point, in which case nothing is built.
        SketchObject* a = Pick(points);
        SketchObject* b = Pick(points);
        if (a != b) Make(sketch, Chance(2) ? C::kSegment : (Chance(2) ? C::kLine : C::kRay), {a, b});
        return;
      }
      case 5:
        if (!segments.empty()) Make(sketch, C::kMidpoint, {Pick(segments)});
        return;
      case 6: {
        SketchObject* a = Pick(points);
        SketchObject* b = Pick(points);
        if (a != b) Make(sketch, C::kCircleByCentreAndPoint, {a, b});
        return;
      }
      case 7:
        if (!circles.empty()) Make(sketch, C::kCircleInterior, {Pick(circles)});
        return;
      case 8: {
        // straights is empty until a segment, line or ray exists, hence the null checks.
        SketchObject* a = Pick(straights);
        SketchObject* b = Pick(straights);
        if (a && b && a != b) Make(sketch, C::kIntersectStraights, {a, b});
        return;
      }
      case 9: {
        // 3..5 picks with repeats skipped. Fewer than three distinct corners builds nothing.
        std::vector<SketchObject*> corners;
        for (int i = Between(3, 5); i > 0; --i) {
          SketchObject* p = Pick(points);
          if (std::find(corners.begin(), corners.end(), p) == corners.end()) corners.push_back(p);
        }
        if (corners.size() >= 3) Make(sketch, C::kPolygonInterior, corners);
        return;
      }
      case 10: MakeFree(sketch, ObjectClass::kCircle, Kind::kCircle); return;
      case 11: {
        // A translation by fixed values: its data are the horizontal and vertical distances,
        // each as pixels, value as typed, unit and a reserved word.
        std::vector<std::uint32_t> data;
        for (int axis = 0; axis < 2; ++axis) {
          // Pixels are rounded to whole numbers. The typed value follows the page unit: unit 0
          // keeps pixels, unit 1 divides by 96 × 0.3937… ≈ 37.8, and unit 2 divides by 96. For
          // example, 96 pixels type as 2.54 under unit 1 and as 1 under unit 2.
          const double pixels = std::round(Coordinate());
          const double typed = sketch.options.distanceUnit == 0 ? pixels
                               : sketch.options.distanceUnit == 1
                                   ? pixels / (96 * 0.39370078740157477)
                                   : pixels / 96;
          // Per axis: two words for pixels, two for typed, then unit and 0. That is six words per
          // axis and twelve in all.
          AppendDouble(data, pixels);
          AppendDouble(data, typed);
          data.push_back(static_cast<std::uint32_t>(sketch.options.distanceUnit));
          data.push_back(0);
        }
        // points holds at least three objects here, because choice 0 is forced below three.
        Make(sketch, C::kTranslateRectangular, {Pick(points)}, data);
        return;
      }
      case 12: MakeFree(sketch, ObjectClass::kPolygonInterior, Chance(2) ? Kind::kPolygonInterior : Kind::kTriangle); return;
      case 13: MakeFree(sketch, ObjectClass::kArc, Kind::kArc); return;
      case 14: MakeFree(sketch, ObjectClass::kArcInterior, Chance(2) ? Kind::kArcSector : Kind::kArcSegment); return;
      // Kind kNone is set here, and Decorate replaces it according to the class.
      case 15: MakeFree(sketch, Chance(2) ? ObjectClass::kStraight : ObjectClass::kCircleInterior, Kind::kNone); return;
      case 16:
        if (!segments.empty()) {
          // The parameter, about -0.5..0.524, is stored as DoubleToWords words, so values outside
          // 0..1 are included.
          const auto t = DoubleToWords(Coordinate() / 1000);
          Make(sketch, C::kPointOnPath, {Pick(segments)}, {t.begin(), t.end()});
        }
        return;
      case 17: {
        SketchObject* a = Pick(points);
        SketchObject* b = Pick(points);
        SketchObject* c = Pick(points);
        // An arc needs three distinct points.
        if (a != b && b != c && a != c) Make(sketch, C::kArcByCentre, {a, b, c});
        return;
      }
      case 18: {
        SketchObject* a = Pick(points);
        SketchObject* b = Pick(points);
        SketchObject* c = Pick(points);
        // A distance is tried even when a equals b; an angle needs three distinct points.
        if (Chance(2)) Make(sketch, C::kMeasureDistance, {a, b});
        else if (a != b && b != c && a != c) Make(sketch, C::kMeasureAngle, {a, b, c});
        return;
      }
      default: {
        // Half the time a segment measurement when segments exist; otherwise a circle measurement
        // when circles exist; with neither, nothing is built.
        if (!segments.empty() && Chance(2)) Make(sketch, Chance(2) ? C::kMeasureLength : C::kMeasureGeometricSlope, {Pick(segments)});
        else if (!circles.empty()) Make(sketch, Chance(2) ? C::kMeasureArea : C::kMeasureRadius, {Pick(circles)});
        return;
      }
    }
  }

  // Resolves kNone first. A straight becomes a line or a ray; the only other class MakeFree gives
  // kNone is the circle interior.
  void Decorate(SketchObject& object) {
    if (object.kind == Kind::kNone) {
      object.kind = object.objectClass == ObjectClass::kStraight ? (Chance(2) ? Kind::kLine : Kind::kRay) : Kind::kCircleInterior;
    }
    object.visibility = Between(0, 4);
    object.lineStyle = Between(0, 2);
    object.colour = Rgb(Between(0, 255), Between(0, 255), Between(0, 255));
    object.traced = Between(0, 1);
    object.attributes = static_cast<std::uint8_t>(Between(0, 255));
    object.selectable = Between(0, 1);
    object.persistent = Between(0, 1);
    // Measurements get precision 0..5 and name mode 0..3. Only mode 2 gets a parsed custom name
    // such as <T'n42'>; the other modes get an empty tree. FillPage rebuilds the text afterwards.
    if (MeasurementPayload* measurement = MeasurementIf(object.payload)) {
      measurement->precision = Between(0, 5);
      const int mode = Between(0, 3);
      MfsTree custom;
      if (mode == 2) custom = MfsParse("<T'n" + std::to_string(Between(0, 99)) + "'>").tree;
      measurement->nameMode = mode;
      measurement->customName = std::move(custom);
    }
    // Each style field below kLevel gets 0..3; the font is then drawn on its own as 0..4.
    for (int field = 0; field < MfsStyle::kLevel; ++field) object.textStyle[field] = static_cast<std::int16_t>(Between(0, 3));
    object.textStyle[MfsStyle::kFont] = static_cast<std::int16_t>(Between(0, 4));
    // About half the objects get a label block.
    if (Chance(2)) {
      LabelBlock& label = object.label;
      label.source = Between(0, 8);
      // A provisional or derived label is made from the sketch when first asked for; one stored
      // with an empty text would be a state no sketch reaches.
      if (label.source == 1 || label.source == 2) label.source = 0;
      // Documents keep label texts of sources above 2 only; the others are made again when needed.
      const std::vector<std::uint8_t> text = Bytes(label.source > 2 ? Between(0, 12) : 0);
      label.text.assign(text.begin(), text.end());
      label.shown = Between(0, 1);
      // The remaining label fields are random and are compared only when the source is above 2.
      label.setting = static_cast<std::uint16_t>(Between(0, 0xFFFF));
      label.offsetX = static_cast<std::int16_t>(Between(-100, 100));
      label.offsetY = static_cast<std::int16_t>(Between(-100, 100));
      label.anchor = Coordinate();
    }
  }

  // The single source of every random choice in the builder.
  std::mt19937 random_;
  // Set by Build before any page is filled.
  bool handheldOnly_ = false;
};

// Position of an object in sketch order. An absent object returns the all-ones size_t. Objects of
// two documents are compared by position, since their pointers differ.
std::size_t IndexOf(const Sketch& sketch, const SketchObject* wanted) {
  std::size_t i = 0;
  for (SketchObject* object : sketch.Objects()) {
    if (object == wanted) return i;
    ++i;
  }
  return ~std::size_t{0};
}

// Maps each object to its position, keeping list order.
std::vector<std::size_t> Indices(const Sketch& sketch, const std::vector<SketchObject*>& objects) {
  std::vector<std::size_t> indices;
  for (SketchObject* object : objects) indices.push_back(IndexOf(sketch, object));
  return indices;
}

// The state a document keeps of a free object's payload: its defining values.
void ExpectSameState(const SketchObject& a, const SketchObject& b) {
  // Compares the defining values chosen by the class's shape. Other shapes compare nothing.
  switch (ClassInfo(a.objectClass).shape) {
    case kShapePoint: EXPECT_EQ(a.point(), b.point()); break;
    case kShapeStraight:
      EXPECT_EQ(a.straight().x1, b.straight().x1);
      EXPECT_EQ(a.straight().y1, b.straight().y1);
      EXPECT_EQ(a.straight().x2, b.straight().x2);
      EXPECT_EQ(a.straight().y2, b.straight().y2);
      break;
    case kShapeCircle:
      EXPECT_EQ(a.circle().cx, b.circle().cx);
      EXPECT_EQ(a.circle().cy, b.circle().cy);
      EXPECT_EQ(a.circle().radius, b.circle().radius);
      break;
    case kShapePolygon: EXPECT_EQ(a.polygon().vertices, b.polygon().vertices); break;
    case kShapeArc:
      EXPECT_EQ(a.arc().cx, b.arc().cx);
      EXPECT_EQ(a.arc().radius, b.arc().radius);
      EXPECT_EQ(a.arc().startAngle, b.arc().startAngle);
      EXPECT_EQ(a.arc().endAngle, b.arc().endAngle);
      EXPECT_EQ(a.arc().orientation, b.arc().orientation);
      break;
    default: break;
  }
}

// All true for the normal format. The handheld test passes all false.
struct CompareOptions {
  bool colours = true;
  bool styles = true;
  bool allLabelSequences = true;  // the handheld format keeps those of classes 0..11 and the general one
};

void ExpectSameObject(const Sketch& sa, const SketchObject& a, const Sketch& sb, const SketchObject& b,
                      CompareOptions options) {
  // Compares the fields both formats keep. Labels are compared only above source 2, links by
  // position, construction data word for word, free objects by state and constructed objects by
  // the whole payload.
  EXPECT_EQ(a.construction, b.construction);
  EXPECT_EQ(a.objectClass, b.objectClass);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.visibility, b.visibility);
  EXPECT_EQ(a.lineStyle, b.lineStyle);
  EXPECT_EQ(a.traced, b.traced);
  EXPECT_EQ(a.attributes, b.attributes);
  EXPECT_EQ(a.selectable, b.selectable);
  EXPECT_EQ(a.persistent, b.persistent);
  EXPECT_EQ(a.exists, b.exists);
  if (options.colours) {
    EXPECT_EQ(a.colour, b.colour);
  }
  if (options.styles) {
    for (int field = 0; field < MfsStyle::kLevel; ++field) EXPECT_EQ(a.textStyle[field], b.textStyle[field]) << field;
  }
  // Labels below source 3 are not kept: they are made again when a text names the object.
  EXPECT_EQ(a.label.source > 2 ? a.label.source : 0, b.label.source > 2 ? b.label.source : 0);
  if (a.label.source > 2) {
    EXPECT_EQ(a.label.text, b.label.text);
    EXPECT_EQ(a.label.shown, b.label.shown);
    EXPECT_EQ(a.label.setting, b.label.setting);
    EXPECT_EQ(a.label.offsetX, b.label.offsetX);
    EXPECT_EQ(a.label.offsetY, b.label.offsetY);
    EXPECT_EQ(a.label.anchor, b.label.anchor);
  }
  EXPECT_EQ(Indices(sa, std::vector<SketchObject*>(a.parents.begin(), a.parents.end())),
            Indices(sb, std::vector<SketchObject*>(b.parents.begin(), b.parents.end())));
  EXPECT_EQ(Indices(sa, std::vector<SketchObject*>(a.children.begin(), a.children.end())),
            Indices(sb, std::vector<SketchObject*>(b.children.begin(), b.children.end())));
  // Four-iterator std::equal also fails when the lengths differ.
  EXPECT_TRUE(std::equal(a.constructionData.begin(), a.constructionData.end(), b.constructionData.begin(),
                         b.constructionData.end()));
  if (a.construction == Construction::kFree) {
    ExpectSameState(a, b);
  } else {
    EXPECT_EQ(a.payload, b.payload);  // both recomputed from the same parents
  }
}

// Page count is asserted first; on a mismatch the function returns, so the loop never indexes past
// the shorter list.
void ExpectSameDocument(const Document& a, const Document& b, CompareOptions options = {}) {
  ASSERT_EQ(a.pages.size(), b.pages.size());
  EXPECT_EQ(a.shownPage, b.shownPage);
  EXPECT_EQ(a.attribute, b.attribute);
  EXPECT_EQ(a.windowWidth, b.windowWidth);
  EXPECT_EQ(a.windowHeight, b.windowHeight);
  EXPECT_EQ(a.tools, b.tools);
  EXPECT_EQ(a.menuBlocks, b.menuBlocks);
  for (std::size_t p = 0; p < a.pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const Sketch& sa = *a.pages[p];
    const Sketch& sb = *b.pages[p];
    EXPECT_EQ(sa.hasName, sb.hasName);
    EXPECT_EQ(sa.name, sb.name);
    // Units are compared in every format; the rest of the options only when colours are compared.
    EXPECT_EQ(sa.options.distanceUnit, sb.options.distanceUnit);
    EXPECT_EQ(sa.options.angleUnit, sb.options.angleUnit);
    if (options.colours) {
      EXPECT_EQ(sa.options, sb.options);
    }
    EXPECT_EQ(sa.visibleArea.left, sb.visibleArea.left);
    EXPECT_EQ(sa.visibleArea.top, sb.visibleArea.top);
    EXPECT_EQ(sa.displaySetting, sb.displaySetting);
    EXPECT_EQ(sa.displayFlag, sb.displayFlag);
    EXPECT_EQ(sa.sketchValue, sb.sketchValue);
    for (int sequence = 0; sequence < kLabelSequenceCount; ++sequence) {
      // With allLabelSequences off, sequences above 11 are skipped except the general one.
      if (!options.allLabelSequences && sequence > 11 && sequence != kGeneralLabelSequence) continue;
      // Documents keep the letter position and the subscript counter; provisional numbers start
      // again at 1.
      const LabelSequence& a = sa.labelSequences[static_cast<std::size_t>(sequence)];
      const LabelSequence& b = sb.labelSequences[static_cast<std::size_t>(sequence)];
      // Example: an original {5, 2, 7} is expected back as {5, 2, 1}.
      EXPECT_EQ((LabelSequence{a.position, a.subscript, 1}), b) << "label sequence " << sequence;
    }
    EXPECT_EQ(Indices(sa, SelectionArray(sa)), Indices(sb, SelectionArray(sb)));
    // Walks both object lists in step. ASSERT_NE stops the walk if the reopened page runs out
    // first, and the null check afterwards rejects extra objects.
    SketchObject* ob = sb.firstObject;
    std::size_t index = 0;
    for (SketchObject* oa : sa.Objects()) {
      SCOPED_TRACE("object " + std::to_string(++index));
      ASSERT_NE(ob, nullptr);
      ExpectSameObject(sa, *oa, sb, *ob, options);
      ob = ob->nextInSketch;
    }
    EXPECT_EQ(ob, nullptr);
  }
}

// Checks the save result and returns the whole file, so a second save can be compared byte for
// byte.
std::vector<std::uint8_t> SaveToBytes(Document& document, const std::string& path, bool handheld, Result expected = kOk) {
  EXPECT_EQ(SaveDocumentFile(document, path, handheld), expected);
  return ReadFileBytes(path);
}

// Opens with empty options. A result other than expected is only recorded, and the document is
// returned either way, possibly null.
std::unique_ptr<Document> Open(const std::string& path, Result expected = kOk) {
  OpenedDocument opened;
  EXPECT_EQ(OpenDocumentFile(path, {}, opened), expected);
  return std::move(opened.document);
}

// Thirty seeds: save, reopen, compare, then save again and require identical bytes. Each seed then
// writes and reads a memory image as well.
TEST(DocumentRoundTrip, RandomSketchesSurviveSaveOpenSave) {
  TempFolder folder;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::unique_ptr<Document> original = RandomDocumentBuilder(seed).Build();
    const std::string first = folder.Path("first.zyl");
    const std::vector<std::uint8_t> saved = SaveToBytes(*original, first, false);
    std::unique_ptr<Document> reopened = Open(first);
    ASSERT_NE(reopened, nullptr);
    // A normal-format file does not reopen as a copy.
    EXPECT_FALSE(reopened->isCopy);
    ExpectSameDocument(*original, *reopened);
    EXPECT_EQ(SaveToBytes(*reopened, folder.Path("second.zyl"), false), saved);

    // A memory image (the clipboard's and embedding's form) has no pad bytes and reads the same.
    StreamHandle memory = 0;
    // The memory stream is written, closed, and its data taken, then reopened over those bytes for
    // reading and disposed. StreamOpenCount at the end checks that no stream is left open.
    ASSERT_EQ(StreamOpenMemory(0, memory), kOk);
    ASSERT_EQ(DocumentWrite(memory, *original, false), kOk);
    ASSERT_EQ(StreamClose(memory), kOk);
    std::uint32_t size = 0;
    std::vector<std::uint8_t> image = StreamTakeData(memory, size);
    // The memory image may equal the file in size but never exceed it.
    EXPECT_LE(image.size(), saved.size());
    ASSERT_EQ(StreamOpenMemoryOver(std::move(image), memory), kOk);
    Document fromMemory;
    bool copy = false;
    std::string message;
    EXPECT_EQ(DocumentRead(memory, fromMemory, copy, message), kOk);
    StreamDispose(memory);
    ExpectSameDocument(*original, fromMemory);
  }
  EXPECT_EQ(StreamOpenCount(), 0);
}

// Ten handheld documents. Saving reports kNoticeHandheldLoss and opening reports
// kNoticeOlderWriter, and the reopened document is a copy. Its second save must give the first
// save's bytes, so the loss happens once.
TEST(DocumentRoundTrip, TheHandheldFormatKeepsWhatItCanHold) {
  TempFolder folder;
  for (std::uint32_t seed = 100; seed < 110; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::unique_ptr<Document> original = RandomDocumentBuilder(seed).Build(true);
    const std::string first = folder.Path("first.zy4");
    const std::vector<std::uint8_t> saved = SaveToBytes(*original, first, true, kNoticeHandheldLoss);
    std::unique_ptr<Document> reopened = Open(first, kNoticeOlderWriter);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->isCopy);
    EXPECT_TRUE(reopened->davuvizozu);
    // Colours and the options block are not part of this format, nor are full text styles.
    ExpectSameDocument(*original, *reopened, {false, false, false});
    EXPECT_EQ(SaveToBytes(*reopened, folder.Path("second.zy4"), true, kNoticeHandheldLoss), saved);
  }
}

// One page of at least 20 measurements, in inches and radians, saved, reopened and saved again.
TEST(DocumentRoundTrip, MeasurementsSurviveSaveOpenSave) {
  TempFolder folder;
  auto original = std::make_unique<Document>();
  original->pages.push_back(CreateSketch(original.get()));
  Sketch& page = *original->pages.front();
  SetCurrentSketch(&page);
  page.options.distanceUnit = kUnitInches;
  page.options.angleUnit = kUnitRadians;
  const std::vector<SketchObject*> measurements = test::BuildMeasurementSketch(page);
  ASSERT_GE(measurements.size(), 20u);
  const std::string first = folder.Path("measured.zyl");
  const std::vector<std::uint8_t> saved = SaveToBytes(*original, first, false);
  std::unique_ptr<Document> reopened = Open(first);
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(reopened->isCopy);
  // Values, precisions, name modes, custom names and the texts built from them all come back.
  ExpectSameDocument(*original, *reopened);
  const Sketch& back = *reopened->pages.front();
  std::size_t positions = 0;
  for (const SketchObject* object : back.Objects()) {
    if (object->objectClass != ObjectClass::kMeasurement) continue;
    // Reopened measurements are matched with the originals by their order; at() throws if the
    // reopened page holds more.
    const SketchObject* was = measurements.at(positions++);
    EXPECT_EQ(object->bounds.left, was->bounds.left);
    EXPECT_EQ(object->bounds.top, was->bounds.top);
  }
  EXPECT_EQ(positions, measurements.size());
  EXPECT_EQ(SaveToBytes(*reopened, folder.Path("again.zyl"), false), saved);
  SetCurrentSketch(nullptr);
}

// Coordinates (rectangular and polar) and the equations of a line and a circle are texts whose
// numbers come from their system: they come back with the same text, and rewrite to the same bytes.
TEST(DocumentRoundTrip, CoordinatesAndEquationsSurviveSaveOpenSave) {
  TempFolder folder;
  auto original = std::make_unique<Document>();
  original->pages.push_back(CreateSketch(original.get()));
  Sketch& page = *original->pages.front();
  SetCurrentSketch(&page);
  SketchObject* A = test::LabelledPoint(page, 300, 180, "A");
  SketchObject* B = test::LabelledPoint(page, 420, 260, "B");
  SketchObject* line = test::Built(page, Construction::kLine, {A, B});
  SketchObject* circle = test::Built(page, Construction::kCircleByCentreAndPoint, {A, B});
  // The last result of each system definition is passed to RunMeasure as the system to measure in.
  const BatchOutcome square = DefineCoordinateSystem(page, SystemForm::kNew, {});
  ASSERT_EQ(square.result, kOk);
  std::vector<SketchObject*> texts;
  for (const auto& [command, selection] : std::vector<std::pair<MeasureCommand, std::vector<SketchObject*>>>{
           {MeasureCommand::kCoordinates, {A, B}}, {MeasureCommand::kEquation, {line, circle}}}) {
    const BatchOutcome made = RunMeasure(page, command, selection, square.results.back());
    ASSERT_EQ(made.result, kOk);
    texts.insert(texts.end(), made.results.begin(), made.results.end());
  }
  const BatchOutcome polar = DefineCoordinateSystem(page, SystemForm::kOrigin, std::vector<SketchObject*>{B}, 0);
  ASSERT_EQ(polar.result, kOk);
  const BatchOutcome polarMade = RunMeasure(page, MeasureCommand::kCoordinates, std::vector<SketchObject*>{A}, polar.results.back());
  ASSERT_EQ(polarMade.result, kOk);
  texts.insert(texts.end(), polarMade.results.begin(), polarMade.results.end());
  ASSERT_EQ(texts.size(), 5u);

  const std::string first = folder.Path("analytic.zyl");
  const std::vector<std::uint8_t> saved = SaveToBytes(*original, first, false);
  std::unique_ptr<Document> reopened = Open(first);
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(reopened->isCopy);
  std::vector<std::string> before, after;
  for (SketchObject* t : texts) before.push_back(MfsPlainTextString(TextTreeOf(*t)));
  for (SketchObject* o : reopened->pages.front()->Objects()) {
    if (o->objectClass == ObjectClass::kText) after.push_back(MfsPlainTextString(TextTreeOf(*o)));
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(SaveToBytes(*reopened, folder.Path("again.zyl"), false), saved);
  SetCurrentSketch(nullptr);
}

// Precision 9 is written and read back as 5. The byte six from the end is set to 7 as a name mode
// and reads back as 3, with the custom name dropped. Records cut to 0, 10 or size-1 bytes must
// fail to read.
TEST(DocumentRoundTrip, MeasurementRecordsReadBackClampedAndDamagedOnes) {
  auto document = std::make_unique<Document>();
  document->pages.push_back(CreateSketch(document.get()));
  Sketch& page = *document->pages.front();
  SetCurrentSketch(&page);
  SketchObject* m = test::BuildMeasurementSketch(page).front();
  MeasurementPayload& payload = *MeasurementIf(m->payload);
  payload.precision = 9;
  payload.nameMode = 2;
  payload.customName = MfsParse("<T'q'>").tree;
  SectionFormat format;
  std::vector<std::uint8_t> bytes;
  // The same function writes or reads depending on the direction of the Transfer; the write
  // appends to bytes.
  Transfer write = Transfer::Write(bytes);
  ASSERT_EQ(TransferMeasurementRecord(*m, write, format), kOk);
  // A later writer's larger name modes read as "the object's label".
  bytes[bytes.size() - 6] = 7;
  Transfer read = Transfer::Read(bytes);
  ASSERT_EQ(TransferMeasurementRecord(*m, read, format), kOk);
  EXPECT_EQ(payload.precision, 5);
  EXPECT_EQ(payload.nameMode, 3);
  EXPECT_FALSE(payload.customName);
  // Cut short: damaged.
  for (std::size_t keep : {std::size_t{0}, std::size_t{10}, bytes.size() - 1}) {
    SCOPED_TRACE(keep);
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
    Transfer t = Transfer::Read(cut);
    EXPECT_NE(TransferMeasurementRecord(*m, t, format), kOk);
  }
  SetCurrentSketch(nullptr);
}

// Three free points come from default requests, at (0,0), (10,20) and (20,80). An arc is built on
// them, a sector on the arc, and a segment on the first two points. The handheld format drops the
// arc and the sector, leaving three free points and the segment.
TEST(DocumentRoundTrip, ObjectsTheHandheldFormatCannotHoldAreLeftOut) {
  auto document = std::make_unique<Document>();
  document->pages.push_back(CreateSketch(document.get()));
  Sketch& sketch = *document->pages[0];
  std::vector<SketchObject*> points;
  for (int i = 0; i < 3; ++i) {
    ConstructRequest request;
    ConstructOutcome made = Construct(sketch, std::move(request));
    made.object->point() = {10.0 * i, 20.0 * i * i};
    points.push_back(made.object);
  }
  auto make = [&](Construction construction, std::vector<SketchObject*> parents) {
    ConstructRequest request;
    request.construction = construction;
    request.parents = std::move(parents);
    return Construct(sketch, std::move(request)).object;
  };
  SketchObject* arc = make(C::kArcByCentre, points);       // arcs have no code in this format
  SketchObject* sector = make(C::kArcSector, {arc});     // and neither has what is built on them
  make(C::kSegment, {points[0], points[1]});
  ASSERT_NE(sector, nullptr);
  RecomputeAll(sketch, false);
  document->menuBlocks.push_back({1, 2, 3});

  TempFolder folder;
  const std::string path = folder.Path("small.zy4");
  // Notice 12 (the menu block is lost) outranks 10 (objects left out) and 8.
  EXPECT_EQ(SaveDocumentFile(*document, path, true), kNoticeComponentsDropped);
  document->menuBlocks.clear();
  EXPECT_EQ(SaveDocumentFile(*document, path, true), kNoticeObjectsDropped);
  std::unique_ptr<Document> reopened = Open(path, kNoticeOlderWriter);
  ASSERT_NE(reopened, nullptr);
  std::vector<Construction> constructions;
  for (SketchObject* object : reopened->pages[0]->Objects()) constructions.push_back(object->construction);
  EXPECT_EQ(constructions, (std::vector<Construction>{C::kFree, C::kFree, C::kFree, C::kSegment}));
  EXPECT_TRUE(reopened->menuBlocks.empty());

  // The normal format keeps them all.
  const std::string normal = folder.Path("small.zyl");
  // The same document in the normal format reopens equal, arc and sector included.
  EXPECT_EQ(SaveDocumentFile(*document, normal, false), kOk);
  std::unique_ptr<Document> whole = Open(normal);
  ASSERT_NE(whole, nullptr);
  ExpectSameDocument(*document, *whole);
}

// For each angle unit: the words are -sin, cos and the typed angle (six words), then unit and 0
// (words 6 and 7), then pixels and pixels/ppi (words 8..11), then 2 and 0, fourteen in all. The
// compact form is 24 bytes; the double at offset 16 is 240 × 96 / 120 = 192. Doubles rebuilt at
// words 0, 2, 4, 8 and 10 must match within 1e-12.
TEST(DocumentRoundTrip, CompactTransformationDataRebuildTheWholeValues) {
  const double ppi = 120;
  OptionsBlock units;
  for (int angleUnit : {0, 1}) {
    units.angleUnit = angleUnit;
    units.distanceUnit = 2;
    // A rotation with a translation: angle (-sin, cos, typed, unit, 0) and distance (pixels,
    // typed, unit, 0).
    const double theta = 2.5;
    // With unit 1 the typed angle is 2.5 × 180 / π ≈ 143.24.
    const double typedAngle = angleUnit == 0 ? theta : theta * 180 / std::numbers::pi;
    const double pixels = 240;
    std::vector<std::uint32_t> words;
    auto push = [&](double v) { AppendDouble(words, v); };
    push(-std::sin(theta));
    push(std::cos(theta));
    push(typedAngle);
    words.insert(words.end(), {static_cast<std::uint32_t>(angleUnit), 0});
    push(pixels);
    push(pixels / ppi);
    words.insert(words.end(), {2, 0});
    std::vector<std::uint8_t> compact;
    ASSERT_TRUE(CompactFromWords(C::kTranslatePolar, words, ppi, compact));
    EXPECT_EQ(compact.size(), 24u);
    double stored;
    std::memcpy(&stored, compact.data() + 16, 8);
    EXPECT_DOUBLE_EQ(stored, pixels * 96 / ppi);  // pixels at 96 per inch
    std::vector<std::uint32_t> rebuilt;
    ASSERT_TRUE(WordsFromCompact(C::kTranslatePolar, compact, units, ppi, rebuilt));
    ASSERT_EQ(rebuilt.size(), words.size());
    for (std::size_t at : {std::size_t{0}, std::size_t{2}, std::size_t{4}, std::size_t{8}, std::size_t{10}}) {
      EXPECT_NEAR(WordsDouble(rebuilt, at), WordsDouble(words, at), 1e-12) << "word " << at;
    }
    EXPECT_EQ(rebuilt[6], static_cast<std::uint32_t>(angleUnit));
  }
  // The vertical distance of a vertical translation is negated in the compact form.
  std::vector<std::uint32_t> vertical(6, 0);
  const double down = 50;
  std::memcpy(vertical.data(), &down, 8);
  std::vector<std::uint8_t> compact;
  ASSERT_TRUE(CompactFromWords(C::kTranslateMarkedHorizontal, vertical, 96, compact));
  double stored;
  std::memcpy(&stored, compact.data(), 8);
  EXPECT_EQ(stored, -50);
  EXPECT_FALSE(CompactFromWords(C::kTranslateMarkedHorizontal, std::vector<std::uint32_t>(4), 96, compact)) << "data of another layout";
  std::vector<std::uint32_t> rebuilt;
  EXPECT_FALSE(WordsFromCompact(C::kTranslatePolar, std::vector<std::uint8_t>(8), units, 96, rebuilt));
}

// Every .zyl file in the examples and the document fuzz seeds is opened and rewritten, and must
// give its own bytes. count > 0 fails the test if neither folder holds a .zyl file.
TEST(DocumentRoundTrip, TheSampleDocumentsRewriteToTheSameBytes) {
  const std::filesystem::path source(PLINTHORA_SOURCE_DIR);
  TempFolder folder;
  int count = 0;
  // The examples, and the fuzzer's seed documents (measurements with every name mode among them).
  std::vector<std::filesystem::directory_entry> entries;
  for (const auto& folderName : {source / "examples", source / "fuzz" / "seeds" / "document"})
    for (const auto& entry : std::filesystem::directory_iterator(folderName)) entries.push_back(entry);
  for (const auto& entry : entries) {
    if (entry.path().extension() != ".zyl") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++count;
    std::unique_ptr<Document> document = Open(entry.path().string());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(SaveToBytes(*document, folder.Path("again.zyl"), false), ReadFileBytes(entry.path().string()));
  }
  EXPECT_GT(count, 0);
}

// The document from seed 7 is saved first. The document from seed 8 gets 5 × 4000 extra menu
// bytes, and the file size limit is set to the old file's size plus 100, so writing it fails part
// way.
TEST(DocumentSave, AFailedWriteLeavesTheOldFileWhole) {
  TempFolder folder;
  const std::string path = folder.Path("kept.zyl");
  std::unique_ptr<Document> small = RandomDocumentBuilder(7).Build();
  ASSERT_EQ(SaveDocumentFile(*small, path, false), kOk);
  const std::vector<std::uint8_t> before = ReadFileBytes(path);

  // A file size limit makes the writes fail part way, as a full disk does.
  std::unique_ptr<Document> large = RandomDocumentBuilder(8).Build();
  for (int i = 0; i < 5; ++i) large->menuBlocks.push_back(std::vector<std::uint8_t>(4000, 7));
  struct rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ is ignored so the oversized write returns an error instead of ending the process. The
  // limit and the handler are restored before the checks.
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = old;
  limited.rlim_cur = before.size() + 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Result result = SaveDocumentFile(*large, path, false);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previousHandler);
  EXPECT_TRUE(IsFailure(result)) << NumberOf(result);
  EXPECT_EQ(ReadFileBytes(path), before);
  // The save must fail, leave the old bytes, and leave the folder with one file.
  EXPECT_EQ(FilesIn(folder.path), 1u) << "the temporary file is gone";

  // A read-only document refuses the save and stays as it was.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // After chmod 0444 the save reports kErrLocked, and the file and folder stay unchanged.
  EXPECT_EQ(SaveDocumentFile(*large, path, false), kErrLocked);
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(FilesIn(folder.path), 1u);
  EXPECT_EQ(StreamOpenCount(), 0);
}

}  // namespace
}  // namespace plinthora

namespace plinthora {
namespace {

// A default request builds a free point. Visibility 9 and line style 5 are saved as 1 with
// kNoticeValueWrittenAsOne, and the document's path stays empty.
TEST(DocumentSave, StatesAndLineStylesOutOfRangeAreWrittenAsOne) {
  auto document = std::make_unique<Document>();
  document->pages.push_back(CreateSketch(document.get()));
  Sketch& sketch = *document->pages[0];
  ConstructRequest request;
  SketchObject* point = Construct(sketch, std::move(request)).object;
  point->visibility = 9;
  point->lineStyle = 5;
  TempFolder folder;
  const std::string path = folder.Path("odd.zyl");
  EXPECT_EQ(SaveDocumentFile(*document, path, false), kNoticeValueWrittenAsOne);
  EXPECT_TRUE(document->path.empty()) << "a save with a notice leaves the document unattached";
  std::unique_ptr<Document> reopened = Open(path);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->pages[0]->firstObject->visibility, 1);
  EXPECT_EQ(reopened->pages[0]->firstObject->lineStyle, 1);
}

}  // namespace
}  // namespace plinthora

namespace plinthora {
namespace {

// Writes a few small random documents (custom tools and menu blocks included) and the labelled
// document of the label tests into the folder named
// by PLINTHORA_SEED_DIR, as seeds for the document fuzzer. Run by hand with the options
// --gtest_also_run_disabled_tests --gtest_filter='*WriteFuzzSeeds'.
TEST(DocumentRoundTrip, DISABLED_WriteFuzzSeeds) {
  // Fails at once without PLINTHORA_SEED_DIR. Every third seed is handheld; results are ignored
  // because handheld saves report notices.
  const char* folder = std::getenv("PLINTHORA_SEED_DIR");
  ASSERT_NE(folder, nullptr);
  int written = 0;
  for (std::uint32_t seed = 1; seed < 200 && written < 6; ++seed) {
    const bool handheld = seed % 3 == 0;
    std::unique_ptr<Document> document = RandomDocumentBuilder(seed).Build(handheld);
    const std::string path = std::string(folder) + "/random-" + std::to_string(seed) + (handheld ? ".zy4" : ".zyl");
    (void)SaveDocumentFile(*document, path, handheld);
    // Files over 4000 bytes are removed and not counted, so at most six random seeds are kept. The
    // search stops at seed 199.
    if (std::filesystem::file_size(path) > 4000) {
      std::filesystem::remove(path);
      continue;
    }
    ++written;
  }
  // A page of every measurement, in both formats.
  auto measured = std::make_unique<Document>();
  measured->pages.push_back(CreateSketch(measured.get()));
  SetCurrentSketch(measured->pages.front().get());
  // The measurement page is built once and saved in both formats.
  test::BuildMeasurementSketch(*measured->pages.front());
  for (const bool handheld : {false, true})
    (void)SaveDocumentFile(*measured, std::string(folder) + "/measurements" + (handheld ? ".zy4" : ".zyl"), handheld);
  SetCurrentSketch(nullptr);
  // A page with labels of every kept source, label counters, captions and merged captions.
  for (const bool handheld : {false, true}) {
    // A fresh labelled document is built for each format.
    std::unique_ptr<Document> labelled = test::LabelledDocument();
    (void)SaveDocumentFile(*labelled, std::string(folder) + (handheld ? "/labels.zy4" : "/labels.zyl"), handheld);
  }
}

}  // namespace
}  // namespace plinthora
