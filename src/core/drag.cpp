/*
 * Plans, applies and records the drag of the objects chained through nextMoved. PlanDrag runs a
 * DragPlanner, which queues work records and classifies each object as dragged, moved rigidly with
 * a group, following a parent, or recomputed. The choice rests on the parents' response codes for
 * the drag mode, and the planner pulls parents and pushes follow requests to children as it goes.
 * Emit then orders the finished records and keeps only the entries that move directly or that
 * other entries refer to, after which PlanDrag saves the directly moved objects' payloads and path
 * parameters and collects their dependents. On each pointer move, ApplyDrag restores those states,
 * maps them by the drag transform (conjugated for pre-images of images) and recomputes dependents;
 * FinishDrag then turns the saved states into one undo step. Work records are found through each
 * object's recomputeMark, which the planner clears when it is destroyed.
 */
#include "core/drag.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <new>

#include "core/class_table.h"
#include "core/construction_table.h"
#include "core/label_routines.h"
#include "core/sketch.h"
#include "core/transfer.h"
#include "core/undo.h"
#include "core/marks.h"
#include "geometry/point_maps.h"
#include "geometry/transforms.h"
#include "values/coordinate_systems.h"

namespace plinthora {

namespace {

// Motion types of work records.
enum MotionType : int {
  kTypeNone = 0,
  kTypeDragged = 1,    // moved by the drag
  kTypeRigid = 2,      // moved rigidly with a group
  kTypeFollows = 3,    // follows a moving parent
  kTypeRecomputed = 4, // recomputed from its parents
  // Given to each first-moved object; Request turns it into Dragged unless the object's first
  // parent has the measured response.
  kTypeUndecided = 5,
};

// Work record flags.
enum WorkFlag : std::uint8_t {
  kProcessed = 0x1,
  kRigid = 0x2,
  kMovedDirectly = 0x4,
  // Set through the flag words 0x1a and 0x3a when a dragged object moves itself; Request then
  // ignores further Dragged requests for it, and Emit gives it the raw drag with no reference.
  kTakesDrag = 0x8,
  kPullRecompute = 0x10,  // when followed: the recompute pulls
  kPullWithFlag = 0x20,   // when followed: no recompute pulls
  kMeasured = 0x40,
};
enum WorkFlag2 : std::uint8_t {
  kChildrenPushed = 0x1,
  kEmitted = 0x2,
  kThroughImageGroup = 0x4,
};

// Parent response codes the planner tests: 5 for a measured parent and 4 for a value parent. Code
// 7 (kResponseUnaffected) means the child ignores that parent.
constexpr int kResponseMeasured = 5;
constexpr int kResponseValue = 4;

// group is 0 for none, otherwise a 1-based index into groupFounders_. pulledBy is the child that
// pulled this object into a rigid move. finished means the record is in finished_ and may be
// emitted.
struct WorkRecord {
  SketchObject* object = nullptr;
  int type = kTypeNone;
  int group = 0;
  SketchObject* pulledBy = nullptr;
  std::uint8_t flags = 0;
  std::uint8_t flags2 = 0;
  bool finished = false;
};

using ResponseMask = std::uint8_t;  // bit r set: response r is in the mask
// Example: Mask({0, 5}) sets bits 0 and 5, giving 0x21.
constexpr ResponseMask Mask(std::initializer_list<int> responses) {
  ResponseMask mask = 0;
  for (int r : responses) mask = static_cast<ResponseMask>(mask | (1u << r));
  return mask;
}

// Bit values of motion types, for combining two requests.
constexpr int TypeBits(int type) {
  // Dragged 8, Rigid 2, Follows 1, Recomputed 16; None and Undecided carry no bits. Combining
  // Follows with Rigid therefore gives 3, and Follows with Dragged gives 9.
  constexpr int kBits[] = {0, 8, 2, 1, 16, 0};
  return kBits[type];
}

class DragPlanner {
 public:
  DragPlanner(Sketch& sketch, int mode) : sketch_(sketch), mode_(mode) {}
  // Clearing the marks means a later planner's Find sees no record for these objects.
  ~DragPlanner() {
    // Work records exist only while the drag is planned.
    for (WorkRecord& record : records_) record.object->recomputeMark = 0;
  }

  Result Plan(SketchObject* firstMoved, DragPlan& plan) {
    // Every object on the caller's chain enters as an undecided request in group 0.
    for (SketchObject* o = firstMoved; o; o = o->nextMoved) Request(o, nullptr, kTypeUndecided, 0);
    // Each handling either finishes an object or raises its type, so the queue drains; the bound
    // only guards against a cycle of requests that would never settle.
    for (std::size_t handled = 0; !queue_.empty() && handled <= 1024 + 64 * records_.size(); ++handled) {
      const int index = queue_.front();
      queue_.pop_front();
      Handle(index);
    }
    // Emits whatever has finished, even when the bound stopped the queue early.
    Emit(plan);
    return kOk;
  }

 private:
  // recomputeMark holds the 1-based record index. A mark of 0 or below, one past the end, or one
  // whose record belongs to another object all mean there is no record.
  WorkRecord* Find(const SketchObject* object) {
    const std::int32_t mark = object->recomputeMark;
    if (mark <= 0 || static_cast<std::size_t>(mark) > records_.size()) return nullptr;
    WorkRecord& record = records_[static_cast<std::size_t>(mark - 1)];
    return record.object == object ? &record : nullptr;
  }

  int IndexOf(const WorkRecord& record) const { return static_cast<int>(&record - records_.data()); }

  // push_back may reallocate records_, so any WorkRecord pointer or reference taken before a call
  // that can create a record must be fetched again. This is why Handle and HandleRecomputed
  // re-read records_[index] after Request and Pull.
  WorkRecord& GetOrCreate(SketchObject* object) {
    if (WorkRecord* record = Find(object)) return *record;
    records_.push_back({object});
    object->recomputeMark = static_cast<std::int32_t>(records_.size());
    return records_.back();
  }

  int Response(const SketchObject& child, std::size_t position) const { return ParentResponse(child, position, mode_); }

  // Merges a request of `type` into the object's record; a group of -1 keeps the record's group. A
  // record whose type is None (new, or already handled) is queued. An Undecided record simply
  // takes the request, and any other record settles on the combined type.
  void Request(SketchObject* object, const WorkRecord* requester, int type, int group) {
    const bool isNew = Find(object) == nullptr;
    WorkRecord* record = &GetOrCreate(object);
    // A new undecided object whose first parent has the measured response stays undecided and is
    // marked measured; any other becomes dragged.
    if (isNew && type == kTypeUndecided) {
      if (object->ParentCount() > 0 && Response(*object, 0) == kResponseMeasured) record->flags |= kMeasured;
      else type = kTypeDragged;
    }
    const int current = record->type;
    if (current == kTypeUndecided) {
      record->type = type;
      if (group >= 0) record->group = group;
      return;
    }
    // A repeat of the pending type in the same group, or with the group left open, adds nothing.
    if (current == type && (group < 0 || group == record->group)) return;
    if (type == kTypeDragged && (record->flags & kTakesDrag)) return;
    if (current != kTypeNone) {
      // A follow request from a same-group requester leaves a rigid member alone when the
      // requester is rigid too. Otherwise the request becomes rigid, unless this object takes the
      // drag itself.
      if (type == kTypeFollows && requester && requester->group == record->group && (record->flags & kRigid)) {
        if (requester->flags & kRigid) return;
        if (!(record->flags & kTakesDrag)) type = kTypeRigid;
      }
      const int combined = TypeBits(current) | TypeBits(type);
      // Follows meeting Rigid in the same group, or with the group left open, stays rigid. Follows
      // meeting Dragged or Rigid in any other case forces a recompute with no group. Example: a
      // pending Rigid in group 1 receives Follows for group 2, giving combined 3 with different
      // groups, so the record becomes Recomputed.
      if (combined == 3 && (group == record->group || group == -1)) {
        type = kTypeRigid;
      } else if ((combined & 1) && (combined & (2 | 8))) {
        type = kTypeRecomputed;
        group = 0;
      }
      // Types are numbered Dragged 1, Rigid 2, Follows 3, Recomputed 4; a request numbered below
      // the pending type is dropped, so a pending type only rises.
      if (type < current) return;
    } else {
      queue_.push_back(IndexOf(*record));
    }
    record->type = type;
    if (group >= 0) record->group = group;
  }

  // Requests `type` for each parent whose response code is in `mask`, last parent first. A
  // measured parent that is a calculation is pulled only if it already has a record and is not
  // free. A measured parent without a record is pulled only when `flag` is set and the child is
  // not a calculation. A value parent without a record needs `flag`.
  void Pull(SketchObject* object, ResponseMask mask, int type, int group, bool flag) {
    for (std::size_t i = object->ParentCount(); i-- > 0;) {
      SketchObject* parent = object->Parent(i);
      const int response = Response(*object, i);
      if (!(mask & (1u << response))) continue;
      const WorkRecord* existing = Find(parent);
      if (response == kResponseMeasured) {
        const bool freeObject = (ConstructionInfoOf(*parent).flags & kFlagFree) != 0 || parent->construction == Construction::kFree;
        const bool first = (existing && !freeObject) || parent->objectClass != ObjectClass::kCalculation;
        const bool second = existing || (object->objectClass != ObjectClass::kCalculation && flag);
        if (!(first && second)) continue;
      } else if (response == kResponseValue) {
        if (!flag && !existing) continue;
      }
      // The parent remembers which child pulled it rigidly; Summarise and PulledFirstParent
      // compare against this.
      if (type == kTypeRigid) GetOrCreate(parent).pulledBy = object;
      Request(parent, nullptr, type, group);
    }
  }

  // For each response code r from 0 to 4, s[r] is 0 when no parent has that response, 1 when such
  // parents are only outside the plan, 3 when they are only inside, and 2 when both. crossGroup is
  // set when an inside parent lies in another group, or when an inside image parent was pulled by
  // another child.
  struct Summary {
    int s[5] = {0, 0, 0, 0, 0};
    bool crossGroup = false;
  };

  Summary Summarise(const WorkRecord& record) {
    Summary summary;
    const SketchObject* object = record.object;
    std::size_t count = object->ParentCount();
    if (object->construction == Construction::kLocus && count > 0) --count;  // a locus: all but the last
    bool outside[5] = {}, inside[5] = {};
    for (std::size_t i = 0; i < count; ++i) {
      const SketchObject* parent = object->Parent(i);
      const int response = Response(*object, i);
      // Measured and unaffected parents (codes above 4) are not summarised.
      if (response > 4) continue;
      const WorkRecord* p = Find(parent);
      // A parent marked measured counts as outside even when it has a record.
      if (p && !(p->flags & kMeasured)) {
        inside[response] = true;
        if (response == 1 && p->pulledBy != object) summary.crossGroup = true;
        if (response != 1 && response != kResponseValue && p->group != record.group) summary.crossGroup = true;
      } else {
        outside[response] = true;
      }
    }
    for (int r = 0; r < 5; ++r)
      summary.s[r] = !outside[r] && !inside[r] ? 0 : outside[r] && !inside[r] ? 1 : inside[r] && !outside[r] ? 3 : 2;
    return summary;
  }

  // The first existing group whose founder is an image of the same kind as this one (same group,
  // rigid, same construction, same parents after the first, equal data); otherwise a new group.
  int FindImageGroup(const WorkRecord& record, bool found) {
    const SketchObject* object = record.object;
    for (std::size_t g = 0; g < groupFounders_.size(); ++g) {
      const WorkRecord* founder = Find(groupFounders_[g]);
      if (!founder) continue;
      const SketchObject* f = founder->object;
      // Parent 0 is left out of the comparison, so images of different pre-images by the same
      // transformation share one group.
      if (founder->group != record.group || !(founder->flags & kRigid) || f->construction != object->construction) continue;
      if (f->ParentCount() != object->ParentCount()) continue;
      bool same = true;
      for (std::size_t i = 1; i < f->ParentCount() && same; ++i) same = f->Parent(i) == object->Parent(i);
      same = same && std::equal(f->constructionData.begin(), f->constructionData.end(), object->constructionData.begin(),
                                object->constructionData.end());
      if (same) return static_cast<int>(g) + 1;
    }
    // With `found` false the call only looks up a group, returning 0 instead of founding one.
    if (!found) return 0;
    groupFounders_.push_back(record.object);
    return static_cast<int>(groupFounders_.size());
  }

  // Acts once on a record's pending type. It resets the type to None so later requests re-queue
  // the record, adds the record to finished_ on its first handling, acts according to the type and
  // the parents' Summary, and then sends each child one follow request.
  void Handle(int index) {
    WorkRecord* record = &records_[static_cast<std::size_t>(index)];
    const int type = record->type;
    record->type = kTypeNone;
    if (!record->finished) {
      record->finished = true;
      finished_.push_back(index);
    }
    // An undecided record, a measured first-moved object, is not marked processed.
    if (type != kTypeUndecided) record->flags |= kProcessed;
    const Summary summary = Summarise(*record);
    const int* S = summary.s;
    SketchObject* object = record->object;
    const int firstResponse = object->ParentCount() > 0 ? Response(*object, 0) : -1;
    bool recompute = false;
    bool recomputePullsOnly = false;

    switch (type) {
      case kTypeDragged:
        // For a dragged object, a measured first parent is dragged and the object recomputed.
        // Inside parents at responses 2..4 force a recompute. Response-0 parents are dragged first
        // and the object recomputed. Image parents force a recompute unless this object pulled its
        // first parent. Otherwise the object takes the drag itself.
        if (firstResponse == kResponseMeasured) {
          Pull(object, Mask({5}), kTypeDragged, 0, false);
          recompute = true;
        } else if (S[2] > 1 || S[3] > 1 || S[4] > 1) {
          recompute = true;
        } else if (S[0] != 0) {
          Pull(object, Mask({0}), kTypeDragged, 0, false);
          recompute = true;
        } else if (S[1] >= 2 && (S[1] != 3 || !PulledFirstParent(*record))) {
          recompute = true;
        } else {
          // A parent already pulled rigidly by a child hands the move back by sending that child
          // to be recomputed.
          if (record->pulledBy) {
            SketchObject* puller = record->pulledBy;
            record->pulledBy = nullptr;
            Request(puller, nullptr, kTypeRecomputed, 0);
            record = &records_[static_cast<std::size_t>(index)];
          }
          // Keeps Processed and sets Rigid, TakesDrag and PullRecompute, adding PullWithFlag when
          // no parent has response 2, 3 or 4.
          record->flags = static_cast<std::uint8_t>((record->flags & kProcessed) |
                                                    (S[2] == 0 && S[3] == 0 && S[4] == 0 ? 0x3a : 0x1a));
          record->group = 0;
          // With image parents, the first parent joins the image group; it is pulled rigidly when
          // it was only outside the plan or sat in another group.
          if (S[1] != 0) {
            const int g = FindImageGroup(*record, true);
            WorkRecord& first = GetOrCreate(object->Parent(0));
            record = &records_[static_cast<std::size_t>(index)];
            if (S[1] == 1 || first.group != g) {
              first.group = g;
              first.pulledBy = object;
              Pull(object, Mask({1}), kTypeRigid, g, false);
              record = &records_[static_cast<std::size_t>(index)];
            }
          } else {
            // Without image parents the object is moved directly by the drag.
            record->flags |= kMovedDirectly;
          }
        }
        break;
      case kTypeRigid:
        // A rigid object with no cross-group parent, no response-0 or image parents and no inside
        // parent at 2..4 moves with its group. A measured first parent is then pulled into the
        // group; otherwise the object is moved directly.
        if (!summary.crossGroup && S[0] == 0 && S[1] == 0 && S[2] <= 1 && S[3] <= 1 && S[4] <= 1) {
          record->flags |= kRigid;
          if (firstResponse == kResponseMeasured) Pull(object, Mask({5}), kTypeRigid, record->group, false);
          else record->flags |= kMovedDirectly;
        } else if (S[3] >= 2 || (S[2] >= 2 && S[1] != 0) || summary.crossGroup) {
          recompute = true;
        } else {
          // Otherwise the object stays rigid and pulls parents into its group: response-0 parents
          // always, image parents into the image group, responses 2 and 3 when 2 has inside
          // parents, and 4 when it does.
          const int group = record->group;
          record->flags = static_cast<std::uint8_t>((record->flags & (kProcessed | kMeasured)) | (group == 0 ? 0x12 : 0x2));
          Pull(object, Mask({0}), kTypeRigid, group, false);
          if (S[1] == 1) {
            const int g = FindImageGroup(records_[static_cast<std::size_t>(index)], true);
            Pull(object, Mask({1}), kTypeRigid, g, false);
            records_[static_cast<std::size_t>(index)].flags2 |= kThroughImageGroup;
          }
          if (S[2] >= 2) Pull(object, Mask({2, 3}), kTypeRigid, group, false);
          record = &records_[static_cast<std::size_t>(index)];
          if (group == 0 && ((S[2] == 0 && S[3] == 0) || S[2] >= 2) && (S[4] == 0 || S[4] == 3))
            record->flags |= kPullWithFlag;
          if (S[4] >= 2) Pull(object, Mask({4}), kTypeRigid, group, false);
          record = &records_[static_cast<std::size_t>(index)];
        }
        break;
      // A rigid follower breaks to a recompute when a parent at 2..4 is inside, when an inside
      // response-0 parent is outside its group or not rigid, or when its first parent is not in
      // the image group. A non-rigid follower whose earlier recompute pulled without the flag only
      // pulls again.
      case kTypeFollows:
        if (record->flags & kRigid) {
          bool breaks = (S[2] == 2 || S[2] == 3) || (S[3] == 2 || S[3] == 3) || (S[4] == 2 || S[4] == 3);
          for (std::size_t i = 0; i < object->ParentCount() && !breaks; ++i) {
            if (Response(*object, i) != 0) continue;
            const WorkRecord* p = Find(object->Parent(i));
            if (p && !(p->flags & kMeasured) && (p->group != record->group || !(p->flags & kRigid))) breaks = true;
          }
          if (!breaks && S[1] != 0) {
            const WorkRecord* first = Find(object->Parent(0));
            // A lookup only; a missing group gives 0, which never equals a founded group's number.
            if (!first || first->group != FindImageGroup(*record, false)) breaks = true;
          }
          recompute = breaks;
        } else if ((record->flags & kPullRecompute) && !(record->flags & kPullWithFlag)) {
          recomputePullsOnly = true;
        }
        records_[static_cast<std::size_t>(index)].flags |= kProcessed;
        record = &records_[static_cast<std::size_t>(index)];
        break;
      case kTypeRecomputed:
        recompute = true;
        break;
      default:
        break;
    }

    if (recompute || recomputePullsOnly) HandleRecomputed(index, summary, !recomputePullsOnly);
    record = &records_[static_cast<std::size_t>(index)];

    const bool freeCalculation = object->objectClass == ObjectClass::kCalculation && object->construction == Construction::kFree;
    // Measured records and free calculations send no follow requests, and every other record sends
    // them once.
    if (!(record->flags & kMeasured) && !(record->flags2 & kChildrenPushed) && !freeCalculation) {
      record->flags2 |= kChildrenPushed;
      const int group = record->group;
      // The requester is copied because Request may grow records_ and move the original.
      const WorkRecord requester = *record;
      // Children may be appended to the records while we walk them; copy the list first.
      std::vector<SketchObject*> children(object->children.begin(), object->children.end());
      for (SketchObject* child : children) {
        const int position = child->parents.IndexOf(object);
        if (position < 0) continue;
        const int response = Response(*child, static_cast<std::size_t>(position));
        // A child whose response to this object is 7 does not move with it. A response-0 child
        // follows in this group, and any other keeps its group (-1).
        if (response == kResponseUnaffected) continue;
        Request(child, &requester, kTypeFollows, response == 0 ? group : -1);
      }
    }
  }

  bool PulledFirstParent(const WorkRecord& record) {
    const WorkRecord* first = Find(record.object->Parent(0));
    return first && first->pulledBy == record.object;
  }

  // Handling as "recomputed from its parents"; with full set, the record is reset and the parents
  // that may move along are dragged first.
  void HandleRecomputed(int index, const Summary& summary, bool full) {
    const int* S = summary.s;
    WorkRecord* record = &records_[static_cast<std::size_t>(index)];
    SketchObject* object = record->object;
    if (full) {
      // A rigid record pulled by another child sends that child to be recomputed too.
      if ((record->flags & kRigid) && record->pulledBy && record->pulledBy != object) {
        SketchObject* puller = record->pulledBy;
        Request(puller, nullptr, kTypeRecomputed, 0);
        record = &records_[static_cast<std::size_t>(index)];
      }
      // Keeps only Measured and Processed and sets PullRecompute, dropping the rigid and drag
      // flags.
      record->flags = static_cast<std::uint8_t>(kPullRecompute | (record->flags & (kMeasured | kProcessed)));
      record->group = 0;
      record->pulledBy = nullptr;
      // Response-0 and measured parents are dragged before anything else.
      Pull(object, Mask({0, 5}), kTypeDragged, 0, false);
      record = &records_[static_cast<std::size_t>(index)];
    }
    // Further responses join the mask according to the summary. Example: s[2] = 3 adds responses
    // 1, 2 and 3.
    ResponseMask mask = Mask({0, 5});
    if (S[2] > 1) mask |= Mask({1, 2, 3});
    if ((S[1] > 1 && summary.crossGroup) || S[3] > 1) mask |= Mask({1, 3});
    if (S[4] > 1) mask |= Mask({1, 3, 4});
    // flag, which lets value and measured parents without records be pulled, is off when the
    // response-2, 3 or 4 parents lie only outside the plan or the response-4 parents are mixed.
    const bool flag = S[2] != 1 && S[4] != 1 && S[4] != 2 && S[3] != 1;
    if (flag && (S[4] == 0 || S[4] == 3)) record->flags |= kPullWithFlag;
    Pull(object, mask, kTypeDragged, -1, flag);
  }

  // Emits the finished objects so that each comes after its parents in the plan: construction order
  // is such an order, and walking it keeps planning linear however the requests wandered.
  void Emit(DragPlan& plan) {
    std::vector<int> emitted;
    emitted.reserve(finished_.size());
    // Collects the finished records in the sketch's object order.
    for (SketchObject* object : sketch_.Objects()) {
      WorkRecord* record = Find(object);
      if (!record || !record->finished) continue;
      record->flags2 |= kEmitted;
      emitted.push_back(IndexOf(*record));
    }
    plan.entries.clear();
    // Walking backwards puts children before their parents, so a reference always points to an
    // earlier entry, whose record ApplyDrag has already computed.
    for (auto it = emitted.rbegin(); it != emitted.rend(); ++it) {
      const WorkRecord& record = records_[static_cast<std::size_t>(*it)];
      // Only rigid, directly moved or drag-taking records become entries.
      if (!(record.flags & (kRigid | kMovedDirectly | kTakesDrag))) continue;
      DragPlanEntry entry;
      entry.object = record.object;
      entry.flags = static_cast<std::uint8_t>(record.flags & (kRigid | kMovedDirectly | kTakesDrag));
      // An entry that does not take the drag refers to the nearest earlier entry that has its
      // object as a parent. groupDiffers marks a reference across groups, which ApplyDrag
      // conjugates.
      if (!(record.flags & kTakesDrag)) {
        for (int e = static_cast<int>(plan.entries.size()) - 1; e >= 0; --e) {
          if (plan.entries[static_cast<std::size_t>(e)].object->parents.Contains(record.object)) {
            entry.reference = e;
            const WorkRecord* referenced = Find(plan.entries[static_cast<std::size_t>(e)].object);
            entry.groupDiffers = referenced && referenced->group != record.group;
            ++plan.entries[static_cast<std::size_t>(e)].referenceCount;
            break;
          }
        }
      }
      plan.entries.push_back(entry);
    }
    // Drop entries that are neither moved directly nor referenced, until none is left.
    for (bool removed = true; removed;) {
      removed = false;
      for (std::size_t e = plan.entries.size(); e-- > 0;) {
        DragPlanEntry& entry = plan.entries[e];
        if ((entry.flags & kMovedDirectly) || entry.referenceCount > 0) continue;
        // Erasing shifts the later entries down, so references above e are decremented. Another
        // pass follows because a removal can leave an entry unreferenced.
        if (entry.reference >= 0) --plan.entries[static_cast<std::size_t>(entry.reference)].referenceCount;
        plan.entries.erase(plan.entries.begin() + static_cast<std::ptrdiff_t>(e));
        for (DragPlanEntry& later : plan.entries)
          if (later.reference > static_cast<int>(e)) --later.reference;
        removed = true;
      }
    }
  }

  Sketch& sketch_;
  int mode_;
  std::vector<WorkRecord> records_;
  std::deque<int> queue_;
  std::vector<int> finished_;
  std::vector<SketchObject*> groupFounders_;
};

}  // namespace

// Rebuilds `plan` for `mode` from the chain starting at firstMoved. The centre comes from the
// centre mark when it is a point and otherwise keeps its default.
Result PlanDrag(Sketch& sketch, SketchObject* firstMoved, int mode, DragPlan& plan) {
  plan = DragPlan{};
  plan.mode = mode;
  if (const SketchObject* centre = sketch.marks[kMarkCentre].object; centre && centre->objectClass == ObjectClass::kPoint)
    plan.centre = {centre->point().x, centre->point().y};
  try {
    // A square system's second unit point is dragged through the first one, with the drag turned.
    struct HandOver {
      SketchObject* first;
      TransformRecord turn;
    };
    std::vector<HandOver> handOvers;
    std::vector<SketchObject*> asked;
    for (SketchObject* o = firstMoved; o; o = o->nextMoved) {
      HandOver handOver{};
      SketchObject* moved = o;
      // A handed-over unit point is replaced by the first unit point, with the turn kept for
      // later.
      if (SquareUnitPointHandOver(*o, handOver.first, handOver.turn)) {
        handOvers.push_back(handOver);
        moved = handOver.first;
      }
      // Each object is asked once, even when two chain members hand over to the same first unit
      // point.
      if (std::find(asked.begin(), asked.end(), moved) == asked.end()) asked.push_back(moved);
    }
    {
      // The caller's links come back after planning, however planning ends.
      struct Relinked {
        std::vector<SketchObject*>& objects;
        std::vector<SketchObject*> links;
        ~Relinked() {
          for (std::size_t i = 0; i < links.size(); ++i) objects[i]->nextMoved = links[i];
        }
      } relinked{asked, {}};
      for (SketchObject* o : asked) relinked.links.push_back(o->nextMoved);
      // Relinks the asked objects into their own chain for the planner. Relinked's destructor
      // restores the earlier links when the block ends, including on early return or exception.
      for (std::size_t i = 0; i < asked.size(); ++i) asked[i]->nextMoved = i + 1 < asked.size() ? asked[i + 1] : nullptr;
      DragPlanner planner(sketch, mode);
      Result result = planner.Plan(asked.empty() ? nullptr : asked.front(), plan);
      if (IsFailure(result)) return result;
    }
    // Drag-taking first unit points reached by a hand-over get the turn, so ApplyDrag conjugates
    // the drag before moving them.
    for (DragPlanEntry& entry : plan.entries) {
      for (const HandOver& handOver : handOvers) {
        if (entry.object != handOver.first || !(entry.flags & kDragTakesDrag)) continue;
        entry.flags |= kDragTurned;
        entry.turn = handOver.turn;
      }
    }
    // Save the states of the objects moved directly, and collect what depends on them.
    SketchObject* previous = nullptr;
    SketchObject* first = nullptr;
    for (DragPlanEntry& entry : plan.entries) {
      if (!(entry.flags & kDragMovedDirectly)) continue;
      // Each directly moved object's saved payload starts at its own offset in savedStates;
      // ApplyDrag reads from there to restore the object before each step.
      entry.savedOffset = plan.savedStates.size();
      if (auto transfer = OpsOf(*entry.object).transferPayload) {
        Transfer t = Transfer::Write(plan.savedStates);
        (void)transfer(*entry.object, t);
      }
      plan.moved.push_back(entry.object);
      // The moved objects are chained through nextMoved for CollectDependents and unlinked
      // afterwards.
      entry.object->nextMoved = nullptr;
      if (previous) previous->nextMoved = entry.object;
      else first = entry.object;
      previous = entry.object;
    }
    // Moving a point on a path moves its parameter too (it stays where it projects).
    plan.savedParameters = SavePathParameters(plan.moved);
    if (first) {
      Result result = CollectDependents(sketch, first, plan.dependents);
      for (SketchObject* o : plan.moved) o->nextMoved = nullptr;
      if (IsFailure(result)) return result;
    }
  } catch (const std::bad_alloc&) {
    for (SketchObject* o : sketch.Objects()) o->recomputeMark = 0;
    plan = DragPlan{};
    return kErrNoMemory;
  }
  return kOk;
}

// Translate gives the offset from start to current. Rotate gives the cosine and sine of the turn
// from start to current about the centre, taking dot and cross products over |u||v|. Dilate gives
// the projection ratio. Example: centre (0,0), start (1,0) and current (0,2) give dot 0, cross 2
// and length 2, so c = 0 and s = 1; dilating with current (3,1) gives scale 3.
TransformRecord DragTransform(int mode, Vec2 start, Vec2 current, Vec2 centre) {
  TransformRecord record;
  if (mode == kDragTranslate) {
    record.tx = current.x - start.x;
    record.ty = current.y - start.y;
    return record;
  }
  record.cx = centre.x;
  record.cy = centre.y;
  const Vec2 u = Sub(start, centre);
  const Vec2 v = Sub(current, centre);
  const double uu = Dot(u, u);
  // tiny means the start lies within 0.02 of the centre (squared length under 0.0004).
  const bool tiny = uu > -0.0004 && uu < 0.0004;
  if (mode == kDragRotate) {
    const double dot = Dot(u, v), cross = Cross(u, v);
    const double length2 = dot * dot + cross * cross;
    if (tiny || (length2 > -0.0004 && length2 < 0.0004)) return record;  // the identity
    const double length = std::sqrt(length2);
    record.c = dot / length;
    record.s = cross / length;
  } else {
    record.scale = tiny ? 1 : Dot(u, v) / uu;
  }
  return record;
}

namespace {

// The drag record of an entry whose object is the pre-image of the referenced image: dragging the
// image moves the pre-image by the image's transformation conjugated with the drag.
void Conjugate(int mode, MapType imageMap, const TransformRecord& t, TransformRecord& record) {
  // In translate mode only the offset changes: it is turned back by the image's rotation, divided
  // by its scale, or reflected in the mirror's direction. A translation image leaves it as it is.
  if (mode == kDragTranslate) {
    const double wx = record.tx, wy = record.ty;
    switch (imageMap) {
      case MapType::kRotate:  // by the opposite angle, about the origin
        record.tx = t.c * wx + t.s * wy;
        record.ty = t.c * wy - t.s * wx;
        break;
      case MapType::kDilate: {
        // A zero scale is used as 1, keeping the division finite.
        const double k = t.scale == 0 ? 1 : t.scale;
        record.tx = wx / k;
        record.ty = wy / k;
        break;
      }
      case MapType::kReflect: {  // in the line through the origin parallel to the mirror
        const Vec2 d{t.bx - t.ax, t.by - t.ay};
        const double dd = Dot(d, d);
        if (dd > 0) {
          const double e = (wx * d.x + wy * d.y) / dd;
          record.tx = 2 * e * d.x - wx;
          record.ty = 2 * e * d.y - wy;
        }
        break;
      }
      default:
        break;
    }
    return;
  }
  // In rotate and dilate modes the drag's centre is instead moved to its pre-image under the
  // image's map.
  const Vec2 q{record.cx, record.cy};
  Vec2 moved = q;
  switch (imageMap) {
    case MapType::kTranslate:
      moved = {q.x - t.tx, q.y - t.ty};
      break;
    case MapType::kRotate: {
      const double dx = q.x - t.cx, dy = q.y - t.cy;
      moved = {t.cx + t.c * dx + t.s * dy, t.cy + t.c * dy - t.s * dx};
      break;
    }
    case MapType::kDilate: {
      const double k = t.scale == 0 ? 1 : t.scale;
      moved = {t.cx + (q.x - t.cx) / k, t.cy + (q.y - t.cy) / k};
      break;
    }
    case MapType::kReflect: {
      const Vec2 a{t.ax, t.ay};
      const Vec2 d{t.bx - t.ax, t.by - t.ay};
      const double dd = Dot(d, d);
      if (dd > 0) {
        const double e = Dot(Sub(q, a), d) / dd;
        moved = {2 * (a.x + e * d.x) - q.x, 2 * (a.y + e * d.y) - q.y};
      }
      if (mode == kDragRotate) record.s = -record.s;  // the turn is reversed
      break;
    }
    default:
      break;
  }
  record.cx = moved.x;
  record.cy = moved.y;
}

// A free point dragged while snapping is on lands on the marked system's grid.
void SnapDraggedPoint(const Sketch& sketch, SketchObject& object) {
  if (object.construction != Construction::kFree || object.objectClass != ObjectClass::kPoint) return;
  const CoordinateSystemPayload* system = UsableSystem(sketch.currentCoordinateSystem);
  // Without a usable current coordinate system nothing moves, and SnapPointToGrid may also return
  // nothing.
  if (system == nullptr) return;
  const PointPayload at = object.point();
  if (const std::optional<Vec2> snapped = SnapPointToGrid(*system, {at.x, at.y})) {
    object.point() = {snapped->x, snapped->y};
    if (auto refresh = OpsOf(object).refreshScreenGeometry) refresh(object);
  }
}

}  // namespace

// Called for each pointer position with the drag's start. Every step restores the saved states
// first, so the moves do not accumulate.
void ApplyDrag(Sketch& sketch, DragPlan& plan, Vec2 start, Vec2 current) {
  const TransformRecord drag = DragTransform(plan.mode, start, current, plan.centre);
  for (DragPlanEntry& entry : plan.entries) {
    // Drag-taking entries and entries without a reference use the drag itself, conjugated by the
    // stored turn for hand-overs; the other entries copy their referenced entry's record.
    if (entry.flags & kDragTakesDrag || entry.reference < 0) {
      entry.record = drag;
      if (entry.flags & kDragTurned) Conjugate(plan.mode, MapType::kRotate, entry.turn, entry.record);
      continue;
    }
    const DragPlanEntry& referenced = plan.entries[static_cast<std::size_t>(entry.reference)];
    entry.record = referenced.record;
    // Within one group the image's motion is reused as it is. Across groups the image's transform
    // is computed and the drag conjugated by it; when that fails, the image's exists is cleared.
    if (!entry.groupDiffers) continue;
    SketchObject& image = *referenced.object;
    const int variant = TransformVariantOf(image.construction);
    TransformRecord t;
    if (variant < 0 || !ComputeTransform(sketch, image, image.parents.Entries(), t)) {
      image.exists = 0;
      continue;
    }
    Conjugate(plan.mode, kTransformVariantTable[static_cast<std::size_t>(variant)].map, t, entry.record);
  }
  const MapType mapType = plan.mode == kDragRotate ? MapType::kRotate : plan.mode == kDragDilate ? MapType::kDilate
                                                                                               : MapType::kTranslate;
  const PointMap& map = PointMapFor(mapType);
  Rect16 area = kEmptyRect;
  for (DragPlanEntry& entry : plan.entries) {
    if (!(entry.flags & kDragMovedDirectly)) continue;
    SketchObject& object = *entry.object;
    // The area is added before moving so the old screen box is redrawn.
    AddObjectArea(area, object);
    const ClassOps& ops = OpsOf(object);
    if (ops.transferPayload) {
      // Restores the pre-drag payload so that entry.record maps from the original position.
      Transfer saved = Transfer::Read(std::span<const std::uint8_t>(plan.savedStates).subspan(entry.savedOffset));
      (void)ops.transferPayload(object, saved);
    }
    if (ops.mapPoints) ops.mapPoints(object, object, entry.record, map);
    if (sketch.dragSnap != 0) SnapDraggedPoint(sketch, object);
    // A point on a path keeps only the parameter it projected to: place it by that parameter, as
    // any later recomputation does, not at the projection's foot (they differ in the last bits).
    if (object.construction == Construction::kPointOnPath) RecomputeObject(sketch, object, nullptr, false);
    ++object.recomputeCount;
    // A shown label goes with its object; its old box was in the area already.
    if (object.label.shown && LabelFollowsGeometry(object) && kLabelRoutines.place) {
      kLabelRoutines.place(object);
      AddObjectArea(area, object);
    }
  }
  // Dependents are recomputed, widening the area, and the area then joins the sketch's dirty
  // rectangle.
  RecomputeDependents(sketch, plan.dependents, &area, false);
  UnionRect(sketch.dirtyRect, area);
}

// Records the moved objects' pre-drag states and path parameters as one undo step named by the
// mode's action; with nothing moved, no step is recorded.
Result FinishDrag(Sketch& sketch, DragPlan& plan) {
  if (plan.moved.empty()) return kOk;
  constexpr int kActions[] = {kActionTranslate, kActionRotate, kActionDilate};
  try {
    // A mode outside 0..2 is recorded as a translation.
    auto step = BeginStep(sketch, kActions[plan.mode >= 0 && plan.mode <= 2 ? plan.mode : 0], kNameNone);
    AddEntry(*step, kEntryMovedStates21, plan.moved, std::move(plan.savedStates));
    AddPathParameters(*step, plan.moved, std::move(plan.savedParameters));
    plan.savedStates.clear();
    plan.savedParameters.clear();
    return CommitStep(sketch, std::move(step), false);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace plinthora
