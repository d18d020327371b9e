// Every malformed document kept as a fixture opens with the code its manifest records.

#include <gtest/gtest.h>

#include <set>

#include "persistence/document.h"
#include "persistence/malformed_manifest.h"
#include "support/printers.h"

namespace plinthora {
namespace {

TEST(MalformedFixtures, EachOpensWithItsRecordedCode) {
  const std::vector<MalformedFixture> fixtures = MalformedFixtures();
  ASSERT_FALSE(fixtures.empty());
  std::set<std::string> listed;
  for (const MalformedFixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.file);
    listed.insert(std::filesystem::path(fixture.file).filename().string());
    ASSERT_TRUE(std::filesystem::exists(fixture.file));
    OpenedDocument opened;
    EXPECT_EQ(OpenDocumentFile(fixture.file, {}, opened), ResultFromNumber(fixture.code));
    EXPECT_EQ(opened.document != nullptr, !IsFailure(ResultFromNumber(fixture.code)));
  }
  // A fixture without a recorded code would go untested.
  for (const auto& entry : std::filesystem::directory_iterator(MalformedFolder())) {
    const std::string name = entry.path().filename().string();
    if (name != "MANIFEST") {
      EXPECT_TRUE(listed.count(name)) << name << " is not in the manifest";
    }
  }
  EXPECT_EQ(StreamOpenCount(), 0);
}

}  // namespace
}  // namespace plinthora
