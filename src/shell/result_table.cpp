#include "shell/result_table.h"

#include <array>

#include "shell/string_lists.h"

namespace plinthora {

namespace {

constexpr int kImportedTitle = 100;
constexpr int kNoticeTitle = 101;
constexpr int kProblemTitle = 102;
constexpr int kMemoryTitle = 103;

// One row per reportable code. Columns: code, title item, message item, help page item, notice.
constexpr std::array<ResultTableRow, 19> kRows = {{
    {kErrNoMemory, kMemoryTitle, 121, 0, false},
    {kErrNotDocument, kProblemTitle, 115, 0, false},
    {kErrOtherVersion, kProblemTitle, 116, 0, false},
    {kErrDamaged, kProblemTitle, 117, 0, false},
    {kErrNoSketches, kProblemTitle, 120, 0, false},
    {kNoticeImported, kImportedTitle, 104, 0, true},
    {kNoticeUnknownObjects, kNoticeTitle, 109, 0, true},
    {kErrBadName, kProblemTitle, 114, 0, false},
    {kErrFirstVersions, kProblemTitle, 118, 0, false},
    {kErrOldScript, kProblemTitle, 119, 0, false},
    {kErrLocked, kProblemTitle, 113, 0, false},
    {kNoticeObjectsDropped, kNoticeTitle, 110, 0, true},
    {kNoticeSectionsSkipped, kNoticeTitle, 111, 0, true},
    {kNoticeDuplicateTitle, kNoticeTitle, 106, 0, true},
    {kNoticeOlderWriter, kNoticeTitle, 107, 0, true},
    {kNoticeHandheldLoss, kNoticeTitle, 108, 0, true},
    {kErrRecordLong, kNoticeTitle, 105, 0, true},
    {kNoticeComponentsDropped, kNoticeTitle, 112, 0, true},
    {kErrLegacyFormat, kProblemTitle, 129, 0, false},
}};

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
