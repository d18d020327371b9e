#include "core/construction_table.h"

#include "core/class_table.h"
#include "geometry/constructions.h"
#include "geometry/transforms.h"

namespace plinthora {

// One row per construction, in construction-number order. Columns: file code, result class, default
// kind, duplicate test, parent distinctness rule, parent-kind start, transformation variant,
// measurement variant, description item, description item count, recompute, transfer of the
// construction data, flags, derived-from parent, extra number, non-existence reason, and the parent
// responses for translate / rotate / dilate.
constexpr std::array<ConstructionInfo, kConstructionCount> kConstructionTable = {{
    /*  0 Point, 4 Point */ {0, 1, 4, DuplicateTest(0), 0, 0, 21, 18, 111, 1, RecomputeFreeObject, nullptr, 0x2, -1, 0, 0, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /*  1 Point, 11 Midpoint */ {1, 1, 11, DuplicateTest(1), 0, 1, 21, 18, 1, 1, RecomputeMidpoint, nullptr, 0x1009, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /*  2 Straight, 14 Segment */ {2, 2, 14, DuplicateTest(4), 255, 2, 21, 18, 2, 1, RecomputeStraightByPoints, nullptr, 0x4c11, -1, 0, 6, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /*  3 Circle, 22 Circle */ {3, 3, 22, DuplicateTest(1), 255, 2, 21, 18, 5, 1, RecomputeCircleByPoint, nullptr, 0x4001, -1, 0, 6, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /*  4 Circle, 22 Circle */ {4, 3, 22, DuplicateTest(1), 0, 4, 21, 18, 6, 1, RecomputeCircleByRadius, nullptr, 0x41, -1, 0, 1, {{{{0, 2, 0, 0, 0}, {0, 2, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /*  5 Straight, 42 Perpendicular Line */ {5, 2, 42, DuplicateTest(1), 0, 6, 21, 18, 7, 1, RecomputePerpendicular, nullptr, 0x401, 1, 0, 1, {{{{0, 2, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 2, 0, 0, 0}}}}},
    /*  6 Straight, 41 Parallel Line */ {6, 2, 41, DuplicateTest(1), 0, 6, 21, 18, 8, 1, RecomputeParallel, nullptr, 0x401, 1, 0, 1, {{{{0, 2, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 2, 0, 0, 0}}}}},
    /*  7 Straight, 39 Bisector */ {7, 2, 39, DuplicateTest(1), 1548, 2, 21, 18, 9, 1, RecomputeBisector, nullptr, 0x801, -1, 0, 11, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /*  8 PolygonInterior, 15 Polygon Interior */ {8, 4, 15, DuplicateTest(1), 1, 2, 21, 18, 10, 1, RecomputePolygonInterior, nullptr, 0x1, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /*  9 Point, 40 Intersection */ {9, 1, 40, DuplicateTest(5), 255, 8, 21, 18, 11, 1, RecomputeIntersection, nullptr, 0x1009, -1, 0, 5, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 10 CircleInterior, 16 Circle Interior */ {10, 5, 16, DuplicateTest(1), 0, 10, 21, 18, 12, 1, RecomputeCircleInterior, nullptr, 0x4001, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 11 Point, 40 Intersection */ {11, 1, 40, DuplicateTest(1), 0, 11, 21, 18, 11, 1, RecomputeIntersection, nullptr, 0x1009, -1, 0, 5, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 12 Point, 40 Intersection */ {12, 1, 40, DuplicateTest(1), 0, 11, 21, 18, 11, 1, RecomputeIntersection, nullptr, 0x1009, -1, 0, 5, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 13 Point, 40 Intersection */ {13, 1, 40, DuplicateTest(1), 255, 13, 21, 18, 11, 1, RecomputeIntersection, nullptr, 0x9, -1, 0, 5, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 14 Point, 40 Intersection */ {14, 1, 40, DuplicateTest(1), 255, 13, 21, 18, 11, 1, RecomputeIntersection, nullptr, 0x9, -1, 0, 5, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 15 Point, 10 Point */ {15, 1, 10, DuplicateTest(0), 0, 15, 21, 18, 13, 1, RecomputePointOnPath, TransferPointOnPathData, 0x100d, -1, 0, 7, {{{{2, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}}}},
    /* 16 IterationRule, 51 Iteration Rule */ {76, 14, 51, DuplicateTest(0), 0, 108, 21, 18, 114, 1, nullptr, nullptr, 0x40020, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 17 IterationRule, 51 Iteration Rule */ {89, 14, 51, DuplicateTest(0), 0, 108, 21, 18, 114, 1, nullptr, nullptr, 0x40020, -1, 0, 1, {{{{4, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {4, 0, 0, 0, 0}}}}},
    /* 18 IteratedImage, 52 Iterated Image */ {77, 15, 52, DuplicateTest(1), 0, 50, 21, 18, 18, 1, nullptr, nullptr, 0x18100, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 19 Point, 4 Point */ {88, 1, 4, DuplicateTest(1), 0, 50, 21, 18, 19, 1, nullptr, nullptr, 0x108, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 20 pre-image, pre-image rule */ {16, 20, 76, DuplicateTest(1), 6, 16, 0, 18, 20, 1, RecomputeImage, nullptr, 0x101, 0, 0, 1, {{{{1, 2, 2, 0, 0}, {1, 3, 3, 0, 0}, {1, 3, 3, 0, 0}}}}},
    /* 21 pre-image, pre-image rule */ {17, 20, 76, DuplicateTest(3), 0, 19, 1, 18, 21, 1, RecomputeImage, TransferFixedTransformData, 0x101, 0, 0, 1, {{{{1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}}}},
    /* 22 pre-image, pre-image rule */ {18, 20, 76, DuplicateTest(2), 0, 20, 2, 18, 22, 1, RecomputeImage, TransferFixedTransformData, 0x141, 0, 0, 4, {{{{1, 4, 0, 0, 0}, {1, 4, 0, 0, 0}, {1, 4, 0, 0, 0}}}}},
    /* 23 pre-image, pre-image rule */ {19, 20, 76, DuplicateTest(2), 0, 20, 3, 18, 23, 1, RecomputeImage, TransferFixedTransformData, 0x141, 0, 0, 4, {{{{1, 4, 0, 0, 0}, {1, 4, 0, 0, 0}, {1, 4, 0, 0, 0}}}}},
    /* 24 pre-image, pre-image rule */ {20, 20, 76, DuplicateTest(1), 0, 20, 4, 18, 24, 1, RecomputeImage, nullptr, 0x141, 0, 0, 4, {{{{1, 4, 4, 0, 0}, {1, 4, 4, 0, 0}, {1, 4, 4, 0, 0}}}}},
    /* 25 pre-image, pre-image rule */ {21, 20, 76, DuplicateTest(3), 0, 19, 5, 18, 25, 1, RecomputeImage, TransferFixedTransformData, 0x101, 0, 0, 1, {{{{1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}}}},
    /* 26 pre-image, pre-image rule */ {22, 20, 76, DuplicateTest(2), 14, 16, 6, 18, 26, 1, RecomputeImage, TransferFixedTransformData, 0x101, 0, 0, 14, {{{{1, 2, 2, 2, 0}, {1, 2, 2, 2, 0}, {1, 2, 2, 2, 0}}}}},
    /* 27 pre-image, pre-image rule */ {23, 20, 76, DuplicateTest(2), 0, 23, 7, 18, 27, 1, RecomputeImage, TransferFixedTransformData, 0x141, 0, 0, 4, {{{{1, 4, 0, 0, 0}, {1, 4, 0, 0, 0}, {1, 4, 0, 0, 0}}}}},
    /* 28 pre-image, pre-image rule */ {24, 20, 76, DuplicateTest(2), 0, 20, 8, 18, 28, 1, RecomputeImage, TransferFixedTransformData, 0x141, 0, 0, 4, {{{{1, 4, 0, 0, 0}, {1, 4, 0, 0, 0}, {1, 4, 0, 0, 0}}}}},
    /* 29 pre-image, pre-image rule */ {25, 20, 76, DuplicateTest(1), 28, 25, 9, 18, 29, 1, RecomputeImage, nullptr, 0x141, 0, 0, 13, {{{{1, 2, 2, 2, 4}, {1, 2, 2, 2, 4}, {1, 2, 2, 2, 4}}}}},
    /* 30 pre-image, pre-image rule */ {26, 20, 76, DuplicateTest(1), 0, 30, 10, 18, 30, 1, RecomputeImage, nullptr, 0x141, 0, 0, 4, {{{{1, 4, 4, 0, 0}, {1, 4, 4, 0, 0}, {1, 4, 4, 0, 0}}}}},
    /* 31 pre-image, pre-image rule */ {27, 20, 76, DuplicateTest(6), 0, 16, 11, 18, 31, 1, RecomputeImage, TransferFixedTransformData, 0x101, 0, 0, 1, {{{{1, 3, 0, 0, 0}, {1, 3, 0, 0, 0}, {1, 3, 0, 0, 0}}}}},
    /* 32 pre-image, pre-image rule */ {28, 20, 76, DuplicateTest(1), 56, 16, 12, 18, 32, 1, RecomputeImage, nullptr, 0x101, 0, 0, 14, {{{{1, 3, 2, 2, 2}, {1, 3, 2, 2, 2}, {1, 3, 2, 2, 2}}}}},
    /* 33 pre-image, pre-image rule */ {29, 20, 76, DuplicateTest(1), 0, 33, 13, 18, 33, 1, RecomputeImage, nullptr, 0x141, 0, 0, 4, {{{{1, 3, 4, 0, 0}, {1, 3, 4, 0, 0}, {1, 3, 4, 0, 0}}}}},
    /* 34 pre-image, pre-image rule */ {30, 20, 76, DuplicateTest(2), 0, 16, 14, 18, 34, 1, RecomputeImage, TransferFixedTransformData, 0x101, 0, 0, 1, {{{{1, 3, 0, 0, 0}, {1, 3, 0, 0, 0}, {1, 3, 0, 0, 0}}}}},
    /* 35 pre-image, pre-image rule */ {31, 20, 76, DuplicateTest(1), 24, 36, 15, 18, 35, 1, RecomputeImage, nullptr, 0x101, 0, 0, 1, {{{{1, 3, 4, 4, 0}, {1, 3, 4, 4, 0}, {1, 3, 4, 4, 0}}}}},
    /* 36 pre-image, pre-image rule */ {32, 20, 76, DuplicateTest(1), 56, 16, 16, 18, 36, 1, RecomputeImage, nullptr, 0x101, 0, 0, 15, {{{{1, 3, 2, 2, 2}, {1, 3, 2, 2, 2}, {1, 3, 2, 2, 2}}}}},
    /* 37 pre-image, pre-image rule */ {33, 20, 76, DuplicateTest(1), 0, 40, 17, 18, 37, 1, RecomputeImage, nullptr, 0x141, 0, 0, 4, {{{{1, 3, 4, 0, 0}, {1, 3, 4, 0, 0}, {1, 3, 4, 0, 0}}}}},
    /* 38 pre-image, pre-image rule */ {34, 20, 76, DuplicateTest(7), 0, 43, 18, 18, 38, 1, RecomputeImage, nullptr, 0x101, 0, 0, 1, {{{{1, 3, 0, 0, 0}, {1, 3, 0, 0, 0}, {1, 3, 0, 0, 0}}}}},
    /* 39 Locus, locus rule */ {35, 6, 77, DuplicateTest(1), 0, 45, 21, 18, 39, 1, nullptr, nullptr, 0x0, -1, 0, 1, {{{{0, 2, 2, 2, 2}, {0, 2, 2, 2, 2}, {0, 2, 2, 2, 2}}}}},
    /* 40 Measurement, 43 Distance Measurement */ {36, 7, 43, DuplicateTest(10), 0, 1, 21, 0, 40, 1, nullptr, nullptr, 0x0, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 41 Measurement, 43 Distance Measurement */ {37, 7, 43, DuplicateTest(10), 0, 2, 21, 1, 41, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 42 Measurement, 43 Distance Measurement */ {38, 7, 43, DuplicateTest(10), 0, 6, 21, 2, 73, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 43 Measurement, 43 Distance Measurement */ {39, 7, 43, DuplicateTest(10), 0, 99, 21, 3, 42, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 44 Measurement, 43 Distance Measurement */ {40, 7, 43, DuplicateTest(10), 0, 80, 21, 4, 43, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 45 Measurement, 44 Angle Measurement */ {41, 7, 44, DuplicateTest(10), 1548, 2, 21, 5, 44, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 46 Measurement, 45 Area Measurement */ {42, 7, 45, DuplicateTest(10), 0, 100, 21, 6, 45, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 47 Measurement, 44 Angle Measurement */ {43, 7, 44, DuplicateTest(10), 0, 53, 21, 7, 109, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 48 Measurement, 43 Distance Measurement */ {44, 7, 43, DuplicateTest(10), 0, 53, 21, 8, 108, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 49 Measurement, 46 Measurement */ {45, 7, 46, DuplicateTest(10), 0, 60, 21, 9, 50, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 50 Measurement, 43 Distance Measurement */ {46, 7, 43, DuplicateTest(10), 0, 98, 21, 10, 51, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 51 Measurement, 46 Measurement */ {47, 7, 46, DuplicateTest(10), 0, 73, 21, 11, 107, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 52 Calculation, 28 Measurement */ {48, 11, 28, DuplicateTest(11), 0, 61, 21, 12, 112, 1, nullptr, nullptr, 0x41, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 53 Text, 29 Coordinates */ {49, 0, 29, DuplicateTest(0), 0, 65, 21, 18, 55, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 54 Text, 31 Linear Equation */ {50, 0, 31, DuplicateTest(0), 0, 67, 21, 18, 56, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 55 Text, 32 Quadratic Equation */ {51, 0, 32, DuplicateTest(0), 0, 69, 21, 18, 56, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 56 Point, 35 Unit Point */ {52, 1, 35, DuplicateTest(1), 0, 2, 21, 18, 57, 1, nullptr, nullptr, 0x10005, -1, 0, 1, {{{{2, 4, 4, 4, 4}, {2, 4, 4, 4, 4}, {2, 4, 4, 4, 4}}}}},
    /* 57 Point, 35 Unit Point */ {53, 1, 35, DuplicateTest(1), 0, 2, 21, 18, 58, 1, nullptr, nullptr, 0x10005, -1, 0, 1, {{{{2, 4, 4, 4, 4}, {2, 4, 4, 4, 4}, {2, 4, 4, 4, 4}}}}},
    /* 58 Point, 35 Unit Point */ {54, 1, 35, DuplicateTest(1), 0, 2, 19, 18, 58, 1, nullptr, nullptr, 0x8001, -1, 0, 1, {{{{1, 4, 4, 4, 4}, {1, 4, 4, 4, 4}, {1, 4, 4, 4, 4}}}}},
    /* 59 Point, 35 Unit Point */ {55, 1, 35, DuplicateTest(1), 0, 2, 21, 18, 58, 1, nullptr, nullptr, 0x8005, -1, 0, 1, {{{{2, 4, 4, 4, 4}, {2, 4, 4, 4, 4}, {2, 4, 4, 4, 4}}}}},
    /* 60 Point, 35 Unit Point */ {56, 1, 35, DuplicateTest(1), 0, 71, 21, 18, 58, 1, nullptr, nullptr, 0x8001, -1, 0, 1, {{{{0, 4, 4, 4, 4}, {0, 4, 4, 4, 4}, {0, 4, 4, 4, 4}}}}},
    /* 61 Point, 35 Unit Point */ {57, 1, 35, DuplicateTest(1), 0, 71, 21, 18, 58, 1, nullptr, nullptr, 0x8005, -1, 0, 1, {{{{2, 4, 4, 4, 4}, {2, 4, 4, 4, 4}, {2, 4, 4, 4, 4}}}}},
    /* 62 Axis, 33 Axis */ {58, 9, 33, DuplicateTest(0), 0, 2, 21, 18, 59, 1, nullptr, nullptr, 0x20421, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 63 Axis, 33 Axis */ {59, 9, 33, DuplicateTest(0), 0, 4, 21, 18, 59, 1, nullptr, nullptr, 0x461, -1, 0, 9, {{{{0, 4, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 64 Axis, 33 Axis */ {60, 9, 33, DuplicateTest(0), 0, 10, 21, 18, 60, 1, nullptr, nullptr, 0x21, -1, 0, 10, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 65 CoordinateSystem, 34 Coordinate System */ {61, 8, 34, DuplicateTest(1), 0, 71, 21, 18, 61, 1, nullptr, nullptr, 0x8020, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 66 ActionButton, 20 Action Button */ {62, 10, 20, DuplicateTest(0), 255, 108, 21, 18, 110, 1, nullptr, nullptr, 0x0, -1, 0, 0, {{{{7, 7, 7, 7, 7}, {7, 7, 7, 7, 7}, {7, 7, 7, 7, 7}}}}},
    /* 67 Straight, 12 Line */ {63, 2, 12, DuplicateTest(4), 255, 2, 21, 18, 4, 1, RecomputeStraightByPoints, nullptr, 0x4c11, -1, 0, 6, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 68 Straight, 13 Ray */ {64, 2, 13, DuplicateTest(1), 255, 2, 21, 18, 3, 1, RecomputeStraightByPoints, nullptr, 0x4c01, -1, 0, 6, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 69 Measurement, 46 Measurement */ {65, 7, 46, DuplicateTest(10), 0, 65, 21, 13, 62, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 70 Measurement, 46 Measurement */ {66, 7, 46, DuplicateTest(10), 0, 65, 21, 14, 63, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 71 Point, 53 Plotted Point */ {67, 1, 53, DuplicateTest(3), 0, 82, 21, 18, 64, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 72 Point, 53 Plotted Point */ {68, 1, 53, DuplicateTest(3), 0, 82, 21, 18, 65, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 73 Point, 53 Plotted Point */ {69, 1, 53, DuplicateTest(3), 0, 83, 21, 18, 66, 1, nullptr, nullptr, 0x1, -1, 0, 4, {{{{4, 4, 0, 0, 0}, {4, 4, 0, 0, 0}, {4, 4, 0, 0, 0}}}}},
    /* 74 Point, 53 Plotted Point */ {70, 1, 53, DuplicateTest(3), 0, 83, 21, 18, 67, 1, nullptr, nullptr, 0x41, -1, 0, 4, {{{{4, 4, 0, 0, 0}, {4, 4, 0, 0, 0}, {4, 4, 0, 0, 0}}}}},
    /* 75 Calculation, 54 Function */ {71, 11, 54, DuplicateTest(11), 0, 61, 21, 15, 68, 1, nullptr, nullptr, 0x201, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 76 Locus, 55 Function Plot */ {72, 6, 55, DuplicateTest(1), 0, 86, 21, 18, 113, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{4, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {4, 0, 0, 0, 0}}}}},
    /* 77 Text, 56 Merged Text */ {73, 0, 56, DuplicateTest(0), 0, 88, 21, 18, 70, 1, nullptr, nullptr, 0x81, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 78 Text, 29 Coordinates */ {74, 0, 29, DuplicateTest(0), 0, 65, 21, 18, 72, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 79 pre-image, pre-image rule */ {75, 20, 76, DuplicateTest(1), 0, 90, 20, 18, 115, 1, nullptr, nullptr, 0x101, -1, 0, 4, {{{{0, 6, 6, 6, 6}, {0, 6, 6, 6, 6}, {0, 6, 6, 6, 6}}}}},
    /* 80 Calculation, 59 Approximate Derivative */ {78, 11, 59, DuplicateTest(9), 0, 93, 21, 15, 95, 1, nullptr, nullptr, 0x201, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 81 Arc, 24 Arc */ {79, 12, 24, DuplicateTest(1), 6, 95, 21, 18, 87, 1, RecomputeArcByCentre, nullptr, 0x6001, -1, 0, 10, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 82 Arc, 24 Arc */ {80, 12, 24, DuplicateTest(1), 14, 2, 21, 18, 88, 1, RecomputeArcByCentre, nullptr, 0x6001, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 83 Arc, 24 Arc */ {81, 12, 24, DuplicateTest(1), 14, 2, 21, 18, 89, 1, RecomputeArcThroughPoints, nullptr, 0x4001, -1, 0, 12, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 84 ArcInterior, 26 Arc Sector */ {82, 13, 26, DuplicateTest(1), 0, 101, 21, 18, 90, 1, RecomputeArcInterior, nullptr, 0x4001, -1, 0, 8, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 85 ArcInterior, 27 Arc Segment */ {83, 13, 27, DuplicateTest(1), 0, 101, 21, 18, 91, 1, RecomputeArcInterior, nullptr, 0x4001, -1, 0, 8, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 86 Picture, 61 Picture */ {84, 16, 61, DuplicateTest(0), 0, 2, 21, 18, 96, 1, nullptr, nullptr, 0x3, -1, 0, 1, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 87 Picture, 61 Picture */ {85, 16, 61, DuplicateTest(0), 6, 2, 21, 18, 97, 1, nullptr, nullptr, 0x3, -1, 0, 6, {{{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}}},
    /* 88 Measurement, 46 Measurement */ {86, 7, 46, DuplicateTest(10), 0, 102, 21, 16, 102, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 89 Measurement, 46 Measurement */ {87, 7, 46, DuplicateTest(10), 0, 105, 21, 17, 103, 1, nullptr, nullptr, 0x1, -1, 0, 1, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 90 Text, 56 Merged Text */ {90, 0, 56, DuplicateTest(0), 0, 107, 21, 18, 71, 1, nullptr, nullptr, 0x81, -1, 0, 1, {{{{0, 2, 5, 5, 5}, {0, 2, 5, 5, 5}, {0, 2, 5, 5, 5}}}}},
    /* 91 Table, 66 Table */ {91, 17, 66, DuplicateTest(1), 0, 50, 21, 18, 104, 1, nullptr, nullptr, 0x80, -1, 0, 0, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
    /* 92 Table, 67 Table */ {92, 17, 67, DuplicateTest(1), 0, 50, 21, 18, 105, 1, nullptr, nullptr, 0x80, -1, 0, 0, {{{{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}}}},
}};

namespace {

constexpr std::array<std::int8_t, kFileCodeCount> BuildFileCodeMap() {
  std::array<std::int8_t, kFileCodeCount> map{};
  for (auto& entry : map) entry = -1;
  for (int n = 0; n < kConstructionCount; ++n) map[static_cast<std::size_t>(kConstructionTable[static_cast<std::size_t>(n)].fileCode)] = static_cast<std::int8_t>(n);
  return map;
}

constexpr bool FileCodesAreDistinct() {
  std::array<bool, kFileCodeCount> seen{};
  for (const auto& row : kConstructionTable) {
    if (row.fileCode < 0 || row.fileCode >= kFileCodeCount || seen[static_cast<std::size_t>(row.fileCode)]) return false;
    seen[static_cast<std::size_t>(row.fileCode)] = true;
  }
  return true;
}

}  // namespace

static_assert(FileCodesAreDistinct(), "every construction has its own file code");

constexpr std::array<std::int8_t, kFileCodeCount> kConstructionFromFileCode = BuildFileCodeMap();

static_assert(kConstructionFromFileCode[93] == -1 && kConstructionFromFileCode[94] == -1,
              "file codes 93 and 94 are invalid");
static_assert(kConstructionTable[0].fileCode == 0 && kConstructionTable[15].fileCode == 15,
              "file codes equal the construction number for 0..15");

constexpr std::array<std::int8_t, kParentKindCount> kParentKindTable = {
    0,  14, 79, 4,  4,  68, 4,  7,  7,  7,  22, 7,  8,  8,  8,  5,  71, 79, 4,  71, 71, 79,
    43, 71, 44, 71, 4,  4,  4,  43, 71, 44, 43, 71, 4,  44, 71, 4,  14, 14, 71, 4,  46, 71,
    7,  80, 5,  4,  79, 80, 79, 80, 15, 81, 1,  1,  23, 22, 79, 4,  7,  79, 83, 28, 54, 4,
    34, 12, 34, 22, 34, 79, 33, 81, 2,  2,  14, 14, 79, 4,  69, 73, 34, 28, 28, 34, 54, 34,
    79, 1,  71, 79, 28, 54, 84, 22, 4,  4,  72, 74, 73, 24, 4,  4,  34, 7,  34, 4,  17, 0,
};

int ResultClass(int construction, std::span<SketchObject* const> parents) {
  int result = ConstructionInfoOf(construction).resultClass;
  if (result != kClassOfFirstParent) return result;
  if (parents.empty() || parents[0] == nullptr) return kClassPoint;
  return ClassInfo(parents[0]->objectClass).family;
}

bool ParentsDistinct(int construction, std::span<SketchObject* const> parents) {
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

}  // namespace plinthora
