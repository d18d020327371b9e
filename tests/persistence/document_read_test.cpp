// Reading hand-built documents: the version rules of headers and section descriptors, the tag
// ranges inside sections, and damage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "core/construct.h"
#include "core/construction_table.h"
#include "core/recompute.h"
#include "persistence/document.h"
#include "persistence/document_bytes.h"
#include "persistence/test_files.h"
#include "support/printers.h"

namespace plinthora {
namespace {

using test::DocumentBytes;

// A fresh empty Document is created for each outcome, so a failed read still leaves a document
// whose pages can be inspected.
struct ReadOutcome {
  Result result = kOk;
  bool copy = false;
  std::string message;
  std::unique_ptr<Document> document = std::make_unique<Document>();

  // Only non-null entries of Objects() are counted, so slots of objects dropped while reading do
  // not count. at() throws when the page is missing.
  [[nodiscard]] std::size_t ObjectsOnPage(std::size_t page) const {
    std::size_t count = 0;
    for (SketchObject* object : document->pages.at(page)->Objects()) count += object ? 1 : 0;
    return count;
  }
};

// Goes through a real file and stream rather than memory, so that the open, read and close path of
// the stream layer is exercised as well.
ReadOutcome ReadFile(const std::vector<std::uint8_t>& bytes) {
  TempFolder folder;
  const std::string path = folder.Path("doc.zyl");
  WriteFileBytes(path, bytes);
  ReadOutcome outcome;
  StreamHandle stream = 0;
  EXPECT_EQ(StreamOpenRead(path, stream), kOk);
  // Reads into the outcome's own fields, so the copy flag and message are kept whatever the
  // result.
  outcome.result = DocumentRead(stream, *outcome.document, outcome.copy, outcome.message);
  (void)StreamClose(stream);
  // Checked after closing, so a read path that leaves a stream open fails the calling test.
  EXPECT_EQ(StreamOpenCount(), 0);
  return outcome;
}

// A point on the path with saved index `path`, at parameter 0.5, with this construction data head.
void PointOnPath(DocumentBytes& d, std::uint32_t path, std::uint32_t head) {
  // Construction 15 with kind 10 and a single parent. Its construction-data record holds the
  // 32-bit head followed by the parameter 0.5. The cases vary only the head: 0x0000000F reads,
  // while 0x0002000F and 0x0000000E make the object unknown.
  DocumentBytes::Object o;
  o.construction = 15;
  o.kind = 10;
  std::vector<std::uint8_t> data;
  DocumentBytes::Put32(data, head);
  DocumentBytes::PutDouble(data, 0.5);
  d.ObjectHeader(o).Parents({path}).Record(2003, data).Empty(2007);
}

// A page with two free points and the segment between them.
DocumentBytes& TrianglePart(DocumentBytes& d) { return d.FreePoint(10, 20).FreePoint(30, 40).Segment(1, 2); }

// Saved parent indices start at 1. Segment(1, 2) therefore joins the first two points, and the
// segment's first parent is the page's first object; the red colour is the ObjectFields default.
TEST(DocumentRead, APageWrittenNowReadsCleanly) {
  DocumentBytes d = DocumentBytes::PageStart(3);
  TrianglePart(d).PageEnd().DocumentEnd();
  ReadOutcome r = ReadFile(d.bytes);
  ASSERT_EQ(r.result, kOk);
  EXPECT_FALSE(r.copy);
  ASSERT_EQ(r.document->pages.size(), 1u);
  Sketch& page = *r.document->pages[0];
  SketchObject* a = page.firstObject;
  ASSERT_NE(a, nullptr);
  SketchObject* segment = page.lastObject;
  EXPECT_EQ(segment->construction, Construction::kSegment);
  ASSERT_EQ(segment->ParentCount(), 2);
  EXPECT_EQ(segment->Parent(0), a);
  EXPECT_TRUE(a->children.Contains(segment));
  EXPECT_EQ(a->point().x, 10);
  EXPECT_EQ(a->point().y, 20);
  EXPECT_TRUE(a->Exists());
  EXPECT_EQ(a->colour, Rgb(255, 0, 0));
}

// One case of reading: the document, and what reading it gives.
struct ReadCase {
  const char* name;
  // Bytes are built lazily per run, so each case gets a fresh image. RunCases always checks the
  // result and checks the other fields only when they are set.
  std::function<DocumentBytes()> build;
  Result result;
  int pages = -1;          // -1: not checked
  int objectsOnFirst = -1;
  // A null message leaves the read message unchecked.
  const char* message = nullptr;
};

// Wraps the body in a page section and the page and document ends. Callers raise objects to 4
// whenever the body writes a fourth object, so the announced count matches.
DocumentBytes OnePage(const std::function<void(DocumentBytes&)>& body, int objects = 3,
                      DocumentBytes::Header header = {}) {
  DocumentBytes d = DocumentBytes::PageStart(objects, header);
  body(d);
  return d.PageEnd().DocumentEnd();
}

std::vector<ReadCase> VersionCases() {
  std::vector<ReadCase> cases;
  // The header announces one other section with others = 1. The unknown kind 7, with unknownAction
  // 3, is skipped up to its end records. The normal page after it still reads, and the notice
  // carries the first message.
  cases.push_back({"unknown section kind is skipped with its message", [] {
                     DocumentBytes::Header h;
                     h.others = 1;
                     DocumentBytes d;
                     d.Magic().HeaderRecord(h);
                     DocumentBytes::Descriptor unknown;
                     unknown.kind = 7;
                     unknown.unknownAction = 3;
                     unknown.messages = {"first", "second", "third"};
                     d.DescriptorRecord(unknown).Record(5555, {1, 2, 3, 4}).Empty(1000).Empty(903);
                     d.DescriptorRecord({}).SectionBegin(3);
                     TrianglePart(d).PageEnd().DocumentEnd();
                     return d;
                   },
                   kNoticeSectionsSkipped, 1, 3, "first"});
  // A section this version cannot read may run to the end of the data: its records are not this
  // version's to judge. A record cut off in the middle is damage all the same.
  cases.push_back({"an unknown section running to the end of the data", [] {
                     DocumentBytes::Header h;
                     h.others = 1;
                     DocumentBytes d = DocumentBytes::PageStart(3, h);
                     TrianglePart(d).PageEnd();
                     DocumentBytes::Descriptor unknown;
                     unknown.kind = 7;
                     unknown.unknownAction = 3;
                     unknown.messages = {"first", "second", "third"};
                     d.DescriptorRecord(unknown).Record(5555, {1, 2, 3, 4});
                     return d;
                   },
                   kNoticeSectionsSkipped, 1, 3, "first"});
  cases.push_back({"an unknown section whose last record runs past the end", [] {
                     DocumentBytes::Header h;
                     h.others = 1;
                     DocumentBytes d = DocumentBytes::PageStart(3, h);
                     TrianglePart(d).PageEnd();
                     DocumentBytes::Descriptor unknown;
                     unknown.kind = 7;
                     unknown.unknownAction = 3;
                     d.DescriptorRecord(unknown).Record(5555, {1, 2, 3, 4});
                     d.Raw({100, 0, 0, 0, 0xB3, 0x15, 0, 0, 1, 2, 3, 4});  // 4 of its 100 bytes
                     return d;
                   },
                   kErrDamaged});
  // With the default tooOldAction the only page is refused, and the message is the second string.
  // The next case sets the action to 3 and the page is skipped instead.
  cases.push_back({"a single page demanding reader 5 is refused", [] {
                     DocumentBytes::Descriptor newer;
                     newer.writer = newer.minimum = 5;
                     newer.messages = {"", "too new", "newer"};
                     DocumentBytes d = DocumentBytes::PageStart(3, {}, newer);
                     TrianglePart(d).PageEnd().DocumentEnd();
                     return d;
                   },
                   kErrOtherVersion, -1, -1, "too new"});
  // Two pages are announced, and the first needs reader 5. It is skipped, so the outcome has one
  // page holding the second page's single point.
  cases.push_back({"a page demanding reader 5 among two is skipped", [] {
                     DocumentBytes::Header h;
                     h.pages = 2;
                     DocumentBytes::Descriptor newer;
                     newer.writer = newer.minimum = 5;
                     newer.unknownAction = newer.tooOldAction = 3;
                     newer.messages = {"", "too new", "newer"};
                     DocumentBytes d = DocumentBytes::PageStart(3, h, newer);
                     TrianglePart(d).PageEnd();
                     d.DescriptorRecord({}).SectionBegin(1).FreePoint(1, 2).PageEnd().DocumentEnd();
                     return d;
                   },
                   kNoticeSectionsSkipped, 1, 1, "too new"});
  // A tooOldAction of 9 is no known action, and reading refuses rather than skipping.
  cases.push_back({"an action out of range refuses", [] {
                     DocumentBytes::Descriptor odd;
                     odd.writer = odd.minimum = 9;
                     odd.tooOldAction = 9;
                     DocumentBytes d = DocumentBytes::PageStart(1, {}, odd);
                     d.FreePoint(1, 2).PageEnd().DocumentEnd();
                     return d;
                   },
                   kErrOtherVersion});
  // A newer format version in the header still reads all three objects, but the result is
  // kErrRecordLong rather than kOk. The version 3 case below gives the older-writer notice
  // instead.
  cases.push_back({"header of format version 5", [] {
                     DocumentBytes::Header h;
                     h.formatVersion = 5;
                     return OnePage(TrianglePart, 3, h);
                   },
                   kErrRecordLong, 1, 3});
  cases.push_back({"header of format version 3", [] {
                     DocumentBytes::Header h;
                     h.formatVersion = 3;
                     return OnePage(TrianglePart, 3, h);
                   },
                   kNoticeOlderWriter, 1, 3});
  cases.push_back({"header demanding reader 5", [] {
                     DocumentBytes::Header h;
                     h.minimumReader = 5;
                     return OnePage(TrianglePart, 3, h);
                   },
                   kErrOtherVersion});
  // The 30-byte header is read in its first 28 bytes. The two extra bytes turn the result into
  // kErrRecordLong while the page still reads.
  cases.push_back({"a longer header is read in its first 28 bytes", [] {
                     DocumentBytes d;
                     d.Magic().HeaderRecord({}, 30).DescriptorRecord({}).SectionBegin(3);
                     TrianglePart(d).PageEnd().DocumentEnd();
                     return d;
                   },
                   kErrRecordLong, 1, 3});
  cases.push_back({"a document of the previous format", [] {
                     DocumentBytes d;
                     d.Magic("ZYLk").Raw({0, 1, 0, 0, 0, 0, 0, 0});
                     return d;
                   },
                   kErrLegacyFormat});
  cases.push_back({"a big-endian document of the previous format", [] {
                     DocumentBytes d;
                     d.Raw({0, 0, 0, 0, 0, 0x0B, 0, 0, 0, 0, 0, 0});
                     return d;
                   },
                   kErrLegacyFormat});
  // A record other than the header tag right after the magic is reported as another version, not
  // as damage.
  cases.push_back({"a header record of another tag", [] {
                     DocumentBytes d;
                     d.Magic().Record(901, {});
                     return d;
                   },
                   kErrOtherVersion});
  // A header that announces no pages, tools, menus or other sections is refused as another
  // version.
  cases.push_back({"a document announcing nothing", [] {
                     DocumentBytes::Header h;
                     h.pages = 0;
                     DocumentBytes d;
                     d.Magic().HeaderRecord(h).DocumentEnd();
                     return d;
                   },
                   kErrOtherVersion});
  // The tool section reads, but with no page the document is refused for having no sketches.
  cases.push_back({"tools only", [] {
                     DocumentBytes::Header h;
                     h.pages = 0;
                     h.tools = 1;
                     DocumentBytes d;
                     DocumentBytes::Descriptor tool;
                     tool.kind = 2;
                     tool.unknownAction = tool.tooOldAction = 3;
                     tool.olderAction = 4;
                     d.Magic().HeaderRecord(h).DescriptorRecord(tool).SectionBegin(1, 1002).FreePoint(1, 2);
                     d.Record(1204, {1, 0, 0, 0, 1, 0, 0, 0}).Empty(1003).Empty(903).DocumentEnd();
                     return d;
                   },
                   kErrNoSketches});
  // The tool section was written by version 3 and uses the default olderAction. It is skipped with
  // a notice, while the page keeps its three objects.
  cases.push_back({"a tool of an old writer is skipped", [] {
                     DocumentBytes::Header h;
                     h.tools = 1;
                     DocumentBytes d = DocumentBytes::PageStart(3, h);
                     TrianglePart(d).PageEnd();
                     DocumentBytes::Descriptor tool;
                     tool.kind = 2;
                     tool.writer = tool.minimum = 3;
                     d.DescriptorRecord(tool).SectionBegin(0, 1002).Record(1204, {0, 0, 0, 0}).Empty(1003).Empty(903);
                     return d.DocumentEnd();
                   },
                   kNoticeSectionsSkipped, 1, 3});
  return cases;
}

std::vector<ReadCase> SectionCases() {
  std::vector<ReadCase> cases;
  // The tag decides: a stray 8500 record gives kErrRecordLong and a 9500 record is passed over
  // silently. Both pages keep all three objects.
  cases.push_back({"supplemental record 8500", [] {
                     return OnePage([](DocumentBytes& d) {
                       d.FreePoint(10, 20).Record(8500, {9, 9}).FreePoint(30, 40).Segment(1, 2);
                     });
                   },
                   kErrRecordLong, 1, 3});
  cases.push_back({"silent record 9500", [] {
                     return OnePage([](DocumentBytes& d) {
                       d.FreePoint(10, 20).Record(9500, {9, 9}).FreePoint(30, 40).Segment(1, 2);
                     });
                   },
                   kOk, 1, 3});
  cases.push_back({"supplemental record inside an object", [] {
                     return OnePage([](DocumentBytes& d) {
                       d.ObjectHeader({}).Record(8400, {}).PointState(1, 2).Empty(2007).FreePoint(30, 40).Segment(1, 2);
                     });
                   },
                   kErrRecordLong, 1, 3});
  // A 78-byte record under tag 1200 inside a page section is damage, not a skippable record.
  cases.push_back({"old label counters outside the handheld format", [] {
                     return OnePage([](DocumentBytes& d) {
                       d.Record(1200, std::vector<std::uint8_t>(78, 0));
                       TrianglePart(d);
                     });
                   },
                   kErrDamaged});
  // The default size of 6 is exact. Four bytes is damage, eight gives kErrRecordLong, and an
  // unknown counter tag such as 2450 is accepted silently.
  cases.push_back({"a short label counter", [] {
                     return OnePage([](DocumentBytes& d) {
                       d.LabelCounter(2401, 3, 0, 4);
                       TrianglePart(d);
                     });
                   },
                   kErrDamaged});
  cases.push_back({"a long label counter", [] {
                     return OnePage([](DocumentBytes& d) {
                       d.LabelCounter(2401, 3, 0, 8);
                       TrianglePart(d);
                     });
                   },
                   kErrRecordLong, 1, 3});
  cases.push_back({"a label counter of an unknown class", [] {
                     return OnePage([](DocumentBytes& d) {
                       d.LabelCounter(2450, 3, 0);
                       TrianglePart(d);
                     });
                   },
                   kOk, 1, 3});
  // Index 0 is below the first saved index of 1, and 4 is past the three objects, so both are
  // damage. A forward reference, as in the next case, only drops the object.
  cases.push_back({"a parent index of 0", [] {
                     return OnePage([](DocumentBytes& d) { d.FreePoint(10, 20).FreePoint(30, 40).Segment(0, 2); });
                   },
                   kErrDamaged});
  cases.push_back({"a parent index past the section", [] {
                     return OnePage([](DocumentBytes& d) { d.FreePoint(10, 20).FreePoint(30, 40).Segment(1, 4); });
                   },
                   kErrDamaged});
  // The segment refers to objects saved after it. It is dropped with a notice, and the two points
  // remain.
  cases.push_back({"a parent that comes later", [] {
                     return OnePage([](DocumentBytes& d) { d.Segment(2, 3).FreePoint(10, 20).FreePoint(30, 40); });
                   },
                   kNoticeUnknownObjects, 1, 2});
  // The object with construction 93 is dropped, and so is the segment whose first parent it was.
  // That leaves the points at (30, 40) and (5, 5), so two objects.
  cases.push_back({"a parent that was skipped", [] {
                     return OnePage(
                         [](DocumentBytes& d) {
                           DocumentBytes::Object unknown;
                           unknown.construction = 93;  // no construction has this code
                           d.ObjectHeader(unknown).PointState(1, 1).Empty(2007);
                           d.FreePoint(30, 40).Segment(1, 2).FreePoint(5, 5);
                         },
                         4);
                   },
                   kNoticeUnknownObjects, 1, 2});
  // Saved indices count the unbuilt table as object 1, so Segment(2, 3) joins the two points that
  // follow it. The table is dropped and three objects remain.
  cases.push_back({"an object of a class this version does not build", [] {
                     return OnePage(
                         [](DocumentBytes& d) {
                           DocumentBytes::Object table;
                           table.objectClass = 17;
                           table.kind = 83;  // a table of values
                           d.ObjectHeader(table).Record(2317, {1, 2, 3, 4}).Record(2217, std::vector<std::uint8_t>(8)).Empty(2007);
                           d.FreePoint(10, 20).FreePoint(30, 40).Segment(2, 3);
                         },
                         4);
                   },
                   kNoticeUnknownObjects, 1, 3});
  cases.push_back({"a point on a segment", [] {
                     return OnePage([](DocumentBytes& d) { TrianglePart(d); PointOnPath(d, 3, 0x0000000F); }, 4);
                   },
                   kOk, 1, 4});
  cases.push_back({"a point on a path of another path type", [] {
                     return OnePage([](DocumentBytes& d) { TrianglePart(d); PointOnPath(d, 3, 0x0002000F); }, 4);
                   },
                   kNoticeUnknownObjects, 1, 3});
  cases.push_back({"construction data of another construction", [] {
                     return OnePage([](DocumentBytes& d) { TrianglePart(d); PointOnPath(d, 3, 0x0000000E); }, 4);
                   },
                   kNoticeUnknownObjects, 1, 3});
  cases.push_back({"an object of a construction this version does not build", [] {
                     return OnePage(
                         [](DocumentBytes& d) {
                           TrianglePart(d);
                           DocumentBytes::Object coloured;
                           coloured.construction = 75;  // a parametrically coloured point
                           d.ObjectHeader(coloured).Parents({1, 2}).Empty(2007);
                         },
                         4);
                   },
                   kNoticeUnknownObjects, 1, 3});
  // The fourth object takes the segment (index 3) as both of its parents. A segment needs two
  // distinct points, so this is damage rather than an unknown object.
  cases.push_back({"a segment between segments", [] {
                     return OnePage([](DocumentBytes& d) { TrianglePart(d).Segment(3, 3); }, 4);
                   },
                   kErrDamaged});
  cases.push_back({"a segment with one parent", [] {
                     return OnePage([](DocumentBytes& d) {
                       d.FreePoint(10, 20).FreePoint(30, 40);
                       DocumentBytes::Object o;
                       o.construction = 2;
                       o.objectClass = 2;
                       o.kind = 14;
                       d.ObjectHeader(o).Parents({1}).Empty(2007);
                     });
                   },
                   kErrDamaged});
  cases.push_back({"a segment from a point to itself", [] {
                     return OnePage([](DocumentBytes& d) { d.FreePoint(10, 20).FreePoint(30, 40).Segment(1, 1); });
                   },
                   kErrDamaged});
  // With the default objectClass of 1, a record that has a segment's construction and kind
  // contradicts itself and counts as damage.
  cases.push_back({"a segment stored as a point", [] {
                     return OnePage([](DocumentBytes& d) {
                       d.FreePoint(10, 20).FreePoint(30, 40);
                       DocumentBytes::Object o;
                       o.construction = 2;
                       o.kind = 14;
                       d.ObjectHeader(o).Parents({1, 2}).Empty(2007);
                     });
                   },
                   kErrDamaged});
  cases.push_back({"a point named as a circle", [] {
                     return OnePage([](DocumentBytes& d) {
                       DocumentBytes::Object o;
                       o.kind = 28;  // the file code of kind Circle
                       d.ObjectHeader(o).PointState(1, 2).Empty(2007).FreePoint(30, 40).Segment(1, 2);
                     });
                   },
                   kErrDamaged});
  // Kind 127 matches no kind code, so the construction's own kind is used and the page reads
  // cleanly. A known but wrong code, as kind 28 above, is damage.
  cases.push_back({"an unknown kind code falls back on the construction's kind", [] {
                     return OnePage([](DocumentBytes& d) {
                       DocumentBytes::Object o;
                       o.kind = 127;
                       d.ObjectHeader(o).PointState(1, 2).Empty(2007).FreePoint(30, 40).Segment(1, 2);
                     });
                   },
                   kOk, 1, 3});
  // Out-of-range state and line-style codes do not drop the point, but the result becomes
  // kErrRecordLong.
  cases.push_back({"state code and line style out of range", [] {
                     return OnePage([](DocumentBytes& d) {
                       DocumentBytes::Object o;
                       o.state = 7;
                       o.lineStyle = 9;
                       d.ObjectHeader(o).PointState(1, 2).Empty(2007).FreePoint(30, 40).Segment(1, 2);
                     });
                   },
                   kErrRecordLong, 1, 3});
  // A 16-byte header is exact. At 10 bytes it is damage, and at 18 bytes it reads with
  // kErrRecordLong.
  cases.push_back({"a short object header", [] {
                     return OnePage([](DocumentBytes& d) {
                       DocumentBytes::Object o;
                       o.headerSize = 10;
                       d.ObjectHeader(o).PointState(1, 2).Empty(2007).FreePoint(30, 40).Segment(1, 2);
                     });
                   },
                   kErrDamaged});
  cases.push_back({"a long object header", [] {
                     return OnePage([](DocumentBytes& d) {
                       DocumentBytes::Object o;
                       o.headerSize = 18;
                       d.ObjectHeader(o).PointState(1, 2).Empty(2007).FreePoint(30, 40).Segment(1, 2);
                     });
                   },
                   kErrRecordLong, 1, 3});
  // A point's state needs two 8-byte coordinates, and 12 bytes cannot hold them.
  cases.push_back({"a short state record", [] {
                     return OnePage([](DocumentBytes& d) {
                       d.ObjectHeader({}).Record(2201, std::vector<std::uint8_t>(12)).Empty(2007);
                       d.FreePoint(30, 40).Segment(1, 2);
                     });
                   },
                   kErrDamaged});
  cases.push_back({"a free object without its state", [] {
                     return OnePage([](DocumentBytes& d) { d.ObjectHeader({}).Empty(2007).FreePoint(30, 40).Segment(1, 2); });
                   },
                   kErrDamaged});
  cases.push_back({"an object without its end", [] {
                     return OnePage([](DocumentBytes& d) { d.ObjectHeader({}).PointState(1, 2).FreePoint(30, 40).Segment(1, 2); });
                   },
                   kErrDamaged});
  // The announced count is checked against what the section holds. Both a count far beyond the
  // data and a negative one count as damage.
  cases.push_back({"more objects announced than the section holds", [] {
                     return OnePage(TrianglePart, 1000000000);
                   },
                   kErrDamaged});
  cases.push_back({"a negative object count", [] { return OnePage(TrianglePart, -1); }, kErrDamaged});
  // A document that ends early is damaged, even where it ends between two records.
  cases.push_back({"a page cut short after its objects began", [] {
                     DocumentBytes d = DocumentBytes::PageStart(3);
                     d.FreePoint(10, 20).FreePoint(30, 40);
                     return d;
                   },
                   kErrDamaged});
  cases.push_back({"a page cut short before any object", [] {
                     DocumentBytes d = DocumentBytes::PageStart(3);
                     d.LabelCounter(2401, 1, 1);
                     return d;
                   },
                   kErrDamaged});
  cases.push_back({"an object whose last record runs past the end", [] {
                     DocumentBytes d = DocumentBytes::PageStart(3);
                     d.FreePoint(10, 20).ObjectHeader({});
                     d.Raw({16, 0, 0, 0, 0x99, 0x08, 0, 0, 1, 2, 3});  // a point's state record, 5 of 16 bytes
                     return d;
                   },
                   kErrDamaged});
  cases.push_back({"a document without its end record", [] {
                     DocumentBytes d = DocumentBytes::PageStart(3);
                     TrianglePart(d).PageEnd();
                     return d;
                   },
                   kErrDamaged});
  cases.push_back({"a document whose end record is cut", [] {
                     DocumentBytes d = DocumentBytes::PageStart(3);
                     TrianglePart(d).PageEnd().Raw({0, 0, 0, 0, 0x85});
                     return d;
                   },
                   kErrDamaged});
  // The page has its 1001 record but lacks the 903 record that PageEnd also writes, and the
  // document end follows directly.
  cases.push_back({"a page without its section end record", [] {
                     DocumentBytes d = DocumentBytes::PageStart(3);
                     TrianglePart(d).Empty(1001).Empty(901);
                     return d;
                   },
                   kErrDamaged});
  // The header announces one menu section, of kind 3 from writer 1. Its 1004 record and 1005 end
  // are accepted and the result stays kOk; without the 1005 record the next case is damaged.
  cases.push_back({"a menu block", [] {
                     DocumentBytes::Header h;
                     h.menus = 1;
                     DocumentBytes d = DocumentBytes::PageStart(3, h);
                     TrianglePart(d).PageEnd();
                     DocumentBytes::Descriptor menu;
                     menu.kind = 3;
                     menu.writer = menu.minimum = 1;
                     d.DescriptorRecord(menu).Record(1004, {1, 2, 3}).Empty(1005).Empty(903).DocumentEnd();
                     return d;
                   },
                   kOk, 1, 3});
  cases.push_back({"a menu block without its end", [] {
                     DocumentBytes::Header h;
                     h.menus = 1;
                     DocumentBytes d = DocumentBytes::PageStart(3, h);
                     TrianglePart(d).PageEnd();
                     DocumentBytes::Descriptor menu;
                     menu.kind = 3;
                     menu.writer = menu.minimum = 1;
                     d.DescriptorRecord(menu).Record(1004, {1, 2, 3}).Empty(903).DocumentEnd();
                     return d;
                   },
                   kErrDamaged});
  // The 16-byte payload is the size of the fixed part DescriptorRecord writes (six 16-bit fields
  // and a 32-bit word). The three strings it should carry are missing.
  cases.push_back({"a descriptor without its strings", [] {
                     DocumentBytes d;
                     d.Magic().HeaderRecord({}).Record(902, {1, 0, 4, 0, 4, 0, 1, 0, 1, 0, 2, 0, 0, 0, 0, 0});
                     return d;
                   },
                   kErrDamaged});
  return cases;
}

// A notice must open the document as a copy and kOk must not, while other errors leave the copy
// flag unchecked. An ASSERT failure returns from RunCases, ending the remaining cases.
void RunCases(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOutcome r = ReadFile(c.build().bytes);
    EXPECT_EQ(r.result, c.result);
    if (IsNotice(c.result)) {
      EXPECT_TRUE(r.copy) << "a notice opens the document as a copy";
    }
    if (c.result == kOk) {
      EXPECT_FALSE(r.copy);
    }
    if (c.pages >= 0) {
      ASSERT_EQ(r.document->pages.size(), static_cast<std::size_t>(c.pages));
    }
    if (c.objectsOnFirst >= 0) {
      EXPECT_EQ(r.ObjectsOnPage(0), static_cast<std::size_t>(c.objectsOnFirst));
    }
    if (c.message) {
      EXPECT_EQ(r.message, c.message);
    }
  }
}

TEST(DocumentRead, VersionRulesOfHeadersAndDescriptors) { RunCases(VersionCases()); }

TEST(DocumentRead, SectionRecordsAndDamage) { RunCases(SectionCases()); }

// A page whose descriptor names writer 6 reads with kOk but as a copy, and its title record is
// dropped. The same 1100 record under the default writer gives the name "Tit", read up to its
// terminator.
TEST(DocumentRead, APageOfANewerWriterLosesItsTitle) {
  DocumentBytes::Descriptor newer;
  newer.writer = 6;
  DocumentBytes d = DocumentBytes::PageStart(1, {}, newer);
  d.Record(1100, {'T', 'i', 't', 0}).FreePoint(1, 2).PageEnd().DocumentEnd();
  ReadOutcome r = ReadFile(d.bytes);
  ASSERT_EQ(r.result, kOk);
  EXPECT_TRUE(r.copy);
  EXPECT_FALSE(r.document->pages[0]->hasName);

  DocumentBytes plain = DocumentBytes::PageStart(1);
  plain.Record(1100, {'T', 'i', 't', 0}).FreePoint(1, 2).PageEnd().DocumentEnd();
  ReadOutcome titled = ReadFile(plain.bytes);
  ASSERT_EQ(titled.result, kOk);
  EXPECT_EQ(titled.document->pages[0]->name, "Tit");
}

TEST(DocumentRead, FixedDistancesFollowTheirTypedValuesAtThisResolution) {
  // A rectangular translation of the point (100, 100) by typed distances; each distance is stored
  // as pixels, value as typed, unit and a reserved word. Whatever resolution wrote the pixels, the
  // image lies where the typed values put it on this screen (positive vertical distances go up).
  struct Case {
    const char* name;
    int unit;  // 0 pixels, 1 cm, 2 inches
    double typedX, typedY;
    double storedX, storedY;
  };
  // The expectations use the resolution in effect when reading, not the ones the stored pixels
  // were written at.
  const double ppi = TheEngine().preferences.resolutionInEffect;
  const std::vector<Case> cases = {
      {"centimetres written at 120 pixels per inch", 1, 1, 2, 1 * 120 / 2.54, 2 * 120 / 2.54},
      {"inches written at 72 pixels per inch", 2, 0.5, -1.25, 0.5 * 72, -1.25 * 72},
      {"centimetres whose pixels were lost", 1, 1, 2, 0, 2 * ppi / 2.54},
      {"centimetres written at this resolution", 1, 3, 4, 3 * ppi / 2.54, 4 * ppi / 2.54},
      {"pixels", 0, 30, -7, 31, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A pixel unit counts 1 per unit, centimetres ppi / 2.54 and inches ppi. The typed 1 cm
    // therefore lands at x = 100 + ppi / 2.54.
    const double pixelsPerUnit = c.unit == 0 ? 1 : c.unit == 1 ? ppi / 2.54 : ppi;
    std::vector<std::uint8_t> data;
    DocumentBytes::Put32(data, 17);  // the file code of the rectangular translation
    // Each axis stores 24 bytes (stored pixels, typed value, unit, reserved word). Two axes after
    // the 4-byte head make 52 bytes of construction data.
    for (auto [stored, typed] : {std::pair{c.storedX, c.typedX}, std::pair{c.storedY, c.typedY}}) {
      DocumentBytes::PutDouble(data, stored);
      DocumentBytes::PutDouble(data, typed);
      DocumentBytes::Put32(data, static_cast<std::uint32_t>(c.unit));
      DocumentBytes::Put32(data, 0);
    }
    // Two objects: the free point at (100, 100) and its image, whose single parent index 1 names
    // that point.
    DocumentBytes d = DocumentBytes::PageStart(2);
    DocumentBytes::Object image;
    image.construction = 17;
    d.FreePoint(100, 100).ObjectHeader(image).Parents({1}).Record(2003, data).Empty(2007);
    d.PageEnd().DocumentEnd();
    ReadOutcome r = ReadFile(d.bytes);
    ASSERT_EQ(r.result, kOk);
    const SketchObject* translated = r.document->pages[0]->lastObject;
    ASSERT_TRUE(translated->Exists());
    // In the pixel case the stored 31 and -8 differ from the typed 30 and -7. The image lands at
    // (130, 107), so the typed values win over the stored pixels.
    EXPECT_NEAR(translated->point().x, 100 + c.typedX * pixelsPerUnit, 1e-9);
    EXPECT_NEAR(translated->point().y, 100 - c.typedY * pixelsPerUnit, 1e-9);
  }
}

// A small document as the program writes it: two free points, the segment between them, its
// midpoint and the segment from the midpoint to the first point.
std::unique_ptr<Document> FiveObjectDocument() {
  // The sketch is made current only while objects are constructed and then reset to null. Each
  // object is recomputed right away, so positions exist before the document is saved.
  auto document = std::make_unique<Document>();
  document->pages.push_back(CreateSketch(document.get()));
  Sketch& sketch = *document->pages.front();
  SetCurrentSketch(&sketch);
  auto add = [&](Construction construction, std::vector<SketchObject*> parents) {
    ConstructRequest request;
    request.construction = construction;
    request.parents = std::move(parents);
    SketchObject* object = Construct(sketch, std::move(request)).object;
    RecomputeObject(sketch, *object, nullptr, true);
    return object;
  };
  auto point = [&](double x, double y) {
    SketchObject* object = Construct(sketch, ConstructRequest{}).object;
    object->point() = {x, y};
    RecomputeObject(sketch, *object, nullptr, true);
    return object;
  };
  SketchObject* a = point(10, 20);
  SketchObject* b = point(200, 50);
  SketchObject* midpoint = add(Construction::kMidpoint, {add(Construction::kSegment, {a, b})});
  add(Construction::kSegment, {midpoint, a});
  SetCurrentSketch(nullptr);
  return document;
}

TEST(DocumentRead, EveryCutOfADocumentIsDamage) {
  // Cut short anywhere, a document is damaged: it never opens, and it is never taken for a document
  // of another version. Before its magic is whole it is not recognisable as a document at all.
  std::unique_ptr<Document> document = FiveObjectDocument();
  TempFolder folder;
  const std::string path = folder.Path("five.zyl");
  ASSERT_EQ(SaveDocumentFile(*document, path, false), kOk);
  const std::vector<std::uint8_t> file = ReadFileBytes(path);
  // The memory stream holds the image without pad bytes, so cuts are checked on both the padded
  // file and the unpadded image.
  StreamHandle memory = 0;
  ASSERT_EQ(StreamOpenMemory(0, memory), kOk);
  ASSERT_EQ(DocumentWrite(memory, *document, false), kOk);
  ASSERT_EQ(StreamClose(memory), kOk);
  std::uint32_t size = 0;
  const std::vector<std::uint8_t> image = StreamTakeData(memory, size);  // without pad bytes
  ASSERT_EQ(ReadFile(file).result, kOk);

  struct Wrong {
    const char* form;
    std::size_t cut;
    Result result;
  };
  std::vector<Wrong> wrong;
  const std::string cutPath = folder.Path("cut.zyl");
  // Every proper prefix from 1 byte upwards is tried. Below 4 bytes the magic is incomplete, so
  // the expected result is kErrNotDocument rather than kErrDamaged.
  for (std::size_t cut = 1; cut < file.size(); ++cut) {
    const Result expected = cut < 4 ? kErrNotDocument : kErrDamaged;
    WriteFileBytes(cutPath, std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)));
    OpenedDocument opened;
    const Result opening = OpenDocumentFile(cutPath, {}, opened);
    if (opening != expected) wrong.push_back({"file", cut, opening});
    // The image is not longer than the file, so only cuts shorter than the image are also read
    // from memory.
    if (cut < image.size()) {
      StreamHandle in = 0;
      ASSERT_EQ(StreamOpenMemoryOver({image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut)}, in), kOk);
      Document read;
      bool copy = false;
      std::string message;
      const Result reading = DocumentRead(in, read, copy, message);
      StreamDispose(in);
      if (reading != expected) wrong.push_back({"memory image", cut, reading});
    }
  }
  std::string listed;
  // Lists at most 12 wrong cuts, keeping the failure message short when many cuts go wrong at
  // once.
  for (std::size_t i = 0; i < wrong.size() && i < 12; ++i)
    listed += std::string("\n  ") + wrong[i].form + " cut to " + std::to_string(wrong[i].cut) + " bytes gives " +
              std::to_string(NumberOf(wrong[i].result));
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " cuts of " << file.size() << " bytes give another result:" << listed;
  EXPECT_EQ(StreamOpenCount(), 0);
}

TEST(DocumentRead, FilesOfOtherFormatsAreRecognised) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    Result result;
  };
  // Whether refused as another format or as not a document, each case must leave the document
  // without pages. An empty file and four zero bytes both count as not a document.
  const std::vector<Case> cases = {
      {{0, 0, 0, 0, 0, 0x0B, 1, 2, 3}, kErrLegacyFormat},  // version 11 of the previous format
      {{0, 0, 0, 0, 0, 0x0A}, kErrLegacyFormat},
      {{0, 0, 0, 0, 0, 0x0C}, kErrLegacyFormat},
      {{0, 0, 0, 0, 0, 0x09}, kErrFirstVersions},
      {{0, 0, 0, 0, 0, 0x0D}, kErrOtherVersion},
      {{0, 0, 0x40, 0, 0, 0x0B}, kErrNotDocument},
      {{'A', 'B', 'C', 'D', 0, 0}, kErrNotDocument},
      {{'Z', 'Y', 'L', 'k', 0, 0}, kErrLegacyFormat},
      {{'Z', 'Y', 'L', 'c', 0, 0}, kErrNoSketches},
      {{'Z', 'Y'}, kErrNotDocument},
      {{}, kErrNotDocument},
      {{0, 0, 0, 0}, kErrNotDocument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    ReadOutcome r = ReadFile(c.bytes);
    EXPECT_EQ(r.result, c.result);
    EXPECT_TRUE(r.document->pages.empty());
  }
}

TEST(DocumentOpen, TitlesExtensionsAndEmptyDocuments) {
  TempFolder folder;
  DocumentBytes d = DocumentBytes::PageStart(3);
  TrianglePart(d).PageEnd().DocumentEnd();
  std::filesystem::create_directory(folder.Path("a"));
  std::filesystem::create_directory(folder.Path("b"));
  const std::string first = folder.Path("a/same.zyl");
  const std::string second = folder.Path("b/same.zyl");
  WriteFileBytes(first, d.bytes);
  WriteFileBytes(second, d.bytes);

  OpenedDocument a;
  ASSERT_EQ(OpenDocumentFile(first, {}, a), kOk);
  EXPECT_FALSE(a.document->isCopy);
  EXPECT_EQ(a.document->path, first);
  EXPECT_EQ(a.document->title, "same.zyl");

  OpenedDocument b;
  // The second file has the same name in another folder. It opens with a duplicate-title notice,
  // as a copy with no path, while reopening the first path gives kOk.
  EXPECT_EQ(OpenDocumentFile(second, {a.document.get()}, b), kNoticeDuplicateTitle);
  EXPECT_TRUE(b.document->isCopy);
  EXPECT_TRUE(b.document->path.empty());
  OpenedDocument again;
  EXPECT_EQ(OpenDocumentFile(first, {a.document.get()}, again), kOk) << "the same file is not another document";

  // On failure the extension chooses the message.
  const std::string damaged = folder.Path("damaged.zyl");
  // The magic followed by two stray bytes. Under .zyl this is damage, and the loop shows how other
  // extensions change the reported result.
  WriteFileBytes(damaged, {'Z', 'Y', 'L', '4', 1, 2});
  OpenedDocument c;
  EXPECT_EQ(OpenDocumentFile(damaged, {}, c), kErrDamaged);
  for (const char* name : {"damaged.txt", "damaged.zys", "damaged.ZYT"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.Path(name);
    WriteFileBytes(path, {'Z', 'Y', 'L', '4', 1, 2});
    // .zys reports an old script and .txt not a document. The upper-case .ZYT keeps the damage
    // result.
    const Result expected = std::string(name) == "damaged.zys" ? kErrOldScript
                            : std::string(name) == "damaged.txt" ? kErrNotDocument : kErrDamaged;
    EXPECT_EQ(OpenDocumentFile(path, {}, c), expected);
  }
  // No importer reads the previous format: such a document is refused as one this version cannot
  // import, not as one without sketches.
  const std::string legacy = folder.Path("legacy.zyl");
  WriteFileBytes(legacy, {0, 0, 0, 0, 0, 0x0B});
  EXPECT_EQ(OpenDocumentFile(legacy, {}, c), kErrLegacyFormat);
  // A refused legacy document leaves the opened document null, so no empty document is handed
  // back.
  EXPECT_EQ(c.document, nullptr);
  EXPECT_EQ(OpenDocumentFile(folder.Path("missing.zyl"), {}, c), kErrNotFound);
  EXPECT_EQ(StreamOpenCount(), 0);
}

}  // namespace
}  // namespace plinthora

namespace plinthora {
namespace {

// Writes every hand-built case into the folder named by PLINTHORA_FIXTURE_DIR, with the code opening
// it gives, as "name code" lines on standard output (the malformed fixtures' manifest). Run by hand
// with PLINTHORA_FIXTURE_DIR=tests/data/malformed and the options --gtest_also_run_disabled_tests
// --gtest_filter='*WriteFixtures'.
TEST(DocumentRead, DISABLED_WriteFixtures) {
  const char* folder = std::getenv("PLINTHORA_FIXTURE_DIR");
  ASSERT_NE(folder, nullptr);
  std::vector<ReadCase> cases = VersionCases();
  for (ReadCase& c : SectionCases()) cases.push_back(std::move(c));
  for (const ReadCase& c : cases) {
    std::string name = "hand-";
    // Spaces become hyphens, letters and digits are lowercased, and everything else is dropped. "a
    // parent index of 0" becomes hand-a-parent-index-of-0.zyl and "the construction's kind" ends
    // in the-constructions-kind.zyl.
    for (const char* p = c.name; *p; ++p) {
      if (*p == ' ') name += '-';
      else if (std::isalnum(static_cast<unsigned char>(*p))) name += static_cast<char>(std::tolower(*p));
    }
    name += ".zyl";
    const std::string path = std::string(folder) + "/" + name;
    WriteFileBytes(path, c.build().bytes);
    OpenedDocument opened;
    // The printed code comes from OpenDocumentFile on the written file, not from the case's
    // expected result.
    std::printf("%s %d\n", name.c_str(), NumberOf(OpenDocumentFile(path, {}, opened)));
  }
}

}  // namespace
}  // namespace plinthora

namespace plinthora {
namespace {

TEST(DocumentRead, FontsAndStylesMapOntoTheProgramsFonts) {
  auto font = [](int charset, const std::string& face) {
    // The character set (16 bits, little-endian), the face, then three zero bytes ending it.
    std::vector<std::uint8_t> p(2 + face.size() + 3, 0);
    // The character set is a 16-bit word, but only its low byte is written, which is enough for
    // the small values used here.
    p[0] = static_cast<std::uint8_t>(charset);
    std::copy(face.begin(), face.end(), p.begin() + 2);
    return p;
  };
  auto style = [](int fontNumber, int size) {
    std::vector<std::uint8_t> p(20, 0);
    p[0] = static_cast<std::uint8_t>(fontNumber);
    p[2] = static_cast<std::uint8_t>(size);
    p[4] = 2;  // bold
    return p;
  };
  DocumentBytes d = DocumentBytes::PageStart(3);
  d.Record(1201, font(2, "SYMBOL"))         // font 1 of the file: the program's Symbol, by face
      .Record(1201, font(0, "Nonesuch Sans"))  // font 2: no such face, so the first of its character set
      .Record(1201, font(0, "courier new"))    // font 3
      .Record(1203, style(1, 14))
      .Record(1203, style(2, 9))
      .Record(1203, style(3, 30));
  // Style number 2 picks the third style record, style(3, 30), so style numbers start at 0. Font
  // numbers inside the styles start at 1.
  d.ObjectHeader({}).Record(2008, {2, 0}).PointState(1, 2).Empty(2007);
  d.ObjectHeader({}).Record(2008, {0, 0}).PointState(3, 4).Empty(2007);
  // A style number out of range keeps the default style, with a notice.
  d.ObjectHeader({}).Record(2008, {9, 0}).PointState(5, 6).Empty(2007);
  d.Record(1201, font(0, "Arial"));  // fonts after the first object are skipped, with a notice
  d.PageEnd().DocumentEnd();
  ReadOutcome r = ReadFile(d.bytes);
  // The page still reads, but the skipped late font and the out-of-range style number make the
  // result kErrRecordLong instead of kOk.
  ASSERT_EQ(r.result, kErrRecordLong);
  const Sketch& page = *r.document->pages[0];
  const SketchObject* first = page.firstObject;
  EXPECT_EQ(first->textStyle[MfsStyle::kFont], 3);  // Courier New
  EXPECT_EQ(first->textStyle[MfsStyle::kSize], 30);
  EXPECT_EQ(first->textStyle[MfsStyle::kWeight], 2);
  // The second object used style 0, style(1, 14), whose first file font "SYMBOL" matched the
  // program's Symbol by face regardless of case.
  EXPECT_EQ(first->nextInSketch->textStyle[MfsStyle::kFont], 4);  // Symbol
  EXPECT_EQ(page.lastObject->textStyle, TheEngine().preferences.categoryTextStyles[0]);
}

TEST(DocumentRead, OptionRecordsKeepTheirValuesInRange) {
  // A 16-bit value, low byte first, as Put16 lays it out.
  auto word = [](int v) { return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; };
  DocumentBytes d = DocumentBytes::PageStart(3);
  d.Record(10021, word(20))                        // fading above 16 reads as 16
      .Record(10041, word(2))                      // inches
      .Record(10042, word(7))                      // no such angle unit: ignored
      .Record(10040, word(0x0104))                 // angle precision 4
      .Record(10040, word(0x0307))                 // no such precision: ignored
      .Record(10020, {3, 0, 10, 20, 30, 0})        // colour slot 3
      .Record(10020, {12, 0, 10, 20, 30, 0})       // no slot 12: ignored
      .Record(10003, {1})                          // too short: ignored
      .Record(10002, word(0))
      .Record(15000, {1, 2, 3});                   // unknown option: skipped
  TrianglePart(d).PageEnd().DocumentEnd();
  ReadOutcome r = ReadFile(d.bytes);
  // Out-of-range, too short and unknown option records are all dropped without changing the
  // result, which stays kOk.
  ASSERT_EQ(r.result, kOk);
  const OptionsBlock& o = r.document->pages[0]->options;
  const OptionsBlock defaults;
  EXPECT_EQ(o.traceFading, 16);
  EXPECT_EQ(o.distanceUnit, kUnitInches);
  EXPECT_EQ(o.angleUnit, kUnitDegrees);  // from the section begin
  EXPECT_EQ(o.anglePrecision, 4);
  // The rejected 10040 record leaves otherPrecision at its default instead of changing any other
  // field.
  EXPECT_EQ(o.otherPrecision, defaults.otherPrecision);
  EXPECT_EQ(o.colours[3], Rgb(10, 20, 30));
  EXPECT_EQ(o.labelNewPoints, defaults.labelNewPoints);
  EXPECT_EQ(o.labelMeasured, 0);
}

}  // namespace
}  // namespace plinthora
