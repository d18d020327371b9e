#pragma once
// Settings: the options block that every sketch copies from the application at creation (and that
// documents store per page), and the application-wide preferences.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "text/mfs_style.h"

namespace plinthora {

using Colour = std::uint32_t;  // 0x00BBGGRR

[[nodiscard]] constexpr Colour Rgb(int red, int green, int blue) {
  return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
[[nodiscard]] constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
[[nodiscard]] constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
[[nodiscard]] constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr int kColourSlotCount = 12;
enum ColourSlot : int {
  kSlotPoints = 0,
  kSlotStraights = 1,
  kSlotCircles = 2,
  kSlotInteriors = 3,
  kSlotPlots = 4,
  kSlotLoci = 5,
  kSlotSelection = 6,
  kSlotBackground = 7,
  kSlotCoordinateSystems = 8,
  kSlotTexts = 9,
  kSlotButtons = 10,
  kSlotSpare = 11,
};

enum DistanceUnit : std::int32_t { kUnitPixels = 0, kUnitCentimetres = 1, kUnitInches = 2 };
enum AngleUnit : std::int32_t { kUnitRadians = 0, kUnitDegrees = 1, kUnitDirectedDegrees = 2 };

// The default colours for a window colour (the background).
[[nodiscard]] constexpr std::array<Colour, kColourSlotCount> DefaultColours(Colour window = Rgb(255, 255, 255)) {
  const Colour text = RedOf(window) + GreenOf(window) + BlueOf(window) >= 288 ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
  return {Rgb(255, 0, 0), Rgb(0, 0, 128), Rgb(0, 128, 0), Rgb(255, 255, 0), Rgb(128, 0, 128), Rgb(128, 0, 0),
          Rgb(255, 0, 255), window, Rgb(192, 192, 192), text, text, text};
}

// The options block: one copy per sketch, one in the application preferences.
struct OptionsBlock {
  std::int32_t labelMeasured = 1;      // show labels of objects as they are measured
  std::int32_t labelNewPoints = 0;     // show labels of all new points
  std::int32_t paletteWhenEditing = 1; // show the text palette when editing captions
  std::array<Colour, kColourSlotCount> colours = DefaultColours();
  std::int32_t traceFading = 0;        // 0 none, 1..16 fading; negative: off, remembering the rate
  std::int32_t recolourExisting = 1;
  std::int32_t distancePrecision = 2;  // 0..5
  std::int32_t anglePrecision = 2;
  std::int32_t otherPrecision = 2;
  std::int32_t distanceUnit = kUnitCentimetres;
  std::int32_t angleUnit = kUnitDegrees;
  friend bool operator==(const OptionsBlock&, const OptionsBlock&) = default;
};

// The colour chooser's custom colours when no list was ever stored or the preferences were reset.
inline constexpr std::array<Colour, 16> kDefaultCustomColours = {
    Rgb(0, 0, 0),       Rgb(255, 0, 0),     Rgb(255, 128, 0), Rgb(255, 255, 0), Rgb(0, 255, 0),     Rgb(0, 255, 255),
    Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(138, 102, 217), Rgb(128, 0, 128), Rgb(0, 128, 0), Rgb(0, 0, 128),
    Rgb(128, 0, 0),     Rgb(192, 133, 74),  Rgb(192, 192, 192), Rgb(128, 128, 128)};
inline constexpr std::size_t kMaxCustomColours = 16;

// Application-wide settings besides the options block.
struct AppPreferences {
  OptionsBlock options;
  std::int32_t adaptiveMotionTiming = 1;
  double motionBaseSpeed = 0.6;          // pixels per tick
  std::uint16_t screenResolution = 96;   // pixels per inch chosen in the dialog
  std::uint16_t resolutionInEffect = 96; // as read at start-up
  // The decimal separator of numbers shown to the user (UTF-8): the desktop program sets its
  // session's at start; "." elsewhere, and always in texts that are read back (files, scripts).
  std::string decimalSeparator = ".";
  std::array<MfsStyle, 5> categoryTextStyles{};  // geometric, text, value, button, table
  std::int32_t locusSamples = 250;
  std::int32_t plotSamples = 500;
  std::int32_t maxSamples = 10000;
  std::int32_t maxIterationSamples = 2500;
  std::int32_t startCount = 0;
  std::int32_t exportArrowheads = 1;
  std::int32_t exportQuality = 5;
  std::int32_t clipboardScale = 1;
  std::int32_t antiAliasing = 0;         // 0 never, 1 when speed permits, 2 always
  // The colour chooser's custom colours (at most kMaxCustomColours; empty: no list).
  std::vector<Colour> customColours{kDefaultCustomColours.begin(), kDefaultCustomColours.end()};
  std::string mathSymbolFont = "Symbol";  // at most 255 bytes
  std::int32_t lineStyle = 1;            // current line style for new objects with a line style
  std::int32_t pointSize = 3;            // half-size of a drawn point, in pixels
  friend bool operator==(const AppPreferences&, const AppPreferences&) = default;
};

}  // namespace plinthora
