#pragma once
// The pages of a document as Document Options changes them: a list of rows, each an existing page
// or a new empty one, with its name, edited freely and applied at once. Applying reorders, adds and
// removes pages; link buttons follow the pages they point at, and those pointing at a removed page
// are left broken. Removed pages cannot be brought back, which is why the dialog asks first
// (question 405, and 404 when link buttons would break).

#include <cstddef>
#include <string>
#include <vector>

#include "core/result.h"

namespace plinthora {

struct Document;

// How lists and tabs title a page: its number from 1, and its name (when it has one) after a full
// stop.
[[nodiscard]] std::string PageTitle(std::size_t index, const std::string& name);

class PageListEdit {
 public:
  struct Row {
    int page = -1;         // the page's index in the document; -1 for a new page
    std::string name;      // empty: no name
  };

  explicit PageListEdit(const Document& document);

  [[nodiscard]] const std::vector<Row>& Rows() const { return rows_; }
  // The row's title in lists: its number from 1, and its name after a full stop.
  [[nodiscard]] std::string Title(std::size_t row) const;
  // A new page just after `row` (at the end when past the last); the new row's index.
  std::size_t Add(std::size_t row);
  // Takes the row out; false for the last row left (a document keeps a page) or no such row.
  bool Remove(std::size_t row);
  // Moves the row up (-1) or down (+1); false at an end.
  bool Move(std::size_t row, int by);
  void Rename(std::size_t row, std::string name);

  // Whether applying removes pages of the document (question 405) and whether it breaks link
  // buttons of pages that stay (question 404).
  [[nodiscard]] bool RemovesPages() const;
  [[nodiscard]] bool BreaksLinks() const;
  // Whether applying changes anything.
  [[nodiscard]] bool Changed() const;
  // The row that the document shows after applying: the shown page's row when it stays, else the
  // first row.
  [[nodiscard]] std::size_t ShownRow() const;

  // Makes the document's pages what the rows say and marks the document changed. The document
  // must be the one the edit was made from, with its pages unchanged in between. 100 when memory
  // runs out (the document is then as it was).
  [[nodiscard]] Result Apply(Document& document) const;

 private:
  std::vector<Row> rows_;
  std::size_t pageCount_ = 0;
  std::size_t shownPage_ = 0;
  std::vector<std::vector<int>> links_;  // by page: the pages its link buttons point at
  std::vector<std::string> names_;       // by page: its name as it was
};

}  // namespace plinthora
