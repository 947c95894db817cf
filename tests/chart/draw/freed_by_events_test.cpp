// Series freed by their own or another series' events while the chart paints or takes a press.
// Each row runs in a child process, so that a crash fails that row alone.
#include <cctype>
#include <cstdlib>
#include <string>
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

// A case is a kind of series, an event, and two indexes into three such series with marks: the
// first time the event of the one goes off, it frees the other (the legend's series). The chart
// paints twice and takes a press on the last series left: then it holds two series, neither the
// legend nor OnClickSeries has the freed one, and pies left the chart rectangle whole.
// Kinds: b bars (stacked; B side by side in 3D), h horizontal bars, l lines with pointers, f fast
// lines, p pies with an other slice below 30 %. Events: A after-draw, B before-draw, M mark text,
// S bar or pointer style, C click, O after-add (the other slice's).
TEST_F(EngineTest, SeriesFreedByEventsLeaveTheChartWhole) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string cases[] = {"bA01", "bA12", "BA00", "bB11", "pB22", "pM00", "pO11",
                               "hM22", "lM11", "fM00", "bS00", "lS22", "bC22"};
  auto run = [](const std::string& k) {
    const char kind = static_cast<char>(std::tolower(k[0])), event = k[1];
    const int on = k[2] - '0', victim = k[3] - '0';
    chart::TChart c(nullptr, platform::TPanelSurface::Headless);
    c.SetBounds(0, 0, 400, 300), c.SetView3D(k[0] == 'B');
    std::vector<TChartSeries*> s;
    for (int i = 0; i < 3; ++i) {
      TChartSeries* t =
          c.AddSeries(kind == 'p'   ? new chart::TPieSeries(nullptr)
                      : kind == 'h' ? new chart::THorizBarSeries(nullptr)
                      : kind == 'f' ? new chart::TFastLineSeries(nullptr)
                      : kind == 'l' ? static_cast<TChartSeries*>(new chart::TLineSeries(nullptr))
                                    : new chart::TBarSeries(nullptr));
      if (auto* b = dynamic_cast<chart::TCustomBarSeries*>(t); b && k[0] == 'b')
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
    const platform::TRect first = c.ChartRect;
    c.Repaint();
    TChartSeries* last = c.GetSeries(c.SeriesCount() - 1);
    const int x = last->CalcXPos(1) + 1, y = last->CalcYPos(1) + 1;
    c.PerformMouseDown(platform::mbLeft, {}, x, y), c.PerformMouseUp(platform::mbLeft, {}, x, y);
    const bool whole = c.SeriesCount() == 2 && !c.Legend()->GetSeries() && !handed &&
                       (kind != 'p' || first == c.ChartRect);
    std::exit(fired && whole ? 0 : 2);
  };
  for (const std::string& k : cases) EXPECT_EXIT(run(k), testing::ExitedWithCode(0), "") << k;
}

}  // namespace
}  // namespace enginetest
