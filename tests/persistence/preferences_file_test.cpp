/*
 * Tests the preferences file: the defaults PrefsSetDefaults sets, the sampling limits
 * PrefsRecomputeDerived clamps, the records PrefsWrite lays out and what PrefsRead takes from
 * them. A file is a run of records, each a four-byte length, a four-byte tag, the payload and a
 * zero pad byte after an odd length, opened by record 20001. Defaults and Unusual give two sets
 * that differ in every stored setting, and DocumentBytes builds raw images for the reading cases.
 * Reading starts from a given set and each test compares whole AppPreferences values, whose
 * printer shows every setting as JSON.
 */
#include "persistence/preferences_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cli/prefs_command.h"
#include "core/sketch.h"
#include "persistence/document_bytes.h"
#include "persistence/test_files.h"
#include "support/printers.h"
#include "text/font_list.h"

namespace plinthora {

// Failure messages show every setting.
inline void PrintTo(const AppPreferences& prefs, std::ostream* os) { *os << cli::PreferencesJson(prefs); }

namespace {

using test::DocumentBytes;

// First-time defaults for the given display resolution, 96 unless a test asks for another.
AppPreferences Defaults(int resolution = 96) {
  AppPreferences prefs;
  PrefsSetDefaults(prefs, true, resolution);
  return prefs;
}

// Every stored setting away from its default, within what the file can hold.
AppPreferences Unusual() {
  AppPreferences p = Defaults();
  OptionsBlock& o = p.options;
  o.labelMeasured = 0;
  o.labelNewPoints = 1;
  o.paletteWhenEditing = 0;
  // Each colour slot gets a colour of its own, e.g. slot 2 becomes Rgb(40, 253, 14).
  for (int slot = 0; slot < kColourSlotCount; ++slot) o.colours[static_cast<std::size_t>(slot)] = Rgb(slot * 20, 255 - slot, 7 * slot);
  o.traceFading = 11;
  o.recolourExisting = 0;
  o.distancePrecision = 5;
  o.anglePrecision = 0;
  o.otherPrecision = 3;
  o.distanceUnit = kUnitInches;
  o.angleUnit = kUnitRadians;
  p.adaptiveMotionTiming = 0;
  p.motionBaseSpeed = 1.375;
  // Both resolution fields are set, and the written 20004 record carries 144.
  p.screenResolution = p.resolutionInEffect = 144;
  for (std::size_t category = 0; category < p.categoryTextStyles.size(); ++category) {
    MfsStyle& style = p.categoryTextStyles[category];
    // Styles differ by category: category 1 gets font 2 and size 10, the style the record check
    // expects in the first record after category 0's.
    style[MfsStyle::kFont] = static_cast<std::int16_t>(1 + category % 4);
    style[MfsStyle::kSize] = static_cast<std::int16_t>(9 + category);
    style[MfsStyle::kWeight] = 2;
    style[MfsStyle::kSlant] = static_cast<std::int16_t>(category % 2 ? 2 : 1);
    style[MfsStyle::kOver] = static_cast<std::int16_t>(category == 3 ? MfsStyle::kOverArc : 0);
    style[MfsStyle::kRed] = static_cast<std::int16_t>(category == 2 ? 101 : 0);
    style[MfsStyle::kGreen] = static_cast<std::int16_t>(category == 2 ? 1 : 0);
    style[MfsStyle::kBlue] = static_cast<std::int16_t>(category == 2 ? 256 : 0);
  }
  // All three values lie inside the clamps PrefsRecomputeDerived applies (at least 12, locus and
  // plot counts no larger than the maximum), so writing and reading them changes nothing.
  p.locusSamples = 300;
  p.plotSamples = 1200;
  p.maxSamples = 4000;
  p.maxIterationSamples = 777;
  p.startCount = 41;
  // Three colours, so the written list is a four-byte count of 3 followed by three four-byte
  // colours.
  p.customColours = {Rgb(1, 2, 3), Rgb(250, 128, 7), Rgb(0, 0, 0)};
  p.exportArrowheads = 0;
  p.exportQuality = 10;
  p.clipboardScale = 8;
  p.antiAliasing = 2;
  p.mathSymbolFont = "Euclid Symbol";
  return p;
}

Result Write(const std::string& path, const AppPreferences& prefs) { return PrefsWrite(path, prefs); }

// A preferences image: record 20001 and then the records the caller adds.
DocumentBytes File() {
  DocumentBytes d;
  d.Empty(kTagPreferencesBegin);
  return d;
}
// A two-byte payload written by Put16.
std::vector<std::uint8_t> Word(int value) {
  std::vector<std::uint8_t> p;
  DocumentBytes::Put16(p, value);
  return p;
}
// A four-byte payload written by Put32.
std::vector<std::uint8_t> Long(std::uint32_t value) {
  std::vector<std::uint8_t> p;
  DocumentBytes::Put32(p, value);
  return p;
}
// Record 20013 laid out from the format: category, 2 zero bytes, ten style words, the font's
// character set and NUL-terminated face, zeros up to 28 + ((L + 6) rounded down to even).
std::vector<std::uint8_t> CategoryStyle(int category, std::vector<int> styleWords, int charset, const std::string& face) {
  std::vector<std::uint8_t> p;
  DocumentBytes::Put16(p, category);
  DocumentBytes::Put16(p, 0);
  styleWords.resize(10, 0);
  for (int w : styleWords) DocumentBytes::Put16(p, w);
  DocumentBytes::Put16(p, charset);
  p.insert(p.end(), face.begin(), face.end());
  // With "Arial" (L = 5) the face starts at byte 26 after the category, the zero word, ten style
  // words and the character set, and the record is zero-filled to 28 + 10 = 38 bytes; an empty
  // face gives 34 bytes.
  p.resize(28 + ((face.size() + 6) & ~std::size_t{1}), 0);
  return p;
}

struct ReadOutcome {
  Result result = kOk;
  AppPreferences prefs;
};

// The bytes go to a fresh file in a temporary folder and PrefsRead reads over a copy of start, so
// settings the file does not hold keep start's values; the result code is kept beside them.
ReadOutcome ReadBytes(const std::vector<std::uint8_t>& bytes, const AppPreferences& start = Defaults()) {
  TempFolder folder;
  const std::string path = folder.Path("prefs.dat");
  WriteFileBytes(path, bytes);
  ReadOutcome outcome{kOk, start};
  outcome.result = PrefsRead(path, outcome.prefs);
  return outcome;
}

TEST(PreferencesFile, DefaultsFollowTheSettingsTables) {
  AppPreferences p = Unusual();
  p.decimalSeparator = ",";
  p.lineStyle = 2;
  p.pointSize = 4;
  // Not the first time: startCount, the decimal separator, line style and point size keep their
  // values, while options, sampling, colours and category styles go back to the tables and both
  // resolutions take 120.
  PrefsSetDefaults(p, false, 120);
  EXPECT_EQ(p.startCount, 41) << "kept unless first time";
  EXPECT_EQ(p.resolutionInEffect, 120);
  EXPECT_EQ(p.screenResolution, 120);
  EXPECT_EQ(p.decimalSeparator, ",");
  EXPECT_EQ(p.lineStyle, 2);
  EXPECT_EQ(p.pointSize, 4);
  const OptionsBlock& o = p.options;
  EXPECT_EQ((std::vector<int>{o.labelMeasured, o.labelNewPoints, o.paletteWhenEditing, o.traceFading, o.recolourExisting,
                              o.distancePrecision, o.anglePrecision, o.otherPrecision, o.distanceUnit, o.angleUnit}),
            (std::vector<int>{1, 0, 1, 0, 1, 2, 2, 2, 1, 1}));
  EXPECT_EQ(o.colours[kSlotPoints], Rgb(255, 0, 0));
  EXPECT_EQ(o.colours[kSlotCoordinateSystems], Rgb(192, 192, 192));
  EXPECT_EQ((std::vector<int>{p.adaptiveMotionTiming, p.locusSamples, p.plotSamples, p.maxSamples, p.maxIterationSamples,
                              p.exportArrowheads, p.exportQuality, p.clipboardScale, p.antiAliasing}),
            (std::vector<int>{1, 250, 500, 10000, 2500, 1, 5, 1, 0}));
  EXPECT_EQ(p.motionBaseSpeed, 0.6);
  ASSERT_EQ(p.customColours.size(), 16u);
  EXPECT_EQ(p.customColours[8], Rgb(138, 102, 217));
  EXPECT_EQ(p.customColours[13], Rgb(192, 133, 74));
  EXPECT_EQ(p.mathSymbolFont, "Symbol");
  for (std::size_t category = 0; category < 5; ++category) {
    const MfsStyle& style = p.categoryTextStyles[category];
    EXPECT_EQ(style[MfsStyle::kFont], 1);
    EXPECT_EQ(style[MfsStyle::kSize], category == 4 ? 10 : 12);
    EXPECT_FALSE(style.IsBold() || style.IsItalic() || style.IsUnderlined() || style.HasColour());
  }

  // First time with resolution 0: the start count resets to 0 and the resolution falls back to 96.
  PrefsSetDefaults(p, true, 0);
  EXPECT_EQ(p.startCount, 0);
  EXPECT_EQ(p.resolutionInEffect, 96) << "no display resolution of 0";
  EXPECT_EQ(p.screenResolution, 96);
}

TEST(PreferencesFile, SamplingLimitsAreClampedTogether) {
  struct Case {
    std::int32_t locus, plot, max;
    std::int32_t wantLocus, wantPlot, wantMax;
  };
  // Traced: the maximum is raised to at least 12, and the locus and plot counts are raised to 12
  // and lowered to the maximum; 250, 500, 5 gives a maximum of 12 that pulls both counts down to
  // 12, while 900, 90, 400 lowers only the locus count, to 400.
  const Case cases[] = {
      {250, 500, 10000, 250, 500, 10000}, {250, 500, 5, 12, 12, 12},       {3, -7, 100, 12, 12, 100},
      {900, 90, 400, 400, 90, 400},       {250, 500, -1000, 12, 12, 12},   {12, 12, 12, 12, 12, 12},
  };
  for (const Case& c : cases) {
    AppPreferences p;
    p.locusSamples = c.locus;
    p.plotSamples = c.plot;
    p.maxSamples = c.max;
    PrefsRecomputeDerived(p);
    EXPECT_EQ((std::vector<int>{p.locusSamples, p.plotSamples, p.maxSamples}), (std::vector<int>{c.wantLocus, c.wantPlot, c.wantMax}))
        << c.locus << " " << c.plot << " " << c.max;
  }
}

// The file written for a set of preferences holds the records of the format in their order and
// sizes, with the category styles' fonts at byte 24 and the pad byte after odd records.
TEST(PreferencesFile, WritesTheRecordsInTheirOrder) {
  TempFolder folder;
  const std::string path = folder.Path("prefs.dat");
  AppPreferences prefs = Unusual();
  ASSERT_EQ(prefs.categoryTextStyles[1][MfsStyle::kFont], 2);  // "Arial": 5 bytes
  // A 300-byte name checks that the writer cuts the math symbol font to 255 bytes and a NUL, the
  // 256-byte 20017 record at the end.
  prefs.mathSymbolFont = std::string(300, 'x');
  ASSERT_EQ(Write(path, prefs), kOk);
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);

  std::vector<std::pair<std::uint32_t, std::uint32_t>> records;  // tag, length
  std::vector<std::vector<std::uint8_t>> payloads;
  std::size_t at = 0;
  // Walks the file record by record; every payload must lie inside the file, and an odd length is
  // followed by a zero pad byte that the step skips.
  while (at + 8 <= bytes.size()) {
    std::uint32_t length = 0, tag = 0;
    std::memcpy(&length, &bytes[at], 4);
    std::memcpy(&tag, &bytes[at + 4], 4);
    ASSERT_LE(at + 8 + length, bytes.size());
    records.emplace_back(tag, length);
    payloads.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    if (length % 2 == 1) {
      EXPECT_EQ(bytes[at + 8 + length], 0) << "pad byte";
    }
    at += 8 + length + length % 2;
  }
  // The walk must end exactly at the end of the file, with no bytes left over.
  EXPECT_EQ(at, bytes.size());

  // The same size rule CategoryStyle follows: 38 bytes for a five-byte face.
  const auto faceSize = [](const std::string& face) { return static_cast<std::uint32_t>(28 + ((face.size() + 6) & ~std::size_t{1})); };
  // Expected order: 20001 empty, three option words, twelve six-byte colour slot records, eight
  // word records, the eight-byte 20003, the 20004 word, one 20013 per category style sized from
  // its font's face, five four-byte records, the colour list, four words and the 256-byte math
  // font.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{20001, 0}, {10002, 2}, {10003, 2}, {10004, 2}};
  for (int slot = 0; slot < 12; ++slot) expected.emplace_back(10020, 6);
  for (std::uint32_t tag : {10021u, 10022u, 10040u, 10040u, 10040u, 10041u, 10042u, 20002u}) expected.emplace_back(tag, 2);
  expected.emplace_back(20003, 8);
  expected.emplace_back(20004, 2);
  for (const MfsStyle& style : prefs.categoryTextStyles)
    expected.emplace_back(20013, faceSize(TheFontList().Font(style[MfsStyle::kFont]).face));
  for (std::uint32_t tag : {20006u, 20007u, 20008u, 20018u, 20009u}) expected.emplace_back(tag, 4);
  expected.emplace_back(20012, 4 + 4 * 3);
  for (std::uint32_t tag : {20014u, 20015u, 20016u, 20020u}) expected.emplace_back(tag, 2);
  expected.emplace_back(20017, 256);
  EXPECT_EQ(records, expected);
  // Stops the test when the counts differ, before the fixed indices are used: 4 + 12 + 8 records
  // come before 20003 at 24 and 20004 at 25, so the 20013 records start at 26 and category 1's is
  // at 27.
  ASSERT_EQ(records.size(), expected.size());

  // Category 1 in Arial, bold italic, size 10.
  EXPECT_EQ(payloads[27], CategoryStyle(1, {2, 10, 2, 2, 1, 0, 1, 0, 0, 0}, 0, "Arial"));
  // The colours: 3 of them, a zero fourth byte each.
  const std::vector<std::uint8_t>& colours = payloads[36];
  EXPECT_EQ(colours, (std::vector<std::uint8_t>{3, 0, 0, 0, 1, 2, 3, 0, 250, 128, 7, 0, 0, 0, 0, 0}));
  // The math symbol font: 255 bytes of the name and a NUL.
  const std::vector<std::uint8_t>& font = payloads.back();
  EXPECT_EQ(std::string(font.begin(), font.begin() + 255), std::string(255, 'x'));
  EXPECT_EQ(font[255], 0);
  // 20004 holds the dialog's resolution.
  EXPECT_EQ(payloads[25], Word(144));
}

TEST(PreferencesFile, WrittenPreferencesReadBackAndWriteTheSameBytes) {
  TempFolder folder;
  // Runs once with the defaults and once with the unusual set.
  for (const AppPreferences& original : {Defaults(), Unusual()}) {
    const std::string first = folder.Path("first.dat");
    const std::string second = folder.Path("second.dat");
    ASSERT_EQ(Write(first, original), kOk);
    // Read over preferences that differ in every setting, so each one must come from the file.
    AppPreferences read = original == Defaults() ? Unusual() : Defaults();
    ASSERT_EQ(PrefsRead(first, read), kOk);
    EXPECT_EQ(read, original);
    ASSERT_EQ(Write(second, read), kOk);
    EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
  }
  EXPECT_EQ(FilesIn(folder.path), 2u) << "no temporary file stays";
  EXPECT_EQ(StreamOpenCount(), 0);
}

TEST(PreferencesFile, AnEmptyColourListIsNotWrittenAndStaysEmpty) {
  TempFolder folder;
  AppPreferences prefs = Unusual();
  // With no custom colours the 20012 record is left out, so reading keeps whatever list the target
  // holds; the target is cleared first to match.
  prefs.customColours.clear();
  ASSERT_EQ(Write(folder.Path("a.dat"), prefs), kOk);
  AppPreferences read = Defaults();
  read.customColours.clear();  // as after a file whose list had no colour
  ASSERT_EQ(PrefsRead(folder.Path("a.dat"), read), kOk);
  EXPECT_EQ(read, prefs);
  // A 20012 record with a count of 0 also leaves the list empty.
  const ReadOutcome none = ReadBytes(File().Record(kTagCustomColours, Long(0)).bytes);
  EXPECT_TRUE(none.prefs.customColours.empty()) << "a count of 0 means no list";
}

// What a file does to the defaults: each case lists its records after 20001 and the settings that
// differ from the defaults after reading it.
TEST(PreferencesFile, RecordsReadOverTheDefaults) {
  struct Case {
    const char* what;
    std::function<void(DocumentBytes&)> records;
    std::function<void(AppPreferences&)> change;
    Result result = kOk;
  };
  // A 20012 payload: a count of 20 and twenty four-byte colours ending in 0xEE; whole, it reads as
  // 16 colours, and cut by four bytes it has the wrong size and is passed over.
  std::vector<std::uint8_t> twenty;
  DocumentBytes::Put32(twenty, 20);
  for (int i = 0; i < 20; ++i) twenty.insert(twenty.end(), {static_cast<std::uint8_t>(i), 9, 8, 0xEE});
  std::vector<std::uint8_t> longFont(300, 'f');
  // A name with a NUL inside it, so reading stops at the NUL.
  std::vector<std::uint8_t> shortFont = {'M', 'a', 't', 'h', 0, 'x'};

  // Unknown tags such as 20005, 20999 and 10077, and a second 20001, are skipped; tag 900 ends
  // reading with kOk and 21000 with kErrDamaged, both keeping the records before them and ignoring
  // those after. A record whose length runs past the file, or a cut header, ends reading with
  // kErrDamaged and keeps what came before. Clamped values read clamped: fading 20 becomes 16,
  // anti-aliasing 7 becomes 2 and a maximum of 5 becomes 12.
  const std::vector<Case> cases = {
      {"nothing else", [](DocumentBytes&) {}, [](AppPreferences&) {}},
      {"inches", [](DocumentBytes& d) { d.Record(10041, Word(2)); }, [](AppPreferences& p) { p.options.distanceUnit = kUnitInches; }},
      {"fading 20 reads 16", [](DocumentBytes& d) { d.Record(10021, Word(20)); }, [](AppPreferences& p) { p.options.traceFading = 16; }},
      {"maximum 5 becomes 12 and lowers the new counts",
       [](DocumentBytes& d) { d.Record(20006, Long(250)).Record(20008, Long(5)); },
       [](AppPreferences& p) { p.maxSamples = p.locusSamples = p.plotSamples = 12; }},
      {"anti-aliasing 7 reads 2", [](DocumentBytes& d) { d.Record(20020, Word(7)); }, [](AppPreferences& p) { p.antiAliasing = 2; }},
      {"flags store value != 0",
       [](DocumentBytes& d) { d.Record(20002, Word(0)).Record(20014, Word(5)).Record(10004, Word(0)); },
       [](AppPreferences& p) {
         // 20002 and 10004 of 0 clear their flags; 20014 of 5 stores 1, its default, so no change
         // is listed for it.
         p.adaptiveMotionTiming = 0;
         p.options.paletteWhenEditing = 0;
       }},
      {"resolution sets both", [](DocumentBytes& d) { d.Record(20004, Word(120)); },
       [](AppPreferences& p) { p.screenResolution = p.resolutionInEffect = 120; }},
      {"resolution 0 is passed over", [](DocumentBytes& d) { d.Record(20004, Word(0)); }, [](AppPreferences&) {}},
      {"speed and counts",
       [](DocumentBytes& d) {
         // The speed is an eight-byte double, the size 20003 needs.
         std::vector<std::uint8_t> speed;
         DocumentBytes::PutDouble(speed, 2.5);
         d.Record(20003, speed).Record(20009, Long(7)).Record(20018, Long(99)).Record(20015, Word(10)).Record(20016, Word(4));
       },
       [](AppPreferences& p) {
         p.motionBaseSpeed = 2.5;
         p.startCount = 7;
         p.maxIterationSamples = 99;
         p.exportQuality = 10;
         p.clipboardScale = 4;
       }},
      {"records of the wrong size are passed over",
       [&](DocumentBytes& d) {
         // Each of these records has a size other than its tag takes, a long where a word belongs
         // or the reverse, and is passed over.
         d.Record(20002, Long(0)).Record(20004, Long(120)).Record(20006, Word(40)).Record(20003, Long(1));
         d.Record(20012, std::vector<std::uint8_t>(twenty.begin(), twenty.end() - 4));
         std::vector<std::uint8_t> shortStyle = CategoryStyle(0, {2, 30}, 0, "Arial");
         // 27 bytes, one fewer than the 28 of the smallest style record.
         shortStyle.resize(27);
         // A style for category 5, outside the categories kept, is ignored as well.
         d.Record(20013, shortStyle).Record(20013, CategoryStyle(5, {2, 30}, 0, "Arial"));
         d.Record(10041, Word(2));  // and reading goes on
       },
       [](AppPreferences& p) { p.options.distanceUnit = kUnitInches; }},
      {"more than 16 colours count as 16, the fourth byte ignored", [&](DocumentBytes& d) { d.Record(20012, twenty); },
       [](AppPreferences& p) {
         // Only the first 16 of the 20 colours are kept, each read from its first three bytes.
         p.customColours.clear();
         for (int i = 0; i < 16; ++i) p.customColours.push_back(Rgb(i, 9, 8));
       }},
      {"a category style finds its font by face, else by character set, else font 1",
       [](DocumentBytes& d) {
         // "COURIER new" finds font 3 by its face regardless of case; the found font replaces the
         // first style word and the other nine words are kept as written.
         d.Record(20013, CategoryStyle(3, {1, 14, 2, 2, 2, 3, 2, 256, 1, 129}, 0, "COURIER new"));
         // No face matches, but the symbol character set finds font 4; the size is kept and the
         // unwritten words stay zero.
         d.Record(20013, CategoryStyle(0, {9, 20}, kSymbolCharset, "Unknown Greek"));
         // Neither the face nor character set 77 finds a font, so font 1 is used.
         d.Record(20013, CategoryStyle(4, {2, 8}, 77, "Unknown"));
         std::vector<std::uint8_t> unterminated = CategoryStyle(1, {4, 16}, 0, "");
         // Cut to 28 bytes, so "Ar" fills the last two bytes with no NUL after it.
         unterminated.resize(28);
         std::memcpy(unterminated.data() + 26, "Ar", 2);
         d.Record(20013, unterminated);
       },
       [](AppPreferences& p) {
         MfsStyle courier;
         for (int f = 0; f < 10; ++f) courier[f] = static_cast<std::int16_t>(std::vector<int>{3, 14, 2, 2, 2, 3, 2, 256, 1, 129}[static_cast<std::size_t>(f)]);
         p.categoryTextStyles[3] = courier;
         p.categoryTextStyles[0] = MfsStyle{};
         p.categoryTextStyles[0][MfsStyle::kFont] = 4;
         p.categoryTextStyles[0][MfsStyle::kSize] = 20;
         p.categoryTextStyles[4] = MfsStyle{};
         p.categoryTextStyles[4][MfsStyle::kFont] = 1;
         p.categoryTextStyles[4][MfsStyle::kSize] = 8;
         p.categoryTextStyles[1] = MfsStyle{};
         p.categoryTextStyles[1][MfsStyle::kFont] = 1;  // the face "Ar" names no font
         p.categoryTextStyles[1][MfsStyle::kSize] = 16;
       }},
      {"a long math symbol font name keeps 255 bytes", [&](DocumentBytes& d) { d.Record(20017, longFont); },
       [](AppPreferences& p) { p.mathSymbolFont = std::string(255, 'f'); }},
      {"a short math symbol font name runs to its NUL", [&](DocumentBytes& d) { d.Record(20017, shortFont); },
       [](AppPreferences& p) { p.mathSymbolFont = "Math"; }},
      {"unknown preference and option records are skipped",
       [](DocumentBytes& d) { d.Record(20005, Long(3)).Empty(20999).Record(10077, Word(1)).Empty(20001).Record(10042, Word(0)); },
       [](AppPreferences& p) { p.options.angleUnit = kUnitRadians; }},
      {"another tag ends reading", [](DocumentBytes& d) { d.Record(10041, Word(0)).Empty(900).Record(10042, Word(0)); },
       [](AppPreferences& p) { p.options.distanceUnit = kUnitPixels; }},
      {"21000 ends reading with an error",
       [](DocumentBytes& d) { d.Record(10041, Word(0)).Empty(21000).Record(10042, Word(0)); },
       [](AppPreferences& p) { p.options.distanceUnit = kUnitPixels; }, kErrDamaged},
      {"a damaged record keeps what was read before",
       [](DocumentBytes& d) {
         // The 10042 header claims 100 bytes but only two follow, so reading stops with
         // kErrDamaged; 10041 and 20008 stay read, and the maximum of 40 pulls the default locus
         // and plot counts, 250 and 500, down to 40.
         d.Record(10041, Word(2)).Record(20008, Long(40));
         DocumentBytes::Put32(d.bytes, 100);
         DocumentBytes::Put32(d.bytes, 10042);
         d.Raw({0, 0});
       },
       [](AppPreferences& p) {
         p.options.distanceUnit = kUnitInches;
         p.maxSamples = 40;  // and the derived values recomputed
         p.locusSamples = p.plotSamples = 40;
       },
       kErrDamaged},
      {"a cut record header", [](DocumentBytes& d) { d.Record(10042, Word(2)).Raw({2, 0, 0}); },
       [](AppPreferences& p) { p.options.angleUnit = kUnitDirectedDegrees; }, kErrDamaged},
  };
  // Each case starts from a fresh image opened by 20001, reads over the defaults and checks the
  // result code, the settings and that no stream stays open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentBytes d = File();
    c.records(d);
    const ReadOutcome read = ReadBytes(d.bytes);
    AppPreferences expected = Defaults();
    c.change(expected);
    EXPECT_EQ(read.result, c.result);
    EXPECT_EQ(read.prefs, expected);
    EXPECT_EQ(StreamOpenCount(), 0);
  }
}

TEST(PreferencesFile, WhatIsNotAPreferencesFileChangesNothing) {
  const AppPreferences start = Unusual();
  DocumentBytes wrongFirst;
  // The first record must be 20001: a file that opens with another record is not a preferences
  // file even when 20001 follows.
  wrongFirst.Record(10041, Word(0)).Empty(20001).Record(10042, Word(0));
  DocumentBytes fileEnd;
  // Six bytes, too few for a whole record header.
  fileEnd.Raw({0, 0, 0, 0, 0x21, 0x4E});
  for (const std::vector<std::uint8_t>& bytes : {wrongFirst.bytes, std::vector<std::uint8_t>{}, fileEnd.bytes}) {
    const ReadOutcome read = ReadBytes(bytes, start);
    EXPECT_EQ(read.result, kErrNotDocument);
    EXPECT_EQ(read.prefs, start);
  }
  TempFolder folder;
  AppPreferences prefs = start;
  // A missing file gives kErrNotFound and a folder gives some failure; neither changes prefs.
  EXPECT_EQ(PrefsRead(folder.Path("missing.dat"), prefs), kErrNotFound);
  EXPECT_TRUE(IsFailure(PrefsRead(folder.path, prefs))) << "a folder";
  EXPECT_EQ(prefs, start);
  EXPECT_EQ(StreamOpenCount(), 0);
}

TEST(PreferencesFile, AFailedWriteLeavesTheOldFile) {
  TempFolder folder;
  const std::string path = folder.Path("prefs.dat");
  ASSERT_EQ(Write(path, Defaults()), kOk);
  const std::vector<std::uint8_t> before = ReadFileBytes(path);

  // A read-only file cannot be replaced: the write gives kErrLocked and the old bytes stay.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(Write(path, Unusual()), kErrLocked) << "a read-only file";
  EXPECT_EQ(ReadFileBytes(path), before);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

  // A read-only folder also gives kErrLocked, even though the file itself is writable again.
  ASSERT_EQ(::chmod(folder.path.c_str(), 0555), 0);
  EXPECT_EQ(Write(path, Unusual()), kErrLocked) << "a read-only folder";
  ASSERT_EQ(::chmod(folder.path.c_str(), 0755), 0);
  EXPECT_EQ(ReadFileBytes(path), before);
  // A path inside a folder that does not exist gives kErrLocked too.
  EXPECT_EQ(Write(folder.Path("no/such/folder.dat"), Unusual()), kErrLocked);
  EXPECT_EQ(FilesIn(folder.path), 1u) << "no temporary file stays";
  EXPECT_EQ(StreamOpenCount(), 0);

  ASSERT_EQ(Write(path, Unusual()), kOk) << "and a writable file is replaced";
  AppPreferences read = Defaults();
  ASSERT_EQ(PrefsRead(path, read), kOk);
  EXPECT_EQ(read, Unusual());
}

// Writes a few preferences files for the preferences fuzzer (PLINTHORA_SEED_DIR names the folder):
// run with --gtest_also_run_disabled_tests --gtest_filter='*WriteFuzzSeeds'.
TEST(PreferencesFile, DISABLED_WriteFuzzSeeds) {
  const char* folder = std::getenv("PLINTHORA_SEED_DIR");
  ASSERT_NE(folder, nullptr);
  // A set without a colour list, so one seed has no 20012 record.
  AppPreferences noColours = Unusual();
  noColours.customColours.clear();
  AppPreferences inches = Defaults();
  inches.options.distanceUnit = kUnitInches;
  inches.options.traceFading = 16;
  inches.maxSamples = 12;
  // The maximum of 12 lowers the locus and plot counts to 12 here, so the seed holds clamped,
  // consistent values.
  PrefsRecomputeDerived(inches);
  int n = 0;
  // Seeds are written as prefs-1.dat to prefs-4.dat in this order.
  for (const AppPreferences& prefs : {Defaults(), Unusual(), noColours, inches})
    ASSERT_EQ(Write(std::string(folder) + "/prefs-" + std::to_string(++n) + ".dat", prefs), kOk);
}

}  // namespace
}  // namespace plinthora
