/*
 * Implements action buttons: hide and show (with an optional fade), animate, move, scroll, page
 * and URL links, and presentations that press other buttons. PressButton dispatches on the
 * subtype. Actions that keep running raise the button's activeCount, and when that count returns
 * to zero Finished redraws the button and passes the end to its presenter. A sequential presenter
 * then presses its next action or arms a deadline. PresentationTick, called from a timer, steps
 * motions and fades, fires deadlines and runs HandOver for buttons their motions released. The
 * file also derives default names, creates and edits buttons as undo steps, resolves link
 * addresses, sizes label boxes and transfers button state.
 */
#include "presentation/buttons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>
#include <vector>

#include "core/construct.h"
#include "core/merge_split.h"
#include "core/recompute.h"
#include "core/transfer.h"
#include "core/undo.h"
#include "core/visibility.h"
#include "presentation/animate_targets.h"
#include "presentation/motion.h"
#include "shell/alerts.h"
#include "shell/string_lists.h"
#include "text/labels.h"
#include "text/mfs_layout.h"
#include "text/text_measure.h"
#include "text/text_objects.h"

namespace plinthora {

namespace {

// Window services come from this host. When it is null, scrolling does nothing, page links set the
// shown page directly and URL links fail.
ButtonHost* theHost = nullptr;

// Items of the list of default button names.
enum ButtonNameItem : int {
  kNameHide = 0,
  kNameShow = 1,
  kNameAnimate = 2,
  kNameAnimateTargets = 3,
  kNameMove = 4,
  kNameMoveTo = 5,
  kNameScroll = 6,
  kNameLinkTo = 7,
  kNameLink = 8,
  kNameUrl = 9,
  kNamePresent = 10,
  kNamePresentOne = 11,
  kNameSequence = 12,
  kNameFirstWord = 13,  // pairs: "Hide"/"Show", "hide"/"show", "HIDE"/"SHOW"
  kNameDroppedTitle = 21,
  kNameDroppedMessage = 22,
};
constexpr int kFirstWordPairs = 3;
// A URL names its button when it fits in the label.
constexpr std::size_t kUrlNameLimit = 40;
// Scrolling reaches its target in this many equal steps.
constexpr int kScrollSteps = 8;
// A fade runs from full colour to the background's (level 20) or back in this time: long enough
// to be seen as a fade, short enough not to hold up a lesson.
constexpr std::int64_t kFadeMs = 480;
// With 480 ms and 20 levels, the level moves on about every 24 ms of elapsed time.
constexpr int kFadeSteps = 20;
// Multiples of the base speed for move speeds 0-2. Speed 3 moves at once.
constexpr double kMoveFactors[] = {1, 3, 5};
// The box around the label: the colour swatch and the gap before the text, the margins.
constexpr int kLabelIndent = 9;
constexpr int kRightMargin = 8;
constexpr int kVerticalMargin = 3;

// Dereferences the payload without a check, so callers must already know the object is an action
// button.
ButtonPayload& Data(SketchObject& button) { return *ButtonIf(button.payload); }
const ButtonPayload& Data(const SketchObject& button) { return *ButtonIf(button.payload); }

// A stored pointer counts only if it is still one of the sketch's objects and still has the uid
// recorded with it. An address taken over by a new object is therefore rejected.
bool InSketch(const Sketch& sketch, const SketchObject* object, std::uint64_t uid) {
  if (object == nullptr) return false;
  for (const SketchObject* o : sketch.Objects())
    if (o == object) return o->uid == uid;
  return false;
}

// The time of the latest tick: presentation timers count from it.
std::int64_t Clock(const Sketch& sketch) {
  const MotionList* list = MotionsOf(sketch);
  // Without a motion list the clock reads 0.
  return list != nullptr ? list->clock : 0;
}

// Keeps coordinates within ±30000, inside the 16-bit range of the bounds.
std::int16_t Clamp16(int value) { return static_cast<std::int16_t>(std::clamp(value, -30000, 30000)); }

// The notice shown when some points of a move cannot be carried to their destinations.
void ReportDroppedMoves() {
  AlertHost* host = InstalledAlertHost();
  // Without an alert host the notice is silently skipped.
  if (host == nullptr) return;
  Alert alert;
  alert.title = std::string(ListString(kListButtonNames, kNameDroppedTitle));
  alert.message = std::string(ListString(kListButtonNames, kNameDroppedMessage));
  alert.icon = AlertIcon::kNotice;
  (void)host->Show(alert);
}

// Only ^A and ^B are replaced; any other ^ pair is copied as is. "Hide ^A" with "Points" gives
// "Hide Points".
std::string Fill(std::string_view pattern, std::string_view a, std::string_view b = {}) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '^' && i + 1 < pattern.size() && (pattern[i + 1] == 'A' || pattern[i + 1] == 'B')) {
      out += pattern[i + 1] == 'A' ? a : b;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// A label counts as the object's own only from kLabelSequence upwards and only when it is not
// empty.
bool HasOwnLabel(const SketchObject& object) { return object.label.source >= kLabelSequence && !object.label.text.empty(); }

// The single target's own label, or the kind name common to all targets (plural for several).
std::string TargetsText(std::span<SketchObject* const> targets) {
  // No targets gives the plural name of a general object.
  if (targets.empty()) return KindName(Kind::kObject, true, 0);
  if (targets.size() == 1 && HasOwnLabel(*targets[0])) return targets[0]->label.text;
  Kind common = targets[0]->kind;
  // Folds every target's kind into the kind they share. Kinds with nothing in common fall back to
  // the general object kind.
  for (SketchObject* t : targets) common = CommonKind(common, t->kind);
  if (common == Kind::kNone) common = Kind::kObject;
  return KindName(common, targets.size() > 1, 0);
}

std::vector<SketchObject*> Parents(const SketchObject& button) {
  std::vector<SketchObject*> out;
  // Copies the parent pointers into a vector of their own, so the loops that press actions walk
  // this copy.
  for (SketchObject* p : button.parents) out.push_back(p);
  return out;
}

void Redraw(Sketch& sketch, SketchObject& button) {
  InvalidateObject(sketch, button);
  NotifyChanged(sketch);
}

// --- Hand-over between actions and presentations -------------------------------------------------

void Finished(Sketch& sketch, SketchObject& button);
void RunSequence(Sketch& sketch, SketchObject& presentation);

void Lower(Sketch& sketch, SketchObject& button) {
  ButtonPayload& b = Data(button);
  // A count already at 0 stays there, so extra calls never drive it negative.
  if (b.activeCount <= 0) return;
  if (--b.activeCount == 0) Finished(sketch, button);
}

// The button's count came back to 0: it is drawn released and its presenter is told.
void Finished(Sketch& sketch, SketchObject& button) {
  ButtonPayload& b = Data(button);
  Redraw(sketch, button);
  SketchObject* presenter = b.presenter;
  const std::uint64_t uid = b.presenterUid;
  // The link to the presenter is cleared before it is used, so a second Finished for this button
  // reports nothing again.
  b.presenter = nullptr;
  b.presenterUid = 0;
  if (!InSketch(sketch, presenter, uid)) return;
  ButtonPayload& p = Data(*presenter);
  if (p.activeCount <= 0) return;
  // A sequential presentation holds one count for itself and one for its running action. When that
  // action ends (for example 2 drops to 1), it waits out its pause or presses the next action.
  if ((p.options & kPresentSequential) != 0) {
    --p.activeCount;
    if (p.activeCount == 0) {
      Finished(sketch, *presenter);
    } else if (p.time > 0 && p.target < static_cast<std::int32_t>(presenter->ParentCount())) {
      // Time counts in units of 100 ms: a time of 600 gives 60 seconds.
      p.deadline = Clock(sketch) + std::int64_t{p.time} * 100;
    } else {
      RunSequence(sketch, *presenter);
    }
    return;
  }
  // In this mode the first action to finish stops the whole presentation.
  if ((p.options & kPresentStopMask) == kPresentFirstStops) {
    StopButton(sketch, *presenter);
    return;
  }
  // Otherwise each finished action lowers the count, and the presentation ends with the last one.
  Lower(sketch, *presenter);
}

void HandOver(Sketch& sketch) {
  // Only released buttons that are still in the sketch and whose count is already 0 are finished.
  for (SketchObject* button : TakeReleasedButtons(sketch))
    if (button->InSketch() && IsActionButton(*button) && Data(*button).activeCount == 0) Finished(sketch, *button);
}

// A presented button that started running counts for its presenter until it finishes.
void Adopt(SketchObject& child, SketchObject* presenter) {
  // An action that ended during its press is not counted.
  if (presenter == nullptr || !ButtonRunning(child)) return;
  ButtonPayload& c = Data(child);
  c.presenter = presenter;
  c.presenterUid = presenter->uid;
  ++Data(*presenter).activeCount;
}

// Presses the sequence's actions from the next one on until one keeps running or a pause waits;
// past the last action the presentation ends (its own activation is released).
void RunSequence(Sketch& sketch, SketchObject& presentation) {
  ButtonPayload& p = Data(presentation);
  const std::int32_t count = static_cast<std::int32_t>(presentation.ParentCount());
  while (p.target < count) {
    SketchObject* action = presentation.Parent(static_cast<std::size_t>(p.target));
    // The index moves on before the press, so it always names the next action to press.
    ++p.target;
    const Result r = PressButton(sketch, *action, &presentation);
    if (IsFailure(r)) ReportResult(r);
    // A running action makes the sequence wait until Finished reports its end.
    if (ButtonRunning(*action)) {
      Adopt(*action, &presentation);
      return;
    }
    // The pause falls only between actions, never after the last one.
    if (p.time > 0 && p.target < count) {
      p.deadline = Clock(sketch) + std::int64_t{p.time} * 100;
      return;
    }
  }
  // The sequence is done: its deadline is cleared and the count it took for itself is released.
  p.deadline = -1;
  Lower(sketch, presentation);
}

// --- Pressing ------------------------------------------------------------------------------------

// Hides or shows the targets that need it as one undo step ("Hide" or "Show"); then selects the
// shown targets or clears the selection, and lets a toggle follow its targets.
Result HideShowNow(Sketch& sketch, SketchObject& button, bool show) {
  const ButtonPayload& b = Data(button);
  std::vector<SketchObject*> changed;
  // Only targets whose state actually changes are recorded. When none change, no undo step is
  // made.
  for (SketchObject* t : button.parents)
    if (show ? !t->IsShown() : t->IsShown()) changed.push_back(t);
  Result result = kOk;
  if (!changed.empty())
    result = RecordObjects(sketch, show ? kActionShow : kActionHide, kNameFromSelection, changed,
                           show ? kEntryShowed : kEntryHid, true);
  // The selection is always cleared, even when nothing changed.
  DeselectAll(sketch);
  if (show && (b.options & kButtonSelectAfterShow) != 0)
    for (SketchObject* t : button.parents)
      if (t->IsShown() && t->Exists()) Select(sketch, *t);
  FollowTargetVisibility(sketch, button);
  NotifyChanged(sketch);
  return result;
}

// Ends a fade: the targets lose the fade attribute (targets faded in get their visibility back),
// are hidden or shown for good as one undo step, and the button's activation ends.
void EndFade(Sketch& sketch, Fade fade) {
  for (std::size_t i = 0; i < fade.targets.size(); ++i) {
    SketchObject* t = fade.targets[i];
    if (!InSketch(sketch, t, fade.targetUids[i])) continue;
    // Every remaining target loses the fade mark. Targets being shown get back the visibility
    // StartFade saved before setting it to 0.
    t->attributes = static_cast<std::uint8_t>(t->attributes & ~kAttrCurrentFade);
    if (fade.show) SetVisibility(sketch, *t, fade.visibility[i], false);
    InvalidateObject(sketch, *t);
  }
  const MotionList* list = MotionsOf(sketch);
  // The page's fade level is reset to -1 once no fade remains.
  if (list == nullptr || list->fades.empty()) sketch.fadeLevel = -1;
  // If the button is gone, the targets are restored but no hide or show step is recorded.
  if (!InSketch(sketch, fade.button, fade.buttonUid)) {
    NotifyChanged(sketch);
    return;
  }
  // The real change, and its undo step, happens only here, at the end of the fade.
  const Result result = HideShowNow(sketch, *fade.button, fade.show);
  if (IsFailure(result)) ReportResult(result);
  Lower(sketch, *fade.button);
}

// Ends the fade of `button` (every fade when null) at once.
void EndFades(Sketch& sketch, const SketchObject* button) {
  for (;;) {
    // The list is fetched again on each pass, because EndFade can change the fades.
    MotionList* list = MotionsOf(sketch);
    if (list == nullptr) return;
    const auto found = std::find_if(list->fades.begin(), list->fades.end(),
                                    [button](const Fade& f) { return button == nullptr || f.button == button; });
    if (found == list->fades.end()) return;
    Fade fade = std::move(*found);
    list->fades.erase(found);
    // Ending a fade may press the next action of a presentation, which may start a fade.
    EndFade(sketch, std::move(fade));
    // For a given button only its first fade is ended.
    if (button != nullptr) return;
  }
}

// Starts fading the targets that the action changes; false when none needs it. The page has one
// fade level, so a fade still running ends first.
bool StartFade(Sketch& sketch, SketchObject& button, bool show) {
  // Every running fade, of any button, is finished before the new one starts.
  EndFades(sketch, nullptr);
  Fade fade;
  fade.button = &button;
  fade.buttonUid = button.uid;
  fade.show = show;
  for (SketchObject* t : button.parents) {
    // Targets that are already in the wanted state take no part in the fade.
    if (show ? t->IsShown() : !t->IsShown()) continue;
    fade.targets.push_back(t);
    fade.targetUids.push_back(t->uid);
    fade.visibility.push_back(t->visibility);
  }
  // When no target needs fading the caller hides or shows at once, so the selection and toggle
  // updates still happen.
  if (fade.targets.empty()) return false;
  DeselectAll(sketch);
  for (SketchObject* t : fade.targets) {
    // Targets to be shown appear in the background's colour and come forward from there.
    if (show) SetVisibility(sketch, *t, 0, false);
    t->attributes = static_cast<std::uint8_t>(t->attributes | kAttrCurrentFade);
    InvalidateObject(sketch, *t);
  }
  // Level 0 is full colour and 20 is the background's. A show starts at 20 and a hide starts at 0.
  sketch.fadeLevel = show ? kFadeSteps : 0;
  // The fade counts as an activation, so the button is drawn running and a presenter waits for it.
  ++Data(button).activeCount;
  EnsureMotionList(sketch).fades.push_back(std::move(fade));
  Redraw(sketch, button);
  return true;
}

// One firing of the timer for the running fade: its level follows the time since its first
// firing; at the end the targets are hidden or shown.
bool StepFades(Sketch& sketch, std::int64_t nowMs) {
  MotionList* list = MotionsOf(sketch);
  if (list == nullptr || list->fades.empty()) return false;
  // Only the front fade is stepped. StartFade ends the others before adding one.
  Fade& fade = list->fades.front();
  // The start is taken from the first firing rather than from the press.
  if (fade.start < 0) fade.start = nowMs;
  const std::int64_t elapsed = nowMs - fade.start;
  if (elapsed >= kFadeMs) {
    EndFades(sketch, fade.button);
    return true;
  }
  // Elapsed 240 ms gives k = 10. Elapsed 479 ms gives 9580 / 480 = 19. A show runs its level from
  // 20 down toward 0.
  const int k = static_cast<int>(elapsed * kFadeSteps / kFadeMs);
  sketch.fadeLevel = fade.show ? kFadeSteps - k : k;
  for (std::size_t i = 0; i < fade.targets.size(); ++i)
    if (InSketch(sketch, fade.targets[i], fade.targetUids[i])) InvalidateObject(sketch, *fade.targets[i]);
  NotifyChanged(sketch);
  return true;
}

// Fading runs for a click and inside sequential presentations; a simultaneous presentation hides
// and shows at once.
Result PressHideShow(Sketch& sketch, SketchObject& button, SketchObject* presenter) {
  const ButtonPayload& b = Data(button);
  const bool show = b.subtype == static_cast<std::int32_t>(ButtonSubtype::kShow);
  // Fading needs the option, and either a direct click or a sequential presenter.
  const bool fade = (b.options & kButtonFade) != 0 &&
                    (presenter == nullptr || (Data(*presenter).options & kPresentSequential) != 0);
  if (fade && StartFade(sketch, button, show)) return kOk;
  return HideShowNow(sketch, button, show);
}

Result PressAnimate(Sketch& sketch, SketchObject& button) {
  Result worst = kOk;
  bool started = false;
  for (std::size_t i = 0; i < button.ParentCount(); ++i) {
    SketchObject* target = button.Parent(i);
    SketchObject* one[] = {target};
    // Each target is animated on its own, with its own record's settings and the button as owner.
    const Result r = AnimateObjects(sketch, one, AnimateMotionSettings(sketch, button, i), &button);
    // A start is any result other than a failure or kErrCancelled.
    if (r == kOk || (!IsFailure(r) && r != kErrCancelled)) started = true;
    else if (r != kErrCancelled) worst = ErrorAccumulate(worst, r);
  }
  // If no target started and nothing failed, the press counts as cancelled.
  if (!started && worst == kOk) return kErrCancelled;
  HandOver(sketch);
  return worst;
}

Result PressMove(Sketch& sketch, SketchObject& button) {
  ButtonPayload& b = Data(button);
  // Targets come in pairs: the point at the even index and its destination after it. A trailing
  // odd target is ignored.
  const std::size_t pairs = button.ParentCount() / 2;
  Result result = kOk;
  double largest = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    SketchObject* point = button.Parent(2 * i);
    SketchObject* destination = button.Parent(2 * i + 1);
    if (!point->Exists()) {
      result = ErrorAccumulate(result, kErrMoveDestinationMissing);
      continue;
    }
    // A missing destination counts as a squared distance of 100 (a distance of 10) in the search
    // for the largest.
    double d2 = 100;
    if (destination->Exists()) {
      const double dx = destination->point().x - point->point().x, dy = destination->point().y - point->point().y;
      d2 = dx * dx + dy * dy;
    }
    largest = std::max(largest, d2);
  }
  // If every point already sits on its destination, there is nothing to move.
  if (largest == 0) return kErrNothingToMove;
  // The move speed lives in options: 0-2 index kMoveFactors and 3 means at once.
  const int speed = std::clamp<int>(b.options, 0, 3);
  const double base = TheEngine().preferences.motionBaseSpeed;
  // All points take the travel time of the farthest one.
  const double travel = speed == 3 ? 0 : std::sqrt(largest) / (kMoveFactors[speed] * base);
  const bool follow = (b.time & kMoveTowardInitial) == 0;
  // All motions of one press share a group, so CompleteMoves can finish them together.
  const std::uint32_t group = NewMotionGroup(sketch);
  bool dropped = false;
  for (std::size_t i = 0; i < pairs; ++i) {
    SketchObject* point = button.Parent(2 * i);
    SketchObject* destination = button.Parent(2 * i + 1);
    if (!point->Exists() || !destination->Exists()) continue;
    const double distance = std::hypot(destination->point().x - point->point().x, destination->point().y - point->point().y);
    // A point that depends on its destination (or the other way round) cannot be carried there.
    if (DependsOn(*point, *destination) || DependsOn(*destination, *point)) {
      dropped = true;
      continue;
    }
    std::unique_ptr<Motion> motion;
    // A travel of 0 (instant moves) passes speed 0.
    Result r = CreateMoveMotion(sketch, *point, *destination, travel > 0 ? distance / travel : 0, follow, motion);
    if (r != kOk) {
      dropped = true;
      continue;
    }
    motion->group = group;
    motion->owner = &button;
    r = StartMotion(sketch, std::move(motion));
    if (r != kOk) result = ErrorAccumulate(result, r);
  }
  // Instant moves are carried to their ends right away.
  if (speed == 3) CompleteMoves(sketch, group);
  HandOver(sketch);
  // The notice is shown once, after every pair has been tried.
  if (dropped) ReportDroppedMoves();
  NotifyChanged(sketch);
  return result;
}

Result PressScroll(Sketch& sketch, SketchObject& button) {
  // A missing or deleted target point, or no host, makes scrolling a quiet no-op.
  if (button.ParentCount() < 1 || !button.Parent(0)->Exists()) return kOk;
  if (theHost == nullptr) return kOk;
  const SketchObject& point = *button.Parent(0);
  const Rect16 window = theHost->Window(sketch);
  // Rounds to the nearest whole coordinate and keeps it within ±30000.
  const auto clamp = [](double v) { return std::clamp(std::floor(v + 0.5), -30000.0, 30000.0); };
  double th = clamp(point.point().x), tv = clamp(point.point().y);
  // Option 1 centres the point in the window instead of putting it at the top left.
  if (Data(button).options == 1) {
    th -= (window.right - window.left) / 2;
    tv -= (window.bottom - window.top) / 2;
  }
  const double ch = window.left, cv = window.top;
  for (int k = 1; k <= kScrollSteps; ++k) {
    // Linear steps from the window's current corner to the target. From 0 to 80 they are 10, 20,
    // …, 80, so step 8 lands exactly on it.
    const int h = static_cast<int>(std::lround((ch * (kScrollSteps - k) + th * k) / kScrollSteps));
    const int v = static_cast<int>(std::lround((cv * (kScrollSteps - k) + tv * k) / kScrollSteps));
    theHost->ScrollTo(sketch, h, v);
  }
  return kOk;
}

Result PressPageLink(Sketch& sketch, SketchObject& button, SketchObject* presenter) {
  if (presenter != nullptr) {
    const ButtonPayload& p = Data(*presenter);
    // RunSequence has already moved the index past this button, so an index equal to the count
    // means it is the last action of a sequential presentation.
    if ((p.options & kPresentSequential) == 0 || p.target != static_cast<std::int32_t>(presenter->ParentCount()))
      return kErrLinkNotLastInSequence;
  }
  Document* document = sketch.owner;
  const ButtonPayload& b = Data(button);
  // The stored page index must name an existing page of the owning document.
  if (document == nullptr || b.target < 0 || static_cast<std::size_t>(b.target) >= document->pages.size())
    return kErrBrokenLink;
  const std::size_t index = static_cast<std::size_t>(b.target);
  if (index != document->shownPage) {
    // Without a window the document shows the page; a window that cannot show it refuses.
    if (theHost == nullptr) document->shownPage = index;
    else if (!theHost->ShowPage(sketch, index)) return kErrCommandNotBuilt;
  }
  // The button to press on arrival: the n-th button of the target page.
  if (b.time > 0) {
    Sketch& page = *document->pages[index];
    int n = 0;
    for (SketchObject* o : page.Objects()) {
      if (!IsActionButton(*o) || ++n != b.time) continue;
      // The link button itself is never pressed again on arrival.
      if (o != &button) return PressButton(page, *o, nullptr);
      break;
    }
  }
  return kOk;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // The folder keeps its trailing slash. A path with no slash gives an empty folder, and a
  // sketchdoc link then fails with kErrLinkNeedsSave.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Result PressUrlLink(Sketch& sketch, SketchObject& button, SketchObject* presenter) {
  // URL links are refused inside any presentation.
  if (presenter != nullptr) return kErrUrlInPresentation;
  const ButtonPayload& b = Data(button);
  if (b.url.empty()) return kErrLinkFailed;
  const Document* document = sketch.owner;
  // An unsaved document has no path, so it has no folder.
  const std::string folder = document != nullptr && !document->path.empty() ? FolderOf(document->path) : std::string();
  std::string url;
  const Result resolved = ResolveLinkUrl(b.url, folder, theHost != nullptr ? theHost->ApplicationFolder() : "",
                                         theHost != nullptr ? theHost->HelpFolder() : "", url);
  if (resolved != kOk) return resolved;
  // Both the text as written and the resolved address are checked.
  if (!LinkAllowed(b.url, url)) return kErrLinkFailed;
  if (theHost == nullptr || !theHost->OpenUrl(url)) return kErrLinkFailed;
  return kOk;
}

Result PressPresent(Sketch& sketch, SketchObject& button) {
  ButtonPayload& p = Data(button);
  if ((p.options & kPresentDeselect) != 0) DeselectAll(sketch);
  if ((p.options & kPresentStopMotions) != 0) {
    StopMotions(sketch, {}, true, false);
    HandOver(sketch);
  }
  if ((p.options & kPresentEraseTraces) != 0) sketch.traceRegion = kEmptyRect;
  // A sequential presentation counts itself once and starts from its first action.
  if ((p.options & kPresentSequential) != 0) {
    p.target = 0;
    ++p.activeCount;
    Redraw(sketch, button);
    RunSequence(sketch, button);
    return kOk;
  }
  Result worst = kOk;
  for (SketchObject* action : Parents(button)) {
    // Anything that is not an action button, and the presentation itself, is skipped.
    if (!IsActionButton(*action) || action == &button) continue;
    // A running action is stopped and started again.
    if (ButtonRunning(*action)) (void)PressButton(sketch, *action, &button);
    const Result r = PressButton(sketch, *action, &button);
    if (IsFailure(r)) worst = ErrorAccumulate(worst, r);
    // Only actions still running after their press are counted against this presentation.
    Adopt(*action, &button);
  }
  if (ButtonRunning(button)) {
    // The elapsed-time rule arms its deadline only when some action kept the presentation running.
    if ((p.options & kPresentStopMask) == kPresentElapsed) p.deadline = Clock(sketch) + std::int64_t{p.time} * 100;
    Redraw(sketch, button);
  }
  return worst;
}

}  // namespace

void SetButtonHost(ButtonHost* host) { theHost = host; }

bool IsActionButton(const SketchObject& object) {
  // An object must have both the button class and a button payload.
  return object.objectClass == ObjectClass::kActionButton && ButtonIf(object.payload) != nullptr;
}

ButtonSubtype SubtypeOf(const SketchObject& button) {
  const ButtonPayload* b = ButtonIf(button.payload);
  // A missing payload reads as kHide.
  return b != nullptr ? static_cast<ButtonSubtype>(b->subtype) : ButtonSubtype::kHide;
}

bool ButtonRunning(const SketchObject& button) {
  const ButtonPayload* b = ButtonIf(button.payload);
  return b != nullptr && b->activeCount > 0;
}

// --- Names ---------------------------------------------------------------------------------------

std::string DefaultButtonName(const Sketch& sketch, const SketchObject& button) {
  const ButtonPayload& b = Data(button);
  const std::vector<SketchObject*> targets = Parents(button);
  const auto item = [](int i) { return ListString(kListButtonNames, i); };
  switch (static_cast<ButtonSubtype>(b.subtype)) {
    case ButtonSubtype::kHide: return Fill(item(kNameHide), TargetsText(targets));
    case ButtonSubtype::kShow: return Fill(item(kNameShow), TargetsText(targets));
    case ButtonSubtype::kAnimate:
      return targets.empty() ? std::string(item(kNameAnimate)) : Fill(item(kNameAnimateTargets), TargetsText(targets));
    case ButtonSubtype::kMove: {
      // Two points with labels of their own name the move "from one to the other". Otherwise only
      // the moving points, at the even indexes, are named.
      if (targets.size() == 2 && HasOwnLabel(*targets[0]) && HasOwnLabel(*targets[1]))
        return Fill(item(kNameMoveTo), targets[0]->label.text, targets[1]->label.text);
      std::vector<SketchObject*> points;
      for (std::size_t i = 0; i < targets.size(); i += 2) points.push_back(targets[i]);
      return Fill(item(kNameMove), TargetsText(points));
    }
    case ButtonSubtype::kScroll: return std::string(item(kNameScroll));
    case ButtonSubtype::kPageLink: {
      const Document* document = sketch.owner;
      if (document != nullptr && b.target >= 0 && static_cast<std::size_t>(b.target) < document->pages.size()) {
        const Sketch& page = *document->pages[static_cast<std::size_t>(b.target)];
        // A page without a set name, or with an empty one, falls back to the generic link name.
        if (page.hasName && !page.name.empty()) return Fill(item(kNameLinkTo), page.name);
      }
      return std::string(item(kNameLink));
    }
    case ButtonSubtype::kUrlLink:
      return !b.url.empty() && b.url.size() <= kUrlNameLimit ? Fill(item(kNameUrl), b.url) : std::string(item(kNameLink));
    case ButtonSubtype::kPresent: {
      // A presentation of one action has its own name; others put their action count into the
      // template.
      if (targets.size() == 1) return std::string(item(kNamePresentOne));
      const std::string count = std::to_string(targets.size());
      return Fill(item((b.options & kPresentSequential) != 0 ? kNameSequence : kNamePresent), count);
    }
  }
  // Reached only for a subtype value outside the enumeration.
  return std::string(item(kNameLink));
}

void RemapPageLinks(Document& document, std::span<const int> newIndex) {
  for (const std::unique_ptr<Sketch>& page : document.pages) {
    if (!page) continue;
    for (SketchObject* o : page->Objects()) {
      if (!IsActionButton(*o) || SubtypeOf(*o) != ButtonSubtype::kPageLink) continue;
      ButtonPayload& b = Data(*o);
      // Each entry of newIndex gives the new index of an old page. Targets outside the map stay as
      // they are, and a negative entry leaves the link with a negative target.
      if (b.target < 0 || static_cast<std::size_t>(b.target) >= newIndex.size()) continue;
      b.target = newIndex[static_cast<std::size_t>(b.target)];
      // Pressed on arrival: a button of a page that is gone is none.
      if (b.target < 0) b.time = 0;
    }
  }
}

void RenameButton(Sketch& sketch, SketchObject& button) {
  // A derived name is regenerated. Label text and source are written only when something differs.
  if (button.label.source < kLabelUser) {
    const std::string name = DefaultButtonName(sketch, button);
    if (name != button.label.text || button.label.source != kLabelDerivedShown) {
      button.label.source = kLabelDerivedShown;
      SetLabelText(sketch, button, name, false);
    }
  } else {
    // A user's name keeps its words; a first word naming the other action is replaced, in its case.
    const ButtonSubtype subtype = SubtypeOf(button);
    if (subtype != ButtonSubtype::kHide && subtype != ButtonSubtype::kShow) return;
    const bool show = subtype == ButtonSubtype::kShow;
    std::string text = button.label.text;
    for (int pair = 0; pair < kFirstWordPairs; ++pair) {
      const std::string_view from = ListString(kListButtonNames, kNameFirstWord + 2 * pair + (show ? 0 : 1));
      const std::string_view to = ListString(kListButtonNames, kNameFirstWord + 2 * pair + (show ? 1 : 0));
      if (from.empty() || text.compare(0, from.size(), from) != 0) continue;
      // The word must end where the first word ends, so "Hideout" is not touched. For a show
      // button, "Hide points" becomes "Show points".
      if (text.size() > from.size() && std::isalnum(static_cast<unsigned char>(text[from.size()]))) continue;
      text = std::string(to) + text.substr(from.size());
      SetLabelText(sketch, button, text, false);
      break;
    }
  }
  // The button is invalidated before and after resizing, so both the old and the new box are
  // redrawn.
  InvalidateObject(sketch, button);
  SizeButton(button);
  InvalidateObject(sketch, button);
}

void FollowTargetVisibility(Sketch& sketch, SketchObject& button) {
  ButtonPayload& b = Data(button);
  // Only subtypes 0 and 1 with the toggle option follow their targets.
  if (b.subtype > 1 || (b.options & kButtonToggle) == 0) return;
  bool anyShown = false;
  for (SketchObject* t : button.parents) anyShown = anyShown || t->IsShown();
  // Subtype 0 applies while any target is shown and 1 while none is. This is the opposite of the
  // targets' current state.
  const std::int32_t wanted = anyShown ? 0 : 1;
  if (wanted == b.subtype) return;
  b.subtype = wanted;
  RenameButton(sketch, button);
  InvalidateObject(sketch, button);
}

// --- Creating and editing ------------------------------------------------------------------------

namespace {

bool TargetsSuit(ButtonSubtype subtype, std::span<SketchObject* const> targets) {
  switch (subtype) {
    case ButtonSubtype::kHide:
    case ButtonSubtype::kShow: return !targets.empty();
    case ButtonSubtype::kAnimate: return !targets.empty();
    case ButtonSubtype::kMove:
      // A move needs a non-empty, even number of targets, all of them points.
      if (targets.empty() || targets.size() % 2 != 0) return false;
      return std::all_of(targets.begin(), targets.end(), [](SketchObject* o) { return o->objectClass == ObjectClass::kPoint; });
    case ButtonSubtype::kScroll: return targets.size() == 1 && targets[0]->objectClass == ObjectClass::kPoint;
    case ButtonSubtype::kPageLink:
    case ButtonSubtype::kUrlLink: return targets.empty();
    case ButtonSubtype::kPresent:
      return !targets.empty() &&
             std::all_of(targets.begin(), targets.end(), [](SketchObject* o) { return IsActionButton(*o); });
  }
  return false;
}

void InitialSettings(const Sketch& sketch, ButtonSubtype subtype, std::span<SketchObject* const> targets,
                     ButtonPayload& b) {
  b.subtype = static_cast<std::int32_t>(subtype);
  switch (subtype) {
    case ButtonSubtype::kHide:
    case ButtonSubtype::kShow: b.options = kButtonToggle | kButtonFade | kButtonSelectAfterShow; break;
    case ButtonSubtype::kMove: b.options = static_cast<std::int16_t>(MoveSpeed::kMedium); break;
    case ButtonSubtype::kPageLink:
      // A page link defaults to page index 1 when made on the first page, and to index 0
      // otherwise.
      b.target = sketch.owner != nullptr && !sketch.owner->pages.empty() && sketch.owner->pages[0].get() == &sketch ? 1 : 0;
      break;
    case ButtonSubtype::kPresent:
      // When the last action is a page link, the presentation is sequential with no pause, since a
      // link may only run last. Otherwise it is simultaneous with a time of 600 (60 seconds).
      if (SubtypeOf(*targets.back()) == ButtonSubtype::kPageLink) {
        b.options = kPresentSequential;
        b.time = 0;
      } else {
        b.options = 0;
        b.time = 600;
      }
      break;
    default: break;
  }
}

Result MakeButton(Sketch& sketch, ButtonSubtype subtype, std::span<SketchObject* const> targets, std::string_view url,
                  bool withUndo, bool select, SketchObject** made) {
  // Unsuitable targets cancel before anything is made.
  if (!TargetsSuit(subtype, targets)) return kErrCancelled;
  // A page link in a document of one page links to an address instead.
  if (subtype == ButtonSubtype::kPageLink && (sketch.owner == nullptr || sketch.owner->pages.size() < 2))
    subtype = ButtonSubtype::kUrlLink;
  SketchObject* button = nullptr;
  try {
    // ConstructBatch calls this for the page. The made button is captured so it can be handed back
    // after the batch.
    auto maker = [&](Sketch& page, int) {
      const ScreenPoint at = PlaceNewObject(page, 1);
      ConstructRequest request;
      request.construction = Construction::kActionButton;
      request.parents.assign(targets.begin(), targets.end());
      request.findDuplicate = false;
      if (subtype == ButtonSubtype::kAnimate) {
        // Each target: forward at medium speed.
        for (std::size_t i = 0; i < targets.size(); ++i) {
          request.data.push_back(0);
          request.data.push_back(1);
        }
      }
      ConstructOutcome outcome = Construct(page, std::move(request));
      if (outcome.object != nullptr) {
        SketchObject& o = *outcome.object;
        ButtonPayload& b = Data(o);
        InitialSettings(page, subtype, targets, b);
        b.url = std::string(url);
        // The bounds start as a single point. RenameButton then sizes the box around the new name.
        o.bounds = {at.h, at.v, at.h, at.v};
        b.x = at.h;
        b.y = at.v;
        // With no label source, RenameButton writes the default name.
        o.label.source = kLabelNone;
        o.label.shown = 0;
        RenameButton(page, o);
        FollowTargetVisibility(page, o);
        button = &o;
      }
      return outcome;
    };
    const BatchOutcome outcome =
        ConstructBatch(sketch, 1, maker, withUndo ? KindNameItem(Kind::kActionButton, false) : kNoUndoStep, select, false);
    if (IsFailure(outcome.result)) return outcome.result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  // A batch that constructed nothing counts as cancelled.
  if (button == nullptr) return kErrCancelled;
  if (made != nullptr) *made = button;
  NotifyChanged(sketch);
  return kOk;
}

}  // namespace

Result CreateButton(Sketch& sketch, ButtonSubtype subtype, std::span<SketchObject* const> targets, bool withUndo,
                    bool select, SketchObject** made) {
  return MakeButton(sketch, subtype, targets, {}, withUndo, select, made);
}

Result CreateUrlButton(Sketch& sketch, std::string_view url, bool withUndo, bool select, SketchObject** made) {
  return MakeButton(sketch, ButtonSubtype::kUrlLink, {}, url, withUndo, select, made);
}

ButtonSettings SettingsOf(const SketchObject& button) {
  const ButtonPayload& b = Data(button);
  return {b.subtype, b.options, b.time, b.target, b.url};
}

Result EditButton(Sketch& sketch, SketchObject& button, const ButtonSettings& settings) {
  if (!IsActionButton(button)) return kErrInvalid;
  const ButtonSubtype from = SubtypeOf(button);
  // Subtypes 0 and 1 form one group, 5 and 6 another, and every other subtype stands alone. An
  // edit may change the subtype only within its group.
  const auto kindOf = [](std::int32_t s) { return s <= 1 ? 0 : s == 5 || s == 6 ? 5 : s; };
  if (settings.subtype < 0 || settings.subtype >= kButtonSubtypeCount ||
      kindOf(settings.subtype) != kindOf(static_cast<std::int32_t>(from)))
    return kErrInvalid;
  ButtonSettings wanted = settings;
  if (wanted.subtype == static_cast<std::int32_t>(ButtonSubtype::kPresent))
    wanted.time = std::clamp<std::int16_t>(wanted.time, 0, kPresentMaxTime);
  if (wanted.subtype == static_cast<std::int32_t>(ButtonSubtype::kMove))
    wanted.options = std::clamp<std::int16_t>(wanted.options, 0, 3);
  const ButtonSettings now = SettingsOf(button);
  // Settings equal to the current ones return kOk with no undo step.
  if (now.subtype == wanted.subtype && now.options == wanted.options && now.time == wanted.time &&
      now.target == wanted.target && now.url == wanted.url)
    return kOk;
  try {
    std::unique_ptr<UndoStep> step = BeginStep(sketch, kActionChange, KindNameItem(Kind::kActionButton, false));
    // The copy is taken before any field changes, so undo restores the old settings.
    AddSavedCopy(*step, button);
    ButtonPayload& b = Data(button);
    b.subtype = wanted.subtype;
    b.options = wanted.options;
    b.time = wanted.time;
    b.target = wanted.target;
    b.url = wanted.url;
    // Visibility is followed before renaming, because it may flip a toggle's subtype and so its
    // name.
    FollowTargetVisibility(sketch, button);
    RenameButton(sketch, button);
    // The step keeps the old state; committing swaps nothing (doNow is false).
    const Result r = CommitStep(sketch, std::move(step), false);
    NotifyChanged(sketch);
    return r;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

// --- Pressing and stopping -----------------------------------------------------------------------

Result PressButton(Sketch& sketch, SketchObject& button, SketchObject* presenter) {
  if (!IsActionButton(button)) return kErrInvalid;
  try {
    const ButtonSubtype subtype = SubtypeOf(button);
    const bool stoppable =
        subtype == ButtonSubtype::kAnimate || subtype == ButtonSubtype::kMove || subtype == ButtonSubtype::kPresent;
    // For actions that keep running, a press while running stops them instead.
    if (stoppable && ButtonRunning(button)) {
      StopButton(sketch, button);
      return kOk;
    }
    // A click on a button still fading its targets finishes the fade at once.
    if ((subtype == ButtonSubtype::kHide || subtype == ButtonSubtype::kShow) && ButtonRunning(button)) {
      EndFades(sketch, &button);
      return kOk;
    }
    switch (subtype) {
      case ButtonSubtype::kHide:
      case ButtonSubtype::kShow: return PressHideShow(sketch, button, presenter);
      case ButtonSubtype::kAnimate: return PressAnimate(sketch, button);
      case ButtonSubtype::kMove: return PressMove(sketch, button);
      case ButtonSubtype::kScroll: return PressScroll(sketch, button);
      case ButtonSubtype::kPageLink: return PressPageLink(sketch, button, presenter);
      case ButtonSubtype::kUrlLink: return PressUrlLink(sketch, button, presenter);
      case ButtonSubtype::kPresent: return PressPresent(sketch, button);
    }
    return kErrInvalid;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

void StopButton(Sketch& sketch, SketchObject& button) {
  if (!IsActionButton(button)) return;
  ButtonPayload& b = Data(button);
  const ButtonSubtype subtype = SubtypeOf(button);
  if (subtype == ButtonSubtype::kAnimate || subtype == ButtonSubtype::kMove) {
    StopButtonMotions(sketch, button);
    HandOver(sketch);
    return;
  }
  if (subtype == ButtonSubtype::kHide || subtype == ButtonSubtype::kShow) {
    EndFades(sketch, &button);
    return;
  }
  if (subtype != ButtonSubtype::kPresent) return;
  // Any pending deadline of the presentation is cleared.
  b.deadline = -1;
  const std::int16_t options = b.options;
  const bool firstStops = (options & kPresentSequential) == 0 && (options & kPresentStopMask) == kPresentFirstStops;
  // Stopping the actions must not stop this presentation again through its first-action rule.
  if (firstStops) b.options = static_cast<std::int16_t>(options & ~kPresentStopMask);
  // Moving the index past the last action keeps a sequence from pressing anything more.
  if ((options & kPresentSequential) != 0) b.target = static_cast<std::int32_t>(button.ParentCount());
  for (SketchObject* action : Parents(button)) {
    // Pressing a running action stops it. Only actions this presentation adopted are stopped.
    if (!IsActionButton(*action) || !ButtonRunning(*action) || Data(*action).presenter != &button) continue;
    (void)PressButton(sketch, *action, &button);
  }
  // The original options come back once the actions are stopped.
  Data(button).options = options;
  // The count is zeroed in one go, and Finished reports the end to this presentation's own
  // presenter.
  if (b.activeCount > 0) {
    b.activeCount = 0;
    Finished(sketch, button);
  }
  Redraw(sketch, button);
}

// --- Links ---------------------------------------------------------------------------------------

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The scheme (letters and digits before the first ":"), lower case, and the rest after ":" and one
// or two "/"; false when the text has no scheme.
bool SplitScheme(std::string_view text, std::string& scheme, std::string_view& rest) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (std::size_t i = 0; i < colon; ++i)
    if (!std::isalnum(static_cast<unsigned char>(text[i]))) return false;
  scheme = Lower(text.substr(0, colon));
  rest = text.substr(colon + 1);
  for (int i = 0; i < 2 && !rest.empty() && rest.front() == '/'; ++i) rest.remove_prefix(1);
  return true;
}

std::string FileUrl(std::string_view folder, std::string_view rest) {
  std::string path(folder);
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  return "file:///" + path + std::string(rest);
}

}  // namespace

Result ResolveLinkUrl(std::string_view text, std::string_view documentFolder, std::string_view applicationFolder,
                      std::string_view helpFolder, std::string& url) {
  std::string scheme;
  std::string_view rest;
  if (!SplitScheme(text, scheme, rest)) {
    // Text without a scheme is taken as a web address.
    url = "http://" + std::string(text);
    return kOk;
  }
  if (scheme == "sketchapp") {
    url = FileUrl(applicationFolder, rest);
  } else if (scheme == "sketchdoc") {
    if (documentFolder.empty()) return kErrLinkNeedsSave;
    url = FileUrl(documentFolder, rest);
  } else if (scheme == "help") {
    if (helpFolder.empty()) return kErrHelpNotFound;
    // Help addresses are the help folder with the rest appended directly.
    url = std::string(helpFolder) + std::string(rest);
  } else {
    // Other schemes are kept exactly as written.
    url = std::string(text);
  }
  return kOk;
}

bool LinkAllowed(std::string_view text, std::string_view resolved) {
  std::string scheme;
  std::string_view rest;
  if (!SplitScheme(text, scheme, rest)) return true;  // made an http address
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return true;
  // Any other scheme is refused, including the ones ResolveLinkUrl maps to the application and
  // help folders.
  if (scheme != "sketchdoc") return false;
  // A document beside this one: no step up out of the folder, and a document's extension.
  const std::string name = Lower(rest);
  // The name must not be empty and must contain no ".." and no backslash.
  if (name.empty() || name.find("..") != std::string::npos || name.find('\\') != std::string::npos) return false;
  // The name must be longer than its extension, so ".zyl" alone is refused.
  const auto endsWith = [&](std::string_view e) { return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0; };
  return !resolved.empty() && (endsWith(".zyl") || endsWith(".zy4"));
}

// --- The timer -----------------------------------------------------------------------------------

bool PresentationTick(Sketch& sketch, std::int64_t nowMs) {
  // The clock is set first, so deadlines armed during this tick count from now.
  EnsureMotionList(sketch).clock = nowMs;
  bool changed = MotionTick(sketch, nowMs);
  // StepFades is on the left of ||, so it runs even when a motion already changed something.
  changed = StepFades(sketch, nowMs) || changed;
  // Buttons released by motions are finished before deadlines are checked. The second HandOver
  // catches those released while presentations ran.
  HandOver(sketch);
  for (SketchObject* o : sketch.Objects()) {
    if (!IsActionButton(*o)) continue;
    ButtonPayload& b = Data(*o);
    // A negative deadline means none is pending.
    if (b.deadline < 0 || nowMs < b.deadline) continue;
    b.deadline = -1;
    changed = true;
    // An expired sequence pause presses the next action. An expired elapsed-time presentation
    // stops.
    if ((b.options & kPresentSequential) != 0) RunSequence(sketch, *o);
    else if ((b.options & kPresentStopMask) == kPresentElapsed) StopButton(sketch, *o);
  }
  HandOver(sketch);
  return changed;
}

bool PresentationBusy(const Sketch& sketch) {
  if (MotionsRunning(sketch)) return true;
  const MotionList* list = MotionsOf(sketch);
  // Buttons waiting to be handed over, and fades, also keep the timer needed.
  if (list != nullptr && (!list->released.empty() || !list->fades.empty())) return true;
  for (const SketchObject* o : sketch.Objects())
    if (IsActionButton(*o) && Data(*o).deadline >= 0) return true;
  return false;
}

// --- Class routines ------------------------------------------------------------------------------

void RecomputeButton(Sketch&, SketchObject& object, std::span<SketchObject* const>) {
  if (!IsActionButton(object)) return;
  // A page link keeps its target page in its construction data, where documents carry it.
  const ButtonPayload& b = Data(object);
  if (b.subtype == static_cast<std::int32_t>(ButtonSubtype::kPageLink)) {
    // The data is rewritten only when it is not exactly one word equal to the target.
    if (object.constructionData.Count() != 1 || object.constructionData.Entry(0) != static_cast<std::uint32_t>(b.target)) {
      const std::uint32_t word = static_cast<std::uint32_t>(b.target);
      object.constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(&word, 1));
    }
  } else if (b.subtype != static_cast<std::int32_t>(ButtonSubtype::kAnimate) && object.constructionData.Count() != 0) {
    object.constructionData = DataListHandle{};
  }
  SizeButton(object);
}

void SizeButton(SketchObject& object) {
  if (!IsActionButton(object)) return;
  DrawSurface& device = MeasuringDevice();
  device.SelectFont(FontForStyle(object.textStyle));
  const FontMetrics metrics = device.Metrics();
  // Label width 50 gives a box 9 + 50 + 8 = 67 wide. Its height is the font's ascent plus descent
  // plus 6.
  const int width = kLabelIndent + device.TextWidth(object.label.text) + kRightMargin;
  const int height = metrics.ascent + metrics.descent + 2 * kVerticalMargin;
  // The top-left corner stays fixed; only the right and bottom edges move, clamped to ±30000.
  object.bounds = {object.bounds.left, object.bounds.top, Clamp16(object.bounds.left + width),
                   Clamp16(object.bounds.top + height)};
  object.extentBounds = object.bounds;
}

void ButtonLabelsChanged(Sketch& sketch, SketchObject& object) {
  if (IsActionButton(object)) RenameButton(sketch, object);
}

Result TransferButtonState(SketchObject& object, Transfer& transfer) {
  ButtonPayload* b = ButtonIf(object.payload);
  if (b == nullptr) return kErrDamaged;
  Rect16& r = object.bounds;
  transfer.I16(r.left);
  transfer.I16(r.top);
  transfer.I16(r.right);
  transfer.I16(r.bottom);
  // Fields are read and written in the same fixed order, so this sequence must not change.
  transfer.I32(b->subtype);
  transfer.I32(b->reserved);
  transfer.I16(b->options);
  transfer.I16(b->time);
  transfer.I32(b->target);
  std::uint32_t size = static_cast<std::uint32_t>(b->url.size());
  transfer.U32(size);
  if (transfer.Reading()) {
    // A length larger than the bytes left stops before any allocation.
    if (size > transfer.Remaining()) return kNoticeUnknownObjects;
    b->url.assign(size, '\0');
  }
  if (size > 0) transfer.Bytes(b->url.data(), size);
  // The label is part of the state: renaming follows the settings.
  std::uint32_t labelSize = static_cast<std::uint32_t>(object.label.text.size());
  transfer.U32(labelSize);
  if (transfer.Reading()) {
    if (labelSize > transfer.Remaining()) return kNoticeUnknownObjects;
    object.label.text.assign(labelSize, '\0');
  }
  if (labelSize > 0) transfer.Bytes(object.label.text.data(), labelSize);
  transfer.I32(object.label.source);
  // After reading, the drawn extent is taken from the bounds just read.
  if (transfer.Reading()) object.extentBounds = r;
  // Any transfer error is reported as a notice rather than damage.
  return transfer.Ok() ? kOk : kNoticeUnknownObjects;
}

}  // namespace plinthora
