#pragma once
// What the commands see of the program around the sketch: the active page and its document, the
// keys held, the current tool, the clipboard, the shell's palettes, and the host that performs the
// commands of the window layer (files, dialogs, windows). The shell fills it in; the engine reads
// it when it computes menu items and runs commands. User-interface thread only.

#include <cstdint>

#include "core/result.h"
#include "display/command_ids.h"

namespace plinthora {

struct Sketch;
enum class TransformKind;

// The active document as the window layer sees it.
struct DocumentState {
  bool open = false;       // a document window is active (its page is CommandEnvironment::sketch)
  bool attached = false;   // saved to, or opened from, a file it can be saved to again
  bool modified = false;
  bool canSave = true;     // neither locked nor read-only
};

// What the clipboard holds (recomputed by the shell when the clipboard changes).
struct ClipboardState {
  bool sketchData = false;
  bool text = false;
  bool formattedText = false;
  bool picture = false;
};

// The window layer: performs the commands that need files, dialogs and windows. Without a host
// those commands are not offered.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
  // Whether the host performs the command code with this variant (save, the file commands, the
  // palettes, preferences, properties, ...).
  [[nodiscard]] virtual bool Performs(CommandCode code, std::uint32_t variant) const {
    (void)code;
    (void)variant;
    return false;
  }
  [[nodiscard]] virtual Result Perform(CommandCode code, std::uint32_t variant) {
    (void)code;
    (void)variant;
    return kErrCommandNotBuilt;
  }
  // The Translate, Rotate and Dilate dialogs: the user's choices go into the sketch's
  // transformValues; false when the dialog was cancelled. Without a host the remembered values
  // are used as they are.
  [[nodiscard]] virtual bool TransformDialog(Sketch& sketch, TransformKind kind) {
    (void)sketch;
    (void)kind;
    return true;
  }
  // Between the steps of Undo All and Redo All: the host redraws and pauses (50 ms); true stops
  // (the user pressed Escape).
  [[nodiscard]] virtual bool BetweenSteps() { return false; }
};

struct CommandEnvironment {
  Sketch* sketch = nullptr;      // the active page; null while no document is open
  DocumentState document;
  int currentTool = 1;           // the toolbox's current tool (display/tracking.h numbers)
  bool shift = false;            // the Shift key is held: items show their Shift forms
  bool commandsBlocked = false;  // a modal operation runs
  bool textEditing = false;      // a caption is being edited
  bool textRangeSelected = false;
  ClipboardState clipboard;
  bool toolboxShown = true;
  bool textPaletteShown = false;
  bool motionControllerShown = false;
  bool windowFlag = false;       // census flag 21: the shell's auxiliary window is shown
  CommandHost* host = nullptr;
};

}  // namespace plinthora
