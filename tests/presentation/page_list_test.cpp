// The pages of a document changed as Document Options changes them: rows added, removed, moved and
// named, applied at once, with link buttons following the pages they point at.

#include "presentation/page_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/undo.h"
#include "persistence/document.h"
#include "presentation/buttons.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

// Builds a three-page document with page 0 current, and keeps the raw page pointers in original_
// so tests can tell by identity which Sketch objects survive an Apply and where they end up.
class PageList : public ::testing::Test {
 protected:
  PageList() {
    for (int i = 0; i < 3; ++i) document_.pages.push_back(CreateSketch(&document_));
    SetCurrentSketch(document_.pages[0].get());
    for (const auto& page : document_.pages) original_.push_back(page.get());
  }
  // Clears the current sketch before document_ is destroyed, so it never points at a page that no
  // longer exists.
  ~PageList() override { SetCurrentSketch(nullptr); }

  // A link button on page `from` to page `to`.
  SketchObject* Link(std::size_t from, int to) {
    Sketch& page = *document_.pages[from];
    SetCurrentSketch(&page);
    SketchObject* made = nullptr;
    // CreateButton hands back the new button through `made`; its target is then set to the page
    // index `to` with EditButton.
    EXPECT_EQ(CreateButton(page, ButtonSubtype::kPageLink, {}, false, false, &made), kOk);
    ButtonSettings settings = SettingsOf(*made);
    settings.target = to;
    EXPECT_EQ(EditButton(page, *made, settings), kOk);
    return made;
  }

  Document document_;
  std::vector<Sketch*> original_;
};

TEST_F(PageList, RowsBecomeThePagesAndLinksFollowTheirPages) {
  SketchObject* toThird = Link(0, 2);
  SketchObject* toSecond = Link(2, 1);
  // Every page is marked saved first, so IsModified after Apply shows only what the edit changed.
  for (const auto& page : document_.pages) MarkSaved(*page);
  // Page 1 is the one Remove(2) drops below, so the shown row falls back to row 0.
  document_.shownPage = 1;

  PageListEdit edit(document_);
  EXPECT_FALSE(edit.Changed());
  // Move(2, -1) swaps row 2 with the row above, giving 0, 2, 1; Remove(2) then drops the original
  // second page, and Add(0) puts a new row after row 0.
  ASSERT_TRUE(edit.Move(2, -1));       // 0, 2, 1
  ASSERT_TRUE(edit.Remove(2));         // 0, 2
  const std::size_t added = edit.Add(0);  // 0, new, 2
  edit.Rename(added, "Intro");
  // A title is the row number plus the page name when it has one, so the unnamed row 2 reads just
  // "3".
  EXPECT_EQ(edit.Title(added), "2. Intro");
  EXPECT_EQ(edit.Title(2), "3");
  EXPECT_TRUE(edit.Changed());
  EXPECT_TRUE(edit.RemovesPages());
  // toSecond sits on the original third page and points at the original second page, which Remove
  // dropped.
  EXPECT_TRUE(edit.BreaksLinks()) << "the third page links to the removed one";
  EXPECT_EQ(edit.ShownRow(), 0U) << "the shown page goes: the first is shown";

  ASSERT_EQ(edit.Apply(document_), kOk);
  ASSERT_EQ(document_.pages.size(), 3U);
  // Kept pages are the same Sketch objects moved into their new rows, not copies.
  EXPECT_EQ(document_.pages[0].get(), original_[0]);
  EXPECT_EQ(document_.pages[2].get(), original_[2]);
  EXPECT_TRUE(test::Order(*document_.pages[1]).empty()) << "a new page is empty";
  EXPECT_EQ(document_.pages[1]->name, "Intro");
  EXPECT_EQ(document_.shownPage, 0U);
  EXPECT_EQ(SettingsOf(*toThird).target, 2) << "the link follows its page";
  EXPECT_EQ(toThird->label.text, "Link") << "an unnamed page's link keeps the plain name";
  SetCurrentSketch(document_.pages[2].get());
  EXPECT_EQ(PressButton(*document_.pages[2], *toSecond), kErrBrokenLink) << "its page is gone";
  EXPECT_TRUE(IsModified(*document_.pages[0]));

  // What was applied is what a saved document holds.
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "pages.zyl").string();
  ASSERT_EQ(SaveDocumentFile(document_, path, false), kOk);
  OpenedDocument opened;
  ASSERT_EQ(OpenDocumentFile(path, {}, opened), kOk);
  ASSERT_EQ(opened.document->pages.size(), 3U);
  EXPECT_EQ(opened.document->pages[1]->name, "Intro");
  std::filesystem::remove(path);
}

TEST_F(PageList, AnUnchangedEditChangesNothingAndADocumentKeepsAPage) {
  Link(1, 0);
  PageListEdit edit(document_);
  // Row 0 cannot move up and the last row cannot move down, so both moves report false.
  EXPECT_FALSE(edit.Move(0, -1));
  EXPECT_FALSE(edit.Move(2, 1));
  EXPECT_TRUE(edit.Remove(2));
  EXPECT_FALSE(edit.BreaksLinks()) << "no link points at the third page";
  EXPECT_TRUE(edit.Remove(0));
  EXPECT_TRUE(edit.BreaksLinks());
  // Only row 1 is left, so Remove refuses and the document keeps at least one page.
  EXPECT_FALSE(edit.Remove(0)) << "the last page stays";

  for (const auto& page : document_.pages) MarkSaved(*page);
  // An edit with no changes, once applied, keeps every page in place and leaves all of them
  // unmodified.
  PageListEdit unchanged(document_);
  ASSERT_EQ(unchanged.Apply(document_), kOk);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(document_.pages[i].get(), original_[i]);
  for (const auto& page : document_.pages) EXPECT_FALSE(IsModified(*page));
}

}  // namespace
}  // namespace plinthora
