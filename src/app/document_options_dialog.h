#pragma once
// Document Options: the document's pages, listed by number and name, with New Page, Remove, Move
// Up, Move Down and a field for the chosen page's name; and Custom Tools..., the Tool Options
// dialog. The page changes are an edit (presentation/page_list) applied when the dialog is
// accepted; the caller asks the questions removing pages needs and applies it.

#include <functional>

#include <QDialog>
#include <QStringList>

#include "presentation/page_list.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace plinthora {

class CDocumentOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  CDocumentOptionsDialog(const Document& document, std::function<void()> toolOptions, QWidget* parent = nullptr);

  [[nodiscard]] const PageListEdit& Edit() const { return edit_; }
  // What the buttons do, for the row chosen in the list (tests drive the dialog through these).
  void SelectRow(int row);
  void NewPage();
  void RemovePage();
  void MovePage(int by);
  void NamePage(const QString& name);
  [[nodiscard]] QStringList PageTexts() const;

 private:
  void Refresh(int row);
  [[nodiscard]] int Row() const;

  PageListEdit edit_;
  QListWidget* list_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* up_ = nullptr;
  QPushButton* down_ = nullptr;
};

}  // namespace plinthora
