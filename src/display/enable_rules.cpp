/*
 * Evaluates enable rules stored as byte code. InterpretRule walks a rule's clauses by their length
 * bytes and gives each clause's bytes to a bounded ClauseReader. RunClause then runs that clause's
 * operations until one fails, the bytes run out, or a result opcode fills the output.
 * LineWidthResult builds the Line Width output from the census's line styles instead of from
 * stored bytes. The census and the environment are only read.
 */
#include "display/enable_rules.h"

#include "display/selection_census.h"

namespace plinthora {

namespace rule_code {

// Never called: a constant evaluation that reaches it fails, which is the point.
void RuleTooLong() {}

}  // namespace rule_code

namespace {

// The bytes of one clause, read with bounds: every read past the clause fails the clause.
class ClauseReader {
 public:
  ClauseReader(std::span<const std::uint8_t> area, std::size_t begin, std::size_t end) : area_(area), at_(begin), end_(end) {}
  // Once at_ reaches end_, every read fails. An operand cut off at the end of a clause therefore
  // fails that clause instead of reading the next clause's length byte.
  [[nodiscard]] bool Next(int& byte) {
    if (at_ >= end_) return false;
    byte = area_[at_++];
    return true;
  }
  [[nodiscard]] bool AtEnd() const { return at_ >= end_; }

 private:
  std::span<const std::uint8_t> area_;
  std::size_t at_;
  std::size_t end_;
};

// With bit 7 set the value means "at least": 130 passes for any count of 2 or more. Without it,
// the value must match exactly: 2 passes only for 2.
bool CountMatches(int count, int value) { return value & 0x80 ? count >= value - 128 : count == value; }

// A kind below zero or above kKindCount counts as 0, so an odd kind byte cannot index outside the
// counts.
int CountOf(const SelectionCensus& census, int kind) {
  return kind >= 0 && kind <= kKindCount ? census.counts[static_cast<std::size_t>(kind)] : 0;
}

// The style is the row's distance from the first Line Width row, so rows out of 0..2 never get a
// check. Example: row kFirstLineWidthRow+1 with styles 0 and 1 present gives style 1, checked and
// mixed, with variant 1 (or 0x81 in the Shift form).
EnableOutput LineWidthResult(int row, bool shiftForm, const SelectionCensus& census) {
  EnableOutput out;
  const LineStyleCensus styles = LineStyles(census);
  const int style = row - kFirstLineWidthRow;
  out.textItem = row + kLineWidthTextOffset;
  // Coordinate systems draw their dashed grids as dots.
  if (row == kFirstLineWidthRow && styles.allSystems) out.textItem = kTextDotted;
  out.code = CommandCode::kLineWidth;
  out.variant = static_cast<std::uint32_t>(style) | (shiftForm ? 0x80u : 0u);
  out.enabled = styles.styled > 0;
  if (style >= 0 && style <= 2 && styles.present[static_cast<std::size_t>(style)]) {
    out.state = kStateChecked;
    const int kinds = styles.present[0] + styles.present[1] + styles.present[2];
    if (kinds > 1) out.state |= kStateMixed;
  }
  return out;
}

enum class ClauseOutcome { kFailed, kPassed, kResult };

// Runs one clause's operations; kResult fills `out`.
ClauseOutcome RunClause(ClauseReader& reader, int row, const SelectionCensus& census,
                        const CommandEnvironment& environment, EnableOutput& out) {
  int opcode = 0;
  while (reader.Next(opcode)) {
    switch (opcode) {
      case kOpResult: {
        int text = 0, state = 0, enabled = 0, code = 0, high = 0, low = 0;
        if (!reader.Next(text) || !reader.Next(state) || !reader.Next(enabled) || !reader.Next(code) ||
            !reader.Next(high) || !reader.Next(low))
          return ClauseOutcome::kFailed;
        // A code byte at or past kCommandCodeCount becomes kConstruct and forces the item
        // disabled. The variant joins two bytes: high 1, low 2 gives 258.
        out.textItem = text;
        out.state = static_cast<std::uint8_t>(state);
        out.enabled = enabled != 0;
        out.code = code < kCommandCodeCount ? static_cast<CommandCode>(code) : CommandCode::kConstruct;
        if (code >= kCommandCodeCount) out.enabled = false;
        out.variant = static_cast<std::uint32_t>(high << 8 | low);
        return ClauseOutcome::kResult;
      }
      case kOpCounts: {
        int n = 0;
        if (!reader.Next(n)) return ClauseOutcome::kFailed;
        for (int i = 0; i < n; ++i) {
          int kind = 0, value = 0;
          if (!reader.Next(kind) || !reader.Next(value)) return ClauseOutcome::kFailed;
          if (!CountMatches(CountOf(census, kind), value)) return ClauseOutcome::kFailed;
        }
        break;
      }
      case kOpCountIs: {
        int a = 0, b = 0, c = 0;
        if (!reader.Next(a) || !reader.Next(b) || !reader.Next(c)) return ClauseOutcome::kFailed;
        // Example: a = object, b = point, c = 0 holds only when every selected object is a point.
        if (CountOf(census, a) != CountOf(census, b) + c) return ClauseOutcome::kFailed;
        break;
      }
      case kOpFlagSet:
      case kOpFlagClear: {
        int flag = 0;
        // A flag byte of 32 or more fails the clause instead of shifting the 32-bit flags out of
        // range.
        if (!reader.Next(flag) || flag >= 32) return ClauseOutcome::kFailed;
        const bool set = (census.flags >> flag & 1u) != 0;
        if (set != (opcode == kOpFlagSet)) return ClauseOutcome::kFailed;
        break;
      }
      case kOpIntersections: {
        int count = 0;
        if (!reader.Next(count) || SelectedIntersections(census) != count) return ClauseOutcome::kFailed;
        break;
      }
      case kOpTestTrue:
      case kOpTestFalse: {
        int test = 0;
        if (!reader.Next(test) || test >= kRuleTestCount) return ClauseOutcome::kFailed;
        if (RuleTestHolds(static_cast<RuleTest>(test), census, environment) != (opcode == kOpTestTrue))
          return ClauseOutcome::kFailed;
        break;
      }
      case kOpCountIsSum: {
        int a = 0, n = 0;
        if (!reader.Next(a) || !reader.Next(n)) return ClauseOutcome::kFailed;
        int sum = 0;
        for (int i = 0; i < n; ++i) {
          int kind = 0;
          if (!reader.Next(kind)) return ClauseOutcome::kFailed;
          sum += CountOf(census, kind);
        }
        if (CountOf(census, a) != sum) return ClauseOutcome::kFailed;
        break;
      }
      case kOpLineWidth: {
        int shift = 0;
        if (!reader.Next(shift)) return ClauseOutcome::kFailed;
        out = LineWidthResult(row, shift == 1, census);
        return ClauseOutcome::kResult;
      }
      default:
        return ClauseOutcome::kFailed;
    }
  }
  // Every operation held but no result was given. InterpretRule treats this like a failure and
  // moves on to the next clause.
  return ClauseOutcome::kPassed;
}

}  // namespace

EnableOutput InterpretRule(std::span<const std::uint8_t> area, std::size_t offset, int row, const SelectionCensus& census,
                           const CommandEnvironment& environment) {
  const bool blocked = environment.commandsBlocked;
  std::size_t at = offset;
  while (at < area.size()) {
    const std::size_t length = area[at];
    // A zero length would never advance `at`, so it ends evaluation.
    if (length == 0) break;
    const std::size_t end = at + length;
    // A clause that runs past the area ends the rule with the default output.
    if (end > area.size()) break;
    const int first = length > 1 ? area[at + 1] : -1;
    // While commands are blocked only the clauses that need no selection count.
    if (blocked && row != kParametricColourRow && first != kOpResult && first != kOpLineWidth) {
      at = end;
      continue;
    }
    ClauseReader reader(area, at + 1, end);
    EnableOutput out;
    if (RunClause(reader, row, census, environment, out) == ClauseOutcome::kResult) {
      // While blocked, even a rule's enabled result is reported disabled; only its text, state and
      // code remain.
      if (blocked) out.enabled = false;
      return out;
    }
    at = end;
  }
  // The default output is disabled, text item 0, code kConstruct.
  return {};
}

}  // namespace plinthora
