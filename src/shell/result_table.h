#pragma once
// The result table: the alert title and message (items of string list 9), help page (an item of
// string list 21) and notice flag of each result code that reaches the user. A code without a row
// shows the generic "Error" alert; 0 and 104 (cancelled) show nothing. The notice flag chooses the
// alert's icon: every code below 17 has it, and a few failures that only inform (a restart needed,
// derivatives made approximate) have it too.

#include <span>
#include <string_view>

#include "core/result.h"

namespace plinthora {

struct ResultTableRow {
  Result code;
  int titleItem;    // string list 9
  int messageItem;  // string list 9
  int helpItem;     // string list 21; 0 for none
  bool notice;      // reports a notice rather than an error
};

// Items of string list 9 that engine code names.
enum MessageItem : int {
  kItemErrorTitle = 6,
  kItemErrorMessage = 7,
  kItemPageTooOld = 122,
  kItemPageOlder = 123,
  kItemToolTooOld = 124,
  kItemToolOlder = 125,
  kItemMenuUnknown = 126,
  kItemMenuTooOld = 127,
  kItemMenuOlder = 128,
};

[[nodiscard]] std::span<const ResultTableRow> ResultTable();
// The row of a code, or null.
[[nodiscard]] const ResultTableRow* FindResultRow(Result code);
// Whether the code is shown at all (not 0, not a cancellation).
[[nodiscard]] bool ResultIsShown(Result code);
// The alert's title and message; a code without a row gives the generic texts.
[[nodiscard]] std::string_view ResultTitle(Result code);
[[nodiscard]] std::string_view ResultMessage(Result code);

}  // namespace plinthora
