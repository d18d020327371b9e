#include "core/merge_split.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <numbers>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "core/construct.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/sketch.h"
#include "core/visibility.h"
#include "geometry/path_types.h"
#include "shell/string_lists.h"
#include "text/captions.h"

namespace plinthora {

namespace {

using C = Construction;
constexpr double kSplitRadius = 15;

// Menu items of the split/merge command.
enum MenuItem : int {
  kItemSplitMerge = 6,
  kItemSplitPoint = 7,
  kItemSplitFrom = 8,
  kItemMergePoints = 9,
  kItemMergeTo = 10,
  kItemMergeText = 11,
  kItemMergeTextToPoint = 12,
  kItemSplitText = 13,
};

// Replaces the child's parent list, keeping the parents' children lists in step (one entry per
// occurrence).
void SetParents(SketchObject& child, const std::vector<SketchObject*>& parents) {
  for (SketchObject* old : child.parents) old->children.Remove(&child, true);
  child.parents = ObjectListHandle::FromSpan(std::span<SketchObject* const>(parents));
  for (SketchObject* parent : parents) {
    if (!parent->children.Append(&child)) throw std::bad_alloc();
  }
}

void SwapParents(SketchObject& child, std::vector<SketchObject*>& other) {
  std::vector<SketchObject*> current(child.parents.begin(), child.parents.end());
  SetParents(child, other);
  other = std::move(current);
}

struct Rewire {
  SketchObject* child;
  std::vector<SketchObject*> other;  // exchanged with the child's current parent list
};

// One object moved later in construction order, with the object it followed before the move (null:
// it was the first), so that moving them back from the last to the first restores the old order.
struct OrderMove {
  SketchObject* object;
  SketchObject* previous;
};

// Construction order must stay a topological order of the dependency graph: recomputing walks it,
// and deleting the sketch frees objects from the last to the first. Giving an object a parent that
// was made after it breaks that, so the objects that now wait for a later parent move to just after
// the last object they wait for, keeping their relative order; everything else stays where it was.
// Of the orders that keep the graph's edges, this is the one that takes at each place the earliest
// object (in the old order) whose parents are all placed. The moves are appended to `moves`.
void RestoreConstructionOrder(Sketch& sketch, std::vector<OrderMove>& moves) {
  std::vector<SketchObject*> order;
  std::unordered_map<const SketchObject*, std::size_t> indexOf;
  for (SketchObject* o : sketch.Objects()) {
    indexOf[o] = order.size();
    order.push_back(o);
  }
  // Parent entries not placed yet, one per occurrence, as children lists hold one entry per
  // occurrence too.
  std::vector<std::size_t> waiting(order.size(), 0);
  for (std::size_t i = 0; i < order.size(); ++i)
    for (const SketchObject* parent : order[i]->parents)
      if (indexOf.count(parent)) ++waiting[i];
  std::vector<bool> held(order.size(), false);
  std::size_t heldCount = 0;
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;  // held, earliest first
  std::vector<std::size_t> placed;
  placed.reserve(order.size());
  auto place = [&](std::size_t i) {
    placed.push_back(i);
    for (const SketchObject* child : order[i]->children) {
      auto it = indexOf.find(child);
      if (it == indexOf.end()) continue;
      if (--waiting[it->second] == 0 && held[it->second]) ready.push(it->second);
    }
  };
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (waiting[i] > 0) {
      held[i] = true;
      ++heldCount;
      continue;
    }
    place(i);
    while (!ready.empty()) {
      const std::size_t next = ready.top();
      ready.pop();
      place(next);
    }
  }
  // A cycle leaves objects waiting for ever; no order can keep it, so none is forced on it.
  if (heldCount == 0 || placed.size() != order.size()) return;
  moves.reserve(moves.size() + heldCount);
  // In the new order, so that the object each one moves behind is already at its final place.
  SketchObject* previous = nullptr;
  for (std::size_t i : placed) {
    SketchObject* o = order[i];
    if (held[i] && o->prevInSketch != previous) {
      moves.push_back({o, o->prevInSketch});
      MoveInConstructionOrder(sketch, o, previous);
    }
    previous = o;
  }
}

void UndoOrderMoves(Sketch& sketch, std::vector<OrderMove>& moves) {
  for (auto it = moves.rbegin(); it != moves.rend(); ++it) MoveInConstructionOrder(sketch, it->object, it->previous);
  moves.clear();
}

// A merge: the objects merged away with what each merged into, the rewired children and the
// reversed objects. `other` parent lists hold the lists not currently in effect.
struct MergeData : UndoEntryData {
  struct Pair {
    SketchObject* away;
    SketchObject* kept;  // null: merged into nothing
    std::int32_t keptVisibility = 0;
  };
  std::vector<Pair> pairs;
  std::vector<Rewire> rewires;
  std::vector<SketchObject*> reversed;
  // The construction data of the reversed objects before the merge: 1 - (1 - t) need not give t
  // back, so undoing restores a point's parameter from here rather than reversing it again.
  std::vector<std::vector<std::uint32_t>> dataBeforeReversal;
  // The moves that kept construction order topological, while the merge is done.
  std::vector<OrderMove> moves;
};

// A point whose definition (construction, kind, parents, construction data and payload) is
// exchanged: merging onto a path and splitting from a definition.
struct DefinitionData : UndoEntryData {
  SketchObject* object = nullptr;
  Construction construction = Construction::kFree;
  Kind kind = Kind::kNone;
  std::vector<SketchObject*> parents;
  std::vector<std::uint32_t> data;
  Payload payload;
  // The moves that kept construction order topological when the new definition took a parent made
  // after the point, while the step is done.
  std::vector<OrderMove> moves;
};

// A split point: the new points (held here while out of the sketch), the rewired children and the
// positions exchanged.
struct SplitData : UndoEntryData {
  std::vector<SketchObject*> newPoints;
  std::vector<Rewire> rewires;
  std::vector<std::pair<SketchObject*, PointPayload>> positions;
};

void Recompute(Sketch& sketch, std::vector<SketchObject*> changed) {
  changed.erase(std::remove_if(changed.begin(), changed.end(), [](SketchObject* o) { return !o || !o->InSketch(); }),
                changed.end());
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  RecomputeChanged(sketch, changed);
}

bool IsPoint(const SketchObject* o) { return o && o->objectClass == ObjectClass::kPoint; }
bool IsFreePoint(const SketchObject* o) { return IsPoint(o) && o->construction == C::kFree; }

}  // namespace

bool DependsOn(const SketchObject& object, const SketchObject& ancestor) {
  std::vector<const SketchObject*> stack{&object};
  std::unordered_set<const SketchObject*> seen;
  while (!stack.empty()) {
    const SketchObject* o = stack.back();
    stack.pop_back();
    if (o == &ancestor) return true;
    if (!seen.insert(o).second) continue;
    for (const SketchObject* p : o->parents) stack.push_back(p);
  }
  return false;
}

// --- Undo entry handlers ---------------------------------------------------------------------

Result ExecuteMergeEntry(Sketch& sketch, UndoEntry& entry, bool redo) {
  auto* merge = dynamic_cast<MergeData*>(entry.data.get());
  if (!merge) return kOk;
  std::vector<SketchObject*> changed;
  try {
    if (redo) {
      merge->dataBeforeReversal.clear();
      for (SketchObject* o : merge->reversed) {
        merge->dataBeforeReversal.emplace_back(o->constructionData.begin(), o->constructionData.end());
        ReverseObject(*o);
      }
      for (Rewire& r : merge->rewires) {
        SwapParents(*r.child, r.other);
        changed.push_back(r.child);
      }
      for (auto it = merge->pairs.rbegin(); it != merge->pairs.rend(); ++it) {
        if (it->kept) {
          it->keptVisibility = it->kept->visibility;
          SetVisibility(sketch, *it->kept, std::min(it->kept->visibility, it->away->visibility), true);
          changed.push_back(it->kept);
        }
        if (it->away->InSketch()) TakeOutOfSketch(sketch, it->away);
      }
      merge->moves.clear();
      RestoreConstructionOrder(sketch, merge->moves);
    } else {
      // Back to the order the objects merged away were taken out of.
      UndoOrderMoves(sketch, merge->moves);
      for (MergeData::Pair& pair : merge->pairs) {
        Result result = PutBackIntoSketch(sketch, pair.away);
        if (IsFailure(result)) return result;
        if (pair.kept) SetVisibility(sketch, *pair.kept, pair.keptVisibility, true);
        changed.push_back(pair.away);
      }
      for (auto it = merge->rewires.rbegin(); it != merge->rewires.rend(); ++it) {
        SwapParents(*it->child, it->other);
        changed.push_back(it->child);
      }
      for (std::size_t i = 0; i < merge->reversed.size(); ++i) {
        SketchObject& o = *merge->reversed[i];
        if (o.construction == C::kPointOnPath && i < merge->dataBeforeReversal.size())
          o.constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(merge->dataBeforeReversal[i]));
        else
          ReverseObject(o);
      }
    }
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  changed.insert(changed.end(), merge->reversed.begin(), merge->reversed.end());
  Recompute(sketch, std::move(changed));
  return kOk;
}

void DiscardMergeEntry(UndoEntry& entry, bool stepDone) {
  auto* merge = dynamic_cast<MergeData*>(entry.data.get());
  if (!merge || !stepDone) return;
  // Free children before their parents: later pairs were discovered from earlier ones.
  for (auto it = merge->pairs.rbegin(); it != merge->pairs.rend(); ++it)
    if (!it->away->InSketch()) FreeObject(it->away);
  merge->pairs.clear();
}

Result ExecuteDefinitionEntry(Sketch& sketch, UndoEntry& entry, bool redo) {
  auto* definition = dynamic_cast<DefinitionData*>(entry.data.get());
  if (!definition) return kOk;
  SketchObject& o = *definition->object;
  try {
    if (!redo) UndoOrderMoves(sketch, definition->moves);
    InvalidateObject(sketch, o);
    std::swap(o.construction, definition->construction);
    std::swap(o.kind, definition->kind);
    SwapParents(o, definition->parents);
    std::vector<std::uint32_t> data(o.constructionData.begin(), o.constructionData.end());
    o.constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(definition->data));
    definition->data = std::move(data);
    std::swap(o.payload, definition->payload);
    // Undoing only gives parents back that came before the point, or takes them away.
    if (redo) {
      definition->moves.clear();
      RestoreConstructionOrder(sketch, definition->moves);
    }
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  Recompute(sketch, {&o});
  return kOk;
}

Result ExecuteSplitEntry(Sketch& sketch, UndoEntry& entry, bool redo) {
  auto* split = dynamic_cast<SplitData*>(entry.data.get());
  if (!split) return kOk;
  std::vector<SketchObject*> changed;
  try {
    if (redo) {
      for (SketchObject* p : split->newPoints) {
        Result result = PutBackIntoSketch(sketch, p);
        if (IsFailure(result)) return result;
      }
      for (Rewire& r : split->rewires) SwapParents(*r.child, r.other);
    } else {
      for (auto it = split->rewires.rbegin(); it != split->rewires.rend(); ++it) SwapParents(*it->child, it->other);
      for (auto it = split->newPoints.rbegin(); it != split->newPoints.rend(); ++it) TakeOutOfSketch(sketch, *it);
    }
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  for (auto& [object, position] : split->positions) {
    InvalidateObject(sketch, *object);
    std::swap(object->point(), position);
    changed.push_back(object);
  }
  for (Rewire& r : split->rewires) changed.push_back(r.child);
  Recompute(sketch, std::move(changed));
  return kOk;
}

void DiscardSplitEntry(UndoEntry& entry, bool stepDone) {
  auto* split = dynamic_cast<SplitData*>(entry.data.get());
  if (!split || stepDone) return;
  for (SketchObject* p : split->newPoints)
    if (!p->InSketch()) FreeObject(p);
  split->newPoints.clear();
}

// --- Merging -----------------------------------------------------------------------------------

namespace {

// Adds to `out` the objects whose orientation follows `object`: line-circle intersections and points
// on it, and, through objects derived from it, theirs.
void CollectReversal(const SketchObject& object, std::vector<SketchObject*>& out, std::unordered_set<const SketchObject*>& seen) {
  if (!seen.insert(&object).second) return;
  for (SketchObject* child : object.children) {
    const Construction c = child->construction;
    if ((c == C::kIntersectStraightCurveFirst || c == C::kIntersectStraightCurveSecond || c == C::kPointOnPath) && child->Parent(0) == &object) {
      if (std::find(out.begin(), out.end(), child) == out.end()) out.push_back(child);
    }
    const int derived = ConstructionInfoOf(*child).derivedFromParent;
    if (derived >= 0 && child->Parent(static_cast<std::size_t>(derived)) == &object) CollectReversal(*child, out, seen);
  }
}

class MergePlanner {
 public:
  explicit MergePlanner(Sketch& sketch) : sketch_(sketch) {}

  std::unique_ptr<MergeData> Plan(SketchObject& freePoint, SketchObject& target) {
    auto data = std::make_unique<MergeData>();
    AddPair(*data, &freePoint, &target);
    for (std::size_t i = 0; i < data->pairs.size(); ++i) {
      SketchObject* away = data->pairs[i].away;
      // Work from the last child to the first; the list does not change while we plan.
      for (std::size_t c = away->children.Count(); c-- > 0;) {
        SketchObject* child = away->children[c];
        if (away_.count(child)) continue;
        SketchObject* kept = Replacement(data->pairs[i].kept);
        if (!kept) {
          AddPair(*data, child, nullptr);
          continue;
        }
        std::vector<SketchObject*> parents = PlannedParents(*child);
        std::replace(parents.begin(), parents.end(), away, kept);
        bool reversed = false;
        SketchObject* duplicate = FindDuplicate(sketch_, PlannedConstruction(*data, *child), parents,
                                                child->constructionData.Entries(), child->visibility, reversed, child);
        if (duplicate && !away_.count(duplicate)) {
          if (reversed) {
            std::unordered_set<const SketchObject*> seen;
            CollectReversal(*child, data->reversed, seen);
          }
          AddPair(*data, child, duplicate);
        } else if (!ParentsDistinct(child->construction, parents)) {
          const bool collapsed = (child->construction == C::kSegment || child->construction == C::kCircleByCentreAndPoint) &&
                                 parents.size() >= 2 && parents[0] == parents[1];
          if (collapsed) {
            for (SketchObject* grandchild : child->children)
              if ((grandchild->construction == C::kMidpoint || grandchild->construction == C::kPointOnPath) &&
                  !away_.count(grandchild))
                AddPair(*data, grandchild, parents[0]);
          }
          AddPair(*data, child, nullptr);
        } else {
          planned_[child] = std::move(parents);
        }
      }
    }
    // Children that merged away after all keep no rewired list.
    for (auto& [child, parents] : planned_) {
      if (away_.count(child)) continue;
      data->rewires.push_back({child, parents});
    }
    std::sort(data->rewires.begin(), data->rewires.end(),
              [](const Rewire& a, const Rewire& b) { return a.child->uid < b.child->uid; });
    return data;
  }

 private:
  void AddPair(MergeData& data, SketchObject* away, SketchObject* kept) {
    if (!away_.insert(away).second) return;
    data.pairs.push_back({away, Replacement(kept), 0});
    replacement_[away] = kept;
  }

  // What an object merged into, following chains of merges; the object itself when it stays.
  SketchObject* Replacement(SketchObject* object) const {
    for (int guard = 0; object && guard < 100000; ++guard) {
      auto it = replacement_.find(object);
      if (it == replacement_.end()) return object;
      object = it->second;
    }
    return object;
  }

  // The construction the child will have once the merge is done: a line-circle intersection listed
  // for reversal (its straight object turned round) takes the other side, and its twin is the
  // duplicate to look for.
  static Construction PlannedConstruction(const MergeData& data, const SketchObject& child) {
    const Construction c = child.construction;
    if (c != C::kIntersectStraightCurveFirst && c != C::kIntersectStraightCurveSecond) return c;
    if (std::find(data.reversed.begin(), data.reversed.end(), &child) == data.reversed.end()) return c;
    return c == C::kIntersectStraightCurveFirst ? C::kIntersectStraightCurveSecond : C::kIntersectStraightCurveFirst;
  }

  std::vector<SketchObject*> PlannedParents(SketchObject& child) const {
    auto it = planned_.find(&child);
    if (it != planned_.end()) return it->second;
    return {child.parents.begin(), child.parents.end()};
  }

  Sketch& sketch_;
  std::unordered_set<SketchObject*> away_;
  std::unordered_map<SketchObject*, SketchObject*> replacement_;
  std::unordered_map<SketchObject*, std::vector<SketchObject*>> planned_;
};

// Commits and executes the step; the selection becomes `select` (also when the step is redone).
Result CommitWithSelection(Sketch& sketch, std::unique_ptr<UndoStep> step, SketchObject* select) {
  AddEntry(*step, kEntrySelect, {select});
  AddEntry(*step, kEntryPriorSelection, SelectionArray(sketch));
  return CommitStep(sketch, std::move(step), true);
}

}  // namespace

Result MergePoints(Sketch& sketch, SketchObject& freePoint, SketchObject& target) {
  if (!IsFreePoint(&freePoint) || &freePoint == &target || DependsOn(target, freePoint)) return kMergeRefused;
  try {
    MergePlanner planner(sketch);
    auto step = BeginStep(sketch, kActionMergePoints, kNameNone);
    AddEntry(*step, kEntryMergePairs, planner.Plan(freePoint, target));
    return CommitWithSelection(sketch, std::move(step), &target);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result MergeToPath(Sketch& sketch, SketchObject& freePoint, SketchObject& path, const std::vector<std::uint32_t>& parameter) {
  if (!IsFreePoint(&freePoint) || DependsOn(path, freePoint) || !KindIs(path.kind, Kind::kPathObject)) return kMergeRefused;
  try {
    auto definition = std::make_unique<DefinitionData>();
    definition->object = &freePoint;
    definition->construction = C::kPointOnPath;
    definition->kind = ConstructionInfoOf(C::kPointOnPath).defaultKind;
    definition->parents = {&path};
    definition->data = parameter;
    definition->payload = freePoint.payload;
    auto step = BeginStep(sketch, kActionMergeTo, kNameNone);
    AddEntry(*step, kEntryMergePosition, std::move(definition));
    return CommitWithSelection(sketch, std::move(step), &freePoint);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result SplitFrom(Sketch& sketch, SketchObject& point) {
  if (!IsPoint(&point) || !(ConstructionInfoOf(point).flags & kFlagConstrainedPoint)) return kMergeRefused;
  try {
    auto definition = std::make_unique<DefinitionData>();
    definition->object = &point;
    definition->construction = C::kFree;
    definition->kind = Kind::kPoint;
    definition->payload = point.payload;  // a free point where the point is now
    auto step = BeginStep(sketch, kActionSplitFrom, kNameNone);
    AddEntry(*step, kEntrySplitFrom, std::move(definition));
    return CommitWithSelection(sketch, std::move(step), &point);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// --- Splitting ---------------------------------------------------------------------------------

std::vector<std::vector<SketchObject*>> ChildGroups(SketchObject& point) {
  // Group number per object (1-based); group members are the objects tied together.
  std::unordered_map<SketchObject*, int> groupOf;
  std::vector<std::vector<SketchObject*>> members;  // founded order; merged-away groups are empty
  auto join = [&](SketchObject* o, int g) {
    auto it = groupOf.find(o);
    if (it == groupOf.end()) {
      groupOf[o] = g;
      members[static_cast<std::size_t>(g - 1)].push_back(o);
      return;
    }
    const int other = it->second;
    if (other == g) return;
    // Merge the other group into this one.
    for (SketchObject* m : members[static_cast<std::size_t>(other - 1)]) {
      groupOf[m] = g;
      members[static_cast<std::size_t>(g - 1)].push_back(m);
    }
    members[static_cast<std::size_t>(other - 1)].clear();
  };
  auto bringCoordinateSystem = [&](SketchObject* child, int g) {
    std::vector<SketchObject*> stack{child};
    std::unordered_set<SketchObject*> seen;
    while (!stack.empty()) {
      SketchObject* o = stack.back();
      stack.pop_back();
      if (!seen.insert(o).second) continue;
      if (o != child) join(o, g);
      if (o->kind == Kind::kUnitPoint) {
        for (SketchObject* c : o->children)
          if (c->objectClass == ObjectClass::kAxis) stack.push_back(c);
      } else if (o->objectClass == ObjectClass::kAxis) {
        for (SketchObject* c : o->children) {
          if (c->objectClass != ObjectClass::kCoordinateSystem) continue;
          stack.push_back(c);
          for (SketchObject* axis : c->children)
            if (axis->objectClass == ObjectClass::kAxis) stack.push_back(axis);
        }
        if (o->Parent(0) && o->Parent(0) != &point) join(o->Parent(0), g);
        for (SketchObject* p : o->parents)
          if (p->kind == Kind::kUnitPoint && p != &point) stack.push_back(p);
      }
    }
  };
  std::vector<SketchObject*> children;
  for (SketchObject* c : point.children)
    if (std::find(children.begin(), children.end(), c) == children.end()) children.push_back(c);
  for (SketchObject* child : children) {
    if (!(ConstructionInfoOf(*child).flags & kFlagTiesParents)) continue;
    if (!groupOf.count(child)) {
      members.emplace_back();
      join(child, static_cast<int>(members.size()));
    }
    const int g = groupOf[child];
    bringCoordinateSystem(child, g);
    for (SketchObject* parent : child->parents)
      if (parent != &point) join(parent, groupOf[child]);
  }
  // Tied groups from the most recently founded to the oldest, then the other children one by one
  // from the last to the first.
  std::vector<std::vector<SketchObject*>> groups;
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    std::vector<SketchObject*> group;
    for (SketchObject* m : *it)
      if (point.children.Contains(m)) group.push_back(m);
    if (!group.empty()) groups.push_back(std::move(group));
  }
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (!groupOf.count(*it)) groups.push_back({*it});
  return groups;
}

Result SplitPoint(Sketch& sketch, SketchObject& point) {
  if (!IsFreePoint(&point)) return kMergeRefused;
  try {
    const std::vector<std::vector<SketchObject*>> groups = ChildGroups(point);
    if (groups.size() < 2) return kCannotSplitPoint;
    auto split = std::make_unique<SplitData>();
    SketchObject* previous = &point;
    auto newPoint = [&]() -> SketchObject* {
      ConstructRequest request;
      request.findDuplicate = false;
      request.addToSketch = false;
      ConstructOutcome outcome = Construct(sketch, std::move(request));
      if (!outcome.owned) throw std::bad_alloc();
      SketchObject* p = outcome.owned.release();
      split->newPoints.push_back(p);
      p->payload = point.payload;
      p->exists = 1;
      p->label.shown = point.label.shown;
      p->removedAfter = previous;
      previous = p;
      return p;
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
      SketchObject* groupPoint = g == 0 ? &point : newPoint();
      for (SketchObject* child : groups[g]) {
        std::vector<SketchObject*> parents(child->parents.begin(), child->parents.end());
        bool first = true;
        for (SketchObject*& parent : parents) {
          if (parent != &point) continue;
          parent = first ? groupPoint : newPoint();
          first = false;
        }
        split->rewires.push_back({child, std::move(parents)});
      }
    }
    // Spread the points on a circle around the old position, the split point first.
    const PointPayload centre = point.point();
    std::vector<SketchObject*> points{&point};
    points.insert(points.end(), split->newPoints.begin(), split->newPoints.end());
    const double n = static_cast<double>(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
      const double alpha = std::numbers::pi / 12 + static_cast<double>(k) * 2 * std::numbers::pi / n;
      const PointPayload at{centre.x + kSplitRadius * std::cos(alpha), centre.y - kSplitRadius * std::sin(alpha)};
      if (k == 0) split->positions.push_back({&point, at});
      else points[k]->point() = at;
    }
    auto step = BeginStep(sketch, kActionSplitPoint, kNameNone);
    AddEntry(*step, kEntrySplitChildren, std::move(split));
    return CommitWithSelection(sketch, std::move(step), &point);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// --- The command ---------------------------------------------------------------------------------

Result RunSplitMerge(Sketch& sketch, const SplitMergeChoice& choice) {
  switch (choice.command) {
    case SplitMergeCommand::kSplitPoint:
      return SplitPoint(sketch, *choice.first);
    case SplitMergeCommand::kSplitFrom:
      return SplitFrom(sketch, *choice.first);
    case SplitMergeCommand::kMergePoints:
      return MergePoints(sketch, *choice.first, *choice.second);
    case SplitMergeCommand::kMergeToPath: {
      const PointPayload& at = choice.first->point();
      Vec2 foot;
      PathParameter parameter;
      if (!ProjectToPath(*choice.second, {at.x, at.y}, foot, parameter)) return kMergeRefused;
      return MergeToPath(sketch, *choice.first, *choice.second, EncodeParameter(PathTypeOf(*choice.second), parameter));
    }
    case SplitMergeCommand::kMergeText:
      return MergeTexts(sketch, choice.parts);
    case SplitMergeCommand::kMergeTextToPoint:
      return MergeTextToPoint(sketch, *choice.first, *choice.second);
    case SplitMergeCommand::kSplitText:
      return SplitMergedText(sketch, *choice.first);
    case SplitMergeCommand::kNone:
      break;
  }
  return kMergeRefused;
}

SplitMergeChoice SplitMergeState(const Sketch& sketch, const std::vector<SketchObject*>& selection) {
  (void)sketch;
  SplitMergeChoice choice;
  if (selection.empty()) return choice;
  const SketchObject* firstSelected = selection.front();
  const bool textFirst = firstSelected->objectClass == ObjectClass::kText || firstSelected->objectClass == ObjectClass::kMeasurement ||
                         firstSelected->objectClass == ObjectClass::kCalculation;
  auto splitFrom = [&](SketchObject* p) {
    choice = {SplitMergeCommand::kSplitFrom, p, p->Parent(0), kActionSplitFrom, kItemSplitFrom, {}};
  };
  // Text objects: a merged caption splits; texts merge into one caption, or one text onto a point.
  if (selection.size() == 1 && IsMergedText(*firstSelected)) {
    choice = {SplitMergeCommand::kSplitText, selection[0], nullptr, kActionSplitText, kItemSplitText, {}};
    return choice;
  }
  if (selection.size() == 2) {
    for (int i = 0; i < 2; ++i) {
      SketchObject* text = selection[static_cast<std::size_t>(i)];
      SketchObject* point = selection[static_cast<std::size_t>(1 - i)];
      if (IsMergeableText(*text) && IsPoint(point)) {
        choice = {SplitMergeCommand::kMergeTextToPoint, text, point, kActionMergeText, kItemMergeTextToPoint, {}};
        return choice;
      }
    }
  }
  if (selection.size() >= 2 &&
      std::all_of(selection.begin(), selection.end(), [](const SketchObject* o) { return IsMergeableText(*o); })) {
    choice = {SplitMergeCommand::kMergeText, selection[0], selection[1], kActionMergeText, kItemMergeText, selection};
    return choice;
  }
  if (!textFirst) {
    if (selection.size() == 1 && IsPoint(selection[0])) {
      SketchObject* p = selection[0];
      if (p->construction == C::kFree && p->children.Count() > 1 && ChildGroups(*p).size() >= 2) {
        choice = {SplitMergeCommand::kSplitPoint, p, nullptr, kActionSplitPoint, kItemSplitPoint, {}};
        return choice;
      }
      if ((ConstructionInfoOf(*p).flags & kFlagConstrainedPoint) && p->ParentCount() > 0) {
        splitFrom(p);
        return choice;
      }
    }
    if (selection.size() == 2) {
      for (int i = 0; i < 2; ++i) {
        SketchObject* free = selection[static_cast<std::size_t>(i)];
        SketchObject* other = selection[static_cast<std::size_t>(1 - i)];
        if (!IsFreePoint(free) || DependsOn(*other, *free)) continue;
        if (IsPoint(other)) {
          choice = {SplitMergeCommand::kMergePoints, free, other, kActionMergePoints, kItemMergePoints, {}};
          return choice;
        }
        if (KindIs(other->kind, Kind::kPathObject)) {
          choice = {SplitMergeCommand::kMergeToPath, free, other, kActionMergeTo, kItemMergeTo, {}};
          return choice;
        }
      }
    }
  }
  // A constrained point selected together with all of its parents.
  for (SketchObject* p : selection) {
    if (!IsPoint(p) || !(ConstructionInfoOf(*p).flags & kFlagConstrainedPoint) || p->ParentCount() == 0) continue;
    if (selection.size() != 1u + p->ParentCount()) continue;
    bool all = true;
    for (SketchObject* parent : p->parents) all = all && std::find(selection.begin(), selection.end(), parent) != selection.end();
    if (all) {
      splitFrom(p);
      return choice;
    }
  }
  return choice;
}

std::string SplitMergeMenuText(const SplitMergeChoice& choice, std::string (*nameOf)(const SketchObject&)) {
  const int item = choice.command == SplitMergeCommand::kNone ? kItemSplitMerge : choice.menuItem;
  std::string templ(ListString(kListMenuItems, item));
  std::string text;
  for (std::size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] == '^' && i + 1 < templ.size() && (templ[i + 1] == 'A' || templ[i + 1] == 'B')) {
      const SketchObject* o = templ[i + 1] == 'A' ? choice.first : choice.second;
      if (o && nameOf) text += nameOf(*o);
      ++i;
    } else {
      text += templ[i];
    }
  }
  return text;
}

}  // namespace plinthora
