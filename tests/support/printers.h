/*
 * Gives Result, Construction, Kind and ObjectClass GoogleTest printers, so failures show a word
 * and the value from NumberOf.
 */
#pragma once
// Identities print as their numbers in test failures.

#include <ostream>

#include "core/class_table.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/result.h"

namespace plinthora {

// These sit in the types' own namespace, so GoogleTest finds them by argument-dependent lookup.
inline void PrintTo(Result code, std::ostream* os) { *os << "result " << NumberOf(code); }
inline void PrintTo(Construction construction, std::ostream* os) { *os << "construction " << NumberOf(construction); }
inline void PrintTo(Kind kind, std::ostream* os) { *os << "kind " << NumberOf(kind); }
inline void PrintTo(ObjectClass objectClass, std::ostream* os) { *os << "class " << NumberOf(objectClass); }

}  // namespace plinthora
