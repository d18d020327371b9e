/*
 * Builds the Open and Save As file filters from string resources and handles the extensions of
 * paths. The document type string is a newline-separated record that DocumentTypeText reads field
 * by field. Each Save As filter takes its patterns and default extension from the parenthesized
 * end of its label. HasExtension, WithExtension and SavePathFor all find an extension through
 * ExtensionDot, so they agree on what counts as one.
 */
#include "shell/file_types.h"

#include <algorithm>
#include <cctype>

#include "shell/string_lists.h"

namespace plinthora {
namespace {

constexpr int kDocumentTypeString = 129;
constexpr int kOpenFilterString = 1381;
constexpr int kOpenPatternsString = 1382;
constexpr int kAllFilesString = 1383;
constexpr int kHandheldFilterString = 1384;
constexpr int kSvgFilterString = 1385;
constexpr int kPngFilterString = 1386;

std::vector<std::string> SplitPatterns(std::string_view patterns) {
  std::vector<std::string> out;
  while (!patterns.empty()) {
    const std::size_t semicolon = patterns.find(';');
    std::string_view one = patterns.substr(0, semicolon);
    // Empty entries are skipped: "*.a;;*.b;" gives *.a and *.b.
    if (!one.empty()) out.emplace_back(one);
    if (semicolon == std::string_view::npos) break;
    patterns.remove_prefix(semicolon + 1);
  }
  return out;
}

// The patterns between the last parentheses of a filter label: "Name (*.a;*.b)" -> *.a, *.b.
std::vector<std::string> PatternsOfLabel(std::string_view label) {
  // Taking the last of each bracket picks the final group. In "a) (b" the close comes before the
  // open, so the label yields no patterns.
  const std::size_t open = label.rfind('(');
  const std::size_t close = label.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
  return SplitPatterns(label.substr(open + 1, close - open - 1));
}

std::string ExtensionOfPattern(const std::string& pattern) {
  // "*.zyl" gives "zyl"; "*" and "*." give no extension.
  return pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 ? pattern.substr(2) : std::string();
}

FileFilter FilterFromLabel(std::string label, SaveFormat format) {
  FileFilter filter;
  // Patterns are read before the label is moved out of `label`.
  filter.patterns = PatternsOfLabel(label);
  filter.label = std::move(label);
  filter.format = format;
  // Only the first pattern sets the extension. A label with no patterns leaves it empty, so
  // SavePathFor leaves typed names unchanged.
  if (!filter.patterns.empty()) filter.extension = ExtensionOfPattern(filter.patterns.front());
  return filter;
}

std::size_t FileNameStart(std::string_view path) {
  // Only '/' separates folders here.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// The position of the extension's dot in the file name, or npos. A leading dot names a hidden file,
// not an extension.
std::size_t ExtensionDot(std::string_view path) {
  const std::size_t start = FileNameStart(path);
  const std::size_t dot = path.find_last_of('.');
  // A dot at or before the name's start lies in a folder or starts a hidden name. In "/a.b/c" the
  // dot is at 2 and the name starts at 5, so there is no extension; ".profile" also has none. "a."
  // has an empty one.
  if (dot == std::string_view::npos || dot <= start) return std::string_view::npos;
  return dot;
}

}  // namespace

std::string DocumentTypeText(DocumentTypeField field) {
  std::string_view text = StringById(kDocumentTypeString);
  // The field's number is how many newlines to skip, so field 1 starts after the leading newline.
  // A record with too few lines gives an empty text.
  for (int i = 0; i < static_cast<int>(field); ++i) {
    const std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos) return {};
    text.remove_prefix(newline + 1);
  }
  // The last field runs to the end of the string.
  return std::string(text.substr(0, text.find('\n')));
}

std::vector<FileFilter> OpenFilters() {
  FileFilter documents;
  documents.label = std::string(StringById(kOpenFilterString));
  documents.patterns = SplitPatterns(StringById(kOpenPatternsString));
  // The Open filter's extension is fixed here, not read from the type string.
  documents.extension = "zyl";
  FileFilter all;
  all.label = std::string(StringById(kAllFilesString));
  // The all-files filter has no extension and keeps the default format.
  all.patterns = {"*"};
  return {documents, all};
}

std::vector<FileFilter> SaveAsFilters() {
  // PreselectedSaveFilter returns indexes into this order, so index 1 must stay the handheld
  // filter.
  return {
      FilterFromLabel(DocumentTypeText(DocumentTypeField::kFilter), SaveFormat::kDocument),
      FilterFromLabel(std::string(StringById(kHandheldFilterString)), SaveFormat::kDavuvizozu),
      FilterFromLabel(std::string(StringById(kSvgFilterString)), SaveFormat::kSvgPicture),
      FilterFromLabel(std::string(StringById(kPngFilterString)), SaveFormat::kPngPicture),
  };
}

std::size_t PreselectedSaveFilter(bool davuvizozu) { return davuvizozu ? 1 : 0; }

std::string NewDocumentTitle(int number) {
  return DocumentTypeText(DocumentTypeField::kNewName) + std::to_string(number);
}

bool HasExtension(std::string_view path, std::string_view extension) {
  const std::size_t dot = ExtensionDot(path);
  // A path without an extension matches only an empty extension.
  if (dot == std::string_view::npos) return extension.empty();
  const std::string_view own = path.substr(dot + 1);
  // The four-iterator std::equal also requires equal lengths.
  return std::equal(own.begin(), own.end(), extension.begin(), extension.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

std::string WithExtension(std::string_view path, std::string_view extension) {
  const std::size_t dot = ExtensionDot(path);
  std::string out(path.substr(0, dot == std::string_view::npos ? path.size() : dot));
  // An empty extension removes the old one together with its dot.
  if (!extension.empty()) {
    out += '.';
    out += extension;
  }
  return out;
}

std::string SavePathFor(std::string_view chosen, const FileFilter& filter) {
  // Any extension already typed is kept, even one that differs from the filter's.
  if (ExtensionDot(chosen) != std::string_view::npos || filter.extension.empty()) return std::string(chosen);
  return std::string(chosen) + "." + filter.extension;
}

std::string DocumentPathForHandheld(std::string_view path) {
  std::string extension = DocumentTypeText(DocumentTypeField::kExtension);
  // The stored extension's dot is dropped because WithExtension adds its own.
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  return WithExtension(path, extension);
}

}  // namespace plinthora
