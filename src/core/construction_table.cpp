// Rules read off the construction table (whose rows the registry defines): file codes, the class and
// kind of a new object, parent distinctness and the parent kinds a construction accepts.

#include <algorithm>

#include "core/construction_table.h"

namespace plinthora {

// For each parent position in turn, the kind number it accepts; each construction's entry starts at
// its parentKindStart.
constexpr std::array<std::int8_t, kParentKindCount> kParentKindTable = {
    0,  14, 79, 4,  4,  68, 4,  7,  7,  7,  22, 7,  8,  8,  8,  5,  71, 79, 4,  71, 71, 79,
    43, 71, 44, 71, 4,  4,  4,  43, 71, 44, 43, 71, 4,  44, 71, 4,  14, 14, 71, 4,  46, 71,
    7,  80, 5,  4,  79, 80, 79, 80, 15, 81, 1,  1,  23, 22, 79, 4,  7,  79, 83, 28, 54, 4,
    34, 12, 34, 22, 34, 79, 33, 81, 2,  2,  14, 14, 79, 4,  69, 73, 34, 28, 28, 34, 54, 34,
    79, 1,  71, 79, 28, 54, 84, 22, 4,  4,  72, 74, 73, 24, 4,  4,  34, 7,  34, 4,  17, 0,
};

namespace {

// File code -> construction number; -1 for invalid codes.
const std::array<std::int8_t, kFileCodeCount>& FileCodeMap() {
  static const std::array<std::int8_t, kFileCodeCount> map = [] {
    std::array<std::int8_t, kFileCodeCount> m{};
    m.fill(-1);
    for (const ConstructionInfo& row : kConstructionTable)
      m[static_cast<std::size_t>(row.fileCode)] = static_cast<std::int8_t>(NumberOf(row.number));
    return m;
  }();
  return map;
}

}  // namespace

std::optional<Construction> ConstructionFromFileCode(int code) {
  if (code < 0 || code >= kFileCodeCount) return std::nullopt;
  return ConstructionFromNumber(FileCodeMap()[static_cast<std::size_t>(code)]);
}

std::optional<Construction> ConstructionFromNumber(int number) {
  if (number < 0 || number >= kConstructionCount) return std::nullopt;
  return static_cast<Construction>(number);
}



bool ParentsDistinct(Construction construction, std::span<SketchObject* const> parents) {
  const std::uint16_t rule = ConstructionInfoOf(construction).distinctRule;
  if (rule == 0) return true;
  if (rule == 255) {
    for (std::size_t i = 0; i < parents.size(); ++i)
      for (std::size_t j = i + 1; j < parents.size(); ++j)
        if (parents[i] == parents[j]) return false;
    return true;
  }
  if (rule == 1) {
    // At least three different parents.
    int distinct = 0;
    for (std::size_t i = 0; i < parents.size() && distinct < 3; ++i) {
      bool seen = false;
      for (std::size_t j = 0; j < i; ++j) seen = seen || parents[j] == parents[i];
      if (!seen) ++distinct;
    }
    return distinct >= 3;
  }
  // One or two bytes, low byte first, a zero high byte ending the rule; each byte is a set of
  // parent positions (bit i + 1 for position i, only the first eight positions) that must differ.
  for (int shift = 0; shift < 16; shift += 8) {
    const unsigned set = (rule >> shift) & 0xFFu;
    if (set == 0) break;
    for (std::size_t i = 0; i < 8 && i < parents.size(); ++i) {
      if (!(set & (1u << (i + 1)))) continue;
      for (std::size_t j = i + 1; j < 8 && j < parents.size(); ++j)
        if ((set & (1u << (j + 1))) && parents[i] == parents[j]) return false;
    }
  }
  return true;
}

namespace {

// Special values of the parent-kind table.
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

bool KindIsNumber(Kind kind, int required) {
  const std::optional<Kind> requiredKind = KindFromNumber(required);
  return requiredKind && KindIs(kind, *requiredKind);
}

// Whether the single value (or the "either" group) at `at` accepts `kind`.
bool ValueAccepts(int at, int end, Kind kind) {
  const int value = TableValue(at);
  if (value == kCodeOwnBaseKind || value <= 0 || value > kKindCount) {
    if (value == kCodeEither && at + 2 < end)
      return KindIsNumber(kind, TableValue(at + 1)) || KindIsNumber(kind, TableValue(at + 2));
    return true;
  }
  return KindIsNumber(kind, value);
}

}  // namespace

bool ParentKindAccepted(Construction construction, std::size_t count, std::size_t position, Kind kind) {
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


}  // namespace plinthora
