// The message boxes of engine alerts: icon, buttons and the Help button follow the alert, and Help
// opens the page without answering the question.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/alert_box.h"
#include "shell/string_lists.h"

namespace plinthora {
namespace {

// Each case pairs an alert code and button set with the icon, the standard buttons and the default
// button MakeAlertBox must produce. Help appears only for some codes. The title and text must copy
// the alert's.
TEST(AlertBox, IconButtonsAndHelpFollowTheAlert) {
  struct Case {
    Result code;
    AlertButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton defaultButton;
  };
  const Case cases[] = {
      {kQuestionNoCentre, AlertButtons::kYesNo, QMessageBox::Warning,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Help, QMessageBox::Yes},
      {kQuestionUndefinedAngle, AlertButtons::kOkCancel, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
       QMessageBox::Ok},
      {kWarnDimensionChange, AlertButtons::kOk, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
      {kNoticeWebPageNoViewer, AlertButtons::kOk, QMessageBox::Information, QMessageBox::Ok | QMessageBox::Help,
       QMessageBox::Ok},
      {kErrNoMemory, AlertButtons::kOk, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
  };
  for (const Case& c : cases) {
    // Tags each failure with the code's number so a failing row can be told apart.
    SCOPED_TRACE(NumberOf(c.code));
    const Alert alert = AlertFor(c.code, c.buttons);
    const std::unique_ptr<QMessageBox> box = MakeAlertBox(alert, nullptr);
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->standardButtons(), c.shown);
    // The cast lets the QPushButton from defaultButton compare with the QAbstractButton from
    // button().
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(c.defaultButton));
    EXPECT_EQ(box->windowTitle().toStdString(), alert.title);
    EXPECT_EQ(box->text().toStdString(), alert.message);
  }
}

TEST(AlertBox, HelpOpensThePageAndTheQuestionWaitsForItsAnswer) {
  const Alert alert = AlertFor(kQuestionNoCentre, AlertButtons::kYesNo);
  const std::unique_ptr<QMessageBox> box = MakeAlertBox(alert, nullptr);
  QMessageBox* shown = box.get();
  // Help first; the answer comes in the next turn of the event loop, when the box shows again.
  QTimer::singleShot(0, shown, [shown] {
    shown->button(QMessageBox::Help)->click();
    QTimer::singleShot(0, shown, [shown] { shown->button(QMessageBox::Yes)->click(); });
  });
  std::vector<std::string> opened;
  // The callback records every address opened. The run must return true for Yes, and exactly one
  // page, help list item 3, must have been opened.
  EXPECT_TRUE(RunAlertBox(*box, alert, [&opened](const std::string& address) { opened.push_back(address); }));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], ListString(kListHelpPages, 3));
}

}  // namespace
}  // namespace plinthora
