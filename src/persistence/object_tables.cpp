#include "persistence/object_tables.h"

#include <algorithm>

#include "core/kind_table.h"

namespace plinthora {

// One row per class. Columns: built by this version, free objects carry their state (2200 + c),
// class data record (2300 + c), its transfer routine, the kinds the class's objects may have.
// Classes whose payloads arrive later get their rows' routines then; until then their objects are
// skipped on reading and left out on writing.
constexpr std::array<ClassRecordInfo, kObjectClassCount> kClassRecordTable = {{
    /*  0 Text */ {false, true, true, nullptr, {kKindText, 0, 0}},
    /*  1 Point */ {true, true, false, nullptr, {kKindPoint, 0, 0}},
    /*  2 Straight */ {true, true, false, nullptr, {kKindStraightObject, 0, 0}},
    /*  3 Circle */ {true, true, false, nullptr, {kKindCircle, 0, 0}},
    /*  4 PolygonInterior */ {true, true, false, nullptr, {kKindPolygonInterior, 0, 0}},
    /*  5 CircleInterior */ {true, true, false, nullptr, {kKindCircleInterior, 0, 0}},
    /*  6 Locus */ {false, false, true, nullptr, {kKindLocusOfPoint, kKindLocus, 55}},
    /*  7 Measurement */ {false, true, true, nullptr, {kKindText, 0, 0}},
    /*  8 CoordinateSystem */ {false, false, true, nullptr, {kKindCoordinateSystem, 0, 0}},
    /*  9 Axis */ {false, false, true, nullptr, {kKindAxis, 0, 0}},
    /* 10 ActionButton */ {false, true, true, nullptr, {kKindActionButton, 0, 0}},
    /* 11 Calculation */ {false, true, true, nullptr, {kKindText, 0, 0}},
    /* 12 Arc */ {true, true, false, nullptr, {kKindArc, 0, 0}},
    /* 13 ArcInterior */ {true, true, false, nullptr, {25, 0, 0}},
    /* 14 IterationRule */ {false, false, true, nullptr, {51, 0, 0}},
    /* 15 IteratedImage */ {false, false, false, nullptr, {52, 0, 0}},
    /* 16 Picture */ {false, true, true, nullptr, {60, 0, 0}},
    /* 17 Table */ {false, true, true, nullptr, {65, 0, 0}},
}};

namespace {

constexpr bool BuiltClassesHaveTheirRoutines() {
  for (const ClassRecordInfo& row : kClassRecordTable)
    if (row.built && row.hasClassData && row.transferClassData == nullptr) return false;
  return true;
}

}  // namespace

// One entry per construction, in construction order: how many parents its routines read.
const std::array<std::uint8_t, kConstructionCount> kMinimumParents = {
    0, 1, 2, 2, 2, 2, 2, 3, 3, 2,  //  0 free point .. 9 intersection of straight objects
    1, 2, 2, 2, 2, 1, 0, 0, 2, 1,  // 10 circle interior .. 19 terminal point
    3, 1, 2, 2, 3, 1, 4, 2, 2, 5,  // 20..29 transformations
    3, 2, 5, 3, 2, 4, 5, 3, 2, 3,  // 30..38 transformations, 39 locus
    1, 2, 2, 1, 1, 3, 1, 1, 1, 1,  // 40..49 measurements
    1, 2, 0, 2, 2, 2, 1, 1, 1, 1,  // 50, 51 measurements, 52 calculation, 53..55 texts, 56..59 unit points
    1, 1, 1, 2, 1, 2, 0, 2, 2, 2,  // 60, 61 unit points, 62..64 axes, 65 coordinate system, 66 button, 67 line, 68 ray, 69
    2, 1, 1, 3, 3, 0, 2, 1, 2, 2,  // 70 measurement, 71..74 plotted points, 75 function, 76 plot, 77 merged text, 78 text, 79 colour
    1, 3, 3, 3, 1, 1, 0, 2, 3, 2,  // 80 derivative, 81..83 arcs, 84, 85 arc interiors, 86, 87 pictures, 88, 89 measurements
    2, 1, 1,                       // 90 text on a point, 91, 92 tables
};

bool ConstructionBuilt(int construction) {
  // Ranges of construction numbers, first and last.
  constexpr std::array<std::array<int, 2>, 4> kBuilt = {{{0, 15}, {20, 38}, {67, 68}, {81, 85}}};
  for (const auto& range : kBuilt)
    if (construction >= range[0] && construction <= range[1]) return true;
  return false;
}

bool KindFitsClass(int kind, int objectClass) {
  if (objectClass < 0 || objectClass >= kObjectClassCount || kind < 1 || kind > kKindCount) return false;
  for (std::int8_t root : ClassRecords(objectClass).kindRoots)
    if (root != 0 && KindIs(kind, root)) return true;
  return false;
}

namespace {

constexpr int kParentKindsFromRoutine = 108;  // iteration rules and buttons: no kinds to check
constexpr int kCodeAllRemaining = 79;
constexpr int kCodeOwnBaseKind = 80;
constexpr int kCodeByCount = 81;
constexpr int kCodeEither = 83;

// Where the entry starting at `start` ends: at the next construction's start.
int EntryEnd(int start) {
  static const std::array<std::uint8_t, kParentKindCount> ends = [] {
    std::array<std::uint8_t, kParentKindCount> table{};
    for (int at = 0; at < kParentKindCount; ++at) {
      int end = kParentKindCount;
      for (const ConstructionInfo& row : kConstructionTable)
        if (row.parentKindStart > at) end = std::min<int>(end, row.parentKindStart);
      table[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(end);
    }
    return table;
  }();
  return ends[static_cast<std::size_t>(start)];
}

int TableValue(int at) { return kParentKindTable[static_cast<std::size_t>(at)]; }

// Whether the single value (or the "either" group) at `at` accepts `kind`.
bool ValueAccepts(int at, int end, int kind) {
  const int value = TableValue(at);
  if (value == kCodeOwnBaseKind || value <= 0 || value > kKindCount) {
    if (value == kCodeEither && at + 2 < end) return KindIs(kind, TableValue(at + 1)) || KindIs(kind, TableValue(at + 2));
    return true;
  }
  return KindIs(kind, value);
}

}  // namespace

bool ParentKindAccepted(int construction, std::size_t count, std::size_t position, int kind) {
  const int start = ConstructionInfoOf(construction).parentKindStart;
  if (start >= kParentKindsFromRoutine || start >= kParentKindCount) return true;
  int end = EntryEnd(start);
  int at = start;
  std::size_t current = 0;
  while (at < end) {
    const int value = TableValue(at);
    if (value == kCodeAllRemaining) return at + 1 >= end || ValueAccepts(at + 1, end, kind);
    if (value == kCodeByCount) {
      if (at + 2 >= end) return true;
      const auto n = static_cast<std::size_t>(TableValue(at + 1));
      const int length = TableValue(at + 2);
      if (count == n) {
        end = std::min(end, at + 3 + length);
        at += 3;
      } else {
        at += 3 + length;
      }
      continue;
    }
    if (current == position) return ValueAccepts(at, end, kind);
    at += value == kCodeEither ? 3 : 1;
    ++current;
  }
  return true;  // positions past the entry accept anything
}

bool ParentsFit(int construction, std::span<SketchObject* const> parents) {
  if (construction < 0 || construction >= kConstructionCount) return false;
  if (parents.size() < kMinimumParents[static_cast<std::size_t>(construction)]) return false;
  for (std::size_t i = 0; i < parents.size(); ++i)
    if (parents[i] == nullptr || !ParentKindAccepted(construction, parents.size(), i, parents[i]->kind)) return false;
  return ParentsDistinct(construction, parents);
}

static_assert(BuiltClassesHaveTheirRoutines(), "a class built from documents moves its class data");

}  // namespace plinthora
