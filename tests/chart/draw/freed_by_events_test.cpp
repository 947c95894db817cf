// Series freed by their own or another series' events while the chart paints or takes a press.
// Each row runs in a child process, so that a crash fails that row alone.
#include <cstdlib>
#include <tuple>
#include <vector>

#include "chart/component/chart.h"
#include "chart/component/legend.h"
#include "chart/series/bar_series.h"
#include "chart/series/fast_line_series.h"
#include "chart/series/line_series.h"
#include "chart/series/pie_series.h"
#include "tests/chart/engine/engine_fixture.h"

namespace enginetest {
namespace {

using chart::TChartSeries;

// Three series of a kind (b bars, h horizontal bars, l lines with pointers, f fast lines,
// p pies) with marks, the victim the legend's. An event of series `on` frees the victim the first
// time it goes off. The chart paints twice and takes a press on the last series left: then it
// holds two series, and neither the legend nor OnClickSeries has the victim.
TEST_F(EngineTest, SeriesFreedByEventsLeaveTheChartWhole) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The event: A after-draw, B before-draw, M mark text, S bar or pointer style, C click, O
  // after-add (of a pie's other slice, below 30 %).
  const std::tuple<const char*, char, bool, int, int, char> cases[] = {
      {"stack: the first's after-draw frees the second", 'b', false, 0, 1, 'A'},
      {"stack: the second's after-draw frees the last", 'b', false, 1, 2, 'A'},
      {"3D: the first's after-draw frees itself", 'b', true, 0, 0, 'A'},
      {"bars: before-draw", 'b', false, 1, 1, 'B'},
      {"pie: before-draw", 'p', false, 2, 2, 'B'},
      {"pie: mark text", 'p', false, 0, 0, 'M'},
      {"pie: its other slice's after-add", 'p', false, 1, 1, 'O'},
      {"horizontal bars: mark text", 'h', false, 2, 2, 'M'},
      {"lines: mark text", 'l', false, 1, 1, 'M'},
      {"fast lines: mark text", 'f', false, 0, 0, 'M'},
      {"bars: bar style", 'b', false, 0, 0, 'S'},
      {"lines: pointer style", 'l', false, 2, 2, 'S'},
      {"bars: its own click", 'b', false, 2, 2, 'C'},
  };
  auto run = [](char kind, bool is3D, int on, int victim, char event) {
    chart::TChart c(nullptr, platform::TPanelSurface::Headless);
    c.SetBounds(0, 0, 400, 300), c.SetView3D(is3D);
    std::vector<TChartSeries*> s;
    for (int i = 0; i < 3; ++i) {
      TChartSeries* t =
          c.AddSeries(kind == 'p'   ? new chart::TPieSeries(nullptr)
                      : kind == 'h' ? new chart::THorizBarSeries(nullptr)
                      : kind == 'f' ? new chart::TFastLineSeries(nullptr)
                      : kind == 'l' ? static_cast<TChartSeries*>(new chart::TLineSeries(nullptr))
                                    : new chart::TBarSeries(nullptr));
      // Stacked on a flat chart; in 3D side by side, in one Z order.
      if (auto* b = dynamic_cast<chart::TCustomBarSeries*>(t); b && !is3D)
        b->SetMultiBar(chart::mbStacked);
      if (auto* l = dynamic_cast<chart::TCustomSeries*>(t)) l->GetPointer()->SetVisible(true);
      if (auto* p = dynamic_cast<chart::TPieSeries*>(t))
        p->GetOtherSlice()->SetStyle(chart::poBelowPercent), p->GetOtherSlice()->SetValue(30);
      t->Marks()->SetVisible(true);
      for (double v : {3.0, 5.0, 4.0}) t->Add(v + i);
      s.push_back(t);
    }
    int fired = 0, handed = 0;
    c.Legend()->SetSeries(s[victim]);
    auto kill = [&](auto...) { fired++ == 0 ? delete s[victim] : void(); };
    auto* bar = dynamic_cast<chart::TCustomBarSeries*>(s[on]);
    auto* line = dynamic_cast<chart::TCustomSeries*>(s[on]);
    if (event == 'A') s[on]->AfterDrawValues = kill;
    if (event == 'B') s[on]->BeforeDrawValues = kill;
    if (event == 'M') s[on]->OnGetMarkText = kill;
    if (event == 'S' && bar) bar->OnGetBarStyle = kill;
    if (event == 'S' && line)
      line->OnGetPointerStyle = [&](auto...) { return kill(), chart::psRectangle; };
    if (event == 'C') s[on]->OnClick = kill;
    if (event == 'O') s[on]->OnAfterAdd = kill;
    c.OnClickSeries = [&](auto*, TChartSeries* t, auto...) {
      handed += !c.SeriesList().Contains(t);
    };
    c.Repaint();
    const platform::TRect first = c.ChartRect;  // pies leave the rectangle whole
    c.Repaint();
    TChartSeries* last = c.GetSeries(c.SeriesCount() - 1);
    const int x = last->CalcXPos(1) + 1, y = last->CalcYPos(1) + 1;
    c.PerformMouseDown(platform::mbLeft, {}, x, y), c.PerformMouseUp(platform::mbLeft, {}, x, y);
    const bool whole = c.SeriesCount() == 2 && !c.Legend()->GetSeries() && !handed &&
                       (kind != 'p' || first == c.ChartRect);
    std::exit(fired && whole ? 0 : 2);
  };
  for (const auto& [name, kind, is3D, on, victim, event] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(run(kind, is3D, on, victim, event), testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace enginetest
