// plinthora-cli with documents: saving and opening from scripts, and inspecting files with info.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "persistence/malformed_manifest.h"
#include "persistence/test_files.h"

namespace plinthora {
namespace {

// Status holds the exit code, or -1 when the program did not exit normally, for example when a
// signal ended it; out puts all of standard output before all of standard error, so the tests
// search for substrings and never rely on how the two streams were interleaved.
struct CliRun {
  int status = -1;
  std::string out;  // standard output and standard error, in that order
};

// Runs the program with standard output and standard error captured apart.
CliRun RunCli(const std::string& arguments, const std::string& folder) {
  const std::string out = folder + "/stdout.txt";
  const std::string err = folder + "/stderr.txt";
  // The two output paths go into the shell command unquoted, so the folder must hold no spaces or
  // shell characters; the arguments go in as given, which is why callers wrap paths with Quoted.
  const std::string command = std::string(PLINTHORA_CLI) + " " + arguments + " > " + out + " 2> " + err;
  const int raw = std::system(command.c_str());
  CliRun run;
  // A signal-ended run yields -1, which no real exit status of 0..255 can equal.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadWholeFile(out) + ReadWholeFile(err);
  return run;
}

// Single quotes make the shell pass a path with spaces as one argument; this needs a path without
// a single quote in it.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

TEST(CliDocuments, ScriptsSaveAndOpenDocuments) {
  TempFolder folder;
  const std::string script = folder.Path("script.txt");
  {
    std::ofstream s(script);
    s << "A = Point(10, 20)\nB = Point(30, 40)\ns = Segment(A, B)\n"
      << "save \"" << folder.Path("doc.zyl") << "\"\n"
      << "save zy4 \"" << folder.Path("doc.zy4") << "\"\n"
      << "delete A\nlist\n"
      << "open \"" << folder.Path("doc.zyl") << "\"\n"
      << "list\n"
      << "open \"" << folder.Path("missing.zyl") << "\"\n";
  }
  const CliRun run = RunCli("run " + Quoted(script), folder.path);
  EXPECT_EQ(run.status, 2) << run.out;  // the last statement fails
  EXPECT_NE(run.out.find("line 5: notice 8: Document Notice: This document may contain contents"), std::string::npos)
      << run.out;
  // A was deleted before the first list, so these coordinates must come from the list after
  // doc.zyl was reopened.
  EXPECT_NE(run.out.find("\"x\": 10, \"y\": 20"), std::string::npos) << "the reopened point";
  EXPECT_NE(run.out.find("\"kind\": \"Segment\""), std::string::npos);
  EXPECT_NE(run.out.find("line 10: cannot open"), std::string::npos) << run.out;

  const CliRun info = RunCli("info " + Quoted(folder.Path("doc.zyl")), folder.path);
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("page 1: 3 objects"), std::string::npos) << info.out;
  const CliRun handheld = RunCli("info " + Quoted(folder.Path("doc.zy4")), folder.path);
  EXPECT_EQ(handheld.status, 0);
  EXPECT_NE(handheld.out.find("notice 7: Document Notice:"), std::string::npos) << handheld.out;
}

TEST(CliDocuments, InfoReportsEveryMalformedFixture) {
  TempFolder folder;
  for (const MalformedFixture& fixture : MalformedFixtures()) {
    SCOPED_TRACE(fixture.file);
    const CliRun run = RunCli("info " + Quoted(fixture.file), folder.path);
    // Fixture codes of 17 and above are errors and make info exit with 1; lower codes are notices
    // with exit 0, and code 0 means no notice line may appear at all.
    EXPECT_EQ(run.status, fixture.code >= 17 ? 1 : 0) << run.out;
    if (fixture.code != 0) {
      const std::string line = (fixture.code >= 17 ? "error " : "notice ") + std::to_string(fixture.code) + ": ";
      EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.out.find("notice"), std::string::npos) << run.out;
    }
  }
}

}  // namespace
}  // namespace plinthora
