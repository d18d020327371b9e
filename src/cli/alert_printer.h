#pragma once
// The alert host of plinthora-cli: alerts become lines on standard error, as the tool's other result
// lines ("alert CODE: TITLE: MESSAGE"). Nobody is there to answer, so a question takes the default
// answer and says so on a second line ("question CODE answered: yes"). While a script runs, each
// line starts with the script line that caused it ("line N: ").

#include <iosfwd>

#include "shell/alerts.h"

namespace plinthora::cli {

class AlertPrinter final : public AlertHost {
 public:
  // `flushFirst`, when given, is flushed before each alert, so that standard output written before
  // the alert comes first where the two streams meet.
  explicit AlertPrinter(std::ostream& err, std::ostream* flushFirst = nullptr) : err_(err), flushFirst_(flushFirst) {}

  // The script line of the statement that runs; 0 outside a script.
  void SetLine(int line) { line_ = line; }

  bool Show(const Alert& alert) override;

 private:
  std::ostream& err_;
  std::ostream* flushFirst_;
  int line_ = 0;
};

}  // namespace plinthora::cli
