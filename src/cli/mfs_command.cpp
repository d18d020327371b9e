/*
 * Turns markup lines into report rows. ProcessMfsLine parses, normalises and writes back one line,
 * and EscapeField keeps each field on one line. ReadLines splits the input, and RunMfs joins these
 * into tab-separated rows.
 */
#include "cli/mfs_command.h"

#include <cstdio>
#include <istream>
#include <ostream>

#include "text/mfs_normalize.h"
#include "text/mfs_parse.h"
#include "text/mfs_write.h"

namespace plinthora::cli {

MfsLine ProcessMfsLine(std::string_view line) {
  MfsLine result;
  MfsParseResult parsed = MfsParse(line);
  result.code = parsed.code;
  // On a parse failure only the code is set: the tree stays null and the markup and plain fields
  // stay empty.
  if (MfsFailed(parsed.code)) return result;
  result.tree = std::move(parsed.tree);
  MfsNormalize(result.tree);
  result.markup = MfsWriteString(result.tree.get());
  result.plain = MfsPlainTextString(result.tree.get());
  return result;
}

std::string EscapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          // Five bytes hold the four characters of "\xHH" plus the terminator. For example, ESC
          // (0x1B) becomes "\x1B".
          char escaped[5];
          std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
          out += escaped;
        } else {
          out.push_back(c);
        }
    }
  }
  return out;
}

std::vector<std::string> ReadLines(std::istream& in) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int RunMfs(const std::vector<std::string>& lines, std::ostream& out) {
  int status = 0;
  for (const std::string& line : lines) {
    const MfsLine result = ProcessMfsLine(line);
    // A failed line still prints its row, and once the status is 2 it stays 2 for the rest of the
    // input.
    if (MfsFailed(result.code)) status = 2;
    out << static_cast<int>(result.code) << '\t' << EscapeField(result.markup) << '\t' << EscapeField(result.plain)
        << '\n';
  }
  return status;
}

}  // namespace plinthora::cli
