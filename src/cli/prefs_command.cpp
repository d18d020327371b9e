/*
 * Builds the preferences report. RunPrefs starts from the defaults, optionally writes them, reads
 * the file over them and prints one JSON object: the read result comes first, then every setting
 * PreferencesJson formats. The helpers turn colours into "#rrggbb" strings, and turn text styles
 * into JSON objects with the font's face looked up in the font list.
 */
#include "cli/prefs_command.h"

#include <cstdio>
#include <ostream>

#include "cli/script.h"
#include "persistence/preferences_file.h"
#include "shell/result_table.h"
#include "text/font_list.h"
#include "text/mfs_style.h"

namespace plinthora::cli {

namespace {

constexpr int kDefaultDisplayResolution = 96;

std::string HexColour(int red, int green, int blue) {
  char text[8];
  // Each component is masked to one byte, so the text is always '#' plus six hex digits; for
  // example, (255, 128, 0) gives "#ff8000". Eight bytes hold this with the terminator.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", red & 0xFF, green & 0xFF, blue & 0xFF);
  return text;
}

std::string ColourText(Colour colour) { return "\"" + HexColour(RedOf(colour), GreenOf(colour), BlueOf(colour)) + "\""; }

std::string ColourList(const Colour* colours, std::size_t count) {
  std::string text = "[";
  // A ", " separator comes before every element from the second on, so an empty list is "[]".
  for (std::size_t i = 0; i < count; ++i) text += (i ? ", " : "") + ColourText(colours[i]);
  return text + "]";
}

std::string StyleText(const MfsStyle& style) {
  const FontEntry& font = TheFontList().Font(style[MfsStyle::kFont]);
  std::string text = "{\"font\": " + std::to_string(style[MfsStyle::kFont]) + ", \"face\": \"" + JsonEscaped(font.face) + "\"";
  constexpr std::pair<const char*, int> kFields[] = {{"size", MfsStyle::kSize},           {"weight", MfsStyle::kWeight},
                                                     {"slant", MfsStyle::kSlant},         {"underline", MfsStyle::kUnderline},
                                                     {"over", MfsStyle::kOver},           {"width", MfsStyle::kWidth}};
  for (const auto& [name, field] : kFields) text += ", \"" + std::string(name) + "\": " + std::to_string(style[field]);
  // A colour is given when the red field is set; each field is its component + 1.
  text += ", \"colour\": ";
  // Subtracting 1 from each stored field gives the component, so a red field of 256 prints as ff.
  text += style.HasColour() ? "\"" + HexColour(style[MfsStyle::kRed] - 1, style[MfsStyle::kGreen] - 1, style[MfsStyle::kBlue] - 1) + "\""
                            : "null";
  return text + "}";
}

}  // namespace

std::string PreferencesJson(const AppPreferences& prefs) {
  const OptionsBlock& o = prefs.options;
  std::string text = "{";
  // A separator is added once anything follows the opening brace, so the first key has none.
  auto field = [&text](const char* name, const std::string& value) {
    if (text.size() > 1) text += ", ";
    text += "\"" + std::string(name) + "\": " + value;
  };
  auto number = [&field](const char* name, long long value) { field(name, std::to_string(value)); };
  number("labelMeasured", o.labelMeasured);
  number("labelNewPoints", o.labelNewPoints);
  number("paletteWhenEditing", o.paletteWhenEditing);
  field("colours", ColourList(o.colours.data(), o.colours.size()));
  number("traceFading", o.traceFading);
  number("recolourExisting", o.recolourExisting);
  number("distancePrecision", o.distancePrecision);
  number("anglePrecision", o.anglePrecision);
  number("otherPrecision", o.otherPrecision);
  number("distanceUnit", o.distanceUnit);
  number("angleUnit", o.angleUnit);
  number("adaptiveMotionTiming", prefs.adaptiveMotionTiming);
  field("motionBaseSpeed", JsonNumber(prefs.motionBaseSpeed));
  number("screenResolution", prefs.screenResolution);
  number("resolutionInEffect", prefs.resolutionInEffect);
  // The category styles form an array of style objects in their stored order.
  std::string styles = "[";
  for (std::size_t i = 0; i < prefs.categoryTextStyles.size(); ++i)
    styles += (i ? ", " : "") + StyleText(prefs.categoryTextStyles[i]);
  field("categoryTextStyles", styles + "]");
  number("locusSamples", prefs.locusSamples);
  number("plotSamples", prefs.plotSamples);
  number("maxSamples", prefs.maxSamples);
  number("maxIterationSamples", prefs.maxIterationSamples);
  number("startCount", prefs.startCount);
  field("customColours", ColourList(prefs.customColours.data(), prefs.customColours.size()));
  number("exportArrowheads", prefs.exportArrowheads);
  number("exportQuality", prefs.exportQuality);
  number("clipboardScale", prefs.clipboardScale);
  number("antiAliasing", prefs.antiAliasing);
  field("mathSymbolFont", "\"" + JsonEscaped(prefs.mathSymbolFont) + "\"");
  return text + "}";
}

AppPreferences DefaultPreferences() {
  AppPreferences prefs;
  PrefsSetDefaults(prefs, true, kDefaultDisplayResolution);
  return prefs;
}

int RunPrefs(const std::string& path, bool writeDefaults, std::ostream& out, std::ostream& err) {
  auto report = [&err](Result code) {
    err << "error " << NumberOf(code) << ": " << ResultTitle(code) << ": " << ResultMessage(code) << "\n";
  };
  // Reading starts from the defaults, so any setting the file lacks keeps its default value.
  AppPreferences prefs = DefaultPreferences();
  if (writeDefaults) {
    const Result written = PrefsWrite(path, prefs);
    // A failed write ends the command before the file is read.
    if (IsFailure(written)) {
      report(written);
      return 1;
    }
  }
  const Result result = PrefsRead(path, prefs);
  // substr(1) drops the opening brace of the settings, so the result key comes first in the same
  // object: {"result": CODE, "labelMeasured": ...}.
  out << "{\"result\": " << NumberOf(result) << ", " << PreferencesJson(prefs).substr(1) << "\n";
  // A missing file is not a failure: the defaults are printed and the status is 0.
  const bool failed = IsFailure(result) && result != kErrNotFound;
  if (failed) report(result);
  return failed ? 1 : 0;
}

}  // namespace plinthora::cli
