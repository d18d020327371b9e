#pragma once
// The handheld format's compact construction data of the transformations by fixed values.
//
// In memory (and in the normal format) these constructions keep their fixed values whole, one
// component after the other in the order angle, ratio, horizontal distance, vertical distance:
//   angle     -sin θ, cos θ and θ as typed (doubles), its angle unit, a reserved word   (8 words)
//   distance  the value in sketch pixels and the value as typed (doubles), its distance
//             unit, a reserved word                                                  (6 words)
//   ratio     one double                                                             (2 words)
// The compact form keeps only -sin θ and cos θ of an angle, and a distance as one double in pixels
// at 96 per inch (negated for the vertical distance of the two translations that have one); reading
// it rebuilds the rest in the document's units.

#include <cstdint>
#include <span>
#include <vector>

#include "core/construction_table.h"
#include "core/options.h"

namespace plinthora {

// Whether the construction keeps fixed transformation values with a compact form.
[[nodiscard]] bool HasCompactForm(Construction construction);

// The compact bytes of the construction's data words; false when the words are not of the layout.
[[nodiscard]] bool CompactFromWords(Construction construction, std::span<const std::uint32_t> words, double pixelsPerInch,
                                    std::vector<std::uint8_t>& compact);

// The data words rebuilt from compact bytes in the sketch's units; false when the bytes are not of
// the construction's compact size.
[[nodiscard]] bool WordsFromCompact(Construction construction, std::span<const std::uint8_t> compact, const OptionsBlock& units,
                                    double pixelsPerInch, std::vector<std::uint32_t>& words);

}  // namespace plinthora
