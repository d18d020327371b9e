#pragma once
// Doubles kept in 32-bit words: construction data and documents store a double as two words, the
// low word first (the machine and the files are little-endian).

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace plinthora {

[[nodiscard]] constexpr std::array<std::uint32_t, 2> DoubleToWords(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
}

[[nodiscard]] constexpr double WordsToDouble(std::uint32_t low, std::uint32_t high) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(low) | (static_cast<std::uint64_t>(high) << 32));
}

// The double at word index `at`; missing words read as 0.
[[nodiscard]] constexpr double WordsDouble(std::span<const std::uint32_t> words, std::size_t at) {
  return WordsToDouble(at < words.size() ? words[at] : 0, at + 1 < words.size() ? words[at + 1] : 0);
}

inline void AppendDouble(std::vector<std::uint32_t>& words, double value) {
  const auto pair = DoubleToWords(value);
  words.push_back(pair[0]);
  words.push_back(pair[1]);
}

}  // namespace plinthora
