#pragma once
// The preferences file: the application's options block (in the option records that document pages
// use) and its application-wide settings, as records of the record stream on a file. It is read at
// start-up, after the defaults were set, and written at Quit through a temporary file that replaces
// the old one only when every record was written.
//
// Layout: record 20001 (empty) first; the option records (options_records.h); then 20002 adaptive
// motion timing, 20003 base speed, 20004 screen resolution, 20013 the category text styles, 20006,
// 20007, 20008, 20018 the sample counts, 20009 the start count, 20012 the custom colours, 20014
// arrowheads, 20015 export quality, 20016 clipboard scale, 20020 anti-aliasing, 20017 the math
// symbol font.
//
// These functions touch only the preferences they are given: no engine state. In particular the
// resolution in effect (which the unit conversions of values/units.h read from
// TheEngine().preferences) changes only where the caller puts the result: at start-up the caller
// reads into TheEngine().preferences (or copies the result there), which is what SetScreenResolution
// would have done; a dialog that resets or reads into a working copy leaves drawing alone, as it
// must, since a resolution chosen during a run takes effect only at the next start. A caller that
// copies a working copy back into the application's preferences keeps their resolutionInEffect.

#include <cstdint>
#include <string>

#include "core/options.h"
#include "core/result.h"
#include "persistence/record_stream.h"

namespace plinthora {

enum PreferenceTag : std::uint32_t {
  kTagPreferencesFirst = 20000,
  kTagPreferencesBegin = 20001,
  kTagAdaptiveTiming = 20002,
  kTagBaseSpeed = 20003,
  kTagScreenResolution = 20004,
  kTagLocusSamples = 20006,
  kTagPlotSamples = 20007,
  kTagMaxSamples = 20008,
  kTagStartCount = 20009,
  kTagCustomColours = 20012,
  kTagCategoryStyle = 20013,
  kTagExportArrowheads = 20014,
  kTagExportQuality = 20015,
  kTagClipboardScale = 20016,
  kTagMathSymbolFont = 20017,
  kTagIterationSamples = 20018,
  kTagAntiAliasing = 20020,
  kTagPreferencesStop = 21000,  // ends reading with an error
};

inline constexpr char kPreferencesFileName[] = "Plinthora Preferences.dat";
// The fewest samples of a locus or plot that the sampling settings allow.
inline constexpr std::int32_t kMinimumSampleSetting = 12;
// Record 20017: the math symbol font's name, NUL-padded (at most 255 bytes of name).
inline constexpr std::uint32_t kMathSymbolFontRecordSize = 256;

// Every setting to its default: the options block (for a white window), the application settings,
// the category text styles, the custom colours and the math symbol font "Symbol"; with `firstTime`
// also the start count (0), which is otherwise kept. Then the resolution in effect becomes
// `displayResolution` (pixels per inch; a value outside 1..65535 gives 96), the derived values are
// recomputed and the dialog's resolution (screenResolution) is set to the resolution in effect. The
// decimal separator, the line style and the point size are not preferences of the file and are
// kept.
void PrefsSetDefaults(AppPreferences& prefs, bool firstTime, int displayResolution);

// The values derived from the stored ones: the maximum number of locus and plot samples at least
// 12, the samples for new point loci and new function plots at least 12 and at most that maximum.
// (The pixels per unit follow the resolution in effect on every conversion, values/units.h.)
void PrefsRecomputeDerived(AppPreferences& prefs);

// Reads the file into `prefs`, over what is there (normally the defaults). A file that cannot be
// opened changes nothing (the opening's code, 21 when there is none); a file whose first record is
// not 20001 changes nothing (33). Otherwise the records are read in turn, the option records into
// the options block, until the data end (0), a record that cannot be read (35, damaged), a record
// 21000 (35) or a tag outside both ranges (0, the rest ignored); what was read before stays, whatever
// the result, and the derived values are then recomputed. Records of a size other than their own
// are passed over, as are unknown tags from 20000 to 20999. A 20004 of 0 is passed over (no
// resolution is 0 pixels per inch). 100 when memory runs out.
[[nodiscard]] Result PrefsRead(const std::string& path, AppPreferences& prefs);

// Writes the preferences to `path` through a temporary file beside it, which replaces the old file
// only when every record was written: on any failure the old file stays and the temporary file is
// removed. 19 when the file or its folder may not be written.
[[nodiscard]] Result PrefsWrite(const std::string& path, const AppPreferences& prefs);

// The same on an open stream (a file stream pads odd records as the file does).
[[nodiscard]] Result PrefsReadStream(StreamHandle stream, AppPreferences& prefs);
[[nodiscard]] Result PrefsWriteStream(StreamHandle stream, const AppPreferences& prefs);

}  // namespace plinthora
