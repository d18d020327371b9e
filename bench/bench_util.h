#pragma once
// Helpers shared by the benchmarks.

#include <cstddef>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace plinthora::bench {

// Resident memory of the process, in bytes.
inline std::size_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// Bytes the heap has handed out and not taken back (independent of pages the allocator keeps).
inline std::size_t HeapBytesInUse() { return mallinfo2().uordblks; }

}  // namespace plinthora::bench
