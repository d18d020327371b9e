/*
 * Holds an editable copy of a document's page list as rows, each naming an old page index or -1
 * for a new page, along with a snapshot of the page count, shown page, names and page-link targets
 * taken at construction. Edits change only the rows. RemovesPages, BreaksLinks and Changed compare
 * the rows with that snapshot. Apply builds the new page vector from the rows, remaps links,
 * destroys removed pages, renames link buttons and makes the shown page the engine's current
 * sketch again.
 */
#include "presentation/page_list.h"

#include <algorithm>
#include <memory>
#include <new>

#include "core/sketch.h"
#include "core/undo.h"
#include "customtools/tool_stepping.h"
#include "presentation/buttons.h"

namespace plinthora {

// links_ and names_ are indexed by page and rows_ by row, and the two coincide until the rows are
// edited. Only action buttons of the page-link subtype add their target to a page's links.
PageListEdit::PageListEdit(const Document& document)
    : pageCount_(document.pages.size()), shownPage_(document.shownPage) {
  for (std::size_t i = 0; i < document.pages.size(); ++i) {
    const Sketch& page = *document.pages[i];
    rows_.push_back(Row{static_cast<int>(i), page.hasName ? page.name : std::string()});
    names_.push_back(page.hasName ? page.name : std::string());
    std::vector<int>& links = links_.emplace_back();
    for (const SketchObject* o : page.Objects())
      if (IsActionButton(*o) && SubtypeOf(*o) == ButtonSubtype::kPageLink) links.push_back(SettingsOf(*o).target);
  }
}

// Example: index 2 with the name "Intro" gives "3. Intro", and an empty name gives just "3".
std::string PageTitle(std::size_t index, const std::string& name) {
  std::string title = std::to_string(index + 1);
  if (!name.empty()) title += ". " + name;
  return title;
}

std::string PageListEdit::Title(std::size_t row) const { return row < rows_.size() ? PageTitle(row, rows_[row].name) : std::string(); }

std::size_t PageListEdit::Add(std::size_t row) {
  // The new row has page -1 and no name. Any row at or past the last one appends at the end.
  const std::size_t at = std::min(row + 1, rows_.size());
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), Row{});
  return at;
}

bool PageListEdit::Remove(std::size_t row) {
  // At least one row must remain.
  if (row >= rows_.size() || rows_.size() < 2) return false;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  return true;
}

bool PageListEdit::Move(std::size_t row, int by) {
  if (row >= rows_.size()) return false;
  const long to = static_cast<long>(row) + by;
  // An offset of 0, or one that lands outside the rows, fails. Otherwise the two rows swap, so a
  // larger offset exchanges them rather than shifting the rows in between.
  if (to < 0 || to >= static_cast<long>(rows_.size()) || by == 0) return false;
  std::swap(rows_[row], rows_[static_cast<std::size_t>(to)]);
  return true;
}

void PageListEdit::Rename(std::size_t row, std::string name) {
  if (row < rows_.size()) rows_[row].name = std::move(name);
}

bool PageListEdit::RemovesPages() const {
  std::size_t kept = 0;
  // Only rows naming an existing page count, so added rows never make up for removed ones.
  // Example: 3 pages with one removed and one added gives 2 kept, which is less than 3.
  for (const Row& row : rows_) kept += row.page >= 0 ? 1 : 0;
  return kept < pageCount_;
}

bool PageListEdit::BreaksLinks() const {
  std::vector<bool> kept(pageCount_, false);
  for (const Row& row : rows_)
    if (row.page >= 0) kept[static_cast<std::size_t>(row.page)] = true;
  for (std::size_t page = 0; page < pageCount_; ++page) {
    if (!kept[page]) continue;
    // Only links from pages that stay are checked. Negative or out-of-range targets are ignored.
    for (const int target : links_[page])
      if (target >= 0 && static_cast<std::size_t>(target) < pageCount_ && !kept[static_cast<std::size_t>(target)]) return true;
  }
  return false;
}

bool PageListEdit::Changed() const {
  if (rows_.size() != pageCount_) return true;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // A new row (-1) never equals its position, so any add or reorder counts as a change, as does
    // any renamed row.
    if (rows_[i].page != static_cast<int>(i)) return true;
    if (rows_[i].name != names_[i]) return true;
  }
  return false;
}

std::size_t PageListEdit::ShownRow() const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].page == static_cast<int>(shownPage_)) return i;
  // When the shown page was removed, the first row is shown.
  return 0;
}

Result PageListEdit::Apply(Document& document) const {
  // The snapshot's indices only match a document with the same page count, and an empty row list
  // would leave no page to show.
  if (document.pages.size() != pageCount_ || rows_.empty()) return kErrInvalid;
  try {
    // Everything that can fail comes first: the new pages and the new order.
    std::vector<std::unique_ptr<Sketch>> made(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].page < 0) made[i] = CreateSketch(&document);
    std::vector<int> newIndex(pageCount_, -1);
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].page >= 0) newIndex[static_cast<std::size_t>(rows_[i].page)] = static_cast<int>(i);
    std::vector<std::unique_ptr<Sketch>> pages;
    pages.reserve(rows_.size());
    std::vector<std::unique_ptr<Sketch>> removed;
    removed.reserve(pageCount_);
    // Nothing below allocates: the document changes whole or not at all.
    RemapPageLinks(document, newIndex);
    for (std::size_t i = 0; i < rows_.size(); ++i)
      pages.push_back(rows_[i].page >= 0 ? std::move(document.pages[static_cast<std::size_t>(rows_[i].page)])
                                         : std::move(made[i]));
    // Pages moved into the new vector leave null behind, so the non-null ones left are exactly the
    // removed pages.
    for (std::unique_ptr<Sketch>& page : document.pages)
      if (page) removed.push_back(std::move(page));
    document.pages = std::move(pages);
    document.shownPage = ShownRow();
    for (std::size_t i = 0; i < rows_.size(); ++i)
      SetPageName(*document.pages[i], rows_[i].name.empty() ? nullptr : &rows_[i].name);
    // The engine's current and active sketch may have been one of the removed pages.
    SetCurrentSketch(document.pages[document.shownPage].get());
    MakeCurrentActive();
    // A tool stepped through on a page that goes stops.
    if (ToolStepping* running = RunningToolStepping(); running != nullptr && running->Active()) {
      const Sketch* target = &running->Application()->Target();
      for (const std::unique_ptr<Sketch>& page : removed)
        if (page.get() == target) running->End();
    }
    for (std::unique_ptr<Sketch>& page : removed) DestroySketch(std::move(page));
    // Link buttons name the pages they point at.
    for (const std::unique_ptr<Sketch>& page : document.pages) {
      // Each page is made current while its link buttons are renamed, and afterwards the shown
      // page is made current again.
      SetCurrentSketch(page.get());
      for (SketchObject* o : page->Objects())
        if (IsActionButton(*o) && SubtypeOf(*o) == ButtonSubtype::kPageLink) RenameButton(*page, *o);
    }
    SetCurrentSketch(document.pages[document.shownPage].get());
    if (Changed()) MarkChangedOutsideSteps(*document.pages[document.shownPage]);
    return kOk;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace plinthora
