// Writing documents: the document level, page sections and objects.

#include <algorithm>
#include <cstring>
#include <new>

#include "core/class_table.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "persistence/compact_transform.h"
#include "persistence/document.h"
#include "persistence/document_records.h"
#include "persistence/options_records.h"
#include "shell/result_table.h"
#include "shell/string_lists.h"
#include "text/font_list.h"

namespace plinthora {

namespace {

// Writes a document as a stream of tagged records: a magic number and header, then each page
// framed by a descriptor and a section end, then tools and menu blocks unless davuvizozu is set,
// and finally a document end record. A page or tool section first numbers the objects its format
// can represent and collects their distinct text styles. It then writes its begin record, title,
// counters, fonts, styles and options, each numbered object, and the selection or tool givens.
// Object serials are the shared state: they hold each object's saved index while a section is
// written. Notices and failures merge into one Result, and most steps return as soon as
// ErrorAccumulate flags one.
constexpr std::uint16_t kPageWriterVersion = 4;
constexpr std::uint16_t kHandheldVersion = 1;
constexpr std::uint16_t kToolWriterVersion = 4;
constexpr std::uint16_t kMenuWriterVersion = 1;

// The old label counter record (handheld format) numbers its 13 entries by the classes of its day:
// entries 0..10 are classes 0..10, entry 11 is the general counter and entry 12 class 11.
constexpr std::array<int, kOldLabelCounterEntries> kOldCounterSequence = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                                         kGeneralLabelSequence, 11};

// State shared while one section is written; styles is filled before any object is written, so
// each object's style number is its position among the text style records that precede the
// objects.
struct SectionWriter {
  StreamHandle stream;
  Sketch& sketch;
  const Document& document;
  SectionFormat format;
  std::vector<MfsStyle> styles;  // the section's text styles, in record order
  Result result = kOk;
};

// Writes a whole byte vector as one record whose length is the vector's size; an empty vector
// gives a zero-length record.
Result WriteBytes(StreamHandle stream, std::uint32_t tag, const std::vector<std::uint8_t>& bytes) {
  return StreamWriteRecord(stream, static_cast<std::uint32_t>(bytes.size()), tag, bytes.data());
}

// Writes one 32-bit value as a 4-byte record.
Result WriteWord(StreamHandle stream, std::uint32_t tag, std::uint32_t value) {
  return StreamWriteRecord(stream, sizeof value, tag, &value);
}

std::string Message(int item) { return std::string(ListString(kListMessages, item)); }

Result WriteDescriptor(StreamHandle stream, SectionDescriptor descriptor) {
  return WriteFixedRecord(stream, kTagDescriptor, [&](Transfer& t) { TransferSectionDescriptor(t, descriptor); });
}

// Writer version and minimum reader are the same value, the davuvizozu or the regular page
// version; a page that is the document's only section is refused, not copied, by a reader that
// lacks its kind or is too old; the first message slot stays empty.
SectionDescriptor PageDescriptor(bool davuvizozu, bool alone) {
  SectionDescriptor d;
  d.kind = kSectionPage;
  d.writerVersion = d.minimumReader = davuvizozu ? kHandheldVersion : kPageWriterVersion;
  d.actionUnknownKind = d.actionTooOld = alone ? kActionRefuse : kActionCopy;
  d.actionOlder = kActionReadAsCopyWithoutTitle;
  d.messages = {std::string(), Message(kItemPageTooOld), Message(kItemPageOlder)};
  return d;
}

// A tool descriptor copies on an unknown kind or too old reader, as a shared page does, but an
// older reader goes on.
SectionDescriptor ToolDescriptor() {
  SectionDescriptor d;
  d.kind = kSectionTool;
  d.writerVersion = d.minimumReader = kToolWriterVersion;
  d.actionUnknownKind = d.actionTooOld = kActionCopy;
  d.actionOlder = kActionGoOn;
  d.messages = {std::string(), Message(kItemToolTooOld), Message(kItemToolOlder)};
  return d;
}

// The menu descriptor is the only one here with an unknown-kind message; unknown or too old
// readers go on and older ones copy.
SectionDescriptor MenuDescriptor() {
  SectionDescriptor d;
  d.kind = kSectionMenu;
  d.writerVersion = d.minimumReader = kMenuWriterVersion;
  d.actionUnknownKind = d.actionTooOld = kActionGoOn;
  d.actionOlder = kActionCopy;
  d.messages = {Message(kItemMenuUnknown), Message(kItemMenuTooOld), Message(kItemMenuOlder)};
  return d;
}

// -1 marks a kind with no file code, and Representable drops any object with such a kind.
int KindFileCode(Kind kind) { return IsValidKind(kind) ? KindInfoOf(kind).fileCode : -1; }

// An object has a construction record when its construction has a transfer routine or the object
// holds raw construction words.
bool HasConstructionRecord(const SketchObject& object) {
  return ConstructionInfoOf(object).transferData != nullptr || !object.constructionData.Empty();
}

// The bytes of record 2003 after its head, in the section's format; false when the format cannot
// hold them.
bool ConstructionDataBytes(SketchObject& object, const SectionFormat& format, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const ConstructionInfo& info = ConstructionInfoOf(object);
  // With davuvizozu set, a construction that has a compact form is encoded from its words at the
  // resolution in effect, and that encoding's outcome is returned without the size check below.
  if (format.davuvizozu && HasCompactForm(object.construction))
    return CompactFromWords(object.construction, object.constructionData.Entries(),
                            TheEngine().preferences.resolutionInEffect, bytes);
  if (info.transferData) {
    Transfer write = Transfer::Write(bytes);
    if (info.transferData(object, write) != kOk) return false;
  } else {
    // Without a routine, each stored 32-bit word is copied as 4 bytes, so 3 words give 12 bytes;
    // in davuvizozu format 64 words (256 bytes) already exceed the limit.
    for (std::uint32_t word : object.constructionData) {
      std::uint8_t b[4];
      std::memcpy(b, &word, 4);
      bytes.insert(bytes.end(), b, b + 4);
    }
  }
  // The compact head keeps the data's size in one byte.
  return !format.davuvizozu || bytes.size() <= 255;
}

// 10 when the object cannot be written in this format (its class, construction or kind has no code
// there, or a parent was left out), else 0.
Result Representable(SketchObject& object, const SectionFormat& format) {
  // Checks run from the class through the construction and kind to the parents, and the first
  // failure returns the drop notice.
  const ObjectClassInfo& records = ClassInfo(object.objectClass);
  // A class this version does not build is dropped, and so is a free object whose class keeps no
  // state, since a free object is written through its state record.
  if (!records.built || (object.construction == Construction::kFree && !records.hasState)) return kNoticeObjectsDropped;
  if (!ConstructionInfoOf(object).built) return kNoticeObjectsDropped;
  const int fileCode = ConstructionInfoOf(object).fileCode;
  const int kindCode = KindFileCode(object.kind);
  // Label sources must lie in 0..8.
  if (kindCode < 0 || object.label.source < 0 || object.label.source > 8) return kNoticeObjectsDropped;
  // The davuvizozu format also caps construction file codes at 74, kind codes at 63 and class
  // numbers at 11.
  if (format.davuvizozu && (fileCode > 74 || kindCode > 63 || NumberOf(object.objectClass) > 11)) return kNoticeObjectsDropped;
  // Objects are checked in construction order, so a writable parent is already numbered; a parent
  // still at serial 0 drops its child, and the drop cascades: if A is dropped, B built on A and C
  // built on B are dropped too.
  for (SketchObject* parent : object.parents)
    if (parent == nullptr || parent->serial == 0) return kNoticeObjectsDropped;
  if (HasConstructionRecord(object)) {
    // The bytes are built here only to test that they can be produced and fit; WriteObject builds
    // them again.
    std::vector<std::uint8_t> bytes;
    if (!ConstructionDataBytes(object, format, bytes)) return kNoticeObjectsDropped;
  }
  return kOk;
}

// Gives the objects that can be written their saved index (1, 2, ...) in construction order; the
// others keep 0 and are left out, and so is everything built on them.
std::int32_t NumberWritableObjects(Sketch& sketch, const SectionFormat& format, Result& result) {
  // Clearing every serial first keeps indices left by an earlier write from making a parent look
  // writable.
  for (SketchObject* object : sketch.Objects()) object->serial = 0;
  std::int32_t count = 0;
  for (SketchObject* object : sketch.Objects()) {
    const Result representable = Representable(*object, format);
    if (representable != kOk) {
      // A dropped object adds its notice to the result but does not stop the numbering.
      ErrorAccumulate(&result, representable);
      continue;
    }
    // Serials start at 1 so that 0 can mean left out; with five objects where the second is
    // dropped, the others get 1, 2, 3 and 4.
    object->serial = ++count;
  }
  sketch.objectCount = count;
  return count;
}

std::size_t StyleNumber(SectionWriter& w, const MfsStyle& style) {
  // The level entry is zeroed before comparing and storing, so styles that differ only in level
  // share one number.
  MfsStyle stored = style;
  stored[MfsStyle::kLevel] = 0;
  // A linear search returns the first equal style's position; a new style is appended and gets the
  // next number.
  auto found = std::find(w.styles.begin(), w.styles.end(), stored);
  if (found != w.styles.end()) return static_cast<std::size_t>(found - w.styles.begin());
  w.styles.push_back(stored);
  return w.styles.size() - 1;
}

// Writes one numbered object as a header followed by optional records for parents, construction
// data, class data, label, text style, free state and persistence, then an end marker in formats
// after 1; notices for values written as 1 stay in the result.
Result WriteObject(SectionWriter& w, SketchObject& object) {
  Result result = kOk;
  const StreamHandle stream = w.stream;
  const ConstructionInfo& info = ConstructionInfoOf(object);
  const ObjectClassInfo& records = ClassInfo(object.objectClass);

  ObjectHeader header;
  header.construction = static_cast<std::uint16_t>(info.fileCode);
  header.state = static_cast<std::uint16_t>(object.visibility);
  // A visibility outside 0..4 is written as 1 with a notice instead of failing the object.
  if (object.visibility < 0 || object.visibility > 4) {
    header.state = 1;
    ErrorAccumulate(&result, kNoticeValueWrittenAsOne);
  }
  // Bit 0 traced, bit 1 passed over by the arrow (not selectable), the drawing attributes above.
  header.flags = static_cast<std::uint16_t>((object.traced != 0 ? 1 : 0) | (object.selectable == 0 ? 2 : 0) |
                                            (object.attributes << 8));
  header.objectClass = static_cast<std::uint16_t>(object.objectClass);
  header.kind = static_cast<std::uint16_t>(KindFileCode(object.kind));
  header.lineStyle = static_cast<std::uint16_t>(object.lineStyle);
  // Line styles outside 0..2 are likewise written as 1 with a notice.
  if (object.lineStyle < 0 || object.lineStyle > 2) {
    header.lineStyle = 1;
    ErrorAccumulate(&result, kNoticeValueWrittenAsOne);
  }
  header.red = static_cast<std::uint8_t>(RedOf(object.colour));
  header.green = static_cast<std::uint8_t>(GreenOf(object.colour));
  header.blue = static_cast<std::uint8_t>(BlueOf(object.colour));
  // The colour fields reach the header transfer only outside the davuvizozu format.
  const bool withColour = !w.format.davuvizozu;
  if (ErrorAccumulate(&result, WriteFixedRecord(stream, kTagObjectHeader,
                                                [&](Transfer& t) { TransferObjectHeader(t, header, withColour); })))
    return result;

  // A constructed object's parents record is the count followed by each parent's serial as a
  // 32-bit word: parents with serials 5 and 7 give {2, 5, 7}, 12 bytes; Representable has already
  // required every parent to have a nonzero serial.
  if (object.construction != Construction::kFree) {
    std::vector<std::uint32_t> words;
    words.reserve(object.parents.Count() + 1u);
    words.push_back(object.parents.Count());
    for (SketchObject* parent : object.parents) words.push_back(static_cast<std::uint32_t>(parent->serial));
    if (ErrorAccumulate(&result, StreamWriteRecord(stream, static_cast<std::uint32_t>(words.size() * 4), kTagParents,
                                                   words.data())))
      return result;
  }

  if (HasConstructionRecord(object)) {
    std::vector<std::uint8_t> body;
    if (!ConstructionDataBytes(object, w.format, body)) return ErrorAccumulate(result, kNoticeObjectsDropped);
    // The 4-byte head starts with the construction's file code and is followed by the body bytes.
    std::uint32_t head = static_cast<std::uint32_t>(info.fileCode);
    if (w.format.davuvizozu) {
      // In davuvizozu format the code keeps its low byte and the body size sits above it: code 20
      // with a 12-byte body gives 20 | 12 << 8 = 0x0C14.
      head = (head & 0xFF) | static_cast<std::uint32_t>(body.size() << 8);
    } else if (object.construction == Construction::kPointOnPath && object.Parent(0) != nullptr) {
      head |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(KindInfoOf(object.Parent(0)->kind).pathType)) << 16;
    }
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &head, 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (ErrorAccumulate(&result, WriteBytes(stream, kTagConstructionData, bytes))) return result;
  }

  // A class with a definition record writes it under the class data base tag plus the class
  // number.
  if (records.hasDefinition) {
    std::vector<std::uint8_t> bytes;
    Transfer write = Transfer::Write(bytes);
    if (ErrorAccumulate(&result, records.readDefinition(object, write, w.format))) return result;
    if (ErrorAccumulate(&result, WriteBytes(stream, kTagClassDataBase + static_cast<std::uint32_t>(object.objectClass), bytes)))
      return result;
  }

  // Objects whose label source is 0, 1 or 2 write no label record.
  if (object.label.source > 2) {
    LabelBlock label = object.label;
    if (ErrorAccumulate(&result, WriteFixedRecord(stream, kTagLabel, [&](Transfer& t) { TransferLabel(t, label); })))
      return result;
  }

  // From section version 3 an object refers to its style by number into the section's text style
  // records; older sections carry the whole style inline.
  if (w.format.sectionVersion > 2) {
    const auto number = static_cast<std::uint16_t>(StyleNumber(w, object.textStyle));
    if (ErrorAccumulate(&result, StreamWriteRecord(stream, sizeof number, kTagObjectStyle, &number))) return result;
  } else {
    MfsStyle style = object.textStyle;
    if (ErrorAccumulate(&result, WriteFixedRecord(stream, kTagOldObjectStyle,
                                                  [&](Transfer& t) { TransferOldObjectStyle(t, style); })))
      return result;
  }

  // A free object writes its state under the state base tag plus its class number; with no payload
  // routine the object is reported as dropped.
  if (object.construction == Construction::kFree) {
    auto transferPayload = OpsOf(object).transferPayload;
    if (transferPayload == nullptr) return ErrorAccumulate(result, kNoticeObjectsDropped);
    std::vector<std::uint8_t> bytes;
    Transfer write = Transfer::Write(bytes);
    if (ErrorAccumulate(&result, transferPayload(object, write))) return result;
    if (ErrorAccumulate(&result, WriteBytes(stream, kTagStateBase + static_cast<std::uint32_t>(object.objectClass), bytes)))
      return result;
  }

  // Both markers are zero-length: one flags a non-persistent object, the other closes the object
  // in formats after version 1.
  if (object.persistent == 0 && ErrorAccumulate(&result, StreamWriteRecord(stream, 0, kTagNotPersistent, nullptr)))
    return result;
  if (w.format.formatVersion > 1) ErrorAccumulate(&result, StreamWriteRecord(stream, 0, kTagObjectEnd, nullptr));
  return result;
}

// Each counter keeps only 16 bits of its sequence's position and subscript.
Result WriteLabelCounters(SectionWriter& w) {
  Result result = kOk;
  auto counter = [](const LabelSequence& sequence) {
    return LabelCounter{static_cast<std::uint16_t>(sequence.position), static_cast<std::uint16_t>(sequence.subscript)};
  };
  // The davuvizozu format packs 13 counters into one record in kOldCounterSequence order, so entry
  // 11 carries the general counter and entry 12 class 11's.
  if (w.format.davuvizozu) {
    std::vector<std::uint8_t> bytes;
    Transfer write = Transfer::Write(bytes);
    for (int sequence : kOldCounterSequence) {
      LabelCounter c = counter(w.sketch.labelSequences[static_cast<std::size_t>(sequence)]);
      TransferLabelCounter(write, c);
    }
    return WriteBytes(w.stream, kTagOldLabelCounters, bytes);
  }
  // Otherwise each sequence gets its own record: the general sequence under its own tag, every
  // other one under the base tag plus the sequence number.
  for (int sequence = 0; sequence < kLabelSequenceCount; ++sequence) {
    LabelCounter c = counter(w.sketch.labelSequences[static_cast<std::size_t>(sequence)]);
    const std::uint32_t tag = sequence == kGeneralLabelSequence ? kTagGeneralLabelCounter
                                                                 : kTagLabelCounterBase + static_cast<std::uint32_t>(sequence);
    if (ErrorAccumulate(&result, WriteFixedRecord(w.stream, tag, [&](Transfer& t) { TransferLabelCounter(t, c); })))
      return result;
  }
  return result;
}

// Every section repeats the program's whole font list, one record per font, with the charset cut
// to 16 bits.
Result WriteFonts(StreamHandle stream) {
  Result result = kOk;
  for (const FontEntry& font : TheFontList().fonts) {
    FontRecord record{static_cast<std::uint16_t>(font.charset), font.face};
    if (ErrorAccumulate(&result, WriteFixedRecord(stream, kTagFont, [&](Transfer& t) { TransferFontRecord(t, record); })))
      return result;
  }
  return result;
}

// A sketch not found among the pages yields 0, the same as the first page.
std::size_t PageOrdinal(const Document& document, const Sketch& sketch) {
  for (std::size_t i = 0; i < document.pages.size(); ++i)
    if (document.pages[i].get() == &sketch) return i;
  return 0;
}

}  // namespace

// With davuvizozu both the format and the section use version 1, which leaves out object end
// markers, numbered styles and options; otherwise the format is 4 and the section takes the page
// writer version.
SectionFormat WriterFormat(bool davuvizozu) {
  SectionFormat format;
  format.davuvizozu = davuvizozu;
  format.formatVersion = davuvizozu ? kHandheldVersion : 4;
  format.sectionVersion = davuvizozu ? kHandheldVersion : kPageWriterVersion;
  return format;
}

// Writes one page section when isPage is true, else a tool section; serials are cleared when the
// end record is reached.
Result SectionWrite(StreamHandle stream, Sketch& sketch, const Document& document, bool isPage,
                    const SectionFormat& format) {
  SectionWriter w{stream, sketch, document, format, std::vector<MfsStyle>(), kOk};
  Result& result = w.result;
  const std::int32_t count = NumberWritableObjects(sketch, format, result);

  // The section's text styles are the distinct styles of its objects, in order of first use.
  if (format.sectionVersion > 2)
    for (SketchObject* object : sketch.Objects())
      if (object->serial != 0) (void)StyleNumber(w, object->textStyle);

  // The style pass above comes first because the style records precede the objects, so
  // WriteObject's StyleNumber calls only find existing entries.
  SectionBegin begin;
  begin.left = sketch.visibleArea.left;
  begin.top = sketch.visibleArea.top;
  if (format.davuvizozu) {
    // In davuvizozu format the extent packs right and bottom as 16-bit values: left 10, width 500,
    // top 20, height 300 give 510 | 320 << 16.
    const auto right = static_cast<std::uint16_t>(sketch.visibleArea.left + document.windowWidth);
    const auto bottom = static_cast<std::uint16_t>(sketch.visibleArea.top + document.windowHeight);
    begin.extent = right | (static_cast<std::uint32_t>(bottom) << 16);
  } else {
    // Otherwise the extent holds the display setting, with bit 16 set for the display flag.
    begin.extent = sketch.displaySetting | (sketch.displayFlag ? 0x10000u : 0u);
  }
  begin.angleUnit = static_cast<std::uint16_t>(sketch.options.angleUnit);
  begin.distanceUnit = static_cast<std::uint16_t>(sketch.options.distanceUnit);
  // Only a zero or negative sketch value is kept; a positive one is written as 0.
  begin.sketchValue = sketch.sketchValue <= 0 ? sketch.sketchValue : std::int16_t{0};
  // The count matches the objects written below, since both use the nonzero serials.
  begin.objectCount = count;
  if (ErrorAccumulate(&result, WriteFixedRecord(stream, isPage ? kTagPageBegin : kTagToolBegin,
                                                [&](Transfer& t) { TransferSectionBegin(t, begin); })))
    return result;

  if (sketch.hasName && ErrorAccumulate(&result, WriteBytes(stream, kTagTitle, PlainString(sketch.name)))) return result;
  // Only pages carry label counters, the version stamp and a zero program flags word.
  if (isPage) {
    if (ErrorAccumulate(&result, WriteLabelCounters(w))) return result;
    if (ErrorAccumulate(&result, WriteBytes(stream, kTagVersionStamp, PlainString(kVersionStamp)))) return result;
    if (ErrorAccumulate(&result, WriteWord(stream, kTagProgramFlags, 0))) return result;
  }
  if (ErrorAccumulate(&result, WriteFonts(stream))) return result;
  if (format.sectionVersion > 2) {
    for (MfsStyle& style : w.styles)
      if (ErrorAccumulate(&result, WriteFixedRecord(stream, kTagTextStyle, [&](Transfer& t) { TransferTextStyle(t, style); })))
        return result;
  }
  // Options are written for pages only, and only from format version 2.
  if (isPage && format.formatVersion >= 2 && ErrorAccumulate(&result, OptionsWrite(stream, sketch.options))) return result;

  for (SketchObject* object : sketch.Objects()) {
    // Objects left at serial 0 are skipped here, in line with the count in the begin record.
    if (object->serial == 0) continue;
    if (ErrorAccumulate(&result, WriteObject(w, *object))) return result;
  }

  if (isPage) {
    // Selected objects that were left out are dropped from the selection, and an empty selection
    // writes no record.
    std::vector<std::uint32_t> selection;
    for (SketchObject* object : SelectionArray(sketch))
      if (object->serial != 0) selection.push_back(static_cast<std::uint32_t>(object->serial));
    if (!selection.empty() &&
        ErrorAccumulate(&result, StreamWriteRecord(stream, static_cast<std::uint32_t>(selection.size() * 4), kTagSelection,
                                                   selection.data())))
      return result;
    if (format.davuvizozu) {
      // The page identifier is the page's 1-based position in the document.
      const auto identifier = static_cast<std::uint16_t>(PageOrdinal(document, sketch) + 1);
      if (ErrorAccumulate(&result, StreamWriteRecord(stream, sizeof identifier, kTagPageIdentifier, &identifier)))
        return result;
    }
    // The coordinate system is written by serial only when it is in the sketch and was itself
    // written.
    const SketchObject* system = sketch.currentCoordinateSystem;
    if (system != nullptr && system->InSketch() && system->serial != 0 &&
        ErrorAccumulate(&result, WriteWord(stream, kTagCoordinateSystem, static_cast<std::uint32_t>(system->serial))))
      return result;
  } else {
    // A tool always writes a givens record, its first word the count: givens with serials 3 and 8
    // give {2, 3, 8}, and no givens give {0}.
    std::vector<std::uint32_t> givens{0};
    for (const SketchObject* given : sketch.toolGivens)
      if (given->serial != 0) givens.push_back(static_cast<std::uint32_t>(given->serial));
    givens[0] = static_cast<std::uint32_t>(givens.size() - 1);
    if (ErrorAccumulate(&result, StreamWriteRecord(stream, static_cast<std::uint32_t>(givens.size() * 4), kTagToolGivens,
                                                   givens.data())))
      return result;
    if (!sketch.toolComment.empty() &&
        ErrorAccumulate(&result, WriteBytes(stream, kTagToolPrompt, PlainString(sketch.toolComment))))
      return result;
  }
  ErrorAccumulate(&result, StreamWriteRecord(stream, 0, isPage ? kTagPageEnd : kTagToolEnd, nullptr));
  // Serials return to 0 so the next section or later code starts from unnumbered objects.
  for (SketchObject* object : sketch.Objects()) object->serial = 0;
  return result;
}

// A davuvizozu write starts from a loss notice and adds another when tools or menu blocks are
// dropped; any allocation failure during the write returns kErrNoMemory.
Result DocumentWrite(StreamHandle stream, Document& document, bool davuvizozu) {
  try {
    Result result = davuvizozu ? kNoticeHandheldLoss : kOk;
    const SectionFormat format = WriterFormat(davuvizozu);
    const std::size_t tools = davuvizozu ? 0 : document.tools.size();
    const std::size_t menus = davuvizozu ? 0 : document.menuBlocks.size();
    if (davuvizozu && (!document.tools.empty() || !document.menuBlocks.empty()))
      ErrorAccumulate(&result, kNoticeComponentsDropped);
    // The header keeps each count in 16 bits, so more than 65535 pages, tools or menus fails
    // before any byte is written.
    if (document.pages.size() > 0xFFFF || tools > 0xFFFF || menus > 0xFFFF) return kErrInvalid;

    if (ErrorAccumulate(&result, StreamWrite(stream, kDocumentMagic, sizeof kDocumentMagic))) return result;
    DocumentHeader header;
    header.formatVersion = static_cast<std::uint16_t>(format.formatVersion);
    header.pages = static_cast<std::uint16_t>(document.pages.size());
    header.tools = static_cast<std::uint16_t>(tools);
    header.menus = static_cast<std::uint16_t>(menus);
    header.otherSections = 0;
    header.attribute = document.attribute;
    // Format and minimum reader are 1 with davuvizozu and 4 otherwise; the davuvizozu header
    // stores no window size.
    header.minimumReader = davuvizozu ? kHandheldVersion : 4;
    header.currentPage = static_cast<std::uint16_t>(document.shownPage);
    // Window sizes are clamped to 0..65535, so a negative width is stored as 0.
    header.windowWidth = davuvizozu ? 0 : static_cast<std::uint16_t>(std::clamp(document.windowWidth, 0, 0xFFFF));
    header.windowHeight = davuvizozu ? 0 : static_cast<std::uint16_t>(std::clamp(document.windowHeight, 0, 0xFFFF));
    header.platform = 3;
    if (ErrorAccumulate(&result, WriteFixedRecord(stream, kTagHeader, [&](Transfer& t) { TransferDocumentHeader(t, header); })))
      return result;

    // A document whose only section is one page passes that fact to the page descriptor.
    const bool alone = document.pages.size() == 1 && tools == 0 && menus == 0;
    for (auto& page : document.pages) {
      if (ErrorAccumulate(&result, WriteDescriptor(stream, PageDescriptor(davuvizozu, alone)))) return result;
      if (ErrorAccumulate(&result, SectionWrite(stream, *page, document, true, format))) return result;
      if (ErrorAccumulate(&result, StreamWriteRecord(stream, 0, kTagSectionEnd, nullptr))) return result;
    }
    if (!davuvizozu) {
      for (const auto& tool : document.tools) {
        // A tool read from a document carries its own descriptor; one made here gets this writer's.
        if ((tool.empty() || tool.front().tag != kTagDescriptor) &&
            ErrorAccumulate(&result, WriteDescriptor(stream, ToolDescriptor())))
          return result;
        // The tool's stored records are written back unchanged, each under its own tag.
        for (const StoredRecord& record : tool)
          if (ErrorAccumulate(&result, WriteBytes(stream, record.tag, record.payload))) return result;
        if (ErrorAccumulate(&result, StreamWriteRecord(stream, 0, kTagSectionEnd, nullptr))) return result;
      }
      // Each menu block is written as a descriptor, the block, a menu end and a section end.
      for (const auto& block : document.menuBlocks) {
        if (ErrorAccumulate(&result, WriteDescriptor(stream, MenuDescriptor()))) return result;
        if (ErrorAccumulate(&result, WriteBytes(stream, kTagMenuBlock, block))) return result;
        if (ErrorAccumulate(&result, StreamWriteRecord(stream, 0, kTagMenuEnd, nullptr))) return result;
        if (ErrorAccumulate(&result, StreamWriteRecord(stream, 0, kTagSectionEnd, nullptr))) return result;
      }
    }
    // The document end record is left off once the result is fatal.
    if (!ErrorIsFatal(result)) ErrorAccumulate(&result, StreamWriteRecord(stream, 0, kTagDocumentEnd, nullptr));
    // Only a result of exactly kOk clears isCopy; any notice leaves it unchanged.
    if (result == kOk) document.isCopy = false;
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace plinthora
