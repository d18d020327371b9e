#include "app/child_frame.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>

#include "app/sketch_view.h"
#include "shell/string_lists.h"

namespace plinthora {
namespace {

constexpr int kAppTitleString = 1380;
constexpr int kSaveChangesString = 1387;

}  // namespace

CChildFrame::CChildFrame(std::unique_ptr<CScribbleDoc> document, std::function<bool(CChildFrame&)> save, QWidget* parent)
    : QMdiSubWindow(parent), document_(std::move(document)), save_(std::move(save)) {
  setAttribute(Qt::WA_DeleteOnClose);
  view_ = new CZYLView(document_->ShownPage(), this);
  setWidget(view_);
  const plinthora::Document& doc = document_->Doc();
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

CChildFrame::~CChildFrame() {
  emit Closing(this);
  // The view (and its tracker) hold pointers into the page: it goes before the document.
  QWidget* view = widget();
  setWidget(nullptr);
  delete view;
  view_ = nullptr;
  document_.reset();
}

bool CChildFrame::ShowPage(std::size_t index) {
  plinthora::Document& doc = document_->Doc();
  if (index >= doc.pages.size()) return false;
  doc.shownPage = index;
  Sketch& page = *doc.pages[index];
  if (&view_->Page() == &page) return true;
  CZYLView* old = view_;
  const bool focused = old->hasFocus();
  view_ = new CZYLView(page, this);
  setWidget(view_);
  old->hide();
  old->deleteLater();
  connect(view_, &CZYLView::modifiedChanged, this, &CChildFrame::UpdateTitle);
  if (focused) view_->setFocus();
  emit viewReplaced(view_);
  return true;
}

void CChildFrame::UpdateTitle() {
  setWindowTitle(QString::fromStdString(document_->Title()) + QStringLiteral("[*]"));
  setWindowModified(document_->IsModified());
}

bool CChildFrame::MayClose() {
  if (skipQuestion_ || answered_ || !document_->IsModified()) return true;
  const QString question =
      QString::fromStdString(std::string(StringById(kSaveChangesString)))
          .replace(QStringLiteral("^A"), QString::fromStdString(document_->Title()));
  const int answer = saveAnswer_ ? *saveAnswer_
                                 : QMessageBox::question(this, QString::fromStdString(std::string(StringById(kAppTitleString))),
                                                         question, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                                         QMessageBox::Save);
  if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save_(*this))) return false;
  answered_ = true;
  return true;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (MayClose()) event->accept();
  else event->ignore();
}

}  // namespace plinthora
