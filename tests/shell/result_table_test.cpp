/*
 * Checks the result table. Each row maps a Result code to title and message items in the messages
 * string list, an optional help page item, and a notice flag. ResultTitle and ResultMessage read
 * through the table and fall back to a generic alert for codes without a row. The last test
 * requires the Transform commands' own alert items to match these same rows.
 */
#include "shell/result_table.h"

#include <gtest/gtest.h>

#include <set>

#include "geometry/transform_commands.h"
#include "shell/string_lists.h"
#include "support/printers.h"

namespace plinthora {
namespace {

TEST(ResultTable, EveryRowHasItsTextsAndCodesAreUnique) {
  // Row items are offsets from the messages list's first id, so none may exceed lastId - firstId.
  const StringListRange messages = kStringListTable[kListMessages];
  std::set<Result> codes;
  for (const ResultTableRow& row : ResultTable()) {
    SCOPED_TRACE(NumberOf(row.code));
    // Inserting into the set fails on a second row with the same code.
    EXPECT_TRUE(codes.insert(row.code).second);
    EXPECT_TRUE(ResultIsShown(row.code));
    EXPECT_FALSE(ResultTitle(row.code).empty());
    EXPECT_FALSE(ResultMessage(row.code).empty());
    EXPECT_LE(row.titleItem, messages.lastId - messages.firstId);
    EXPECT_LE(row.messageItem, messages.lastId - messages.firstId);
    if (row.helpItem != 0) {
      EXPECT_EQ(ListString(kListHelpPages, row.helpItem).rfind("help://", 0), 0u);
    }
    // Codes below 17 are notices; a few failures that only inform carry the flag as well.
    if (IsNotice(row.code)) {
      // Only one direction is checked: any IsNotice code must be flagged, but a flagged row need
      // not be IsNotice.
      EXPECT_TRUE(row.notice) << "notices are the codes below 17";
    }
  }
  EXPECT_EQ(ResultTitle(kErrDamaged), "Document Problem");
  EXPECT_EQ(ResultMessage(kErrDamaged), "That document appears to be damaged, and cannot be opened.");
  EXPECT_EQ(ResultTitle(kNoticeUnknownObjects), "Document Notice");
  // A code without a row shows the generic alert; 0 and cancellations show nothing.
  EXPECT_EQ(ResultTitle(kErrOutOfData), "Error");
  EXPECT_EQ(ResultMessage(kErrOutOfData), "That operation could not complete because an error occurred.");
  EXPECT_FALSE(ResultIsShown(kOk));
  EXPECT_FALSE(ResultIsShown(kErrCancelled));
  EXPECT_TRUE(ResultIsShown(kErrOutOfData));
}

TEST(ResultTable, RowsCarryTheirHelpPagesAndNoticeFlags) {
  struct Case {
    Result code;
    std::string_view title;
    int helpItem;
    bool notice;
  };
  // Pins rows that are easy to get wrong. The two "no viewer" web-page notices share help item 45,
  // while the unsupported one uses 46. kWarnDimensionChange and kQuestionSymbolFontInvalid carry
  // the notice flag. kQuestionSymbolFontInvalid and kResultCannotDrag both use the plain "Error"
  // title.
  const Case cases[] = {
      {kQuestionNoCentre, "Center Doesn't Exist", 3, false},
      {kErrNoMemory, "Memory", 0, false},
      {kNoticeWebPageUnsupported, "Plinthlet", 46, true},
      {kNoticeWebPageNoViewer, "Plinthlet", 45, true},
      {kNoticeWebPageUnsupportedNoViewer, "Plinthlet", 45, true},
      {kWarnDimensionChange, "Units Warning", 0, true},
      {kErrDerivativeNotEditable, "Derivatives", 0, false},
      {kQuestionSymbolFontInvalid, "Error", 0, true},
      {kResultCannotDrag, "Error", 0, false},
      {kErrTableNotPlottable, "Plot Table Data", 0, false},
      {kErrLegacyFormat, "Document Problem", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NumberOf(c.code));
    const ResultTableRow* row = FindResultRow(c.code);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ResultTitle(c.code), c.title);
    EXPECT_EQ(row->helpItem, c.helpItem);
    EXPECT_EQ(row->notice, c.notice);
  }
  // Message texts may contain line breaks, and the "\n\n" survives into what ResultMessage
  // returns.
  EXPECT_EQ(ResultMessage(kNoticeWebPageWritten),
            "Your sketch has been successfully converted to Plinthlet format.\n\nDo you want to preview the result in "
            "your browser?");
}

// The Transform commands name their alert texts themselves; they are the table's rows.
TEST(ResultTable, TransformAlertsAreTheTableRows) {
  // For each Transform alert, the row's title and message items must equal what
  // TransformAlertItems reports, so the command and the table cannot name different texts.
  const Result transformResults[] = {kResultNoMirror,          kResultZeroRotation,     kResultZeroRatio,
                                     kResultInfiniteRatio,     kQuestionUndefinedAngle, kQuestionUndefinedScale,
                                     kQuestionNoCentre,        kQuestionUndefinedDistance, kQuestionNoVector,
                                     kQuestionNoMirror,        kResultCentreOnly,       kResultMirrorOnly};
  for (Result code : transformResults) {
    SCOPED_TRACE(NumberOf(code));
    const AlertItems items = TransformAlertItems(code);
    const ResultTableRow* row = FindResultRow(code);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->titleItem, items.title);
    EXPECT_EQ(row->messageItem, items.message);
  }
}

}  // namespace
}  // namespace plinthora
