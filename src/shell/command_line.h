#pragma once
// The program's command line and the start-up settings it fixes.
//
// A switch is a parameter that begins with '-' (one is stripped; names are compared without regard
// to case). A leading '/' starts a path on this system, never a switch. Every switch is recorded with the value "TRUE" and becomes the
// pending switch; the next plain parameter becomes the pending switch's value and ends it. The
// values of `t`, `pref` and `f` are consumed; every other plain parameter is a document to open
// (a value given to `ma` or `md` is both recorded and opened).

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plinthora {

// The value a switch has when no plain parameter followed it.
inline constexpr const char* kSwitchWithoutValue = "TRUE";

struct CommandLine {
  std::map<std::string, std::string> switches;  // lower-case name -> value ("TRUE" for none)
  std::vector<std::string> documents;           // plain parameters that were not consumed

  [[nodiscard]] bool Has(const std::string& name) const;
  // The value given to the switch; none when it is absent or was given no value.
  [[nodiscard]] std::optional<std::string> Value(const std::string& name) const;
};

// Parses the parameters after the program name.
[[nodiscard]] CommandLine ParseCommandLine(std::span<const std::string> parameters);

// Where the platform keeps things the start-up settings are computed from. Folders without a
// trailing separator are fine.
struct StartupEnvironment {
  std::string preferencesFolder;  // the desktop's configuration folder for the program
  std::string executableFolder;
  std::string workingFolder;      // relative `pref` values are made full paths from here
  std::string dataFolder;         // the user's data folder ($XDG_DATA_HOME, ~/.local/share); may be empty
};

// The application settings fixed at start-up.
struct StartupSettings {
  std::string preferencesPath;  // "Plinthora Preferences.dat" in the preferences folder, or `pref`
  std::string toolFolder;       // "plinthora/tools" in the data folder (without one, "Tool Folder/"
                                // beside the executable), or `t`
  std::string initialFolder;    // of the file dialogs: `f`, else empty (the platform's choice)
  bool mainWindowMaximized = false;      // `ma`
  bool documentWindowsMaximized = false; // `md`
  std::vector<std::string> documents;    // to open; none: a new document
};

[[nodiscard]] StartupSettings ApplyCommandLine(const CommandLine& commandLine, const StartupEnvironment& environment);

}  // namespace plinthora
