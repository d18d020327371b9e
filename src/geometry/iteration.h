#pragma once
// Iteration: a rule applies one or more maps again and again to its own images. A rule's parents
// are, in order, its depth value (rules to depth only), its n seeds, the n first images of each of
// its m maps (image j of map k is what seed j becomes under map k) and its working set, the
// descendants of the seeds that a run recomputes between iterations. A run transfers the states of
// a map's images to the seeds, recomputes the working set and lets every iterated image of the rule
// record a sample, depth first in pre-order; afterwards every seed and every object of the working
// set is exactly where it was.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/construct.h"
#include "core/result.h"
#include "core/sketch.h"
#include "core/transfer.h"
#include "geometry/locus_shapes.h"

namespace plinthora {

struct PayloadArguments;

// More levels than this are never iterated with two or more maps.
inline constexpr std::uint32_t kMaxManyMapDepth = 20;

// Samples one run records per image: depth with one map, m + m^2 + ... + m^depth with several
// (saturating far above any usable count).
[[nodiscard]] std::uint64_t ImageCount(std::uint32_t mapCount, std::uint32_t depth);

// The depth a value gives a rule to depth: 0 unless the value exists and is a finite number not
// below 0; otherwise its floor, at most `maxSamples`, and at most 20 with two or more maps.
[[nodiscard]] std::uint32_t DepthFromValue(const SketchObject& value, std::uint32_t mapCount, std::uint32_t maxSamples);

// The parents of a rule by role.
struct RuleParts {
  SketchObject* depthValue = nullptr;
  std::span<SketchObject* const> seeds;
  std::span<SketchObject* const> images;   // map k's images are images[k*n .. k*n + n)
  std::span<SketchObject* const> workingSet;
  std::uint32_t seedCount = 0;
  std::uint32_t mapCount = 0;
  [[nodiscard]] std::span<SketchObject* const> Map(std::uint32_t k) const { return images.subspan(k * seedCount, seedCount); }
};
// The parts of a rule; empty spans when its parents do not fit its settings.
[[nodiscard]] RuleParts RulePartsOf(const SketchObject& rule);

// Whether the parents of a rule hold what its settings say (documents are outside input).
[[nodiscard]] bool RuleParentsFit(const SketchObject& rule);

// Class operations of rules and images.
bool InitRulePayload(SketchObject* object, const PayloadArguments* arguments);  // extra: IterationRuleSettings*
Result TransferRuleSettings(SketchObject& rule, Transfer& transfer);           // the 24-byte settings record

// The usable depth for `depth` (also the stored depth and imageCount): lowered while the image
// count exceeds the maximum or the images cannot make room for their samples.
std::uint32_t LimitDepth(Sketch& sketch, SketchObject& rule, std::uint32_t depth);

// The recompute routines of constructions 16 and 17 (a run), 18 and 19.
void IterateRule(Sketch& sketch, SketchObject& rule, std::span<SketchObject* const> parents);
void RecomputeIteratedImage(Sketch& sketch, SketchObject& image, std::span<SketchObject* const> parents);
void RecomputeTerminalPoint(Sketch& sketch, SketchObject& point, std::span<SketchObject* const> parents);

// The iterated images of a rule, in children order.
[[nodiscard]] std::vector<SketchObject*> RuleImages(const SketchObject& rule);
// The rule an iterated image belongs to, or null.
[[nodiscard]] SketchObject* RuleOfImage(const SketchObject& image);
// Whether some map image of the rule is a point on a path (random placement applies).
[[nodiscard]] bool RuleHasPointsOnPaths(const SketchObject& rule);

// The samples drawing and hit-testing use, in order: every recorded sample of an existing object,
// or with finalOnly only the last iteration (one map) or the deepest level (several maps). Iterated
// points are drawn as separate points: no sample is joined to another.
void VisitImageSamples(const SketchObject& image, const std::function<void(const VisitedSample&)>& visitor);
// The recorded samples that VisitImageSamples visits, as a store of their own (drawing of final-only
// images).
[[nodiscard]] SampleRecords VisitedRecords(const SketchObject& image);

struct CreateRuleRequest {
  std::vector<SketchObject*> seeds;
  std::vector<std::vector<SketchObject*>> maps;  // each the n first images of one map
  SketchObject* depthValue = nullptr;             // a rule to depth
  std::uint32_t depth = 3;
  bool finalOnly = false;
  bool nonPointOnly = false;
  bool tabulate = false;
  bool randomPlacement = false;
  bool preview = false;                           // faded images, no undo step, whole working set
};
struct CreateRuleOutcome {
  SketchObject* rule = nullptr;
  std::vector<SketchObject*> images;              // the iterated images made, in order
  bool pointImagesMade = false;                   // a point image was made (or skipped by nonPointOnly)
  bool otherImagesMade = false;
  bool valuesFound = false;
  Result result = kOk;
};
// The maps a rule is built from: each map's image list with empty cells (null) taking their
// seeds; a list equal to the seeds or to an earlier kept list is dropped.
[[nodiscard]] std::vector<std::vector<SketchObject*>> KeptMaps(std::span<SketchObject* const> seeds,
                                                               const std::vector<std::vector<SketchObject*>>& cells);

// Makes a rule and its iterated images. The random generator's next two draws give the rule's
// seed. A final rule keeps only the working set its images need and is one undo step.
[[nodiscard]] CreateRuleOutcome CreateIterationRule(Sketch& sketch, const CreateRuleRequest& request);

enum class RuleProperty : int {
  kDepth = 0,
  kFinalOnly = 1,
  kSeed = 2,             // 0 draws a new seed
  kRandomPlacement = 3,
  kBeginBatch = 4,
  kEndBatch = 5,
};
// Changes one setting of a rule and recomputes or redraws what it affects (inside a batch, once at
// its end). Nothing happens when the value is unchanged.
Result SetRuleProperty(Sketch& sketch, SketchObject& rule, RuleProperty property, std::int64_t value);

// Applies a property to the distinct rules of the selected iterated images, as one undo step:
// kDepth adds `value` to each depth (a result not above 0 is ignored); kSeed re-randomises the
// rules that place points on paths (a new seed when they already place at random).
Result ApplyToSelectedRules(Sketch& sketch, RuleProperty property, std::int64_t value);
// Whether the selection holds an iterated image (the + and - keys then step depths).
[[nodiscard]] bool SelectionHasIteratedImages(const Sketch& sketch);

// Makes a terminal point for each selected iterated image of a point, as one undo step.
[[nodiscard]] BatchOutcome ConstructTerminalPoints(Sketch& sketch);

// Test hook: when set, making room for `count` samples of an image, or for a run's work area of
// `count` state records, fails (out of memory) whenever it answers true. Null in the program.
enum class IterationAllocation { kSamples, kWorkArea };
using SampleAllocationHook = bool (*)(IterationAllocation what, std::size_t count);
void SetSampleAllocationHook(SampleAllocationHook hook);

}  // namespace plinthora
