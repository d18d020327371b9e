// Fuzzes formatted-text markup: any byte sequence must parse or fail cleanly, and what parses must
// keep every invariant of tests/text/mfs_invariants.h (round trip, normalisation, layout). A broken
// invariant aborts with its description; the sanitizers catch the rest.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/mfs_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view markup(reinterpret_cast<const char*>(data), size);
  const std::string problem = plinthora::fixtures::CheckMarkup(markup);
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
