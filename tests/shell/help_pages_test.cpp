// The help pages in resources/help/ against the addresses the program opens: every help:// address
// of the string lists names a page that exists, and the pages hang together (every relative link
// and fragment resolves, nothing is fetched from elsewhere, every page is reachable from the
// contents page).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/result_table.h"
#include "shell/string_lists.h"
#include "support/printers.h"

namespace plinthora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHelpScheme = "help://";

fs::path HelpFolder() { return fs::path(PLINTHORA_SOURCE_DIR) / "resources" / "help"; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One page as the links see it: where its links point and which fragment ids it defines.
struct HelpPage {
  std::vector<std::string> links;  // href and src values, in page order
  std::set<std::string> ids;
  bool hasScript = false;
};

HelpPage ReadPage(const fs::path& path) {
  const std::string text = ReadFile(path);
  HelpPage page;
  // Attribute values in either quote style; the pages are plain enough for a pattern.
  static const std::regex linkPattern(R"re(\b(?:href|src)\s*=\s*(?:"([^"]*)"|'([^']*)'))re", std::regex::icase);
  static const std::regex idPattern(R"re(\bid\s*=\s*(?:"([^"]*)"|'([^']*)'))re", std::regex::icase);
  static const std::regex scriptPattern(R"re(<script\b)re", std::regex::icase);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), linkPattern); it != std::sregex_iterator(); ++it)
    page.links.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  for (auto it = std::sregex_iterator(text.begin(), text.end(), idPattern); it != std::sregex_iterator(); ++it)
    page.ids.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  page.hasScript = std::regex_search(text, scriptPattern);
  return page;
}

bool IsPageFile(const fs::path& path) { return path.extension() == ".html" || path.extension() == ".htm"; }

std::map<std::string, HelpPage> ReadAllPages() {
  std::map<std::string, HelpPage> pages;
  for (const fs::directory_entry& entry : fs::directory_iterator(HelpFolder()))
    if (entry.is_regular_file() && IsPageFile(entry.path()))
      pages.emplace(entry.path().filename().string(), ReadPage(entry.path()));
  return pages;
}

// The help:// addresses inside a text, each up to the first character that cannot be part of a
// page name (a template may carry more text around the address).
std::vector<std::string> HelpAddressesIn(std::string_view text) {
  std::vector<std::string> addresses;
  for (std::size_t at = text.find(kHelpScheme); at != std::string_view::npos; at = text.find(kHelpScheme, at + 1)) {
    std::size_t end = at + kHelpScheme.size();
    while (end < text.size() && text[end] > ' ' && text[end] != '"' && text[end] != '\'' && text[end] != '>') ++end;
    addresses.emplace_back(text.substr(at, end - at));
  }
  return addresses;
}

TEST(HelpPages, EveryHelpAddressOfTheStringListsNamesAPage) {
  int addressCount = 0;
  for (int list = 0; list < kStringListCount; ++list) {
    const StringListRange range = kStringListTable[static_cast<std::size_t>(list)];
    for (int item = 0; item <= range.lastId - range.firstId; ++item) {
      for (const std::string& address : HelpAddressesIn(ListString(list, item))) {
        SCOPED_TRACE("list " + std::to_string(list) + " item " + std::to_string(item) + ": " + address);
        ++addressCount;
        const std::string name = address.substr(kHelpScheme.size());
        ASSERT_FALSE(name.empty());
        // A help address is a page of the help folder itself, never a path out of it.
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_TRUE(fs::is_regular_file(HelpFolder() / name)) << "no page " << (HelpFolder() / name);
      }
    }
  }
  // The alerts' Help buttons are where these addresses come from; without any, the scan above
  // would pass on a broken list.
  EXPECT_GT(addressCount, 0);
}

TEST(HelpPages, EveryAlertHelpButtonOpensAnExistingPage) {
  int rowsWithHelp = 0;
  for (const ResultTableRow& row : ResultTable()) {
    if (row.helpItem == 0) continue;
    SCOPED_TRACE(NumberOf(row.code));
    ++rowsWithHelp;
    const std::string_view address = ListString(kListHelpPages, row.helpItem);
    ASSERT_EQ(address.rfind(kHelpScheme, 0), 0u) << address;
    EXPECT_TRUE(fs::is_regular_file(HelpFolder() / std::string(address.substr(kHelpScheme.size())))) << address;
  }
  EXPECT_GT(rowsWithHelp, 0);
}

TEST(HelpPages, LinksBetweenPagesResolveAndEveryPageIsReachable) {
  const std::map<std::string, HelpPage> pages = ReadAllPages();
  ASSERT_TRUE(pages.contains("index.html"));
  static const std::regex schemePattern(R"re(^[A-Za-z][A-Za-z0-9+.-]*:)re");

  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(page.hasScript) << "help pages carry no scripts";
    for (const std::string& link : page.links) {
      SCOPED_TRACE(link);
      // Self-contained pages: no other site, no absolute path, no other scheme.
      if (std::regex_search(link, schemePattern) || link.starts_with("/")) {
        ADD_FAILURE() << "link leaves the help folder";
        continue;
      }
      const std::size_t hash = link.find('#');
      const std::string target = hash == std::string::npos ? link : link.substr(0, hash);
      const std::string fragment = hash == std::string::npos ? std::string() : link.substr(hash + 1);
      const std::string targetName = target.empty() ? name : target;
      EXPECT_TRUE(fs::is_regular_file(HelpFolder() / targetName)) << "no file " << targetName;
      if (!fragment.empty()) {
        const auto linked = pages.find(targetName);
        if (linked == pages.end()) ADD_FAILURE() << "fragment into a file that is not a page";
        else EXPECT_TRUE(linked->second.ids.contains(fragment)) << "no id " << fragment << " in " << targetName;
      }
    }
  }

  // Every page can be found by following links from the contents page.
  std::set<std::string> reached = {"index.html"};
  std::vector<std::string> pending = {"index.html"};
  while (!pending.empty()) {
    const std::string current = pending.back();
    pending.pop_back();
    const auto page = pages.find(current);
    if (page == pages.end()) continue;
    for (const std::string& link : page->second.links) {
      const std::string target = link.substr(0, link.find('#'));
      if (!target.empty() && pages.contains(target) && reached.insert(target).second) pending.push_back(target);
    }
  }
  for (const auto& [name, page] : pages) EXPECT_TRUE(reached.contains(name)) << name << " cannot be reached from index.html";
}

}  // namespace
}  // namespace plinthora
