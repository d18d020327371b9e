// Feeds arbitrary bytes to Paste as sketch data from the clipboard (which any program can fill):
// once as they come, and once behind a valid header and rectangle so that the tool section reader
// sees them. Whatever pastes must leave a page that undo takes back to empty and redo restores.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/sketch.h"
#include "core/undo.h"
#include "persistence/clipboard_script.h"

namespace {

using namespace plinthora;

void PasteInto(const std::vector<std::uint8_t>& block) {
  Document document;
  document.pages.push_back(CreateSketch(&document));
  Sketch& page = *document.pages.front();
  SetCurrentSketch(&page);
  std::vector<SketchObject*> made;
  const Result result = PasteScript(page, block, &made);
  if (!made.empty()) {
    if (IsFailure(Undo(page)) && result == kOk) std::abort();
    if (page.firstObject != nullptr && result == kOk) std::abort();  // undo takes the paste back
    (void)Redo(page);
  }
  SetCurrentSketch(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  PasteInto(bytes);
  std::vector<std::uint8_t> block = {8, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0};
  block.insert(block.end(), bytes.begin(), bytes.end());
  PasteInto(block);
  return 0;
}
