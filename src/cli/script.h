#pragma once
// The construction-script language of plinthora-cli: one statement a line, "#" starts a comment.
//   NAME = Construction(arguments...)    makes objects; NAME names all of them and labels them
//   command arguments...                 delete, hide, show, select, deselect, print, list, undo, ...
// Constructions and commands are rows of two tables; adding one adds a row, not parsing code.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/sketch.h"
#include "display/menus.h"

namespace plinthora::cli {

// One argument of a statement.
struct ScriptValue {
  enum class Type { kNumber, kName, kText, kGroup };  // a group: the text between "[" and "]"
  Type type = Type::kName;
  double number = 0;
  std::string text;  // the name, or the quoted text without its quotes
};

struct ObjectIdentity {
  int id = 0;
  std::string name;
};

class ScriptRunner;

// What a construction or command handler gets.
struct ScriptContext {
  ScriptRunner& runner;
  Sketch& sketch;
  std::ostream& out;
  std::string error;   // set by a handler that fails
  Result result = kOk; // engine result of the statement
  Result question = kOk; // a question the statement answered with "go on" (reported, not a failure)
  // A command run as "NAME = command ..." puts the objects it makes here; the name is bound to them.
  std::vector<SketchObject*>* bound = nullptr;
};

// Makes objects from the arguments; returns them in `made` (null-free) or sets ctx.error.
using ConstructionHandler = bool (*)(ScriptContext& ctx, std::span<const ScriptValue> args,
                                     std::vector<SketchObject*>& made);
// Runs a command; returns false with ctx.error set when it cannot run.
using CommandHandler = bool (*)(ScriptContext& ctx, std::span<const ScriptValue> args);

struct ScriptConstruction {
  std::string_view name;
  ConstructionHandler make;
};

struct ScriptCommand {
  std::string_view name;       // first word; a command of two words ("undo all") has both here
  CommandHandler run;
};

std::span<const ScriptConstruction> ScriptConstructions();
std::span<const ScriptCommand> ScriptCommands();

class ScriptRunner {
 public:
  ScriptRunner();
  ~ScriptRunner();

  // Runs every line; failures are reported on `err` as "line N: message", and so are the engine's
  // alerts while the run lasts ("line N: alert CODE: TITLE: MESSAGE"). Returns the exit status: 2
  // when any statement failed, 0 otherwise.
  int Run(std::istream& in, std::ostream& out, std::ostream& err);
  // Runs one statement (without line bookkeeping); false when it failed.
  bool RunStatement(std::string_view line, std::ostream& out, std::string& error, Result& notice);
  bool RunStatement(std::string_view line, std::ostream& out, std::string& error, Result& notice, Result& question);

  [[nodiscard]] Sketch& CurrentSketch() { return *document_->pages[document_->shownPage]; }
  [[nodiscard]] Document& CurrentDocument() { return *document_; }
  void ReplaceDocument(std::unique_ptr<Document> document);

  // Name lookup: the objects a name is bound to that are still in the sketch.
  [[nodiscard]] std::vector<SketchObject*> Lookup(std::string_view name);
  void Bind(const std::string& name, const std::vector<SketchObject*>& objects);
  // The document's pages changed (some may be gone): names are looked up afresh.
  void PagesChanged() { indexedSketch_ = nullptr; }
  [[nodiscard]] const ObjectIdentity& Identity(const SketchObject& object);

  // One JSON line describing the object.
  // Printing names the object: a label it did not have yet is given as text naming it would.
  void PrintObject(std::ostream& out, SketchObject& object);

  // The menus of the current document and what their commands see, brought up to date: the page,
  // the document's state; the menus are built from the document's menu block or the default
  // definition when the document changed.
  [[nodiscard]] CommandSession& Commands();

  // The custom tool being applied step by step (`tool step`), owned by the run so that it ends with
  // it; its type belongs to the tool statements.
  std::shared_ptr<void> toolStepping;
  // What `copy` and `cut` put on the run's clipboard: a script block, as the desktop's clipboard
  // holds it.
  std::vector<std::uint8_t> clipboard;

 private:
  void RefreshIndex();

  // Performs the window layer's commands that make sense without a window: Save for a document
  // attached to a file.
  class Host final : public CommandHost {
   public:
    explicit Host(ScriptRunner& runner) : runner_(runner) {}
    [[nodiscard]] bool Performs(CommandCode code, std::uint32_t variant) const override;
    [[nodiscard]] Result Perform(CommandCode code, std::uint32_t variant) override;

   private:
    ScriptRunner& runner_;
  };

  // The window the script's pages are shown in (its size is the `window` statement's): new texts
  // and buttons are placed in a column below each other, as in the desktop program, instead of
  // all at the default corner of a page no window shows.
  SketchListener screen_;
  std::unique_ptr<Document> document_;
  std::map<std::string, std::vector<std::uint64_t>, std::less<>> names_;
  std::unordered_map<std::uint64_t, ObjectIdentity> identities_;
  std::unordered_map<std::uint64_t, SketchObject*> live_;  // uid -> object in the current sketch
  std::uint32_t indexedStructure_ = ~0u;
  const Sketch* indexedSketch_ = nullptr;
  int nextId_ = 1;
  Host host_{*this};
  CommandSession commands_;
  const Document* menusDocument_ = nullptr;  // the document the menus were built for
};

// Argument helpers for handlers.
[[nodiscard]] SketchObject* ArgObject(ScriptContext& ctx, const ScriptValue& arg);
[[nodiscard]] std::optional<double> ArgNumber(ScriptContext& ctx, const ScriptValue& arg);
[[nodiscard]] std::string JsonNumber(double value);
// The statement's error for a failure code: "result N: title: message".
[[nodiscard]] std::string ResultError(Result result);
// The text inside a JSON string: quotes and backslashes escaped, control bytes as \u00XX.
[[nodiscard]] std::string JsonEscaped(std::string_view text);

}  // namespace plinthora::cli
