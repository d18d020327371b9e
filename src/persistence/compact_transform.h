#pragma once
// The construction data of the transformations by fixed values as documents store them: whole in
// the normal format, compact in the handheld format.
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
//
// A distance's value as typed and its unit are what the user gave; its pixels follow from them and
// the screen resolution. Both readers therefore take the pixels at this program's resolution, so
// that a document written at another resolution keeps its distances in centimetres or inches.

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

// Sets the pixels of each distance in the construction's whole data words from its value as typed
// and its unit at `pixelsPerInch`. A distance whose pixels already are that value, up to the
// rounding of the unit conversion, keeps them bit for bit. False (and the words left as they are)
// when the words are not of the construction's layout.
[[nodiscard]] bool RecomputeFixedDistances(Construction construction, std::span<std::uint32_t> words, double pixelsPerInch);

// The data words rebuilt from compact bytes in the sketch's units; false when the bytes are not of
// the construction's compact size.
[[nodiscard]] bool WordsFromCompact(Construction construction, std::span<const std::uint8_t> compact, const OptionsBlock& units,
                                    double pixelsPerInch, std::vector<std::uint32_t>& words);

}  // namespace plinthora
