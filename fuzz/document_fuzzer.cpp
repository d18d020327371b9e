// Feeds arbitrary bytes to the document reader, both as a memory image (records without pad bytes)
// and as a file (records padded to even lengths). Whatever the reader accepts is written back, and
// the written document must read again and write the same bytes a second time: the writer and the
// reader agree on everything a hostile file can put into a document.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "customtools/custom_tool.h"
#include "persistence/document.h"
#include "persistence/record_stream.h"
#include "presentation/animate_targets.h"
#include "presentation/buttons.h"

namespace {

using namespace plinthora;

struct ReadOutcome {
  Result result = kOk;
  std::unique_ptr<Document> document;
};

ReadOutcome ReadStream(StreamHandle stream) {
  ReadOutcome outcome;
  outcome.document = std::make_unique<Document>();
  bool copy = false;
  std::string message;
  outcome.result = DocumentRead(stream, *outcome.document, copy, message);
  return outcome;
}

ReadOutcome ReadMemory(std::vector<std::uint8_t> bytes) {
  StreamHandle stream = 0;
  if (StreamOpenMemoryOver(std::move(bytes), stream) != kOk) std::abort();
  ReadOutcome outcome = ReadStream(stream);
  StreamDispose(stream);
  return outcome;
}

std::vector<std::uint8_t> WriteMemory(Document& document, bool handheld, Result& result) {
  StreamHandle stream = 0;
  if (StreamOpenMemory(0, stream) != kOk) std::abort();
  result = DocumentWrite(stream, document, handheld);
  (void)StreamClose(stream);
  std::uint32_t size = 0;
  return StreamTakeData(stream, size);
}

// Every tool the reader kept is built from its records as applying it would (a tool of an older
// format may be refused, but never read out of bounds), and a built tool writes records that build
// the same tool again.
void CheckTools(const Document& document) {
  for (const std::vector<StoredRecord>& records : document.tools) {
    std::unique_ptr<CustomTool> tool;
    if (IsFailure(ToolFromRecords(records, tool)) || !tool) continue;
    std::vector<StoredRecord> written;
    if (IsFailure(ToolToRecords(*tool, written))) continue;
    std::unique_ptr<CustomTool> again;
    std::vector<StoredRecord> rewritten;
    if (IsFailure(ToolFromRecords(written, again)) || !again || IsFailure(ToolToRecords(*again, rewritten)) ||
        rewritten != written) {
      std::fprintf(stderr, "a tool written back did not read and write the same records\n");
      std::abort();
    }
  }
}

// An animate button's construction data come from the file as they are: its targets' settings
// decode from whatever words it holds, as its Properties and a click read them.
void CheckAnimateButtons(Document& document) {
  for (const auto& page : document.pages)
    for (SketchObject* o : page->Objects())
      if (IsActionButton(*o) && SubtypeOf(*o) == ButtonSubtype::kAnimate) {
        const std::vector<AnimateTarget> targets = AnimateTargetsOf(*page, *o);
        for (std::size_t i = 0; i < targets.size(); ++i) (void)AnimateMotionSettings(*page, *o, i);
      }
}

void CheckWriteBack(Document& document) {
  CheckTools(document);
  CheckAnimateButtons(document);
  // A document without a page is never saved (opening refuses it), and its image reads as nothing.
  if (document.pages.empty()) return;
  Result written = kOk;
  const std::vector<std::uint8_t> first = WriteMemory(document, false, written);
  if (IsFailure(written)) return;
  ReadOutcome again = ReadMemory(first);
  if (IsFailure(again.result)) {
    std::fprintf(stderr, "a written document read back with result %d\n", static_cast<int>(again.result));
    std::abort();
  }
  const std::vector<std::uint8_t> second = WriteMemory(*again.document, false, written);
  if (second != first) {
    std::fprintf(stderr, "writing a document read back did not give the same bytes\n");
    std::abort();
  }
  Result handheld = kOk;
  const std::vector<std::uint8_t> compact = WriteMemory(document, true, handheld);
  if (!IsFailure(handheld)) (void)ReadMemory(compact);
}

const std::string& ScratchFile() {
  static const std::string path = "/tmp/plinthora-document-fuzzer-" + std::to_string(::getpid()) + ".zyl";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadOutcome memory = ReadMemory(std::vector<std::uint8_t>(data, data + size));
  if (!IsFailure(memory.result)) CheckWriteBack(*memory.document);
  memory.document.reset();

  if (std::FILE* file = std::fopen(ScratchFile().c_str(), "wb")) {
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    StreamHandle stream = 0;
    if (written && StreamOpenRead(ScratchFile(), stream) == kOk) {
      ReadOutcome fromFile = ReadStream(stream);
      (void)StreamClose(stream);
      if (!IsFailure(fromFile.result)) CheckWriteBack(*fromFile.document);
    } else {
      StreamDispose(stream);
    }
  }
  if (StreamOpenCount() != 0) {
    std::fprintf(stderr, "a stream was left open\n");
    std::abort();
  }
  return 0;
}
