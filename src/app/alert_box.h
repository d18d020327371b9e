#pragma once
// The message box of an engine alert: its title and message, its buttons (OK; OK and Cancel; Yes
// and No, the affirmative one the default), the information icon for a notice and the warning
// icon otherwise, and a Help button when the alert offers a help page.

#include <functional>
#include <memory>
#include <string>

#include <QMessageBox>

#include "shell/alerts.h"

namespace plinthora {

[[nodiscard]] std::unique_ptr<QMessageBox> MakeAlertBox(const Alert& alert, QWidget* owner);

// Shows the box until the user answers: true for OK or Yes. The Help button opens the alert's page
// through `openHelp` and leaves the question open.
bool RunAlertBox(QMessageBox& box, const Alert& alert, const std::function<void(const std::string&)>& openHelp);

}  // namespace plinthora
