/*
 * Tests how result codes reach the user through an installable alert host. RecordingHost stores
 * each Alert it is given and answers with a preset value, and the fixture installs it through
 * ScopedAlertHost for the length of each test. The tests check that ReportResult and AskResult
 * pick the title, message, buttons, icon and help link from a code's row, and fall back to the
 * generic error text when a code has no row. They also check that kOk and kErrCancelled show
 * nothing, that nested scopes restore the previous host, and what happens when no host is
 * installed.
 */
#include "shell/alerts.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/result_table.h"
#include "shell/string_lists.h"
#include "support/printers.h"

namespace plinthora {
namespace {

// Keeps every alert it is shown and answers as told.
class RecordingHost final : public AlertHost {
 public:
  bool Show(const Alert& alert) override {
    shown.push_back(alert);
    return answer;
  }
  std::vector<Alert> shown;
  bool answer = true;
};

class Alerts : public ::testing::Test {
 protected:
  RecordingHost host_;
  // Declared after host_, so it is built once host_ exists and, because members are destroyed in
  // reverse order, it is destroyed before host_.
  ScopedAlertHost installed_{host_};
};

TEST_F(Alerts, SuccessAndCancellationShowNothing) {
  ReportResult(kOk);
  ReportResult(kErrCancelled);
  host_.answer = false;
  // The host would answer false here, yet neither call reaches it: kOk gives true and
  // kErrCancelled gives false.
  EXPECT_TRUE(AskResult(kOk, true));
  EXPECT_FALSE(AskResult(kErrCancelled, false));
  EXPECT_TRUE(host_.shown.empty());
}

TEST_F(Alerts, AReportCarriesTheRowOfItsCode) {
  ReportResult(kQuestionNoCentre);
  ReportResult(kErrNoMemory);
  ReportResult(kWarnDimensionChange);
  ASSERT_EQ(host_.shown.size(), 3u);

  const Alert& centre = host_.shown[0];
  EXPECT_EQ(centre.code, kQuestionNoCentre);
  EXPECT_EQ(centre.title, "Center Doesn't Exist");
  EXPECT_EQ(centre.message, ResultMessage(kQuestionNoCentre));
  EXPECT_EQ(centre.buttons, AlertButtons::kOk);
  EXPECT_EQ(centre.icon, AlertIcon::kError);
  EXPECT_EQ(centre.helpItem, 3) << "the Help button opens item 3 of the help page list";
  EXPECT_EQ(centre.helpPage, ListString(kListHelpPages, 3));
  EXPECT_EQ(centre.helpPage.rfind("help://", 0), 0u);

  const Alert& memory = host_.shown[1];
  EXPECT_EQ(memory.title, "Memory");
  EXPECT_EQ(memory.helpItem, 0) << "no Help button";
  EXPECT_TRUE(memory.helpPage.empty());

  // A failure code flagged as a notice takes the notice icon.
  EXPECT_EQ(host_.shown[2].icon, AlertIcon::kNotice);
}

TEST_F(Alerts, ACodeWithoutARowShowsTheGenericError) {
  ReportResult(kErrOutOfData);
  ASSERT_EQ(host_.shown.size(), 1u);
  EXPECT_EQ(host_.shown[0].title, ListString(kListMessages, kItemErrorTitle));
  EXPECT_EQ(host_.shown[0].message, ListString(kListMessages, kItemErrorMessage));
  EXPECT_EQ(host_.shown[0].icon, AlertIcon::kError);
  EXPECT_EQ(host_.shown[0].helpItem, 0);
}

TEST_F(Alerts, QuestionsOfferTheirButtonsAndTakeTheAnswer) {
  host_.answer = false;
  // For a question the returned value is the host's answer, whichever flag is passed.
  EXPECT_FALSE(AskResult(kQuestionUndefinedAngle, true));
  host_.answer = true;
  EXPECT_TRUE(AskResult(kQuestionPagesRemoved, false));
  ASSERT_EQ(host_.shown.size(), 2u);
  EXPECT_EQ(host_.shown[0].buttons, AlertButtons::kOkCancel);
  EXPECT_EQ(host_.shown[0].title, "Undefined Angle");
  EXPECT_EQ(host_.shown[1].buttons, AlertButtons::kYesNo);
  EXPECT_EQ(host_.shown[1].title, "Pages Removed");
}

TEST(AlertsWithoutHost, NothingIsShownAndQuestionsTakeTheDefault) {
  RecordingHost outer;
  const ScopedAlertHost installedOuter(outer);
  {
    RecordingHost inner;
    const ScopedAlertHost installedInner(inner);
    // Each ScopedAlertHost installs its host and puts the previous one back when it leaves scope.
    EXPECT_EQ(InstalledAlertHost(), &inner);
  }
  EXPECT_EQ(InstalledAlertHost(), &outer) << "the previous host is back after the scope";

  SetAlertHost(nullptr);
  ReportResult(kErrDamaged);
  // With no host, nothing is recorded, and AskResult returns true for this question but false for
  // kErrCancelled.
  EXPECT_TRUE(AskResult(kQuestionNoMirror, false));
  EXPECT_FALSE(AskResult(kErrCancelled, true));
  EXPECT_TRUE(outer.shown.empty());
}

}  // namespace
}  // namespace plinthora
