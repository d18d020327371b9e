#pragma once
// Alerts: a result code that reaches the user becomes a title, a message, buttons, an icon and
// perhaps a help page, taken from the result table, and goes to the alert host the program
// installed at start-up (message boxes in the desktop program, lines on standard error in
// plinthora-cli). Without a host nothing is shown and questions take their default answer, OK or
// Yes. Codes 0 and 104 (cancelled) are never shown.

#include <string>

#include "core/result.h"

namespace plinthora {

enum class AlertButtons { kOk, kOkCancel, kYesNo };

enum class AlertIcon { kNotice, kError };

struct Alert {
  Result code = kOk;
  std::string title;
  std::string message;
  AlertButtons buttons = AlertButtons::kOk;
  AlertIcon icon = AlertIcon::kError;
  int helpItem = 0;      // item of string list 21 offered by a Help button; 0 for none
  std::string helpPage;  // that item's address; empty for none
};

// What shows alerts to the user. Show returns when the user has closed the alert: true for OK or
// Yes, false for Cancel or No.
class AlertHost {
 public:
  virtual ~AlertHost() = default;
  virtual bool Show(const Alert& alert) = 0;
};

// The host the engine hands alerts to; null for none. The program sets it at start-up.
void SetAlertHost(AlertHost* host);
[[nodiscard]] AlertHost* InstalledAlertHost();

// Installs a host for a scope and puts the previous one back at its end.
class ScopedAlertHost {
 public:
  explicit ScopedAlertHost(AlertHost& host) : previous_(InstalledAlertHost()) { SetAlertHost(&host); }
  ~ScopedAlertHost() { SetAlertHost(previous_); }
  ScopedAlertHost(const ScopedAlertHost&) = delete;
  ScopedAlertHost& operator=(const ScopedAlertHost&) = delete;

 private:
  AlertHost* previous_;
};

// The alert of a code with the buttons given: texts of the result table (the generic "Error" ones
// for a code without a row), the notice icon for a row flagged as a notice, and its help page.
[[nodiscard]] Alert AlertFor(Result code, AlertButtons buttons);

// Shows the code's alert with an OK button; 0 and 104 show nothing.
void ReportResult(Result code);

// Asks the code's alert as a question, OK and Cancel (okCancel) or Yes and No; true for OK or
// Yes. 0 asks nothing and answers true, 104 asks nothing and answers false.
[[nodiscard]] bool AskResult(Result code, bool okCancel);

}  // namespace plinthora
