// plinthora-cli prefs: the preferences file written with the defaults and printed as one JSON line.

#include "cli/prefs_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "persistence/document_bytes.h"
#include "persistence/test_files.h"

namespace plinthora {
namespace {

// The status stays -1 when the tool did not exit normally.
struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool through the shell with its output sent to two files in the folder, then reads both
// files back.
CliRun RunCli(const std::string& arguments, const std::string& folder) {
  const std::string out = folder + "/stdout.txt";
  const std::string err = folder + "/stderr.txt";
  const std::string command = std::string(PLINTHORA_CLI) + " " + arguments + " > " + out + " 2> " + err;
  const int raw = std::system(command.c_str());
  // system returns a raw wait status, which WIFEXITED and WEXITSTATUS decode.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(out), ReadWholeFile(err)};
}

// Single quotes keep a path holding spaces together as one shell word.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Writing the defaults and reading them back must print the same single line.
TEST(CliPrefs, WritesTheDefaultsAndPrintsWhatTheFileHolds) {
  TempFolder folder;
  const std::string path = folder.Path("prefs.dat");
  const CliRun made = RunCli("prefs " + Quoted(path) + " --write-defaults", folder.path);
  EXPECT_EQ(made.status, 0) << made.err;
  const CliRun shown = RunCli("prefs " + Quoted(path), folder.path);
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, made.out);
  EXPECT_EQ(std::count(shown.out.begin(), shown.out.end(), '\n'), 1) << "one line";
  // substr(1) drops the opening brace of the preferences JSON so that it follows the result field
  // inside one object.
  EXPECT_EQ(shown.out, "{\"result\": 0, " + cli::PreferencesJson(cli::DefaultPreferences()).substr(1) + "\n");
  for (const char* part : {"\"colours\": [\"#ff0000\", \"#000080\", \"#008000\", \"#ffff00\", \"#800080\", \"#800000\", "
                           "\"#ff00ff\", \"#ffffff\", \"#c0c0c0\", \"#000000\", \"#000000\", \"#000000\"]",
                           "\"distanceUnit\": 1, \"angleUnit\": 1", "\"motionBaseSpeed\": 0.6", "\"screenResolution\": 96",
                           "{\"font\": 1, \"face\": \"Times New Roman\", \"size\": 10, \"weight\": 1",
                           "\"locusSamples\": 250, \"plotSamples\": 500, \"maxSamples\": 10000, \"maxIterationSamples\": 2500",
                           "\"customColours\": [\"#000000\", \"#ff0000\", \"#ff8000\"", "\"#c0854a\", \"#c0c0c0\", \"#808080\"]",
                           "\"exportQuality\": 5, \"clipboardScale\": 1, \"antiAliasing\": 0, \"mathSymbolFont\": \"Symbol\"}"})
    EXPECT_TRUE(Has(shown.out, part)) << part << "\n" << shown.out;
}

// A missing file still exits 0 with the defaults and result 21.
TEST(CliPrefs, ReportsFilesThatGiveNothingOrFail) {
  TempFolder folder;
  const CliRun missing = RunCli("prefs " + Quoted(folder.Path("missing.dat")), folder.path);
  EXPECT_EQ(missing.status, 0) << "the defaults";
  EXPECT_TRUE(Has(missing.out, "{\"result\": 21, \"labelMeasured\": 1")) << missing.out;

  test::DocumentBytes inches;
  // Record 10041 holding {2, 0} after Empty(20001) is read as distanceUnit 2.
  inches.Empty(20001).Record(10041, {2, 0});
  WriteFileBytes(folder.Path("inches.dat"), inches.bytes);
  const CliRun read = RunCli("prefs " + Quoted(folder.Path("inches.dat")), folder.path);
  EXPECT_EQ(read.status, 0);
  EXPECT_TRUE(Has(read.out, "\"distanceUnit\": 2")) << read.out;

  test::DocumentBytes other;
  // The same record without Empty(20001) is refused: exit 1, result 33 printed with the default
  // distanceUnit 1, and the error on standard error.
  other.Record(10041, {2, 0});
  WriteFileBytes(folder.Path("other.dat"), other.bytes);
  const CliRun refused = RunCli("prefs " + Quoted(folder.Path("other.dat")), folder.path);
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(Has(refused.out, "{\"result\": 33, ") && Has(refused.out, "\"distanceUnit\": 1")) << refused.out;
  EXPECT_TRUE(Has(refused.err, "error 33: ")) << refused.err;

  // A path inside a folder that does not exist cannot be written: error 19 and nothing on standard
  // output.
  const CliRun unwritable = RunCli("prefs " + Quoted(folder.Path("no/folder.dat")) + " --write-defaults", folder.path);
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.out, "");
  EXPECT_TRUE(Has(unwritable.err, "error 19: ")) << unwritable.err;
}

}  // namespace
}  // namespace plinthora
