/*
 * Converts between the Preferences dialog's controls and stored values, and carries out its OK.
 * BeginPreferences builds the working copy, the Set and Reset functions change it while the dialog
 * is open, and ApplyPreferences finally shares it out between the application's preferences and
 * the current sketch. ApplyPreferences reports in PreferencesApplied what the window must refresh.
 */
#include "shell/preferences_edit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/class_table.h"
#include "core/sketch.h"
#include "persistence/preferences_file.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora {
namespace {

// The position of a value in these tables is its choice index in the dialog's menu.
constexpr std::array<int, 3> kExportQualities = {1, 5, 10};
constexpr std::array<int, 4> kClipboardScales = {1, 2, 4, 8};

// A value missing from the table shows as the first choice.
template <std::size_t N>
int ChoiceOf(const std::array<int, N>& values, int value) {
  for (std::size_t i = 0; i < N; ++i) {
    if (values[i] == value) return static_cast<int>(i);
  }
  return 0;
}

template <std::size_t N>
int ValueOfChoice(const std::array<int, N>& values, int choice) {
  // An out-of-range choice gives the first value rather than reading past the table.
  if (choice < 0 || static_cast<std::size_t>(choice) >= N) return values[0];
  return values[static_cast<std::size_t>(choice)];
}

}  // namespace

ApplyTo ApplyToFromBoxes(bool thisSketch, bool newSketches, ApplyTo previous) {
  if (thisSketch && newSketches) return ApplyTo::kBoth;
  if (thisSketch) return ApplyTo::kThisSketch;
  if (newSketches) return ApplyTo::kNewSketches;
  return previous;
}

bool FadingTicked(int rate) { return rate > 0; }

// A rate of -3 shows at 13, and any rate beyond 16 in size shows at 0.
int FadingSliderPosition(int rate) {
  if (rate == 0) return 9;
  const int magnitude = std::min(std::abs(rate), 16);
  return 16 - magnitude;
}

int FadingRate(bool ticked, int sliderPosition, int oldRate) {
  // Unticking keeps the old rate's size as a negative number, so ticking again can restore it; a
  // rate of 0 stays 0.
  if (!ticked) return -std::abs(oldRate);
  // A slider at 4 stores rate 12.
  return 16 - std::clamp(sliderPosition, 0, kFadingSliderMaximum);
}

bool SpeedShownInCentimetres(int distanceUnit) { return distanceUnit == kUnitCentimetres; }

double SpeedShown(double baseSpeed, int distanceUnit, double pixelsPerInch) {
  const int unit = SpeedShownInCentimetres(distanceUnit) ? kUnitCentimetres : kUnitInches;
  // Pixels per tick times ticks per second, divided by the pixels in one centimetre or inch at
  // this resolution; BaseSpeedFromShown reverses it.
  return baseSpeed * kTicksPerSecondOfSpeed / PixelsPerUnitAt(unit, pixelsPerInch);
}

double BaseSpeedFromShown(double shown, int distanceUnit, double pixelsPerInch) {
  const int unit = SpeedShownInCentimetres(distanceUnit) ? kUnitCentimetres : kUnitInches;
  return shown * PixelsPerUnitAt(unit, pixelsPerInch) / kTicksPerSecondOfSpeed;
}

bool ResolutionShownPerCentimetre(int distanceUnit) { return distanceUnit == kUnitCentimetres; }

double ResolutionShown(int pixelsPerInch, int distanceUnit) {
  // 0.3937... is inches per centimetre, so 96 pixels per inch shows as about 37.8 per centimetre.
  return ResolutionShownPerCentimetre(distanceUnit) ? pixelsPerInch * 0.39370078740157477 : pixelsPerInch;
}

double PixelsPerInchFromShown(double shown, int distanceUnit) {
  return ResolutionShownPerCentimetre(distanceUnit) ? shown / 0.39370078740157477 : shown;
}

int ExportQualityChoice(int multiplier) { return ChoiceOf(kExportQualities, multiplier); }
int ExportQualityOfChoice(int choice) { return ValueOfChoice(kExportQualities, choice); }
int ClipboardScaleChoice(int scale) { return ChoiceOf(kClipboardScales, scale); }
int ClipboardScaleOfChoice(int choice) { return ValueOfChoice(kClipboardScales, choice); }

PreferencesEdit BeginPreferences(const AppPreferences& application, const OptionsBlock* sketchOptions,
                                 bool allPages) {
  PreferencesEdit edit;
  edit.working = application;
  if (sketchOptions != nullptr) edit.working.options = *sketchOptions;
  edit.allPages = allPages;
  return edit;
}

void ResetPreferences(PreferencesEdit& edit, const AppPreferences& defaults) {
  edit.working = defaults;
  edit.working.customColours.assign(kDefaultCustomColours.begin(), kDefaultCustomColours.end());
  edit.applyTo = ApplyTo::kBoth;
  edit.resetCustomColours = true;
}

Result SetEnteredResolution(PreferencesEdit& edit, double pixelsPerInch) {
  // Non-finite or out-of-range entries are ignored quietly with kOk, storing nothing.
  if (!std::isfinite(pixelsPerInch)) return kOk;
  const double rounded = std::floor(pixelsPerInch + 0.5);
  if (rounded < 1 || rounded > 65535) return kOk;
  AppPreferences& p = edit.working;
  // The unrounded entry is compared, so an entry within one pixel of either resolution counts as
  // unchanged.
  if (std::fabs(pixelsPerInch - p.resolutionInEffect) <= 1 || std::fabs(pixelsPerInch - p.screenResolution) <= 1) {
    return kOk;
  }
  p.screenResolution = static_cast<std::uint16_t>(rounded);
  return kNoticeRestartForResolution;
}

Result SetEnteredSymbolFont(PreferencesEdit& edit, const std::string& name) {
  // As the preferences file keeps it: at most one byte less than its record, for the NUL.
  const std::string stored = name.substr(0, kMathSymbolFontRecordSize - 1);
  // A name equal to the stored one after cutting raises no notice.
  if (stored == edit.working.mathSymbolFont) return kOk;
  edit.working.mathSymbolFont = stored;
  return kNoticeRestartForSymbolFont;
}

namespace {

// Objects wearing the old default colour of their class's slot take the new one.
void Recolour(Sketch& sketch, const OptionsBlock& old, const OptionsBlock& now) {
  for (SketchObject* object : sketch.Objects()) {
    // Classes with no valid colour slot are left alone.
    const int slot = ClassInfo(object->objectClass).colourSlot;
    if (slot < 0 || slot >= kColourSlotCount) continue;
    const auto index = static_cast<std::size_t>(slot);
    // Only objects still wearing the slot's old colour change, and only when that slot changed.
    if (old.colours[index] != now.colours[index] && object->colour == old.colours[index]) {
      object->colour = now.colours[index];
    }
  }
}

}  // namespace

PreferencesApplied ApplyPreferences(const PreferencesEdit& edit, AppPreferences& application, Sketch* sketch) {
  PreferencesApplied applied;
  // Compared before `application` may be overwritten below.
  applied.antiAliasingChanged = edit.working.antiAliasing != application.antiAliasing;
  // "New Sketches" and both give the application the whole working copy; "New Sketches" alone then
  // stops before the sketch is touched.
  if (edit.applyTo != ApplyTo::kThisSketch) {
    application = edit.working;
    if (edit.applyTo == ApplyTo::kNewSketches) return applied;
  } else if (edit.allPages) {
    // "This Sketch" with all pages: the other pages' settings reach the application, but its own
    // options block is kept.
    const OptionsBlock own = application.options;
    application = edit.working;
    application.options = own;
  } else {
    // "This Sketch" without all pages leaves the application untouched, so no anti-aliasing change
    // can have taken effect.
    applied.antiAliasingChanged = false;
  }
  if (sketch == nullptr) return applied;
  const OptionsBlock old = sketch->options;
  const OptionsBlock& now = edit.working.options;
  // Fading needs starting only when it was off (rate 0 or negative) and the rate changed.
  applied.startFading = now.traceFading != old.traceFading && old.traceFading <= 0;
  applied.selectionOrBackground = now.colours[kSlotSelection] != old.colours[kSlotSelection] ||
                                  now.colours[kSlotBackground] != old.colours[kSlotBackground];
  sketch->options = now;
  // The old units stay in the sketch until ChangeUnits is called with the new ones below.
  sketch->options.distanceUnit = old.distanceUnit;
  sketch->options.angleUnit = old.angleUnit;
  // Uses the saved `old` block, since the sketch's own options were just replaced.
  if (now.recolourExisting != 0) Recolour(*sketch, old, now);
  if (now.distanceUnit != old.distanceUnit || now.angleUnit != old.angleUnit) {
    ChangeUnits(*sketch, now.distanceUnit, now.angleUnit);
  }
  // Every options change redraws the whole sketch.
  sketch->dirtyRect = kWholeRect;
  applied.sketchChanged = true;
  return applied;
}

}  // namespace plinthora
