#include "shell/result_table.h"

#include <algorithm>
#include <array>

#include "shell/string_lists.h"

namespace plinthora {

namespace {

// One row per reportable code, in the order alerts are looked up. Columns: code, title item, message
// item, help page item (list 21), notice. Titles shared by several rows share one item.
constexpr std::array<ResultTableRow, 84> kRows = {{
    {kCannotSplitPoint,                    0,   1,  0, false},  // 110 Split/Merge
    {kErrNoLocus,                          2,   3,  0, false},  // 109 Locus
    {kErrNoMemory,                       103, 121,  0, false},  // 100 Memory
    {kErrNoToolDefined,                    4,   5,  0, false},  // 200 Custom Tool
    {kQuestionToolHasNonExisting,          4,   8,  0, false},  // 201 Custom Tool
    {kErrToolMissing,                      4,   9,  0, false},  // 204 Custom Tool
    {kErrMotionPathMissing,               10,  11,  0, false},  // 102 Motion
    {kErrMotionParameterChanged,          10,  12,  0, false},  // 103 Motion
    {kErrMoveDestinationMissing,          10,  13,  0, false},  // 106 Motion
    {kErrNothingToMove,                   10,  14,  0, false},  // 107 Motion
    {kResultNoMirror,                     20,  21,  0, false},  // 105 Reflect
    {kResultZeroRotation,                 22,  23,  0, false},  // 111 Cannot Rotate
    {kResultZeroRatio,                    24,  25,  0, false},  // 112 Cannot Dilate
    {kResultInfiniteRatio,                26,  27,  0, false},  // 113 Cannot Dilate
    {kQuestionUndefinedAngle,             28,  29,  0, false},  // 114 Undefined Angle
    {kQuestionUndefinedScale,             30,  31,  0, false},  // 115 Undefined Scale Factor
    {kQuestionNoCentre,                   32,  33,  3, false},  // 116 Center Doesn't Exist
    {kQuestionUndefinedDistance,          34,  35,  0, false},  // 117 Undefined Distance
    {kQuestionNoVector,                   36,  37,  0, false},  // 118 Undefined Vector
    {kQuestionNoMirror,                   38,  39,  0, false},  // 119 Mirror Doesn't Exist
    {kResultCentreOnly,                   40,  41,  0, false},  // 120 Transforming Center Only
    {kResultMirrorOnly,                   42,  43,  0, false},  // 121 Reflecting Mirror Only
    {kErrDuplicateToolName,               15,  16,  0, false},  // 205 Duplicate Name
    {kQuestionSplitMergedText,            17,  18,  0, false},  // 122 Merged Text
    {kQuestionSplitTextFromPoint,         17,  19,  0, false},  // 123 Merged Text
    {kQuestionSplitCustomTemplate,        17,  45,  0, false},  // 124 Merged Text
    {kQuestionSplitLosingTemplate,        17,  46,  0, false},  // 125 Merged Text
    {kWarnDimensionChange,                47,  48,  0, true},   // 126 Units Warning
    {kQuestionNewCoordinateSystem,        49,  50,  0, false},  // 127 New Coordinate System
    {kQuestionNewOrShowCoordinateSystem,  49,  51,  0, false},  // 128 New Coordinate System
    {kErrAnalyticTextFixed,               52,  53,  0, false},  // 129 Text Tool
    {kErrBrokenLink,                      54,  55,  0, false},  // 400 Broken Link
    {kQuestionBrokenLinks,                54,  56,  0, false},  // 404 Broken Link
    {kQuestionPagesRemoved,               57,  58,  0, false},  // 405 Pages Removed
    {kErrLinkFailed,                      59,  60,  0, false},  // 403 Link Failed
    {kErrNotDocument,                    102, 115,  0, false},  // 33 Document Problem
    {kErrOtherVersion,                   102, 116,  0, false},  // 34 Document Problem
    {kErrDamaged,                        102, 117,  0, false},  // 35 Document Problem
    {kErrNoSketches,                     102, 120,  0, false},  // 40 Document Problem
    {kNoticeImported,                    100, 104,  0, true},   // 1 Imported Document
    {kNoticeUnknownObjects,              101, 109,  0, true},   // 9 Document Notice
    {kErrBadName,                        102, 114,  0, false},  // 29 Document Problem
    {kErrFirstVersions,                  102, 118,  0, false},  // 37 Document Problem
    {kErrOldScript,                      102, 119,  0, false},  // 38 Document Problem
    {kErrLocked,                         102, 113,  0, false},  // 19 Document Problem
    {kNoticeObjectsDropped,              101, 110,  0, true},   // 10 Document Notice
    {kNoticeWebPageWritten,               61,  62,  0, true},   // 13 Plinthlet
    {kNoticeWebPageUnsupported,           61,  63, 46, true},   // 14 Plinthlet
    {kNoticeWebPageNoViewer,              61,  64, 45, true},   // 15 Plinthlet
    {kNoticeWebPageUnsupportedNoViewer,   61,  65, 45, true},   // 16 Plinthlet
    {kNoticeSectionsSkipped,             101, 111,  0, true},   // 11 Document Notice
    {kNoticeDuplicateTitle,              101, 106,  0, true},   // 6 Document Notice
    {kNoticeOlderWriter,                 101, 107,  0, true},   // 7 Document Notice
    {kNoticeHandheldLoss,                101, 108,  0, true},   // 8 Document Notice
    {kNoticeDerivativeTooComplex,         66,  67,  0, true},   // 132 Derivatives
    {kNoticeDerivativeUndefined,          66,  68,  0, true},   // 133 Derivatives
    {kNoticeDerivativeInterrupted,        66,  69,  0, true},   // 134 Derivatives
    {kErrDerivativeNotEditable,           66,  70,  0, false},  // 135 Derivatives
    {kResultCannotDrag,                    6,  44,  0, false},  // 136 Error
    {kNoticeRestartForResolution,         71,  72,  0, true},   // 137 Restart Needed
    {kNoticeRestartForSymbolFont,         71,  73,  0, true},   // 138 Restart Needed
    {kErrFixedUnitLength,                 74,  75,  0, false},  // 142 Fixed Unit Length
    {kErrLinkNeedsSave,                   59,  76,  0, false},  // 406 Link Failed
    {kQuestionTrigInRadians,              77,  78,  0, true},   // 143 Trigonometric Functions
    {kErrRecordLong,                     101, 105,  0, true},   // 4 Document Notice
    {kNoticeComponentsDropped,           101, 112,  0, true},   // 12 Document Notice
    {kErrSymbolFontMissing,                6,  79,  0, true},   // 139 Error
    {kQuestionSymbolFontInvalid,           6,  80,  0, true},   // 140 Error
    {kErrMissingDestinationPoints,        81,  82,  0, false},  // 144 Missing Destination Images
    {kErrMissingDestinationValues,        81,  83,  0, false},  // 145 Missing Destination Images
    {kErrMissingDestinationImages,        81,  84,  0, false},  // 146 Missing Destination Images
    {kNoticeConflictingPreImages,         85,  86,  0, true},   // 147 Conflicting Pre-Images
    {kErrLinkNotLastInSequence,           87,  88,  0, false},  // 148 Presentation
    {kErrUrlInPresentation,               87,  89,  0, false},  // 149 Presentation
    {kErrHelpNotFound,                    90,  91,  0, false},  // 408 Help Not Found
    {kErrPrintFailed,                     92,  93,  0, false},  // 414 Printing Problem
    {kErrNothingToPrint,                  92,  94,  0, false},  // 415 Printing Problem
    {kErrStepNotDistinct,                 95,  96,  0, false},  // 202 Step-By-Step Warning
    {kNoticeToolFolderChanges,            97,  98,  0, true},   // 150 Custom Tools
    {kErrTableNotPlottable,               99, 130,  0, false},  // 413 Plot Table Data
    // This program's own codes: a document of the previous format; a command not built yet.
    {kErrLegacyFormat,                   102, 129,  0, false},  // 41 Document Problem
    {kErrCommandNotBuilt,                  6, 131,  0, false},  // 151 Error
    // Stepping through a custom tool: a made object that does not exist; deleting what it builds on.
    {kNoticeStepDoesNotExist,             95, 132,  0, true},   // 203 Step-By-Step Warning
    {kQuestionStopStepping,               95, 133,  0, false},  // 206 Step-By-Step Warning
}};
// Fewer initialisers than rows would leave rows of code 0 behind.
static_assert(std::ranges::none_of(kRows, [](const ResultTableRow& row) { return row.code == kOk; }));

}  // namespace

std::span<const ResultTableRow> ResultTable() { return kRows; }

const ResultTableRow* FindResultRow(Result code) {
  for (const ResultTableRow& row : kRows)
    if (row.code == code) return &row;
  return nullptr;
}

bool ResultIsShown(Result code) { return code != kOk && code != kErrCancelled; }

std::string_view ResultTitle(Result code) {
  const ResultTableRow* row = FindResultRow(code);
  return ListString(kListMessages, row ? row->titleItem : kItemErrorTitle);
}

std::string_view ResultMessage(Result code) {
  const ResultTableRow* row = FindResultRow(code);
  return ListString(kListMessages, row ? row->messageItem : kItemErrorMessage);
}

}  // namespace plinthora
