#include "geometry/sample_visits.h"

namespace plinthora {

const SampleRecords* SampleRecordsOf(const SketchObject& object) {
  if (const LocusPayload* locus = LocusIf(object.payload)) return &locus->records;
  return nullptr;
}

std::uint32_t VisitSamples(const SketchObject& object, const std::function<void(const VisitedSample&)>& visit) {
  const SampleRecords* records = SampleRecordsOf(object);
  if (records == nullptr) return 0;
  return VisitRecordedSamples(*records, visit);
}

}  // namespace plinthora
