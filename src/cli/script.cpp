/*
 * Runs construction scripts one line at a time against a document owned by the ScriptRunner. Each
 * statement has its comment stripped and is split into tokens. It then runs as a command or, after
 * "NAME =", as a construction or a naming command whose objects are bound to the name by uid and
 * may be labelled with it. Names resolve through a uid index that is rebuilt only when the current
 * sketch or its structure counter changes. Each object keeps a stable numeric id for the JSON
 * lines PrintObject writes, and Run reports errors, notices and defaulted questions on the error
 * stream with line numbers.
 */
#include "cli/script.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "cli/alert_printer.h"
#include "cli/script_calculations.h"
#include "cli/script_coords.h"
#include "cli/script_locus.h"
#include "cli/script_iterate.h"
#include "core/class_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "persistence/document.h"
#include "values/number_format.h"
#include "shell/result_table.h"
#include "text/descriptions.h"
#include "text/labels.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"
#include "values/measurements.h"

namespace plinthora::cli {

namespace {

// `text` keeps the source spelling (for a group, the text without its brackets), and `number` is
// set only for numbers.
struct Token {
  enum class Type { kName, kNumber, kText, kPunct, kGroup };
  Type type;
  std::string text;
  double number = 0;
};

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// After the first character a name may hold digits, "_", "'" and "-", so A' and side-2 are single
// names.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '\'' || c == '-'; }

// Splits a statement into tokens; false with an error for an unclosed text or a stray character.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
    if (IsNameStart(c)) {
      std::size_t start = i;
      while (i < line.size() && IsNameChar(line[i])) ++i;
      tokens.push_back({Token::Type::kName, std::string(line.substr(start, i - start))});
      continue;
    }
    // A sign counts as part of a number only right before a digit or '.', so "-2" is a number
    // while "-x" is an unexpected character.
    const bool signedNumber = (c == '-' || c == '+') && i + 1 < line.size() &&
                              (std::isdigit(static_cast<unsigned char>(line[i + 1])) || line[i + 1] == '.');
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || signedNumber) {
      // from_chars does not accept a leading '+', so the sign is skipped. The length is still
      // measured from the sign, so "+2.5" keeps its text and consumes four characters.
      const char* first = line.data() + i + (c == '+' ? 1 : 0);
      double value = 0;
      auto [end, ec] = std::from_chars(first, line.data() + line.size(), value);
      if (ec != std::errc()) {
        error = "bad number";
        return false;
      }
      const std::size_t length = static_cast<std::size_t>(end - (line.data() + i));
      tokens.push_back({Token::Type::kNumber, std::string(line.substr(i, length)), value});
      i += length;
      continue;
    }
    if (c == '"') {
      std::string text;
      ++i;
      while (i < line.size() && line[i] != '"') {
        // A backslash takes the next character literally, so \" puts a quote into the text.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        text += line[i++];
      }
      if (i >= line.size()) {
        error = "unclosed text";
        return false;
      }
      ++i;
      tokens.push_back({Token::Type::kText, std::move(text)});
      continue;
    }
    if (c == '[') {
      // A group is the raw text up to the first ']', with no nesting.
      const std::size_t close = line.find(']', i);
      if (close == std::string_view::npos) {
        error = "unclosed '['";
        return false;
      }
      tokens.push_back({Token::Type::kGroup, std::string(line.substr(i + 1, close - i - 1))});
      i = close + 1;
      continue;
    }
    if (c == '-' && i + 1 < line.size() && line[i + 1] == '>') {
      // "P -> Q" pairs a point with its destination; it separates arguments as "," does.
      tokens.push_back({Token::Type::kPunct, ","});
      i += 2;
      continue;
    }
    if (c == '(' || c == ')' || c == ',' || c == '=') {
      tokens.push_back({Token::Type::kPunct, std::string(1, c)});
      ++i;
      continue;
    }
    error = std::string("unexpected character '") + c + "'";
    return false;
  }
  return true;
}

ScriptValue ToValue(const Token& token) {
  switch (token.type) {
    case Token::Type::kNumber: return {ScriptValue::Type::kNumber, token.number, token.text};
    case Token::Type::kText: return {ScriptValue::Type::kText, 0, token.text};
    case Token::Type::kGroup: return {ScriptValue::Type::kGroup, 0, token.text};
    // Callers here pass no punctuation: RunCommandTokens rejects it first, and the construction
    // path checks each argument position.
    default: return {ScriptValue::Type::kName, 0, token.text};
  }
}

// Runs a command statement from its tokens.
bool RunCommandTokens(ScriptContext& ctx, const std::vector<Token>& tokens, std::string& error) {
  // Commands take arguments separated by spaces only, so any '(', ')', ',', '=' or arrow is an
  // error.
  for (const Token& token : tokens) {
    if (token.type == Token::Type::kPunct) {
      error = "unexpected '" + token.text + "'";
      return false;
    }
  }
  // tokens is never empty here, because RunStatement returns before this point for an empty
  // statement and the naming form passes at least the command word.
  if (tokens[0].type != Token::Type::kName) {
    error = "expected a command";
    return false;
  }
  // A two-word command ("undo all") wins over its first word.
  const ScriptCommand* row = nullptr;
  std::size_t used = 1;
  if (tokens.size() >= 2) {
    const std::string twoWords = tokens[0].text + " " + tokens[1].text;
    for (const ScriptCommand& c : ScriptCommands())
      if (c.name == twoWords) row = &c;
    if (row) used = 2;
  }
  if (!row) {
    for (const ScriptCommand& c : ScriptCommands())
      if (c.name == tokens[0].text) row = &c;
  }
  if (!row) {
    error = "unknown command " + tokens[0].text;
    return false;
  }
  std::vector<ScriptValue> args;
  // The arguments are the tokens after the one or two command words.
  for (std::size_t i = used; i < tokens.size(); ++i) args.push_back(ToValue(tokens[i]));
  if (!row->run(ctx, args)) {
    error = ctx.error.empty() ? "the command failed" : ctx.error;
    return false;
  }
  return true;
}

// The script's name becomes the label of what it names, as if the user had typed it; several
// objects get the name with their number as a subscript. Names that start with "_" leave the
// objects to automatic naming. The label is part of the statement's step, not a step of its own.
void LabelByName(Sketch& sketch, const std::string& name, const std::vector<SketchObject*>& objects) {
  if (name.empty() || name.front() == '_') return;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SketchObject& object = *objects[i];
    // Three objects named P become P[1], P[2] and P[3].
    const std::string text = objects.size() == 1 ? name : name + "[" + std::to_string(i + 1) + "]";
    object.label.source = kLabelUser;
    SetLabelText(sketch, object, text, true);
  }
}

std::string_view StripComment(std::string_view line) {
  bool inText = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A '#' between quotes is text, not a comment.
    if (line[i] == '"') inText = !inText;
    if (line[i] == '#' && !inText) return line.substr(0, i);
  }
  return line;
}

}  // namespace

std::string JsonEscaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (byte < 0x20) {
      escaped += FormatC("\\u%04x", byte);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string JsonNumber(double value) {
  if (std::isnan(value)) return "null";
  // Infinities print as literals too large for a double, and NaN prints as null.
  if (std::isinf(value)) return value > 0 ? "1e999" : "-1e999";
  if (value == 0) value = 0;  // no negative zero
  char buffer[64];
  // to_chars without a format gives the shortest text that reads back as the same double.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

ScriptRunner::ScriptRunner() {
  // A new runner starts with a one-page empty document.
  auto document = std::make_unique<Document>();
  document->pages.push_back(CreateSketch(document.get()));
  ReplaceDocument(std::move(document));
}

ScriptRunner::~ScriptRunner() = default;

CommandSession& ScriptRunner::Commands() {
  CommandEnvironment& environment = commands_.environment;
  environment.sketch = &CurrentSketch();
  environment.document.open = true;
  // A document counts as attached when it has a path and is not opened as a copy; only then can
  // the host save it.
  environment.document.attached = !document_->path.empty() && !document_->isCopy;
  environment.document.modified = IsModified(CurrentSketch());
  environment.document.canSave = document_->fileWritable;
  environment.host = &host_;
  // The menus are rebuilt only for a new document or an empty bar, but their state is refreshed on
  // every call.
  if (menusDocument_ != document_.get() || commands_.bar.Empty()) {
    (void)BuildActiveMenus(commands_, document_.get());
    menusDocument_ = document_.get();
  }
  (void)MenuRefreshAll(commands_);
  return commands_;
}

bool ScriptRunner::Host::Performs(CommandCode code, std::uint32_t variant) const {
  const CommandEnvironment& environment = runner_.commands_.environment;
  // The host performs only the plain save (variant 0), and only for an attached document. For
  // anything else Perform returns kErrCommandNotBuilt; otherwise it saves to the document's own
  // path.
  return code == CommandCode::kSave && variant == 0 && environment.document.attached;
}

Result ScriptRunner::Host::Perform(CommandCode code, std::uint32_t variant) {
  if (!Performs(code, variant)) return kErrCommandNotBuilt;
  const std::string path = runner_.CurrentDocument().path;
  return SaveDocumentFile(runner_.CurrentDocument(), path, false);
}

void ScriptRunner::ReplaceDocument(std::unique_ptr<Document> document) {
  toolStepping.reset();  // it holds objects of the document being replaced
  document_ = std::move(document);
  SetCurrentSketch(&CurrentSketch());
  MakeCurrentActive();
  // Clearing the indexed sketch forces the next lookup to rebuild the uid index for the new
  // document.
  indexedSketch_ = nullptr;
}

void ScriptRunner::RefreshIndex() {
  const Sketch& sketch = CurrentSketch();
  // The index stays valid while the current sketch and its structure counter are unchanged.
  if (indexedSketch_ == &sketch && indexedStructure_ == sketch.structureCounter) return;
  live_.clear();
  for (SketchObject* object : sketch.Objects()) live_[object->uid] = object;
  indexedSketch_ = &sketch;
  indexedStructure_ = sketch.structureCounter;
}

std::vector<SketchObject*> ScriptRunner::Lookup(std::string_view name) {
  std::vector<SketchObject*> objects;
  // Names map to uids rather than pointers, so objects deleted since binding simply drop out. A
  // name may resolve to fewer objects than it was bound to, or to none.
  auto it = names_.find(name);
  if (it == names_.end()) return objects;
  RefreshIndex();
  for (std::uint64_t uid : it->second) {
    auto found = live_.find(uid);
    if (found != live_.end()) objects.push_back(found->second);
  }
  return objects;
}

void ScriptRunner::Bind(const std::string& name, const std::vector<SketchObject*>& objects) {
  std::vector<std::uint64_t>& uids = names_[name];
  // Binding a name again replaces its objects.
  uids.clear();
  for (SketchObject* object : objects) {
    uids.push_back(object->uid);
    auto [it, inserted] = identities_.try_emplace(object->uid);
    // An object keeps its first name and id: the name is set only when it has none, and the id
    // only when it is 0.
    if (inserted || it->second.name.empty()) {
      if (it->second.id == 0) it->second.id = nextId_++;
      it->second.name = name;
    }
    live_[object->uid] = object;
  }
  // The new objects go into the index directly and the current counter is recorded, so an index
  // already built for this sketch stays current without a rebuild.
  indexedStructure_ = CurrentSketch().structureCounter;
}

const ObjectIdentity& ScriptRunner::Identity(const SketchObject& object) {
  auto [it, inserted] = identities_.try_emplace(object.uid);
  // An object first seen here gets the next id and an empty name.
  if (inserted) it->second.id = nextId_++;
  return it->second;
}

void ScriptRunner::PrintObject(std::ostream& out, SketchObject& object) {
  // Writes the object as one JSON line. The coordinate fields depend on the payload kind, and a
  // measurement's value is null when it has none.
  const ObjectIdentity& identity = Identity(object);
  const std::string label = LabelText(CurrentSketch(), object);
  out << "{\"id\": " << identity.id << ", \"name\": \"" << identity.name << "\", \"label\": \""
      << JsonEscaped(label) << "\", \"kind\": \""
      << KindName(KindOf(CurrentSketch(), object), false, 0) << "\", \"class\": \"" << ClassInfo(object.objectClass).name
      << "\", \"construction\": " << NumberOf(object.construction) << ", \"exists\": " << (object.Exists() ? "true" : "false")
      << ", \"visible\": " << (object.IsShown() ? "true" : "false");
  if (!object.Exists()) out << ", \"reason\": \"" << JsonEscaped(NonExistenceReason(CurrentSketch(), object)) << "\"";
  if (const std::optional<std::string> description = DescribeObject(CurrentSketch(), object))
    out << ", \"description\": \"" << JsonEscaped(*description) << "\"";
  auto field = [&](const char* name, double value) { out << ", \"" << name << "\": " << JsonNumber(value); };
  if (const auto* p = std::get_if<PointPayload>(&object.payload)) {
    field("x", p->x);
    field("y", p->y);
  } else if (const auto* s = std::get_if<StraightPayload>(&object.payload)) {
    field("x1", s->x1);
    field("y1", s->y1);
    field("x2", s->x2);
    field("y2", s->y2);
  } else if (const auto* c = std::get_if<CirclePayload>(&object.payload)) {
    field("cx", c->cx);
    field("cy", c->cy);
    field("r", c->radius);
  } else if (const auto* a = ArcIf(object.payload)) {
    // The centre, radius and angles are written only for an arc whose orientation is not 0. The
    // orientation and end points are always written.
    if (a->orientation != 0) {
      field("cx", a->cx);
      field("cy", a->cy);
      field("r", a->radius);
      field("startAngle", a->startAngle);
      field("endAngle", a->endAngle);
    }
    out << ", \"orientation\": " << a->orientation;
    field("startX", a->start.x);
    field("startY", a->start.y);
    field("endX", a->end.x);
    field("endY", a->end.y);
  } else if (const auto* polygon = PolygonIf(object.payload)) {
    out << ", \"vertices\": [";
    for (std::size_t i = 0; i < polygon->vertices.size(); ++i)
      out << (i ? ", " : "") << "[" << JsonNumber(polygon->vertices[i].x) << ", " << JsonNumber(polygon->vertices[i].y) << "]";
    out << "]";
  }
  if (object.objectClass == ObjectClass::kCalculation) PrintCalculationFields(out, CurrentSketch(), object);
  if (object.objectClass == ObjectClass::kCoordinateSystem) PrintCoordinateFields(out, object);
  PrintSampleFields(out, object);
  if (object.objectClass == ObjectClass::kMeasurement) {
    const MeasurementReading reading = MeasurementValue(object);
    out << ", \"value\": " << (reading.hasValue ? JsonNumber(reading.value) : std::string("null"));
  }
  if (const MfsNode* text = TextTreeOf(object)) out << ", \"text\": \"" << JsonEscaped(MfsPlainTextString(text)) << "\"";
  if (const ButtonPayload* button = ButtonIf(object.payload)) {
    out << ", \"text\": \"" << JsonEscaped(object.label.text) << "\", \"running\": "
        << (button->activeCount > 0 ? "true" : "false");
    if (button->subtype == 6) out << ", \"url\": \"" << JsonEscaped(button->url) << "\"";
  }
  out << "}\n";
}

bool ScriptRunner::RunStatement(std::string_view line, std::ostream& out, std::string& error, Result& notice) {
  Result question = kOk;
  // This overload discards the question result.
  return RunStatement(line, out, error, notice, question);
}

bool ScriptRunner::RunStatement(std::string_view line, std::ostream& out, std::string& error, Result& notice,
                                Result& question) {
  notice = kOk;
  question = kOk;
  std::vector<Token> tokens;
  if (!Tokenize(StripComment(line), tokens, error)) return false;
  if (tokens.empty()) return true;
  // Pages without a window are given the runner's screen before anything runs.
  for (const auto& page : document_->pages)
    if (page->window == nullptr) page->window = &screen_;
  ScriptContext ctx{*this, CurrentSketch(), out, {}, kOk};

  // An assignment has a token before '=' and '=' as its second token; anything else is a command
  // statement.
  const bool assignment = tokens.size() >= 2 && tokens[1].type == Token::Type::kPunct && tokens[1].text == "=";
  if (assignment) {
    if (tokens[0].type != Token::Type::kName) {
      error = "a name must come before '='";
      return false;
    }
    // "NAME = command ..." binds the name to what the command makes (a custom tool's objects).
    if (tokens.size() >= 3 && tokens[2].type == Token::Type::kName &&
        (tokens.size() == 3 || tokens[3].type != Token::Type::kPunct)) {
      // The naming form needs a name after '=' that is not followed by punctuation. "T = mytool A
      // B" runs a command this way, while "P = Point(1, 2)" goes on to the construction form.
      std::vector<SketchObject*> made;
      ctx.bound = &made;
      std::vector<Token> rest(tokens.begin() + 2, tokens.end());
      if (!RunCommandTokens(ctx, rest, error)) return false;
      // Unlike the construction form, this form does not relabel the objects it binds.
      Bind(tokens[0].text, made);
      notice = ctx.result;
      question = ctx.question;
      error = ctx.error;
      return true;
    }
    if (tokens.size() < 5 || tokens[2].type != Token::Type::kName || tokens[3].text != "(" || tokens.back().text != ")") {
      error = "expected NAME = Construction(arguments)";
      return false;
    }
    std::vector<ScriptValue> args;
    // The tokens between '(' and the final ')' must alternate argument, comma, argument: even
    // offsets from index 4 must be arguments and odd offsets must be commas.
    for (std::size_t i = 4; i + 1 < tokens.size(); ++i) {
      const bool expectArgument = (i - 4) % 2 == 0;
      if (expectArgument) {
        if (tokens[i].type == Token::Type::kPunct) {
          error = "expected an argument";
          return false;
        }
        args.push_back(ToValue(tokens[i]));
      } else if (tokens[i].text != ",") {
        error = "expected ',' between arguments";
        return false;
      }
    }
    // An even count above 5 means a trailing comma. "P = Point(1, )" has 7 tokens and is rejected,
    // while "P = Point()" has 5 tokens and no arguments.
    if (tokens.size() > 5 && (tokens.size() - 5) % 2 == 0) {
      error = "expected an argument after ','";
      return false;
    }
    const ScriptConstruction* row = nullptr;
    for (const ScriptConstruction& c : ScriptConstructions())
      if (c.name == tokens[2].text) row = &c;
    if (!row) {
      error = "unknown construction " + tokens[2].text;
      return false;
    }
    std::vector<SketchObject*> made;
    if (!row->make(ctx, args, made)) {
      error = ctx.error.empty() ? "the construction failed" : ctx.error;
      return false;
    }
    // An object the script named before (the segment BA found when AB exists) keeps its first name
    // and the label that came with it.
    std::vector<SketchObject*> unnamed;
    // The unnamed objects are collected before Bind, because Bind would give all of them this
    // name.
    for (SketchObject* object : made) {
      const auto known = identities_.find(object->uid);
      if (known == identities_.end() || known->second.name.empty()) unnamed.push_back(object);
    }
    Bind(tokens[0].text, made);
    // Buttons keep the names that say what they do.
    std::erase_if(unnamed, [](const SketchObject* o) { return o->objectClass == ObjectClass::kActionButton; });
    LabelByName(ctx.sketch, tokens[0].text, unnamed);
    // Parameters and functions show their own label in their text.
    for (SketchObject* object : unnamed)
      if (object->objectClass == ObjectClass::kCalculation) RebuildMeasurementText(ctx.sketch, *object);
    notice = ctx.result;
    question = ctx.question;
    return true;
  }

  if (!RunCommandTokens(ctx, tokens, error)) return false;
  notice = ctx.result;
  question = ctx.question;
  // Run prints a non-empty error from a successful statement as an extra line without changing the
  // status.
  error = ctx.error;  // a further text of a statement that ran
  return true;
}

int ScriptRunner::Run(std::istream& in, std::ostream& out, std::ostream& err) {
  // Alerts of the engine go to `err` with the line of the statement that caused them.
  AlertPrinter alerts(err, &out);
  const ScopedAlertHost installed(alerts);
  // The status becomes 2 once any statement fails, and the remaining lines still run.
  int status = 0;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    alerts.SetLine(number);
    std::string error;
    Result notice = kOk;
    Result question = kOk;
    if (!RunStatement(line, out, error, notice, question)) {
      // Standard output is flushed before each error-stream line, so the two streams stay in order
      // where they meet.
      out.flush();
      err << "line " << number << ": " << error << "\n";
      status = 2;
    } else {
      if (IsNotice(notice)) {
        out.flush();
        err << "line " << number << ": notice " << NumberOf(notice) << ": " << ResultTitle(notice) << ": "
            << ResultMessage(notice) << "\n";
      }
      if (!error.empty()) {
        out.flush();
        err << "line " << number << ": " << error << "\n";
      }
    }
    // A question is reported even when its statement failed.
    if (question != kOk) {
      out.flush();
      err << "line " << number << ": question " << NumberOf(question) << " answered: construct anyway\n";
    }
  }
  return status;
}

std::string ResultError(Result result) {
  return "result " + std::to_string(NumberOf(result)) + ": " + std::string(ResultTitle(result)) + ": " +
         std::string(ResultMessage(result));
}

SketchObject* ArgObject(ScriptContext& ctx, const ScriptValue& arg) {
  // Only a name that resolves to exactly one live object is accepted. Otherwise ctx.error says why
  // and the result is null.
  if (arg.type != ScriptValue::Type::kName) {
    ctx.error = "expected the name of an object, not " + arg.text;
    return nullptr;
  }
  std::vector<SketchObject*> objects = ctx.runner.Lookup(arg.text);
  if (objects.empty()) {
    ctx.error = "unknown name " + arg.text;
    return nullptr;
  }
  if (objects.size() > 1) {
    ctx.error = arg.text + " names more than one object";
    return nullptr;
  }
  return objects.front();
}

std::optional<double> ArgNumber(ScriptContext& ctx, const ScriptValue& arg) {
  // Only a number token is accepted; a name, text or group gives an error and no value.
  if (arg.type != ScriptValue::Type::kNumber) {
    ctx.error = "expected a number, not " + arg.text;
    return std::nullopt;
  }
  return arg.number;
}

}  // namespace plinthora::cli
