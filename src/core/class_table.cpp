// Rules read off the object class table (whose rows the registry defines).

#include "core/class_table.h"

namespace plinthora {

std::optional<ObjectClass> ClassFromFileCode(int code) {
  if (code < 0 || code >= kObjectClassCount) return std::nullopt;
  return static_cast<ObjectClass>(code);
}

bool KindFitsClass(Kind kind, ObjectClass objectClass) {
  if (NumberOf(objectClass) < 0 || NumberOf(objectClass) >= kObjectClassCount || !IsValidKind(kind)) return false;
  for (Kind root : ClassInfo(objectClass).kindRoots)
    if (root != Kind::kNone && KindIs(kind, root)) return true;
  return false;
}

}  // namespace plinthora
