/*
 * Runs the iteration dialog. BeginIterate prunes the selection to seeds that do not depend on each
 * other and checks that images can exist. IterateDialog then holds a grid, cells_, with one row
 * per map and one cell per seed, which clicks fill. After each change Rebuild deletes the previous
 * preview rule and creates a new one from the grid. Each preview and the final rule are created
 * after reseeding with dialogSeed_, so random placement matches between them. Accept creates the
 * rule for real and selects its visible images; Cancel, which the destructor also runs while the
 * dialog is open, removes the preview and reselects the seeds.
 */
#include "shell/iterate_dialog.h"

#include <algorithm>
#include <new>

#include "core/construction_table.h"
#include "core/recompute.h"
#include "geometry/iteration.h"
#include "shell/string_lists.h"

namespace plinthora {

namespace {

constexpr int kPromptPoints = 51, kPromptValues = 52, kPromptMixed = 53;
constexpr int kStatusIterations = 54, kStatusNoMemory = 55, kStatusNoNewImages = 56, kStatusFixedDepth = 57;
constexpr int kPointingPoints = 58, kPointingValues = 59;

bool IsPoint(const SketchObject& object) { return object.objectClass == ObjectClass::kPoint; }
bool IsValue(const SketchObject& object) { return MeasurementIf(object.payload) != nullptr; }

std::string MotionText(int item) { return std::string(ListString(kListMotion, item)); }

// The objects that depend on `root` (not `root` itself), through parents that follow it.
std::vector<SketchObject*> Dependents(const Sketch& sketch, const std::vector<SketchObject*>& roots) {
  // Roots start out marked, so they are never returned themselves.
  std::vector<SketchObject*> marked(roots.begin(), roots.end());
  std::vector<SketchObject*> dependents;
  // This is a single pass in the sketch's object order, so an object is found only when a marked
  // parent came before it in that order.
  for (SketchObject* object : sketch.Objects()) {
    if (std::find(marked.begin(), marked.end(), object) != marked.end()) continue;
    for (std::size_t i = 0; i < object->ParentCount(); ++i) {
      if (std::find(marked.begin(), marked.end(), object->Parent(i)) == marked.end()) continue;
      // A parent whose change leaves this object unaffected does not pass dependence on.
      if (ParentResponse(*object, i, 0) == kResponseUnaffected) continue;
      marked.push_back(object);
      dependents.push_back(object);
      // One affecting parent is enough; the object is marked once.
      break;
    }
  }
  return dependents;
}

std::uint32_t NewSeed() {
  const auto high = static_cast<std::uint32_t>(NextRandom());
  const auto low = static_cast<std::uint32_t>(NextRandom());
  // Combines two draws into one 32-bit seed, with the first draw in the high bits.
  return (high << 16) | low;
}

}  // namespace

IterateStart BeginIterate(Sketch& sketch, bool toDepth) {
  IterateStart start;
  // The depth value comes from the first selected object and is deselected so it does not become a
  // seed.
  if (toDepth && sketch.firstSelected) {
    start.depthValue = sketch.firstSelected;
    Deselect(sketch, *start.depthValue);
  }
  // Seeds that depend on other seeds are left out.
  bool dropped = true;
  // Each drop changes the selection, so the scan restarts. Example: with seeds A and B where B is
  // built from A, B is deselected, the warning is set, and the rescan sees only A.
  while (dropped) {
    dropped = false;
    const std::vector<SketchObject*> selection = SelectionArray(sketch);
    for (SketchObject* seed : selection) {
      const std::vector<SketchObject*> below = Dependents(sketch, {seed});
      for (SketchObject* other : selection) {
        if (other != seed && std::find(below.begin(), below.end(), other) != below.end()) {
          Deselect(sketch, *other);
          start.warning = kNoticeConflictingPreImages;
          dropped = true;
        }
      }
      if (dropped) break;
    }
  }
  start.seeds = SelectionArray(sketch);
  const std::vector<SketchObject*> dependents = Dependents(sketch, start.seeds);
  start.candidates = start.seeds;
  start.candidates.insert(start.candidates.end(), dependents.begin(), dependents.end());
  // Point images count only when they exist and are shown; value images count in any state.
  const bool anyPointSeed = std::any_of(start.seeds.begin(), start.seeds.end(), [](auto* s) { return IsPoint(*s); });
  const bool anyValueSeed = std::any_of(start.seeds.begin(), start.seeds.end(), [](auto* s) { return IsValue(*s); });
  const bool points = std::any_of(dependents.begin(), dependents.end(),
                                  [](auto* o) { return IsPoint(*o) && o->Exists() && o->IsShown(); });
  const bool values = std::any_of(dependents.begin(), dependents.end(), [](auto* o) { return IsValue(*o); });
  // Example: a point seed and a value seed whose dependents include shown points but no values get
  // the values error.
  if (start.seeds.empty() || (!anyPointSeed && !anyValueSeed)) start.result = kErrMissingDestinationPoints;
  else if (anyPointSeed && !anyValueSeed) start.result = points ? kOk : kErrMissingDestinationPoints;
  else if (!anyPointSeed) start.result = values ? kOk : kErrMissingDestinationValues;
  else if (!values && !points) start.result = kErrMissingDestinationImages;
  else if (!values) start.result = kErrMissingDestinationValues;
  else if (!points) start.result = kErrMissingDestinationPoints;
  return start;
}

IterateDialog::IterateDialog(Sketch& sketch, IterateStart start)
    : sketch_(sketch), seeds_(std::move(start.seeds)), depthValue_(start.depthValue),
      candidates_(std::move(start.candidates)) {
  // The dialog starts with one map whose cells are all empty.
  cells_.assign(1, std::vector<SketchObject*>(seeds_.size(), nullptr));
  dialogSeed_ = TheEngine().randomSeed;
  const bool allPoints = std::all_of(seeds_.begin(), seeds_.end(), [](auto* s) { return IsPoint(*s); });
  const bool noPoints = std::none_of(seeds_.begin(), seeds_.end(), [](auto* s) { return IsPoint(*s); });
  prompt_ = MotionText(allPoints ? kPromptPoints : noPoints ? kPromptValues : kPromptMixed);
  Rebuild();
}

IterateDialog::~IterateDialog() {
  if (open_) Cancel();
}

bool IterateDialog::SeedIsPoint(std::size_t seed) const { return IsPoint(*seeds_[seed]); }

std::uint32_t IterateDialog::DepthLimit() const {
  // Two or more maps share a fixed cap. A single map uses the preference, but never less than 1.
  if (cells_.size() >= 2) return kMaxManyMapDepth;
  return static_cast<std::uint32_t>(std::max(1, TheEngine().preferences.maxIterationSamples));
}

bool IterateDialog::OffersPlacementChoice() const { return preview_ && RuleHasPointsOnPaths(*preview_); }

std::string IterateDialog::PointingText(const SketchObject& object) const {
  const bool wantPoint = SeedIsPoint(currentSeed_);
  // Text appears only for an object of the right type outside the candidates; otherwise the result
  // is empty.
  if (wantPoint ? !IsPoint(object) : !IsValue(object)) return {};
  if (std::find(candidates_.begin(), candidates_.end(), &object) != candidates_.end()) return {};
  return MotionText(wantPoint ? kPointingPoints : kPointingValues);
}

IterateDialog::Click IterateDialog::ClickObject(SketchObject& object) {
  const bool wantPoint = SeedIsPoint(currentSeed_);
  if (wantPoint ? !IsPoint(object) : !IsValue(object)) return Click::kWrongType;
  // Candidates are the seeds and their dependents; anything else is refused, with the pointing
  // text as status.
  if (std::find(candidates_.begin(), candidates_.end(), &object) == candidates_.end()) {
    status_ = PointingText(object);
    return Click::kNotCandidate;
  }
  std::vector<SketchObject*>& map = cells_[currentMap_];
  // An object fills at most one cell of a map. Clicking the object in cell 0 for seed 2 empties
  // cell 0.
  for (SketchObject*& cell : map)
    if (cell == &object) cell = nullptr;
  map[currentSeed_] = &object;
  currentSeed_ = (currentSeed_ + 1) % seeds_.size();
  Rebuild();
  return Click::kTaken;
}

bool IterateDialog::CanAddMap() const {
  const std::vector<SketchObject*>& last = cells_.back();
  // Another map can be added once the last one sends some seed somewhere other than to itself.
  for (std::size_t j = 0; j < last.size(); ++j)
    if (last[j] && last[j] != seeds_[j]) return true;
  return false;
}

void IterateDialog::AddMap() {
  if (!CanAddMap()) return;
  // Empty cells of every map are filled with their own seed before the new row is added.
  for (std::vector<SketchObject*>& map : cells_)
    for (std::size_t j = 0; j < map.size(); ++j)
      if (map[j] == nullptr) map[j] = seeds_[j];
  cells_.emplace_back(seeds_.size(), nullptr);
  currentMap_ = cells_.size() - 1;
  currentSeed_ = 0;
  // Going from one map to two turns nonPointOnly on and caps the depth at 3.
  if (cells_.size() == 2) {
    nonPointOnly_ = true;
    depth_ = std::min<std::uint32_t>(depth_, 3);
  }
  Rebuild();
}

void IterateDialog::RemoveMap() {
  if (!CanRemoveMap()) return;
  cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(currentMap_));
  // Keeps the current map inside the shortened grid.
  currentMap_ = std::min(currentMap_, cells_.size() - 1);
  currentSeed_ = 0;
  // Back at one map, nonPointOnly is turned off; the capped depth stays.
  if (cells_.size() == 1) nonPointOnly_ = false;
  Rebuild();
}

void IterateDialog::IncreaseDepth() {
  // A depth taken from a value cannot be stepped; only the status changes.
  if (depthValue_) {
    status_ = MotionText(kStatusFixedDepth);
    return;
  }
  if (depth_ < DepthLimit()) ++depth_;
  Rebuild();
}

void IterateDialog::DecreaseDepth() {
  if (depthValue_) {
    status_ = MotionText(kStatusFixedDepth);
    return;
  }
  if (depth_ > 1) --depth_;
  Rebuild();
}

void IterateDialog::SetFinalOnly(bool finalOnly) {
  finalOnly_ = finalOnly;
  Rebuild();
}

void IterateDialog::SetNonPointOnly(bool nonPointOnly) {
  nonPointOnly_ = nonPointOnly;
  Rebuild();
}

void IterateDialog::SetRandomPlacement(bool random) {
  // A new seed is drawn only when random placement was already on, so choosing it again reshuffles
  // while turning it on keeps the seed.
  if (random && randomPlacement_) dialogSeed_ = NewSeed();
  randomPlacement_ = random;
  Rebuild();
}

void IterateDialog::NextSeed() { currentSeed_ = (currentSeed_ + 1) % seeds_.size(); }
// Adding size first avoids unsigned wrap: seed 0 steps back to size - 1.
void IterateDialog::PreviousSeed() { currentSeed_ = (currentSeed_ + seeds_.size() - 1) % seeds_.size(); }

void IterateDialog::SelectMap(std::size_t map) {
  if (map >= cells_.size()) return;
  // With five or more maps only the last four are shown, and only they can be made current.
  if (cells_.size() >= 5 && map + 4 < cells_.size()) return;
  currentMap_ = map;
}

void IterateDialog::ClearCell() {
  cells_[currentMap_][currentSeed_] = nullptr;
  Rebuild();
}

void IterateDialog::RemovePreview() {
  if (preview_ == nullptr) return;
  for (SketchObject* image : RuleImages(*preview_)) {
    // Walks a copy of the children, so the deletions cannot change the list being walked.
    for (SketchObject* child : std::vector<SketchObject*>(image->children.begin(), image->children.end()))
      DeleteObject(sketch_, child, true);
    // Invalidation comes before deletion, while the image can still be drawn over.
    InvalidateObject(sketch_, *image);
    DeleteObject(sketch_, image, true);
  }
  DeleteObject(sketch_, preview_, true);
  preview_ = nullptr;
  NotifyChanged(sketch_);
}

void IterateDialog::Rebuild() {
  RemovePreview();
  // Cleared first so that an empty grid reports no images.
  pointImages_ = otherImages_ = false;
  CreateRuleRequest request;
  request.seeds = seeds_;
  request.maps = KeptMaps(seeds_, cells_);
  // With no maps kept there is no preview, only a status.
  if (request.maps.empty()) {
    status_ = MotionText(kStatusNoNewImages);
    return;
  }
  request.depthValue = depthValue_;
  request.depth = depth_;
  request.finalOnly = finalOnly_;
  request.nonPointOnly = nonPointOnly_;
  request.randomPlacement = randomPlacement_;
  request.preview = true;
  // Reseeding on every rebuild makes each preview place random points the same way.
  SeedRandom(dialogSeed_);
  const CreateRuleOutcome outcome = CreateIterationRule(sketch_, request);
  preview_ = outcome.rule;
  pointImages_ = outcome.pointImagesMade;
  otherImages_ = outcome.otherImagesMade;
  NotifyChanged(sketch_);
  std::uint32_t shown = depth_;
  if (preview_) {
    // With a depth value, the depth actually made is shown. Otherwise a shallower result lowers
    // depth_ and reports lack of memory instead of the count.
    const std::uint32_t made = RuleIf(preview_->payload)->settings.depth;
    if (depthValue_) {
      shown = made;
    } else if (made < depth_) {
      depth_ = made;
      status_ = MotionText(kStatusNoMemory);
      return;
    }
  }
  std::string text = MotionText(kStatusIterations);
  // Only the first "%i" is replaced by the depth.
  const std::size_t at = text.find("%i");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(shown));
  status_ = text;
}

Result IterateDialog::Accept() {
  // Without a preview, for example when no map is kept, acceptance answers cancelled.
  if (!open_ || preview_ == nullptr) return kErrCancelled;
  // The preview goes first so the real rule does not sit beside it.
  RemovePreview();
  CreateRuleRequest request;
  request.seeds = seeds_;
  request.maps = KeptMaps(seeds_, cells_);
  request.depthValue = depthValue_;
  request.depth = depth_;
  request.finalOnly = finalOnly_;
  request.nonPointOnly = nonPointOnly_;
  request.randomPlacement = randomPlacement_;
  SeedRandom(dialogSeed_);
  DeselectAll(sketch_);
  const CreateRuleOutcome outcome = CreateIterationRule(sketch_, request);
  // The dialog closes even on failure, so the destructor will not cancel.
  open_ = false;
  if (IsFailure(outcome.result)) return outcome.result;
  // Hidden or non-existent images stay unselected.
  for (SketchObject* image : outcome.images)
    if (image->Exists() && image->IsShown()) Select(sketch_, *image);
  NotifyChanged(sketch_);
  return outcome.rule ? kOk : kErrCancelled;
}

void IterateDialog::Cancel() {
  RemovePreview();
  open_ = false;
  DeselectAll(sketch_);
  // Only the seeds are reselected; a depth value object stays deselected.
  for (SketchObject* seed : seeds_) Select(sketch_, *seed);
  NotifyChanged(sketch_);
}

}  // namespace plinthora
