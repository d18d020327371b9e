// The markup of the program's templates: round trips, normalisation and layout invariants. And
// the inputs the fuzzer found, replayed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/mfs_invariants.h"
#include "support/printers.h"

namespace plinthora {
namespace {

std::filesystem::path DataDir() { return std::filesystem::path(PLINTHORA_SOURCE_DIR) / "tests" / "data" / "mfs"; }

std::vector<std::string> CorpusLines() {
  std::vector<std::string> lines;
  std::ifstream file(DataDir() / "corpus.txt");
  std::string line;
  while (std::getline(file, line))
    if (!line.empty() && line.front() != '#') lines.push_back(line);
  return lines;
}

TEST(MfsCorpus, EveryTemplateParsesAndSurvivesTheRoundTrip) {
  const std::vector<std::string> lines = CorpusLines();
  ASSERT_GT(lines.size(), 100u);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    fixtures::EchoResolver echo;
    for (MfsResolver* resolver : {static_cast<MfsResolver*>(nullptr), static_cast<MfsResolver*>(&echo)}) {
      MfsParseResult parsed = MfsParse(line, resolver);
      ASSERT_FALSE(MfsFailed(parsed.code));
      // Without a callback, the parameters are what makes a result partial.
      if (resolver == nullptr) {
        EXPECT_EQ(parsed.code == MfsPartial, line.find("<%") != std::string::npos || line.find("<VQ") != std::string::npos);
      }
      EXPECT_EQ(fixtures::CheckParsedTree(parsed.tree), "");
    }
  }
}

TEST(MfsCorpus, NormalisedTemplatesLayOutInsideTheirBoxes) {
  for (const std::string& line : CorpusLines()) {
    SCOPED_TRACE(line);
    fixtures::EchoResolver echo;
    MfsParseResult parsed = MfsParse(line, &echo);
    ASSERT_FALSE(MfsFailed(parsed.code));
    MfsNormalize(parsed.tree);
    EXPECT_EQ(fixtures::CheckLayout(parsed.tree.get()), "");
  }
}

// Every input the fuzzer ever found is kept under tests/data/mfs/fuzz and must pass every check.
TEST(MfsCorpus, FuzzFindingsStayFixed) {
  const std::filesystem::path dir = DataDir() / "fuzz";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(fixtures::CheckMarkup(bytes.str()), "");
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace plinthora
