/*
 * Turns result codes into alerts built from the result table and hands them to the single host
 * held in a file-level pointer. With no host installed, reports do nothing and questions answer
 * true.
 */
#include "shell/alerts.h"

#include <new>

#include "shell/result_table.h"
#include "shell/string_lists.h"

namespace plinthora {

namespace {

AlertHost* installedHost = nullptr;

}  // namespace

void SetAlertHost(AlertHost* host) { installedHost = host; }

AlertHost* InstalledAlertHost() { return installedHost; }

Alert AlertFor(Result code, AlertButtons buttons) {
  Alert alert;
  alert.code = code;
  alert.title = ResultTitle(code);
  alert.message = ResultMessage(code);
  alert.buttons = buttons;
  const ResultTableRow* row = FindResultRow(code);
  // A code without a table row gets the error icon and no help item.
  alert.icon = row != nullptr && row->notice ? AlertIcon::kNotice : AlertIcon::kError;
  if (row != nullptr && row->helpItem != 0) {
    alert.helpItem = row->helpItem;
    alert.helpPage = ListString(kListHelpPages, row->helpItem);
  }
  return alert;
}

void ReportResult(Result code) {
  // Codes the table marks as not shown never reach the host.
  if (!ResultIsShown(code) || installedHost == nullptr) return;
  try {
    (void)installedHost->Show(AlertFor(code, AlertButtons::kOk));
  } catch (const std::bad_alloc&) {
    // An alert that cannot be built is not shown.
  }
}

bool AskResult(Result code, bool okCancel) {
  if (code == kOk) return true;
  if (code == kErrCancelled) return false;
  // With no host, the question takes its default answer, true.
  if (installedHost == nullptr) return true;
  try {
    return installedHost->Show(AlertFor(code, okCancel ? AlertButtons::kOkCancel : AlertButtons::kYesNo));
  } catch (const std::bad_alloc&) {
    // A question that cannot be asked is not agreed to.
    return false;
  }
}

}  // namespace plinthora
