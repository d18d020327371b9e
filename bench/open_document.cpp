// Opening a document file as the program does: reading every record, building the objects and
// recomputing the page. The document is the midpoint chain of W1 (bench::MidpointChain), written
// once to a temporary file; the argument is its number of objects, rounded to two free points and
// whole segment-midpoint pairs. Reports the
// milliseconds per open, the file's size and the nanoseconds per object.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench_util.h"
#include "core/sketch.h"
#include "persistence/document.h"

namespace plinthora {
namespace {

// The saved chains, one file per object count, in a folder removed when the process ends.
class SavedChains {
 public:
  ~SavedChains() {
    for (const auto& [objects, path] : paths_) std::remove(path.c_str());
    if (!folder_.empty()) ::rmdir(folder_.c_str());
  }

  // The file of a chain of about `objects` objects; empty when it cannot be written.
  const std::string& PathFor(std::int64_t objects) {
    auto found = paths_.find(objects);
    if (found != paths_.end()) return found->second;
    std::string& path = paths_[objects];
    if (folder_.empty()) {
      std::string pattern = "/tmp/plinthora-bench-XXXXXX";
      if (::mkdtemp(pattern.data()) == nullptr) return path;
      folder_ = pattern;
    }
    auto document = std::make_unique<Document>();
    document->pages.push_back(CreateSketch(document.get()));
    Sketch& sketch = *document->pages.front();
    SetCurrentSketch(&sketch);
    SketchObject* a = bench::AddPoint(sketch, 0, 0);
    SketchObject* b = bench::AddPoint(sketch, 1000, 500);
    bench::MidpointChain(sketch, a, b, static_cast<std::size_t>((objects - 2) / 2));
    if (!bench::EveryObjectExists(sketch)) return path;
    SetCurrentSketch(nullptr);
    const std::string candidate = folder_ + "/chain-" + std::to_string(objects) + ".zyl";
    if (SaveDocumentFile(*document, candidate, false) == kOk) path = candidate;
    return path;
  }

 private:
  std::string folder_;
  std::map<std::int64_t, std::string> paths_;
};

SavedChains& Chains() {
  static SavedChains chains;
  return chains;
}

void OpenDocument(benchmark::State& state) {
  const std::string& path = Chains().PathFor(state.range(0));
  if (path.empty()) {
    state.SkipWithError("the document could not be written");
    return;
  }
  std::size_t objects = 0;
  double openSeconds = 0;
  for (auto _ : state) {
    OpenedDocument opened;
    const auto start = std::chrono::steady_clock::now();
    const Result result = OpenDocumentFile(path, {}, opened);
    openSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != kOk) {
      state.SkipWithError("the document did not open cleanly");
      return;
    }
    state.PauseTiming();
    objects = 0;
    for (SketchObject* o : opened.document->pages.front()->Objects()) objects += o != nullptr;
    opened = {};  // closing the document is not part of opening it
    state.ResumeTiming();
  }
  FILE* file = std::fopen(path.c_str(), "rb");
  long size = 0;
  if (file != nullptr && std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (file != nullptr) std::fclose(file);
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
  state.counters["ms_per_open"] = benchmark::Counter(openSeconds * 1e3, benchmark::Counter::kAvgIterations);
  if (objects > 0)
    state.counters["ns_per_object"] =
        benchmark::Counter(openSeconds * 1e9 / static_cast<double>(objects), benchmark::Counter::kAvgIterations);
}

}  // namespace
}  // namespace plinthora

BENCHMARK(plinthora::OpenDocument)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
