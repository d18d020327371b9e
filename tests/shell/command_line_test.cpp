/*
 * Checks two steps of start-up. ParseCommandLine splits the parameters into switches, which are
 * keyed by their lowercase name, and plain document names. ApplyCommandLine then combines those
 * switches with the StartupEnvironment folders into StartupSettings. Table-driven cases run under
 * a SCOPED_TRACE of the joined parameters, so a failing row names itself.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plinthora {
namespace {

// Takes the vector by value, so each test can pass a brace list of string literals directly.
CommandLine Parse(std::vector<std::string> parameters) { return ParseCommandLine(parameters); }

// Each field's role shows in the expectations below. The first is the preferences folder. The
// second is the program folder, which holds "Tool Folder/". The third is the working folder that
// relative paths join. The fourth is the data folder; it is empty here, so the tool folder comes
// from the program folder.
const StartupEnvironment kEnvironment{"/home/u/.config/Oriel Quarto/Plinthora", "/opt/plinthora/bin", "/home/u/work", ""};

TEST(CommandLine, SwitchesTakeTheNextPlainParameterAsTheirValue) {
  // One row of the parsing table: the parameters given, and the exact switch map and document list
  // expected back.
  struct Case {
    std::vector<std::string> parameters;
    std::map<std::string, std::string> switches;
    std::vector<std::string> documents;
  };
  const std::vector<Case> cases = {
      {{"a.zyl"}, {}, {"a.zyl"}},
      {{"-ma"}, {{"ma", "TRUE"}}, {}},
      // Names in any case. Absolute paths are documents, not switches; a lone dash is a name.
      {{"-MD", "-Ma"}, {{"md", "TRUE"}, {"ma", "TRUE"}}, {}},
      {{"/home/u/a.zyl", "-"}, {}, {"/home/u/a.zyl", "-"}},
      // The values of t, pref and f are theirs alone.
      {{"-t", "tools", "-pref", "p.dat", "-f", "docs", "a.zyl"},
       {{"t", "tools"}, {"pref", "p.dat"}, {"f", "docs"}},
       {"a.zyl"}},
      // Any other switch's value is recorded and still opened.
      {{"-ma", "a.zyl", "b.zyl"}, {{"ma", "a.zyl"}}, {"a.zyl", "b.zyl"}},
      // A switch without a following plain parameter stays "TRUE"; a later switch takes over.
      {{"-pref", "-t", "tools"}, {{"pref", "TRUE"}, {"t", "tools"}}, {}},
      {{"a.zyl", "-pref"}, {{"pref", "TRUE"}}, {"a.zyl"}},
      // A value ends the pending switch.
      {{"-f", "docs", "more"}, {{"f", "docs"}}, {"more"}},
  };
  // For the row {"-ma", "a.zyl", "b.zyl"}, the trace reads "-ma a.zyl b.zyl ", with the trailing
  // space.
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& p : c.parameters) trace += p + " ";
    SCOPED_TRACE(trace);
    const CommandLine line = Parse(c.parameters);
    // Compares the whole map, so a missing or extra switch fails the row.
    EXPECT_EQ(line.switches, c.switches);
    EXPECT_EQ(line.documents, c.documents);
  }
}

TEST(CommandLine, StartupSettingsFollowTheSwitches) {
  // An empty parameter list yields every default: both paths from the environment, no initial
  // folder, nothing maximized and no documents.
  const StartupSettings defaults = ApplyCommandLine(Parse({}), kEnvironment);
  EXPECT_EQ(defaults.preferencesPath, "/home/u/.config/Oriel Quarto/Plinthora/Plinthora Preferences.dat");
  EXPECT_EQ(defaults.toolFolder, "/opt/plinthora/bin/Tool Folder/");
  EXPECT_EQ(defaults.initialFolder, "");
  EXPECT_FALSE(defaults.mainWindowMaximized);
  EXPECT_FALSE(defaults.documentWindowsMaximized);
  EXPECT_TRUE(defaults.documents.empty());

  const StartupSettings given =
      ApplyCommandLine(Parse({"-ma", "-md", "-t", "/srv/tools", "-pref", "prefs/p.dat", "-f", "/data", "x.zyl"}), kEnvironment);
  // The relative "prefs/p.dat" is joined to the working folder "/home/u/work".
  EXPECT_EQ(given.preferencesPath, "/home/u/work/prefs/p.dat") << "pref is made a full path";
  EXPECT_EQ(given.toolFolder, "/srv/tools");
  // The environment is copied, so the other assertions keep the empty data folder. Once a data
  // folder is set, the tool folder becomes that folder plus "/plinthora/tools" instead of the
  // program folder's "Tool Folder/".
  StartupEnvironment withData = kEnvironment;
  withData.dataFolder = "/home/u/.local/share";
  EXPECT_EQ(ApplyCommandLine(Parse({}), withData).toolFolder, "/home/u/.local/share/plinthora/tools")
      << "the user's data folder holds the tools";
  EXPECT_EQ(given.initialFolder, "/data");
  EXPECT_TRUE(given.mainWindowMaximized);
  EXPECT_TRUE(given.documentWindowsMaximized);
  EXPECT_EQ(given.documents, std::vector<std::string>{"x.zyl"});

  // The path is normalised: "/etc/../etc/p.dat" collapses to "/etc/p.dat".
  EXPECT_EQ(ApplyCommandLine(Parse({"-pref", "/etc/../etc/p.dat"}), kEnvironment).preferencesPath, "/etc/p.dat");
}

TEST(CommandLine, PrefWithoutValueKeepsTheDefaultPath) {
  const CommandLine line = Parse({"-pref"});
  EXPECT_TRUE(line.Has("pref"));
  EXPECT_EQ(line.switches.at("pref"), "TRUE");
  // Has and the raw map both report the switch, with its placeholder "TRUE". Value, however,
  // returns nothing. ApplyCommandLine therefore treats a bare -pref as absent and keeps the
  // default preferences path.
  EXPECT_FALSE(line.Value("pref").has_value());
  EXPECT_EQ(ApplyCommandLine(line, kEnvironment).preferencesPath,
            ApplyCommandLine(Parse({}), kEnvironment).preferencesPath);
}

}  // namespace
}  // namespace plinthora
