/*
 * Pins down the document type texts, the Open and Save As filter lists in their order, and the
 * helpers that test, replace or add path extensions. Order matters to callers:
 * PreselectedSaveFilter returns an index into SaveAsFilters, and the PNG filter is taken here by
 * its position 3.
 */
#include "shell/file_types.h"

#include <gtest/gtest.h>

namespace plinthora {
namespace {

TEST(FileTypes, DocumentTypeFields) {
  EXPECT_EQ(DocumentTypeText(DocumentTypeField::kNewName), "Sketch");
  EXPECT_EQ(DocumentTypeText(DocumentTypeField::kFilter), "Plinthora Document (*.zyl)");
  EXPECT_EQ(DocumentTypeText(DocumentTypeField::kExtension), ".zyl");
  EXPECT_EQ(DocumentTypeText(DocumentTypeField::kTypeId), "Plinthora.Document");
  EXPECT_EQ(DocumentTypeText(DocumentTypeField::kTypeName), "Plinthora Document");
  // The number is appended to the kNewName text with no space, so 3 gives "Sketch3".
  EXPECT_EQ(NewDocumentTitle(3), "Sketch3");
}

TEST(FileTypes, DialogFiltersInTheirOrder) {
  const std::vector<FileFilter> open = OpenFilters();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].label, "Plinthora Files (*.zyl;*.zy4)");
  EXPECT_EQ(open[0].patterns, (std::vector<std::string>{"*.zyl", "*.zy4"}));
  EXPECT_EQ(open[1].label, "All Files (*.*)");
  // The last Open filter's label reads "*.*", but its only pattern is "*".
  EXPECT_EQ(open[1].patterns, std::vector<std::string>{"*"});

  const std::vector<FileFilter> save = SaveAsFilters();
  ASSERT_EQ(save.size(), 4u);
  // For each save filter: its label, its format, and its bare extension. The loop also checks that
  // the single pattern is "*." plus that extension.
  const std::vector<std::tuple<std::string, SaveFormat, std::string>> expected = {
      {"Plinthora Document (*.zyl)", SaveFormat::kDocument, "zyl"},
      {"Davuvizozu Plinthora Document (*.zy4)", SaveFormat::kDavuvizozu, "zy4"},
      {"SVG Picture (*.svg)", SaveFormat::kSvgPicture, "svg"},
      {"PNG Picture (*.png)", SaveFormat::kPngPicture, "png"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(save[i].label, std::get<0>(expected[i]));
    EXPECT_EQ(save[i].format, std::get<1>(expected[i]));
    EXPECT_EQ(save[i].extension, std::get<2>(expected[i]));
    EXPECT_EQ(save[i].patterns, std::vector<std::string>{"*." + std::get<2>(expected[i])});
  }
  // Both results are indices into the save list: false selects the ordinary document filter, and
  // true selects the zy4 one.
  EXPECT_EQ(save[PreselectedSaveFilter(false)].format, SaveFormat::kDocument);
  EXPECT_EQ(save[PreselectedSaveFilter(true)].format, SaveFormat::kDavuvizozu);
}

TEST(FileTypes, ExtensionsOfPaths) {
  struct Case {
    const char* path;
    const char* extension;
    bool has;
    // The expected result of WithExtension(path, "zyl").
    const char* replaced;  // by "zyl"
  };
  // HasExtension ignores case and looks only at the last suffix of the final path component. The
  // suffix must match exactly, so "zy4x" fails, and a name that is only ".zy4" counts as having
  // none. WithExtension replaces whatever last suffix exists and appends when there is none. A dot
  // in a folder name, as in "b.zy4", is never taken for an extension.
  const Case cases[] = {
      {"/a/b/triangle.zy4", "zy4", true, "/a/b/triangle.zyl"},
      {"/a/b/TRIANGLE.ZY4", "zy4", true, "/a/b/TRIANGLE.zyl"},
      {"/a/b.zy4/triangle", "zy4", false, "/a/b.zy4/triangle.zyl"},
      {"/a/b/triangle.zy4x", "zy4", false, "/a/b/triangle.zyl"},
      {"/a/b/.zy4", "zy4", false, "/a/b/.zy4.zyl"},
      {"notes.tar.zy4", "zy4", true, "notes.tar.zyl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HasExtension(c.path, c.extension), c.has);
    EXPECT_EQ(WithExtension(c.path, "zyl"), c.replaced);
  }
  // Only the extension changes: ".zy4" becomes ".zyl" in the same folder.
  EXPECT_EQ(DocumentPathForHandheld("/x/Sketch.zy4"), "/x/Sketch.zyl");
  const FileFilter png = SaveAsFilters()[3];
  // SavePathFor adds the filter's extension only when the name lacks it. An existing ".PNG" is
  // kept in its own case, and the ".d" in "/x.d" does not count as an extension.
  EXPECT_EQ(SavePathFor("/x/picture", png), "/x/picture.png");
  EXPECT_EQ(SavePathFor("/x/picture.PNG", png), "/x/picture.PNG");
  EXPECT_EQ(SavePathFor("/x.d/picture", png), "/x.d/picture.png");
}

}  // namespace
}  // namespace plinthora
