/*
 * Runs iteration rules, which send seed points or values to their images under one or more maps
 * again and again. Each step loads the seeds from one map's images, recomputes the rule's working
 * set of seed descendants and records the shown objects into the rule's iterated-image children.
 * IterateRule settles the depth through LimitDepth, snapshots the seeds, walks every map sequence
 * to that depth in pre-order through IterationRun, then restores the seeds, the points on paths
 * and the random seed. A rule's parents are laid out as an optional depth value, the seeds, the
 * map images map by map, then the working set; RulePartsOf, RuleParentsFit and CreateIterationRule
 * all keep that order. Drawing reads the records through VisitImageSamples or VisitedRecords,
 * which honour finalOnly, and SetRuleProperty applies changes and can defer them inside a batch.
 */
#include "geometry/iteration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <unordered_set>

#include "core/construct.h"
#include "core/recompute.h"
#include "core/sampling.h"
#include "core/transfer.h"
#include "core/undo.h"
#include "geometry/path_types.h"
#include "values/measurements.h"

namespace plinthora {

namespace {

// Null unless a test installs one through SetSampleAllocationHook; while it is null,
// CheckAllocation never throws.
SampleAllocationHook gAllocationHook = nullptr;

// Asks the test hook before a depth check or a run takes more memory.
void CheckAllocation(IterationAllocation what, std::size_t count) {
  if (gAllocationHook && gAllocationHook(what, count)) throw std::bad_alloc();
}

// A zero or negative preference is raised to 1, so the depth clamps always allow depth 1.
std::uint32_t MaxSamples() { return static_cast<std::uint32_t>(std::max(1, TheEngine().preferences.maxIterationSamples)); }

// Measurements of any kind count as values; besides points they are the only kind a seed or image
// may be, as RuleParentsFit checks.
bool IsValueObject(const SketchObject& object) { return MeasurementIf(object.payload) != nullptr; }
bool IsPointObject(const SketchObject& object) { return object.objectClass == ObjectClass::kPoint; }

// The state of a seed or map image: a point's existence and position, or a value's validity and
// value.
struct StateRecord {
  // exists is kept for every object; x and y are filled only for points, validity and value only
  // for measurements, and the rest stay zero.
  std::int32_t exists = 0;
  double x = 0, y = 0;
  std::int32_t validity = 0;
  double value = 0;
};

// Objects that are neither points nor measurements keep only their existence in the record.
StateRecord SaveState(const SketchObject& object) {
  StateRecord record;
  record.exists = object.exists;
  if (IsPointObject(object)) {
    record.x = object.point().x;
    record.y = object.point().y;
  } else if (const MeasurementPayload* value = MeasurementIf(object.payload)) {
    record.validity = value->hasValue;
    record.value = value->value;
  }
  return record;
}

// A point's screen geometry is refreshed after its position changes so drawing follows the loaded
// state; a measurement only gets its flag and number back.
void LoadState(SketchObject& object, const StateRecord& record) {
  object.exists = record.exists;
  if (IsPointObject(object)) {
    object.point() = {record.x, record.y};
    if (auto refresh = OpsOf(object).refreshScreenGeometry) refresh(object);
  } else if (MeasurementPayload* value = MeasurementIf(object.payload)) {
    value->hasValue = record.validity;
    value->value = record.value;
  }
}


// One run of a rule: the parts it works on and its work area.
class IterationRun {
 public:
  // images_ holds the rule's iterated-image children; work_ must already hold n*((m-1)*depth+2)
  // records, the first n being the seeds' starting states.
  IterationRun(Sketch& sketch, SketchObject& rule, const RuleParts& parts, std::vector<SketchObject*> images,
               std::vector<StateRecord>& work)
      : sketch_(sketch), rule_(rule), parts_(parts), images_(std::move(images)), work_(work) {}

  // Map images built as points on paths; Step gives each a new random parameter when
  // randomPlacement is on.
  std::vector<SketchObject*> pointsOnPaths;

  // Runs every sequence of map choices down to depth in pre-order, applying map k and descending
  // into its branch before the next sibling. With two maps and depth 2 the steps are 0, 00, 01, 1,
  // 10, 11, six in all as ImageCount gives. With one map the tree is a chain, so depth plain steps
  // suffice.
  void Traverse(std::uint32_t level, std::uint32_t depth) {
    const std::uint32_t n = parts_.seedCount;
    const std::uint32_t m = parts_.mapCount;
    if (m == 1) {
      for (std::uint32_t a = 0; a < depth; ++a) Step(0);
      return;
    }
    // Each level owns (m-1)*n records after the first 2n (starting seeds and Step's scratch); for
    // n=1, m=2 level 0 uses index 2 and level 1 index 3, within the 4 records IterateRule
    // allocates for depth 2.
    const std::size_t base = static_cast<std::size_t>(n) * (static_cast<std::size_t>(level) * (m - 1) + 2);
    // Before any map at this level runs, the images of maps 1..m-1 still hold the states computed
    // from this level's seeds; they are saved because the descent after map k-1 overwrites them.
    // Map 0 runs first and needs no copy.
    for (std::uint32_t k = 1; k < m; ++k)
      for (std::uint32_t j = 0; j < n; ++j) work_[base + (k - 1) * n + j] = SaveState(*parts_.Map(k)[j]);
    for (std::uint32_t k = 0; k < m; ++k) {
      if (k > 0)
        for (std::uint32_t j = 0; j < n; ++j) LoadState(*parts_.Map(k)[j], work_[base + (k - 1) * n + j]);
      Step(k);
      if (level + 1 < depth) Traverse(level + 1, depth);
    }
  }

 private:
  // Map k once: the seeds take its images' states, the working set follows, the images record.
  void Step(std::uint32_t k) {
    const std::uint32_t n = parts_.seedCount;
    const std::span<SketchObject* const> images = parts_.Map(k);
    // When an image is itself a seed, as in a map that swaps two seeds, loading seed j could
    // overwrite an image that another seed still has to read.
    const bool imageIsSeed = std::any_of(images.begin(), images.end(), [&](SketchObject* image) {
      return std::find(parts_.seeds.begin(), parts_.seeds.end(), image) != parts_.seeds.end();
    });
    if (imageIsSeed) {
      // Every seed takes the state its image had before any seed of this step changed.
      for (std::uint32_t j = 0; j < n; ++j) work_[n + j] = SaveState(*images[j]);
      for (std::uint32_t j = 0; j < n; ++j) LoadState(*parts_.seeds[j], work_[n + j]);
    } else {
      // With no overlap the images cannot change while seeds load, so each state is copied
      // straight across.
      for (std::uint32_t j = 0; j < n; ++j) LoadState(*parts_.seeds[j], SaveState(*images[j]));
    }
    const IterationRulePayload& payload = *RuleIf(rule_.payload);
    // Points on paths are placed after the seeds have loaded and before the working set is
    // recomputed, so this step's recomputation sees the new positions.
    if (payload.settings.randomPlacement && !pointsOnPaths.empty()) {
      for (SketchObject* point : pointsOnPaths) {
        SketchObject* path = point->Parent(0);
        PathParameter parameter;
        Vec2 at{};
        // A point whose path is gone, or whose path yields no parameter in the visible area, keeps
        // its current placement.
        if (path == nullptr || !RandomParameter(*path, true, sketch_.visibleArea, parameter, at)) continue;
        const std::vector<std::uint32_t> words = EncodeParameter(PathTypeOf(*path), parameter);
        // The encoded parameter is written only when its word count matches the point's
        // construction data; otherwise the data stays as it was.
        if (words.size() == point->constructionData.Count())
          std::copy(words.begin(), words.end(), point->constructionData.begin());
        RecomputeObject(sketch_, *point, nullptr, true);
      }
    }
    // The working set is stored in construction order, so recomputing in sequence lets each object
    // see its parents' new states.
    for (SketchObject* object : parts_.workingSet) RecomputeObject(sketch_, *object, nullptr, true);
    for (SketchObject* image : images_) {
      IteratedImagePayload& record = *IteratedImageIf(image->payload);
      const SketchObject& shown = *image->Parent(0);
      // recorded and the bounds grow only on steps where the shown object exists, but a sample is
      // recorded on every step, so sample indices keep the pre-order positions that VisitedIndices
      // walks.
      if (shown.Exists()) {
        record.recorded = 1;
        UnionRect(record.boundsUnion, shown.bounds);
        UnionRect(image->extentBounds, ClassInfo(shown).usesExtentBounds ? shown.extentBounds : shown.bounds);
      }
      // Colour 0 is passed when the image does not track colour.
      RecordSample(record.records, shown, record.colourFlag ? shown.colour : 0);
    }
    ++iterations_;
  }

  Sketch& sketch_;
  SketchObject& rule_;
  const RuleParts& parts_;
  std::vector<SketchObject*> images_;
  std::vector<StateRecord>& work_;
  std::uint32_t iterations_ = 0;
};

// The clamps every new or read rule's depth gets: the maximum with one map; 20 levels and an image
// count within the maximum with several.
std::uint32_t ClampedDepth(std::uint32_t mapCount, std::uint32_t depth) {
  const std::uint32_t max = MaxSamples();
  if (mapCount <= 1) return std::min(depth, max);
  depth = std::min(depth, kMaxManyMapDepth);
  while (depth > 1 && ImageCount(mapCount, depth) > max) --depth;
  return depth;
}

}  // namespace

// Passing null removes the hook.
void SetSampleAllocationHook(SampleAllocationHook hook) { gAllocationHook = hook; }

// Counts the samples a run records: depth for one map, otherwise m + m^2 + ... + m^depth, one per
// node of the map tree below its root; m=3 and depth 2 give 3+9 = 12.
std::uint64_t ImageCount(std::uint32_t mapCount, std::uint32_t depth) {
  if (mapCount <= 1) return depth;
  // Power and total saturate at 2^62 instead of overflowing, which is still above any 32-bit
  // sample maximum, so callers keep reducing the depth.
  constexpr std::uint64_t kFar = std::uint64_t{1} << 62;
  std::uint64_t power = 1, total = 0;
  for (std::uint32_t level = 0; level < depth; ++level) {
    // Testing power against kFar/m before multiplying keeps the product from wrapping.
    power = power > kFar / mapCount ? kFar : power * mapCount;
    total = std::min(kFar, total + power);
  }
  return total;
}

// Missing, invalid, NaN, infinite and negative readings give depth 0; the rest are floored and
// clamped, so 7.9 gives 7. The image-count bound is left to LimitDepth.
std::uint32_t DepthFromValue(const SketchObject& value, std::uint32_t mapCount, std::uint32_t maxSamples) {
  if (!value.Exists() || !IsValueObject(value)) return 0;
  const MeasurementReading reading = MeasurementValue(value);
  if (!reading.hasValue || std::isnan(reading.value) || std::isinf(reading.value) || reading.value < 0) return 0;
  double depth = std::floor(reading.value);
  depth = std::min(depth, static_cast<double>(maxSamples));
  if (mapCount >= 2) depth = std::min(depth, static_cast<double>(kMaxManyMapDepth));
  return static_cast<std::uint32_t>(depth);
}

// Returns default parts with no seeds when the payload is missing or the parents do not fit, which
// IterateRule treats as nothing to run.
RuleParts RulePartsOf(const SketchObject& rule) {
  RuleParts parts;
  const IterationRulePayload* payload = RuleIf(rule.payload);
  if (payload == nullptr || !RuleParentsFit(rule)) return parts;
  const std::uint32_t n = payload->settings.seedCount;
  const std::uint32_t m = payload->settings.mapCount;
  const std::span<SketchObject* const> all = rule.parents.Entries();
  std::size_t at = 0;
  if (rule.construction == Construction::kIterationRuleToDepth) parts.depthValue = all[at++];
  parts.seeds = all.subspan(at, n);
  // Map k's image of seed j sits at k*n + j within this span, so for n=2 and m=2 the images run
  // A0, B0, A1, B1.
  parts.images = all.subspan(at + n, static_cast<std::size_t>(n) * m);
  // Everything after the images is the working set, in the order CreateIterationRule stored it.
  parts.workingSet = all.subspan(at + n + static_cast<std::size_t>(n) * m);
  parts.seedCount = n;
  parts.mapCount = m;
  return parts;
}

bool RuleParentsFit(const SketchObject& rule) {
  const IterationRulePayload* payload = RuleIf(rule.payload);
  if (payload == nullptr) return false;
  const std::size_t n = payload->settings.seedCount;
  const std::size_t m = payload->settings.mapCount;
  const bool toDepth = rule.construction == Construction::kIterationRuleToDepth;
  const std::size_t head = toDepth ? 1 : 0;
  // The count is a lower bound because the working set follows; with a depth value, n=2 and m=3 at
  // least 1 + 2*4 = 9 parents are needed.
  if (n == 0 || m == 0 || rule.ParentCount() < head + n * (m + 1)) return false;
  if (toDepth && !IsValueObject(*rule.Parent(0))) return false;
  for (std::size_t j = 0; j < n; ++j) {
    const SketchObject& seed = *rule.Parent(head + j);
    // Seeds must be points or values, and each of the m images must be of its seed's kind, so
    // LoadState never writes a position into a value or a value into a point.
    if (!IsPointObject(seed) && !IsValueObject(seed)) return false;
    for (std::size_t k = 0; k < m; ++k) {
      const SketchObject& image = *rule.Parent(head + n + k * n + j);
      if (IsPointObject(image) != IsPointObject(seed) || IsValueObject(image) != IsValueObject(seed)) return false;
    }
  }
  return true;
}

bool InitRulePayload(SketchObject* object, const PayloadArguments* arguments) {
  // A null object is answered with success and no work.
  if (object == nullptr) return true;
  IterationRulePayload* payload = RuleIf(object->payload);
  if (payload == nullptr) return false;
  // Settings come from the creation arguments when given, otherwise the current ones stay; either
  // way the depth is clamped and imageCount is recomputed from it.
  if (arguments && arguments->extra) payload->settings = *static_cast<const IterationRuleSettings*>(arguments->extra);
  payload->settings.depth = ClampedDepth(payload->settings.mapCount, payload->settings.depth);
  payload->imageCount = static_cast<std::uint32_t>(ImageCount(payload->settings.mapCount, payload->settings.depth));
  payload->placement.clear();
  return true;
}

// Stream layout: a 16-bit depth, the random and final-only flags and the seed and map counts as
// 16-bit words, two pad bytes, the 32-bit seed, the 32-bit depth and four pad bytes.
Result TransferRuleSettings(SketchObject& rule, Transfer& transfer) {
  IterationRulePayload* payload = RuleIf(rule.payload);
  if (payload == nullptr) return kErrDamaged;
  IterationRuleSettings& s = payload->settings;
  // Always written as 0; on reading it supplies the depth only when the 32-bit depth field is 0.
  std::uint16_t olderDepth = 0;
  transfer.U16(olderDepth);
  std::uint16_t random = s.randomPlacement ? 1 : 0;
  transfer.U16(random);
  std::uint16_t finalOnly = s.finalOnly ? 1 : 0;
  transfer.U16(finalOnly);
  transfer.U16(s.seedCount);
  transfer.U16(s.mapCount);
  transfer.Pad(2);
  transfer.U32(s.seed);
  std::uint32_t depth = s.depth;
  transfer.U32(depth);
  transfer.Pad(4);
  if (transfer.Reading()) {
    // Any nonzero flag word reads as 1.
    s.randomPlacement = random != 0 ? 1 : 0;
    s.finalOnly = finalOnly != 0 ? 1 : 0;
    s.depth = depth != 0 ? depth : olderDepth;
  }
  return kOk;
}

// The parent-1 test keeps only images hanging from this rule, the same test RuleOfImage makes.
std::vector<SketchObject*> RuleImages(const SketchObject& rule) {
  std::vector<SketchObject*> images;
  for (SketchObject* child : rule.children)
    if (child->construction == Construction::kIteratedImage && IteratedImageIf(child->payload) && child->Parent(1) == &rule)
      images.push_back(child);
  return images;
}

// Parent 0 is the shown object and parent 1 the rule, which must carry a rule payload.
SketchObject* RuleOfImage(const SketchObject& image) {
  if (image.construction != Construction::kIteratedImage || image.ParentCount() < 2) return nullptr;
  SketchObject* rule = image.Parent(1);
  return rule && RuleIf(rule->payload) ? rule : nullptr;
}

// Random placement and seed changes matter only when some map image is a point on a path.
bool RuleHasPointsOnPaths(const SketchObject& rule) {
  const RuleParts parts = RulePartsOf(rule);
  return std::any_of(parts.images.begin(), parts.images.end(),
                     [](const SketchObject* image) { return image->construction == Construction::kPointOnPath; });
}

// Cuts the image count to the sample maximum, then sizes every iterated image's sample storage to
// that count; an allocation failure lowers the depth and tries again, down to 0. The depth reached
// is stored in the payload with its image count and returned.
std::uint32_t LimitDepth(Sketch& sketch, SketchObject& rule, std::uint32_t depth) {
  IterationRulePayload& payload = *RuleIf(rule.payload);
  const std::uint32_t m = payload.settings.mapCount;
  const std::uint32_t max = MaxSamples();
  // A custom tool being applied makes its objects without their samples.
  const bool allocate = sketch.mode < 2 || sketch.mode > 4;
  for (;;) {
    while (ImageCount(m, depth) > max && depth > 1) --depth;
    const auto count = static_cast<std::size_t>(ImageCount(m, depth));
    bool failed = false;
    if (allocate) {
      for (SketchObject* image : RuleImages(rule)) {
        IteratedImagePayload& record = *IteratedImageIf(image->payload);
        const SketchObject& shown = *image->Parent(0);
        // Storage that already has this capacity for this class and a shape is reused untouched.
        if (record.records.capacity == count && record.records.tracedClass == shown.objectClass &&
            record.records.shape != kShapeNone)
          continue;
        bool refused = false;
        try {
          CheckAllocation(IterationAllocation::kSamples, count);
        } catch (const std::bad_alloc&) {
          refused = true;
        }
        // A hook refusal and a failed PrepareSampleRecords are handled alike.
        if (refused || IsFailure(PrepareSampleRecords(record.records, shown.objectClass, static_cast<std::uint32_t>(count),
                                                      record.colourFlag != 0, false))) {
          failed = true;
          break;
        }
      }
    }
    // The loop ends on success, when nothing is allocated, or at depth 0 even if allocation still
    // fails.
    if (!failed || depth == 0) break;
    ++payload.memoryFailures;
    // After three failures a depth above 2 drops straight to 2; from 10, three failures give 9, 8,
    // then 2.
    depth = payload.memoryFailures >= 3 && depth > 2 ? 2 : depth - 1;
  }
  payload.settings.depth = depth;
  payload.imageCount = static_cast<std::uint32_t>(ImageCount(m, depth));
  // Reset so the next call counts failures from zero.
  payload.memoryFailures = 0;
  return depth;
}

void IterateRule(Sketch& sketch, SketchObject& rule, std::span<SketchObject* const>) {
  // The rule itself keeps exists at 0 on every path out of this function.
  rule.exists = 0;
  IterationRulePayload* payload = RuleIf(rule.payload);
  const RuleParts parts = RulePartsOf(rule);
  if (payload == nullptr || parts.seeds.empty()) return;
  SamplingScope nesting;
  std::uint32_t depth = payload->settings.depth;
  // A depth value overrides the stored depth on every run.
  if (parts.depthValue) depth = DepthFromValue(*parts.depthValue, parts.mapCount, MaxSamples());
  depth = LimitDepth(sketch, rule, depth);
  rule.bounds = kEmptyRect;
  rule.exists = 0;
  // A rule without children returns only after LimitDepth, so its depth and image count are still
  // settled.
  if (rule.children.Empty()) return;

  const std::uint32_t n = parts.seedCount;
  const std::uint32_t m = parts.mapCount;
  std::vector<SketchObject*> images = RuleImages(rule);
  std::vector<SketchObject*> pointsOnPaths;
  // Each point-on-path map image is gathered once, even when it appears in several maps.
  for (SketchObject* image : parts.images)
    if (image->construction == Construction::kPointOnPath &&
        std::find(pointsOnPaths.begin(), pointsOnPaths.end(), image) == pointsOnPaths.end())
      pointsOnPaths.push_back(image);

  std::vector<StateRecord> work;
  bool workReady = false;
  try {
    std::size_t words = 0;
    for (const SketchObject* point : pointsOnPaths) words += point->constructionData.Count();
    payload->placement.clear();
    payload->placement.reserve(words);
    // n starting seed states, n scratch records for Step and (m-1)*n per level; with one map just
    // 2n.
    const std::size_t records = static_cast<std::size_t>(n) * ((static_cast<std::size_t>(m) - 1) * depth + 2);
    CheckAllocation(IterationAllocation::kWorkArea, records);
    work.resize(records);
    workReady = true;
  } catch (const std::bad_alloc&) {
    // Without a work area the traversal is skipped, but every image is still reset and finished
    // below, so the images end empty.
    workReady = false;
  }

  Engine& engine = TheEngine();
  // Reseeding from the rule's seed makes every run place the points the same way; the engine's own
  // seed is put back afterwards.
  const std::uint32_t savedRandom = engine.randomSeed;
  const bool placing = !pointsOnPaths.empty() && workReady;
  if (placing) {
    SeedRandom(payload->settings.seed);
    // The current construction data of every point on a path is appended in order so the
    // placements can be undone after the run.
    for (const SketchObject* point : pointsOnPaths)
      payload->placement.insert(payload->placement.end(), point->constructionData.begin(), point->constructionData.end());
  }

  for (SketchObject* image : images) {
    IteratedImagePayload& record = *IteratedImageIf(image->payload);
    BeginSampling(record.records);
    record.changed = 1;
    record.boundsUnion = kEmptyRect;
    record.recorded = 0;
    record.terminal = {};
    image->extentBounds = kEmptyRect;
  }

  if (workReady) {
    // Traverse never writes the first n records, so these starting states survive for the restore
    // below.
    for (std::uint32_t j = 0; j < n; ++j) work[j] = SaveState(*parts.seeds[j]);
    IterationRun traversal(sketch, rule, parts, images, work);
    traversal.pointsOnPaths = pointsOnPaths;
    if (depth > 0) traversal.Traverse(0, depth);
    // Only single-map runs keep a terminal point: the shown point's state after the last step,
    // read before the seeds are reset.
    if (m == 1) {
      for (SketchObject* image : images) {
        const SketchObject& shown = *image->Parent(0);
        if (IsPointObject(shown))
          IteratedImageIf(image->payload)->terminal = {shown.exists, shown.point().x, shown.point().y};
      }
    }
    for (std::uint32_t j = 0; j < n; ++j) LoadState(*parts.seeds[j], work[j]);
  }

  for (SketchObject* image : images) {
    SampleRecords& records = IteratedImageIf(image->payload)->records;
    FinishSampling(records);
    // The iterates of a point are points of their own, never a curve.
    for (LocusSample& sample : records.samples) sample.joined = 0;
  }

  if (placing) {
    // Words are read back in the order and counts they were appended.
    std::size_t at = 0;
    for (SketchObject* point : pointsOnPaths) {
      for (std::uint32_t& word : point->constructionData) word = payload->placement[at++];
      RecomputeObject(sketch, *point, nullptr, true);
    }
    engine.randomSeed = savedRandom;
  }
  // Recomputing the working set after the seeds are back makes every descendant reflect the
  // starting state again.
  payload->placement.clear();
  for (SketchObject* object : parts.workingSet) RecomputeObject(sketch, *object, nullptr, true);
}

// Existence and bounds come from the last run: the image exists only if its shown object existed
// at some step.
void RecomputeIteratedImage(Sketch&, SketchObject& image, std::span<SketchObject* const>) {
  IteratedImagePayload* record = IteratedImageIf(image.payload);
  if (record == nullptr || RuleOfImage(image) == nullptr) {
    image.exists = 0;
    return;
  }
  image.exists = record->recorded;
  image.bounds = record->boundsUnion;
  if (record->changed) record->changed = 0;
}

// Copies the single-map terminal state; with no record, or when the image's shown object is not a
// point, the point does not exist.
void RecomputeTerminalPoint(Sketch&, SketchObject& point, std::span<SketchObject* const> parents) {
  const IteratedImagePayload* record = parents.empty() ? nullptr : IteratedImageIf(parents[0]->payload);
  if (record == nullptr || !IsPointObject(point) || !IsPointObject(*parents[0]->Parent(0))) {
    point.exists = 0;
    return;
  }
  point.exists = record->terminal.exists;
  point.point() = {record->terminal.x, record->terminal.y};
  if (auto refresh = OpsOf(point).refreshScreenGeometry) refresh(point);
}

namespace {

// Whether the sample at each recorded index is drawn: all of them, or with finalOnly the last
// iteration of one map or the deepest level of several.
std::vector<bool> VisitedIndices(const IteratedImagePayload& record, const IterationRuleSettings& settings) {
  // Both the count and the vector length bound the walk, so a short sample array is never indexed
  // past its end.
  const std::uint32_t count = std::min<std::uint32_t>(record.records.count, static_cast<std::uint32_t>(record.records.samples.size()));
  std::vector<bool> visited(count, !settings.finalOnly);
  if (!settings.finalOnly || count == 0) return visited;
  const std::uint32_t m = settings.mapCount;
  const std::uint32_t depth = settings.depth;
  if (m <= 1) {
    // With one map only the last sample, the final iterate, is drawn.
    visited.back() = true;
    return visited;
  }
  // Walk the pre-order: a node at level a is followed by its subtree, so the deepest level's m
  // samples of each parent node follow each other.
  std::uint32_t index = 0;
  // With two maps and depth 2 the indices are 0 (level 0), 1, 2 (level 1), 3 (level 0), 4, 5
  // (level 1), so 1, 2, 4 and 5 are drawn.
  std::function<void(std::uint32_t)> walk = [&](std::uint32_t level) {
    for (std::uint32_t k = 0; k < m && index < count; ++k) {
      const std::uint32_t here = index++;
      if (level + 1 == depth) visited[here] = true;
      else walk(level + 1);
    }
  };
  if (depth > 0) walk(0);
  return visited;
}

}  // namespace

// Passes on only the samples VisitedIndices marks; indices past its length are skipped.
void VisitImageSamples(const SketchObject& image, const std::function<void(const VisitedSample&)>& visitor) {
  const IteratedImagePayload* record = IteratedImageIf(image.payload);
  const SketchObject* rule = RuleOfImage(image);
  if (record == nullptr || rule == nullptr) return;
  const std::vector<bool> visited = VisitedIndices(*record, RuleIf(rule->payload)->settings);
  (void)VisitRecordedSamples(record->records, [&](const VisitedSample& sample) {
    if (sample.index < visited.size() && visited[sample.index]) visitor(sample);
  });
}

// Without finalOnly the records are returned whole; otherwise the copy keeps the marked samples
// with their shapes, and count and capacity shrink to the kept number.
SampleRecords VisitedRecords(const SketchObject& image) {
  const IteratedImagePayload* record = IteratedImageIf(image.payload);
  const SketchObject* rule = RuleOfImage(image);
  if (record == nullptr || rule == nullptr) return {};
  const IterationRuleSettings& settings = RuleIf(rule->payload)->settings;
  if (!settings.finalOnly) return record->records;
  const std::vector<bool> visited = VisitedIndices(*record, settings);
  SampleRecords kept = record->records;
  kept.samples.clear();
  kept.shapes.clear();
  for (std::uint32_t i = 0; i < visited.size(); ++i) {
    if (!visited[i]) continue;
    kept.samples.push_back(record->records.samples[i]);
    if (i < record->records.shapes.size()) kept.shapes.push_back(record->records.shapes[i]);
  }
  kept.count = static_cast<std::uint32_t>(kept.samples.size());
  kept.capacity = kept.count;
  return kept;
}

// A missing or null image stands for its seed; a map that maps every seed to itself, or repeats a
// kept map, is dropped. With seeds {A, B}, cells {C, null}, {A, B} and {C} give only {C, B}.
std::vector<std::vector<SketchObject*>> KeptMaps(std::span<SketchObject* const> seeds,
                                                const std::vector<std::vector<SketchObject*>>& cells) {
  std::vector<std::vector<SketchObject*>> kept;
  const std::vector<SketchObject*> seedList(seeds.begin(), seeds.end());
  for (const std::vector<SketchObject*>& map : cells) {
    std::vector<SketchObject*> images(seeds.size(), nullptr);
    for (std::size_t j = 0; j < seeds.size(); ++j) images[j] = j < map.size() && map[j] ? map[j] : seeds[j];
    if (images == seedList || std::find(kept.begin(), kept.end(), images) != kept.end()) continue;
    kept.push_back(std::move(images));
  }
  return kept;
}

CreateRuleOutcome CreateIterationRule(Sketch& sketch, const CreateRuleRequest& request) {
  CreateRuleOutcome outcome;
  const std::size_t n = request.seeds.size();
  const std::size_t m = request.maps.size();
  // Counts must be nonzero and fit the 16-bit settings fields, and every map needs one image per
  // seed.
  if (n == 0 || m == 0 || n > 0xFFFF || m > 0xFFFF ||
      std::any_of(request.maps.begin(), request.maps.end(), [&](const auto& map) { return map.size() != n; })) {
    outcome.result = kErrInvalid;
    return outcome;
  }
  try {
    // The working set: the descendants of the seeds in construction order, free objects left out.
    std::unordered_set<const SketchObject*> driven(request.seeds.begin(), request.seeds.end());
    std::vector<SketchObject*> workingSet;
    // A free object still counts as driven, so its descendants join the working set even though it
    // does not.
    for (SketchObject* object : sketch.Objects()) {
      if (driven.count(object)) continue;
      const bool child = std::any_of(object->parents.begin(), object->parents.end(),
                                     [&](const SketchObject* parent) { return driven.count(parent) != 0; });
      if (!child) continue;
      driven.insert(object);
      if (!(ConstructionInfoOf(*object).flags & kFlagFree)) workingSet.push_back(object);
    }

    // Parents go in the order RulePartsOf reads: depth value, seeds, map images, working set.
    std::vector<SketchObject*> parents;
    if (request.depthValue) parents.push_back(request.depthValue);
    parents.insert(parents.end(), request.seeds.begin(), request.seeds.end());
    for (const auto& map : request.maps) parents.insert(parents.end(), map.begin(), map.end());
    parents.insert(parents.end(), workingSet.begin(), workingSet.end());

    IterationRuleSettings settings;
    settings.seedCount = static_cast<std::uint16_t>(n);
    settings.mapCount = static_cast<std::uint16_t>(m);
    settings.depth = request.depthValue ? DepthFromValue(*request.depthValue, static_cast<std::uint32_t>(m), MaxSamples())
                                        : request.depth;
    settings.finalOnly = request.finalOnly ? 1 : 0;
    settings.randomPlacement = request.randomPlacement ? 1 : 0;
    const auto high = static_cast<std::uint32_t>(NextRandom());
    const auto low = static_cast<std::uint32_t>(NextRandom());
    settings.seed = (high << 16) | low;
    PayloadArguments arguments;
    arguments.extra = &settings;

    ConstructRequest ruleRequest;
    ruleRequest.construction = request.depthValue ? Construction::kIterationRuleToDepth : Construction::kIterationRule;
    ruleRequest.parents = parents;
    ruleRequest.arguments = &arguments;
    ruleRequest.findDuplicate = false;
    ConstructOutcome made = Construct(sketch, std::move(ruleRequest));
    if (made.object == nullptr || IsFailure(made.result)) {
      outcome.result = IsFailure(made.result) ? made.result : kErrNoMemory;
      return outcome;
    }
    SketchObject* rule = made.object;

    // Images are deleted newest first, then the rule, so a failure leaves no part of the rule
    // behind.
    auto removeRule = [&] {
      for (auto it = outcome.images.rbegin(); it != outcome.images.rend(); ++it) DeleteObject(sketch, *it, true);
      outcome.images.clear();
      DeleteObject(sketch, rule, true);
    };

    for (SketchObject* object : workingSet) {
      if (!object->IsShown()) continue;
      const ObjectClassInfo& info = ClassInfo(*object);
      // Shapeless objects get no image; a shapeless value only sets valuesFound.
      if (info.shape == kShapeNone) {
        if (IsValueObject(*object)) outcome.valuesFound = true;
        continue;
      }
      if (IsPointObject(*object)) {
        outcome.pointImagesMade = true;
        // With nonPointOnly a point still reports pointImagesMade while getting no image.
        if (request.nonPointOnly) continue;
      } else {
        outcome.otherImagesMade = true;
      }
      ConstructRequest imageRequest;
      imageRequest.construction = Construction::kIteratedImage;
      // Shown object first, rule second, the order RuleOfImage and Step rely on.
      imageRequest.parents = {object, rule};
      imageRequest.findDuplicate = false;
      ConstructOutcome image = Construct(sketch, std::move(imageRequest));
      if (image.object == nullptr || IsFailure(image.result)) {
        removeRule();
        outcome.result = IsFailure(image.result) ? image.result : kErrNoMemory;
        return outcome;
      }
      if (request.preview) image.object->attributes |= kAttrStrongFade;
      outcome.images.push_back(image.object);
    }
    // With no images the rule is deleted and the outcome carries no rule.
    if (outcome.images.empty()) {
      removeRule();
      return outcome;
    }
    (void)LimitDepth(sketch, *rule, RuleIf(rule->payload)->settings.depth);

    if (!request.preview) {
      // Keep only what the images need: the map images, the shown objects and their ancestors.
      std::unordered_set<const SketchObject*> needed;
      for (const auto& map : request.maps) needed.insert(map.begin(), map.end());
      for (const SketchObject* image : outcome.images) needed.insert(image->Parent(0));
      // Walking the working set backwards visits children before parents, so one pass carries the
      // need from every needed object up to its ancestors.
      for (auto it = workingSet.rbegin(); it != workingSet.rend(); ++it)
        if (needed.count(*it))
          for (const SketchObject* parent : (*it)->parents) needed.insert(parent);
      // The head, meaning depth value, seeds and map images, is always kept.
      std::vector<SketchObject*> kept(parents.begin(), parents.end() - static_cast<std::ptrdiff_t>(workingSet.size()));
      for (SketchObject* object : workingSet) {
        if (needed.count(object)) kept.push_back(object);
        else object->children.Remove(rule, true);
      }
      // Dropped objects also lose the rule from their children above, keeping both links in step.
      rule->parents = ObjectListHandle::FromSpan(std::span<SketchObject* const>(kept));
    }

    // Recomputing the rule runs the iteration; each image then takes its existence and bounds from
    // the records.
    RecomputeObject(sketch, *rule, nullptr, true);
    for (SketchObject* image : outcome.images) {
      RecomputeObject(sketch, *image, nullptr, true);
      InvalidateObject(sketch, *image);
    }
    outcome.rule = rule;

    // Only a committed rule gets an undo step, listing the rule and its images and the earlier
    // selection.
    if (!request.preview) {
      const std::vector<SketchObject*> prior = SelectionArray(sketch);
      auto step = BeginStep(sketch, kActionConstruct, kNameFromSelection);
      std::vector<SketchObject*> constructed{rule};
      constructed.insert(constructed.end(), outcome.images.begin(), outcome.images.end());
      AddEntry(*step, kEntryConstructed, std::move(constructed));
      AddEntry(*step, kEntryPriorSelection, prior);
      outcome.result = CommitStep(sketch, std::move(step), false);
    }
  } catch (const std::bad_alloc&) {
    outcome.result = kErrNoMemory;
  }
  return outcome;
}

Result SetRuleProperty(Sketch& sketch, SketchObject& rule, RuleProperty property, std::int64_t value) {
  IterationRulePayload* payload = RuleIf(rule.payload);
  if (payload == nullptr) return kErrInvalid;
  IterationRuleSettings& settings = payload->settings;
  bool recompute = false, redraw = false;
  switch (property) {
    case RuleProperty::kDepth: {
      // Larger values are cut to the 32-bit range before the depth clamp.
      if (value < 0) return kErrInvalid;
      const auto depth = static_cast<std::uint32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::uint32_t>::max()));
      if (depth == settings.depth) return kOk;
      settings.depth = ClampedDepth(settings.mapCount, depth);
      recompute = true;
      break;
    }
    case RuleProperty::kFinalOnly: {
      const std::int32_t flag = value != 0 ? 1 : 0;
      if (flag == settings.finalOnly) return kOk;
      settings.finalOnly = flag;
      // finalOnly changes only which samples are drawn, so a redraw is enough.
      redraw = true;
      break;
    }
    case RuleProperty::kSeed: {
      std::uint32_t seed = static_cast<std::uint32_t>(value);
      // Seed 0 asks for a new random seed made from two draws.
      if (seed == 0) {
        const auto high = static_cast<std::uint32_t>(NextRandom());
        const auto low = static_cast<std::uint32_t>(NextRandom());
        seed = (high << 16) | low;
      }
      if (seed == settings.seed) return kOk;
      settings.seed = seed;
      // A new seed matters only when random placement is on and some image is a point on a path.
      recompute = settings.randomPlacement && RuleHasPointsOnPaths(rule);
      break;
    }
    case RuleProperty::kRandomPlacement: {
      const std::int32_t flag = value != 0 ? 1 : 0;
      if (flag == settings.randomPlacement) return kOk;
      settings.randomPlacement = flag;
      recompute = RuleHasPointsOnPaths(rule);
      break;
    }
    // Begin only sets the flag, even for a custom tool's rule.
    case RuleProperty::kBeginBatch:
      payload->inBatch = true;
      return kOk;
    case RuleProperty::kEndBatch:
      if (!payload->inBatch) return kOk;
      payload->inBatch = false;
      // End replays whatever the batch deferred.
      recompute = payload->pendingRecompute;
      redraw = payload->pendingRedraw;
      payload->pendingRecompute = payload->pendingRedraw = false;
      break;
  }
  if (sketch.mode >= 2 && sketch.mode <= 4) return kOk;  // a custom tool's rule: no runs while it is applied
  // Inside a batch the needs accumulate, so several changes cost one run at the end.
  if (payload->inBatch) {
    payload->pendingRecompute = payload->pendingRecompute || recompute;
    payload->pendingRedraw = payload->pendingRedraw || redraw;
    return kOk;
  }
  if (recompute) {
    // A new depth needs its samples sized before the run.
    if (property == RuleProperty::kDepth) (void)LimitDepth(sketch, rule, settings.depth);
    SketchObject* changed[] = {&rule};
    for (SketchObject* image : RuleImages(rule)) InvalidateObject(sketch, *image);
    RecomputeChanged(sketch, changed);
  } else if (redraw) {
    for (SketchObject* image : RuleImages(rule)) InvalidateObject(sketch, *image);
    NotifyChanged(sketch);
  }
  return kOk;
}

bool SelectionHasIteratedImages(const Sketch& sketch) {
  for (const SketchObject* object = sketch.firstSelected; object; object = object->nextSelected)
    if (RuleOfImage(*object)) return true;
  return false;
}

// Applies one change to each distinct rule behind the selected iterated images, inside a single
// undo step.
Result ApplyToSelectedRules(Sketch& sketch, RuleProperty property, std::int64_t value) {
  try {
    std::vector<SketchObject*> rules;
    for (SketchObject* object : SelectionArray(sketch)) {
      SketchObject* rule = RuleOfImage(*object);
      if (rule && std::find(rules.begin(), rules.end(), rule) == rules.end()) rules.push_back(rule);
    }
    struct Change {
      SketchObject* rule;
      RuleProperty property;
      std::int64_t value;
    };
    std::vector<Change> changes;
    for (SketchObject* rule : rules) {
      const IterationRuleSettings& settings = RuleIf(rule->payload)->settings;
      switch (property) {
        case RuleProperty::kDepth: {
          if (rule->construction == Construction::kIterationRuleToDepth) break;  // its value sets the depth
          // value is added to the current depth: depth 3 with -1 gives 2, while -3 gives 0 and
          // leaves that rule as it is.
          const std::int64_t depth = static_cast<std::int64_t>(settings.depth) + value;
          if (depth > 0) changes.push_back({rule, RuleProperty::kDepth, depth});
          break;
        }
        case RuleProperty::kSeed:
          // A seed request draws a new seed for rules that already place randomly and turns random
          // placement on for the rest.
          if (!RuleHasPointsOnPaths(*rule)) break;
          if (settings.randomPlacement) changes.push_back({rule, RuleProperty::kSeed, 0});
          else changes.push_back({rule, RuleProperty::kRandomPlacement, 1});
          break;
        default:
          changes.push_back({rule, property, value});
          break;
      }
    }
    if (changes.empty()) return kOk;
    auto step = BeginStep(sketch, kActionChange, kNameFromSelection);
    // Every rule is copied into the step before any change, so undo restores all of them.
    for (const Change& change : changes) AddSavedCopy(*step, *change.rule);
    Result result = kOk;
    for (const Change& change : changes)
      result = ErrorAccumulate(result, SetRuleProperty(sketch, *change.rule, change.property, change.value));
    return ErrorAccumulate(result, CommitStep(sketch, std::move(step), false));
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// Makes one terminal point for each selected iterated image whose shown object is a point, in a
// single batch.
BatchOutcome ConstructTerminalPoints(Sketch& sketch) {
  std::vector<SketchObject*> images;
  for (SketchObject* object : SelectionArray(sketch))
    if (RuleOfImage(*object) && IsPointObject(*object->Parent(0))) images.push_back(object);
  return ConstructBatch(
      sketch, static_cast<int>(images.size()),
      [&](Sketch& s, int i) {
        ConstructRequest request;
        request.construction = Construction::kTerminalPoint;
        request.parents = {images[static_cast<std::size_t>(i)]};
        return Construct(s, std::move(request));
      },
      kNameFromSelection, true, false);
}

}  // namespace plinthora
