#pragma once
// The per-class payloads of sketch objects. Coordinates are sketch coordinates (doubles, y
// growing downwards); screen values are 16-bit and clamped to -30000..30000.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/geometry_types.h"
#include "text/mfs_node.h"
#include "values/expression_form.h"

namespace plinthora {

struct PointPayload {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointPayload&, const PointPayload&) = default;
};

// Segments, rays, lines and axes. (x1, y1) and (x2, y2) are the two defining points; a screen
// point hits the object when the square of its cross product with (dx, dy), taken from the first
// point, is below lengthSquared16 (within 4 units).
struct StraightPayload {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double dx = 0, dy = 0;
  double slope = 0;           // dy / dx, meaningful only when dx != 0
  double lengthSquared16 = 0; // 16 (dx^2 + dy^2)
  std::array<ScreenPoint, 2> drawnEnds{};  // clipped to the square of +-20000
  // Axes only: pixels per unit (> 0 while the axis exists), the origin in sketch pixels, 1 for the
  // x axis and 0 for the y axis; then the tick layout derived from them (tick spacing in pixels,
  // marks and numbers every so many ticks).
  double unitLength = 0;
  double originX = 0, originY = 0;
  std::int32_t horizontal = 0;
  double tickSpacing = 0;
  std::int32_t markPeriod = 0, numberPeriod = 0;
  friend bool operator==(const StraightPayload&, const StraightPayload&) = default;
};

// Circles and circle interiors.
struct CirclePayload {
  double cx = 0, cy = 0, radius = 0;
  ScreenPoint screenCentre{};
  std::int16_t screenRadius = 0;
  friend bool operator==(const CirclePayload&, const CirclePayload&) = default;
};

// Polygon interiors: vertices in order, their screen points, and a per-vertex work array.
struct PolygonPayload {
  std::vector<Vec2> vertices;
  std::vector<ScreenPoint> screenVertices;
  std::vector<std::int32_t> work;
  [[nodiscard]] std::uint16_t VertexCount() const { return static_cast<std::uint16_t>(vertices.size()); }
  friend bool operator==(const PolygonPayload&, const PolygonPayload&) = default;
};

// Arcs and arc interiors. Angles are radians measured as direction angles from the centre;
// orientation is -1 or +1 for a true arc and 0 for a straight arc, which keeps its two end points
// in (cx, cy, radius, startAngle) as x1, y1, x2, y2.
struct ArcPayload {
  double cx = 0, cy = 0, radius = 0, startAngle = 0, endAngle = 0;
  std::int32_t orientation = 0;
  Vec2 start{}, end{};
  ScreenPoint screenCentre{};
  std::int16_t screenRadius = 0;
  ScreenPoint screenStart{}, screenEnd{};
  double startPseudo = 0, endPseudo = 0;  // endPseudo >= startPseudo
  // Cached parameterisation, valid while cacheCount equals the object's recomputeCount. The cache is
  // derived (placing a label on the arc fills it, for one), so equal arcs may differ in it.
  double arcLength = 0, halfClosure = 0, total = 0, lowBreak = 0, highBreak = 0;
  std::int32_t cacheCount = -1;
  friend bool operator==(const ArcPayload& a, const ArcPayload& b) {
    return a.cx == b.cx && a.cy == b.cy && a.radius == b.radius && a.startAngle == b.startAngle &&
           a.endAngle == b.endAngle && a.orientation == b.orientation && a.start == b.start && a.end == b.end &&
           a.screenCentre == b.screenCentre && a.screenRadius == b.screenRadius && a.screenStart == b.screenStart &&
           a.screenEnd == b.screenEnd && a.startPseudo == b.startPseudo && a.endPseudo == b.endPseudo;
  }
};

enum class ObjectClass : std::int32_t;
enum class Kind : std::int32_t;

// One recorded state of a traced object (a sample of a locus or of an iterated image). Coordinates
// are sketch coordinates; bounds are the traced object's screen bounds at the sample.
struct LocusSample {
  Rect16 bounds = kEmptyRect;  // empty when the traced object did not exist
  Vec2 point{};                // point shape: the traced point
  std::uint32_t colour = 0;    // 0x00BBGGRR, recorded only for parametrically coloured objects
  std::uint8_t exists = 0;
  // Point shape: drawn joined to the previous sample. Sample 0 is joined to the last one only when
  // the samples go round a closed path.
  std::uint8_t joined = 0;
  friend bool operator==(const LocusSample&, const LocusSample&) = default;
};

// The geometry of a non-point traced object at one sample: its own payload as it was.
using ShapeSample = std::variant<std::monostate, StraightPayload, CirclePayload, ArcPayload, PolygonPayload>;

// The recorded samples of a traced object, in sampling order: the store that loci and iterated
// images own. It knows the traced class and its shape code (the class shape, 0 point .. 4 arc;
// 6 until prepared), holds `capacity` records, of which the first `count` were written by the
// current sampling run. The bounds are the union of the bounds of the samples where the traced
// object existed.
struct SampleRecords {
  std::int8_t shape = 6;
  ObjectClass tracedClass{};
  Kind tracedKind{};  // straight samples draw as the traced kind (segment, ray or line)
  bool colour = false;
  bool closed = false;  // sampled round a closed path: the last sample may join the first
  std::uint32_t capacity = 0;
  std::uint32_t count = 0;
  std::vector<LocusSample> samples;  // capacity records
  std::vector<ShapeSample> shapes;   // capacity records for non-point shapes, none for points
  Rect16 bounds = kEmptyRect;
  Rect16 extentBounds = kEmptyRect;
  friend bool operator==(const SampleRecords&, const SampleRecords&) = default;
};

// Loci (class Locus): the part of the path's parameter range that is sampled, how, and the
// samples of the traced object. The first six fields are the locus settings that documents keep;
// sampleSize, tracedClass and colourFlag are fixed at construction; the records are derived (a
// recomputation samples them again).
struct LocusPayload {
  double rangeLow = 0, rangeHigh = 0;
  std::int32_t mode = 4;          // 4 for loci; a function plot's domain kind
  std::int32_t sampleCount = 0;
  std::int32_t endKind = 0;       // the path's end kind: 0 closed, 1 bounded, 2 ray, 3 line
  std::int32_t word = 0;          // carried by documents as 0 or 1
  std::int32_t sampleSize = 0;    // bytes per sample in the stored form
  ObjectClass tracedClass{};
  std::int32_t colourFlag = 0;    // samples carry the traced object's colour
  SampleRecords records;
  friend bool operator==(const LocusPayload&, const LocusPayload&) = default;
};

// Iteration rules have no geometry: a rule holds its settings, the number of samples one run
// produces and the path parameters it saves while it places points at random.
// The settings a rule is given when it is made (and that documents keep).
struct IterationRuleSettings {
  std::uint16_t seedCount = 0;
  std::uint16_t mapCount = 0;
  std::uint32_t depth = 0;            // number of levels
  std::int32_t finalOnly = 0;         // 1: only the deepest level is drawn
  std::int32_t randomPlacement = 0;   // 1: points on paths among the map images go to random places
  std::uint32_t seed = 0;             // the random seed used while the rule iterates
  friend bool operator==(const IterationRuleSettings&, const IterationRuleSettings&) = default;
};

struct IterationRulePayload {
  IterationRuleSettings settings;
  std::uint32_t imageCount = 0;       // samples one run records per image
  // The construction data of the map images that are points on paths, saved during a run with
  // random placement; empty when there are none.
  std::vector<std::uint32_t> placement;
  std::int32_t memoryFailures = 0;    // failed sample allocations during one depth check
  // Property changes inside a batch wait for its end.
  bool inBatch = false;
  bool pendingRecompute = false;
  bool pendingRedraw = false;
  // The stored state; the placement buffer and the batch follow from runs and requests.
  friend bool operator==(const IterationRulePayload& a, const IterationRulePayload& b) {
    return a.settings == b.settings && a.imageCount == b.imageCount;
  }
};

// The state of a shown point after the last iteration (one-map rules only).
struct TerminalState {
  std::int32_t exists = 0;
  double x = 0, y = 0;
  friend bool operator==(const TerminalState&, const TerminalState&) = default;
};

// An iterated image: what the last run of its rule recorded of the object it shows, one sample per
// iteration in depth-first pre-order.
struct IteratedImagePayload {
  std::int32_t colourFlag = 0;
  std::int32_t recorded = 0;          // a sample of an existing object was recorded in the run
  Rect16 boundsUnion = kEmptyRect;
  std::int32_t changed = 0;           // set by the rule when new samples are ready
  TerminalState terminal;
  SampleRecords records;              // capacity: the rule's imageCount
  // Derived from the rule's runs: equal images compare equal whatever they recorded.
  friend bool operator==(const IteratedImagePayload&, const IteratedImagePayload&) { return true; }
};


// Text-like objects (captions, measurements, calculations): the formatted text they show. The text's
// box has its top-left corner at the top-left of the object's bounds, which hold where the text is
// (the payload's saved state, which moves and is copied); layout gives the box its size.
struct TextPayload {
  MfsTree text;

  TextPayload() = default;
  TextPayload(const TextPayload& other) : text(other.text ? MfsClone(*other.text) : MfsTree{}) {}
  TextPayload(TextPayload&&) noexcept = default;
  TextPayload& operator=(const TextPayload& other) {
    if (this != &other) text = other.text ? MfsClone(*other.text) : MfsTree{};
    return *this;
  }
  TextPayload& operator=(TextPayload&&) noexcept = default;
  friend bool operator==(const TextPayload& a, const TextPayload& b) { return MfsTreesEqual(a.text.get(), b.text.get()); }
};

// Scalar measurements (class Measurement): the last computed value and the text that shows it, a
// Row of the name and a Choice holding " = ", the number and the units. The slots point into the
// text so that the number, the units and the name can be replaced without parsing again; they are
// null while there is no text, and a copy points them into its own copy of the text.
struct MeasurementPayload {
  enum Slot : int {
    kSlotName = 0,       // the name (mode 0: the template parsed, 1 empty, 2 the custom name, 3 the label)
    kSlotUnits = 1,      // the Choice around the units, selected only with a value
    kSlotValue = 2,      // the Choice holding " = ", the number and the units; always selected
    kSlotNumber = 3,     // the number Text ("undefined" without a value)
    kSlotHolder = 4,     // the number's exponent holder (plain, scientific or infinity form)
    kSlotExponent = 5,   // the exponent Text of the scientific form
    kSlotCount = 6,
  };
  static constexpr std::int32_t kPrecisionNotChosen = -1;  // the first computation gives the default

  MfsTree text;
  double value = 0;                  // in display units: the document's distance and angle units
  std::int32_t hasValue = 0;         // 1 also for +inf and -inf
  std::int32_t precision = kPrecisionNotChosen;  // digits after the point, 0..5
  std::int32_t nameMode = 0;         // 0 from the template, 1 no name, 2 custom, 3 the object's label
  MfsTree customName;                // present only in name mode 2
  std::int16_t templateItem = -1;    // list 6 item of the name template; -1 none
  std::int32_t distanceUnitAtBuild = -1;  // the document's units when the text was built
  std::int32_t angleUnitAtBuild = -1;
  std::int32_t angleInPi = 0;        // the number is shown divided by pi, followed by the pi sign
  std::int32_t building = 0;         // the text is being rebuilt: recomputation does nothing
  std::array<MfsNode*, kSlotCount> slotNodes{};

  MeasurementPayload() = default;
  MeasurementPayload(const MeasurementPayload& other);
  MeasurementPayload(MeasurementPayload&&) noexcept = default;
  MeasurementPayload& operator=(const MeasurementPayload& other);
  MeasurementPayload& operator=(MeasurementPayload&&) noexcept = default;
  // The stored state and the text; the slots and the build bookkeeping follow from them.
  friend bool operator==(const MeasurementPayload& a, const MeasurementPayload& b);
};

// Calculations, parameters and functions (class Calculation): the measurement's value and text,
// then the expression in both forms and, for a function, the cache of its last application. The
// animation settings are those new animations of a parameter take, held in internal units
// (radians, pixels) like every stored setting.
struct CalculationPayload : MeasurementPayload {
  enum MotionBits : std::uint16_t {
    kDirectionMask = 0x3,  // 0 increasing, 1 decreasing, 2 bidirectional, 3 random
    kDiscrete = 0x4,       // change in steps instead of continuously
  };

  ExpressionKind expressionKind = ExpressionKind::kCalculation;
  std::vector<std::uint16_t> tokens;  // editable tokens (values/expression_tokens.h); references index the parents
  CompiledExpression compiled;
  FunctionCache cache;
  std::uint16_t motionFlags = 0;
  double domainFrom = 0, domainTo = 0;
  double changeBy = 0;
  double period = 1;  // seconds
  double keyboardStep = 1;

  // The stored state, the expression and the settings; the cache follows from them.
  friend bool operator==(const CalculationPayload& a, const CalculationPayload& b) {
    return static_cast<const MeasurementPayload&>(a) == static_cast<const MeasurementPayload&>(b) &&
           a.expressionKind == b.expressionKind && a.tokens == b.tokens && a.compiled == b.compiled &&
           a.motionFlags == b.motionFlags && a.domainFrom == b.domainFrom && a.domainTo == b.domainTo &&
           a.changeBy == b.changeBy && a.period == b.period && a.keyboardStep == b.keyboardStep;
  }
};

// Analytic measurements (class Text: coordinates and equations of a point, line or circle on a
// coordinate system): up to four numbers laid out by a form. The text is a Choice whose alternatives
// are the forms of the object's group; each alternative keeps its number nodes by letter (a..l),
// so a change of form only selects another alternative.
struct AnalyticPayload {
  static constexpr int kLetterCount = 12;       // the number letters a..l of the form templates
  static constexpr int kAlternativeCount = 5;   // the most forms a group has (circles)

  MfsTree text;
  std::array<double, 4> numbers{};
  std::array<std::int32_t, 4> precisions{};
  std::int32_t form = -1;             // 0..9; -1 before the first computation
  std::int32_t angleUnitAtBuild = -1;
  std::int32_t building = 0;
  // Per letter: the number Text, its exponent holder and the exponent Text; then per alternative
  // the Choice that shows the label; then the Choice of the forms.
  static constexpr int kLabelSlots = 3 * kLetterCount;
  static constexpr int kFormSlot = kLabelSlots + kAlternativeCount;
  std::array<MfsNode*, kFormSlot + 1> slotNodes{};

  AnalyticPayload() = default;
  AnalyticPayload(const AnalyticPayload& other);
  AnalyticPayload(AnalyticPayload&&) noexcept = default;
  AnalyticPayload& operator=(const AnalyticPayload& other);
  AnalyticPayload& operator=(AnalyticPayload&&) noexcept = default;
  friend bool operator==(const AnalyticPayload& a, const AnalyticPayload& b);
};

// Coordinate systems: the frame that coordinates, equations and slopes are measured against. The
// origin is in sketch pixels; ux and uy are the pixels of one unit along x (to the right) and along
// y (upwards on the screen, so a coordinate y is -(py - oy) / uy). Both units are positive while
// the system exists.
struct CoordinateSystemPayload {
  double ox = 0, oy = 0;
  double ux = 1, uy = 1;
  double gridStepX = 0, gridStepY = 0;  // pixels
  std::int32_t gridType = 1;            // 0 polar, 1 square, 2 rectangular
  std::int32_t existed = 0;             // existence seen at the last recomputation
  std::int32_t gridShown = 0;
  friend bool operator==(const CoordinateSystemPayload&, const CoordinateSystemPayload&) = default;
};

// A payload kept on the heap, with value semantics: large, rarer payloads live here so that every
// object stays small (objects are walked by the hundred thousand on every drag movement).
template <typename T>
class Boxed {
 public:
  Boxed() : value_(std::make_unique<T>()) {}
  Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT: implicit by design
  Boxed(const Boxed& other) : value_(std::make_unique<T>(*other)) {}
  Boxed(Boxed&& other) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    if (this != &other) value_ = std::make_unique<T>(*other);
    return *this;
  }
  Boxed& operator=(Boxed&& other) noexcept = default;
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }
  friend bool operator==(const Boxed& a, const Boxed& b) { return *a == *b; }

 private:
  std::unique_ptr<T> value_;
};

struct SketchObject;

// Action buttons. The persistent fields are those of the button record; the rest is the running
// state (activations, the presentation that started the button, the pending timer).
struct ButtonPayload {
  std::int32_t subtype = 0;   // 0 hide, 1 show, 2 animate, 3 move, 4 scroll, 5 page link, 6 URL link, 7 present
  std::int32_t reserved = 0;  // carried through documents
  std::int16_t options = 0;
  std::int16_t time = 0;
  std::string url;
  std::int32_t x = 0, y = 0;  // the box's top-left corner when created or last saved
  std::int32_t activeCount = 0;
  std::int32_t target = 0;    // page link: the target page; present: the next action of a sequence
  SketchObject* presenter = nullptr;
  std::uint64_t presenterUid = 0;
  std::int64_t deadline = -1;  // ms of the page clock at which the timer fires; -1 none
  bool inverted = false;       // the look is inverted while it runs (the second display flag)
  friend bool operator==(const ButtonPayload& a, const ButtonPayload& b) {
    return a.subtype == b.subtype && a.reserved == b.reserved && a.options == b.options && a.time == b.time &&
           a.url == b.url && a.target == b.target;
  }
};

// Every payload; which one an object holds follows from its class (see PayloadForClass).
using Payload = std::variant<std::monostate, PointPayload, StraightPayload, CirclePayload,
                             Boxed<PolygonPayload>, Boxed<ArcPayload>, Boxed<TextPayload>,
                             Boxed<MeasurementPayload>, Boxed<AnalyticPayload>, CoordinateSystemPayload,
                             Boxed<CalculationPayload>, Boxed<LocusPayload>, Boxed<IterationRulePayload>,
                             Boxed<IteratedImagePayload>, Boxed<ButtonPayload>>;

// The arc or polygon payload, or null when the payload is another one.
[[nodiscard]] inline ArcPayload* ArcIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<ArcPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const ArcPayload* ArcIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<ArcPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline PolygonPayload* PolygonIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<PolygonPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const PolygonPayload* PolygonIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<PolygonPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}

[[nodiscard]] inline TextPayload* TextIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<TextPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const TextPayload* TextIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<TextPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}

[[nodiscard]] inline CalculationPayload* CalculationIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<CalculationPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const CalculationPayload* CalculationIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<CalculationPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
// Measurements and calculations alike: calculations are measurements with an expression.
[[nodiscard]] inline MeasurementPayload* MeasurementIf(Payload& payload) {
  if (auto* boxed = std::get_if<Boxed<MeasurementPayload>>(&payload)) return &**boxed;
  return CalculationIf(payload);
}
[[nodiscard]] inline const MeasurementPayload* MeasurementIf(const Payload& payload) {
  if (const auto* boxed = std::get_if<Boxed<MeasurementPayload>>(&payload)) return &**boxed;
  return CalculationIf(payload);
}
[[nodiscard]] inline AnalyticPayload* AnalyticIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<AnalyticPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const AnalyticPayload* AnalyticIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<AnalyticPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline LocusPayload* LocusIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<LocusPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const LocusPayload* LocusIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<LocusPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline IterationRulePayload* RuleIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<IterationRulePayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const IterationRulePayload* RuleIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<IterationRulePayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline IteratedImagePayload* IteratedImageIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<IteratedImagePayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const IteratedImagePayload* IteratedImageIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<IteratedImagePayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const CoordinateSystemPayload* CoordinateSystemIf(const Payload& payload) {
  return std::get_if<CoordinateSystemPayload>(&payload);
}

enum class ObjectClass : std::int32_t;

enum class Construction : std::int32_t;

// A fresh, zeroed payload for an object of class `objectClass`.
[[nodiscard]] Payload PayloadForClass(ObjectClass objectClass);
// The same for an object of `construction`: texts that show coordinates and equations keep the
// analytic payload.
[[nodiscard]] Payload PayloadForObject(ObjectClass objectClass, Construction construction);

[[nodiscard]] inline ButtonPayload* ButtonIf(Payload& payload) {
  auto* boxed = std::get_if<Boxed<ButtonPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}
[[nodiscard]] inline const ButtonPayload* ButtonIf(const Payload& payload) {
  const auto* boxed = std::get_if<Boxed<ButtonPayload>>(&payload);
  return boxed ? &**boxed : nullptr;
}

}  // namespace plinthora
