#pragma once
// Action buttons: sketch objects the user clicks to hide or show objects, animate or move points,
// scroll the window, go to another page or web address, or present other buttons together or one
// after another. A button's parents are the objects it acts on (for a move: pairs of point and
// destination; for a presentation: the buttons it presents).
//
// Like motions, buttons never read a clock: PresentationTick is called by the shell's timer with
// the monotonic time and runs the motions, the presentations' timers and the hand-over from a
// finished action to the presentation that started it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/result.h"
#include "core/sketch.h"

namespace plinthora {

enum class ButtonSubtype : std::int32_t {
  kHide = 0,
  kShow = 1,
  kAnimate = 2,
  kMove = 3,
  kScroll = 4,
  kPageLink = 5,
  kUrlLink = 6,
  kPresent = 7,
};
inline constexpr std::int32_t kButtonSubtypeCount = 8;

// Hide and show options.
inline constexpr std::int16_t kButtonSelectAfterShow = 0x1;
inline constexpr std::int16_t kButtonFade = 0x2;
inline constexpr std::int16_t kButtonToggle = 0x4;
// Move: options hold the speed index; bit 0 of the time heads for the initial destination.
enum class MoveSpeed : std::int16_t { kSlow = 0, kMedium = 1, kFast = 2, kInstant = 3 };
inline constexpr std::int16_t kMoveTowardInitial = 0x1;
// Presentation options.
inline constexpr std::int16_t kPresentSequential = 0x1;
inline constexpr std::int16_t kPresentDeselect = 0x2;
inline constexpr std::int16_t kPresentStopMotions = 0x4;
inline constexpr std::int16_t kPresentEraseTraces = 0x8;
inline constexpr std::int16_t kPresentStopMask = 0x30;
inline constexpr std::int16_t kPresentFirstStops = 0x10;
inline constexpr std::int16_t kPresentElapsed = 0x20;
// Presentation times are tenths of a second within this range.
inline constexpr std::int16_t kPresentMaxTime = 3000;

// Animate buttons keep two construction-data words per target: the direction word (bits 28-29
// the direction, bit 31 once only) and the speed choice (0 slow, 1 medium, 2 fast).
inline constexpr std::uint32_t kAnimateOnceBit = 0x80000000u;

// What a button does outside the sketch: open addresses, scroll the window, show pages. The
// program installs one; without one, links and page switches report failure and scrolling does
// nothing.
class ButtonHost {
 public:
  virtual ~ButtonHost() = default;
  // Hands a resolved address to the system browser; false when it could not be opened.
  virtual bool OpenUrl(const std::string& url) = 0;
  // The window's origin (its top-left corner in sketch pixels) and size.
  [[nodiscard]] virtual Rect16 Window(const Sketch& sketch) = 0;
  // Scrolls the window so that its origin is (h, v) and redraws it.
  virtual void ScrollTo(Sketch& sketch, int h, int v) = 0;
  // Shows page `index` of the sketch's document; false when it could not be shown.
  virtual bool ShowPage(Sketch& sketch, std::size_t index) = 0;
  // The folder of the program (for sketchapp:// links) and of the help pages (empty: none).
  [[nodiscard]] virtual std::string ApplicationFolder() { return {}; }
  [[nodiscard]] virtual std::string HelpFolder() { return {}; }
};
void SetButtonHost(ButtonHost* host);

[[nodiscard]] bool IsActionButton(const SketchObject& object);
[[nodiscard]] ButtonSubtype SubtypeOf(const SketchObject& button);
// The button runs (its active count is above 0).
[[nodiscard]] bool ButtonRunning(const SketchObject& button);

// Makes a button of `subtype` acting on `targets` (move: point, destination, point, ...; present:
// buttons) with the initial settings, names it, places it below the buttons already there and, with
// `withUndo`, records one undo step. `made` receives the button. kErrCancelled when the targets do
// not suit the subtype.
[[nodiscard]] Result CreateButton(Sketch& sketch, ButtonSubtype subtype, std::span<SketchObject* const> targets,
                                  bool withUndo, bool select, SketchObject** made = nullptr);
// A page link whose document has one page becomes a URL link; `url` is its address.
[[nodiscard]] Result CreateUrlButton(Sketch& sketch, std::string_view url, bool withUndo, bool select,
                                     SketchObject** made = nullptr);

// Page links follow a change of their document's pages: a link to page i goes to page
// `newIndex[i]`, and one to a page that is gone (-1) is left broken (pressing it gives 400).
void RemapPageLinks(Document& document, std::span<const int> newIndex);

// The settings the Properties pages edit.
struct ButtonSettings {
  std::int32_t subtype = 0;
  std::int16_t options = 0;
  std::int16_t time = 0;
  std::int32_t target = 0;
  std::string url;
};
[[nodiscard]] ButtonSettings SettingsOf(const SketchObject& button);
// Changes the settings as one undo step ("Change"); a hide/show toggle follows its targets at once.
[[nodiscard]] Result EditButton(Sketch& sketch, SketchObject& button, const ButtonSettings& settings);

// Clicking the button, or a presentation pressing it (`presenter`). Running animate, move and
// present buttons stop instead.
[[nodiscard]] Result PressButton(Sketch& sketch, SketchObject& button, SketchObject* presenter = nullptr);
// Stops what the button started, and the buttons it presented.
void StopButton(Sketch& sketch, SketchObject& button);

// The automatic name ("Hide Segment", "Move A -> B", "Present 2 Actions", ...).
[[nodiscard]] std::string DefaultButtonName(const Sketch& sketch, const SketchObject& button);
// Names the button again from what it does unless the user named it; a user's name starting with
// Hide/Show (in any of three cases) gets the word of the button's current action.
void RenameButton(Sketch& sketch, SketchObject& button);
// A hide/show toggle takes the action its targets ask for: show when none is visible, else hide.
void FollowTargetVisibility(Sketch& sketch, SketchObject& button);

// The address a link's text stands for: no scheme gets "http://"; sketchapp://, sketchdoc:// and
// help:// name files of the program's, the document's and the help folder. Schemes compare without
// regard to case. 406 for a document link of an unsaved document, 408 without a help folder.
[[nodiscard]] Result ResolveLinkUrl(std::string_view text, std::string_view documentFolder,
                                    std::string_view applicationFolder, std::string_view helpFolder,
                                    std::string& url);
// Whether a resolved address may be handed on: http, https and mailto addresses, and documents
// beside the current one (no ".." step, a document's extension). Anything else could start a
// program, and is refused.
[[nodiscard]] bool LinkAllowed(std::string_view text, std::string_view resolved);

// The page's timer: motions step, presentation timers fire, finished actions hand over to their
// presentations. True when anything changed.
bool PresentationTick(Sketch& sketch, std::int64_t nowMs);
// Whether the timer must run: motions, pending presentation timers or hand-overs.
[[nodiscard]] bool PresentationBusy(const Sketch& sketch);

// Class and construction routines (the registry's rows).
void RecomputeButton(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void ButtonLabelsChanged(Sketch& sketch, SketchObject& object);
// The box follows the label: the swatch and indent, the text, the margins.
void SizeButton(SketchObject& object);
// The undo state: bounds, subtype, options, time, reserved word, target and URL.
[[nodiscard]] Result TransferButtonState(SketchObject& object, Transfer& transfer);

}  // namespace plinthora
