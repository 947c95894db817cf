// One drawing pass of the chart: background, titles and legend, the layout, walls, axes before or
// after the series, the series in Z order (clipped, then their marks), and the events and tool
// notifications between the steps.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "chart/canvas/geometry.h"
#include "chart/engine/axis.h"
#include "chart/engine/axis_panel.h"
#include "chart/engine/series.h"
#include "chart/engine/series_clip.h"

namespace chart {

namespace {

// An event handler may free a series (or take it off the chart) in the middle of the pass: every
// series is found in the chart's list again after an event before anything of it is read.
bool Gone(const TCustomAxisPanel& chart, const TChartSeries* s) {
  return TChartSeries::Gone(&chart, s);
}

void DrawSeriesMarks(TCustomAxisPanel& chart, TChartSeries& s) {
  if (s.Count() == 0 || !s.Marks()->GetVisible()) return;
  SeriesClip clip;
  if (s.Marks()->GetClip()) clip.Begin(chart);
  s.DrawMarks();
}

// The values of a series alone in its Z order; false when none are drawn, or the series is gone.
bool DrawOneSeries(TCustomAxisPanel& chart, TChartSeries& s) {
  s.CalcFirstLastVisibleIndex();
  if (s.FirstVisible == -1) return false;
  s.DoBeforeDrawValues();
  if (Gone(chart, &s)) return false;
  {
    SeriesClip clip;
    if (s.UseAxis() && chart.GetClipPoints()) clip.Begin(chart);
    s.DrawAllValues();
  }
  return !Gone(chart, &s);
}

// The marks, then the after-values event, of each series in turn. One held back for a later
// series (all but last) is passed over when an event has hidden it meanwhile.
void DrawMarksAndAfter(TCustomAxisPanel& chart, const std::vector<TChartSeries*>& series,
                       const TChartSeries* last) {
  for (TChartSeries* t : series) {
    if (Gone(chart, t) || (t != last && !t->GetActive())) continue;
    DrawSeriesMarks(chart, *t);
    if (!Gone(chart, t)) t->DoAfterDrawValues();
  }
}

// The series of s's Z order from s to the end of the list, drawn point by point together.
void DrawZOrderGroup(TCustomAxisPanel& chart, TChartSeries& s) {
  const auto& items = chart.SeriesList().Items();
  const int from = chart.SeriesList().IndexOf(&s);
  if (from < 0) return;
  const std::vector<TChartSeries*> later(items.begin() + from, items.end());
  const int z = s.GetZOrder();
  auto member = [&](const TChartSeries* t) {
    return !Gone(chart, t) && t->GetActive() && t->GetZOrder() == z;
  };
  int first = -1, last = -1;
  bool found = false;
  SeriesClip clip;
  for (TChartSeries* t : later) {
    if (!member(t)) continue;
    t->CalcFirstLastVisibleIndex();
    if (t->FirstVisible == -1) continue;
    if (!found) {
      first = t->FirstVisible;
      last = t->LastVisible;
      found = true;
    } else {
      first = std::max(first, t->FirstVisible);
      last = std::max(last, t->LastVisible);
    }
    t->DoBeforeDrawValues();
    if (chart.GetClipPoints()) clip.Begin(chart);
  }
  if (!found) return;
  auto drawIndex = [&](int i) {
    // Without s (gone, or short of i) the list's order.
    const bool forward = Gone(chart, &s) || i >= s.Count() || s.DrawSeriesForward(i);
    const size_t n = later.size();
    for (size_t k = 0; k < n; ++k) {
      TChartSeries* t = later[forward ? k : n - 1 - k];
      if (member(t) && i < t->Count()) t->DrawValue(i);
    }
  };
  if (Gone(chart, &s) || s.DrawValuesForward()) {
    for (int i = first; i <= last; ++i) drawIndex(i);
  } else {
    for (int i = last; i >= first; --i) drawIndex(i);
  }
  clip.End();
  std::vector<TChartSeries*> drawn;
  for (TChartSeries* t : later)
    if (member(t) && t->FirstVisible != -1) drawn.push_back(t);
  DrawMarksAndAfter(chart, drawn, nullptr);
}

}  // namespace

void TCustomAxisPanel::InternalDraw(const TRect& rect) {
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{AutoRepaint, AutoRepaint};
  AutoRepaint = false;
  CalcInvertedRotation();
  TRect r = rect;
  TCanvas3D& canvas = *GetCanvas3D();
  const bool fullRotation = canvas.GetSupportsFullRotation();
  if (!fullRotation) PanelPaint(r);
  BroadcastToolEvent(cteBeforeDraw);
  DoOnBeforeDrawChart();
  // Over a copy of the list: a series' add events (a pie's other slice) may free it.
  const std::vector<TChartSeries*> series = SeriesList().Items();
  for (TChartSeries* s : series)
    if (!Gone(*this, s) && s->GetActive()) s->DoBeforeDrawChart();
  LabelsArea = rect;
  if (!fullRotation) DrawTitlesAndLegend(true);
  CalcZOrder();
  CalcWallsRect();
  r = ChartRect;
  CalcAxesAndMargins();
  canvas.Projection(Width3D(), ChartBounds, ChartRect);
  if (fullRotation) {
    const TRect saved = ChartRect;
    ChartRect = r;
    PanelPaint(rect);
    DrawTitlesAndLegend(true);
    ChartRect = saved;
  }
  DrawWalls();
  if (axisBehind_) {
    BroadcastToolEvent(cteBeforeDrawAxes);
    DrawAxes();
  }
  BroadcastToolEvent(cteBeforeDrawSeries);
  DoOnBeforeDrawSeries();
  DrawAllSeries();
  BroadcastToolEvent(cteAfterDrawSeries);
  if (!axisBehind_) {
    BroadcastToolEvent(cteBeforeDrawAxes);
    DrawAxes();
  }
  DrawTitlesAndLegend(false);
  if (GetZoom()->Active) DrawZoomRectangle();
  BroadcastToolEvent(cteAfterDraw);
  canvas.ResetState();
  DoOnAfterDraw();
}

bool TCustomAxisPanel::DrawBackWallAfter(int z) {
  TCanvas3D& canvas = *GetCanvas3D();
  if (canvas.GetSupportsFullRotation()) return false;
  const TFourPoints p = canvas.FourPointsFromRect(ChartRect, z);
  return !PlotCull(p.data());
}

void TCustomAxisPanel::DrawLegendShape(const TRect& rect) {
  TCanvas3D& canvas = *GetCanvas3D();
  canvas.Rectangle(rect);
  if (!canvas.Brush || !canvas.Pen || canvas.Brush->GetColor() != LegendBackColor) return;
  // A symbol the colour of the legend would vanish: outline it again.
  const TColor pen = canvas.Pen->GetColor();
  canvas.Brush->SetStyle(platform::bsClear);
  if (LegendBackColor == platform::clBlack) canvas.Pen->SetColor(platform::clWhite);
  canvas.Rectangle(rect);
  canvas.Pen->SetColor(pen);
}

void TCustomAxisPanel::DrawAxes() {
  if (!axisVisible_) return;
  DoOnBeforeDrawAxes();
  const bool bottomBehindWall = DrawBackWallAfter(0);
  for (size_t i = 0; i < AxesList().size(); ++i) {
    TChartAxis* axis = AxesList()[i];
    if (!axis->LayoutVisible()) continue;
    if (axis == BottomAxis() && bottomBehindWall) continue;
    axis->Draw(true);
  }
}

void TCustomAxisPanel::DrawAllSeries() {
  const bool backwards = DepthAxis()->GetInverted() != DrawBackWallAfter(Width3D());
  std::vector<TChartSeries*> order = SeriesList().Items();
  if (backwards) std::reverse(order.begin(), order.end());
  // Marks answer the mouse where this pass draws them, and nowhere else.
  for (TChartSeries* s : order) s->Marks()->Positions().ClearAutomatic();
  // In 2D the marks of a stack wait for its last bars, as a 3D Z order's marks do.
  std::vector<TChartSeries*> held;
  for (size_t k = 0; k < order.size(); ++k) {
    TChartSeries* s = order[k];
    if (Gone(*this, s) || !s->GetActive()) continue;
    if (GetView3D() && s->MoreSameZOrder()) {
      if (s->FirstInZOrder()) DrawZOrderGroup(*this, *s);
      continue;
    }
    bool stackGoesOn = false;
    for (size_t later = k + 1; !GetView3D() && !stackGoesOn && later < order.size(); ++later) {
      const TChartSeries* t = order[later];
      stackGoesOn = !Gone(*this, t) && t->GetActive() && s->SharesStackWith(t);
    }
    // The held series that end with s, picked while none of them can be gone.
    std::vector<TChartSeries*> ending;
    if (!stackGoesOn) {
      std::vector<TChartSeries*> keep;
      for (TChartSeries* t : held)
        if (!Gone(*this, t)) (s->SharesStackWith(t) ? ending : keep).push_back(t);
      held.swap(keep);
    }
    const bool drawn = DrawOneSeries(*this, *s);
    if (stackGoesOn) {
      if (drawn) held.push_back(s);
      continue;
    }
    if (drawn) ending.push_back(s);
    DrawMarksAndAfter(*this, ending, s);
  }
  DrawMarksAndAfter(*this, held, nullptr);
}

int TCustomAxisPanel::MaxTextWidth() {
  int widest = 0;
  for (TChartSeries* s : SeriesList().Items())
    for (int i = 0; i < s->Count(); ++i) {
      int lines = 0;
      widest = std::max(widest, MultiLineTextWidth(s->GetXLabel(i), lines));
    }
  return widest;
}

int TCustomAxisPanel::MaxMarkWidth() {
  int widest = 0;
  // Over a copy of the list: a mark-text event may free a series.
  const std::vector<TChartSeries*> series = SeriesList().Items();
  for (TChartSeries* s : series)
    if (!Gone(*this, s) && s->GetActive()) widest = std::max(widest, s->MaxMarkWidth());
  return widest;
}

void TCustomAxisPanel::DoOnBeforeDrawChart() {
  if (OnBeforeDrawChart) OnBeforeDrawChart(this);
}

void TCustomAxisPanel::DoOnBeforeDrawAxes() {
  if (OnBeforeDrawAxes) OnBeforeDrawAxes(this);
}

void TCustomAxisPanel::DoOnBeforeDrawSeries() {
  if (OnBeforeDrawSeries) OnBeforeDrawSeries(this);
}

void TCustomAxisPanel::DoOnAfterDraw() {
  if (OnAfterDraw) OnAfterDraw(this);
}

}  // namespace chart
