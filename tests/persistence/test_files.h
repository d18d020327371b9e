/*
 * TempFolder owns a uniquely named folder under the system temporary directory for its lifetime
 * and deletes it with its contents when destroyed; the inline helpers move whole files to and from
 * strings and byte vectors and count a folder's regular files.
 */
#pragma once
// Files and folders for tests: a fresh temporary folder removed afterwards, and small readers.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace plinthora {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plinthora-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer; a constructor cannot return a
    // failure, so the process aborts instead.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    for (auto& entry : std::filesystem::recursive_directory_iterator(path, error))
      if (entry.is_directory(error)) ::chmod(entry.path().c_str(), 0755);
    std::filesystem::remove_all(path, error);
  }
  // Copies are refused because two owners would both remove the folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] std::string Path(const std::string& name) const { return path + "/" + name; }

  std::string path;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  const std::string text = ReadWholeFile(path);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

inline void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::size_t FilesIn(const std::string& folder) {
  std::size_t count = 0;
  // Only regular files are counted; subfolders are not.
  for (auto& entry : std::filesystem::directory_iterator(folder)) count += entry.is_regular_file() ? 1 : 0;
  return count;
}

}  // namespace plinthora
