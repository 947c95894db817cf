// The chart and the mouse: which part lies under a point, the click events, drag zoom with its
// undo, panning and wheel scrolling.
#include <algorithm>
#include <cmath>
#include <utility>

#include "chart/canvas/geometry.h"
#include "chart/component/chart.h"
#include "chart/component/legend.h"
#include "chart/component/titles.h"
#include "chart/engine/axis.h"
#include "chart/engine/series.h"
#include "chart/engine/series_marks.h"

namespace chart {

// Sets how far each step of an animated zoom goes: DoZoom moves every axis end
// 1/AnimatedZoomFactor of the way still left to its target. For example, with 3.0, a minimum of 0
// and a target of 90 becomes 30, then 50, and the final call sets exactly 90.
double AnimatedZoomFactor = 3.0;
// Together with ScrollMouseButton, this names the keys that must all be held for a press to start
// panning. An empty set always matches.
platform::TShiftState PlotScrollKeyShift;

namespace {

// Checks that every key in keys is held; extra keys in shift do not matter. For example,
// Ctrl+Shift held against Ctrl alone gives true.
bool HoldsAll(platform::TShiftState shift, platform::TShiftState keys) {
  return (shift.Bits() & keys.Bits()) == keys.Bits();
}

// Zoom, pan and wheel move only the axes an active series draws on: an axis holding none maps
// every pixel to the same value, and fixing it there would hide a series that comes to it later.
bool InUse(const TCustomChart& chart, const TChartAxis* axis) {
  // Inactive series, and series drawn without axes (UseAxis false), do not count.
  for (const TChartSeries* s : chart.SeriesList().Items())
    if (s->GetActive() && s->UseAxis() && s->AssociatedToAxis(axis)) return true;
  return false;
}

}  // namespace

// ---- Clicked parts ---------------------------------------------------------------------------

void TCustomChart::CalcClickedPart(TPoint point, TChartClickedPart& part) {
  RestoreWindowLayout();
  // needEvents is false here, so every active series is hit-tested, whether or not it or the chart
  // has a click handler.
  part = CalcNeedClickedPart(point, false);
}

TChartClickedPart TCustomChart::CalcNeedClickedPart(TPoint p, bool needEvents) {
  // Parts are tested in this order, and the first hit wins: a custom-positioned legend, the series
  // from last to first (points, then marks), the axes, a normally placed legend, the four titles,
  // and the chart rectangle.
  TChartClickedPart r;
  TChartLegend* legend = legend_.get();
  // Only a visible legend whose custom-position flag matches is tested. So a legend is tested
  // once, either before the series or after the axes.
  auto legendClicked = [&](bool customPosition) {
    if (!legend->GetVisible() || legend->GetCustomPosition() != customPosition) return false;
    r.PointIndex = legend->Clicked(p.X, p.Y);
    if (r.PointIndex == -1) return false;
    r.Part = cpLegend;
    return true;
  };
  if (legendClicked(true)) return r;

  // By index from the end: a series' hit test is virtual and may change the list.
  for (int i = SeriesCount() - 1; i >= 0; --i) {
    // A hit test on a later series may have shrunk the list, which can leave i past its end.
    if (i >= SeriesCount()) continue;
    TChartSeries* s = GetSeries(i);
    if (!s->GetActive()) continue;
    // When events are needed, a series with nothing to raise is skipped, so the press falls
    // through to the parts beneath it.
    if (needEvents && !s->RaiseClicked() && !OnClickSeries) continue;
    r.PointIndex = s->Clicked(p.X, p.Y);
    // The hit test's events (a pointer's click, a bar's style) may have freed the series.
    if (!SeriesList().Contains(s)) {
      r.PointIndex = -1;
      continue;
    }
    if (r.PointIndex != -1) {
      r.Part = cpSeries;
    } else if (s->Marks()->GetVisible()) {
      r.PointIndex = s->Marks()->Clicked(p.X, p.Y);
      if (r.PointIndex != -1) r.Part = cpSeriesMarks;
    }
    if (r.Part != cpNone) {
      r.ASeries = s;
      return r;
    }
  }
  r.PointIndex = -1;

  for (TChartAxis* axis : AxesList()) {
    if (axis->Clicked(p.X, p.Y)) {
      r.Part = cpAxis;
      r.AAxis = axis;
      return r;
    }
  }

  if (legendClicked(false)) return r;
  r.PointIndex = -1;

  const std::pair<TChartTitle*, TChartClickedPartStyle> titles[] = {{title_.get(), cpTitle},
                                                                    {subTitle_.get(), cpSubTitle},
                                                                    {foot_.get(), cpFoot},
                                                                    {subFoot_.get(), cpSubFoot}};
  for (const auto& [t, style] : titles) {
    if (t->Clicked(p.X, p.Y)) {
      r.Part = style;
      return r;
    }
  }

  // The chart rectangle counts only while at least one series is active; otherwise the part stays
  // cpNone.
  if (PointInRect(ChartRect, p) && CountActiveSeries() > 0) r.Part = cpChartRect;
  return r;
}

// ---- Mouse events ----------------------------------------------------------------------------

bool TCustomChart::ToolsMouseEvent(TChartMouseEvent event, platform::TMouseButton button,
                                   platform::TShiftState shift, int x, int y) {
  // By index: a tool may remove itself while it runs.
  for (int i = 0; i < Tools().Count(); ++i) {
    TPlotCustomTool* tool = Tools().Get(i);
    if (!tool || !tool->GetActive()) continue;
    tool->ChartMouseEvent(event, button, shift, x, y);
    // A tool that sets CancelMouse stops the tools after it and tells the caller the event is
    // taken.
    if (CancelMouse) return true;
  }
  return false;
}

void TCustomChart::MouseDown(platform::TMouseButton button, platform::TShiftState shift, int x,
                             int y) {
  TCustomAxisPanel::MouseDown(button, shift, x, y);
  // A press that the base class cancelled, or that comes while a zoom or pan is running, does
  // nothing more.
  if (CancelMouse || GetZoom()->Active || Panning()->Active) return;
  CancelMouse = false;
  if (!ToolsMouseEvent(cmeDown, button, shift, x, y)) {
    bool handled = false;
    // A click event marks the click handled unless its handler clears CancelMouse.
    auto raise = [&](const auto& call) {
      CancelMouse = true;
      call();
      handled = CancelMouse;
    };
    bool mayStart = false;
    const TChartClickedPart part = CalcNeedClickedPart(TPoint{x, y}, true);
    switch (part.Part) {
      case cpLegend:
        // The legend's own handling decides whether the press is handled; OnClickLegend can then
        // change that through raise. A legend press never starts a zoom or pan.
        handled = legend_->DoMouseDown(part.PointIndex);
        if (OnClickLegend) raise([&] { OnClickLegend(this, button, shift, x, y); });
        break;
      case cpAxis:
        if (OnClickAxis) raise([&] { OnClickAxis(this, part.AAxis, button, shift, x, y); });
        mayStart = true;
        break;
      case cpSeries: {
        // CancelMouse is cleared first so that only the series' own handler, by setting it, can
        // mark the press handled.
        CancelMouse = false;
        TChartSeries* s = part.ASeries;
        // A double click raises OnDblClick instead of OnClick.
        const TSeriesClick& own = shift.Contains(platform::ssDouble) ? s->OnDblClick : s->OnClick;
        if (own) own(s, part.PointIndex, button, shift, x, y);
        handled = CancelMouse;
        // The handler may have freed the series: then nothing more is told of it.
        if (!SeriesList().Contains(s)) break;
        if (OnClickSeries)
          raise([&] { OnClickSeries(this, s, part.PointIndex, button, shift, x, y); });
        mayStart = true;
        break;
      }
      case cpTitle:
      case cpSubTitle:
      case cpFoot:
      case cpSubFoot: {
        TChartTitle* t = part.Part == cpTitle      ? title_.get()
                         : part.Part == cpSubTitle ? subTitle_.get()
                         : part.Part == cpFoot     ? foot_.get()
                                                   : subFoot_.get();
        if (OnClickTitle) raise([&] { OnClickTitle(this, t, button, shift, x, y); });
        mayStart = true;
        break;
      }
      case cpChartRect:
        if (OnClickBackground) raise([&] { OnClickBackground(this, button, shift, x, y); });
        mayStart = true;
        break;
      case cpNone:
      case cpSeriesMarks:
        break;
    }
    // A zoom or pan starts only from an axis, series, title or chart-rectangle press that no
    // handler kept.
    if (mayStart && !handled) StartZoomOrPanning(button, shift, x, y);
    // A press on the chart rectangle has already been the background's.
    if (!handled && part.Part != cpChartRect && OnClickBackground)
      raise([&] { OnClickBackground(this, button, shift, x, y); });
  }
  // Cleared so that the next event starts unblocked.
  CancelMouse = false;
}

void TCustomChart::StartZoomOrPanning(platform::TMouseButton button, platform::TShiftState shift,
                                      int x, int y) {
  // With no active series on axes, neither zoom nor panning starts.
  if (!ActiveSeriesUseAxis()) return;
  bool started = false;
  TPlotZoom& zoom = *GetZoom();
  if (zoom.Allow && button == zoom.MouseButton && HoldsAll(shift, zoom.KeyShift)) {
    // A vertical zoom spans the chart's whole width, from Left here to Right below, and a
    // horizontal one its whole height, so only the other extent follows the mouse.
    if (zoom.Direction == tzdVertical) x = ChartRect.Left;
    if (zoom.Direction == tzdHorizontal) y = ChartRect.Top;
    zoom.Activate(x, y);
    if (zoom.Direction == tzdVertical) zoom.X1 = ChartRect.Right;
    if (zoom.Direction == tzdHorizontal) zoom.Y1 = ChartRect.Bottom;
    DrawZoomRectangle();
    started = true;
  }
  // One press can start both a zoom and a pan when its button and keys match both.
  if (GetAllowPanning() != pmNone && button == ScrollMouseButton &&
      HoldsAll(shift, PlotScrollKeyShift)) {
    Panning()->Activate(x, y);
    started = true;
  }
  if (started) SetCursor(SavedCursor);
}

void TCustomChart::MouseMove(platform::TShiftState shift, int x, int y) {
  TCustomAxisPanel::MouseMove(shift, x, y);
  // A move carries no button, so tools are told mbLeft.
  ToolsMouseEvent(cmeMove, platform::mbLeft, shift, x, y);
  if (CancelMouse) return;
  TPlotZoom& zoom = *GetZoom();
  if (zoom.Active) {
    if (zoom.Direction == tzdVertical) x = ChartRect.Right;
    if (zoom.Direction == tzdHorizontal) y = ChartRect.Bottom;
    // The rectangle is redrawn only when its corner changed: once at the old corner before the
    // corner moves, and once at the new corner after.
    if (x != zoom.X1 || y != zoom.Y1) {
      DrawZoomRectangle();
      zoom.X1 = x;
      zoom.Y1 = y;
      DrawZoomRectangle();
    }
  } else if (Panning()->Active) {
    // Leaving the chart rectangle ends the pan.
    if (!PointInRect(ChartRect, x, y))
      Panning()->Active = false;
    else if (x != Panning()->X1 || y != Panning()->Y1)
      PanTo(x, y);
  } else if (!CheckMouseSeries(x, y)) {
    SetCursor(SavedCursor);
  }
}

void TCustomChart::PanTo(int x, int y) {
  TZoomPanning& pan = *Panning();
  // The first pan saves the scales that UndoZoom gives back.
  if (ScalesFree) {
    SaveScales(SavedScales);
    ScalesFree = false;
  }
  auto scroll = [this](bool horizontal, int p0, int p1) {
    for (TChartAxis* axis : AxesList()) {
      if (axis->IsDepthAxis() || axis->Horizontal() != horizontal || !InUse(*this, axis)) continue;
      // On a linear axis both ends shift by v0 - v1. For example, range 0..100 with v0 = 40 and v1
      // = 60 becomes -20..80, and 40 now stands under the mouse.
      const double v0 = axis->CalcPosPoint(p0), v1 = axis->CalcPosPoint(p1);
      double aMin = axis->GetMinimum() + (v0 - v1);
      double aMax = axis->GetMaximum() + (v0 - v1);
      if (axis->GetLogarithmic()) {
        // Both ends by one factor: the value grabbed stays under the mouse, and the range
        // keeps its sign.
        const double f = v0 / v1;
        // An axis whose factor is not positive and finite, for example because a value at or below
        // 0 was grabbed, stays as it is.
        if (!(f > 0) || !std::isfinite(f)) continue;
        aMin = axis->GetMinimum() * f;
        aMax = axis->GetMaximum() * f;
      }
      bool allow = true;
      // The handler may change the new range or veto it; a range that is not finite is never set.
      if (OnAllowScroll) OnAllowScroll(axis, aMin, aMax, allow);
      if (allow && std::isfinite(aMin) && std::isfinite(aMax)) axis->SetMinMax(aMin, aMax);
    }
  };
  const TPanningMode mode = GetAllowPanning();
  bool scrolled = false;
  // Only the directions the panning mode allows, and that the mouse actually moved in, are
  // scrolled.
  if ((mode == pmHorizontal || mode == pmBoth) && x != pan.X1) {
    scroll(true, pan.X1, x);
    scrolled = true;
  }
  if ((mode == pmVertical || mode == pmBoth) && y != pan.Y1) {
    scroll(false, pan.Y1, y);
    scrolled = true;
  }
  // The last point is updated even when nothing scrolled, so the next move is measured from here.
  pan.X1 = x;
  pan.Y1 = y;
  if (scrolled) {
    if (OnScroll) OnScroll(this);
    Invalidate();
  }
}

void TCustomChart::MouseUp(platform::TMouseButton button, platform::TShiftState shift, int x,
                           int y) {
  CancelMouse = false;
  TCustomAxisPanel::MouseUp(button, shift, x, y);
  TPlotZoom& zoom = *GetZoom();
  if (zoom.Active && button == zoom.MouseButton) {
    zoom.Active = false;
    DrawZoomRectangle();
    // Once the last rectangle has been drawn, the pen goes back to copy mode.
    if (TCanvas3D* canvas = GetCanvas3D(); canvas && canvas->Pen)
      canvas->Pen->SetMode(platform::pmCopy);
    // For a vertical zoom X1 keeps the Right edge set while moving, and for a horizontal one Y1
    // keeps the Bottom edge.
    if (zoom.Direction != tzdVertical) zoom.X1 = x;
    if (zoom.Direction != tzdHorizontal) zoom.Y1 = y;
    // The subtraction is done in long long so that far-apart pixels cannot overflow. With
    // MinimumPixels 16, a drag of exactly 16 pixels does not count.
    const bool wide = std::abs(static_cast<long long>(zoom.X1) - zoom.X0) > zoom.MinimumPixels;
    const bool tall = std::abs(static_cast<long long>(zoom.Y1) - zoom.Y0) > zoom.MinimumPixels;
    const bool counts = zoom.Direction == tzdHorizontal ? wide
                        : zoom.Direction == tzdVertical ? tall
                                                        : wide && tall;
    if (counts) {
      // Forward means dragged rightwards, or downwards for a vertical zoom. A backward drag undoes
      // the zoom unless UpLeftZooms is set.
      const bool forward = zoom.Direction == tzdVertical ? zoom.Y1 > zoom.Y0 : zoom.X1 > zoom.X0;
      if (zoom.UpLeftZooms || forward)
        CalcZoomPoints();
      else
        UndoZoom();
      Invalidate();
    }
  }
  // Any button release ends panning.
  Panning()->Active = false;
  ToolsMouseEvent(cmeUp, button, shift, x, y);
}

// ---- Zoom ------------------------------------------------------------------------------------

void TCustomChart::CalcZoomPoints() {
  TPlotZoom& zoom = *GetZoom();
  zoom.Check();
  auto across = [&](TChartAxis* a, double& lo, double& hi) {
    lo = a->CalcPosPoint(zoom.X0);
    hi = a->CalcPosPoint(zoom.X1);
  };
  // Vertical axes take Y1 for their low end and Y0 for their high end, the reverse of the
  // horizontal ones, since pixel y grows downwards.
  auto down = [&](TChartAxis* a, double& lo, double& hi) {
    lo = a->CalcPosPoint(zoom.Y1);
    hi = a->CalcPosPoint(zoom.Y0);
  };
  double t0, t1, b0, b1, l0, l1, r0, r1;
  across(TopAxis(), t0, t1);
  across(BottomAxis(), b0, b1);
  down(LeftAxis(), l0, l1);
  down(RightAxis(), r0, r1);
  DoZoom(t0, t1, b0, b1, l0, l1, r0, r1);
}

void TCustomChart::DoZoom(double topMin, double topMax, double bottomMin, double bottomMax,
                          double leftMin, double leftMax, double rightMin, double rightMax) {
  if (ScalesFree) {
    SaveScales(SavedScales);
    ScalesFree = false;
  }
  struct Target {
    TChartAxis* axis;
    double min, max;
  };
  const Target targets[] = {{LeftAxis(), leftMin, leftMax},
                            {RightAxis(), rightMin, rightMax},
                            {TopAxis(), topMin, topMax},
                            {BottomAxis(), bottomMin, bottomMax}};
  // A target that is no number (a broken handler or mapping) leaves its axis alone.
  auto usable = [this](const Target& t) {
    return std::isfinite(t.min) && std::isfinite(t.max) && InUse(*this, t.axis);
  };
  TPlotZoom& zoom = *GetZoom();
  // An animated zoom repaints AnimatedSteps - 1 intermediate views, each closer to the target.
  if (zoom.Animated) {
    for (int step = 1; step < zoom.AnimatedSteps; ++step) {
      for (const Target& t : targets) {
        if (!usable(t)) continue;
        const double mn = t.axis->GetMinimum(), mx = t.axis->GetMaximum();
        t.axis->SetMinMax(mn + (t.min - mn) / AnimatedZoomFactor,
                          mx - (mx - t.max) / AnimatedZoomFactor);
      }
      Repaint();
    }
  }
  // The last pass sets the exact targets, so the animation's rounding never remains.
  for (const Target& t : targets)
    if (usable(t)) t.axis->SetMinMax(t.min, t.max);
  // The chart is marked zoomed and OnZoom is raised even when no axis was usable.
  SetZoomed(true);
  if (OnZoom) OnZoom(this);
}

// The rectangle's corners become the zoom corners and go through the same path as a mouse drag.
void TCustomChart::ZoomRect(const TRect& rect) {
  TPlotZoom& zoom = *GetZoom();
  zoom.X0 = rect.Left;
  zoom.Y0 = rect.Top;
  zoom.X1 = rect.Right;
  zoom.Y1 = rect.Bottom;
  CalcZoomPoints();
}

void TCustomChart::ZoomPercent(double percent) {
  const TPlotZoomDirection dir = GetZoom()->Direction;
  // The percent is a zoom factor: the view becomes 100 / percent of itself about its centre.
  // A percent that is no finite positive factor keeps the view.
  const double keep = percent > 0 && std::isfinite(percent) ? 100 / percent : 1;
  double range[4][2];
  TChartAxis* axes[4] = {LeftAxis(), RightAxis(), TopAxis(), BottomAxis()};
  for (int i = 0; i < 4; ++i) {
    TChartAxis* a = axes[i];
    const bool horizontal = a->Horizontal();
    // A and B are the values at the axis's low and high pixel ends: left to right when horizontal,
    // bottom to top when vertical. For example, percent 200 gives keep 0.5; then A = 0 and B = 100
    // give K = 25 and a range of 25..75.
    const double A = a->CalcPosPoint(horizontal ? a->IStartPos() : a->IEndPos());
    const double B = a->CalcPosPoint(horizontal ? a->IEndPos() : a->IStartPos());
    const bool covered = horizontal ? dir != tzdVertical : dir != tzdHorizontal;
    const bool logarithmic = a->GetLogarithmic();
    // An axis the direction does not cover, or a logarithmic one, gets K = 0 and keeps its range
    // here; logarithmic ranges are replaced below.
    const double K = covered && !logarithmic ? (B - A) * 0.5 * (1 - keep) : 0;
    range[i][0] = A + K;
    range[i][1] = B - K;
    const double lo = a->LogMinimum(), hi = a->LogMaximum();
    if (covered && logarithmic && hi > lo) {
      // In factors, as the wheel and the pan move it: 100 / percent of the decades shown, about
      // their geometric centre, so the range never reaches 0 (without decades, it stays).
      const double centre = (lo + hi) * 0.5, half = (hi - lo) * 0.5 * keep;
      const double low = std::exp(centre - half), high = std::exp(centre + half);
      if (low > 0 && std::isfinite(high)) range[i][0] = low, range[i][1] = high;
    }
  }
  // The ranges were filled as left, right, top, bottom and are passed here in DoZoom's order: top,
  // bottom, left, right.
  DoZoom(range[2][0], range[2][1], range[3][0], range[3][1], range[0][0], range[0][1], range[1][0],
         range[1][1]);
  Repaint();
}

void TCustomChart::UndoZoom() {
  // Scales are restored only when a zoom, pan or wheel step saved them.
  if (!ScalesFree) {
    RestoreScales(SavedScales);
    ScalesFree = true;
  }
  TCustomAxisPanel::UndoZoom();
}

void TCustomChart::SaveScales(TAllAxisSavedScales& scales) const {
  scales.clear();
  for (const TChartAxis* axis : AxesList()) {
    // Depth axes are neither saved nor restored.
    if (axis->IsDepthAxis()) continue;
    // Each axis is kept under its Serial, so the restore finds it by identity rather than by its
    // place in the list.
    scales.push_back({axis->Serial(), axis->GetAutomatic(), axis->GetAutomaticMinimum(),
                      axis->GetAutomaticMaximum(), axis->GetMinimum(), axis->GetMaximum()});
  }
}

void TCustomChart::RestoreScales(TAllAxisSavedScales& scales) {
  for (TChartAxis* axis : AxesList()) {
    if (axis->IsDepthAxis()) continue;
    const auto it = std::find_if(scales.begin(), scales.end(), [axis](const TAxisSavedScales& s) {
      return s.Axis == axis->Serial();
    });
    // An axis added after the save has no entry and keeps its current scale.
    if (it == scales.end()) continue;
    axis->SetAutomatic(it->Auto);
    axis->SetAutomaticMinimum(it->AutoMin);
    axis->SetAutomaticMaximum(it->AutoMax);
    axis->InternalSetMinimum(it->Min);
    axis->InternalSetMaximum(it->Max);
  }
  // Cleared so that the next save starts afresh.
  scales.clear();
}

// ---- Wheel -----------------------------------------------------------------------------------

bool TCustomChart::DoMouseWheelDown(platform::TShiftState shift, TPoint mousePos) {
  const bool result = TCustomAxisPanel::DoMouseWheelDown(shift, mousePos);
  // The base class runs first and its result is returned whatever happens here. Scrolling needs
  // both the global and the chart's wheel flag; wheel down passes up = true.
  if (PlotUseMouseWheel && UseMouseWheel) ScrollVerticalAxes(true);
  return result;
}

bool TCustomChart::DoMouseWheelUp(platform::TShiftState shift, TPoint mousePos) {
  const bool result = TCustomAxisPanel::DoMouseWheelUp(shift, mousePos);
  if (PlotUseMouseWheel && UseMouseWheel) ScrollVerticalAxes(false);
  return result;
}

void TCustomChart::ScrollVerticalAxes(bool up) {
  // As a drag does, the first step saves the scales that UndoZoom gives back.
  if (ScalesFree) {
    SaveScales(SavedScales);
    ScalesFree = false;
  }
  for (TChartAxis* axis : AxesList()) {
    if (axis->IsDepthAxis() || axis->Horizontal() || !InUse(*this, axis)) continue;
    const double mn = axis->GetMinimum(), mx = axis->GetMaximum();
    if (axis->GetLogarithmic()) {
      // 3 % of the decades shown, both ends by one factor: the range never reaches 0.
      const double f = std::pow(mx / mn, 0.03);
      if (mn > 0 && f > 0 && std::isfinite(f))
        axis->SetMinMax(up ? mn * f : mn / f, up ? mx * f : mx / f);
      continue;
    }
    // A linear axis moves by 3 % of its range: 0..200 scrolls by 6.
    const double offset = (mx - mn) * 0.03;
    axis->Scroll(up ? offset : -offset, false);
  }
}

}  // namespace chart
