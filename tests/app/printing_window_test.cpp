// Printing a document: every page with something to print gets a sheet of its own; a document
// with nothing to print says so instead of printing blank paper.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "app/printing.h"
#include "core/construct.h"
#include "core/recompute.h"
#include "core/sketch.h"

namespace plinthora {
namespace {

class Printing : public ::testing::Test {
 protected:
  ~Printing() override { SetCurrentSketch(nullptr); }

  Sketch& AddPage() {
    document_.pages.push_back(CreateSketch(&document_));
    return *document_.pages.back();
  }
  static void AddPoint(Sketch& page, double x, double y) {
    SetCurrentSketch(&page);
    ConstructOutcome outcome = Construct(page, ConstructRequest{});
    outcome.object->point() = {x, y};
    RecomputeObject(page, *outcome.object, nullptr, true);
  }
  // Prints to a PDF file; the number of sheets it holds (-1 when none was written).
  int PrintedSheets(Result& result) {
    const QString path = folder_.filePath(QStringLiteral("printed.pdf"));
    QFile::remove(path);
    {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      result = PrintDocumentPages(document_, printer);
    }
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = pdf.readAll();
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"));
  }

  Document document_;
  QTemporaryDir folder_;
};

TEST_F(Printing, EachPageWithObjectsGetsASheet) {
  AddPoint(AddPage(), 100, 100);
  AddPage();  // nothing on it
  Sketch& third = AddPage();
  AddPoint(third, 50, 60);
  AddPoint(third, 4000, 3000);  // far larger than the paper: scaled down to fit
  Result result = kErrInvalid;
  EXPECT_EQ(PrintedSheets(result), 2);
  EXPECT_EQ(result, kOk);
}

TEST_F(Printing, NothingToPrintIsSaidAndNoPaperUsed) {
  AddPage();
  Result result = kOk;
  EXPECT_EQ(PrintedSheets(result), -1);
  EXPECT_EQ(result, kErrNothingToPrint);
}

}  // namespace
}  // namespace plinthora
