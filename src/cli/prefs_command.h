#pragma once
// "plinthora-cli prefs FILE": the preferences read from a preferences file (the defaults where the
// file gives nothing) as one JSON line, and with --write-defaults the default preferences written to
// the file (format in docs/cli.md).

#include <iosfwd>
#include <string>

#include "core/options.h"
#include "core/result.h"

namespace plinthora::cli {

// Every setting of `prefs` as one JSON object on one line (no line end): the options block, the
// application settings, the category text styles, the custom colours and the math symbol font;
// colours as "#rrggbb".
[[nodiscard]] std::string PreferencesJson(const AppPreferences& prefs);

// The default preferences as the program sets them at its first start on a 96 pixels per inch
// display.
[[nodiscard]] AppPreferences DefaultPreferences();

// Reads FILE over the defaults and prints {"result": CODE, ...settings} on `out`; a failure other
// than a missing file also goes to `err` as "error CODE: TITLE: MESSAGE". With `writeDefaults` the
// defaults are written to FILE first. The exit status: 0, or 1 for a failure.
int RunPrefs(const std::string& path, bool writeDefaults, std::ostream& out, std::ostream& err);

}  // namespace plinthora::cli
