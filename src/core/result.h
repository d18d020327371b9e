#pragma once
// Result codes: every engine operation returns a signed integer. 0 is success, codes below 17 are
// notices that survive a successful operation, 17 and above are failures. Long sequences of calls
// keep the worst (largest) code.

namespace plinthora {

using Result = int;

inline constexpr Result kOk = 0;
inline constexpr Result kFirstFailure = 17;
inline constexpr Result kOutOfMemory = 100;
inline constexpr Result kNothingToUndo = 101;
inline constexpr Result kCancelled = 104;  // never reported to the user
inline constexpr Result kCannotSplitPoint = 110;

[[nodiscard]] constexpr bool IsFailure(Result code) { return code >= kFirstFailure; }
[[nodiscard]] constexpr bool ErrorIsFatal(Result code) { return IsFailure(code); }
[[nodiscard]] constexpr bool IsNotice(Result code) { return code > 0 && code < kFirstFailure; }

// Keeps the larger of the two codes.
[[nodiscard]] constexpr Result ErrorAccumulate(Result current, Result next) {
  return next > current ? next : current;
}

// The accumulator form used by long readers and writers: keeps the larger code in *accumulator and
// answers whether it is now a failure, so a caller stops at the first call that returns true.
constexpr bool ErrorAccumulate(Result* accumulator, Result code) {
  *accumulator = ErrorAccumulate(*accumulator, code);
  return ErrorIsFatal(*accumulator);
}

}  // namespace plinthora
