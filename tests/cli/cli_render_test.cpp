// plinthora-cli render: a document's page drawn into PNG and SVG files, and the failures it reports.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "persistence/test_files.h"

namespace plinthora {
namespace {

// Unlike the document tests, 2>&1 sends both streams into one file, so out keeps their interleaved
// order.
struct CliRun {
  int status = -1;
  std::string out;
};

CliRun RunCli(const std::string& arguments, const std::string& folder) {
  const std::string out = folder + "/output.txt";
  const std::string command = std::string(PLINTHORA_CLI) + " " + arguments + " > '" + out + "' 2>&1";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(out)};
}

// The failure cases below expect this example document to have exactly one page.
const std::string kWelcome = std::string(PLINTHORA_SOURCE_DIR) + "/examples/welcome.zyl";

TEST(CliRender, DrawsPagesIntoPngAndSvg) {
  TempFolder folder;
  const CliRun png = RunCli("render '" + kWelcome + "' -o '" + folder.Path("w.png") + "' --width 600", folder.path);
  // A build without Qt says so instead of drawing, and the test is skipped rather than failed.
  if (png.out.find("built without Qt") != std::string::npos) GTEST_SKIP() << "plinthora-cli has no Qt";
  ASSERT_EQ(png.status, 0) << png.out;
  const std::string image = ReadWholeFile(folder.Path("w.png"));
  // More than 24 bytes guarantees that bytes 16..19, read below, exist.
  ASSERT_GT(image.size(), 24u);
  // Bytes 1..3 of the PNG signature spell PNG; byte 0 is not a letter.
  EXPECT_EQ(image.substr(1, 3), "PNG");
  // The width is in the header: bytes 16..19, big-endian.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(image[i]); };
  // For 600 = 0x258 the four bytes are 0, 0, 2 and 0x58, which shift back together into 600.
  EXPECT_EQ((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19), 600);

  // Pages count from 1, and this run gives no width.
  const CliRun svg = RunCli("render '" + kWelcome + "' -o '" + folder.Path("w.svg") + "' --page 1", folder.path);
  ASSERT_EQ(svg.status, 0) << svg.out;
  const std::string picture = ReadWholeFile(folder.Path("w.svg"));
  // rfind from position 0 matches only when the file starts with the XML declaration.
  EXPECT_EQ(picture.rfind("<?xml", 0), 0u);
  EXPECT_NE(picture.find("<circle"), std::string::npos) << "points and the circle, at their exact places";
  EXPECT_NE(picture.find("</svg>"), std::string::npos);
}

TEST(CliRender, ReportsWhatCannotBeDone) {
  TempFolder folder;
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"render '" + kWelcome + "' -o '" + folder.Path("x.gif") + "'", "the output is a .png or .svg file"},
      {"render '" + kWelcome + "' -o '" + folder.Path("x.png") + "' --page 2", "the document has 1 page"},
      {"render '" + kWelcome + "' -o '" + folder.Path("x.png") + "' --width 0", "the width and height are 1..16000"},
      {"render '" + folder.Path("missing.zyl") + "' -o '" + folder.Path("x.png") + "'", "error "},
      {"render '" + kWelcome + "' -o '" + folder.Path("no/such/folder/x.png") + "'", "cannot write"},
  };
  // Each case must exit with 1 and print its phrase; the missing file case checks only the "error
  // " prefix.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = RunCli(c.arguments, folder.path);
    // The first case that reports a build without Qt skips the whole test.
    if (run.out.find("built without Qt") != std::string::npos) GTEST_SKIP() << "plinthora-cli has no Qt";
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace plinthora
