/*
 * Builds custom tools and stores them. A tool is a private one-page document whose sketch holds
 * free copies of selected objects as givens, and rebuilt copies of the objects made from them as
 * steps. Tools are kept as lists of section records: the tool sketch is written to a memory stream
 * and split into records, and is rebuilt by writing the records back and reading the section. A
 * process-wide folder state caches the tools found in .zyl files of one folder. LoadToolByName
 * looks in the document first, then in that cache.
 */
#include "customtools/custom_tool.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <set>
#include <unordered_set>

#include "core/construct.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "persistence/document.h"
#include "persistence/document_records.h"
#include "persistence/record_stream.h"
#include "shell/alerts.h"
#include "text/labels.h"

namespace plinthora {

// The holder document owns the single page, and sketch points into it, so sketch stays valid only
// while holder lives.
CustomTool::CustomTool() : holder(std::make_unique<Document>()) {
  holder->pages.push_back(CreateSketch(holder.get()));
  sketch = holder->pages.front().get();
}

CustomTool::~CustomTool() = default;

// A plain vector of the sketch's objects in sketch order, givens included.
std::vector<SketchObject*> CustomTool::Objects() const {
  std::vector<SketchObject*> objects;
  for (SketchObject* object : sketch->Objects()) objects.push_back(object);
  return objects;
}

// Counts the givens with the use-label bit; after SortGivens these are the leading givens.
std::size_t CustomTool::AssumedCount() const {
  return static_cast<std::size_t>(
      std::count_if(Givens().begin(), Givens().end(), [](const SketchObject* g) { return IsAssumedGiven(*g); }));
}

// The objects that are not givens, in sketch order, found by a linear search of the givens for
// each object.
std::vector<SketchObject*> CustomTool::Steps() const {
  std::vector<SketchObject*> steps;
  const std::vector<SketchObject*>& givens = Givens();
  for (SketchObject* object : sketch->Objects())
    if (std::find(givens.begin(), givens.end(), object) == givens.end()) steps.push_back(object);
  return steps;
}

// The kLabelSettingUseLabel bit of the label setting is what marks a given as assumed.
bool IsAssumedGiven(const SketchObject& given) { return (given.label.setting & kLabelSettingUseLabel) != 0; }

// The stable partition puts assumed givens first and keeps the order within each group: givens A,
// B (assumed), C become B, A, C.
void SortGivens(Sketch& toolSketch) {
  std::stable_partition(toolSketch.toolGivens.begin(), toolSketch.toolGivens.end(),
                        [](const SketchObject* g) { return IsAssumedGiven(*g); });
}

// The list is re-sorted after every change, so the assumed givens always stay in front.
void SetAssumed(CustomTool& tool, SketchObject& given, bool assumed) {
  if (assumed) given.label.setting |= kLabelSettingUseLabel;
  else given.label.setting &= static_cast<std::uint16_t>(~kLabelSettingUseLabel);
  SortGivens(*tool.sketch);
}

// Slots follow sketch order from 0, so a tool with two givens and one step numbers them 0, 1 and
// 2.
void NumberToolObjects(Sketch& toolSketch) {
  std::int32_t slot = 0;
  for (SketchObject* object : toolSketch.Objects()) object->toolSlot = slot++;
}

// Which objects form the tool ---------------------------------------------------------------------

namespace {

// The sets used while choosing a tool's objects. selected holds the user's selection. constructed
// holds the objects that become steps. implied holds candidates that become steps only when a
// constructed object needs them. givens holds the selected parents of steps.
struct Selection {
  std::unordered_set<const SketchObject*> selected, implied, constructed, givens;

  // An object is available to a child when it is selected, implied or constructed.
  [[nodiscard]] bool In(const SketchObject* o) const {
    return selected.contains(o) || implied.contains(o) || constructed.contains(o);
  }

  // The object becomes a step: its selected parents become givens, implied parents steps too.
  void Construct(SketchObject* object) {
    // The guard stops repeats, and stops the recursion when it reaches an object that is already a
    // step.
    if (constructed.contains(object)) return;
    constructed.insert(object);
    // An object taken as a given earlier and constructed now leaves the givens.
    implied.erase(object);
    givens.erase(object);
    // A parent that is already a step is skipped. An implied parent is made a step recursively.
    // Only a selected parent that is not a step becomes a given.
    for (SketchObject* parent : object->parents) {
      if (constructed.contains(parent)) continue;
      if (implied.contains(parent)) Construct(parent);
      else if (selected.contains(parent)) givens.insert(parent);
    }
  }
};

// An object with no parents never qualifies, so free objects can only be givens.
bool Qualifies(const Selection& s, const SketchObject& object) {
  if (object.ParentCount() == 0) return false;
  return std::all_of(object.parents.begin(), object.parents.end(), [&](const SketchObject* p) { return s.In(p); });
}


// Gives the object the next letter of its class's sequence that `used` does not hold yet.
void GiveUnusedLetter(Sketch& toolSketch, SketchObject& object, std::set<std::string>& used) {
  // Letters are drawn from the object's sequence until one is not in used, or until the sequence
  // gives an empty string; the number of tries is capped at 10000.
  const int sequence = LabelSequenceOf(object);
  std::string letter;
  for (int tries = 0; tries < 10000; ++tries) {
    letter = NextSequenceLabel(toolSketch, sequence);
    if (letter.empty() || !used.contains(letter)) break;
  }
  // With an empty letter the object's label stays as it was and nothing is reserved.
  if (letter.empty()) return;
  used.insert(letter);
  object.label.text = letter;
  object.label.source = kLabelSequence;
  object.label.subscriptStart = -1;
}

// Gives the givens letters of their classes where they have none (or share one with an earlier
// given), skipping letters other givens use.
void LetterGivens(Sketch& toolSketch) {
  // A given keeps its label when its source is at least a sequence, its text is not empty, and it
  // is the first given with that text. With two givens both labelled A, the first keeps A and the
  // second gets a new letter.
  std::set<std::string> used;
  std::vector<SketchObject*> needLetters;
  for (SketchObject* given : toolSketch.toolGivens) {
    if (given->label.source >= kLabelSequence && !given->label.text.empty() && used.insert(given->label.text).second)
      continue;
    needLetters.push_back(given);
  }
  // New letters are handed out only after every kept label is in used, so a new letter cannot take
  // a later given's kept label.
  for (SketchObject* given : needLetters) GiveUnusedLetter(toolSketch, *given, used);
}

// Gives the steps whose labels are not made from their parents' letters of their classes, skipping
// every label the tool uses, so that each step has its own name in the script. A step's sequence
// letter that a given (lettered afresh in the tool) or an earlier step already has is replaced;
// the user's own labels stay.
void LetterSteps(Sketch& toolSketch) {
  // First pass: the labels of every given and every user label are reserved before any step is
  // lettered.
  std::set<std::string> used;
  for (SketchObject* object : toolSketch.Objects()) {
    const bool given = std::find(toolSketch.toolGivens.begin(), toolSketch.toolGivens.end(), object) !=
                       toolSketch.toolGivens.end();
    if ((given || object->label.source >= kLabelUser) && !object->label.text.empty()) used.insert(object->label.text);
  }
  for (SketchObject* object : toolSketch.Objects()) {
    // Free objects and objects with user labels keep their labels.
    if (object->construction == Construction::kFree || object->label.source >= kLabelUser) continue;
    // A sequence label stays when no given, user label or earlier step holds it yet; otherwise it
    // is replaced.
    if (object->label.source == kLabelSequence) {
      if (!object->label.text.empty() && used.insert(object->label.text).second) continue;
    } else if (HasDerivedLabel(*object) || !ClassDrawsLabel(*object)) {
      continue;
    }
    GiveUnusedLetter(toolSketch, *object, used);
  }
}

}  // namespace

// A given is a free object of the same class as the source, with the source's kind, styles, text
// style and payload state. It has no parents and is marked as not existing.
ObjectPtr MakeGiven(const SketchObject& source) {
  ObjectTemplate objectTemplate;
  objectTemplate.construction = Construction::kFree;
  objectTemplate.kind = source.kind;
  objectTemplate.lineStyle = source.lineStyle;
  objectTemplate.colour = source.colour;
  ObjectPtr given = AllocateObject(source.objectClass, objectTemplate);
  given->kind = source.kind;
  const ClassOps& ops = ClassInfo(source.objectClass).ops;
  PayloadArguments arguments;
  if (const PolygonPayload* polygon = PolygonIf(source.payload))
    arguments.vertexCount = static_cast<int>(polygon->vertices.size());
  // A failed payload setup is thrown as bad_alloc, which DefineToolFromSelection turns into
  // kErrNoMemory. A polygon's vertex count goes into the arguments so the payload can take the
  // copied vertices.
  if (ops.initPayload && !ops.initPayload(given.get(), &arguments)) throw std::bad_alloc();
  if (ops.copyState) ops.copyState(source, *given);
  given->textStyle = source.textStyle;
  given->exists = 0;
  // The label goes with the given when the user gave it or it came from a letter sequence.
  if (source.label.source >= kLabelSequence) {
    given->label.text = source.label.text;
    given->label.source = source.label.source;
    given->label.subscriptStart = -1;
  }
  // The assumed bit is always cleared here; DefineToolFromSelection sets it again only on the last
  // coordinate-system given.
  given->label.setting = source.label.setting & static_cast<std::uint16_t>(~kLabelSettingUseLabel);
  return given;
}

// Builds a tool from the selection in source, replacing the selection with the shown steps. It
// returns without touching tool or the selection when nothing qualifies or a copy fails.
Result DefineToolFromSelection(Sketch& source, const std::string& name, std::unique_ptr<CustomTool>& tool,
                               const ToolDefinitionOptions& options) {
  try {
    Selection s;
    for (SketchObject* object : SelectionArray(source)) s.selected.insert(object);
    // A value below 0 means the user is asked at the first visible non-existing candidate, and
    // that answer holds for the rest of the pass.
    int includeNonExisting = options.includeNonExisting;
    for (SketchObject* object : source.Objects()) {
      // Qualifies works in one pass over sketch order, so it sees only what earlier objects have
      // made available.
      if (!Qualifies(s, *object)) continue;
      if (s.selected.contains(object)) {
        s.Construct(object);
        continue;
      }
      // A hidden object, an existing one, or one that can never exist is only implied: it becomes
      // a step only if a later step needs it as a parent.
      if (!object->IsShown() || object->Exists() || ConstructionInfoOf(*object).Has(kFlagNeverExists)) {
        s.implied.insert(object);
        continue;
      }
      // A visible object that does not exist: its definition goes in only when the user agrees.
      if (includeNonExisting < 0) includeNonExisting = AskResult(kQuestionToolHasNonExisting, false) ? 1 : 0;
      if (includeNonExisting == 1) s.Construct(object);
    }
    // A selection with no qualifying object defines nothing; a selection of free points alone is
    // one example.
    if (s.constructed.empty()) return kErrNoToolDefined;

    // The map: the givens in sketch order, then the steps in sketch order.
    std::vector<SketchObject*> givens, steps;
    // Each list keeps sketch order.
    for (SketchObject* object : source.Objects()) {
      if (s.constructed.contains(object)) steps.push_back(object);
      else if (s.givens.contains(object)) givens.push_back(object);
    }

    auto made = std::make_unique<CustomTool>();
    Sketch& toolSketch = *made->sketch;
    // Mode 3 is set while the tool is being built and set back to 0 once it is complete.
    toolSketch.mode = 3;  // defining a tool
    SetPageName(toolSketch, &name);
    std::unordered_map<const SketchObject*, SketchObject*> copies;
    // The givens go in first, so that every step finds its parents in copies when it is copied.
    for (SketchObject* given : givens) {
      SketchObject* copy = InsertObject(toolSketch, MakeGiven(*given));
      copies[given] = copy;
      toolSketch.toolGivens.push_back(copy);
    }
    for (SketchObject* step : steps) {
      SketchObject* copy = nullptr;
      const Result result = CopyStepIntoTool(toolSketch, *step, copies, copy);
      // On a failure, made is dropped, and tool and the source selection stay as they were.
      if (IsFailure(result)) return result;
      copies[step] = copy;
    }
    // The givens are lettered before the steps, so the steps avoid the givens' new letters.
    LetterGivens(toolSketch);
    LetterSteps(toolSketch);
    // The last coordinate system given is matched to the marked coordinate system.
    for (auto it = toolSketch.toolGivens.rbegin(); it != toolSketch.toolGivens.rend(); ++it) {
      if (KindIs((*it)->kind, Kind::kCoordinateSystem)) {
        (*it)->label.setting |= kLabelSettingUseLabel;
        break;
      }
    }
    SortGivens(toolSketch);
    NumberToolObjects(toolSketch);
    toolSketch.mode = 0;

    // The selection again: the steps that exist and are shown.
    DeselectAll(source);
    for (SketchObject* step : steps)
      if (step->Exists() && step->IsShown() && ClassDrawsSelection(step->objectClass)) Select(source, *step);
    tool = std::move(made);
    return kOk;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// The payload a step carries from its tool object: a class's own copy operation, else the values
// and measurements whose settings live in the payload.
void CopyToolPayload(const SketchObject& from, SketchObject& to) {
  // When the classes differ, nothing is copied. A class's own copy operation takes precedence;
  // without one, only calculations and measurements take the whole payload.
  if (from.objectClass != to.objectClass) return;
  const ClassOps& ops = ClassInfo(to.objectClass).ops;
  if (ops.copyState) {
    ops.copyState(from, to);
    return;
  }
  if (to.objectClass == ObjectClass::kCalculation || to.objectClass == ObjectClass::kMeasurement) to.payload = from.payload;
}

// Rebuilds source in the tool sketch through Construct, with each parent mapped through copies; a
// parent without a copy gives kErrInvalid. copy stays null on any failure.
Result CopyStepIntoTool(Sketch& toolSketch, const SketchObject& source,
                        const std::unordered_map<const SketchObject*, SketchObject*>& copies, SketchObject*& copy) {
  copy = nullptr;
  ConstructRequest request;
  request.construction = source.construction;
  for (SketchObject* parent : source.parents) {
    const auto it = copies.find(parent);
    if (it == copies.end()) return kErrInvalid;
    request.parents.push_back(it->second);
  }
  request.data.assign(source.constructionData.begin(), source.constructionData.end());
  request.findDuplicate = false;
  request.visibility = source.visibility;
  request.kind = source.kind;
  // The label goes into the tool when the user gave it or it came from a letter sequence.
  LabelBlock label;
  if (source.label.source >= kLabelSequence) {
    label.text = source.label.text;
    label.source = source.label.source;
  }
  // The setting is copied whatever the label's source, so a step keeps its label settings even
  // when its text is left behind.
  label.setting = source.label.setting;
  request.label = &label;
  ConstructOutcome outcome = Construct(toolSketch, std::move(request));
  // A null object without a failure code is reported as kErrNoMemory.
  if (outcome.object == nullptr || IsFailure(outcome.result))
    return IsFailure(outcome.result) ? outcome.result : kErrNoMemory;
  SketchObject& object = *outcome.object;
  CopyToolPayload(source, object);
  // The source's kind is kept only when the constructed class accepts it.
  if (KindFitsClass(source.kind, object.objectClass)) object.kind = source.kind;
  object.lineStyle = source.lineStyle;
  object.colour = source.colour;
  object.traced = source.traced;
  object.textStyle = source.textStyle;
  // Like the givens, the steps do not exist in the tool sketch.
  object.exists = 0;
  copy = &object;
  // A result from Construct that is not a failure is passed on as it came.
  return outcome.result;
}

// Records ------------------------------------------------------------------------------------------

Result ToolSectionBytes(const CustomTool& tool, std::vector<std::uint8_t>& bytes) {
  // Writes the tool sketch as one section to a memory stream and takes the bytes; on a failure,
  // bytes stays empty.
  bytes.clear();
  StreamHandle stream = 0;
  Result result = StreamOpenMemory(kDefaultMemoryBlock, stream);
  if (result != kOk) return result;
  result = SectionWrite(stream, *tool.sketch, *tool.holder, false, WriterFormat(false));
  NumberToolObjects(*tool.sketch);  // the writer clears the objects' numbers, not their slots
  if (IsFailure(result)) {
    StreamDispose(stream);
    return result;
  }
  std::uint32_t size = 0;
  (void)StreamClose(stream);
  // The stream is closed before its data is taken, and the vector is cut to size, the length
  // actually written.
  bytes = StreamTakeData(stream, size);
  bytes.resize(size);
  return result;
}

// Splits section bytes into records until the first read that does not return kOk. That read ends
// the list without an error, so the result is kOk whenever the stream opened.
Result SectionRecords(std::vector<std::uint8_t> bytes, std::vector<StoredRecord>& records) {
  records.clear();
  StreamHandle reader = 0;
  const Result opened = StreamOpenMemoryOver(std::move(bytes), reader);
  if (opened != kOk) return opened;
  for (;;) {
    std::uint32_t tag = 0, length = 0;
    const std::uint8_t* data = nullptr;
    if (StreamReadRecord(reader, &tag, &length, &data) != kOk) break;
    records.push_back(StoredRecord{tag, std::vector<std::uint8_t>(data, data + length)});
  }
  StreamDispose(reader);
  return kOk;
}

Result ToolToRecords(const CustomTool& tool, std::vector<StoredRecord>& records) {
  records.clear();
  std::vector<std::uint8_t> bytes;
  const Result result = ToolSectionBytes(tool, bytes);
  if (IsFailure(result)) return result;
  const Result read = SectionRecords(std::move(bytes), records);
  // A failure to split comes first; otherwise the write's result is returned.
  return read != kOk ? read : result;
}

// Writes the records into a fresh memory section, skipping the descriptor, then reads that section
// into a new tool.
Result ToolFromRecords(const std::vector<StoredRecord>& records, std::unique_ptr<CustomTool>& tool) {
  try {
    StreamHandle stream = 0;
    Result result = StreamOpenMemory(kDefaultMemoryBlock, stream);
    if (result != kOk) return result;
    SectionFormat format = WriterFormat(false);
    for (const StoredRecord& record : records) {
      if (record.tag == kTagDescriptor) {
        if (record.payload.size() >= 4)
          format.sectionVersion = record.payload[2] | (record.payload[3] << 8);
        continue;
      }
      // A payload above 0xFFFFFFF0 bytes is refused as damaged before its size is cast to 32 bits.
      if (record.payload.size() > 0xFFFFFFF0u) {
        StreamDispose(stream);
        return kErrDamaged;
      }
      ErrorAccumulate(&result, StreamWriteRecord(stream, static_cast<std::uint32_t>(record.payload.size()), record.tag,
                                                 record.payload.data()));
    }
    std::uint32_t size = 0;
    (void)StreamClose(stream);
    std::vector<std::uint8_t> bytes = StreamTakeData(stream, size);
    // Write errors are checked only after the stream has been closed and its data taken.
    if (IsFailure(result)) return result;
    bytes.resize(size);
    StreamHandle reader = 0;
    result = StreamOpenMemoryOver(std::move(bytes), reader);
    if (result != kOk) return result;
    auto made = std::make_unique<CustomTool>();
    result = SectionRead(reader, *made->sketch, *made->holder, false, format);
    StreamDispose(reader);
    if (IsFailure(result)) return result;
    // The objects of a tool are recipes: they do not exist in the tool sketch.
    for (SketchObject* object : made->sketch->Objects()) object->exists = 0;
    // The givens are re-sorted and the slots renumbered, as after a definition.
    SortGivens(*made->sketch);
    NumberToolObjects(*made->sketch);
    tool = std::move(made);
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// The name is the first title record that comes before the object records begin; a tool without
// one has an empty name.
std::string ToolRecordsName(const std::vector<StoredRecord>& records) {
  for (const StoredRecord& record : records) {
    if (record.tag == kTagTitle) return ReadPlainString(record.payload);
    if (record.tag >= kTagObjectHeader && record.tag < kTagSupplementalFirst) break;
  }
  return {};
}

// Document tools -------------------------------------------------------------------------------------

int FindDocumentTool(const Document& document, std::string_view name) {
  // A linear search that parses each tool's name; the first match wins, and -1 means none.
  for (std::size_t i = 0; i < document.tools.size(); ++i)
    if (ToolRecordsName(document.tools[i]) == name) return static_cast<int>(i);
  return -1;
}

Result AddToolToDocument(Document& document, const CustomTool& tool) {
  // Tool names must be unique within the document; the check runs before any conversion.
  if (FindDocumentTool(document, tool.Name()) >= 0) return kErrDuplicateToolName;
  try {
    std::vector<StoredRecord> records;
    const Result result = ToolToRecords(tool, records);
    if (IsFailure(result)) return result;
    document.tools.push_back(std::move(records));
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

Result ReplaceDocumentTool(Document& document, std::size_t index, const CustomTool& tool) {
  // An index past the end gives kErrInvalid and changes nothing.
  if (index >= document.tools.size()) return kErrInvalid;
  try {
    std::vector<StoredRecord> records;
    const Result result = ToolToRecords(tool, records);
    if (IsFailure(result)) return result;
    // A tool read from a document keeps its descriptor.
    if (!document.tools[index].empty() && document.tools[index].front().tag == kTagDescriptor)
      records.insert(records.begin(), document.tools[index].front());
    document.tools[index] = std::move(records);
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// The tool folder ------------------------------------------------------------------------------------

namespace {

// The tool folder's state for the whole process, created on first use by Folder.
struct FolderState {
  std::string path;
  std::vector<ToolFolderTool> tools;
};

FolderState& Folder() {
  static FolderState state;
  return state;
}

}  // namespace

std::string DefaultToolFolder() {
  std::filesystem::path base;
  // XDG_DATA_HOME is used when it is set and not empty, else HOME/.local/share. With neither, the
  // result is an empty path, which LoadToolFolder treats as no folder.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (base / "plinthora" / "tools").string();
}

// Setting a path drops the cached tools; LoadToolFolder must run again to fill the list.
void SetToolFolder(const std::string& path) {
  Folder().path = path;
  Folder().tools.clear();
}

const std::string& ToolFolder() { return Folder().path; }

// Rebuilds the cache from the folder's regular files whose extension is .zyl in any letter case,
// reading them in sorted path order. An empty path, or a folder that cannot be opened, leaves the
// list empty.
void LoadToolFolder() {
  FolderState& state = Folder();
  state.tools.clear();
  if (state.path.empty()) return;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(state.path, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".zyl") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    OpenedDocument opened;
    // A document without pages is refused, but its tools are still good: read it directly.
    StreamHandle stream = 0;
    if (StreamOpenRead(file.string(), stream) != kOk) continue;
    Document document;
    bool copy = false;
    std::string message;
    const Result result = DocumentRead(stream, document, copy, message);
    StreamDispose(stream);
    // Files that fail to read are skipped, except for kErrNoSketches, whose tools are kept.
    if (IsFailure(result) && result != kErrNoSketches) continue;
    // The records are moved out of the local document, which is dropped after each file.
    for (std::vector<StoredRecord>& records : document.tools) {
      ToolFolderTool entry;
      entry.name = ToolRecordsName(records);
      entry.file = file.string();
      entry.records = std::move(records);
      state.tools.push_back(std::move(entry));
    }
  }
}

const std::vector<ToolFolderTool>& ToolFolderTools() { return Folder().tools; }
// Callers can change the cache in place; SetToolFolder and LoadToolFolder clear it.
std::vector<ToolFolderTool>& ChangeableToolFolderTools() { return Folder().tools; }

// Document tools shadow folder tools with the same name. The first folder entry with that name is
// used, and fromFolder is set whenever a tool was built, even when a warning came back.
Result LoadToolByName(const Document& document, std::string_view name, std::unique_ptr<CustomTool>& tool) {
  const int index = FindDocumentTool(document, name);
  if (index >= 0) return ToolFromRecords(document.tools[static_cast<std::size_t>(index)], tool);
  for (const ToolFolderTool& entry : ToolFolderTools()) {
    if (entry.name != name) continue;
    const Result result = ToolFromRecords(entry.records, tool);
    if (tool) tool->fromFolder = true;
    return result;
  }
  return kErrToolMissing;
}

}  // namespace plinthora
