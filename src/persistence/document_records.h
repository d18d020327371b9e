#pragma once
// Tags and fixed records of the document format. Every fixed record is moved by one routine that
// names each field once, in order, for a Transfer that measures, writes or reads it, so the writer
// and the reader cannot drift apart. Integers are little-endian; texts are 8-bit, zero-terminated.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/transfer.h"
#include "persistence/record_stream.h"

namespace plinthora {

struct LabelBlock;
struct MfsStyle;

enum DocumentTag : std::uint32_t {
  kTagHeader = 900,
  kTagDocumentEnd = 901,
  kTagDescriptor = 902,
  kTagSectionEnd = 903,
  kTagPageBegin = 1000,
  kTagPageEnd = 1001,
  kTagToolBegin = 1002,
  kTagToolEnd = 1003,
  kTagMenuBlock = 1004,
  kTagMenuEnd = 1005,
  kTagTitle = 1100,
  kTagIgnored1101 = 1101,
  kTagOldLabelCounters = 1200,
  kTagFont = 1201,
  kTagTextStyle = 1203,
  kTagToolGivens = 1204,
  kTagObjectHeader = 2000,
  kTagParents = 2002,
  kTagConstructionData = 2003,
  kTagLabel = 2005,
  kTagOldObjectStyle = 2006,
  kTagObjectEnd = 2007,
  kTagObjectStyle = 2008,
  kTagStateAlternative = 2199,
  kTagStateBase = 2200,
  kTagClassDataBase = 2300,
  kTagGeneralLabelCounter = 2399,
  kTagLabelCounterBase = 2400,
  kTagLabelCounterLast = 2490,
  kTagPictureFirst = 8000,
  kTagPictureLast = 8002,
  kTagSupplementalFirst = 8000,
  kTagSilentFirst = 9000,
  kTagSelection = 9000,
  kTagPageIdentifier = 9001,
  kTagVersionStamp = 9004,
  kTagCoordinateSystem = 9005,
  kTagNotPersistent = 9006,
  kTagToolPrompt = 9007,
  kTagProgramFlags = 9008,
  kTagSilentAgain = 20000,
};

inline constexpr char kDocumentMagic[4] = {'Z', 'Y', 'L', '4'};
inline constexpr char kVersionStamp[] = "ZYL4_W_0528/Mar 11 2003";
inline constexpr int kHeaderSize = 28;
inline constexpr int kSectionBeginSize = 36;
inline constexpr int kObjectHeaderSize = 16;
inline constexpr int kCompactObjectHeaderSize = 12;
inline constexpr int kLabelCounterSize = 6;
inline constexpr int kOldLabelCounterEntries = 13;
inline constexpr int kTextStyleSize = 20;
inline constexpr int kOldObjectStyleSize = 6;
inline constexpr std::uint32_t kMaxParentRecord = 262144;  // bytes

// Record 900: fourteen 16-bit fields.
struct DocumentHeader {
  std::uint16_t formatVersion = 4;
  std::uint16_t pages = 0;
  std::uint16_t tools = 0;
  std::uint16_t menus = 0;
  std::uint16_t otherSections = 0;  // sections of kind 4
  std::uint16_t reserved = 0;
  std::uint16_t attribute = 0;
  std::uint16_t minimumReader = 4;
  std::uint16_t currentPage = 0;
  std::uint16_t windowWidth = 0;
  std::uint16_t windowHeight = 0;
  std::uint16_t platform = 3;
  std::uint16_t reserved2 = 0;
  std::uint16_t reserved3 = 0;
};
void TransferDocumentHeader(Transfer& t, DocumentHeader& h);

// Section kinds of descriptor records, and what a reader does in each case.
enum SectionKind : std::uint16_t { kSectionPage = 1, kSectionTool = 2, kSectionMenu = 3 };
enum SectionAction : std::uint16_t {
  kActionRefuse = 1,
  kActionReadAsCopyWithoutTitle = 2,
  kActionCopy = 3,
  kActionGoOn = 4,
};

// Record 902: what the writer of the section says about it.
struct SectionDescriptor {
  std::uint16_t kind = 0;
  std::uint16_t writerVersion = 0;
  std::uint16_t minimumReader = 0;
  std::uint16_t actionUnknownKind = 0;
  std::uint16_t actionTooOld = 0;
  std::uint16_t actionOlder = 0;
  std::uint32_t reserved = 0;
  std::array<std::string, 3> messages;  // unknown kind, too old, older
};
void TransferSectionDescriptor(Transfer& t, SectionDescriptor& d);

// Record 1000 or 1002: the section begin.
struct SectionBegin {
  std::int16_t left = 0;   // top-left corner of the visible part
  std::int16_t top = 0;
  std::uint32_t extent = 0;  // handheld format: right and bottom; else display setting | flag << 16
  std::uint16_t angleUnit = 0;
  std::uint16_t distanceUnit = 0;
  std::int16_t sketchValue = 0;
  std::int32_t objectCount = 0;
};
void TransferSectionBegin(Transfer& t, SectionBegin& b);

// Record 2000: the object header; the colour is absent from the handheld format.
struct ObjectHeader {
  std::uint16_t construction = 0;  // construction file code
  std::uint16_t state = 0;         // visibility 0..4
  std::uint16_t flags = 0;         // bit 0 traced, bits 8..15 drawing attributes
  std::uint16_t objectClass = 0;
  std::uint16_t kind = 0;          // kind file code
  std::uint16_t lineStyle = 0;
  std::uint8_t red = 0, green = 0, blue = 0;
};
void TransferObjectHeader(Transfer& t, ObjectHeader& h, bool withColour);

// Records 2399..2417: one letter sequence's position and subscript counter.
struct LabelCounter {
  std::uint16_t position = 0;
  std::uint16_t subscript = 0;
};
void TransferLabelCounter(Transfer& t, LabelCounter& c);

// Record 1203: the first ten fields of a style (font, size, bold, italic, underline, overbar,
// width, red + 1, green + 1, blue + 1).
void TransferTextStyle(Transfer& t, MfsStyle& style);
// Record 2006, the old object style: font number, size, and face bits (1 bold, 2 italic, 4
// underline).
void TransferOldObjectStyle(Transfer& t, MfsStyle& style);

// Record 2005: the object's label.
void TransferLabel(Transfer& t, LabelBlock& label);

// Record 1201: a font's character set and face name.
struct FontRecord {
  std::uint16_t charset = 0;
  std::string face;
};
void TransferFontRecord(Transfer& t, FontRecord& f);

// A plain string record: the text, a zero byte, and a second zero byte when the text's length is
// even. Reading takes the text up to the first zero byte (or the whole record).
[[nodiscard]] std::vector<std::uint8_t> PlainString(const std::string& text);
[[nodiscard]] std::string ReadPlainString(std::span<const std::uint8_t> payload);

// A counted string: 16-bit length n, n bytes, a zero byte, a pad zero byte when n is even; texts
// are cut to 255 bytes.
void TransferCountedString(Transfer& t, std::string& text);

// Outcome of reading a fixed record: 35 when it was shorter than the routine's fields, 4 when
// longer, else 0.
[[nodiscard]] Result FixedRecordResult(const Transfer& t);

// Writes a fixed record through its routine: the routine measures the record, then writes it into
// one shared buffer, and the record goes to the stream in one call.
template <typename Routine>
Result WriteFixedRecord(StreamHandle stream, std::uint32_t tag, Routine&& routine);

std::vector<std::uint8_t>& SharedRecordBuffer();

template <typename Routine>
Result WriteFixedRecord(StreamHandle stream, std::uint32_t tag, Routine&& routine) {
  Transfer measure = Transfer::Measure();
  routine(measure);
  std::vector<std::uint8_t>& buffer = SharedRecordBuffer();
  buffer.clear();
  buffer.reserve(measure.Position());
  Transfer write = Transfer::Write(buffer);
  routine(write);
  return StreamWriteRecord(stream, static_cast<std::uint32_t>(buffer.size()), tag, buffer.data());
}

}  // namespace plinthora
