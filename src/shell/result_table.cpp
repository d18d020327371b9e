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
    {100, kMemoryTitle, 121, 0, false},
    {33, kProblemTitle, 115, 0, false},
    {34, kProblemTitle, 116, 0, false},
    {35, kProblemTitle, 117, 0, false},
    {40, kProblemTitle, 120, 0, false},
    {1, kImportedTitle, 104, 0, true},
    {9, kNoticeTitle, 109, 0, true},
    {29, kProblemTitle, 114, 0, false},
    {37, kProblemTitle, 118, 0, false},
    {38, kProblemTitle, 119, 0, false},
    {19, kProblemTitle, 113, 0, false},
    {10, kNoticeTitle, 110, 0, true},
    {11, kNoticeTitle, 111, 0, true},
    {6, kNoticeTitle, 106, 0, true},
    {7, kNoticeTitle, 107, 0, true},
    {8, kNoticeTitle, 108, 0, true},
    {4, kNoticeTitle, 105, 0, true},
    {12, kNoticeTitle, 112, 0, true},
    {41, kProblemTitle, 129, 0, false},
}};

}  // namespace

std::span<const ResultTableRow> ResultTable() { return kRows; }

const ResultTableRow* FindResultRow(Result code) {
  for (const ResultTableRow& row : kRows)
    if (row.code == code) return &row;
  return nullptr;
}

bool ResultIsShown(Result code) { return code != kOk && code != kCancelled; }

std::string_view ResultTitle(Result code) {
  const ResultTableRow* row = FindResultRow(code);
  return ListString(kListMessages, row ? row->titleItem : kItemErrorTitle);
}

std::string_view ResultMessage(Result code) {
  const ResultTableRow* row = FindResultRow(code);
  return ListString(kListMessages, row ? row->messageItem : kItemErrorMessage);
}

}  // namespace plinthora
