#pragma once
// Helpers shared by the benchmarks.

#include <cstddef>
#include <cstdio>
#include <ctime>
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

// CPU time of the calling thread, in seconds: what Google Benchmark's "CPU" column and the rate
// counters measure, so a baseline timed with it compares with them on a busy machine too.
inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Bytes the heap has handed out and not taken back (independent of pages the allocator keeps).
inline std::size_t HeapBytesInUse() { return mallinfo2().uordblks; }

}  // namespace plinthora::bench
