/*
 * Implements the script handlers for action buttons and pages. MakeButton turns a subtype word and
 * its arguments into one button on the current sketch. CommandPress clicks a button through a host
 * that has no window, and the page commands add, show, remove, rename and list the document's
 * pages. Handlers fail by setting ctx.error and returning false; engine results go through Failed,
 * which also stores them in ctx.result. Removing and renaming pages go through a PageListEdit and
 * then tell the runner that its name index is stale.
 */
#include "cli/script_buttons.h"

#include <cmath>
#include <new>
#include <optional>
#include <ostream>
#include <string>

#include "core/recompute.h"
#include "presentation/buttons.h"
#include "presentation/page_list.h"

namespace plinthora::cli {

namespace {

// Pages a script may add: enough for any lesson, and a bound on what a script can allocate.
constexpr std::size_t kMaxScriptPages = 100;

// One word a script may write as the first argument of Button(...), with the subtype it selects.
struct SubtypeName {
  std::string_view name;
  ButtonSubtype subtype;
};
// MakeButton compares these words exactly, so "Page" or "url" is reported as an unknown button.
constexpr SubtypeName kSubtypes[] = {
    {"hide", ButtonSubtype::kHide},       {"show", ButtonSubtype::kShow},       {"animate", ButtonSubtype::kAnimate},
    {"move", ButtonSubtype::kMove},       {"scroll", ButtonSubtype::kScroll},   {"page", ButtonSubtype::kPageLink},
    {"link", ButtonSubtype::kUrlLink},    {"present", ButtonSubtype::kPresent},
};

// Without a window: links print the address they would open, pages switch in the document,
// scrolling moves the page's visible area.
class ScriptButtonHost final : public ButtonHost {
 public:
  explicit ScriptButtonHost(std::ostream& out) : out_(out) {}
  // Reports success without opening anything, so pressing a link button counts as done once "open
  // URL" is printed.
  bool OpenUrl(const std::string& url) override {
    out_ << "open " << url << "\n";
    return true;
  }
  Rect16 Window(const Sketch& sketch) override { return sketch.visibleArea; }
  // Keeps the area's width and height and moves its top-left corner to (h, v); e.g. (0,0,400,300)
  // scrolled to (50,20) becomes (50,20,450,320).
  void ScrollTo(Sketch& sketch, int h, int v) override {
    Rect16& area = sketch.visibleArea;
    const int width = area.right - area.left, height = area.bottom - area.top;
    area = {static_cast<std::int16_t>(h), static_cast<std::int16_t>(v), static_cast<std::int16_t>(h + width),
            static_cast<std::int16_t>(v + height)};
  }
  // Refuses a sketch with no owning document, or an index past its pages; otherwise only shownPage
  // changes.
  bool ShowPage(Sketch& sketch, std::size_t index) override {
    if (sketch.owner == nullptr || index >= sketch.owner->pages.size()) return false;
    sketch.owner->shownPage = index;
    return true;
  }

 private:
  std::ostream& out_;
};

bool Failed(ScriptContext& ctx, Result result) {
  ctx.result = result;
  if (!IsFailure(result)) return false;
  ctx.error = ResultError(result);
  return true;
}

}  // namespace

// On success, made holds exactly the one button created in ctx.sketch.
bool MakeButton(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  if (args.empty() || args[0].type != ScriptValue::Type::kName) {
    ctx.error = "expected Button(hide|show|animate|move|scroll|page|link|present, ...)";
    return false;
  }
  const SubtypeName* row = nullptr;
  for (const SubtypeName& s : kSubtypes)
    if (s.name == args[0].text) row = &s;
  if (row == nullptr) {
    ctx.error = "unknown button " + args[0].text;
    return false;
  }
  SketchObject* button = nullptr;
  Result result = kOk;
  std::span<const ScriptValue> rest = args.subspan(1);
  // A link takes exactly one quoted text, which is passed on as the address.
  if (row->subtype == ButtonSubtype::kUrlLink) {
    if (rest.size() != 1 || rest[0].type != ScriptValue::Type::kText) {
      ctx.error = "expected Button(link, \"URL\")";
      return false;
    }
    result = CreateUrlButton(ctx.sketch, rest[0].text, true, false, &button);
  } else if (row->subtype == ButtonSubtype::kPageLink) {
    if (rest.size() != 1) {
      ctx.error = "expected Button(page, N)";
      return false;
    }
    const std::optional<double> page = ArgNumber(ctx, rest[0]);
    if (!page) return false;
    // Checked only as a whole number from 1 to 10000, not against the page count, so a button may
    // link to a page added later; e.g. Button(page, 3) stores target 2.
    if (*page < 1 || *page > 10000 || *page != std::floor(*page)) {
      ctx.error = "a page number is a whole number from 1";
      return false;
    }
    result = CreateButton(ctx.sketch, ButtonSubtype::kPageLink, {}, true, false, &button);
    // The target is set after creation, then the button is renamed and recomputed from it; this is
    // skipped when creation gave no page-link button.
    if (result == kOk && button != nullptr && SubtypeOf(*button) == ButtonSubtype::kPageLink) {
      ButtonIf(button->payload)->target = static_cast<std::int32_t>(*page) - 1;
      RenameButton(ctx.sketch, *button);
      RecomputeObject(ctx.sketch, *button, &ctx.sketch.dirtyRect, false);
    }
  } else {
    int mode = -1;  // presentations: 1 sequence, 0 simultaneous
    // A trailing sequence or simultaneous word is removed before the other arguments are resolved,
    // so it is never looked up as a name; e.g. Button(present, b1, b2, sequence) gives mode 1 with
    // targets b1 and b2.
    if (row->subtype == ButtonSubtype::kPresent && !rest.empty() && rest.back().type == ScriptValue::Type::kName &&
        (rest.back().text == "sequence" || rest.back().text == "simultaneous")) {
      mode = rest.back().text == "sequence" ? 1 : 0;
      rest = rest.first(rest.size() - 1);
    }
    std::vector<SketchObject*> targets;
    // The first argument that does not resolve ends the statement with ArgObject's error, before
    // anything is created.
    for (const ScriptValue& arg : rest) {
      SketchObject* object = ArgObject(ctx, arg);
      if (object == nullptr) return false;
      targets.push_back(object);
    }
    result = CreateButton(ctx.sketch, row->subtype, targets, true, false, &button);
    // kErrCancelled becomes a message naming the subtype instead of the generic result text.
    if (result == kErrCancelled) {
      ctx.error = "those objects do not make a " + args[0].text + " button";
      return false;
    }
    if (result == kOk && button != nullptr && mode >= 0) {
      ButtonPayload& b = *ButtonIf(button->payload);
      // Sets or clears only the sequential bit and keeps the other option bits.
      b.options = static_cast<std::int16_t>(mode == 1 ? (b.options | kPresentSequential) : (b.options & ~kPresentSequential));
      RenameButton(ctx.sketch, *button);
    }
  }
  if (Failed(ctx, result)) return false;
  // A successful result that still produced no button fails the statement.
  if (button == nullptr) {
    ctx.error = "no button was made";
    return false;
  }
  made = {button};
  return true;
}

bool CommandPress(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1) {
    ctx.error = "expected press NAME";
    return false;
  }
  SketchObject* button = ArgObject(ctx, args[0]);
  if (button == nullptr) return false;
  if (!IsActionButton(*button)) {
    ctx.error = args[0].text + " is not a button";
    return false;
  }
  // The host lives in this frame, so it is installed only around the press and cleared before
  // returning.
  ScriptButtonHost host(ctx.out);
  SetButtonHost(&host);
  const Result result = PressButton(ctx.sketch, *button, nullptr);
  // A script has no screen to fade on: a hide/show button hides or shows at once.
  const ButtonSubtype subtype = SubtypeOf(*button);
  // This runs after the press and before the host is cleared, so stopping the button still sees
  // the script host.
  if ((subtype == ButtonSubtype::kHide || subtype == ButtonSubtype::kShow) && ButtonRunning(*button))
    StopButton(ctx.sketch, *button);
  SetButtonHost(nullptr);
  return !Failed(ctx, result);
}

bool CommandPageNew(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!args.empty()) {
    ctx.error = "expected page new";
    return false;
  }
  Document& document = ctx.runner.CurrentDocument();
  // Limits growth: a document that already has kMaxScriptPages pages refuses new ones.
  if (document.pages.size() >= kMaxScriptPages) {
    ctx.error = "a document has at most " + std::to_string(kMaxScriptPages) + " pages here";
    return false;
  }
  try {
    // An allocation failure is reported as kErrNoMemory, and in that case shownPage is left
    // unchanged.
    document.pages.push_back(CreateSketch(&document));
  } catch (const std::bad_alloc&) {
    return !Failed(ctx, kErrNoMemory);
  }
  // The new page is always last; e.g. with 2 pages, shownPage becomes 2, which is page 3 in script
  // numbering.
  document.shownPage = document.pages.size() - 1;
  return true;
}

bool CommandPage(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1) {
    ctx.error = "expected page N or page new";
    return false;
  }
  const std::optional<double> number = ArgNumber(ctx, args[0]);
  if (!number) return false;
  Document& document = ctx.runner.CurrentDocument();
  // Accepts only whole numbers from 1 to the page count; "page 0" and "page 2.5" fail, while "page
  // 3" on three pages sets shownPage to 2.
  if (*number < 1 || *number > static_cast<double>(document.pages.size()) || *number != std::floor(*number)) {
    ctx.error = "the document has no page " + JsonNumber(*number);
    return false;
  }
  document.shownPage = static_cast<std::size_t>(*number) - 1;
  return true;
}

namespace {

// The page a statement names (from 1); nullopt with the error set when there is none.
std::optional<std::size_t> PageArg(ScriptContext& ctx, const ScriptValue& arg) {
  // Uses the same rule as CommandPage and turns the script's 1-based number into a 0-based index.
  const std::optional<double> number = ArgNumber(ctx, arg);
  if (!number) return std::nullopt;
  const Document& document = ctx.runner.CurrentDocument();
  if (*number < 1 || *number > static_cast<double>(document.pages.size()) || *number != std::floor(*number)) {
    ctx.error = "the document has no page " + JsonNumber(*number);
    return std::nullopt;
  }
  return static_cast<std::size_t>(*number) - 1;
}

}  // namespace

bool CommandPageRemove(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1) {
    ctx.error = "expected page remove N";
    return false;
  }
  const std::optional<std::size_t> page = PageArg(ctx, args[0]);
  if (!page) return false;
  Document& document = ctx.runner.CurrentDocument();
  PageListEdit edit(document);
  // Remove refuses when removing would leave the document with no page.
  if (!edit.Remove(*page)) {
    ctx.error = "a document keeps one page";
    return false;
  }
  const Result result = edit.Apply(document);
  // Called whatever Apply returned, so names are looked up afresh even when the edit failed.
  ctx.runner.PagesChanged();
  return !Failed(ctx, result);
}

bool CommandPageName(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 2 || args[1].type != ScriptValue::Type::kText) {
    ctx.error = "expected page name N \"NAME\"";
    return false;
  }
  const std::optional<std::size_t> page = PageArg(ctx, args[0]);
  if (!page) return false;
  Document& document = ctx.runner.CurrentDocument();
  PageListEdit edit(document);
  // Rename's own outcome is not checked; only the result of Apply decides success.
  edit.Rename(*page, args[1].text);
  const Result result = edit.Apply(document);
  ctx.runner.PagesChanged();
  return !Failed(ctx, result);
}

bool CommandPages(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!args.empty()) {
    ctx.error = "pages takes no arguments";
    return false;
  }
  const Document& document = ctx.runner.CurrentDocument();
  for (std::size_t i = 0; i < document.pages.size(); ++i) {
    const Sketch& page = *document.pages[i];
    std::size_t objects = 0;
    std::size_t links = 0;
    // Counts every object on the page, and among them the action buttons of the page-link subtype.
    for (const SketchObject* o : page.Objects()) {
      ++objects;
      if (IsActionButton(*o) && SubtypeOf(*o) == ButtonSubtype::kPageLink) ++links;
    }
    // Prints one JSON line per page, numbered from 1; an unnamed page gets null as its name, and
    // shown is true only for the shown page.
    ctx.out << "{\"page\": " << i + 1 << ", \"name\": " << (page.hasName ? "\"" + JsonEscaped(page.name) + "\"" : std::string("null"))
            << ", \"objects\": " << objects << ", \"links\": " << links << ", \"shown\": "
            << (i == document.shownPage ? "true" : "false") << "}\n";
  }
  return true;
}

}  // namespace plinthora::cli
