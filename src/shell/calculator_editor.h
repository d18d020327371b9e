#pragma once
// The calculator's token editor: the editable tokens of one expression with a caret and a
// selection, the nine enable flags that keep the keypad to tokens that can legally come next,
// typing with name completion, and the live preview. The dialog draws it and forwards keys,
// clicks and keypad presses; everything it decides lives here so that it can be tested without a
// window.
//
// Positions are token boundaries 0..count: the caret and the selection's other end (the anchor).
// The selection is the tokens between them; it is empty when they are equal. After every change
// the flags are refreshed from check-only compiles, so they always describe the current tokens.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/mfs_node.h"
#include "values/expression_parents.h"
#include "values/expressions.h"

namespace plinthora {

// What the editor needs of the calculation, function or parameter being edited and of its sketch.
class CalculatorHost {
 public:
  virtual ~CalculatorHost() = default;
  // The owner's parent list, which references in the tokens index.
  [[nodiscard]] virtual const ExpressionParents& Parents() const = 0;
  // The names of the sketch's function objects, which typing completes.
  [[nodiscard]] virtual std::vector<std::string> FunctionNames() const { return {}; }
  // Makes function `index` of FunctionNames a parent of the owner and returns its parent index;
  // -1 when it cannot be referenced.
  virtual int ReferenceFunction(int /*index*/) { return -1; }
};

// Which keypad groups can be used now, and whether OK and backspace can.
struct CalculatorFlags {
  bool digits = false;
  bool point = false;
  bool operators = false;  // + × ÷ ^
  bool minus = false;
  bool close = false;
  bool open = false;  // "(", Values, Functions, the variable
  bool units = false;
  bool backspace = false;
  bool ok = false;
  friend bool operator==(const CalculatorFlags&, const CalculatorFlags&) = default;
};

// Editor commands, numbered as the keys deliver them.
enum class CalculatorCommand : int {
  kLeft = 2,
  kRight = 3,
  kUp = 4,    // to the start: the edit area holds one line
  kDown = 5,  // to the end
  kBackspace = 6,
  kDelete = 7,
  kHome = 10,
  kEnd = 11,
};

// What a typed character asked of the dialog.
enum class CalculatorTyped : int {
  kHandled = 0,  // inserted, accumulated, deleted, or ignored as not fitting
  kAccept = 1,   // Return: OK, when OK is enabled
  kCancel = 2,   // Escape
};

// What the preview area shows.
struct CalculatorPreview {
  enum class Shows : int {
    kHelp,        // the empty expression's help text
    kTooComplex,  // the operator stack overflowed
    kExpression,  // the typeset expression (possibly only its compilable beginning)
    kNothing,     // nothing of it compiles
  };
  Shows shows = Shows::kNothing;
  MfsTree tree{};      // kExpression: the typeset preview
  std::string text{};  // the plain text of what is shown
  bool complete = false;  // the whole expression compiled (closing parentheses may be implied)
  bool hasValue = false;  // a complete calculation with a value
  double value = 0;
};

class CalculatorEditor {
 public:
  // `ownerName`: a function's name, shown before its "(x) = " in the preview.
  CalculatorEditor(CalculatorHost& host, ExpressionKind kind, std::vector<ExpressionToken> tokens = {},
                   std::string ownerName = {});

  [[nodiscard]] const std::vector<ExpressionToken>& Tokens() const { return tokens_; }
  [[nodiscard]] int Caret() const { return caret_; }
  [[nodiscard]] int Anchor() const { return anchor_; }
  [[nodiscard]] int SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  [[nodiscard]] int SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  [[nodiscard]] ExpressionKind Kind() const { return kind_; }
  [[nodiscard]] const CalculatorFlags& Flags() const { return flags_; }
  [[nodiscard]] const std::string& TypingBuffer() const { return typing_; }

  // Changes the expression kind (the Equation menu); the variable tokens stay and read as the new
  // variable.
  void SetKind(ExpressionKind kind);
  // Puts the caret at a token boundary (a click); `extend` keeps the anchor (Shift-click, drag).
  void SetCaret(int position, bool extend);
  void Command(CalculatorCommand command, bool extend);
  // Inserts one token in place of the selection (keypad, menus, clicks in the sketch).
  void Insert(ExpressionToken token);
  // A typed character (UTF-8 bytes of one character).
  CalculatorTyped Type(std::string_view character);

  // The preview of the current tokens.
  [[nodiscard]] CalculatorPreview Preview() const;

  // The texts shown instead of a preview.
  [[nodiscard]] static std::string_view HelpText();
  [[nodiscard]] static std::string_view TooComplexText();

 private:
  void Refresh();
  void RemoveRange(int from, int to);
  void Delete(bool forward);
  // The candidates for a typing buffer: names, and what inserting each means.
  struct Candidate {
    std::string name;  // lower case
    enum class Type { kBuiltIn, kSketchFunction, kUnit, kVariable } type;
    int index;
  };
  [[nodiscard]] std::vector<Candidate> Candidates() const;
  void InsertCandidate(const Candidate& candidate);
  // Inserts the candidate the buffer names exactly, if one does; clears the buffer.
  void CommitTyping();
  void TypeLetter(char letter);
  void TypeSymbol(char c);

  CalculatorHost& host_;
  ExpressionKind kind_;
  std::vector<ExpressionToken> tokens_;
  std::string ownerName_;
  int caret_ = 0;
  int anchor_ = 0;
  std::string typing_;
  // The letters of the name completed last that were not typed yet ("grees" after "de" completed
  // degrees): typing them on goes into that name instead of starting another.
  std::string completing_;
  std::string spelled_;  // the letters taken as part of that name so far
  CalculatorFlags flags_;
};

// The most letters the typing buffer holds.
inline constexpr std::size_t kTypingBufferLimit = 20;
// The most closing parentheses the preview adds to an unclosed expression.
inline constexpr int kPreviewClosings = 10;

}  // namespace plinthora
