#pragma once
// "plinthora-cli mfs": formatted-text markup on standard input, one element a line. For each line
// it prints the parse result code, the normalised tree written back as markup, and its plain text
// (format in docs/cli.md); with --render it also draws the lines into a PNG image.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "text/mfs_node.h"

namespace plinthora::cli {

struct MfsLine {
  MfsResult code = MfsSyntax;
  MfsTree tree;        // normalised; null when the line did not parse
  std::string markup;  // the normalised tree written back
  std::string plain;   // its plain text
};

// Parses one line without a resolver (parameters become Placeholders), normalises, writes back.
[[nodiscard]] MfsLine ProcessMfsLine(std::string_view line);

// Makes a field printable on one line: "\" "\\", tab "\t", CR "\r", LF "\n", other control
// bytes "\xHH"; everything else (UTF-8 included) as it is.
[[nodiscard]] std::string EscapeField(std::string_view text);

// The input lines, without their line ends (a trailing CR is dropped too).
[[nodiscard]] std::vector<std::string> ReadLines(std::istream& in);

// Prints "CODE<TAB>MARKUP<TAB>PLAIN" for each line. Returns the exit status: 2 when a line failed
// to parse (code 2 or 3), 0 otherwise.
int RunMfs(const std::vector<std::string>& lines, std::ostream& out);

}  // namespace plinthora::cli
