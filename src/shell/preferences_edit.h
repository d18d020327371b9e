#pragma once
// The Preferences dialog's working state and what its OK does, apart from the window that shows it.
//
// The dialog edits a working copy of the application's preferences whose options block is the
// current sketch's. The Units, Color and Text pages edit the options block and carry "Apply To:"
// ("This Sketch", "New Sketches"); the Export, Sampling and System pages, shown only when the dialog
// is opened with all its pages (Advanced Preferences...), edit the application's settings.

#include <vector>

#include "core/options.h"
#include "core/result.h"

namespace plinthora {

struct Sketch;

// Where the options block goes on OK: "This Sketch" only, "New Sketches" only, or both.
enum class ApplyTo : int { kThisSketch = 0, kNewSketches = 1, kBoth = 2 };

// The two boxes of "Apply To:" for a state, and the state for two boxes (none ticked keeps the
// previous state, as the boxes cannot both be cleared).
[[nodiscard]] constexpr bool ThisSketchTicked(ApplyTo state) { return state != ApplyTo::kNewSketches; }
[[nodiscard]] constexpr bool NewSketchesTicked(ApplyTo state) { return state != ApplyTo::kThisSketch; }
[[nodiscard]] ApplyTo ApplyToFromBoxes(bool thisSketch, bool newSketches, ApplyTo previous);

// "Fade Traces Over Time:": the slider runs from 0 ("Fast") to 15 ("Slow"). A fading rate r of 1 to
// 16 shows ticked at 16 - r; 0 (never faded) shows unticked at 9; a negative rate (fading switched
// off, remembering the rate) shows unticked at 16 - |r|.
inline constexpr int kFadingSliderMaximum = 15;
[[nodiscard]] bool FadingTicked(int rate);
[[nodiscard]] int FadingSliderPosition(int rate);
// The rate OK stores: ticked, 16 - position; unticked, -|old rate|.
[[nodiscard]] int FadingRate(bool ticked, int sliderPosition, int oldRate);

// "Ideal Normal (1.0) Speed:": the base speed (pixels per tick) times 187.5 pixels per second, shown
// in centimetres per second when the distance unit is centimetres, else in inches per second, at
// `pixelsPerInch`; and an entered value back to the base speed.
inline constexpr double kTicksPerSecondOfSpeed = 187.5;
[[nodiscard]] bool SpeedShownInCentimetres(int distanceUnit);
[[nodiscard]] double SpeedShown(double baseSpeed, int distanceUnit, double pixelsPerInch);
[[nodiscard]] double BaseSpeedFromShown(double shown, int distanceUnit, double pixelsPerInch);

// "Screen Resolution:": pixels per centimetre when the distance unit is centimetres, else per inch.
[[nodiscard]] bool ResolutionShownPerCentimetre(int distanceUnit);
[[nodiscard]] double ResolutionShown(int pixelsPerInch, int distanceUnit);
[[nodiscard]] double PixelsPerInchFromShown(double shown, int distanceUnit);

// "Locus/Plot Export Quality:" (1x, 5x, 10x), "Clipboard Image Scale:" (100 % .. 800 %) and
// "Anti-Aliased Graphics:" as choice indexes and back.
[[nodiscard]] int ExportQualityChoice(int multiplier);
[[nodiscard]] int ExportQualityOfChoice(int choice);
[[nodiscard]] int ClipboardScaleChoice(int scale);
[[nodiscard]] int ClipboardScaleOfChoice(int choice);

// The dialog's state.
struct PreferencesEdit {
  AppPreferences working;  // the options block is the current sketch's
  ApplyTo applyTo = ApplyTo::kThisSketch;
  bool allPages = false;
  bool resetCustomColours = false;  // "Reset All Preferences" was pressed
};

// Opens the dialog's state: a copy of the application's preferences with `sketchOptions` (the
// current sketch's, or none without a sketch) as its options block.
[[nodiscard]] PreferencesEdit BeginPreferences(const AppPreferences& application, const OptionsBlock* sketchOptions,
                                               bool allPages);

// "Reset All Preferences": the working copy becomes `defaults` (the defaults of a start that is not
// the first, at the resolution in effect), "Apply To" becomes both and the custom colours return to
// theirs.
void ResetPreferences(PreferencesEdit& edit, const AppPreferences& defaults);

// An entered screen resolution (pixels per inch): stored rounded when it differs by more than 1
// from both the resolution in effect and the dialog's resolution, with the notice that a restart is
// needed (137); otherwise nothing changes and the answer is 0.
[[nodiscard]] Result SetEnteredResolution(PreferencesEdit& edit, double pixelsPerInch);
// An entered math symbol font: a different name (cut to 255 bytes) is stored with the notice that a
// restart is needed (138); the same name changes nothing and answers 0.
[[nodiscard]] Result SetEnteredSymbolFont(PreferencesEdit& edit, const std::string& name);

// What OK changed, for the window to act on.
struct PreferencesApplied {
  bool sketchChanged = false;          // the current sketch took the options block: redraw, mark modified
  bool startFading = false;            // the fading rate changed from off: start trace fading in every open sketch
  bool selectionOrBackground = false;  // slot 6 or 7 changed: refresh the colours derived from them
  bool antiAliasingChanged = false;    // redraw every window
};

// OK: by the "Apply To" state, the working copy goes to the application's preferences (whole for
// "New Sketches" or both; for "This Sketch" with all pages, everything but their options block) and
// its options block to the current sketch (for "This Sketch" or both; `sketch` may be null when no
// sketch is open). A sketch whose units change is recomputed, so that values and measurement texts
// follow; with "Update Automatically When Applying New Colors" ticked, its objects that wear the
// old default colour of their class take the new one.
[[nodiscard]] PreferencesApplied ApplyPreferences(const PreferencesEdit& edit, AppPreferences& application,
                                                  Sketch* sketch);

}  // namespace plinthora
