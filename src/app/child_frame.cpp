/*
 * A document window that owns a CScribbleDoc and a content widget holding the view above the page
 * tabs. ShowPage swaps in a new view for another page. ChangePages deletes the view around a
 * change that may destroy pages, then builds a new one, and RefreshPageTabs keeps the tab bar in
 * step with the pages. Each new view's modifiedChanged is connected to UpdateTitle. MayClose asks
 * the save question at most once per close, and closeEvent follows its answer.
 */
#include "app/child_frame.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/sketch_view.h"
#include "presentation/page_list.h"
#include "shell/string_lists.h"

namespace plinthora {
namespace {

// String ids given to StringById; in the save question, ^A is replaced by the document's title.
constexpr int kAppTitleString = 1380;
constexpr int kSaveChangesString = 1387;

}  // namespace

CChildFrame::CChildFrame(std::unique_ptr<CScribbleDoc> document, std::function<bool(CChildFrame&)> save, QWidget* parent)
    : QMdiSubWindow(parent), document_(std::move(document)), save_(std::move(save)) {
  // An accepted close deletes the window, which runs the destructor below.
  setAttribute(Qt::WA_DeleteOnClose);
  content_ = new QWidget(this);
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new CZYLView(document_->ShownPage(), content_);
  tabs_ = new QTabBar(content_);
  tabs_->setShape(QTabBar::RoundedSouth);
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  layout->addWidget(view_, 1);
  layout->addWidget(tabs_);
  setWidget(content_);
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0) ShowPage(static_cast<std::size_t>(index));
  });
  connect(tabs_, &QTabBar::tabBarDoubleClicked, this, [this](int index) {
    if (index >= 0) emit pagesWanted();
  });
  RefreshPageTabs();
  const plinthora::Document& doc = document_->Doc();
  // The saved window size is clamped: a width of 50 becomes 200 and one of 5000 becomes 4000.
  resize(std::clamp(doc.windowWidth, 200, 4000), std::clamp(doc.windowHeight, 150, 3000));
  connect(view_, &CZYLView::modifiedChanged, this, &CChildFrame::UpdateTitle);
  // The window's own system menu would claim the platform's Close key (Ctrl+W), which File > Close
  // answers: two actions on one key leave the key ambiguous and doing nothing.
  if (QMenu* system = systemMenu()) {
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    for (QAction* action : system->actions())
      if (std::any_of(closeKeys.begin(), closeKeys.end(), [action](const QKeySequence& key) { return action->shortcuts().contains(key); }))
        action->setShortcuts({});
  }
  UpdateTitle();
}

// Closing is emitted first, while the document and the view still exist.
CChildFrame::~CChildFrame() {
  emit Closing(this);
  // The view (and its tracker) hold pointers into the page: it goes before the document.
  delete view_;
  view_ = nullptr;
  setWidget(nullptr);
  delete content_;
  document_.reset();
}

// shownPage and the current tab are updated even when the view already shows that page; in that
// case no new view is made.
bool CChildFrame::ShowPage(std::size_t index, bool now) {
  plinthora::Document& doc = document_->Doc();
  if (index >= doc.pages.size()) return false;
  doc.shownPage = index;
  if (tabs_ != nullptr && tabs_->currentIndex() != static_cast<int>(index)) tabs_->setCurrentIndex(static_cast<int>(index));
  Sketch& page = *doc.pages[index];
  if (&view_->Page() == &page) return true;
  CZYLView* old = view_;
  const bool focused = old->hasFocus();
  view_ = new CZYLView(page, content_);
  // replaceWidget hands back the old layout item, which is deleted here; the old view itself is
  // not.
  delete content_->layout()->replaceWidget(old, view_);  // the old view's layout item
  old->hide();
  if (now) delete old;
  else old->deleteLater();
  connect(view_, &CZYLView::modifiedChanged, this, &CChildFrame::UpdateTitle);
  if (focused) view_->setFocus();
  emit viewReplaced(view_);
  return true;
}

Result CChildFrame::ChangePages(const std::function<Result()>& change) {
  // The view (and its tracker) hold pointers into the page, which may go.
  const bool focused = view_->hasFocus();
  delete view_;
  view_ = nullptr;
  const Result result = change();
  view_ = new CZYLView(document_->ShownPage(), content_);
  // Inserted at index 0 so the view sits above the tabs, with stretch 1 as in the constructor.
  static_cast<QVBoxLayout*>(content_->layout())->insertWidget(0, view_, 1);
  connect(view_, &CZYLView::modifiedChanged, this, &CChildFrame::UpdateTitle);
  if (focused) view_->setFocus();
  RefreshPageTabs();
  UpdateTitle();
  emit viewReplaced(view_);
  return result;
}

void CChildFrame::RefreshPageTabs() {
  const plinthora::Document& doc = document_->Doc();
  // No tab signals are emitted while the tabs are rebuilt and the current tab is set.
  const QSignalBlocker quiet(tabs_);
  while (tabs_->count() > static_cast<int>(doc.pages.size())) tabs_->removeTab(tabs_->count() - 1);
  for (std::size_t i = 0; i < doc.pages.size(); ++i) {
    const Sketch& page = *doc.pages[i];
    const QString title = QString::fromStdString(PageTitle(i, page.hasName ? page.name : std::string()));
    if (static_cast<int>(i) < tabs_->count()) tabs_->setTabText(static_cast<int>(i), title);
    else tabs_->addTab(title);
  }
  // shownPage is clamped to the last page: with 3 pages, a shownPage of 5 selects tab 2.
  tabs_->setCurrentIndex(static_cast<int>(std::min(doc.shownPage, doc.pages.size() - 1)));
  tabs_->setVisible(doc.pages.size() > 1);
}

QStringList CChildFrame::PageTabTexts() const {
  QStringList texts;
  for (int i = 0; i < tabs_->count(); ++i) texts << tabs_->tabText(i);
  return texts;
}

void CChildFrame::UpdateTitle() {
  setWindowTitle(QString::fromStdString(document_->Title()) + QStringLiteral("[*]"));
  setWindowModified(document_->IsModified());
}

bool CChildFrame::MayClose() {
  // No question is asked when skipping is set, when the question was already answered, or when the
  // document is unmodified.
  if (skipQuestion_ || answered_ || !document_->IsModified()) return true;
  const QString question =
      QString::fromStdString(std::string(StringById(kSaveChangesString)))
          .replace(QStringLiteral("^A"), QString::fromStdString(document_->Title()));
  const int answer = saveAnswer_ ? *saveAnswer_
                                 : QMessageBox::question(this, QString::fromStdString(std::string(StringById(kAppTitleString))),
                                                         question, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                                         QMessageBox::Save);
  // Cancel, or a Save that did not save, keeps the window open. Discard and a successful save both
  // mark the question as answered.
  if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save_(*this))) return false;
  answered_ = true;
  return true;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (MayClose()) event->accept();
  else event->ignore();
}

}  // namespace plinthora
