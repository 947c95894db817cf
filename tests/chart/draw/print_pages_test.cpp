// Charts printed to a PDF file and read back: one chart page to a printer page, and the printed
// page as the panel's picture stretched.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QRegularExpression>
#include <map>
#include <string>

#include "chart/component/chart.h"
#include "chart/engine/axis.h"
#include "chart/series/bar_series.h"
#include "chart/series/line_series.h"
#include "chart/series/pie_series.h"
#include "tests/chart/engine/engine_fixture.h"

namespace {

// An empty printer list is installed for each test and removed afterwards, and the shared
// Printer()'s output file name and title are cleared so no test inherits them.
class PrintPages : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::TPrinter::SetPrinterList([] { return std::vector<std::string>{}; });
  }
  void TearDown() override {
    platform::TPrinter::SetPrinterList({});
    platform::Printer().OutputFileName.clear();
    platform::Printer().Title.clear();
  }
};

TEST_F(PrintPages, OnePrintedPagePerChartPage) {
  chart::TChart c(nullptr, platform::TPanelSurface::Headless);
  c.SetName("ChartSNR");
  c.SetBounds(0, 0, 900, 300);
  c.SetView3D(false);
  auto* s = new chart::TBarSeries(&c);
  s->SetParentChart(&c);
  c.BottomAxis()->SetLabelStyle(chart::talText);
  // 40 points of 16 a page: pages of 16, 16 and 8 points, each page's labels its own.
  const std::string kLabels[] = {"Kz", "Mz", "Qz"};
  // i / 16 picks the label: points 0..15 get "Kz", 16..31 "Mz", 32..39 "Qz", so each label belongs
  // to exactly one chart page.
  for (int i = 0; i < 40; ++i) s->AddXY(i, 10 + i, kLabels[i / 16]);
  c.SetPointsPerPage(16);
  ASSERT_EQ(c.NumPages(), 3);
  // The chart is left on page 2 so each case can check that PrintPages puts the current page back,
  // whatever range it prints.
  c.SetPage(2);

  struct Case {
    int from, to;
    int pages;
    int firstPage;
  };
  // From, to, the expected printed page count and the chart page on the first printed page: {2, 0}
  // is expected to print pages 2 and 3, and {0, 99} only the 3 pages that exist.
  const Case cases[] = {{0, 0, 3, 1}, {2, 0, 2, 2}, {3, 3, 1, 3}, {0, 99, 3, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.from) + ".." + std::to_string(k.to));
    const std::string file = KORVANE_BINARY_DIR "/chart-print-pages.pdf";
    // Removing the file keeps a previous case's PDF from passing the load and page count checks.
    QFile::remove(QString::fromStdString(file));
    platform::Printer().OutputFileName = file;
    c.PrintPages(k.from, k.to);
    EXPECT_EQ(c.GetPage(), 2);
    EXPECT_FALSE(platform::Printer().Printing());
    QPdfDocument doc(nullptr);
    ASSERT_EQ(doc.load(QString::fromStdString(file)), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), k.pages);
    for (int i = 0; i < k.pages; ++i) {
      // Printed page i shows chart page firstPage + i, and only that page's labels.
      QString text = doc.getAllText(i).text();
      // Whitespace is stripped so spacing in the extracted text cannot split a label.
      text.remove(QRegularExpression("\\s"));
      for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(text.contains(QString::fromStdString(kLabels[page - 1])), page == k.firstPage + i)
            << "printed page " << i << ", chart page " << page;
      }
    }
  }
}

// Each colour of a picture drawn without antialiasing: its pixels, their centre and box.
struct Ink {
  // n counts the pixels; x and y are running means of the pixel centres.
  double n = 0, x = 0, y = 0;
  QRectF box;
};
std::map<QRgb, Ink> Inks(const QImage& picture) {
  std::map<QRgb, Ink> inks;
  for (int i = 0; i < picture.width() * picture.height(); ++i) {
    const int x = i % picture.width(), y = i / picture.width();
    // Opaque white is the background and is not counted as an ink.
    if (picture.pixel(x, y) == 0xFFFFFFFF) continue;
    Ink& k = inks[picture.pixel(x, y)];
    // Incremental mean: pixels at x = 2 and x = 4 give k.x = 2.5, then 2.5 + (4.5 - 2.5) / 2 =
    // 3.5.
    k.n += 1, k.x += (x + 0.5 - k.x) / k.n, k.y += (y + 0.5 - k.y) / k.n;
    k.box |= QRectF(x, y, 1, 1);
  }
  return inks;
}

// A circled pie, lines 1 and 2 wide and a legend of long texts, framed by the panel's border.
// 588 wide, the legend's 11-pixel text is 32.5 printer pixels high on A4 portrait.
TEST_F(PrintPages, ThePrintedPageIsThePanelStretched) {
  using namespace platform;
  const TColor inks[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua, clTeal};
  // The low byte of a TColor is read as red, the next as green and the rest as blue.
  auto rgb = [&](int i) { return qRgb(inks[i] & 255, inks[i] >> 8 & 255, inks[i] >> 16); };
  for (const auto orientation : {poPortrait, poLandscape}) {
    chart::TChart c(nullptr, TPanelSurface::Headless);
    c.SetBounds(0, 0, 588, 400), c.SetView3D(false), c.SetColor(clWhite);
    c.GetBorder()->SetColor(clTeal), c.GetBorder()->SetVisible(true);
    c.LeftAxis()->SetMinMax(0, 10);
    auto* pie = new chart::TPieSeries(&c);
    pie->SetParentChart(&c), pie->SetCircled(true);
    for (int i = 0; i < 4; ++i) pie->AddPie(10 + i, "", inks[i]);
    for (int i = 4; i < 6; ++i) {
      auto* line = new chart::TLineSeries(&c);
      line->SetParentChart(&c), line->SetSeriesColor(inks[i]);
      line->SetTitle("Signal to noise of the satellites in view");
      line->GetLinePen()->SetWidth(i - 3), line->AddXY(0, i), line->AddXY(1, i);
    }
    // The panel's own bitmap is the reference that the printed page is compared against.
    auto panel = Inks(*c.PlotCreateBitmap()->Image());
    Printer().OutputFileName = KORVANE_BINARY_DIR "/chart-print-stretched.pdf";
    c.PrintOrientation(orientation);
    QPdfDocument doc(nullptr);
    doc.load(QString::fromStdString(Printer().OutputFileName));
    QPdfDocumentRenderOptions aliased;
    aliased.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::PathAliased |
                           QPdfDocumentRenderOptions::RenderFlag::TextAliased);
    // PDF points are 1/72 inch, so this renders at 300 pixels an inch; aliased paths and text keep
    // every edge pixel one of the inks, so colours match exactly.
    auto paper = Inks(doc.render(0, (doc.pagePointSize(0) * 300 / 72).toSize(), aliased));
    // The teal border frames the panel, so its boxes on screen and on paper give the scale in each
    // direction.
    const QRectF a = panel[rgb(6)].box, b = paper[rgb(6)].box;
    const double sx = b.width() / a.width(), sy = b.height() / a.height();
    EXPECT_NEAR(sx / sy, 1, 0.005);
    for (int i = 0; i < 6; ++i) {
      const Ink &p = panel[rgb(i)], &q = paper[rgb(i)];
      // Centres, measured from the border's centre and scaled back, must agree within 1.25 panel
      // pixels, and ink areas within 15 %.
      EXPECT_NEAR((q.x - b.center().x()) / sx, p.x - a.center().x(), 1.25) << i;
      EXPECT_NEAR((q.y - b.center().y()) / sy, p.y - a.center().y(), 1.25) << i;
      EXPECT_NEAR(q.n / (sx * sy) / p.n, 1, 0.15) << i;
    }
  }
}

}  // namespace
