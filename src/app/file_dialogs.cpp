/*
 * Runs the toolkit's own file dialogs with the filters' labels. The files listed follow the chosen
 * filter because its patterns are handed to the dialog's file system model, at the start and on
 * each filter change. The result is the first selected path and the index of the chosen filter.
 * For Save As, SavePathFor then completes the path with that filter.
 */
#include "app/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QStringList>

namespace plinthora {
namespace {

QStringList Labels(const std::vector<FileFilter>& filters) {
  QStringList labels;
  for (const FileFilter& filter : filters) labels << QString::fromStdString(filter.label);
  return labels;
}

// The dialog reads the patterns from the label's parentheses as space-separated; the labels
// separate them by semicolons, so the list model is given the patterns directly.
void ApplyPatterns(QFileDialog& dialog, const FileFilter& filter) {
  QStringList patterns;
  for (const std::string& pattern : filter.patterns) patterns << QString::fromStdString(pattern);
  // A filter without patterns lists every file.
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  // If no model is found among the dialog's children, the listing is not filtered and only the
  // default suffix is set.
  if (auto* model = dialog.findChild<QFileSystemModel*>()) {
    // With disabling turned off, files that fail the patterns are hidden instead of greyed.
    model->setNameFilterDisables(false);
    model->setNameFilters(patterns);
  }
  if (dialog.acceptMode() == QFileDialog::AcceptSave) dialog.setDefaultSuffix(QString::fromStdString(filter.extension));
}

std::optional<FileChoice> Run(QFileDialog& dialog, const std::vector<FileFilter>& filters, std::size_t preselected) {
  const QStringList labels = Labels(filters);
  // The non-native dialog is needed so that ApplyPatterns can find the dialog's file system model
  // among its children.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters(labels);
  if (preselected < filters.size()) {
    dialog.selectNameFilter(labels[static_cast<qsizetype>(preselected)]);
    ApplyPatterns(dialog, filters[preselected]);
  }
  // The lambda holds labels and filters by reference. This holds up because it runs only during
  // exec below, before Run returns.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& label) {
    const qsizetype index = labels.indexOf(label);
    if (index >= 0) ApplyPatterns(dialog, filters[static_cast<std::size_t>(index)]);
  });
  // Cancelling, or ending with no file selected, gives nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileChoice choice;
  choice.path = dialog.selectedFiles().constFirst();
  const qsizetype index = labels.indexOf(dialog.selectedNameFilter());
  // A label that cannot be found falls back to filter 0.
  choice.filter = index >= 0 ? static_cast<std::size_t>(index) : 0;
  return choice;
}

}  // namespace

std::optional<FileChoice> ChooseFileToOpen(QWidget* parent, const std::vector<FileFilter>& filters, const QString& folder) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  // The Open dialog always starts on the first filter.
  return Run(dialog, filters, 0);
}

std::optional<FileChoice> ChooseFileToSave(QWidget* parent, const std::vector<FileFilter>& filters, std::size_t preselected,
                                           const QString& folder, const QString& suggestedName) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName);
  std::optional<FileChoice> choice = Run(dialog, filters, preselected);
  // The path is completed only when the filter index lies within the filters.
  if (choice && choice->filter < filters.size())
    choice->path = QString::fromStdString(SavePathFor(choice->path.toStdString(), filters[choice->filter]));
  return choice;
}

}  // namespace plinthora
