#pragma once
// Writing a formatted-text tree back to markup, and its plain-text rendering.
//
// Both run twice in the usual use: first with a null output to learn the length, then into a
// buffer of exactly that size. No terminator is written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/mfs_node.h"

namespace plinthora {

// Counts characters, and stores them when it has a buffer.
class MfsOutput {
 public:
  explicit MfsOutput(char* buffer = nullptr) : buffer_(buffer) {}
  void Put(char c) {
    if (buffer_ != nullptr) buffer_[count_] = c;
    ++count_;
  }
  void Put(std::string_view text) {
    for (char c : text) Put(c);
  }
  // A number in upper-case hexadecimal with the fewest digits; nothing at all for 0.
  void PutHex(std::uint32_t value);
  [[nodiscard]] std::size_t Count() const { return count_; }

 private:
  char* buffer_;
  std::size_t count_ = 0;
};

enum MfsWriteBits : std::uint32_t {
  kMfsWritePlainText = 1,       // the plain-text rendering instead of markup
  kMfsWriteNoStyles = 2,        // Style wrappers leave only their children
  kMfsWriteStacksAsRows = 4,    // a Stack becomes a Row with a space Text between lines
  kMfsWriteChosenOnly = 8,      // a Choice becomes its selected alternative, or "<0>"
};

struct MfsWriteOptions;

// Maps a font-list index to the font number written into markup.
using MfsWriteFontMapper = std::int16_t (*)(std::int16_t fontIndex, const MfsWriteOptions& options);
// Writes its own output for a node and returns true, or returns false to let the node write itself.
using MfsWriteHook = bool (*)(const MfsNode& node, MfsOutput& output, const MfsWriteOptions& options);

struct MfsWriteOptions {
  MfsWriteFontMapper fontMapper = nullptr;
  MfsWriteHook hook = nullptr;
  std::uint32_t bits = 0;
  void* context = nullptr;  // for the mapper and the hook
};

// Writes the tree as markup into `output` (null: only counts) and returns the character count.
std::size_t MfsWrite(const MfsNode* root, char* output, const MfsWriteOptions* options);
// The plain-text rendering (Stack lines joined by CR LF); the same two-pass use.
std::size_t MfsPlainText(const MfsNode* root, char* output);

// Both passes at once, into a string.
[[nodiscard]] std::string MfsWriteString(const MfsNode* root, const MfsWriteOptions* options = nullptr);
[[nodiscard]] std::string MfsPlainTextString(const MfsNode* root);

// The plain word for a symbol code, from the symbol palette list; "?" for an unlisted code.
[[nodiscard]] std::string_view SymbolPlainWord(std::int32_t code);

}  // namespace plinthora
