/*
 * Checks the command-line alert printer: while a ScopedAlertHost installs it, each result the
 * engine reports or asks about becomes one line on the error stream, and the output stream stays
 * empty. Once SetLine is called, later lines carry that script line number. A script run installs
 * its own printer for its duration and then reinstates the host that was installed before it.
 */
#include "cli/alert_printer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/script.h"
#include "shell/result_table.h"
#include "support/printers.h"

namespace plinthora::cli {
namespace {

TEST(AlertPrinter, AlertsAndQuestionsAreLinesOnStandardError) {
  std::ostringstream out, err;
  AlertPrinter printer(err, &out);
  const ScopedAlertHost installed(printer);

  ReportResult(kErrNoLocus);
  // A success result writes no line, as the expected text below shows.
  ReportResult(kOk);
  EXPECT_TRUE(AskResult(kQuestionNoCentre, false)) << "nobody answers: the default, yes";
  printer.SetLine(7);
  ReportResult(kErrOutOfData);

  const std::string centre = "Center Doesn't Exist: " + std::string(ResultMessage(kQuestionNoCentre));
  EXPECT_EQ(err.str(),
            "alert 109: Locus: That selection does not define a locus.\n"
            "alert 116: " + centre + "\n"
            "question 116 answered: yes\n"
            "line 7: alert 22: Error: That operation could not complete because an error occurred.\n");
  EXPECT_TRUE(out.str().empty());
}

// A script run prints the engine's alerts with its own lines, and puts the program's host back.
TEST(AlertPrinter, AScriptRunInstallsItsOwnPrinterForItsDuration) {
  std::ostringstream outer;
  AlertPrinter programHost(outer);
  const ScopedAlertHost installed(programHost);

  ScriptRunner runner;
  std::istringstream in("A = Point(1, 2)\n");
  std::ostringstream out, err;
  EXPECT_EQ(runner.Run(in, out, err), 0);
  EXPECT_EQ(InstalledAlertHost(), &programHost);
  EXPECT_TRUE(err.str().empty());
}

}  // namespace
}  // namespace plinthora::cli
