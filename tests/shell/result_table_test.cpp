#include "shell/result_table.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/string_lists.h"
#include "support/printers.h"

namespace plinthora {
namespace {

TEST(ResultTable, EveryRowHasItsTextsAndCodesAreUnique) {
  std::set<Result> codes;
  for (const ResultTableRow& row : ResultTable()) {
    SCOPED_TRACE(NumberOf(row.code));
    EXPECT_TRUE(codes.insert(row.code).second);
    EXPECT_FALSE(ResultTitle(row.code).empty());
    EXPECT_FALSE(ResultMessage(row.code).empty());
    EXPECT_EQ(row.notice, IsNotice(row.code)) << "notices are the codes below 17";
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

}  // namespace
}  // namespace plinthora
