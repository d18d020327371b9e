/*
 * Reads the MANIFEST of the malformed-document folder, one fixture per line as a file name and an
 * integer result code, skipping blank lines and lines that start with '#', and joins each name to
 * that folder.
 */
#pragma once
// The malformed-document fixtures and the result code each must give, from their manifest.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace plinthora {

struct MalformedFixture {
  std::string file;  // full path
  int code = 0;
};

inline std::filesystem::path MalformedFolder() {
  return std::filesystem::path(PLINTHORA_SOURCE_DIR) / "tests" / "data" / "malformed";
}

inline std::vector<MalformedFixture> MalformedFixtures() {
  std::vector<MalformedFixture> fixtures;
  std::ifstream manifest(MalformedFolder() / "MANIFEST");
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    MalformedFixture fixture;
    std::string name;
    // A line whose first two fields do not read as a word and an integer is skipped; anything
    // after them is ignored.
    if (fields >> name >> fixture.code) {
      fixture.file = (MalformedFolder() / name).string();
      fixtures.push_back(fixture);
    }
  }
  return fixtures;
}

}  // namespace plinthora
