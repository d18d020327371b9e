// plinthora-cli mfs: the line format, and the program itself on standard input.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "cli/mfs_command.h"

namespace plinthora::cli {
namespace {

// RunMfs works on the input split into lines and writes one output line per input line; the status
// is returned only when asked for.
std::string MfsOutput(const std::string& input, int* status = nullptr) {
  std::istringstream in(input);
  std::ostringstream out;
  const int result = RunMfs(ReadLines(in), out);
  if (status != nullptr) *status = result;
  return out.str();
}

TEST(MfsCommand, OneLineOfCodeMarkupAndPlainTextPerInputLine) {
  int status = -1;
  // Each output line holds a status, the code markup and the plain text, separated by tabs; the
  // input `<T'it's'>` gives status 3 with both fields empty, and the whole run then reports 2.
  EXPECT_EQ(MfsOutput("<H<T'Area '></<T'1'><T'2'>>>\n", &status), "0\t<H<T5xArea ></<T1x1><T1x2>>>\tArea (1/2)\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(MfsOutput("<H<T'Distance '><%1><T' to '><%2>>\r\n"), "1\t<TDxDistance  to >\tDistance  to \n");
  EXPECT_EQ(MfsOutput("<VL<T'a'><T'b\\'>>\n<T'it's'>\n", &status), "0\t<VL<T1xa><T2xb\\\\>>\ta\\r\\nb\\\\\n3\t\t\n");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(MfsOutput("<T3x\t\x01\x7F>\n"), "0\t<T3x\\t\\x01\\x7F>\t\\t\\x01\\x7F\n");
}

TEST(MfsCommand, TheProgramReadsStandardInput) {
  // The built tool reads two lines through a shell pipe; the octal bytes printf writes come back
  // as the character in the expected text.
  const std::string command = std::string("printf \"<H<T'Area '></<T'1'><T'2'>>>\\n<SW2<T'\\317\\200'>>\\n\" | ") +
                              PLINTHORA_CLI + " mfs";
  // The unique_ptr closes the pipe with pclose on every way out, including a failed assertion.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) output += buffer.data();
  EXPECT_EQ(output, "0\t<H<T5xArea ></<T1x1><T1x2>>>\tArea (1/2)\n0\t<SW2<T2x\u03C0>>\t\u03C0\n");
}

}  // namespace
}  // namespace plinthora::cli
