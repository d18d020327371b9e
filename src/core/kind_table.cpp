#include "core/kind_table.h"

#include "shell/string_lists.h"

namespace plinthora {

// One row per kind, in kind order. Columns: file code, general kind, base kind, path type,
// matching number, image falls back.
constexpr std::array<KindInfo, kKindCount + 1> kKindTable = {{
    /*  0 none */ {0, 0, 0, kPathNone, 0, false},
    /*  1 Object */ {1, 0, 1, kPathNone, 0, false},
    /*  2 Object */ {2, 1, 2, kPathNone, 0, false},
    /*  3 Object */ {3, 2, 3, kPathNone, 0, false},
    /*  4 Point */ {4, 3, 4, kPathNone, 0, false},
    /*  5 Path Object */ {5, 2, 5, kPathNone, 0, false},
    /*  6 Path Object */ {6, 5, 6, kPathNone, 0, false},
    /*  7 Straight Object */ {7, 6, 7, kPathNone, 0, false},
    /*  8 Curve */ {8, 6, 8, kPathNone, 0, false},
    /*  9 Interior */ {9, 6, 9, kPathNone, 0, false},
    /* 10 Point */ {10, 4, 10, kPathNone, 0, true},
    /* 11 Midpoint */ {11, 4, 4, kPathNone, 0, true},
    /* 12 Line */ {12, 7, 12, kPathLine, 0, false},
    /* 13 Ray */ {13, 7, 13, kPathRay, 0, false},
    /* 14 Segment */ {14, 7, 14, kPathSegment, 0, false},
    /* 15 Polygon Interior */ {15, 9, 15, kPathPolygon, 0, false},
    /* 16 Circle Interior */ {16, 9, 16, kPathCircle, 0, false},
    /* 17 Text */ {17, 1, 17, kPathNone, 0, false},
    /* 18 Measurement */ {18, 17, 18, kPathNone, 0, false},
    /* 19 Caption */ {19, 17, 19, kPathNone, 0, false},
    /* 20 Action Button */ {23, 1, 20, kPathNone, 0, false},
    /* 21 Analytic Measure */ {27, 17, 21, kPathNone, 0, false},
    /* 22 Circle */ {28, 8, 22, kPathCircle, 0, false},
    /* 23 Arc */ {66, 8, 23, kPathNone, 0, false},
    /* 24 Arc */ {67, 23, 24, kPathArc, 0, false},
    /* 25 Arc Interior */ {71, 23, 25, kPathArc, 0, false},
    /* 26 Arc Sector */ {68, 25, 26, kPathArc, 0, false},
    /* 27 Arc Segment */ {69, 25, 27, kPathArc, 0, false},
    /* 28 Measurement */ {33, 18, 28, kPathNone, 0, false},
    /* 29 Coordinates */ {34, 21, 29, kPathNone, 0, false},
    /* 30 Equation */ {35, 21, 30, kPathNone, 0, false},
    /* 31 Linear Equation */ {36, 30, 31, kPathNone, 0, false},
    /* 32 Quadratic Equation */ {37, 30, 32, kPathNone, 0, false},
    /* 33 Axis */ {38, 12, 33, kPathLine, 0, true},
    /* 34 Coordinate System */ {39, 2, 34, kPathNone, 0, false},
    /* 35 Unit Point */ {40, 4, 35, kPathNone, 0, true},
    /* 36 Origin Point */ {41, 4, 4, kPathNone, 0, true},
    /* 37 Locus */ {42, 5, 37, kPathCurve, 0, false},
    /* 38 Locus */ {43, 2, 38, kPathNone, 0, false},
    /* 39 Bisector */ {44, 13, 13, kPathRay, 0, true},
    /* 40 Intersection */ {45, 4, 4, kPathNone, 0, true},
    /* 41 Parallel Line */ {46, 12, 12, kPathLine, 0, true},
    /* 42 Perpendicular Line */ {47, 12, 12, kPathLine, 0, true},
    /* 43 Distance Measurement */ {48, 28, 43, kPathNone, 0, false},
    /* 44 Angle Measurement */ {49, 28, 44, kPathNone, 0, false},
    /* 45 Area Measurement */ {50, 28, 45, kPathNone, 0, false},
    /* 46 Measurement */ {51, 28, 46, kPathNone, 0, false},
    /* 47 Triangle */ {52, 15, 15, kPathPolygon, 0, false},
    /* 48 Quadrilateral */ {53, 15, 15, kPathPolygon, 0, false},
    /* 49 Pentagon */ {54, 15, 15, kPathPolygon, 0, false},
    /* 50 Hexagon */ {55, 15, 15, kPathPolygon, 0, false},
    /* 51 Iteration Rule */ {64, 1, 51, kPathNone, 0, false},
    /* 52 Iterated Image */ {65, 2, 52, kPathNone, 0, false},
    /* 53 Plotted Point */ {56, 4, 4, kPathNone, 0, true},
    /* 54 Function */ {57, 30, 54, kPathNone, 0, false},
    /* 55 Function Plot */ {58, 5, 55, kPathCurve, 0, false},
    /* 56 Merged Text */ {59, 19, 56, kPathNone, 0, false},
    /* 57 Derivative */ {70, 54, 54, kPathNone, 0, false},
    /* 58 Derivative */ {75, 57, 54, kPathNone, 0, false},
    /* 59 Approximate Derivative */ {76, 57, 54, kPathNone, 0, false},
    /* 60 Imported Object */ {77, 1, 60, kPathNone, 0, false},
    /* 61 Picture */ {78, 60, 61, kPathNone, 0, false},
    /* 62 Parameter */ {79, 46, 62, kPathNone, 0, false},
    /* 63 Distance Parameter */ {80, 43, 63, kPathNone, 0, false},
    /* 64 Angle Parameter */ {81, 44, 64, kPathNone, 0, false},
    /* 65 Table */ {82, 1, 65, kPathNone, 0, true},
    /* 66 Table */ {83, 65, 66, kPathNone, 0, true},
    /* 67 Table */ {84, 65, 67, kPathNone, 0, true},
    /* 68 Distance */ {60, 14, 43, kPathNone, 0, false},
    /* 69 Circle */ {61, 22, 16, kPathNone, 0, false},
    /* 70 Area */ {62, 22, 9, kPathNone, 0, false},
    /* 71 Pre-image */ {63, 6, 3, kPathNone, 0, false},
    /* 72 Curve */ {72, 69, 23, kPathNone, 0, false},
    /* 73 Area */ {73, 70, 25, kPathNone, 0, false},
    /* 74 Perimetered Interior */ {74, 15, 25, kPathNone, 0, false},
}};

namespace {

constexpr bool ChainsEndAtZero() {
  for (int k = 1; k <= kKindCount; ++k) {
    int general = kKindTable[static_cast<std::size_t>(k)].general;
    if (general < 0 || general >= k) return false;
  }
  return true;
}
static_assert(ChainsEndAtZero(), "every general kind is smaller than its kind");

constexpr std::array<std::int8_t, 128> BuildKindFileCodeMap() {
  std::array<std::int8_t, 128> map{};
  for (int k = 1; k <= kKindCount; ++k) map[static_cast<std::size_t>(kKindTable[static_cast<std::size_t>(k)].fileCode)] = static_cast<std::int8_t>(k);
  return map;
}

}  // namespace

constexpr std::array<std::int8_t, 128> kKindFromFileCode = BuildKindFileCodeMap();

namespace {

bool OnChain(int kind, int required) {
  while (kind > required) kind = kKindTable[static_cast<std::size_t>(kind)].general;
  return kind == required;
}

}  // namespace

bool KindIs(int kind, int required) {
  if (kind < 0 || kind > kKindCount || required < 0 || required > kKindCount) return false;
  if (required >= kKindFirstUnion) {
    // Unions: of the general kind or of the base kind (which may itself be a union).
    const KindInfo& info = kKindTable[static_cast<std::size_t>(required)];
    if (KindIs(kind, info.general)) return true;
    return info.base != required && KindIs(kind, info.base);
  }
  if (kind >= kKindFirstUnion) return false;
  return OnChain(kind, required);
}

int CommonKind(int a, int b) {
  if (a == b) return a;
  if (a >= kKindFirstUnion || b >= kKindFirstUnion) return kKindObject;
  if (a <= 0 || b <= 0 || a > kKindCount || b > kKindCount) return kKindObject;
  while (a != b) {
    if (a > b) a = kKindTable[static_cast<std::size_t>(a)].general;
    else b = kKindTable[static_cast<std::size_t>(b)].general;
  }
  return a == 0 ? kKindObject : a;
}

int ImageKind(int kind) {
  while (kind >= 1 && kind <= kKindCount && kKindTable[static_cast<std::size_t>(kind)].imageFallsBack)
    kind = kKindTable[static_cast<std::size_t>(kind)].general;
  return kind;
}

namespace {

// The last three names asked for.
struct KindNameCache {
  struct Entry {
    int kind = -1;
    bool plural = false;
    int form = -1;
    std::string text;
  };
  std::array<Entry, 3> entries;
  std::size_t oldest = 0;
};

}  // namespace

std::string KindName(int kind, bool plural, int form) {
  if (kind < 1 || kind > kKindCount) return {};
  static KindNameCache cache;
  for (const auto& entry : cache.entries)
    if (entry.kind == kind && entry.plural == plural && entry.form == form) return entry.text;
  std::string_view item = ListString(kListKindNames, 2 * (kind - 1) + (plural ? 1 : 0));
  std::string text(VariantText(item, form));
  if (text.size() > 255) text.resize(255);
  auto& slot = cache.entries[cache.oldest];
  slot = {kind, plural, form, text};
  cache.oldest = (cache.oldest + 1) % cache.entries.size();
  return text;
}

}  // namespace plinthora
