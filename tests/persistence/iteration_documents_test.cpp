#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/sketch.h"
#include "geometry/iteration.h"
#include "geometry/sample_visits.h"
#include "persistence/document.h"
#include "persistence/test_files.h"
#include "support/iteration_sketch.h"

namespace plinthora {
namespace {

std::vector<std::vector<LocusSample>> SamplesOf(const Sketch& sketch) {
  std::vector<std::vector<LocusSample>> all;
  for (const SketchObject* object : sketch.Objects()) {
    if (object->construction != Construction::kIteratedImage) continue;
    all.emplace_back();
    VisitSamples(*object, [&](const VisitedSample& visited) { all.back().push_back(*visited.sample); });
  }
  return all;
}

std::unique_ptr<Document> IterationDocument() {
  auto document = std::make_unique<Document>();
  document->pages.push_back(CreateSketch(document.get()));
  SetCurrentSketch(document->pages.front().get());
  test::BuildIterationSketch(*document->pages.front());
  return document;
}

// Rules, iterated images and terminal points come back with their settings, and the samples the
// reopened rules record are those of the original.
TEST(IterationDocuments, SaveOpenSaveGivesTheSameBytes) {
  TempFolder folder;
  std::unique_ptr<Document> original = IterationDocument();
  const Sketch& page = *original->pages.front();
  const auto samples = SamplesOf(page);
  ASSERT_EQ(samples.size(), 11u);  // six images of vertices, three sides; two points
  EXPECT_EQ(samples.front().size(), 12u);
  EXPECT_EQ(samples.back().size(), 16u);  // the deepest of four levels of two maps
  const std::string first = folder.Path("iterated.zyl");
  ASSERT_EQ(SaveDocumentFile(*original, first, false), kOk);
  OpenedDocument opened;
  ASSERT_EQ(OpenDocumentFile(first, {}, opened), kOk);
  ASSERT_NE(opened.document, nullptr);
  const Sketch& back = *opened.document->pages.front();
  SetCurrentSketch(opened.document->pages.front().get());
  EXPECT_EQ(test::Snapshot(back).size(), test::Snapshot(page).size());
  std::size_t rules = 0;
  for (const SketchObject* object : back.Objects()) {
    if (object->objectClass != ObjectClass::kIterationRule) continue;
    ++rules;
    EXPECT_TRUE(RuleParentsFit(*object));
  }
  EXPECT_EQ(rules, 2u);
  EXPECT_EQ(SamplesOf(back), samples);
  const std::string second = folder.Path("again.zyl");
  ASSERT_EQ(SaveDocumentFile(*opened.document, second, false), kOk);
  EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
  SetCurrentSketch(nullptr);
}

// Settings that do not fit the rule's parents are damage: the reader never lets a run index past
// them.
TEST(IterationDocuments, RulesWhoseSettingsDoNotFitTheirParentsAreDamage) {
  TempFolder folder;
  std::unique_ptr<Document> original = IterationDocument();
  const std::string path = folder.Path("iterated.zyl");
  ASSERT_EQ(SaveDocumentFile(*original, path, false), kOk);
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  // The first rule record: tag 2314 after its size.
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 2)
    if (bytes[at + 4] == (2314 & 0xFF) && bytes[at + 5] == (2314 >> 8) && bytes[at + 6] == 0 && bytes[at + 7] == 0 &&
        bytes[at] == 24)
      break;
  ASSERT_LT(at + 8 + 24, bytes.size());
  const std::size_t record = at + 8;
  struct Case {
    const char* name;
    std::size_t offset;
    std::uint8_t value;
  };
  for (const Case& c : {Case{"no seeds", 6, 0}, Case{"more seeds than parents", 6, 200}, Case{"no maps", 8, 0},
                        Case{"more maps than parents", 8, 90}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> damaged = bytes;
    damaged[record + c.offset] = c.value;
    const std::string file = folder.Path("damaged.zyl");
    WriteFileBytes(file, damaged);
    OpenedDocument opened;
    EXPECT_EQ(OpenDocumentFile(file, {}, opened), kErrDamaged);
  }
  SetCurrentSketch(nullptr);
}

// Writes the iteration document into the folder named by PLINTHORA_SEED_DIR, as a seed for the
// document fuzzer. Run by hand with --gtest_also_run_disabled_tests --gtest_filter='*WriteFuzzSeed'.
TEST(IterationDocuments, DISABLED_WriteFuzzSeed) {
  const char* folder = std::getenv("PLINTHORA_SEED_DIR");
  ASSERT_NE(folder, nullptr);
  std::unique_ptr<Document> document = IterationDocument();
  EXPECT_EQ(SaveDocumentFile(*document, std::string(folder) + "/iteration.zyl", false), kOk);
  SetCurrentSketch(nullptr);
}

}  // namespace
}  // namespace plinthora
