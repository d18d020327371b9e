/*
 * Builds a message box for an engine alert and runs it until it has an answer. MakeAlertBox picks
 * the icon, the title, the message with its line breaks converted, and the standard buttons with
 * their default and escape roles. RunAlertBox then shows that same box again and again: each press
 * of Help opens the page through the caller's callback, and any other way of closing it ends the
 * loop.
 */
#include "app/alert_box.h"

#include <QAbstractButton>

namespace plinthora {

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// Messages break their paragraphs with CR LF; a message box breaks lines at LF alone.
QString MessageText(const std::string& text) { return FromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

std::unique_ptr<QMessageBox> MakeAlertBox(const Alert& alert, QWidget* owner) {
  // Every icon other than kNotice gets the warning icon; NoButton leaves the buttons to the switch
  // below.
  auto box = std::make_unique<QMessageBox>(alert.icon == AlertIcon::kNotice ? QMessageBox::Information : QMessageBox::Warning,
                                           FromUtf8(alert.title), MessageText(alert.message), QMessageBox::NoButton, owner);
  switch (alert.buttons) {
    case AlertButtons::kOk:
      box->setStandardButtons(QMessageBox::Ok);
      box->setDefaultButton(QMessageBox::Ok);
      break;
    case AlertButtons::kOkCancel:
      box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box->setDefaultButton(QMessageBox::Ok);
      box->setEscapeButton(QMessageBox::Cancel);
      break;
    case AlertButtons::kYesNo:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box->setDefaultButton(QMessageBox::Yes);
      box->setEscapeButton(QMessageBox::No);
      break;
  }
  if (!alert.helpPage.empty()) box->addButton(QMessageBox::Help);
  return box;
}

bool RunAlertBox(QMessageBox& box, const Alert& alert, const std::function<void(const std::string&)>& openHelp) {
  // Every button of a message box closes it: after Help the same box is shown again.
  for (;;) {
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // The box closed without a button click: only a plain OK alert counts that as agreement, while
    // OK/Cancel and Yes/No count it as a refusal.
    if (clicked == nullptr) return alert.buttons == AlertButtons::kOk;
    const QMessageBox::StandardButton answer = box.standardButton(clicked);
    if (answer != QMessageBox::Help) return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
    if (openHelp) openHelp(alert.helpPage);
  }
}

}  // namespace plinthora
