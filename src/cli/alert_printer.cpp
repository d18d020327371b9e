#include "cli/alert_printer.h"

#include <ostream>

namespace plinthora::cli {

bool AlertPrinter::Show(const Alert& alert) {
  if (flushFirst_ != nullptr) flushFirst_->flush();
  auto start = [this]() -> std::ostream& {
    if (line_ > 0) err_ << "line " << line_ << ": ";
    return err_;
  };
  start() << "alert " << NumberOf(alert.code) << ": " << alert.title << ": " << alert.message << "\n";
  if (alert.buttons != AlertButtons::kOk) start() << "question " << NumberOf(alert.code) << " answered: yes\n";
  return true;
}

}  // namespace plinthora::cli
