// The preferences file: reading it over the defaults and writing it back through a temporary file.
// Everything read is outside input: each record's size is checked before its fields are used, and
// every value either has its own clamp or is stored as the writer stores it.

#include "persistence/preferences_file.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>

#include "core/sketch.h"
#include "core/transfer.h"
#include "persistence/document_records.h"
#include "persistence/options_records.h"
#include "text/font_list.h"
#include "text/mfs_style.h"

namespace plinthora {

namespace {

using Bytes = std::span<const std::uint8_t>;

// The resolution used when the display reports one outside 1..65535.
constexpr int kDefaultResolution = 96;
// The number of category styles is taken from the array in AppPreferences, so reading and writing
// follow that array's size.
constexpr std::size_t kCategoryCount = std::tuple_size_v<decltype(AppPreferences{}.categoryTextStyles)>;
// Record 20013: category, 2 reserved bytes, the 20 style bytes; the font from byte 24.
constexpr std::size_t kCategoryStyleFixedSize = 28;
// A category style whose font part would reach 248 bytes is not written. With part = (L + 6) & ~1,
// a face of 241 bytes gives 246 and is written, while 242 gives 248 and is skipped.
constexpr std::size_t kCategoryStyleFontLimit = 248;
// Anti-aliasing values read from the file are cut down to this value.
constexpr std::uint8_t kHighestAntiAliasing = 2;

// The integer settings held in one record each, in the order they are written: 16-bit flags
// (written 0 or 1, read as value != 0), plain 16-bit values, 16-bit values with a ceiling, and
// 32-bit counts.
enum class SettingForm : std::uint8_t { kFlag, kWord, kWordAtMost, kCount };

// The pointer to member lets one table drive both reading and writing of each setting.
struct IntegerSetting {
  std::uint32_t tag;
  SettingForm form;
  std::int32_t AppPreferences::*field;
  std::uint16_t ceiling;  // kWordAtMost only
};

// The table order is the writing order. Reading looks each setting up by tag, so the order does
// not matter there.
constexpr std::array<IntegerSetting, 10> kIntegerSettings = {{
    {kTagAdaptiveTiming, SettingForm::kFlag, &AppPreferences::adaptiveMotionTiming, 0},
    {kTagLocusSamples, SettingForm::kCount, &AppPreferences::locusSamples, 0},
    {kTagPlotSamples, SettingForm::kCount, &AppPreferences::plotSamples, 0},
    {kTagMaxSamples, SettingForm::kCount, &AppPreferences::maxSamples, 0},
    {kTagIterationSamples, SettingForm::kCount, &AppPreferences::maxIterationSamples, 0},
    {kTagStartCount, SettingForm::kCount, &AppPreferences::startCount, 0},
    {kTagExportArrowheads, SettingForm::kFlag, &AppPreferences::exportArrowheads, 0},
    {kTagExportQuality, SettingForm::kWord, &AppPreferences::exportQuality, 0},
    {kTagClipboardScale, SettingForm::kWord, &AppPreferences::clipboardScale, 0},
    {kTagAntiAliasing, SettingForm::kWordAtMost, &AppPreferences::antiAliasing, kHighestAntiAliasing},
}};
// The writing order puts other records between these runs of the table.
constexpr std::size_t kSettingsBeforeSpeed = 1;  // 20002
constexpr std::size_t kSettingsBeforeColours = 6;  // ... 20006, 20007, 20008, 20018, 20009
// These checks tie the split indexes to the tags, so a reordered table fails to compile instead of
// writing records in the wrong places.
static_assert(kIntegerSettings[kSettingsBeforeSpeed - 1].tag == kTagAdaptiveTiming);
static_assert(kIntegerSettings[kSettingsBeforeSpeed].tag == kTagLocusSamples);
static_assert(kIntegerSettings[kSettingsBeforeColours - 1].tag == kTagStartCount);
static_assert(kIntegerSettings[kSettingsBeforeColours].tag == kTagExportArrowheads);

// Any record whose size differs from this is passed over by ReadExact.
constexpr std::uint32_t SettingSize(SettingForm form) { return form == SettingForm::kCount ? 4 : 2; }

// Returns null for tags that are not integer settings; ReadPreferenceRecord then handles those in
// its switch.
const IntegerSetting* FindSetting(std::uint32_t tag) {
  for (const IntegerSetting& setting : kIntegerSettings)
    if (setting.tag == tag) return &setting;
  return nullptr;
}

// The same routine serves both directions. When writing, a flag becomes 0 or 1 and a word is cut
// to 16 bits. When reading, a flag becomes 0 or 1, kWordAtMost is capped (anti-aliasing 5 becomes
// 2), and a plain word is taken as 0..65535.
void TransferSetting(Transfer& t, const IntegerSetting& setting, std::int32_t& value) {
  if (setting.form == SettingForm::kCount) {
    t.I32(value);
    return;
  }
  // When reading, t.U16 overwrites `word`, so its starting value matters only for writing.
  std::uint16_t word = static_cast<std::uint16_t>(setting.form == SettingForm::kFlag ? value != 0 : value);
  t.U16(word);
  if (!t.Reading()) return;
  switch (setting.form) {
    case SettingForm::kFlag: value = word != 0; break;
    case SettingForm::kWordAtMost: value = std::min(word, setting.ceiling); break;
    default: value = word; break;
  }
}

// Record 20013: the category, the style in the form of record 1203 and its font in the form of
// record 1201, the record's length 28 + n with n = (L + 6) rounded down to even for a face of L
// bytes, the bytes after the face's NUL zero.
struct CategoryStyleRecord {
  std::uint16_t category = 0;
  MfsStyle style;
  FontRecord font;
};

// For example, a face of 5 bytes gives (11) & ~1 = 10 bytes of font part, so the record is 28 + 10
// = 38 bytes.
std::size_t CategoryStyleFontPart(std::size_t faceLength) { return (faceLength + 6) & ~std::size_t{1}; }

void TransferCategoryStyle(Transfer& t, CategoryStyleRecord& r) {
  t.U16(r.category);
  t.Pad(2);
  TransferTextStyle(t, r.style);
  TransferFontRecord(t, r.font);
  // When writing, zeros fill the record out to 28 plus the font part, so its length follows that
  // formula whatever TransferFontRecord leaves.
  if (!t.Reading()) t.Pad(kCategoryStyleFixedSize + CategoryStyleFontPart(r.font.face.size()) - t.Position());
}

// A fixed record of exactly `size` bytes through its routine; false (nothing taken) for any other
// size.
template <typename Routine>
bool ReadExact(Bytes payload, std::size_t size, Routine&& routine) {
  // The result is t.Ok(), so a routine that runs out of data also gives false, and the caller then
  // keeps its current value.
  if (payload.size() != size) return false;
  Transfer t = Transfer::Read(payload);
  routine(t);
  return t.Ok();
}

// The record is a 32-bit count followed by 4 bytes per colour: red, green, blue, and one byte that
// is not read.
void ReadCustomColours(Bytes payload, AppPreferences& prefs) {
  if (payload.size() < 4) return;
  std::uint32_t count = 0;
  Transfer t = Transfer::Read(payload);
  t.U32(count);
  // The length must match exactly. It is computed in 64 bits so a huge count cannot wrap; for
  // example, a count of 3 needs exactly 16 bytes.
  if (payload.size() != 4 + 4 * std::uint64_t{count}) return;
  // Colours beyond kMaxCustomColours are dropped. A count of 0 in a 4-byte record replaces the
  // list with an empty one.
  const std::size_t taken = std::min<std::size_t>(count, kMaxCustomColours);
  std::vector<Colour> colours;
  colours.reserve(taken);
  for (std::size_t i = 0; i < taken; ++i) {
    const std::size_t at = 4 + 4 * i;
    colours.push_back(Rgb(payload[at], payload[at + 1], payload[at + 2]));
  }
  prefs.customColours = std::move(colours);
}

void ReadCategoryStyle(Bytes payload, AppPreferences& prefs) {
  if (payload.size() < kCategoryStyleFixedSize) return;
  CategoryStyleRecord record;
  Transfer t = Transfer::Read(payload);
  TransferCategoryStyle(t, record);
  // A short record, a failed transfer or a category out of range leaves every style as it was.
  if (!t.Ok() || record.category >= kCategoryCount) return;
  // The style's font slot gets whatever TheFontList().Find returns for the stored face and
  // charset.
  record.style[MfsStyle::kFont] = static_cast<std::int16_t>(TheFontList().Find(record.font.face, record.font.charset));
  prefs.categoryTextStyles[record.category] = record.style;
}

void ReadMathSymbolFont(Bytes payload, AppPreferences& prefs) {
  // At most 256 bytes, the last of them a NUL: the name runs to its first NUL.
  const Bytes taken = payload.first(std::min<std::size_t>(payload.size(), kMathSymbolFontRecordSize - 1));
  // Without a NUL, the whole span taken (at most 255 bytes) becomes the name.
  const auto end = std::find(taken.begin(), taken.end(), std::uint8_t{0});
  prefs.mathSymbolFont.assign(taken.begin(), end);
}

// Reads the next record, whose tag is from 20000 to 21000.
Result ReadPreferenceRecord(StreamHandle stream, AppPreferences& prefs) {
  std::uint32_t tag = 0, length = 0;
  const std::uint8_t* data = nullptr;
  const Result result = StreamReadRecord(stream, &tag, &length, &data);
  if (result != kOk) return result;
  const Bytes payload(data, length);
  // A setting record of the wrong size is passed over, yet still returns kOk.
  if (const IntegerSetting* setting = FindSetting(tag)) {
    std::int32_t value = prefs.*setting->field;
    if (ReadExact(payload, SettingSize(setting->form), [&](Transfer& t) { TransferSetting(t, *setting, value); }))
      prefs.*setting->field = value;
    return kOk;
  }
  switch (tag) {
    case kTagBaseSpeed: {
      double speed = 0;
      if (ReadExact(payload, 8, [&](Transfer& t) { t.F64(speed); })) prefs.motionBaseSpeed = speed;
      break;
    }
    case kTagScreenResolution: {
      std::uint16_t resolution = 0;
      // A resolution of 0 is ignored. A valid one sets both the dialog's resolution and the
      // resolution in effect.
      if (ReadExact(payload, 2, [&](Transfer& t) { t.U16(resolution); }) && resolution != 0)
        prefs.screenResolution = prefs.resolutionInEffect = resolution;
      break;
    }
    case kTagCustomColours:
      ReadCustomColours(payload, prefs);
      break;
    case kTagCategoryStyle:
      ReadCategoryStyle(payload, prefs);
      break;
    case kTagMathSymbolFont:
      ReadMathSymbolFont(payload, prefs);
      break;
    // Record 21000 stops reading and reports the file as damaged.
    case kTagPreferencesStop:
      return kErrDamaged;
    default:
      break;  // 20001 and tags this version does not know
  }
  return kOk;
}

// Writes table entries [first, last) in order and stops at the first failure.
Result WriteSettings(StreamHandle stream, const AppPreferences& prefs, std::size_t first, std::size_t last) {
  Result result = kOk;
  for (std::size_t i = first; i < last; ++i) {
    const IntegerSetting& setting = kIntegerSettings[i];
    // The value is copied because TransferSetting takes a non-const reference.
    std::int32_t value = prefs.*setting.field;
    if (ErrorAccumulate(&result, WriteFixedRecord(stream, setting.tag, [&](Transfer& t) { TransferSetting(t, setting, value); })))
      return result;
  }
  return result;
}

Result WriteCategoryStyles(StreamHandle stream, const AppPreferences& prefs) {
  Result result = kOk;
  for (std::size_t category = 0; category < kCategoryCount; ++category) {
    CategoryStyleRecord record;
    record.category = static_cast<std::uint16_t>(category);
    record.style = prefs.categoryTextStyles[category];
    const FontEntry& font = TheFontList().Font(record.style[MfsStyle::kFont]);
    // The font is stored by face name (cut at its first NUL) and charset, which ReadCategoryStyle
    // matches against the font list again.
    record.font = {static_cast<std::uint16_t>(font.charset), font.face.substr(0, font.face.find('\0'))};
    // A face that is too long skips only this category; the others are still written.
    if (CategoryStyleFontPart(record.font.face.size()) >= kCategoryStyleFontLimit) continue;
    if (ErrorAccumulate(&result, WriteFixedRecord(stream, kTagCategoryStyle, [&](Transfer& t) { TransferCategoryStyle(t, record); })))
      return result;
  }
  return result;
}

Result WriteCustomColours(StreamHandle stream, const AppPreferences& prefs) {
  // Nothing is written for an empty list, so a reader keeps its default colours.
  if (prefs.customColours.empty()) return kOk;
  const std::size_t count = std::min(prefs.customColours.size(), kMaxCustomColours);
  return WriteFixedRecord(stream, kTagCustomColours, [&](Transfer& t) {
    auto stored = static_cast<std::uint32_t>(count);
    t.U32(stored);
    for (std::size_t i = 0; i < count; ++i) {
      const Colour colour = prefs.customColours[i];
      std::array<std::uint8_t, 4> bytes = {static_cast<std::uint8_t>(RedOf(colour)), static_cast<std::uint8_t>(GreenOf(colour)),
                                           static_cast<std::uint8_t>(BlueOf(colour)), 0};
      t.Bytes(bytes.data(), bytes.size());
    }
  });
}

Result WriteMathSymbolFont(StreamHandle stream, const AppPreferences& prefs) {
  std::array<std::uint8_t, kMathSymbolFontRecordSize> bytes{};
  const std::string& name = prefs.mathSymbolFont;
  // find gives npos when there is no NUL, so min then falls to the name's size or 255. The last
  // byte of the record therefore always stays NUL.
  const std::size_t length = std::min({name.size(), name.find('\0'), bytes.size() - 1});
  std::copy_n(name.begin(), length, bytes.begin());
  return StreamWriteRecord(stream, bytes.size(), kTagMathSymbolFont, bytes.data());
}

// Closes the stream and removes the temporary file unless the write was committed.
class TemporaryFile {
 public:
  // It holds references to the caller's variables. Zeroing the stream after closing it, or
  // clearing the path after committing, tells the destructor what is left to undo.
  TemporaryFile(StreamHandle& stream, std::string& path) : stream_(stream), path_(path) {}
  ~TemporaryFile() {
    if (stream_ != 0) (void)StreamClose(stream_);
    if (!path_.empty()) (void)StreamDeleteFile(path_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

 private:
  StreamHandle& stream_;
  std::string& path_;
};

}  // namespace

void PrefsRecomputeDerived(AppPreferences& prefs) {
  // The maximum is raised first so that the clamps below always have lo <= hi. For example,
  // maxSamples 5 and locusSamples 100 become 12 and 12.
  prefs.maxSamples = std::max(prefs.maxSamples, kMinimumSampleSetting);
  prefs.locusSamples = std::clamp(prefs.locusSamples, kMinimumSampleSetting, prefs.maxSamples);
  prefs.plotSamples = std::clamp(prefs.plotSamples, kMinimumSampleSetting, prefs.maxSamples);
}

void PrefsSetDefaults(AppPreferences& prefs, bool firstTime, int displayResolution) {
  // Starts from a fresh object that then replaces `prefs` whole. The kept fields are copied or
  // moved out of `prefs` before that replacement.
  AppPreferences defaults;
  defaults.categoryTextStyles = DefaultCategoryTextStyles();
  defaults.customColours.assign(kDefaultCustomColours.begin(), kDefaultCustomColours.end());
  defaults.mathSymbolFont = "Symbol";
  if (!firstTime) defaults.startCount = prefs.startCount;
  defaults.decimalSeparator = std::move(prefs.decimalSeparator);
  defaults.lineStyle = prefs.lineStyle;
  defaults.pointSize = prefs.pointSize;
  defaults.resolutionInEffect =
      static_cast<std::uint16_t>(displayResolution >= 1 && displayResolution <= 65535 ? displayResolution : kDefaultResolution);
  // The derived values are recomputed before the dialog's resolution is copied from the resolution
  // in effect.
  PrefsRecomputeDerived(defaults);
  defaults.screenResolution = defaults.resolutionInEffect;
  prefs = std::move(defaults);
}

Result PrefsReadStream(StreamHandle stream, AppPreferences& prefs) {
  // The peek leaves record 20001 in place. It lies in the preference range, so the loop reads it
  // and passes it over like any unknown tag.
  if (StreamPeekTag(stream) != kTagPreferencesBegin) return kErrNotDocument;
  Result result = kOk;
  bool readAny = false;
  for (;;) {
    const std::uint32_t tag = StreamPeekTag(stream);
    Result step = kOk;
    if (IsOptionTag(tag)) step = OptionsReadRecord(stream, prefs.options);
    else if (tag >= kTagPreferencesFirst && tag <= kTagPreferencesStop) step = ReadPreferenceRecord(stream, prefs);
    else break;  // no further record (0), or a tag of neither kind
    // A failing record ends the loop, and its code stays in `result`.
    if (ErrorAccumulate(&result, step)) break;
    readAny = true;
  }
  // The data ended inside a record, or a record could not be read: damage.
  if (StreamError(stream) == kErrOutOfData ? !StreamAtEnd(stream) : StreamError(stream) != kOk)
    ErrorAccumulate(&result, kErrDamaged);
  if (result == kErrOutOfData) result = kErrDamaged;
  // Once any record, even only 20001, has been taken, the derived values bring stored samples back
  // into range.
  if (readAny) PrefsRecomputeDerived(prefs);
  return result;
}

Result PrefsWriteStream(StreamHandle stream, const AppPreferences& prefs) {
  Result result = kOk;
  // The order below matches the table's split points and the layout described in the header.
  if (ErrorAccumulate(&result, StreamWriteRecord(stream, 0, kTagPreferencesBegin, nullptr))) return result;
  if (ErrorAccumulate(&result, OptionsWrite(stream, prefs.options))) return result;
  if (ErrorAccumulate(&result, WriteSettings(stream, prefs, 0, kSettingsBeforeSpeed))) return result;
  double speed = prefs.motionBaseSpeed;
  if (ErrorAccumulate(&result, WriteFixedRecord(stream, kTagBaseSpeed, [&](Transfer& t) { t.F64(speed); }))) return result;
  std::uint16_t resolution = prefs.screenResolution;
  if (ErrorAccumulate(&result, WriteFixedRecord(stream, kTagScreenResolution, [&](Transfer& t) { t.U16(resolution); })))
    return result;
  if (ErrorAccumulate(&result, WriteCategoryStyles(stream, prefs))) return result;
  if (ErrorAccumulate(&result, WriteSettings(stream, prefs, kSettingsBeforeSpeed, kSettingsBeforeColours))) return result;
  if (ErrorAccumulate(&result, WriteCustomColours(stream, prefs))) return result;
  if (ErrorAccumulate(&result, WriteSettings(stream, prefs, kSettingsBeforeColours, kIntegerSettings.size()))) return result;
  ErrorAccumulate(&result, WriteMathSymbolFont(stream, prefs));
  return result;
}

Result PrefsRead(const std::string& path, AppPreferences& prefs) {
  StreamHandle stream = 0;
  try {
    Result result = StreamOpenRead(path, stream);
    if (result != kOk) {
      // On a failed open the handle may already be set, so it is disposed of before the code is
      // returned.
      StreamDispose(stream);
      return result;
    }
    result = PrefsReadStream(stream, prefs);
    (void)StreamClose(stream);
    return result;
  } catch (const std::bad_alloc&) {
    // A stream that was opened is closed even when memory ran out while reading it.
    if (stream != 0) (void)StreamClose(stream);
    return kErrNoMemory;
  }
}

Result PrefsWrite(const std::string& path, const AppPreferences& prefs) {
  try {
    std::string temporary;
    StreamHandle stream = 0;
    Result result = StreamOpenSafeWrite(path, temporary, stream);
    if (result != kOk) return result;
    // It is declared after `temporary` and `stream`, so it is destroyed first and sees their final
    // values on every return path.
    const TemporaryFile cleanup(stream, temporary);
    ErrorAccumulate(&result, PrefsWriteStream(stream, prefs));
    ErrorAccumulate(&result, StreamClose(stream));
    // Zeroing the handle keeps the destructor from closing the stream a second time.
    stream = 0;
    if (IsFailure(result)) return result;
    // If the commit fails, the path is still set, so the destructor removes the temporary file and
    // the old file stays.
    const Result committed = StreamCommitSafeWrite(path, temporary);
    if (committed != kOk) return committed;
    temporary.clear();  // it is the preferences file now
    return result;
  } catch (const std::bad_alloc&) {
    // By the time this runs, unwinding has already run the cleanup destructor, if the cleanup
    // object had been made.
    return kErrNoMemory;
  }
}

}  // namespace plinthora
