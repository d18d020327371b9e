/*
 * Runs the Translate, Rotate, Dilate and Reflect commands. ChosenTransformVariant turns the dialog
 * values and current marks into a row of kTransformVariantTable. PrepareTransformArguments
 * collects that row's marked parents and fixed data words and may put a question to the caller.
 * TransformSelection ties these together: it first makes sure a mirror or centre exists
 * (MarkedCentre may pick, show, mark or even create the centre), then prepares the arguments once.
 * It then constructs one image per selected mappable object in a single batch. The order in which
 * parents and data words are appended must match the order in which ComputeTransform and
 * FixedDataLayoutOf read them back.
 */
#include "geometry/transform_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/visibility.h"
#include "geometry/angles.h"
#include "core/marks.h"
#include "geometry/transforms.h"
#include "geometry/value_parents.h"
#include "text/labels.h"

namespace plinthora {

namespace {

// Where a centre is put when there is no window to take the middle of.
constexpr Vec2 kCentreWithoutWindow{100, 100};
// One unit of distance when the unit is pixels.
constexpr double kPixelUnitDistance = 100;

// Reads the point payload; callers only pass objects that IsPoint accepts.
Vec2 PositionOf(const SketchObject& point) { return {point.point().x, point.point().y}; }

bool IsPoint(const SketchObject* object) { return object && object->objectClass == ObjectClass::kPoint; }

}  // namespace

// A result outside both groups gets the default {-1, -1}.
AlertItems TransformAlertItems(Result result) {
  // Result 105 takes items 20 and 21; 111..121 follow two items each from 22.
  if (result == kResultNoMirror) return {20, 21};
  if (result >= kResultZeroRotation && result <= kResultMirrorOnly) {
    // Example: the result numbered two past kResultZeroRotation gives title 22 + 2 * 2 = 26 and
    // message 27.
    const int title = 22 + 2 * (NumberOf(result) - NumberOf(kResultZeroRotation));
    return {title, title + 1};
  }
  return {};
}

double DialogDistance(const Sketch& sketch, const std::optional<double>& distance) {
  if (distance) return *distance;
  const int unit = sketch.options.distanceUnit;
  // An unset distance defaults to one unit of the sketch's distance unit, or 100 when that unit is
  // pixels.
  return unit == kUnitPixels ? kPixelUnitDistance : PixelsPerDistanceUnit(unit);
}

int ChosenTransformVariant(const Sketch& sketch, TransformKind kind) {
  const TransformDialogValues& values = sketch.transformValues;
  const bool angleMeasurementMarked = sketch.marks[kMarkAngleMeasurement].object != nullptr;
  switch (kind) {
    case TransformKind::kTranslate:
      if (values.translateMode == TransformDialogValues::kMarkedVector) return 0;
      if (values.translateMode == TransformDialogValues::kRectangular) {
        // Rectangular: both distances marked gives 4, only the horizontal one 3, only the vertical
        // one 2, neither 1 (both typed in).
        if (values.horizontalMarked) return values.verticalMarked ? 4 : 3;
        return values.verticalMarked ? 2 : 1;
      }
      // Polar without a marked angle uses the typed angle: 8 with a marked distance, 5 without. A
      // marked angle uses the angle measurement when one is marked (7 or 10) and the three angle
      // points otherwise (6 or 9).
      if (!values.polarAngleMarked) return values.polarDistanceMarked ? 8 : 5;
      if (angleMeasurementMarked) return values.polarDistanceMarked ? 10 : 7;
      return values.polarDistanceMarked ? 9 : 6;
    case TransformKind::kRotate:
      if (!values.rotateMarked) return 11;
      // Rotate uses the typed angle (11) unless the angle is marked, then a marked measurement
      // (13) or the marked angle points (12).
      return angleMeasurementMarked ? 13 : 12;
    case TransformKind::kDilate:
      if (!values.dilateMarked) return 14;
      // Dilate prefers a marked scale factor (17), then a marked segment ratio (15), and otherwise
      // falls back to the point ratio (16).
      if (sketch.marks[kMarkScaleFactor].object != nullptr) return 17;
      if (sketch.marks[kMarkSegmentRatio].state == kSlotMarked) return 15;
      return 16;
    case TransformKind::kReflect:
      return 18;
  }
  return 18;
}

Result PrepareTransformArguments(Sketch& sketch, int variant, bool silent, const TransformQuestion& ask,
                                 TransformArguments& arguments) {
  arguments = {};
  const TransformVariantInfo& info = kTransformVariantTable[static_cast<std::size_t>(variant)];
  Result pending = kOk;
  Result missing = kOk;
  // Each call appends one parent even when it is null. The order of the calls below is the order
  // ComputeTransform reads parents back: centre, mirror, angle measurement, angle points, scale
  // factor, ratio points, ratio segments, first distance, second distance, vector. Only the first
  // missing object's warning is kept.
  auto take = [&](int slot, Result warning, bool isValue) -> SketchObject* {
    SketchObject* object = isValue ? MarkedValue(sketch, slot, warning, pending) : MarkedObject(sketch, slot, warning, pending);
    if (object == nullptr && missing == kOk) missing = warning;
    arguments.parents.push_back(object);
    return object;
  };
  auto allExist = [](std::initializer_list<const SketchObject*> objects) {
    return std::all_of(objects.begin(), objects.end(), [](const SketchObject* o) { return IsPoint(o) && o->Exists(); });
  };

  SketchObject* centre = (info.parents & kUsesCentre) ? take(kMarkCentre, kQuestionNoCentre, false) : nullptr;
  SketchObject* mirror = (info.parents & kUsesMirror) ? take(kMarkMirror, kQuestionNoMirror, false) : nullptr;
  if (info.parents & kUsesAngleMeasurement) take(kMarkAngleMeasurement, kQuestionUndefinedAngle, true);
  if (info.parents & kUsesAnglePoints) {
    SketchObject* first = take(kMarkAngleFirst, kQuestionUndefinedAngle, false);
    SketchObject* vertex = take(kMarkAngleVertex, kQuestionUndefinedAngle, false);
    SketchObject* last = take(kMarkAngleLast, kQuestionUndefinedAngle, false);
    // Checks whether the marked angle can be measured only when no question is pending yet and all
    // three marks are existing points.
    if (pending == kOk && allExist({first, vertex, last}) &&
        !AngleBetween(PositionOf(*first), PositionOf(*vertex), PositionOf(*last)).pairDefined)
      pending = kQuestionUndefinedAngle;
  }
  if (info.parents & kUsesScaleFactor) take(kMarkScaleFactor, kQuestionUndefinedScale, true);
  if (info.parents & kUsesRatioPoints) {
    SketchObject* common = take(kMarkRatioCommon, kQuestionUndefinedScale, false);
    SketchObject* denominatorEnd = take(kMarkRatioDenominatorEnd, kQuestionUndefinedScale, false);
    SketchObject* numeratorEnd = take(kMarkRatioNumeratorEnd, kQuestionUndefinedScale, false);
    // Here the denominator end, common point and numerator end feed AngleBetween; its defined
    // flag, not pairDefined, decides whether the ratio is usable.
    if (pending == kOk && allExist({common, denominatorEnd, numeratorEnd}) &&
        !AngleBetween(PositionOf(*denominatorEnd), PositionOf(*common), PositionOf(*numeratorEnd)).defined)
      pending = kQuestionUndefinedScale;
  }
  if (info.parents & kUsesRatioSegments) {
    take(kMarkRatioNumerator, kQuestionUndefinedScale, false);
    take(kMarkRatioDenominator, kQuestionUndefinedScale, false);
  }
  if (info.parents & kUsesFirstDistance) take(kMarkFirstDistance, kQuestionUndefinedDistance, true);
  if (info.parents & kUsesSecondDistance) take(kMarkSecondDistance, kQuestionUndefinedDistance, true);
  if (info.parents & kUsesVector) {
    take(kMarkVectorStart, kQuestionNoVector, false);
    take(kMarkVectorEnd, kQuestionNoVector, false);
  }
  // Without the object itself there is nothing an image could wait for.
  if (missing != kOk) return missing;

  // When the only selected object is the centre or the mirror itself, the command is refused, but
  // silent previews skip this check.
  if (!silent && SelectionCount(sketch) == 1) {
    if (centre && sketch.firstSelected == centre) return kResultCentreOnly;
    if (mirror && sketch.firstSelected == mirror) return kResultMirrorOnly;
  }

  const TransformDialogValues& values = sketch.transformValues;
  const int angleUnit = sketch.options.angleUnit;
  const int distanceUnit = sketch.options.distanceUnit;
  auto appendDistance = [&](double sketchUnits) {
    AppendFixedDistance(arguments.data, sketchUnits, sketchUnits / PixelsPerDistanceUnit(distanceUnit), distanceUnit);
  };
  // Fixed data is appended in the order angle, ratio, horizontal, vertical, which is the same
  // order FixedDataLayoutOf uses to find each part.
  if (info.fixedData & kFixedAngle) {
    const bool rotation = info.map == MapType::kRotate;
    const double angle = rotation ? values.rotateAngle : values.translateAngle;
    // A typed rotation of zero is refused even when silent; a zero translate angle is allowed.
    if (rotation && angle == 0) return kResultZeroRotation;
    AppendFixedAngle(arguments.data, angle, RadiansToAngleUnit(angle, angleUnit), angleUnit);
  }
  if (info.fixedData & kFixedRatio) {
    // A zero numerator and a zero denominator are refused with separate results before the
    // division.
    if (values.dilateNumerator == 0) return kResultZeroRatio;
    if (values.dilateDenominator == 0) return kResultInfiniteRatio;
    AppendFixedRatio(arguments.data, values.dilateNumerator / values.dilateDenominator);
  }
  if (info.fixedData & kFixedHorizontal)
    appendDistance(DialogDistance(sketch, info.polar ? values.polarDistance : values.horizontalDistance));
  if (info.fixedData & kFixedVertical) appendDistance(DialogDistance(sketch, values.verticalDistance));

  if (pending != kOk && !silent) {
    // An empty question callback counts as declining. When silent, the pending question is not
    // asked and is only kept as a warning.
    if (!ask || !ask(pending)) return kErrCancelled;
  }
  arguments.warning = pending;
  return kOk;
}

namespace {

// Null is rejected through IsPoint. shownOnly adds the extra condition that the point is shown.
bool Acceptable(const SketchObject* object, bool shownOnly) {
  return IsPoint(object) && object->InSketch() && object->Exists() && (!shownOnly || object->IsShown());
}

SketchObject* MarkedGroupObject(const Sketch& sketch, int head, int slot) {
  // Reads a member of a marked group only when the group's head slot is marked, so leftovers in
  // the member slot are ignored.
  return sketch.marks[static_cast<std::size_t>(head)].state == kSlotMarked ? sketch.marks[static_cast<std::size_t>(slot)].object
                                                                           : nullptr;
}

}  // namespace

SketchObject* MarkedCentre(Sketch& sketch, TransformKind kind) {
  SketchObject* marked = sketch.marks[kMarkCentre].object;
  // A marked centre that no longer exists is passed over and a new one is chosen.
  if (marked && marked->Exists()) return marked;

  // The origin of the marked coordinate system comes first once coordinate systems exist.
  std::vector<SketchObject*> candidates;
  SketchObject* angleVertex = MarkedGroupObject(sketch, kMarkAngle, kMarkAngleVertex);
  SketchObject* ratioCommon = MarkedGroupObject(sketch, kMarkPointRatio, kMarkRatioCommon);
  // Rotation tries the angle vertex before the ratio's common point, dilation the reverse; other
  // kinds only try the common point.
  if (kind == TransformKind::kRotate) candidates.push_back(angleVertex);
  candidates.push_back(ratioCommon);
  if (kind == TransformKind::kDilate) candidates.push_back(angleVertex);

  const bool hasWindow = sketch.window != nullptr;
  const Rect16& view = sketch.visibleArea;
  // Distances are measured from the middle of the visible area, or from a fixed point when the
  // sketch has no window.
  const Vec2 middle = hasWindow ? Vec2{(view.left + view.right) / 2.0, (view.top + view.bottom) / 2.0} : kCentreWithoutWindow;
  SketchObject* chosen = nullptr;
  // Shown candidates are tried first and hidden ones only after, so a visible point wins over an
  // earlier hidden one.
  for (bool shownOnly : {true, false}) {
    for (SketchObject* candidate : candidates) {
      if (Acceptable(candidate, shownOnly)) {
        chosen = candidate;
        break;
      }
    }
    if (chosen) break;
  }
  // The nearest-point search runs only when no candidate was taken. Its first pass also requires
  // the point to be inside the visible area, and the second pass drops both conditions.
  for (bool shownOnly : {true, false}) {
    if (chosen) break;
    double best = std::numeric_limits<double>::infinity();
    for (SketchObject* object : sketch.Objects()) {
      if (!Acceptable(object, shownOnly)) continue;
      const Vec2 p = PositionOf(*object);
      if (shownOnly && hasWindow && !view.Contains(ToScreen(p.x), ToScreen(p.y))) continue;
      const Vec2 offset = Sub(p, middle);
      const double distanceSquared = Dot(offset, offset);
      if (distanceSquared < best) {
        best = distanceSquared;
        chosen = object;
      }
    }
  }
  if (chosen == nullptr) {
    // A new free point is placed at the same middle that the search used.
    auto maker = [&](Sketch& target, int) {
      ConstructOutcome outcome = Construct(target, ConstructRequest{});
      if (outcome.object) outcome.object->point() = {middle.x, middle.y};
      return outcome;
    };
    const BatchOutcome made = ConstructBatch(sketch, 1, maker, KindNameItem(Kind::kPoint, false), false, false);
    if (IsFailure(made.result) || made.results.empty()) return nullptr;
    chosen = made.results.front();
  }
  // A hidden centre is made visible before it is marked, so the user can see the point the command
  // will use.
  if (!chosen->IsShown()) SetVisibility(sketch, *chosen, 0, true);
  Mark(sketch, kMarkCentre, *chosen, true);
  return chosen;
}

BatchOutcome TransformSelection(Sketch& sketch, TransformKind kind, const TransformOptions& options,
                                const TransformQuestion& ask) {
  BatchOutcome batch;
  try {
    if (kind == TransformKind::kReflect) {
      const SketchObject* mirror = sketch.marks[kMarkMirror].object;
      if (mirror == nullptr || !mirror->Exists()) {
        batch.result = kResultNoMirror;
        return batch;
      }
    }
    // Rotation and dilation need a centre marked before the variant is chosen, so that
    // PrepareTransformArguments finds it in the centre slot.
    if ((kind == TransformKind::kRotate || kind == TransformKind::kDilate) && MarkedCentre(sketch, kind) == nullptr) {
      batch.result = kErrNoMemory;
      return batch;
    }
    const int variant = ChosenTransformVariant(sketch, kind);
    TransformArguments arguments;
    const Result prepared = PrepareTransformArguments(sketch, variant, options.silent, ask, arguments);
    if (prepared != kOk) {
      batch.result = prepared;
      return batch;
    }
    const TransformVariantInfo& info = kTransformVariantTable[static_cast<std::size_t>(variant)];
    SketchObject* centre = (info.parents & kUsesCentre) ? sketch.marks[kMarkCentre].object : nullptr;
    SketchObject* mirror = (info.parents & kUsesMirror) ? sketch.marks[kMarkMirror].object : nullptr;
    SketchObject* vectorStart = (info.parents & kUsesVector) ? sketch.marks[kMarkVectorStart].object : nullptr;
    SketchObject* vectorEnd = (info.parents & kUsesVector) ? sketch.marks[kMarkVectorEnd].object : nullptr;

    std::vector<SketchObject*> preImages;
    // Only selected objects whose class can map points become pre-images; the batch index i below
    // indexes this list.
    for (SketchObject* object : SelectionArray(sketch))
      if (OpsOf(*object).mapPoints != nullptr) preImages.push_back(object);

    auto maker = [&](Sketch& target, int i) -> ConstructOutcome {
      SketchObject* preImage = preImages[static_cast<std::size_t>(i)];
      SketchObject* answer = nullptr;
      // The centre and the mirror are fixed by their own transform, and translating the vector's
      // start gives its end, so these existing objects answer instead of new images.
      if (preImage == centre || preImage == mirror) answer = preImage;
      if (vectorStart && preImage == vectorStart) answer = vectorEnd;
      if (answer) {
        ConstructOutcome found;
        found.object = answer;
        found.flags = kFoundExisting;
        if (!answer->IsShown()) {
          SetVisibility(target, *answer, 0, true);
          found.flags |= kShownAgain;
        }
        return found;
      }
      ConstructRequest request;
      request.construction = info.construction;
      request.parents.reserve(arguments.parents.size() + 1);
      // The pre-image comes first and the prepared parents follow, matching ComputeTransform,
      // which reads the pre-image at index 0 and starts the rest at 1.
      request.parents.push_back(preImage);
      request.parents.insert(request.parents.end(), arguments.parents.begin(), arguments.parents.end());
      request.data = arguments.data;
      ConstructOutcome outcome = Construct(target, std::move(request));
      // In a preview, only objects reported with no flags get the strong fade.
      if (options.preview && outcome.object && outcome.flags == 0) outcome.object->attributes |= kAttrStrongFade;
      return outcome;
    };
    batch = ConstructBatch(sketch, static_cast<int>(preImages.size()), maker, kNameFromSelection, true, false);
    // New points are labelled only for a real, successful run, never for a preview.
    if (!options.preview && !IsFailure(batch.result)) LabelNewPoints(sketch, batch.made);
  } catch (const std::bad_alloc&) {
    // An allocation failure anywhere in the command turns into kErrNoMemory in the returned batch.
    batch.result = kErrNoMemory;
  }
  return batch;
}

}  // namespace plinthora
