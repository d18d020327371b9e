/*
 * Formats alerts for the command-line host. Show writes one line per alert and a second line when
 * the alert is a question. OneLine flattens the message so that each alert stays on a single line.
 */
#include "cli/alert_printer.h"

#include <ostream>
#include <string>

namespace plinthora::cli {

namespace {

// The message on one line: its line breaks (CR LF) become one space between the paragraphs.
std::string OneLine(const std::string& message) {
  std::string line;
  std::size_t start = 0;
  while (start <= message.size()) {
    std::size_t end = message.find("\r\n", start);
    if (end == std::string::npos) end = message.size();
    std::string part = message.substr(start, end - start);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    while (!part.empty() && part.front() == ' ') part.erase(part.begin());
    // Empty or all-space parts are dropped, so "a \r\n\r\n b" becomes "a b".
    if (!part.empty()) line += (line.empty() ? "" : " ") + part;
    start = end + 2;
  }
  return line;
}

}  // namespace

bool AlertPrinter::Show(const Alert& alert) {
  if (flushFirst_ != nullptr) flushFirst_->flush();
  auto start = [this]() -> std::ostream& {
    if (line_ > 0) err_ << "line " << line_ << ": ";
    return err_;
  };
  start() << "alert " << NumberOf(alert.code) << ": " << alert.title << ": " << OneLine(alert.message) << "\n";
  // Any buttons other than a lone OK make a question. Show returns true for every alert.
  if (alert.buttons != AlertButtons::kOk) start() << "question " << NumberOf(alert.code) << " answered: yes\n";
  return true;
}

}  // namespace plinthora::cli
