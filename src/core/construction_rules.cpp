/*
 * Applies the construction table's rows to a concrete parent list: the class and kind a new object
 * receives, and whether a parent list fits a construction before any routine reads it.
 */
#include "core/construction_rules.h"

namespace plinthora {

ObjectClass ResultClass(Construction construction, std::span<SketchObject* const> parents) {
  const ConstructionInfo& info = ConstructionInfoOf(construction);
  if (info.classRule == ClassRule::kFixed) return info.resultClass;
  // An image with no usable first parent gets the point class instead of reading a null pre-image.
  if (parents.empty() || parents[0] == nullptr) return ObjectClass::kPoint;
  return ClassInfo(parents[0]->objectClass).family;
}

Kind NewObjectKind(Construction construction, Kind templateKind, std::span<SketchObject* const> parents) {
  const ConstructionInfo& info = ConstructionInfoOf(construction);
  const SketchObject* first = parents.empty() ? nullptr : parents[0];
  switch (info.kindRule) {
    case KindRule::kFixed:
      return info.defaultKind;
    case KindRule::kFromTemplate:
      return templateKind;
    case KindRule::kImageOfFirstParent:
      return first ? ImageKind(first->kind) : Kind::kPoint;
    case KindRule::kLocus:
      // A locus traced by a point gets Locus of Point; any other traced object, or no parents at
      // all, gets Locus.
      return first && first->objectClass == ObjectClass::kPoint ? Kind::kLocusOfPoint : Kind::kLocus;
  }
  // Reached only for a kind rule outside the four cases above; the row's default kind is used
  // then.
  return info.defaultKind;
}

bool ParentsFit(Construction construction, std::span<SketchObject* const> parents) {
  // Rejects a construction whose number lies outside 0..92, so the table lookups below always
  // index a real row.
  if (!ConstructionFromNumber(NumberOf(construction))) return false;
  if (parents.size() < ConstructionInfoOf(construction).minimumParents) return false;
  for (std::size_t i = 0; i < parents.size(); ++i)
    if (parents[i] == nullptr || !ParentKindAccepted(construction, parents.size(), i, parents[i]->kind)) return false;
  // Distinctness is checked last, once every parent is known to be non-null and of an accepted
  // kind.
  return ParentsDistinct(construction, parents);
}

}  // namespace plinthora
