#pragma once
// A document window: the child window of the main window that owns one open document and shows
// its current page in a sketch view, with a tab for each page below it when there are several. Its title is the document's title with a mark while the
// document is modified; closing a modified document asks whether to save it first.

#include <functional>
#include <memory>
#include <optional>

#include <QMdiSubWindow>
#include <QStringList>

class QTabBar;

#include "app/scribble_doc.h"

namespace plinthora {

class CZYLView;

class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  // `save` saves the document (asking for a name when needed); false when it was not saved.
  CChildFrame(std::unique_ptr<CScribbleDoc> document, std::function<bool(CChildFrame&)> save, QWidget* parent = nullptr);
  ~CChildFrame() override;

  [[nodiscard]] CScribbleDoc& Document() { return *document_; }
  [[nodiscard]] CZYLView& View() { return *view_; }
  void UpdateTitle();
  // Closing without the question (tests, and after the question was answered elsewhere).
  void SetSkipSaveQuestion(bool skip) { skipQuestion_ = skip; }
  // Asks whether to save a modified document and saves it when told to; true when the window may
  // close (saved, or changes discarded), false for Cancel or a save that did not happen. The
  // question is not asked again when the window then closes (unless ForgetAnswer).
  [[nodiscard]] bool MayClose();
  // Forgets an answer MayClose was given (the closing it was for was cancelled elsewhere).
  void ForgetAnswer() { answered_ = false; }
  // The answer the question takes without asking (tests); none: ask.
  void SetSaveAnswer(std::optional<int> answer) { saveAnswer_ = answer; }
  // Shows page `index` of the document: the document shows it from now on and a new view on it
  // takes the old one's place (the old view is deleted once control returns to the event loop,
  // so a view may ask for this while it handles a click). False when there is no such page.
  // `now`: the old view goes at once (when no view is handling an event, and before a page it
  // shows is destroyed).
  bool ShowPage(std::size_t index, bool now = false);
  // Changes the document's pages (`change`, which may destroy the page shown): the view goes
  // first and a new one shows the document's shown page afterwards; the tabs follow.
  Result ChangePages(const std::function<Result()>& change);
  // The page tabs brought up to date with the document's pages.
  void RefreshPageTabs();
  [[nodiscard]] QStringList PageTabTexts() const;

 signals:
  // A new view shows the window's page (after ShowPage).
  void viewReplaced(CZYLView* view);
  // A page tab was double-clicked: the pages are to be edited (Document Options).
  void pagesWanted();

 signals:
  // The window is going: its document is still there.
  void Closing(CChildFrame* child);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<CScribbleDoc> document_;
  CZYLView* view_ = nullptr;
  QWidget* content_ = nullptr;    // the view above the page tabs
  QTabBar* tabs_ = nullptr;
  std::function<bool(CChildFrame&)> save_;
  bool skipQuestion_ = false;
  bool answered_ = false;  // MayClose was answered: the close that follows does not ask again
  std::optional<int> saveAnswer_;
};

}  // namespace plinthora
