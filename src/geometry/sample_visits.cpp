#include "geometry/sample_visits.h"

#include "geometry/iteration.h"

namespace plinthora {

const SampleRecords* SampleRecordsOf(const SketchObject& object) {
  if (const LocusPayload* locus = LocusIf(object.payload)) return &locus->records;
  if (const IteratedImagePayload* image = IteratedImageIf(object.payload)) return &image->records;
  return nullptr;
}

std::uint32_t VisitSamples(const SketchObject& object, const std::function<void(const VisitedSample&)>& visit) {
  const SampleRecords* records = SampleRecordsOf(object);
  if (records == nullptr) return 0;
  // An iterated image shows the whole orbit or only the last iteration, as its rule says.
  if (IteratedImageIf(object.payload) != nullptr) {
    std::uint32_t visited = 0;
    VisitImageSamples(object, [&](const VisitedSample& sample) {
      ++visited;
      visit(sample);
    });
    return visited;
  }
  return VisitRecordedSamples(*records, visit);
}

}  // namespace plinthora
