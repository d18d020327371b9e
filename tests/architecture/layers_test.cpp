// The engine's dependencies go one way: every file includes only files of its own layer or lower
// ones (the layers are the table of docs/architecture.md), and no two units (a header and its
// source file) include each other, directly or through others. The engine never includes the
// desktop program, the command-line tool or Qt.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Engine files are keyed by their path relative to this folder, such as "core/sketch.h", so a
// quoted include matches a key only when it is written relative to src/.
const fs::path kSource = fs::path(PLINTHORA_SOURCE_DIR) / "src";
// EngineFiles skips any of these folders that does not exist on disk.
const std::vector<std::string> kEngineFolders = {"core",        "geometry",    "values",  "text",  "presentation",
                                                 "customtools", "persistence", "display", "shell"};

struct Pattern {
  std::string text;  // an exact path, or a prefix followed by one "*"
  int layer = 0;

  [[nodiscard]] bool Matches(const std::string& file) const {
    if (text.empty() || text.back() != '*') return file == text;
    return file.compare(0, text.size() - 1, text, 0, text.size() - 1) == 0;
  }
  // Exact paths first, then longer prefixes.
  [[nodiscard]] std::size_t Specificity() const { return text.back() == '*' ? text.size() - 1 : 100000; }
};

// The file is read as raw bytes; a path that cannot be opened gives an empty string, so the caller
// finds no rows or includes.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The layer table of docs/architecture.md: rows "| n | name | ... | `pattern` `pattern` |".
std::vector<Pattern> LayerPatterns() {
  std::vector<Pattern> patterns;
  std::istringstream doc(ReadFile(fs::path(PLINTHORA_SOURCE_DIR) / "docs" / "architecture.md"));
  const std::regex row(R"(^\| *([0-9]+) *\|.*\|([^|]*)\| *$)");
  const std::regex quoted("`([^`]+)`");
  std::string line;
  while (std::getline(doc, line)) {
    std::smatch match;
    // Header, separator and prose lines fail the match and add nothing.
    if (!std::regex_match(line, match, row)) continue;
    const int layer = std::stoi(match[1]);
    const std::string files = match[2];
    for (auto it = std::sregex_iterator(files.begin(), files.end(), quoted); it != std::sregex_iterator(); ++it)
      patterns.push_back({(*it)[1], layer});
  }
  return patterns;
}

// Engine files by their path below src/, with what they include.
std::map<std::string, std::vector<std::string>> EngineFiles() {
  std::map<std::string, std::vector<std::string>> files;
  // Each include is stored with its opening delimiter in front, as "core/sketch.h or <QString, so
  // the tests can tell quoted from angled includes by the first character.
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const std::string& folder : kEngineFolders) {
    if (!fs::exists(kSource / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      const std::string name = fs::relative(entry.path(), kSource).generic_string();
      std::istringstream text(ReadFile(entry.path()));
      std::string line;
      // Creating the entry here lists a file even when it includes nothing, so it still gets a
      // layer check and a unit in the graph.
      std::vector<std::string>& includes = files[name];
      while (std::getline(text, line)) {
        std::smatch match;
        if (std::regex_search(line, match, include)) includes.push_back(match[1].str() + match[2].str());
      }
    }
  }
  return files;
}

int LayerOf(const std::vector<Pattern>& patterns, const std::string& file) {
  const Pattern* best = nullptr;
  for (const Pattern& pattern : patterns)
    if (pattern.Matches(file) && (best == nullptr || pattern.Specificity() > best->Specificity())) best = &pattern;
  return best ? best->layer : 0;
}

// A header and its source form one unit: both "core/sketch.h" and "core/sketch.cpp" give
// "core/sketch".
std::string UnitOf(const std::string& file) { return file.substr(0, file.rfind('.')); }

TEST(Architecture, TheLayerTableIsReadable) {
  const std::vector<Pattern> patterns = LayerPatterns();
  // The table must yield at least ten patterns, spread over seven distinct layer numbers.
  ASSERT_GE(patterns.size(), 10u);
  std::set<int> layers;
  for (const Pattern& pattern : patterns) layers.insert(pattern.layer);
  EXPECT_EQ(layers.size(), 7u);
}

TEST(Architecture, EveryFileIncludesOnlyItsLayerOrLowerOnes) {
  const std::vector<Pattern> patterns = LayerPatterns();
  const auto files = EngineFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& [file, includes] : files) {
    const int layer = LayerOf(patterns, file);
    EXPECT_NE(layer, 0) << file << " belongs to no layer of docs/architecture.md";
    for (const std::string& include : includes) {
      const std::string path = include.substr(1);
      if (include[0] == '<') {
        // Angled includes are checked only for a leading Q, so standard headers pass.
        EXPECT_NE(path.front(), 'Q') << file << " includes the toolkit header " << path;
        continue;
      }
      EXPECT_FALSE(path.starts_with("app/") || path.starts_with("cli/")) << file << " includes " << path;
      // A quoted include that is not an engine file has no layer to compare, so it is skipped once
      // the app/ and cli/ check has run.
      if (!files.count(path)) continue;
      const int target = LayerOf(patterns, path);
      EXPECT_LE(target, layer) << file << " (layer " << layer << ") includes " << path << " (layer " << target
                               << ")";
    }
  }
}

TEST(Architecture, NoTwoUnitsDependOnEachOther) {
  const auto files = EngineFiles();
  std::map<std::string, std::set<std::string>> graph;
  for (const auto& [file, includes] : files) {
    // Every file creates the entry for its own unit, so each edge target is already a key and
    // visit never inserts into the map being walked.
    std::set<std::string>& edges = graph[UnitOf(file)];
    for (const std::string& include : includes) {
      const std::string path = include.substr(1);
      // Includes within one unit make no edge, so a source including its own header is never
      // reported as a cycle.
      if (include[0] == '"' && files.count(path) && UnitOf(path) != UnitOf(file)) edges.insert(UnitOf(path));
    }
  }
  // Strongly connected components (Tarjan): every one with more than one unit is a cycle.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> cycles;
  int next = 0;
  // Tarjan's recursion: index holds the visit order and low the smallest index reachable through
  // the subtree and the stack. A unit whose low equals its index is the root of a component and
  // pops that component off the stack.
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    index[unit] = low[unit] = next++;
    stack.push_back(unit);
    onStack.insert(unit);
    for (const std::string& target : graph[unit]) {
      if (!index.count(target)) {
        visit(target);
        low[unit] = std::min(low[unit], low[target]);
      } else if (onStack.count(target)) {
        low[unit] = std::min(low[unit], index[target]);
      }
    }
    if (low[unit] != index[unit]) return;
    std::vector<std::string> component;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      component.push_back(member);
    } while (member != unit);
    // Single-unit components cannot form a cycle here and are not reported.
    if (component.size() > 1) cycles.push_back(component);
  };
  for (const auto& [unit, edges] : graph)
    if (!index.count(unit)) visit(unit);
  for (std::vector<std::string>& cycle : cycles) {
    // The units are sorted by name so the message lists them in a fixed order rather than in stack
    // order.
    std::sort(cycle.begin(), cycle.end());
    std::string listed;
    for (const std::string& unit : cycle) listed += " " + unit;
    ADD_FAILURE() << "these units depend on each other:" << listed;
  }
}

}  // namespace
