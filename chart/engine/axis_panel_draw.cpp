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

void DrawSeriesMarks(TCustomAxisPanel& chart, TChartSeries& s) {
  if (s.Count() == 0 || !s.Marks()->GetVisible()) return;
  SeriesClip clip;
  if (s.Marks()->GetClip()) clip.Begin(chart);
  s.DrawMarks();
}

// The values of a series alone in its Z order; its marks wait in held (DrawHeldMarks).
void DrawOneSeries(TCustomAxisPanel& chart, TChartSeries& s, std::vector<TChartSeries*>& held) {
  s.CalcFirstLastVisibleIndex();
  if (s.FirstVisible == -1) return;
  s.DoBeforeDrawValues();
  {
    SeriesClip clip;
    if (s.UseAxis() && chart.GetClipPoints()) clip.Begin(chart);
    s.DrawAllValues();
  }
  held.push_back(&s);
}

// The marks (then the after-values event) of s and of the held series of its stack, or of all
// held series for null, in drawing order.
void DrawHeldMarks(TCustomAxisPanel& chart, std::vector<TChartSeries*>& held,
                   const TChartSeries* s) {
  std::vector<TChartSeries*> keep;
  for (TChartSeries* t : held) {
    if (s && t != s && !s->SharesStackWith(t)) {
      keep.push_back(t);
      continue;
    }
    // An event may have removed or hidden a held series meanwhile.
    if (t != s && (chart.SeriesList().IndexOf(t) < 0 || !t->GetActive())) continue;
    DrawSeriesMarks(chart, *t);
    t->DoAfterDrawValues();
  }
  held.swap(keep);
}

bool SameZ(const TChartSeries* member, const TChartSeries& s) {
  return member->GetActive() && member->GetZOrder() == s.GetZOrder();
}

// The series of s's Z order from s to the end of the list, drawn point by point together.
void DrawZOrderGroup(TCustomAxisPanel& chart, TChartSeries& s) {
  const auto& items = chart.SeriesList().Items();
  const int from = chart.SeriesList().IndexOf(&s);
  if (from < 0) return;
  int first = -1, last = -1;
  bool found = false;
  SeriesClip clip;
  for (int j = from; j < static_cast<int>(items.size()); ++j) {
    TChartSeries* t = items[j];
    if (!SameZ(t, s)) continue;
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
    const bool forward = i >= s.Count() || s.DrawSeriesForward(i);
    // By index and checked each time: an event may change the list.
    const int n = static_cast<int>(items.size());
    for (int k = 0; k < n - from; ++k) {
      const int j = forward ? from + k : n - 1 - k;
      if (j >= static_cast<int>(items.size())) continue;
      TChartSeries* t = items[j];
      if (SameZ(t, s) && i < t->Count()) t->DrawValue(i);
    }
  };
  if (s.DrawValuesForward()) {
    for (int i = first; i <= last; ++i) drawIndex(i);
  } else {
    for (int i = last; i >= first; --i) drawIndex(i);
  }
  clip.End();
  for (int j = from; j < static_cast<int>(items.size()); ++j) {
    TChartSeries* t = items[j];
    if (!SameZ(t, s) || t->FirstVisible == -1) continue;
    DrawSeriesMarks(chart, *t);
    t->DoAfterDrawValues();
  }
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
  for (size_t i = 0; i < SeriesList().Items().size(); ++i) {
    TChartSeries* s = SeriesList().Items()[i];
    if (s->GetActive()) s->DoBeforeDrawChart();
  }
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
  const auto& items = SeriesList().Items();
  const size_t n = items.size();
  auto at = [&](size_t k) -> TChartSeries* {
    // By index and checked each time: an event may change the list.
    const size_t j = backwards ? n - 1 - k : k;
    return j < items.size() ? items[j] : nullptr;
  };
  // Marks answer the mouse where this pass draws them, and nowhere else.
  for (TChartSeries* s : items) s->Marks()->Positions().ClearAutomatic();
  // In 2D the marks of a stack wait for its last bars, as a 3D Z order's marks do.
  std::vector<TChartSeries*> held;
  for (size_t k = 0; k < n; ++k) {
    TChartSeries* s = at(k);
    if (!s || !s->GetActive()) continue;
    if (GetView3D() && s->MoreSameZOrder()) {
      if (s->FirstInZOrder()) DrawZOrderGroup(*this, *s);
      continue;
    }
    bool stackGoesOn = false;
    for (size_t later = k + 1; !GetView3D() && !stackGoesOn && later < n; ++later) {
      const TChartSeries* t = at(later);
      stackGoesOn = t && t->GetActive() && s->SharesStackWith(t);
    }
    DrawOneSeries(*this, *s, held);
    if (!stackGoesOn) DrawHeldMarks(*this, held, s);
  }
  DrawHeldMarks(*this, held, nullptr);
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
  for (TChartSeries* s : SeriesList().Items())
    if (s->GetActive()) widest = std::max(widest, s->MaxMarkWidth());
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
