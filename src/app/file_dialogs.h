#pragma once
// The Open and Save As dialogs. Filters are shown with their own labels ("Plinthora Files
// (*.zyl;*.zy4)"); the files listed follow the filter's patterns, semicolon-separated as in the
// labels. The dialogs are the toolkit's own (not the desktop's), so that they look and behave the
// same everywhere.

#include <optional>
#include <vector>

#include <QString>

#include "shell/file_types.h"

class QWidget;

namespace plinthora {

struct FileChoice {
  QString path;
  std::size_t filter = 0;  // index into the filters shown
};

// An Open dialog for one existing file.
[[nodiscard]] std::optional<FileChoice> ChooseFileToOpen(QWidget* parent, const std::vector<FileFilter>& filters,
                                                         const QString& folder);
// A Save As dialog starting on `preselected`, proposing `suggestedName` in `folder`. The path
// returned carries the chosen filter's extension when the name typed had none.
[[nodiscard]] std::optional<FileChoice> ChooseFileToSave(QWidget* parent, const std::vector<FileFilter>& filters,
                                                         std::size_t preselected, const QString& folder,
                                                         const QString& suggestedName);

}  // namespace plinthora
