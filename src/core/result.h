#pragma once
// Result codes: every engine operation returns one. 0 is success, codes below 17 are notices that
// survive a successful operation, 17 and above are failures. Long sequences of calls keep the
// worst (largest) code. Every code the engine produces is named here, once; the result table of
// alerts gives each reportable one its title and message.

#include <cstdint>

#include "core/numbering.h"

namespace plinthora {

enum class [[nodiscard]] Result : std::int32_t {
  kOk = 0,

  // Notices.
  kNoticeImported = 1,              // read from a previous version's format: opens as a copy
  kErrRecordShort = 3,              // a record was shorter than the buffer supplied for it
  // A record was longer than what its reader takes; the excess was skipped. A document that gives
  // it holds supplemental information this version cannot read and opens as a copy.
  kErrRecordLong = 4,
  kNoticeValueWrittenAsOne = 5,     // a state code or line style out of range was written as 1
  kNoticeDuplicateTitle = 6,
  kNoticeOlderWriter = 7,           // written by a version that cannot read this one's documents
  kNoticeHandheldLoss = 8,          // saving in the handheld format may lose contents
  kNoticeUnknownObjects = 9,        // objects this version does not recognise were left out
  kNoticeObjectsDropped = 10,       // objects the target format cannot represent were left out
  kNoticeSectionsSkipped = 11,      // sections of a later version were skipped
  kNoticeComponentsDropped = 12,    // tools or menu blocks the format cannot hold
  kNoticeWebPageWritten = 13,
  kNoticeWebPageUnsupported = 14,
  kNoticeWebPageNoViewer = 15,
  kNoticeWebPageUnsupportedNoViewer = 16,

  // Failures.
  kMergeRefused = 17,               // the points cannot be merged that way
  kErrLocked = 19,                  // access denied, or a safe write could not replace its target
  kErrNotFound = 21,
  kErrOutOfData = 22,               // the data ended before the request was met
  kErrBadFile = 23,
  kErrDiskFull = 24,
  kErrTooManyFiles = 25,
  kErrExists = 26,
  kErrInvalid = 27,
  kErrIO = 28,                      // any other run-time failure
  kErrBadName = 29,                 // an invalid argument while opening or deleting by name
  kErrClosed = 30,                  // a closed memory stream that still holds its data
  kErrNotDocument = 33,
  kErrOtherVersion = 34,
  kErrDamaged = 35,                 // a damaged document or definition
  kErrFirstVersions = 37,           // versions 1 and 2: re-save with version 3 first
  kErrOldScript = 38,
  kErrNoSketches = 40,
  kErrLegacyFormat = 41,            // the previous format, which this version cannot import
  kErrNoMemory = 100,
  kNothingToUndo = 101,
  kErrMotionPathMissing = 102,
  kErrMotionParameterChanged = 103,
  kErrCancelled = 104,              // the user cancelled: never reported
  kResultNoMirror = 105,
  kErrMoveDestinationMissing = 106,
  kErrNothingToMove = 107,
  kErrNoLocus = 109,
  kCannotSplitPoint = 110,
  kResultZeroRotation = 111,
  kResultZeroRatio = 112,
  kResultInfiniteRatio = 113,
  kQuestionUndefinedAngle = 114,
  kQuestionUndefinedScale = 115,
  kQuestionNoCentre = 116,
  kQuestionUndefinedDistance = 117,
  kQuestionNoVector = 118,
  kQuestionNoMirror = 119,
  kResultCentreOnly = 120,
  kResultMirrorOnly = 121,
  kQuestionSplitMergedText = 122,
  kQuestionSplitTextFromPoint = 123,
  kQuestionSplitCustomTemplate = 124,
  kQuestionSplitLosingTemplate = 125,
  kWarnDimensionChange = 126,
  kQuestionNewCoordinateSystem = 127,
  kQuestionNewOrShowCoordinateSystem = 128,
  kErrAnalyticTextFixed = 129,
  kNoticeDerivativeTooComplex = 132,
  kNoticeDerivativeUndefined = 133,
  kNoticeDerivativeInterrupted = 134,
  kErrDerivativeNotEditable = 135,
  kResultCannotDrag = 136,
  kNoticeRestartForResolution = 137,
  kNoticeRestartForSymbolFont = 138,
  kErrSymbolFontMissing = 139,
  kQuestionSymbolFontInvalid = 140,
  kErrFixedUnitLength = 142,
  kQuestionTrigInRadians = 143,
  kErrMissingDestinationPoints = 144,
  kErrMissingDestinationValues = 145,
  kErrMissingDestinationImages = 146,
  kNoticeConflictingPreImages = 147,
  kErrLinkNotLastInSequence = 148,
  kErrUrlInPresentation = 149,
  kNoticeToolFolderChanges = 150,
  kErrCommandNotBuilt = 151,        // the command belongs to a part this version does not have yet
  kErrNoToolDefined = 200,
  kQuestionToolHasNonExisting = 201,
  kErrStepNotDistinct = 202,
  kNoticeStepDoesNotExist = 203,    // stepping made an object that does not exist: shown, stepping goes on
  kErrToolMissing = 204,
  kErrDuplicateToolName = 205,
  kQuestionStopStepping = 206,      // deleting objects that stepping through a tool builds on
  kErrPaletteNothing = 300,         // no tool of a toolbox definition can be offered
  kErrBrokenLink = 400,
  kErrLinkFailed = 403,
  kQuestionBrokenLinks = 404,
  kQuestionPagesRemoved = 405,
  kErrLinkNeedsSave = 406,
  kErrHelpNotFound = 408,
  kErrTableNotPlottable = 413,
  kErrPrintFailed = 414,
  kErrNothingToPrint = 415,
};
using enum Result;

inline constexpr int kFirstFailureCode = 17;

// The code for a number that came from outside (a test table, a user's script).
[[nodiscard]] constexpr Result ResultFromNumber(int number) { return static_cast<Result>(number); }

[[nodiscard]] constexpr bool IsFailure(Result code) { return NumberOf(code) >= kFirstFailureCode; }
[[nodiscard]] constexpr bool ErrorIsFatal(Result code) { return IsFailure(code); }
[[nodiscard]] constexpr bool IsNotice(Result code) { return code > kOk && NumberOf(code) < kFirstFailureCode; }

// Keeps the larger of the two codes.
[[nodiscard]] constexpr Result ErrorAccumulate(Result current, Result next) { return next > current ? next : current; }

// The accumulator form used by long readers and writers: keeps the larger code in *accumulator and
// answers whether it is now a failure, so a caller stops at the first call that returns true.
constexpr bool ErrorAccumulate(Result* accumulator, Result code) {
  *accumulator = ErrorAccumulate(*accumulator, code);
  return ErrorIsFatal(*accumulator);
}

}  // namespace plinthora
