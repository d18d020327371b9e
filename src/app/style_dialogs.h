#pragma once
// Dialogs of the Display menu: Text Style (font, size, bold, italic, underline, colour) and Label
// Multiple Objects (a first label, the labels it leads to, and whether to show them).

#include <QString>
#include <optional>
#include <string>

#include "text/mfs_style.h"

class QWidget;

namespace plinthora {

// Asks for a text style, starting from `current` (fields left at 0 show the defaults). Returns the
// partial style of what the user changed (an unchanged field stays 0), or nothing when cancelled.
[[nodiscard]] std::optional<MfsStyle> AskTextStyle(const MfsStyle& current, const QString& title, QWidget* parent);

struct LabelObjectsChoice {
  std::string firstLabel;
  bool show = true;
};

// "Label Multiple Objects": the first label and whether every selected object shows its label.
[[nodiscard]] std::optional<LabelObjectsChoice> AskLabelObjects(const QString& title, QWidget* parent);

}  // namespace plinthora
