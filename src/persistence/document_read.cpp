// Reading documents: the document level, page and tool sections and objects. Everything read is
// outside input: each record's length is checked against what remains before it is used, counts
// never size anything the data have not proved, and every index is checked against its range.

#include <algorithm>
#include <cstring>
#include <new>

#include "core/class_table.h"
#include "core/construct.h"
#include "core/construction_rules.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "persistence/compact_transform.h"
#include "persistence/document.h"
#include "persistence/document_records.h"
#include "persistence/options_records.h"
#include "text/font_list.h"

namespace plinthora {

namespace {

// This reader's version of each section kind (0..3); kinds from 4 on are unknown.
constexpr std::array<std::uint16_t, 4> kReaderVersions = {4, 4, 4, 1};
constexpr std::uint16_t kThisFormatVersion = 4;
constexpr std::uint32_t kSmallestObjectRecord = kRecordHeaderSize + kCompactObjectHeaderSize;

// The old label counter record's 13 entries: classes 0..10, the general counter, class 11.
constexpr std::array<int, kOldLabelCounterEntries> kOldCounterSequence = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                                         kGeneralLabelSequence, 11};

using Bytes = std::span<const std::uint8_t>;

std::uint32_t LoadU32(Bytes bytes, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

std::uint16_t LoadU16(Bytes bytes, std::size_t at) {
  std::uint16_t value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

bool OutOfData(StreamHandle stream) { return StreamError(stream) == kErrOutOfData; }

// A failure met while reading records: the end of the data inside a structure is damage.
Result ReadFailure(StreamHandle stream, Result code) { return code == kErrOutOfData || OutOfData(stream) ? kErrDamaged : code; }

// The data ended between two records (not inside one), after content of a later version was met:
// what follows such content is not this version's to judge, so the end of the data is tolerated.
bool ToleratedEnd(StreamHandle stream, Result result) {
  return OutOfData(stream) && StreamAtEnd(stream) &&
         (result == kNoticeUnknownObjects || result == kNoticeSectionsSkipped);
}

struct SectionReader {
  SectionReader(StreamHandle s, Sketch& k, Document& d, bool page, const SectionFormat& f, std::vector<StoredRecord>* c)
      : stream(s), sketch(k), document(d), isPage(page), format(f), capture(c) {}

  StreamHandle stream;
  Sketch& sketch;
  Document& document;
  bool isPage;
  SectionFormat format;
  std::vector<StoredRecord>* capture;
  std::int32_t objectCount = 0;
  std::vector<SketchObject*> index = std::vector<SketchObject*>(1);  // saved index -> object; null: left out
  std::vector<int> fontMap;          // the section's font k (from 1) -> the program's font number
  std::vector<MfsStyle> styles;      // the section's text styles
  std::vector<std::uint32_t> selection;
  std::int64_t coordinateSystem = -1;
  bool objectsStarted = false;
  int freeObjectsRead = 0;

  // Reads the next record, keeping a copy when the section is captured.
  Result Next(std::uint32_t& tag, Bytes& payload) {
    std::uint32_t length = 0;
    const std::uint8_t* data = nullptr;
    const Result result = StreamReadRecord(stream, &tag, &length, &data);
    if (result != kOk) return result;
    payload = Bytes(data, length);
    if (capture) capture->push_back(StoredRecord{tag, std::vector<std::uint8_t>(payload.begin(), payload.end())});
    return kOk;
  }

  Result Skip() {
    std::uint32_t tag = 0;
    Bytes payload;
    return Next(tag, payload);
  }

  int MapFont(int fileFont) const {
    if (fileFont == 0) return 0;
    if (fileFont < 1 || static_cast<std::size_t>(fileFont) > fontMap.size()) return 1;
    return fontMap[static_cast<std::size_t>(fileFont - 1)];
  }
};

// Reads a fixed record with its routine: 35 when shorter, 4 when longer.
template <typename Routine>
Result ReadFixed(Bytes payload, Routine&& routine) {
  Transfer t = Transfer::Read(payload);
  routine(t);
  return FixedRecordResult(t);
}

void ApplyLabelCounter(Sketch& sketch, int sequence, const LabelCounter& counter) {
  // Out-of-range entries are ignored: the sequence keeps its state.
  if (counter.position > 512 || counter.subscript > 32768) return;
  LabelSequence& entry = sketch.labelSequences[static_cast<std::size_t>(sequence)];
  entry.position = counter.position;
  entry.subscript = counter.subscript;
  entry.number = 1;
}

Result ReadLabelCounter(SectionReader& r, std::uint32_t tag, Bytes payload) {
  LabelCounter counter;
  const Result result = ReadFixed(payload, [&](Transfer& t) { TransferLabelCounter(t, counter); });
  if (IsFailure(result) || !r.isPage) return result;
  if (tag == kTagGeneralLabelCounter) ApplyLabelCounter(r.sketch, kGeneralLabelSequence, counter);
  else if (tag - kTagLabelCounterBase < static_cast<std::uint32_t>(kObjectClassCount))
    ApplyLabelCounter(r.sketch, static_cast<int>(tag - kTagLabelCounterBase), counter);
  return result;
}

Result ReadOldLabelCounters(SectionReader& r, Bytes payload) {
  std::array<LabelCounter, kOldLabelCounterEntries> counters{};
  const Result result = ReadFixed(payload, [&](Transfer& t) {
    for (LabelCounter& c : counters) TransferLabelCounter(t, c);
  });
  if (IsFailure(result) || !r.isPage) return result;
  for (std::size_t i = 0; i < counters.size(); ++i) ApplyLabelCounter(r.sketch, kOldCounterSequence[i], counters[i]);
  return result;
}

// The optional records of a section, before, between and after its objects. Returns when the next
// record belongs to the next part of the section.
Result ReadOptionalRecords(SectionReader& r) {
  Result result = kOk;
  for (;;) {
    const std::uint32_t tag = StreamPeekTag(r.stream);
    if (tag == 0) {
      const Result error = StreamError(r.stream);
      if (error != kOk) ErrorAccumulate(&result, error);
      return result;
    }
    const bool optionTag = IsOptionTag(tag);
    const bool counterTag = tag >= kTagGeneralLabelCounter && tag <= kTagLabelCounterLast;
    const bool known = tag == kTagTitle || tag == kTagIgnored1101 || tag == kTagProgramFlags || tag == kTagOldLabelCounters ||
                       counterTag || tag == kTagVersionStamp || tag == kTagFont || tag == kTagTextStyle || optionTag ||
                       tag == kTagSelection || tag == kTagCoordinateSystem || tag >= kTagSupplementalFirst;
    if (!known) return result;  // below 8000 and not expected here

    if (optionTag && r.isPage && r.capture == nullptr) {
      if (ErrorAccumulate(&result, OptionsReadRecord(r.stream, r.sketch.options))) return result;
      continue;
    }
    std::uint32_t readTag = 0;
    Bytes payload;
    if (ErrorAccumulate(&result, r.Next(readTag, payload))) return result;
    Result step = kOk;
    switch (readTag) {
      case kTagTitle: {
        // A page's name, or a tool's.
        const std::string title = ReadPlainString(payload);
        SetPageName(r.sketch, &title);
        break;
      }
      case kTagOldLabelCounters:
        step = r.format.davuvizozu ? ReadOldLabelCounters(r, payload) : kErrDamaged;
        break;
      case kTagVersionStamp:
        if (r.document.platform == 0) {
          const std::string stamp = ReadPlainString(payload);
          if (stamp.find("_M_") != std::string::npos) r.document.platform = 2;
          else if (stamp.find("_W_") != std::string::npos) r.document.platform = 3;
        }
        break;
      case kTagFont:
        if (r.objectsStarted) {
          step = kErrRecordLong;
        } else {
          FontRecord font;
          Transfer t = Transfer::Read(payload);
          TransferFontRecord(t, font);
          if (!t.Ok()) step = kErrDamaged;
          else r.fontMap.push_back(TheFontList().Find(font.face, font.charset));
          r.format.fontMap = r.fontMap;
        }
        break;
      case kTagTextStyle:
        if (r.objectsStarted) {
          step = kErrRecordLong;
        } else {
          MfsStyle style;
          step = ReadFixed(payload, [&](Transfer& t) { TransferTextStyle(t, style); });
          style[MfsStyle::kFont] = static_cast<std::int16_t>(r.MapFont(style[MfsStyle::kFont]));
          if (!IsFailure(step)) r.styles.push_back(style);
        }
        break;
      case kTagSelection:
        for (std::size_t at = 0; at + 4 <= payload.size(); at += 4) r.selection.push_back(LoadU32(payload, at));
        break;
      case kTagCoordinateSystem:
        if (payload.size() >= 4) r.coordinateSystem = LoadU32(payload, 0);
        break;
      default:
        if (counterTag) step = ReadLabelCounter(r, readTag, payload);
        else if (readTag >= kTagSupplementalFirst && readTag < kTagSilentFirst) step = kErrRecordLong;
        break;
    }
    if (ErrorAccumulate(&result, step)) return result;
  }
}

// Consumes the records of 8000 and above that may stand between the steps of an object: picture
// data, the persistent flag's record, and supplemental records (notice 4 below 9000). With
// `objectOnly`, only the records that can belong to the object are taken (in formats without an
// object end record, the section's own records follow the last object directly).
Result ConsumeHighRecords(SectionReader& r, SketchObject& object, bool objectOnly) {
  Result result = kOk;
  for (;;) {
    const std::uint32_t tag = StreamPeekTag(r.stream);
    if (tag == 0) return StreamError(r.stream) != kOk ? ErrorAccumulate(result, StreamError(r.stream)) : result;
    if (tag < kTagSupplementalFirst) return result;
    const bool belongs = tag == kTagNotPersistent || (tag >= kTagPictureFirst && tag <= kTagPictureLast);
    if (objectOnly && !belongs) return result;
    if (ErrorAccumulate(&result, r.Skip())) return result;
    if (tag == kTagNotPersistent) object.persistent = 0;
    else if (tag < kTagSilentFirst) ErrorAccumulate(&result, kErrRecordLong);
  }
}

// Skips the rest of an object that cannot be built: through its end record, or in formats without
// one up to the next object, the section end or a record of 8000 and above.
Result SkipObject(SectionReader& r, Result code) {
  for (;;) {
    if (r.format.formatVersion <= 1) {
      const std::uint32_t tag = StreamPeekTag(r.stream);
      if (tag == 0) return StreamError(r.stream) != kOk ? StreamError(r.stream) : code;
      if (tag == kTagObjectHeader || tag == kTagPageEnd || tag == kTagToolEnd || tag >= kTagSupplementalFirst) return code;
    }
    std::uint32_t tag = 0;
    Bytes payload;
    const Result result = r.Next(tag, payload);
    if (result != kOk) return result;
    if (r.format.formatVersion > 1 && tag == kTagObjectEnd) return code;
  }
}

// Record 2003: the construction's own values. 9 when the record belongs to another construction.
Result ReadConstructionData(SectionReader& r, Construction construction, std::span<SketchObject* const> parents, Bytes payload,
                            std::vector<std::uint8_t>& body, std::vector<std::uint32_t>& words, bool& viaRoutine) {
  viaRoutine = false;
  if (payload.size() < 4) return kErrDamaged;
  const ConstructionInfo& info = ConstructionInfoOf(construction);
  const std::uint32_t head = LoadU32(payload, 0);
  Result result = kOk;
  Bytes data = payload.subspan(4);
  if (r.format.davuvizozu) {
    if (static_cast<int>(head & 0xFF) != info.fileCode) return kNoticeUnknownObjects;
    const std::size_t size = (head >> 8) & 0xFF;
    if (size > data.size()) return kErrDamaged;
    if (size < data.size()) result = kErrRecordLong;
    data = data.first(size);
    if (HasCompactForm(construction)) {
      if (!WordsFromCompact(construction, data, r.sketch.options, TheEngine().preferences.resolutionInEffect, words))
        return kErrDamaged;
      return result;
    }
  } else {
    if (static_cast<int>(head & 0xFFFF) != info.fileCode) return kNoticeUnknownObjects;
    if (construction == Construction::kPointOnPath) {
      const int pathType = parents.empty() ? -1 : KindInfoOf(parents[0]->kind).pathType;
      if (static_cast<int>(head >> 16) != pathType) return kNoticeUnknownObjects;
    }
  }
  if (info.transferData) {
    viaRoutine = true;
    body.assign(data.begin(), data.end());
    return result;
  }
  if (data.size() % 4 != 0 || data.size() / 4 > DataListHandle::kMaxCapacity) return kErrDamaged;
  words.resize(data.size() / 4);
  if (!data.empty()) std::memcpy(words.data(), data.data(), data.size());
  return result;
}

// Links a complete object to its parents and appends it to the sketch.
Result AdmitObject(SectionReader& r, ObjectPtr object) {
  SketchObject* raw = object.get();
  for (std::size_t i = 0; i < raw->parents.Count(); ++i) {
    if (!raw->parents[i]->children.Append(raw)) {
      for (std::size_t j = 0; j < i; ++j) raw->parents[j]->children.Remove(raw, true);
      return kErrDamaged;  // more children than any sketch can hold
    }
  }
  InsertObject(r.sketch, std::move(object));
  r.index.back() = raw;
  return kOk;
}

// Reads one object, saved index `savedIndex` (its entry in the index table stays null unless the
// object is built).
Result ReadObject(SectionReader& r, std::int32_t savedIndex) {
  r.index.push_back(nullptr);
  r.objectsStarted = true;
  Result result = kOk;
  std::uint32_t tag = 0;
  Bytes payload;
  if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
  if (tag != kTagObjectHeader || payload.size() < kCompactObjectHeaderSize) return kErrDamaged;
  if (payload.size() > kObjectHeaderSize) ErrorAccumulate(&result, kErrRecordLong);
  const bool withColour = payload.size() >= 15;
  ObjectHeader header;
  {
    Transfer t = Transfer::Read(payload);
    TransferObjectHeader(t, header, withColour);
  }

  const std::optional<Construction> knownConstruction = ConstructionFromFileCode(header.construction);
  const std::optional<ObjectClass> knownClass = ClassFromFileCode(header.objectClass);
  if (!knownConstruction || !knownClass) return SkipObject(r, ErrorAccumulate(result, kNoticeUnknownObjects));
  const Construction construction = *knownConstruction;
  const ObjectClass objectClass = *knownClass;
  const ConstructionInfo& info = ConstructionInfoOf(construction);
  Kind kind = KindFromFileCode(header.kind).value_or(Kind::kNone);
  if (kind == Kind::kNone) {
    // A kind code this version does not know: the construction's own kind stands in when it has one.
    const Kind fallback = info.defaultKind;
    const bool fixed = info.kindRule == KindRule::kFixed || info.kindRule == KindRule::kFromTemplate;
    if (!fixed || !IsValidKind(fallback) || fallback >= kFirstUnionKind)
      return SkipObject(r, ErrorAccumulate(result, kNoticeUnknownObjects));
    kind = fallback;
  }
  const ObjectClassInfo& records = ClassInfo(objectClass);
  if (!records.built || !info.built) return SkipObject(r, ErrorAccumulate(result, kNoticeUnknownObjects));
  std::int32_t state = header.state;
  if (state > 4) {
    state = 1;
    ErrorAccumulate(&result, kErrRecordLong);
  }
  std::int32_t lineStyle = header.lineStyle;
  if (lineStyle > 2) {
    lineStyle = 1;
    ErrorAccumulate(&result, kErrRecordLong);
  }
  if (!KindFitsClass(kind, objectClass)) return kErrDamaged;
  if (construction == Construction::kFree && !records.hasState) return kErrDamaged;

  // Parents, by saved index: each must lie in the section, and must have been built.
  std::vector<SketchObject*> parents;
  if (construction != Construction::kFree) {
    if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
    if (tag != kTagParents || payload.size() < 4 || payload.size() % 4 != 0 || payload.size() >= kMaxParentRecord)
      return kErrDamaged;
    const std::uint32_t count = LoadU32(payload, 0);
    if (count != payload.size() / 4 - 1) return kErrDamaged;
    bool missing = false;
    parents.reserve(count);
    for (std::uint32_t i = 1; i <= count; ++i) {
      const std::uint32_t parentIndex = LoadU32(payload, 4 * i);
      if (parentIndex < 1 || parentIndex > static_cast<std::uint32_t>(r.objectCount)) return kErrDamaged;
      if (parentIndex >= static_cast<std::uint32_t>(savedIndex) || r.index[parentIndex] == nullptr) missing = true;
      else parents.push_back(r.index[parentIndex]);
    }
    if (missing) return SkipObject(r, ErrorAccumulate(result, kNoticeUnknownObjects));
    if (ResultClass(construction, parents) != objectClass || !ParentsFit(construction, parents)) return kErrDamaged;
  }

  std::vector<std::uint8_t> dataBody;
  std::vector<std::uint32_t> dataWords;
  bool dataViaRoutine = false;
  if (StreamPeekTag(r.stream) == kTagConstructionData) {
    if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
    const Result data = ReadConstructionData(r, construction, parents, payload, dataBody, dataWords, dataViaRoutine);
    if (data == kNoticeUnknownObjects) return SkipObject(r, ErrorAccumulate(result, data));
    if (ErrorAccumulate(&result, data)) return result;
  }

  std::vector<std::uint8_t> classData;
  if (records.hasDefinition) {
    if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
    if (tag != kTagClassDataBase + static_cast<std::uint32_t>(objectClass)) return kErrDamaged;
    classData.assign(payload.begin(), payload.end());
  }

  LabelBlock label;
  bool hasLabel = false;
  if (StreamPeekTag(r.stream) == kTagLabel) {
    if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
    if (ErrorAccumulate(&result, ReadFixed(payload, [&](Transfer& t) { TransferLabel(t, label); }))) return result;
    if (label.source > 8) return SkipObject(r, ErrorAccumulate(result, kNoticeUnknownObjects));
    hasLabel = true;
  }

  // Build the object.
  const ObjectClassInfo& classInfo = ClassInfo(objectClass);
  ObjectTemplate objectTemplate;
  objectTemplate.construction = construction;
  objectTemplate.traced = header.flags & 1;
  objectTemplate.visibility = state;
  objectTemplate.lineStyle = lineStyle;
  objectTemplate.kind = kind;
  objectTemplate.colour = withColour ? Rgb(header.red, header.green, header.blue)
                                     : r.sketch.options.colours[static_cast<std::size_t>(classInfo.colourSlot)];
  ObjectPtr object = AllocateObject(objectClass, objectTemplate);
  object->kind = kind;
  object->attributes = static_cast<std::uint8_t>(header.flags >> 8);
  if ((header.flags & 2) != 0) object->selectable = 0;
  object->parents = ObjectListHandle::FromSpan(std::span<SketchObject* const>(parents));
  object->constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(dataWords));
  if (classInfo.category != kCategoryRule)
    object->textStyle = TheEngine().preferences.categoryTextStyles[static_cast<std::size_t>(classInfo.category)];
  if (hasLabel) object->label = label;
  if (dataViaRoutine) {
    Transfer t = Transfer::Read(dataBody);
    if (info.transferData(*object, t) != kOk || !t.Ok()) return kErrDamaged;
    if (t.Remaining() > 0) ErrorAccumulate(&result, kErrRecordLong);
    // The file's pixels may come from another screen resolution: fixed distances follow their
    // values as typed, as in the compact form, which is rebuilt at this resolution.
    if (HasCompactForm(construction))
      (void)RecomputeFixedDistances(construction, object->constructionData.Entries(),
                                    TheEngine().preferences.resolutionInEffect);
  }
  if (records.hasDefinition) {
    Transfer t = Transfer::Read(classData);
    const Result definition = records.readDefinition(*object, t, r.format);
    // A definition its class rejects leaves the object out, and the objects built on it.
    if (definition == kNoticeUnknownObjects) return SkipObject(r, ErrorAccumulate(result, definition));
    if (ErrorAccumulate(&result, definition)) return result;
    if (!t.Ok()) return kErrDamaged;
  }
  if (classInfo.ops.initPayload) {
    PayloadArguments arguments;
    if (objectClass == ObjectClass::kPolygonInterior && construction != Construction::kFree)
      arguments.vertexCount = info.classRule == ClassRule::kFamilyOfFirstParent && !parents.empty()
                                  ? parents[0]->polygon().VertexCount()
                                  : static_cast<int>(parents.size());
    if (!classInfo.ops.initPayload(object.get(), &arguments)) return kErrNoMemory;
  }

  // Without object end records, the section's own records may follow any step of the last object.
  const bool lastStep = r.format.formatVersion <= 1;
  if (ErrorAccumulate(&result, ConsumeHighRecords(r, *object, lastStep))) return result;
  if (StreamPeekTag(r.stream) == kTagOldObjectStyle) {
    if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
    MfsStyle style = object->textStyle;
    if (ErrorAccumulate(&result, ReadFixed(payload, [&](Transfer& t) { TransferOldObjectStyle(t, style); }))) return result;
    style[MfsStyle::kFont] = static_cast<std::int16_t>(r.MapFont(style[MfsStyle::kFont]));
    object->textStyle = style;
    if (ErrorAccumulate(&result, ConsumeHighRecords(r, *object, lastStep))) return result;
  }
  if (StreamPeekTag(r.stream) == kTagObjectStyle) {
    if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
    if (payload.size() < 2) return kErrDamaged;
    if (payload.size() > 2) ErrorAccumulate(&result, kErrRecordLong);
    const std::uint16_t number = LoadU16(payload, 0);
    if (number < r.styles.size()) object->textStyle = r.styles[number];
    else ErrorAccumulate(&result, kErrRecordLong);
  }

  if (construction == Construction::kFree) {
    if (ErrorAccumulate(&result, ConsumeHighRecords(r, *object, lastStep))) return result;
    if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
    if (tag != kTagStateBase + static_cast<std::uint32_t>(objectClass) && tag != kTagStateAlternative) return kErrDamaged;
    auto transferPayload = classInfo.ops.transferPayload;
    if (transferPayload == nullptr) return kErrDamaged;
    Transfer t = Transfer::Read(payload);
    if (transferPayload(*object, t) != kOk || !t.Ok()) return kErrDamaged;
    if (t.Remaining() > 0) ErrorAccumulate(&result, kErrRecordLong);
    object->exists = 1;
    ++r.freeObjectsRead;
  }
  if (ErrorAccumulate(&result, ConsumeHighRecords(r, *object, lastStep))) return result;
  if (!lastStep) {
    if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
    if (tag != kTagObjectEnd) return kErrDamaged;
  }
  ErrorAccumulate(&result, AdmitObject(r, std::move(object)));
  return result;
}

// Record 1204 of a tool: its givens, by saved index.
Result ReadToolGivens(SectionReader& r) {
  std::uint32_t tag = 0;
  Bytes payload;
  Result result = r.Next(tag, payload);
  if (result != kOk) return result;
  if (tag != kTagToolGivens || payload.size() < 4) return kErrDamaged;
  const std::uint32_t count = LoadU32(payload, 0);
  if (count < static_cast<std::uint32_t>(r.freeObjectsRead) || count > (payload.size() - 4) / 4) return kErrDamaged;
  std::vector<SketchObject*>& givens = r.sketch.toolGivens;
  givens.clear();
  for (std::uint32_t i = 1; i <= count; ++i) {
    const std::uint32_t given = LoadU32(payload, 4 * i);
    if (given < 1 || given > static_cast<std::uint32_t>(r.objectCount)) return kErrDamaged;
    // A given must be a free object that was read, and name one given only.
    SketchObject* object = given < r.index.size() ? r.index[given] : nullptr;
    if (object == nullptr || object->construction != Construction::kFree ||
        std::find(givens.begin(), givens.end(), object) != givens.end())
      return kErrDamaged;
    givens.push_back(object);
  }
  if (StreamPeekTag(r.stream) == kTagToolPrompt) {
    std::uint32_t promptTag = 0;
    Bytes prompt;
    if (ErrorAccumulate(&result, r.Next(promptTag, prompt))) return result;
    r.sketch.toolComment = ReadPlainString(prompt);
  }
  return result;
}

Result ReadSectionBody(SectionReader& r) {
  Result result = kOk;
  std::uint32_t tag = 0;
  Bytes payload;
  if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
  if (tag != (r.isPage ? kTagPageBegin : kTagToolBegin)) return kErrDamaged;
  SectionBegin begin;
  if (ErrorAccumulate(&result, ReadFixed(payload, [&](Transfer& t) { TransferSectionBegin(t, begin); }))) return result;
  if (begin.objectCount < 0) return kErrDamaged;
  r.objectCount = begin.objectCount;

  Sketch& sketch = r.sketch;
  sketch.visibleArea.left = begin.left;
  sketch.visibleArea.top = begin.top;
  if (r.format.davuvizozu) {
    sketch.visibleArea.right = static_cast<std::int16_t>(begin.extent & 0xFFFF);
    sketch.visibleArea.bottom = static_cast<std::int16_t>(begin.extent >> 16);
    // This format's header has no window size: the page's visible part gives it.
    const int width = sketch.visibleArea.right - sketch.visibleArea.left;
    const int height = sketch.visibleArea.bottom - sketch.visibleArea.top;
    if (r.isPage && width >= 50 && height >= 50) {
      r.document.windowWidth = width;
      r.document.windowHeight = height;
    }
  } else {
    sketch.visibleArea.right = static_cast<std::int16_t>(std::clamp(begin.left + r.document.windowWidth, -32768, 32767));
    sketch.visibleArea.bottom = static_cast<std::int16_t>(std::clamp(begin.top + r.document.windowHeight, -32768, 32767));
    sketch.displaySetting = static_cast<std::uint16_t>(begin.extent & 0xFFFF);
    sketch.displayFlag = (begin.extent >> 16) & 1;
  }
  sketch.options.angleUnit = begin.angleUnit > 2 ? 0 : begin.angleUnit;
  sketch.options.distanceUnit = begin.distanceUnit > 2 ? 1 : begin.distanceUnit;
  sketch.sketchValue = begin.sketchValue;

  // The index table grows as objects arrive: the count alone proves nothing. What remains of the
  // data bounds how much room is worth making in advance.
  std::uint32_t size = 0, position = 0;
  if (StreamSize(r.stream, size) == kOk && StreamPosition(r.stream, position) == kOk && size >= position)
    r.index.reserve(1 + std::min<std::size_t>(static_cast<std::size_t>(r.objectCount), (size - position) / kSmallestObjectRecord));

  if (ErrorAccumulate(&result, ReadOptionalRecords(r))) return result;
  for (std::int32_t i = 1; i <= r.objectCount; ++i) {
    if (ErrorAccumulate(&result, ReadObject(r, i))) return result;
    if (ErrorAccumulate(&result, ReadOptionalRecords(r))) return result;
  }
  if (!r.isPage && ErrorAccumulate(&result, ReadToolGivens(r))) return result;
  if (ErrorAccumulate(&result, ReadOptionalRecords(r))) return result;
  if (ErrorAccumulate(&result, r.Next(tag, payload))) return result;
  if (tag != (r.isPage ? kTagPageEnd : kTagToolEnd)) return kErrDamaged;
  return result;
}

void FinishPage(SectionReader& r) {
  for (std::uint32_t saved : r.selection) {
    if (saved >= 1 && saved < r.index.size() && r.index[saved] != nullptr) Select(r.sketch, *r.index[saved]);
  }
  if (r.coordinateSystem >= 1 && static_cast<std::size_t>(r.coordinateSystem) < r.index.size()) {
    SketchObject* system = r.index[static_cast<std::size_t>(r.coordinateSystem)];
    if (system != nullptr && system->objectClass == ObjectClass::kCoordinateSystem) r.sketch.currentCoordinateSystem = system;
  }
  RecomputeAll(r.sketch, false);
}

// The three kinds of reading a section descriptor allows.
struct DescriptorDecision {
  Result result = kOk;
  int action = 0;       // 0: none applies
  int message = -1;     // index of the descriptor's message that applies
};

DescriptorDecision Decide(const SectionDescriptor& d) {
  DescriptorDecision decision;
  const int readerVersion = d.kind < kReaderVersions.size() ? kReaderVersions[d.kind] : -1;
  if (readerVersion < 0) {
    decision = {kNoticeSectionsSkipped, d.actionUnknownKind, 0};
  } else if (readerVersion < d.minimumReader) {
    decision = {d.actionTooOld == kActionRefuse || d.kind == 0 ? kErrOtherVersion : kNoticeSectionsSkipped, d.actionTooOld, 1};
  } else if (readerVersion < d.writerVersion) {
    decision = {kOk, d.actionOlder, 2};
  } else {
    return decision;
  }
  // An action out of range means refusing, and refusing is a failure whatever the case.
  if (decision.action < kActionRefuse || decision.action > 5) decision.action = kActionRefuse;
  if (decision.action == kActionRefuse) decision.result = kErrOtherVersion;
  return decision;
}

// Skips records through the next section end.
Result SkipSection(StreamHandle stream) {
  for (;;) {
    std::uint32_t tag = 0, length = 0;
    const std::uint8_t* data = nullptr;
    const Result result = StreamReadRecord(stream, &tag, &length, &data);
    if (result != kOk) return result;
    if (tag == kTagSectionEnd) return kOk;
  }
}

Result ReadMenuBlock(StreamHandle stream, Document& document) {
  std::uint32_t tag = 0, length = 0;
  const std::uint8_t* data = nullptr;
  Result result = StreamReadRecord(stream, &tag, &length, &data);
  if (result != kOk) return ReadFailure(stream, result);
  if (tag != kTagMenuBlock) return kErrDamaged;
  std::vector<std::uint8_t> block(data, data + length);
  result = StreamReadRecord(stream, &tag, &length, &data);
  if (result != kOk) return ReadFailure(stream, result);
  if (tag != kTagMenuEnd) return kErrDamaged;
  document.menuBlocks.push_back(std::move(block));
  return kOk;
}

// Reads the part of the file before the sections. Returns the header's result; `done` is set when
// the file is not a document of this format (the result then says what it is).
Result ReadDocumentStart(StreamHandle stream, Document& document, DocumentHeader& header, bool& done) {
  done = true;
  std::uint8_t magic[6] = {};
  Result result = StreamRead(stream, magic, 4);
  if (result != kOk) return result == kErrOutOfData ? kErrNotDocument : result;
  if (std::memcmp(magic, kDocumentMagic, 4) == 0) {
    std::array<std::uint8_t, kHeaderSize> bytes{};
    std::uint32_t tag = 0, length = 0;
    result = StreamReadRecordInto(stream, &tag, &length, bytes.data(), kHeaderSize);
    if (IsFailure(result)) return ReadFailure(stream, result);
    if (tag != kTagHeader) return kErrOtherVersion;
    Result notices = result == kErrRecordLong ? kErrRecordLong : kOk;
    Transfer t = Transfer::Read(bytes);
    TransferDocumentHeader(t, header);
    if (header.formatVersion > kThisFormatVersion) ErrorAccumulate(&notices, kErrRecordLong);
    if (header.formatVersion < kThisFormatVersion) ErrorAccumulate(&notices, kNoticeOlderWriter);
    if (header.minimumReader > kThisFormatVersion) return kErrOtherVersion;
    document.attribute = header.attribute;
    document.platform = header.platform >= 4 ? 1 : header.platform;
    if (header.formatVersion > 1) {
      document.windowWidth = std::max<int>(header.windowWidth, 50);
      document.windowHeight = std::max<int>(header.windowHeight, 50);
    }
    done = false;
    return notices;
  }
  // Files of the previous formats are recognised, but this program has no importer for them: they
  // are refused with a code that says so, rather than opened with nothing in them.
  if (std::memcmp(magic, "ZYLk", 4) == 0) return kErrLegacyFormat;
  if (std::memcmp(magic, "ZYLc", 4) == 0) return kErrNoSketches;  // an old tool file: never a document
  if (magic[0] != 0 || magic[1] != 0 || (magic[2] & 0xC0) != 0) return kErrNotDocument;
  if (StreamRead(stream, magic + 4, 2) != kOk) return kErrNotDocument;
  const int version = (magic[4] << 8) | magic[5];
  if (version < 10) return kErrFirstVersions;
  if (version > 12) return kErrOtherVersion;
  return kErrLegacyFormat;
}

Result ReadDocumentSections(StreamHandle stream, Document& document, const DocumentHeader& header, bool& copy,
                            std::string& message, Result& messageResult, Result result) {
  SectionFormat format;
  format.formatVersion = header.formatVersion;
  format.davuvizozu = header.formatVersion <= 1;
  bool messageKept = false;
  const int sections = header.pages + header.tools + header.menus + header.otherSections;
  for (int s = 0; s < sections; ++s) {
    // A document that ended after content of a later version opens with what was read.
    if (ToleratedEnd(stream, result)) break;
    std::uint32_t tag = 0, length = 0;
    const std::uint8_t* data = nullptr;
    Result step = StreamReadRecord(stream, &tag, &length, &data);
    if (step != kOk) return ErrorAccumulate(result, ReadFailure(stream, step));
    if (tag != kTagDescriptor) return ErrorAccumulate(result, kErrDamaged);
    SectionDescriptor descriptor;
    {
      Transfer t = Transfer::Read(Bytes(data, length));
      TransferSectionDescriptor(t, descriptor);
      if (!t.Ok()) return ErrorAccumulate(result, kErrDamaged);
    }
    const DescriptorDecision decision = Decide(descriptor);
    ErrorAccumulate(&result, decision.result);
    if (decision.message >= 0 && decision.action >= kActionRefuse && decision.action <= kActionGoOn) {
      const std::string& text = descriptor.messages[static_cast<std::size_t>(decision.message)];
      if (!text.empty() && (!messageKept || decision.result >= messageResult)) {
        message = text;
        messageResult = decision.result;
        messageKept = true;
      }
    }
    if (ErrorIsFatal(result)) return result;
    if (decision.action == kActionCopy) copy = true;

    bool sectionRead = decision.result == kOk;
    if (sectionRead) {
      switch (descriptor.kind) {
        case kSectionPage: {
          format.sectionVersion = descriptor.writerVersion;
          auto page = CreateSketch(&document);
          step = SectionRead(stream, *page, document, true, format);
          document.pages.push_back(std::move(page));
          if (decision.action == kActionReadAsCopyWithoutTitle || decision.action == kActionCopy) copy = true;
          if (decision.action == kActionReadAsCopyWithoutTitle) SetPageName(*document.pages.back(), nullptr);
          break;
        }
        case kSectionTool:
          if (descriptor.writerVersion < 4) {
            step = kNoticeSectionsSkipped;
            sectionRead = false;
          } else {
            format.sectionVersion = descriptor.writerVersion;
            auto scratch = CreateSketch(nullptr);
            // The tool is kept as it was written, its descriptor included, and written back so.
            std::vector<StoredRecord> records;
            records.push_back(StoredRecord{kTagDescriptor, std::vector<std::uint8_t>(data, data + length)});
            step = SectionRead(stream, *scratch, document, false, format, &records);
            if (step == kOk || (IsNotice(step) && !OutOfData(stream))) {
              document.tools.push_back(std::move(records));
            } else if (step == kErrDamaged && !OutOfData(stream)) {
              // A damaged tool is left out with a notice; the rest of the document stands. The
              // section's remaining records are skipped unless its end was what the reader met.
              step = kNoticeSectionsSkipped;
              if (records.empty() || records.back().tag != kTagSectionEnd) sectionRead = false;
            }
          }
          break;
        case kSectionMenu:
          step = ReadMenuBlock(stream, document);
          break;
        default:
          step = kOk;
          break;
      }
      if (ErrorAccumulate(&result, step)) return result;
    }
    if (!sectionRead) {
      step = SkipSection(stream);
    } else {
      step = StreamReadRecord(stream, &tag, &length, &data);
      if (step == kOk && tag != kTagSectionEnd) return ErrorAccumulate(result, kErrDamaged);
    }
    if (step != kOk && !ToleratedEnd(stream, result)) return ErrorAccumulate(result, ReadFailure(stream, step));
  }
  if (ToleratedEnd(stream, result)) return result;
  // After the last section comes the document's end record: data that end before it, or inside
  // it, were cut short.
  std::uint32_t tag = 0, length = 0;
  const std::uint8_t* data = nullptr;
  const Result end = StreamReadRecord(stream, &tag, &length, &data);
  if (end != kOk) return ErrorAccumulate(result, ReadFailure(stream, end));
  return result;
}

}  // namespace

Result SectionRead(StreamHandle stream, Sketch& sketch, Document& document, bool isPage, const SectionFormat& format,
                   std::vector<StoredRecord>* capture) {
  SectionReader r(stream, sketch, document, isPage, format, capture);
  Result result = ReadSectionBody(r);
  // Data that end inside the section, between records or inside one, are damage.
  if (IsFailure(result)) result = ReadFailure(stream, result);
  if (isPage && !IsFailure(result)) FinishPage(r);
  return result;
}

Result DocumentRead(StreamHandle stream, Document& document, bool& copy, std::string& message) {
  copy = false;
  message.clear();
  try {
    DocumentHeader header;
    bool done = false;
    Result result = ReadDocumentStart(stream, document, header, done);
    if (done || IsFailure(result)) return result;

    Result messageResult = kOk;
    std::string kept;
    result = ReadDocumentSections(stream, document, header, copy, kept, messageResult, result);

    if (!IsFailure(result)) {
      if (header.currentPage < document.pages.size()) document.shownPage = header.currentPage;
      document.otherSections = 0;
      if (document.pages.empty() && !document.tools.empty()) ErrorAccumulate(&result, kErrNoSketches);
      if (!IsFailure(result) && result != kOk) copy = true;
      if (kept.empty() && document.pages.empty() && document.tools.empty() && document.menuBlocks.empty())
        ErrorAccumulate(&result, kErrOtherVersion);
    }
    if (!kept.empty() && result == messageResult) message = kept;
    document.isCopy = copy;
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace plinthora
