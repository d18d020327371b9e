// Feeds arbitrary bytes to the preferences reader as a file, over the defaults. Whatever it reads is
// written back, and the written file must read into the same preferences and write the same bytes:
// the writer and the reader agree on everything a damaged or hostile file can put there.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "persistence/preferences_file.h"
#include "persistence/record_stream.h"

namespace {

using namespace plinthora;

std::string ScratchPath(const char* name) {
  return "/tmp/plinthora-preferences-fuzzer-" + std::to_string(::getpid()) + "-" + name;
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::uint8_t buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
  }
  return bytes;
}

// Equal settings, the base speed compared by its bits (a file may hold a NaN).
bool Same(AppPreferences a, AppPreferences b) {
  if (std::memcmp(&a.motionBaseSpeed, &b.motionBaseSpeed, sizeof a.motionBaseSpeed) != 0) return false;
  a.motionBaseSpeed = b.motionBaseSpeed = 0;
  return a == b;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

AppPreferences Defaults() {
  AppPreferences prefs;
  PrefsSetDefaults(prefs, true, 96);
  return prefs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string input = ScratchPath("input.dat");
  static const std::string first = ScratchPath("first.dat");
  static const std::string second = ScratchPath("second.dat");
  std::FILE* file = std::fopen(input.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;

  AppPreferences read = Defaults();
  const Result result = PrefsRead(input, read);
  if (result == kErrNotDocument && !Same(read, Defaults())) Fail("a file that is not a preferences file changed the settings");
  if (read.maxSamples < kMinimumSampleSetting || read.locusSamples < kMinimumSampleSetting ||
      read.locusSamples > read.maxSamples || read.plotSamples < kMinimumSampleSetting || read.plotSamples > read.maxSamples)
    Fail("the sampling limits were not clamped");

  if (PrefsWrite(first, read) != kOk) Fail("the preferences read could not be written");
  AppPreferences again = Defaults();
  if (PrefsRead(first, again) != kOk) Fail("written preferences did not read back cleanly");
  if (!Same(again, read)) Fail("written preferences read back different");
  if (PrefsWrite(second, again) != kOk) Fail("the preferences read back could not be written");
  if (ReadAll(second) != ReadAll(first)) Fail("writing preferences read back did not give the same bytes");
  if (StreamOpenCount() != 0) Fail("a stream was left open");
  return 0;
}
