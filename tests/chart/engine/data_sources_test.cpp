// Series fed from other series: the console's data script, linked series and their triggers,
// refused cycles, and the source-linking edge cases.
#include <functional>
#include <string>
#include <vector>

#include "chart/common/plot_const.h"
#include "chart/engine/plot_function.h"
#include "chart/series/plot_functions.h"
#include "tests/chart/engine/engine_fixture.h"

namespace enginetest {
namespace {

using chart::TChartSeries;
using Sources = std::vector<platform::TComponent*>;

// This averages the source values from first to last inclusive. With period 2, the points 10 and
// 20 give 15.
struct MeanFunction : chart::TPlotMovingFunction {
  using TPlotMovingFunction::TPlotMovingFunction;
  double Calculate(TChartSeries* source, int first, int last) override {
    double sum = 0;
    for (int i = first; i <= last; ++i) sum += ValueList(source)->GetValue(i);
    return sum / (last - first + 1);
  }
};

// This copies the first Count() Y values into a vector for comparison.
std::vector<double> Ys(const TChartSeries* s) {
  return {s->YValues()->Data(), s->YValues()->Data() + s->Count()};
}

// This returns the message of a ChartException thrown by f, or "none" if f returns normally. Any
// other exception passes through.
std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const chart::ChartException& e) {
    return e.what();
  }
  return "none";
}

class DataSourcesTest : public EngineTest {
 protected:
  // Each series is owned by form. With inChart false, it is kept off the chart.
  TChartSeries* NewSeries(bool inChart = true, const std::string& name = {}) {
    auto* s = new TChartSeries(&form);
    s->SetName(name);
    if (inChart) chart.AddSeries(s);
    return s;
  }
  // form is declared before chart, so chart is destroyed first and form, which owns the series, is
  // destroyed last.
  platform::TComponent form{nullptr};
  chart::TCustomAxisPanel chart{nullptr, platform::TPanelSurface::Headless};
};

TEST_F(DataSourcesTest, ConsoleDataScript) {
  // Setting a function clears HandEntered but keeps the existing point, Y 3. The point is then
  // cleared before the next run.
  for (TChartSeries* s : {NewSeries(), NewSeries()}) {
    s->AddXY(7, 3);
    s->HandEntered = true;
    s->SetFunction(new chart::THighPlotFunction(&form));
    EXPECT_FALSE(s->HandEntered);
    EXPECT_EQ(Ys(s), std::vector<double>{3});
    s->Clear();
  }
  // This is the first series made by the loop above.
  TChartSeries* bars = chart.GetSeries(0);
  for (int n = 1; n <= 32; ++n)
    EXPECT_EQ(bars->AddXY(n, 55, std::to_string(n), platform::clBlue), n - 1);
  ASSERT_EQ(bars->Count(), 32);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(bars->GetXLabel(i), std::to_string(i + 1));
    EXPECT_EQ(bars->GetValueColor(i), platform::clBlue);
  }
  EXPECT_EQ(bars->XValues()->MinValue(), 1);
  EXPECT_EQ(bars->XValues()->MaxValue(), 32);

  // The console's refresh: one bar per satellite with a signal (3 of 20 have none).
  bars->Clear();
  // i % 7 == 3 skips i = 3, 10 and 17, leaving 17 bars. Their X values run 0..16 with no gaps,
  // while their texts keep the original numbers.
  for (int i = 0, n = 0; i < 20; ++i)
    if (i % 7 != 3) bars->AddXY(n++, 30 + i, std::to_string(i + 1), platform::clBlue);
  ASSERT_EQ(bars->Count(), 17);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(bars->XValues()->GetValue(i), i);
}

TEST_F(DataSourcesTest, LinkedSeriesFollowTheirTriggers) {
  TChartSeries *source = NewSeries(), *copy = NewSeries(), *mean = NewSeries();
  TChartSeries* noInsert = NewSeries();
  mean->SetFunction(new MeanFunction(&form));
  mean->FunctionOf()->SetPeriod(2);
  // This series no longer refreshes on insert. It takes up the source again after
  // BeginUpdate/EndUpdate (3 points) and after deletes and Clear.
  noInsert->RecalcTriggers &= ~chart::rOnInsert;
  for (TChartSeries* s : {copy, mean, noInsert}) s->SetDataSource(source);
  // For each step, the copy mirrors the source, and the mean holds one value per pair of
  // neighbours: 10, 20, 30 give 15, 25.
  struct Step {
    std::function<void()> action;
    std::vector<double> copy, mean;
    int noInsertCount;
  } steps[] = {
      {[&] { source->Add(10), source->Add(20), source->Add(30); }, {10, 20, 30}, {15, 25}, 0},
      {[&] { source->BeginUpdate(), source->EndUpdate(); }, {10, 20, 30}, {15, 25}, 3},
      {[&] { source->Add(40); }, {10, 20, 30, 40}, {15, 25, 35}, 3},
      {[&] { source->Delete(0); }, {20, 30, 40}, {25, 35}, 2},
      {[&] { source->Delete(0, 1); }, {30, 40}, {35}, 2},
      {[&] { source->Clear(); }, {}, {}, 0},
  };
  for (const Step& step : steps) {
    step.action();
    EXPECT_EQ(Ys(copy), step.copy);
    EXPECT_EQ(Ys(mean), step.mean);
    EXPECT_EQ(noInsert->Count(), step.noInsertCount);
  }
}

// A copy in its own X order drops the point its source dropped (X 3, 1, 2 in arrival order).
TEST_F(DataSourcesTest, CopyInItsOwnOrderDropsTheSamePoint) {
  TChartSeries *source = NewSeries(), *copy = NewSeries();
  // With loNone, the points stay in arrival order X 3, 1, 2, so Delete(0) removes X 3. The copy
  // must then drop the same point, leaving Y 10 and 20.
  source->XValues()->SetOrder(chart::loNone);
  for (double x : {3, 1, 2}) source->AddXY(x, 10 * x);
  copy->SetDataSource(source);
  source->Delete(0);
  EXPECT_EQ(Ys(copy), (std::vector<double>{10, 20}));
}

TEST_F(DataSourcesTest, CyclesAreRefused) {
  for (bool inChart : {true, false}) {
    TChartSeries *s1 = NewSeries(inChart), *s2 = NewSeries(inChart), *s3 = NewSeries(inChart);
    TChartSeries *s4 = NewSeries(inChart), *other = NewSeries(inChart);
    // This makes the chain s1 ← s2 ← s3, which s3 ← s1 would close into a loop.
    s1->SetDataSource(s2);
    s2->SetDataSource(s3);
    EXPECT_EQ(Error([&] { s3->SetDataSource(s1); }), chart::PlotMsg_CircularSeries);
    s3->SetDataSource(other);
    s3->DataSources().Add(s4);
    // s4 now feeds s3, so s4 ← s1 would close the loop s1 ← s2 ← s3 ← s4.
    EXPECT_EQ(Error([&] { s4->SetDataSource(s1); }), chart::PlotMsg_CircularSeries);
    // The refused call leaves no half-made link in either direction.
    EXPECT_EQ(s4->DataSources().Count() + s1->LinkedSeries().Count(), 0);
  }
}

TEST_F(DataSourcesTest, LinkingEdgeCases) {
  TChartSeries *a = NewSeries(true, "A"), *b = NewSeries(), *c = NewSeries();
  auto sources = [](TChartSeries* s) { return s->DataSources().Items(); };
  // A series used as its own source is named in the message, or its class name is used when it has
  // no name. Adding the same source twice returns 0 and then -1, and keeps one entry, which gives
  // "0-11".
  const std::pair<std::function<std::string()>, std::string> cases[] = {
      {[&] { return Error([&] { a->SetDataSource(a); }); }, "No valid DataSource: A"},
      {[&] { return Error([&] { b->SetDataSource(b); }); }, "No valid DataSource: TChartSeries"},
      {[&] {
         TChartSeries* loose = NewSeries(false);
         return Error([&] { loose->SetDataSource(new chart::TPlotSeriesSource(&form)); });
       },
       chart::PlotMsg_SeriesSetDataSource},
      {[&] {
         const int first = a->InternalAddDataSource(b, false);
         return std::to_string(first) + std::to_string(a->InternalAddDataSource(b, false)) +
                std::to_string(sources(a).size());
       },
       "0-11"},
      {[&] { return a->HandEntered = true, a->SetDataSource(b), std::to_string(a->HandEntered); },
       "0"},
      // Dropped sources let go of the series.
      {[&] {
         // Replacing the sources lets go of c, so c keeps no linked series and a has one source.
         a->DataSources().Add(c), a->SetDataSource(b);
         return std::to_string(c->LinkedSeries().Count()) + std::to_string(sources(a).size());
       },
       "01"},
      {[&] {
         a->SetDataSource(b), a->SetDataSource(nullptr);
         return std::to_string(b->LinkedSeries().Count()) + std::to_string(sources(a).size());
       },
       "00"},
      {[&] {
         TChartSeries* extra = NewSeries();
         a->SetDataSource(b), a->DataSources().Add(extra);
         // Deleting a source takes it out of a's sources.
         delete extra;
         return std::to_string(sources(a) == Sources{b});
       },
       "1"},
      {[&] {
         // The source component is first owned by b. After c takes it as its source, its series
         // and owner are both c, and b has no sources left.
         auto* component = new chart::TPlotSeriesSource(b);
         component->SetSeries(b), c->SetDataSource(component);
         return std::to_string(component->GetSeries() == c && component->Owner() == c &&
                               sources(b).empty() && sources(c) == Sources{component});
       },
       "1"},
      // Off the chart and back, or into another one, a copy follows its source again.
      {[&] {
         // The series is moved into this local panel and then back into chart at the end, so later
         // cases still find it there. Each move plus b->Add(1) must leave the copy level with b:
         // "11" and then "22".
         chart::TCustomAxisPanel other{nullptr, platform::TPanelSurface::Headless};
         std::string r;
         for (chart::TCustomAxisPanel* to : {&chart, &other}) {
           a->SetDataSource(b), chart.RemoveSeries(a), to->AddSeries(a), b->Add(1);
           r += std::to_string(a->Count()) + std::to_string(b->Count());
         }
         return chart.AddSeries(a), r;
       },
       "1122"},
  };
  for (const auto& [run, expected] : cases) {
    // The cases share a, b and c, so every source is dropped before each case.
    for (TChartSeries* s : {a, b, c}) s->SetDataSource(nullptr);
    EXPECT_EQ(run(), expected);
  }
}

}  // namespace
}  // namespace enginetest
