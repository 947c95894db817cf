// Series marks (placement, moving apart, text lines, callouts) and the series pointer's symbols,
// drawn on a headless chart whose device context calls are recorded; mark lines in an SVG export.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "chart/canvas/canvas3d.h"
#include "chart/canvas/geometry.h"
#include "chart/component/chart.h"
#include "chart/component/legend.h"
#include "chart/engine/engine_globals.h"
#include "chart/engine/series_pointer.h"
#include "chart/series/bar_series.h"
#include "chart/series/fast_line_series.h"
#include "chart/series/line_series.h"
#include "chart/series/pie_series.h"
#include "platform/vcl/export_targets.h"
#include "tests/chart/draw/recording_chart.h"
#include "tests/chart/engine/engine_fixture.h"

namespace enginetest {
namespace {

using chart::TCanvas3D;
using chart::TSeriesMarkPosition;
using chart::TSeriesPointer;
using V = std::vector<std::vector<int>>;

class MarksChart : public chart::TCustomAxisPanel {
 public:
  MarksChart() : TCustomAxisPanel(nullptr, platform::TPanelSurface::Headless) {
    SetView3D(false);
    SetBounds(0, 0, 297, 113);
    AddSeries(series);
  }
  // Runs draw inside a drawing pass; what it draws lands in calls.
  void Paint(const std::function<void(TCanvas3D&)>& draw) {
    calls.clear();
    during = draw;
    Invalidate();
    ProcessPaint();
  }
  V Args(const std::string& op) const {
    V out;
    for (const auto& c : calls)
      if (op.empty() || c.Op == op) out.push_back(c.Args);
    return out;
  }
  std::vector<platform::gdi::DcCall> calls;
  chart::TChartSeries* series = new chart::TChartSeries(nullptr);
  chart::TSeriesMarks& marks = *series->Marks();

 protected:
  void InternalDraw(const platform::TRect&) override {
    AutoRepaint = false;
    platform::gdi::Dc* dc = GetCanvas3D()->GetHandle();
    dc->SetRecorder([this](const platform::gdi::DcCall& c) { calls.push_back(c); });
    if (during) during(*GetCanvas3D());
    dc->SetRecorder({});
    AutoRepaint = true;
  }

 private:
  std::function<void(TCanvas3D&)> during;
};

TSeriesMarkPosition At(int x, int y, int w, int h) {
  TSeriesMarkPosition p;
  p.TopLeft = {x, y};
  p.ArrowStart = p.ArrowEnd = {x + w / 2, y + h};
  p.Width = w;
  p.Height = h;
  return p;
}

// No frame, no shadow: a box covers exactly its bounds.
void PlainBoxes(chart::TPlotCustomShape& m) {
  m.GetFrame()->SetVisible(false);
  m.GetShadow()->SetSize(0);
}

TEST_F(EngineTest, MarksPlacementAndText) {
  const std::string sep(1, chart::PlotLineSeparator);
  const std::function<void(MarksChart&)> cases[] = {
      [](MarksChart& c) {  // DrawEvery 3: only marks 0, 3 and 6 answer a click
        c.marks.SetDrawEvery(3);
        std::vector<int> found;
        for (TSeriesMarkPosition p = At(10, 20, 20, 10); p.TopLeft.X < 250; p.TopLeft.X += 30)
          c.marks.UsePosition((p.TopLeft.X - 10) / 30, p);
        for (int i = 0; i < 8; ++i) found.push_back(c.marks.Clicked(20 + 30 * i, 25));
        EXPECT_EQ(found, (std::vector<int>{0, -1, -1, 3, -1, -1, 6, -1}));
      },
      [](MarksChart& c) {  // a put mark is drawn where put, until ResetPositions
        PlainBoxes(c.marks);
        c.marks.Positions().Put(2, At(100, 40, 30, 12));
        auto drawComputed = [&] {
          c.Paint([&](TCanvas3D&) {
            TSeriesMarkPosition computed = At(10, 10, 30, 12);
            c.marks.InternalDraw(2, platform::clRed, "55", computed);
          });
          return c.Args("Rectangle");
        };
        EXPECT_EQ(drawComputed(), (V{{100, 40, 130, 52}}));
        EXPECT_EQ(chart::SeriesGuessContents(c.series), 8);
        c.marks.ResetPositions();
        EXPECT_EQ(drawComputed(), (V{{10, 10, 40, 22}}));
        EXPECT_EQ(chart::SeriesGuessContents(c.series), 0);
      },
      [](MarksChart& c) {  // 5 pixels above an overlapping mark: up until they touch
        TSeriesMarkPosition first = At(20, 50, 30, 20), later = At(25, 45, 30, 20);
        c.marks.UsePosition(0, first);
        c.marks.AntiOverlap(0, 1, later);
        // Frame 1 and shadow 1 below both boxes: the covered bottom meets the other's top.
        EXPECT_EQ(later.TopLeft.Y + 20 + 1 + 1, 50);
        EXPECT_EQ(later.ArrowEnd.Y, later.TopLeft.Y + 20);
      },
      [](MarksChart& c) {  // moved onto a third mark: on past it, by the current rectangle
        PlainBoxes(c.marks);
        TSeriesMarkPosition a = At(20, 100, 30, 20), b = At(20, 80, 30, 20), n = At(25, 99, 30, 20);
        c.marks.UsePosition(0, a);
        c.marks.UsePosition(1, b);
        c.marks.AntiOverlap(0, 2, n);
        // Up off 100..120 to 80..100, the second mark's place: on up to 60..80.
        EXPECT_EQ(n.TopLeft.Y, 60);
      },
      [sep](MarksChart& c) {  // two separators: three lines a font height apart; Angle 90
        int fh = 0;
        auto draw = [&](int angle) {
          c.marks.SetAngle(angle);
          c.Paint([&](TCanvas3D& canvas) {
            canvas.AssignFont(c.marks.GetFont());
            fh = canvas.GetFontHeight();
            TSeriesMarkPosition p = At(40, 30, 40, 20);
            c.marks.InternalDraw(0, platform::clRed, "a" + sep + "bb" + sep + "c", p);
          });
          return c.Args("TextOut");
        };
        // Centre of (42, 30)-(80, 50) is (61, 40); at angle 0 below the frame's width 1.
        const V flat = draw(0), turned = draw(90);
        EXPECT_EQ(flat, (V{{61, 31}, {61, 31 + fh}, {61, 31 + 2 * fh}}));
        // d = i * fh + 40 - 50, at (61 + d + 1, 40); turned, the box stands on (60, 50): 10 up.
        EXPECT_EQ(turned, (V{{52, 30}, {52 + fh, 30}, {52 + 2 * fh, 30}}));
      },
      [](MarksChart& c) {  // the callout runs from the point to the box, drawn before it
        PlainBoxes(c.marks);
        c.marks.GetCallout()->SetLength(3);
        c.Paint([&](TCanvas3D&) {
          TSeriesMarkPosition p = At(50, 60, 20, 10);  // arrow at (60, 70)
          c.marks.ApplyArrowLength(p);
          c.marks.InternalDraw(0, platform::clBlue, "55", p);
        });
        c.calls.pop_back();  // the text
        EXPECT_EQ(c.Args(""), (V{{60, 70}, {60, 67}, {50, 57, 70, 67}}));
        EXPECT_EQ(c.calls[0].Op + c.calls[1].Op + c.calls[2].Op, "MoveToExLineToRectangle");
      },
      [](MarksChart& c) {  // measured as written: plain, in its own font, shown marks only
        for (const char* text : {"<b>W</b>", "xxx", "hidden and wider than the shown marks"})
          c.series->AddXY(c.series->Count(), 1, text);
        PlainBoxes(*c.marks.Items().Get(0));
        c.marks.Items().Get(0)->SetTextFormat(chart::ttfHtml);  // the marks' own stays plain
        c.marks.Items().Get(1)->GetFont()->SetSize(40);
        c.marks.Items().Get(2)->SetVisible(false);
        c.series->GetHorizAxisObj()->SetLabelStyle(chart::talMark);
        c.series->FirstVisible = c.series->LastVisible = 0;
        c.Paint([&](TCanvas3D& canvas) {
          c.series->DrawMarks();
          const int box = c.Args("Rectangle").at(0)[2] - c.Args("Rectangle")[0][0];
          EXPECT_EQ(box, canvas.TextWidth("<b>W</b>") + canvas.TextWidth("W") + 1);
          const int labels = c.series->GetHorizAxisObj()->MaxLabelsWidth();
          canvas.AssignFont(c.marks.Items().Get(1)->GetFont());
          EXPECT_EQ(labels, canvas.TextWidth("xxx"));
        });
      },
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    MarksChart c;
    cases[i](c);
  }
}

// Marks' boxes (turned: the polygons' bounds) inside a 400 x 250 chart; turned on a bar topped at
// 146 (0..209) they stand at 126; centred HTML marks (600 x 400) stand where plain ones do.
TEST_F(EngineTest, MarksStandOverTheirPointsInsideTheChart) {
  using R = std::vector<platform::TRect>;
  const R turned = {{207, 59, 221, 127}},
          ab = {{118, 227, 145, 241}, {295, 123, 322, 137}, {472, 19, 499, 33}};
  const struct {
    int Kind, Angle;  // 0 bar, 1 horizontal bar, 2 line
    std::vector<double> Values;
    std::string Text;
    R Boxes;                   // empty: each inside the chart along the value axis
    std::vector<int> Xs = {};  // where HTML texts go
  } cases[] = {{1, 0, {-50, 50}, "", {}},
               {0, 0, {10, 50}, "two\rlines", {}},
               {2, 0, {10, 50, 30}, "", {}},
               {0, 90, {10, 50}, "a long label", {}},
               {1, 270, {-50, 50}, "a long label", {}},
               {0, 90, {74}, "a long label", turned},
               {0, 270, {74}, "a long label", turned},
               {0, 0, {1, 2, 3}, "<CENTER>AB</CENTER>", ab, {132, 309, 486}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Text + " " + std::to_string(k.Kind) + " " + std::to_string(k.Angle));
    AxisChart c(k.Xs.empty() ? 400 : 600, k.Xs.empty() ? 250 : 400);
    chart::TChartSeries* s =
        k.Kind == 2   ? static_cast<chart::TChartSeries*>(c.New<chart::TLineSeries>())
        : k.Kind == 1 ? static_cast<chart::TChartSeries*>(c.New<chart::THorizBarSeries>())
                      : c.New<chart::TBarSeries>();
    for (double v : k.Values) s->Add(v);
    s->Marks()->SetVisible(true), s->Marks()->SetAngle(k.Angle);
    s->Marks()->SetTextFormat(k.Xs.empty() ? chart::ttfNormal : chart::ttfHtml);
    if (!k.Text.empty()) s->OnGetMarkText = [&](auto*, int, std::string& t) { t = k.Text; };
    if (k.Values.size() == 1) c.LeftAxis()->SetMinMax(0, 209);
    c.Record();
    R boxes;
    for (const auto& p : c.Args("Polygon"))
      boxes.push_back(
          {std::min(p[0], p[4]), std::min(p[1], p[5]), std::max(p[0], p[4]), std::max(p[1], p[5])});
    for (int i = 0; k.Angle == 0 && i < s->Count(); ++i)
      boxes.push_back(s->Marks()->Positions().Get(i)->Bounds());
    std::vector<int> xs;
    for (const auto& t : c.Only("TextOut"))
      if (t.Text == "AB") xs.push_back(t.Args[0]);
    const platform::TRect r = c.ChartRect;
    for (const auto& b : boxes)
      EXPECT_TRUE(k.Kind == 1 ? b.Left >= r.Left && b.Right <= r.Right
                              : b.Top >= r.Top && b.Bottom <= r.Bottom);
    EXPECT_EQ(k.Boxes.empty() ? R{} : boxes, k.Boxes);
    EXPECT_EQ(xs, k.Xs);
  }
}

// AntiOverlap against the former scan: every stored mark, both boxes afresh, until none moves.
struct CheckedSeries : chart::TChartSeries {
  using TChartSeries::TChartSeries;
  platform::TRect Box(const TSeriesMarkPosition& q, int i) {
    chart::TPlotCustomShape& f = *Marks()->MarkItem(i);
    const platform::TPoint t = Marks()->ConvertTo2D(q.ArrowEnd, q.TopLeft);
    const int w = f.GetFrame()->GetVisible() ? f.GetFrame()->GetWidth() : 0;
    const int h = f.GetShadow()->GetHorizSize(), v = f.GetShadow()->GetVertSize();
    return {t.X + std::min(h, 0), t.Y + std::min(v, 0), t.X + q.Width + w + std::max(h, 0),
            t.Y + q.Height + w + std::max(v, 0)};
  }
  void DrawMark(int index, const std::string& text, TSeriesMarkPosition& p) override {
    TSeriesMarkPosition e = p;
    for (int pass = FirstVisible, dir = 0, moved = 1; moved && pass <= index; ++pass) {
      moved = 0;
      for (int i = FirstVisible; i < index; ++i) {
        const TSeriesMarkPosition* o = Marks()->Positions().Get(i);
        const platform::TRect a = Box(e, index), b = o ? Box(*o, i) : a;
        if (!o || a.Left >= b.Right || b.Left >= a.Right || a.Top >= b.Bottom || b.Top >= a.Bottom)
          continue;
        dir = dir ? dir : a.Top < b.Top ? -1 : 1;
        const int dy = dir < 0 ? b.Top - a.Bottom : b.Bottom - a.Top;
        e.TopLeft.Y += dy, e.ArrowEnd.Y += dy, moved = 1;
      }
    }
    Marks()->AntiOverlap(FirstVisible, index, p);
    EXPECT_EQ(std::pair(p.TopLeft.Y, p.ArrowEnd.Y), std::pair(e.TopLeft.Y, e.ArrowEnd.Y)) << index;
    TChartSeries::DrawMark(index, text, p);
  }
};

// Random marks, flat and in 3D views, then fewer marks over stale and user-placed positions.
TEST_F(EngineTest, MarksMovedApartAsByTheFullScan) {
  std::mt19937 random(35);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(random); };
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    AxisChart c(in(250, 700), in(150, 450), round % 4 > 0);
    chart::TView3DOptions& o = *c.GetView3DOptions();
    o.SetZoom(round % 4 == 2 ? in(60, 140) : 100), o.SetOrthogonal(round % 4 < 3);
    o.SetRotation(in(300, 360)), o.SetElevation(in(300, 360)), o.SetPerspective(in(0, 60));
    auto* s = c.New<CheckedSeries>();
    // Marks the scan pushes off the panel are held on it afterwards: not part of the replay.
    c.OnBeforeDrawSeries = [&c](auto*) { c.LabelsArea = {INT_MIN, INT_MIN, INT_MAX, INT_MAX}; };
    s->Marks()->SetVisible(true), s->GetHorizAxisObj()->SetInverted(in(0, 3) == 0);
    for (int i = 0, n = in(5, 90), x = 0; i < n; ++i, x += in(0, 3)) {
      s->AddXY(x, in(0, 50), std::string(in(0, 6), 'W') + (in(0, 5) ? "" : "\rab"));
      if (in(0, 9) == 0) s->SetNull(i);
      if (chart::TMarksItem* m = in(0, 5) ? nullptr : s->Marks()->Items().Get(i))
        m->GetFrame()->SetVisible(in(0, 1)), m->GetFrame()->SetWidth(in(1, 3)),
            m->GetShadow()->SetHorizSize(in(-3, 3)), m->GetShadow()->SetVertSize(in(-3, 3));
    }
    c.Record(nullptr), s->Marks()->SetDrawEvery(in(1, 3));
    for (int k = in(0, 3); k > 0; --k)
      s->Marks()->Positions().Put(in(0, s->Count() - 1), At(in(-20, 400), in(-20, 200), 40, 20));
    c.Record(nullptr);
  }
}

// The defaults (3D, marks on, automatic positions): a few projections a mark, not a pair.
TEST_F(EngineTest, BarMarksPlacedWithWorkInProportionToTheBars) {
  struct CountingCanvas : chart::TPlotCanvas3D {
    using TPlotCanvas3D::Calculate3DPosition;
    platform::TPoint Calculate3DPosition(int x, int y, int z) override {
      return ++projected, TPlotCanvas3D::Calculate3DPosition(x, y, z);
    }
    long projected = 0;
  }* canvas = new CountingCanvas;
  AxisChart c(600, 400, true);
  c.SetInternalCanvas(std::unique_ptr<chart::TCanvas3D>(canvas));
  auto* bars = c.New<chart::TBarSeries>();
  for (int i = 0; i < 600; ++i) bars->Add(30 + (i * 37) % 17 + (i % 7) * 3);
  c.RecordAfter([&] { canvas->projected = 0, bars->DrawMarks(); });
  EXPECT_LT(canvas->projected, 20 * 600);
}

TEST_F(EngineTest, PointerSizesMarginsAndCalloutLength) {
  MarksChart c;
  TSeriesPointer p(c.series);
  for (auto set :
       {&TSeriesPointer::SetHorizSize, &TSeriesPointer::SetVertSize, &TSeriesPointer::SetSize})
    for (int size : {0, -2})
      EXPECT_EQ(MessageOf<chart::ChartException>([&] { (p.*set)(size); }),
                "Pointer size must be greater than zero");
  EXPECT_EQ(p.GetHorizSize() * 10 + p.GetVertSize(), 44);
  // Visible, InflateMargins, margins before, after.
  for (const auto& m : V{{1, 1, 0, 5}, {1, 1, 7, 7}, {0, 1, 0, 0}, {1, 0, 0, 0}}) {
    p.SetVisible(m[0]);
    p.SetInflateMargins(m[1]);
    int l = m[2], r = m[2], t = m[2], b = m[2];
    p.CalcHorizMargins(l, r);
    p.CalcVerticalMargins(t, b);
    EXPECT_EQ((std::vector<int>{l, r, t, b}), std::vector<int>(4, m[3]));
  }
  chart::TMarksCallout callout(c.series);
  EXPECT_FALSE(callout.IsLengthStored());
  callout.SetLength(3);
  EXPECT_TRUE(callout.IsLengthStored());
}

TEST_F(EngineTest, PointerStylesDrawTheirPrimitives) {
  struct Case {
    chart::TSeriesPointerStyle style;
    std::string ops;
    V args;
  };
  // At (50, 40) with half sizes 4 and 3: left 46, right 54, top 37, bottom 43.
  const V cross{{50, 37}, {50, 44}, {46, 40}, {55, 40}},
      diag{{46, 37}, {55, 44}, {46, 43}, {55, 36}};
  V star = cross;
  star.insert(star.end(), diag.begin(), diag.end());
  const std::string line = "MoveToExLineTo", lines = line + line;
  const Case cases[] = {
      {chart::psRectangle, "Rectangle", {{46, 37, 55, 44}}},
      {chart::psCircle, "Ellipse", {{46, 37, 55, 44}}},
      {chart::psTriangle, "Polygon", {{46, 43, 54, 43, 50, 37}}},
      {chart::psDownTriangle, "Polygon", {{46, 37, 54, 37, 50, 43}}},
      {chart::psCross, lines, cross},
      {chart::psDiagCross, lines, diag},
      {chart::psStar, lines + lines, star},
      {chart::psDiamond, "Polygon", {{46, 40, 50, 37, 54, 40, 50, 43}}},
      {chart::psSmallDot, "SetPixel", {{50, 40, platform::clRed}}},
      {chart::psNothing, "", {}},
      {chart::psLeftTriangle, "Polygon", {{46, 40, 54, 43, 54, 37}}},
      {chart::psRightTriangle, "Polygon", {{54, 40, 46, 43, 46, 37}}},
  };
  MarksChart c;
  TSeriesPointer p(c.series);
  for (const Case& k : cases) {
    c.Paint([&](TCanvas3D& canvas) {
      p.PrepareCanvas(&canvas, platform::clRed);
      p.DrawPointer(&canvas, false, 50, 40, 4, 3, platform::clRed, k.style);
    });
    std::string ops;
    for (const auto& call : c.calls) ops += call.Op;
    EXPECT_EQ(ops, k.ops) << k.style;
    EXPECT_EQ(c.Args(""), k.args) << k.style;
  }
  p.GetGradient()->SetVisible(true);  // psNothing draws the gradient only
  c.Paint([&](TCanvas3D& canvas) {
    p.DrawPointer(&canvas, false, 50, 40, 4, 3, platform::clRed, chart::psNothing);
  });
  EXPECT_FALSE(c.calls.empty());
  // In 3D the dot is at the series' middle depth, a flat square at its start depth.
  c.SetView3D(true);
  c.series->StartZ = 10, c.series->MiddleZ = 15;
  p.GetGradient()->SetVisible(false);
  p.SetDraw3D(false);
  V want;
  c.Paint([&](TCanvas3D& canvas) {
    const platform::TPoint d = canvas.Calculate3DPosition(50, 40, 15);
    want.push_back({d.X, d.Y, platform::clRed});
    p.DrawPointer(&canvas, true, 50, 40, 4, 3, platform::clRed, chart::psSmallDot);
    want.emplace_back();
    for (const chart::TPoint3D q :
         {chart::TPoint3D{46, 37, 10}, {55, 37, 10}, {55, 44, 10}, {46, 44, 10}}) {
      const platform::TPoint s = canvas.Calculate3DPosition(q);
      want.back().insert(want.back().end(), {s.X, s.Y});
    }
    p.DrawPointer(&canvas, true, 50, 40, 4, 3, platform::clRed, chart::psRectangle);
  });
  EXPECT_EQ(c.Args(""), want);
}

TEST_F(EngineTest, MarksDefaultsCopyAndParent) {
  MarksChart c;
  chart::TSeriesMarks& m = c.marks;
  const chart::TCustomPlotGradient* g = m.GetGradient();
  EXPECT_EQ((std::vector<int>{m.GetVisible(), m.GetColor(), m.GetShadow()->GetColor(),
                              m.GetShadow()->GetSize(), g->GetDirection(), g->GetStartColor(),
                              g->GetEndColor()}),
            (std::vector<int>{false, platform::clInfoBk, platform::clGray, 1, chart::gdRightLeft,
                              platform::clSilver, platform::clWhite}));
  m.SetDrawEvery(0);
  EXPECT_EQ(m.GetDrawEvery(), 1);
  EXPECT_EQ(m.MarkItem(3), &m);
  chart::TMarksItem* item = m.Items().Get(3);
  EXPECT_EQ(m.MarkItem(3), item);
  item->GetText()->Add("x");
  m.SetAngle(30);
  m.GetCallout()->SetLength(3);
  m.GetSymbol()->SetVisible(true);
  chart::TChartSeries other(nullptr);
  chart::TSeriesMarks& o = *other.Marks();
  o.Assign(&m);
  EXPECT_EQ(std::tuple(o.GetAngle(), o.GetCallout()->GetLength(), o.GetSymbol()->GetVisible()),
            std::tuple(30, 3, true));
  ASSERT_NE(o.Items().Existing(3), nullptr);
  EXPECT_EQ(o.Items().Existing(3)->GetText()->GetText(), "x\r\n");
  c.AddSeries(&other);  // callout, symbol and items follow the marks to the chart
  EXPECT_EQ((std::vector<chart::TCustomPlotPanel*>{o.CalloutIfAny()->ParentChart(),
                                                   o.SymbolIfAny()->ParentChart(),
                                                   o.Items().Existing(3)->ParentChart()}),
            std::vector<chart::TCustomPlotPanel*>(3, &c));
  m.Items().Loaded = true;
  m.Clear();
  EXPECT_EQ(m.MarkItem(3), item);
  m.Items().Loaded = false;
  m.Clear();
  EXPECT_EQ(m.MarkItem(3), &m);
}

// The texts of an SVG document in order, each with its place: x and y in its group's transform
// (the writer nests no groups).
std::vector<std::string> SvgTexts(const std::string& svg) {
  std::vector<std::string> texts;
  QString group;
  for (QXmlStreamReader xml(QByteArray::fromStdString(svg)); !xml.atEnd() && !xml.hasError();) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    if (a.hasAttribute("transform")) group = a.value("transform").toString();
    if (xml.name() == QStringLiteral("text"))
      texts.push_back(QString("%1 at %2 %3,%4")
                          .arg(xml.readElementText(), group, a.value("x"), a.value("y"))
                          .toStdString());
  }
  return texts;
}

// A mark's own lines, joined with CR LF, and a label's lines joined so show as lines joined with
// CR do: on the mark, under the axis and in the legend, in an SVG export.
TEST_F(EngineTest, MarkLinesJoinedWithCrLfSplitAsThoseJoinedWithCr) {
  const std::string cr(1, chart::PlotLineSeparator), label = "First" + cr + "Second";
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {label, {}}, {label, {"First", "Second"}}, {"First" + cr + "\nSecond", {}}};
  std::vector<std::vector<std::string>> shown;
  for (const auto& [text, own] : cases) {
    chart::TChart c(nullptr, platform::TPanelSurface::Headless);
    c.SetView3D(false);
    c.SetBounds(0, 0, 300, 200);
    auto* s = new chart::TChartSeries(nullptr);
    c.AddSeries(s);
    s->AddXY(0, 1, text);
    s->AddXY(1, 2, "other");
    s->Marks()->SetVisible(true);
    s->GetHorizAxisObj()->SetLabelStyle(chart::talMark);
    for (const std::string& line : own) s->Marks()->Items().Get(0)->GetText()->Add(line);
    shown.push_back(SvgTexts(c.PlotCreateMetafile(true, c.GetRectangle())->ToSvg()));
  }
  const auto second = [](const std::string& t) { return t.starts_with("Second at"); };
  EXPECT_EQ(std::count_if(shown[0].begin(), shown[0].end(), second), 2);
  EXPECT_EQ(shown[1], shown[0]);
  EXPECT_EQ(shown[2], shown[0]);
}

template <class S>
chart::TChartSeries* NewSeries(RecordingChart<chart::TChart>& c) {
  return c.New<S>();
}

// Marks as drawn on charts with a legend: on the panel, off the legend, moved apart without
// sharing a pixel. Bar marks above their bars in the chart; end marks inside the chart across
// the values; a pie that can be read, no marks beside one too small to draw. Where the marks are
// turned or the view changed, each pixel of a mark answers the mouse as it (or as its series,
// drawn over it) and no other does, and only points inside the chart have marks.
TEST_F(EngineTest, MarksStandAndAnswerWhereTheyAreDrawn) {
  using namespace chart;
  using Chart = RecordingChart<TChart>;
  const struct {
    const char* Name;
    // Kind: 0 rising bars with wide labels, 1 horizontal bars, 2 line, 3 pie of halving slices,
    // 4 point, 5 area, 6 fast line, 7 horizontal line; texts: 1 label, 2 label and value, 3 with
    // a third line, 4 label and percent of the total; the pie turned by Turn.
    int Width, Height, Kind, Points, Angle, Text, Turn = 0;
    std::function<void(Chart&)> Then = {};
  } cases[] = {
      {"bars at 90", 300, 200, 0, 6, 90, 1},
      {"horizontal bars at 90", 300, 200, 1, 6, 90, 1},
      {"a line at 45", 300, 200, 2, 6, 45, 1},
      {"a pie at 90", 300, 200, 3, 6, 90, 1},
      {"points in 3D at 90", 300, 200, 4, 6, 90, 1, 0, [](Chart& c) { c.SetView3D(true); }},
      {"ten bars zoomed to bars 0..3", 300, 200, 0, 10, 0, 1, 0,
       [](Chart& c) { c.BottomAxis()->SetMinMax(-0.5, 3.5); }},
      {"ten bars panned 75 px", 300, 200, 0, 10, 0, 1, 0,
       [](Chart& c) {
         c.PerformMouseDown(platform::mbRight, {}, 200, 100), c.PerformMouseMove({}, 160, 100);
         c.PerformMouseMove({}, 125, 100), c.PerformMouseUp(platform::mbRight, {}, 125, 100);
       }},
      {"points zoomed on both axes", 300, 200, 4, 6, 0, 1, 0,
       [](Chart& c) { c.BottomAxis()->SetMinMax(1.5, 4.5), c.LeftAxis()->SetMinMax(20, 50); }},
      {"four bars", 300, 200, 0, 4, 0, 2},
      {"a pie turned 90", 300, 200, 3, 6, 0, 1, 90},
      {"a pie turned 270", 300, 200, 3, 6, 0, 1, 270},
      {"a pie, two lines", 300, 200, 3, 4, 0, 2},
      {"a pie, three lines", 600, 400, 3, 4, 0, 3},
      {"a pie, wide marks", 300, 200, 3, 7, 0, 4},
      {"a pie too small to draw", 60, 60, 3, 4, 0, 1},
      {"an area", 600, 400, 5, 8, 0, 1},
      {"points", 600, 400, 4, 8, 0, 1},
      {"a fast line", 600, 400, 6, 8, 0, 1},
      {"a horizontal line", 300, 200, 7, 8, 0, 1},
  };
  TChartSeries* (*const make[])(Chart&) = {NewSeries<TBarSeries>,      NewSeries<THorizBarSeries>,
                                           NewSeries<TLineSeries>,     NewSeries<TPieSeries>,
                                           NewSeries<TPointSeries>,    NewSeries<TAreaSeries>,
                                           NewSeries<TFastLineSeries>, NewSeries<THorizLineSeries>};
  auto meet = [](const platform::TRect& a, const platform::TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
  };
  constexpr platform::TColor kMark = 0x00FF00;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    Chart c(k.Width, k.Height);
    TChartSeries* s = make[k.Kind](c);
    for (int i = 0; i < k.Points; ++i) {
      const double v = k.Kind == 0 ? 40 + 2 * i : k.Kind == 3 ? 100.0 / (1 << i) : 10 + i * 37 % 50;
      s->Add(v, (k.Kind == 0 ? "Wide point " : "Point ") + std::to_string(i) +
                    (k.Text == 3 ? std::string(1, PlotLineSeparator) + "more" : ""));
    }
    auto* pie = dynamic_cast<TPieSeries*>(s);
    TSeriesMarks& m = *s->Marks();
    m.SetVisible(true), m.SetColor(kMark), m.GetFrame()->SetColor(kMark), m.SetAngle(k.Angle);
    m.GetFont()->SetColor(kMark), m.GetShadow()->SetSize(0), m.GetGradient()->SetVisible(false);
    m.GetCallout()->GetArrow()->SetVisible(false);  // no line over an earlier box
    m.SetStyle(k.Text == 1 ? smsLabel : k.Text == 4 ? smsLabelPercentTotal : smsLabelValue);
    m.SetMultiLine(k.Text == 2 || k.Text == 3);
    if (pie) pie->SetRotationAngle(k.Turn);
    if (k.Then) c.Record(), k.Then(c);
    c.Record();
    const platform::TRect r = c.ChartRect, legend = c.Legend()->GetRectLegend();
    std::vector<platform::TRect> boxes;  // a turned box: its polygon's pixels
    for (const auto& call : c.calls) {
      if (call.Brush.Color != kMark || (call.Op != "Rectangle" && call.Op != "Polygon")) continue;
      const auto& a = call.Args;
      const bool turned = a.size() == 8;
      const auto [left, right] = std::minmax({a[0], a[2], a[turned ? 4 : 0], a[turned ? 6 : 2]});
      const auto [top, bottom] = std::minmax({a[1], a[3], a[turned ? 5 : 1], a[turned ? 7 : 3]});
      const platform::TRect b{left, top, right + turned, bottom + turned};
      EXPECT_TRUE(b.Left >= 0 && b.Top >= 0 && b.Right <= k.Width && b.Bottom <= k.Height);
      EXPECT_FALSE(meet(b, legend));
      for (const platform::TRect& o : boxes) EXPECT_FALSE((k.Kind == 0 || pie) && meet(b, o));
      const int y = s->CalcYPos(static_cast<int>(boxes.size()));
      EXPECT_TRUE(k.Angle || k.Then || k.Kind != 0 || (b.Top >= r.Top && b.Bottom <= y));
      EXPECT_TRUE(k.Angle || k.Then || k.Kind < 4 ||
                  (k.Kind == 7 ? b.Top >= r.Top && b.Bottom <= r.Bottom
                               : b.Left >= r.Left && b.Right <= r.Right));
      const int rx = pie ? pie->RadiusX * 7 / 10 : 0, ry = pie ? pie->RadiusY * 7 / 10 : 0;
      EXPECT_FALSE(pie && meet(b, {pie->CentreX - rx, pie->CentreY - ry, pie->CentreX + rx,
                                   pie->CentreY + ry}));  // the circle's middle shows
      boxes.push_back(b);
    }
    EXPECT_EQ(boxes.empty(), k.Width < 100);
    EXPECT_TRUE(!pie || k.Width < 100 ||
                (pie->CircleW >= (r.Right - r.Left) / 3 && pie->CircleH >= (r.Bottom - r.Top) / 3));
    if (!k.Angle && !k.Then) continue;
    const QImage image = *c.PlotCreateBitmap()->Image();
    int unanswered = 0, stray = 0;
    TChartClickedPart part;
    for (int i = 0; i < image.width() * image.height(); ++i) {
      const int x = i % image.width(), y = i / image.width();
      const bool drawn = (image.pixel(x, y) & 0xFFFFFF) == kMark;
      c.CalcClickedPart({x, y}, part);
      unanswered += drawn && part.Part != cpSeriesMarks && part.Part != cpSeries;
      stray += !drawn && part.Part == cpSeriesMarks;
    }
    EXPECT_EQ(std::pair(unanswered, stray), std::pair(0, 0));
    for (int i = 0; (k.Kind == 2 || k.Kind == 4) && i < s->Count(); ++i)
      EXPECT_EQ(m.Positions().Get(i) != nullptr, PointInRect(r, s->CalcXPos(i), s->CalcYPos(i)))
          << i;
  }
}

}  // namespace
}  // namespace enginetest
