// Line, area and point series drawing: the shadow and outline passes, segments as lines, stairs,
// 3D ribbons and bands, the area under each segment, and the pointers over them.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>

#include "chart/canvas/blend.h"
#include "chart/canvas/canvas3d.h"
#include "chart/canvas/geometry.h"
#include "chart/engine/axis.h"
#include "chart/engine/axis_panel.h"
#include "chart/series/line_series.h"

namespace chart {

namespace {

// Sums worked in long long are narrowed back to int pixel values through this alias.
constexpr auto Sat = platform::SaturatedInt;

// Returns the chart's 3D canvas only when the chart, the canvas, its pen and its brush all exist.
// A caller that tests the result for null can then return before drawing with any of them missing.
TCanvas3D* CanvasOf(const TCustomAxisPanel* chart) {
  TCanvas3D* canvas = chart ? chart->GetCanvas3D() : nullptr;
  return canvas && canvas->Pen && canvas->Brush ? canvas : nullptr;
}

// An axis moved by delta pixels for a scope.
class AxisShift {
 public:
  // Saves the axis pixel span, then moves its start, end and centre by delta. The add is done in
  // long double before PlotClampPixel, so a large delta cannot overflow int; a span of 10, 200,
  // 105 with delta 3 becomes 13, 203, 108. A null axis leaves nothing to shift or restore.
  AxisShift(TChartAxis* axis, int delta) : axis_(axis) {
    if (!axis_) return;
    saved_ = axis_->PixelSpan();
    auto move = [delta](int v) { return PlotClampPixel(static_cast<long double>(v) + delta); };
    axis_->SetPixelSpan({move(saved_.Start), move(saved_.End), move(saved_.Center)});
  }
  // The saved span is put back when the scope ends by any path, so later passes see the axis
  // unshifted.
  ~AxisShift() {
    if (axis_) axis_->SetPixelSpan(saved_);
  }
  // Copying is removed so the span is restored exactly once.
  AxisShift(const AxisShift&) = delete;
  AxisShift& operator=(const AxisShift&) = delete;

 private:
  TChartAxis* axis_;
  TChartAxis::TPixelSpan saved_{};
};

// A value for a scope.
template <class T>
class Keep {
 public:
  // std::exchange stores the old value and writes the new one in one step, and the destructor
  // writes the old value back. The referenced variable must therefore outlive this object.
  Keep(T& variable, T value) : variable_(variable), saved_(std::exchange(variable, value)) {}
  ~Keep() { variable_ = saved_; }
  Keep(const Keep&) = delete;
  Keep& operator=(const Keep&) = delete;

 private:
  T& variable_;
  T saved_;
};

// Along the position axis from (a0, b0) to (a1, b1): b at the edge pixel.
int AtEdge(int edge, int a0, int b0, int a1, int b1) {
  // Equal ends along the position axis would divide by zero, so the start value is returned.
  if (a1 == a0) return b0;
  // t is how far the edge lies from a0 towards a1. For edge 0, a0 -10, b0 100, a1 10 and b1 200, t
  // is 0.5 and the result is 150. An edge outside the pair gives t outside 0..1, and
  // PlotClampPixel clamps the result.
  const long double t = (static_cast<long double>(edge) - a0) / (static_cast<long double>(a1) - a0);
  return PlotClampPixel(b0 + t * (static_cast<long double>(b1) - b0));
}

}  // namespace

// ---- Passes ------------------------------------------------------------------------------------

void TCustomSeries::DrawAllValues() {
  // Up to three passes run in order, each painting over the one before: a shadow when either
  // shadow size is non-zero, an outline when it is visible, then the plain series, so the line
  // ends on top. In the shadow pass both axes are shifted by the shadow sizes, drawn colours
  // become the shadow colour and pointers are hidden. The guards undo all of this, in reverse
  // order, when the block ends.
  if (shadow_->GetHorizSize() != 0 || shadow_->GetVertSize() != 0) {
    AxisShift h(GetHorizAxisObj(), shadow_->GetHorizSize());
    AxisShift v(GetVertAxisObj(), shadow_->GetVertSize());
    Keep<TColor> color(passColor_, shadow_->GetColor());
    Keep<bool> pointers(hidePointers_, true);
    TCustomLineSeries::DrawAllValues();
  }
  if (outLine_->GetVisible()) {
    // The line pen is changed for this pass only: no repaint for it.
    TChartPen* pen = GetPen();
    // A full copy of the line pen, put back when the block ends.
    TChartPen saved;
    saved.Assign(*pen);
    Keep<std::function<void()>> quiet(pen->OnChange, {});
    // This guard is declared after the Keep that empties OnChange, so it is destroyed first. The
    // pen is therefore restored while its change handler is still empty, and only then is the
    // handler put back.
    struct PutBack {
      TChartPen* pen;
      const TChartPen& saved;
      ~PutBack() { pen->Assign(saved); }
    } putBack{pen, saved};
    // The outline is drawn under the line and wider than it: twice the line width, plus the
    // outline width, plus one, worked in long long. A line of width 2 with an outline of width 1
    // gives 6, and a negative sum is raised to 0 before clamping.
    const long long width = 2LL * pen->GetWidth() + outLine_->GetWidth() + 1;
    // Assign copies the outline's settings first; the width is set after it so the widened value
    // is the one kept.
    pen->Assign(*outLine_);
    pen->SetWidth(PlotClampPixel(static_cast<long double>(std::max(0LL, width))));
    Keep<TColor> color(passColor_, outLine_->GetColor());
    TCustomLineSeries::DrawAllValues();
  }
  TCustomLineSeries::DrawAllValues();
}

// During a shadow or outline pass, passColor_ replaces the series colour; clNone marks the plain
// pass.
TColor TCustomSeries::PassSeriesColor() const {
  return passColor_ != platform::clNone ? passColor_ : GetSeriesColor();
}

// In a pass the area takes the pass colour it is given. Otherwise the set area colour wins, unless
// it is clDefault or each point has its own colour.
TColor TCustomSeries::AreaColorOf(TColor pointColor) const {
  if (passColor_ != platform::clNone || areaColor_ == platform::clDefault || GetColorEachPoint())
    return pointColor;
  return areaColor_;
}

// ---- One point ---------------------------------------------------------------------------------

void TCustomSeries::DrawValue(int valueIndex) {
  // PrevX, PrevY, PrevBottom, PrevColor and prevIndex_ carry the last drawn point between calls.
  // Each call draws the segment from that point to this one, then records this point in its place.
  // A run restarts when prevIndex_ is not the neighbour expected in the drawing direction.
  TCustomAxisPanel* chart = GetParentChart();
  TCanvas3D* canvas = CanvasOf(chart);
  if (!canvas || valueIndex < 0 || valueIndex >= Count()) return;
  // The pass colour replaces a point's colour, but a null point keeps clNone so it stays a gap in
  // the shadow and outline passes too.
  auto colorOf = [this](int i) {
    const TColor c = GetValueColor(i);
    return passColor_ != platform::clNone && c != platform::clNone ? passColor_ : c;
  };
  const int pointX = CalcXPos(valueIndex);
  const int pointY = CalcYPos(valueIndex);
  int x = pointX, y = pointY;
  const TColor color = colorOf(valueIndex);
  canvas->Pen->SetColor(platform::clBlack);
  if (color != platform::clNone) canvas->Brush->SetColor(color);
  // CurrentBottom is this point's origin pixel, the lower border of the area under the segment.
  CurrentBottom = GetOriginPos(valueIndex);
  const bool forward = DrawValuesForward();
  // Drawn backwards, the point past the far edge opens the run instead of ending it.
  if (LastBeyondEdge && valueIndex == LastVisible && valueIndex > 0)
    EndAtEdge(valueIndex - 1, x, y, CurrentBottom, false, forward);
  // The last point drawn is LastVisible forwards and FirstVisible backwards.
  const bool isLast = valueIndex == (forward ? LastVisible : FirstVisible);
  // The index that must have been drawn just before this one for the run to continue; any other
  // prevIndex_ means a gap or a new pass.
  const int before = forward ? valueIndex - 1 : valueIndex + 1;
  // When a run starts, the previous state is seeded from this point. PrevColor clNone makes
  // DrawSegment join nothing to it until the next point.
  if (valueIndex == FirstDisplayedIndex() || prevIndex_ != before) {
    PrevX = x;
    PrevY = y;
    PrevBottom = CurrentBottom;
    PrevColor = platform::clNone;
    if (dark3D_) {
      const int w = chart->Width3D();
      // SlopeLimit is the 3D depth offset's height over its width (10 over 20 gives 0.5), or 1.0
      // when the width is 0. DrawLine3D darkens segments steeper than this.
      SlopeLimit = w == 0 ? 1.0 : std::fabs(static_cast<double>(chart->Height3D()) / w);
    }
    if (valueIndex == FirstVisible && valueIndex > 0) {
      // The segment coming in from the point before the visible range.
      const int p = valueIndex - 1;
      PrevColor = colorOf(p);
      // An area starts from the real previous point, while a line is cut where it crosses the near
      // edge of the chart rectangle.
      if (drawArea_) {
        PrevX = CalcXPos(p);
        PrevY = CalcYPos(p);
        PrevBottom = GetOriginPos(p);
      } else {
        StartAtEdge(p, pointX, pointY);
      }
      prevIndex_ = p;
      // The incoming segment is drawn without pointers. This point's pointer comes with the next
      // segment, or below if it is the last.
      if (PrevColor != platform::clNone) DrawSegment(valueIndex, x, y, color, isLast, false);
    }
    // A run whose first point is also its last gets its pointer here, since no segment will draw
    // it.
    if (isLast && color != platform::clNone) DrawPointer(x, y, color, valueIndex);
    // A pointer-style event may have freed the series.
    if (Gone(chart, this)) return;
    // With full rotation, the start of an area run gets a side face from the point down to its
    // origin, across the depth from StartZ to EndZ.
    if (chart->GetView3D() && drawArea_ && canvas->GetSupportsFullRotation()) {
      if (YIsValue())
        canvas->RectangleZ(x, y, CurrentBottom, StartZ, EndZ);
      else
        canvas->RectangleY(x, y, CurrentBottom, StartZ, EndZ);
    }
  } else if (!forward && valueIndex == FirstVisible && valueIndex > 0) {
    // Drawn backwards, the run closes on the near edge, towards the point before the range:
    // the segment to it goes under this point's pointer.
    DrawSegment(valueIndex, x, y, color, false, true);
    CloseAtNearEdge(valueIndex, x, y, color, colorOf(valueIndex - 1));
  } else {
    // A continuing run draws the segment from the previous point, then the pointers over it.
    DrawSegment(valueIndex, x, y, color, isLast, true);
    if (Gone(chart, this)) return;
  }
  // This point becomes the previous one for the next call.
  PrevX = x;
  PrevY = y;
  PrevBottom = CurrentBottom;
  PrevColor = color;
  prevIndex_ = valueIndex;
}

// Moves the previous point onto the near edge of the chart rectangle, along the line to (x, y).
// That edge is the left one, or the right when the horizontal axis is inverted; for a horizontal
// series it is the bottom or top. For prev at -20, 100 and current at 20, 140 with the left edge
// at 0, PrevY becomes 120. Stairs keep the previous level, and PrevBottom takes the previous
// origin unchanged.
void TCustomSeries::StartAtEdge(int prev, int x, int y) {
  TCustomAxisPanel* chart = GetParentChart();
  const TRect& r = chart->ChartRect;
  const int px = CalcXPos(prev);
  const int py = CalcYPos(prev);
  if (YIsValue()) {
    const TChartAxis* axis = GetHorizAxisObj();
    PrevX = axis && axis->GetInverted() ? r.Right : r.Left;
    PrevY = stairs_ ? py : AtEdge(PrevX, px, py, x, y);
  } else {
    const TChartAxis* axis = GetVertAxisObj();
    PrevY = axis && axis->GetInverted() ? r.Top : r.Bottom;
    PrevX = stairs_ ? px : AtEdge(PrevY, py, px, y, x);
  }
  PrevBottom = GetOriginPos(prev);
}

// Closes a run drawn backwards. This point becomes the previous one, and the point before the
// range is moved onto the near edge. The segment to it is drawn in that point's colour with no
// pointers. EndAtEdge overwrites CurrentBottom, so it is saved and put back, and this point's
// pointer comes last, over the segment.
void TCustomSeries::CloseAtNearEdge(int valueIndex, int x, int y, TColor color, TColor outside) {
  const int saved = CurrentBottom;
  PrevX = x;
  PrevY = y;
  PrevBottom = CurrentBottom;
  PrevColor = color;
  prevIndex_ = valueIndex;
  const int p = valueIndex - 1;
  int ex = CalcXPos(p), ey = CalcYPos(p);
  CurrentBottom = GetOriginPos(p);
  EndAtEdge(valueIndex, ex, ey, CurrentBottom, true, true);
  if (outside != platform::clNone) DrawSegment(p, ex, ey, outside, true, false);
  CurrentBottom = saved;
  if (color != platform::clNone) DrawPointer(x, y, color, valueIndex);
}

// Moves the outside end x, y and bottom onto an edge of the chart rectangle, on the line from the
// inner point. nearEdge picks the axis start, and an inverted axis swaps the sides. Lines that are
// not stairs interpolate both value and origin at the edge. Stairs keep the outside value, except
// where the run inside the edge is at the inner level; there they take the inner point's value and
// origin.
void TCustomSeries::EndAtEdge(int inner, int& x, int& y, int& bottom, bool nearEdge,
                              bool outsideLast) {
  const TRect& r = GetParentChart()->ChartRect;
  const int px = CalcXPos(inner);
  const int py = CalcYPos(inner);
  const int pb = GetOriginPos(inner);
  // Stairs run at the first point's level and rise at the last (inverted: rise at the first and
  // run at the last's level): where the run inside the edge is at the inner level, it stays.
  const bool keepLevel = stairs_ && outsideLast != invertedStairs_;
  const auto rightOrTop = [nearEdge](const TChartAxis* axis) {
    // True for the right or top edge: the far edge of a plain axis, or the near edge of an
    // inverted one.
    return (axis && axis->GetInverted()) == nearEdge;
  };
  if (YIsValue()) {
    const int edge = rightOrTop(GetHorizAxisObj()) ? r.Right : r.Left;
    if (keepLevel) {
      y = py;
      bottom = pb;
    } else if (!stairs_) {
      // Value and origin are interpolated separately, so both borders of the area keep their slope
      // up to the edge.
      y = AtEdge(edge, px, py, x, y);
      bottom = AtEdge(edge, px, pb, x, bottom);
    }
    x = edge;
  } else {
    const int edge = rightOrTop(GetVertAxisObj()) ? r.Top : r.Bottom;
    if (keepLevel) {
      x = px;
      bottom = pb;
    } else if (!stairs_) {
      x = AtEdge(edge, py, px, y, x);
      bottom = AtEdge(edge, py, pb, y, bottom);
    }
    y = edge;
  }
}

void TCustomSeries::DrawSegment(int valueIndex, int x, int y, TColor color, bool isLast,
                                bool withPointers) {
  TCustomAxisPanel* chart = GetParentChart();
  if (!CanvasOf(chart)) return;
  const bool moved = x != PrevX || y != PrevY;
  // Nothing joins a null point, in or out.
  if (moved && color != platform::clNone && PrevColor != platform::clNone) {
    const bool is3D = chart->GetView3D();
    // In 3D a ribbon is drawn for joined lines and over areas. In 2D an area draws its own top
    // line, so DrawLine2D serves only lines without an area.
    if (is3D && (JoinPoints || drawArea_)) DrawLine3D(x, y, color, isLast);
    if (drawArea_)
      DrawAreaSegment(valueIndex, x, y, color, isLast);
    else if (!is3D && JoinPoints)
      DrawLine2D(x, y, color);
  }
  // Pointers lie over the lines; a point that did not move still shows its pointer.
  if (!withPointers) return;
  // The previous point's pointer goes after the segment so it lies over it. The current pointer is
  // drawn only for the last point, since otherwise the next call draws it as the previous one. A
  // pointer event may free the series, hence the check between the two.
  if (PrevColor != platform::clNone) DrawPointer(PrevX, PrevY, PrevColor, prevIndex_);
  if (!Gone(chart, this) && isLast && color != platform::clNone)
    DrawPointer(x, y, color, valueIndex);
}

void TCustomSeries::DrawPointer(int x, int y, TColor color, int valueIndex) {
  TCustomAxisPanel* chart = GetParentChart();
  TCanvas3D* canvas = CanvasOf(chart);
  // Shadow and outline passes set hidePointers_, and a point moved onto the far edge shows no
  // pointer.
  if (!canvas || hidePointers_ || !pointer_->GetVisible()) return;
  if (LastBeyondEdge && valueIndex == LastVisible) return;
  PreparePointer(valueIndex);
  pointer_->PrepareCanvas(canvas, color);
  // The style event runs after the canvas is prepared and may free the series, so the series is
  // checked before drawing.
  const TSeriesPointerStyle style =
      OnGetPointerStyle ? OnGetPointerStyle(this, valueIndex) : pointer_->GetStyle();
  if (Gone(chart, this)) return;
  pointer_->Draw(x, y, color, style);
}

// ---- Lines -------------------------------------------------------------------------------------

void TCustomSeries::DrawLine3D(int x, int y, TColor color, bool isLast) {
  TCustomAxisPanel* chart = GetParentChart();
  TCanvas3D* canvas = CanvasOf(chart);
  canvas->AssignVisiblePen(GetPen());
  // With per-line colours or an area, the ribbon takes the point's area colour; otherwise it takes
  // the pass or series colour.
  const TColor fill = colorEachLine_ || drawArea_ ? AreaColorOf(color) : PassSeriesColor();
  TChartBrush* brush = GetBrush();
  const TColor back =
      brush->GetColor() == platform::clDefault ? chart->GetColor() : brush->GetColor();
  // Reapplied after each darkened face to bring back the ribbon's own fill.
  auto applyBrush = [&] { chart->SetBrushCanvas(fill, brush, back); };
  applyBrush();
  // A monochrome canvas fills white: nothing darker.
  const bool canDark = dark3D_ && !canvas->GetMonochrome();
  // Darkens the current brush by DarkColorQuantity for one face only.
  auto darkened = [&](const std::function<void()>& face) {
    if (canDark) canvas->InternalDark(canvas->Brush->GetColor(), DarkColorQuantity);
    face();
    if (canDark) applyBrush();
  };
  const int z0 = StartZ, z1 = EndZ;
  // Stairs draw a flat face along the position axis and an upright face for the step, with one of
  // the two darkened. The order follows stair direction and orientation, as in DrawLine2D, and
  // nothing else is drawn for stairs.
  if (stairs_) {
    const bool vertical = YIsValue();
    auto flat = [&](int left, int level, int right) {
      canvas->RectangleY(left, level, right, z0, z1);
    };
    auto upright = [&](int at, int a, int b) { canvas->RectangleZ(at, a, b, z0, z1); };
    if (vertical && !invertedStairs_) {
      flat(PrevX, PrevY, x);
      darkened([&] { upright(x, y, PrevY); });
    } else if (vertical) {
      darkened([&] { upright(PrevX, PrevY, y); });
      flat(x, y, PrevX);
    } else if (!invertedStairs_) {
      upright(PrevX, PrevY, y);
      darkened([&] { flat(PrevX, y, x); });
    } else {
      darkened([&] { flat(PrevX, PrevY, x); });
      upright(x, y, PrevY);
    }
    return;
  }
  // With lineHeight_ above 0, a line without an area becomes a band whose front is a quad
  // lineHeight_ pixels tall at StartZ. For example, PrevY 50, y 30 and height 5 give corners at
  // 30, 50, 55 and 35, and the last point closes the band with an end face.
  const bool band = lineHeight_ > 0 && !drawArea_;
  if (band) {
    TFourPoints p{TPoint{x, y}, TPoint{PrevX, PrevY},
                  TPoint{PrevX, Sat(static_cast<long long>(PrevY) + lineHeight_)},
                  TPoint{x, Sat(static_cast<long long>(y) + lineHeight_)}};
    canvas->PlaneFour3D(p, z0, z0);
    if (isLast) canvas->RectangleZ(x, y, Sat(static_cast<long long>(y) + lineHeight_), z0, z1);
  }
  // A segment rising steeper than the depth direction shows its underside.
  const bool steep =
      canDark && !canvas->GetSupportsFullRotation() && x != PrevX && SlopeLimit != 0 &&
      (static_cast<double>(PrevY) - y) / (static_cast<double>(x) - PrevX) > SlopeLimit;
  // Screen y grows downward, so PrevY - y over x - PrevX is the rise. Going from 0 to 10 across
  // and 100 to 80 in y gives 2, steeper than a limit of 0.5; a vertical segment is excluded before
  // dividing. A steep band shows its underside at its lower edge, so the plane drops by the band's
  // height.
  const long long drop = steep && band ? lineHeight_ : 0;
  auto plane = [&] {
    canvas->Plane3D(TPoint{x, Sat(y + drop)}, TPoint{PrevX, Sat(PrevY + drop)}, z0, z1);
  };
  if (steep)
    darkened(plane);
  else
    plane();
}

void TCustomSeries::DrawLine2D(int x, int y, TColor color) {
  TCanvas3D* canvas = CanvasOf(GetParentChart());
  // The point's own colour needs both per-point colours and colorEachLine_.
  const TColor lineColor = GetColorEachPoint() && colorEachLine_ ? color : PassSeriesColor();
  canvas->AssignVisiblePenColor(GetPen(), lineColor);
  canvas->Brush->SetStyle(platform::bsClear);
  if (!stairs_) {
    canvas->Line(PrevX, PrevY, x, y);
    return;
  }
  // Runs along the position axis first, rises first when inverted (mirrored when horizontal).
  const bool runFirst = YIsValue() != invertedStairs_;
  // For a vertical series that is not inverted, the path runs (PrevX, PrevY), (x, PrevY), (x, y).
  canvas->MoveTo(PrevX, PrevY);
  if (runFirst)
    canvas->LineTo(x, PrevY);
  else
    canvas->LineTo(PrevX, y);
  canvas->LineTo(x, y);
}

// ---- Areas -------------------------------------------------------------------------------------

void TCustomSeries::DrawAreaSegment(int /*valueIndex*/, int x, int y, TColor color, bool isLast) {
  TCustomAxisPanel* chart = GetParentChart();
  TCanvas3D* canvas = CanvasOf(chart);
  if (!canvas) return;
  // A visible area-lines pen with a set colour is used as it is; otherwise its settings take the
  // point's colour.
  if (areaLinesPen_->GetVisible() && areaLinesPen_->GetColor() != platform::clDefault)
    canvas->AssignVisiblePen(areaLinesPen_.get());
  else
    canvas->AssignVisiblePenColor(areaLinesPen_.get(), color);
  TColor back = areaBrush_->GetColor();
  if (back == platform::clDefault) back = PassSeriesColor();
  const platform::TPicture* image = areaBrush_->ImageIfAny();
  // When a non-empty image's back colour would match the fill, white is used instead so the two
  // differ.
  if (image && image->Graphic() && !image->Graphic()->Empty() && back == color)
    back = platform::clWhite;
  chart->SetBrushCanvas(AreaColorOf(color), areaBrush_.get(), back);
  // In 3D the last segment gets an end face from the point down to CurrentBottom.
  if (chart->GetView3D() && isLast) {
    if (YIsValue())
      canvas->RectangleZ(x, y, CurrentBottom, StartZ, EndZ);
    else
      canvas->RectangleY(x, y, CurrentBottom, StartZ, EndZ);
  }
  if (stairs_)
    DrawAreaStairs(x, y);
  else
    DrawAreaPolygon(x, y);
}

void TCustomSeries::DrawAreaStairs(int x, int y) {
  TCustomAxisPanel* chart = GetParentChart();
  TCanvas3D* canvas = CanvasOf(chart);
  const bool vertical = YIsValue();
  const bool is3D = chart->GetView3D();
  const int z0 = StartZ, z1 = EndZ;
  TRect r;
  // The step rectangle spans the previous and current positions, plus one pixel to include the far
  // side. It runs from the step level down to an origin: the previous point's when not inverted,
  // the current one's when inverted. PrevX 10, x 20, PrevY 40 and PrevBottom 100 give 10, 40, 21,
  // 100.
  if (vertical) {
    const int level = invertedStairs_ ? y : PrevY;
    const int origin = invertedStairs_ ? CurrentBottom : PrevBottom;
    r = TRect{PrevX, level, Sat(x + 1LL), origin};
  } else {
    const int level = invertedStairs_ ? x : PrevX;
    const int origin = invertedStairs_ ? CurrentBottom : PrevBottom;
    r = TRect{origin, PrevY, level, Sat(y + 1LL)};
  }
  std::unique_ptr<TPlotBlend> blend;
  // Blending covers the rectangle's bounds, projected at StartZ in 3D, and ends after the fill.
  if (transparency_ != 0)
    blend =
        canvas->BeginBlending(OrientRectangle(is3D ? canvas->CalcRect3D(r, z0) : r), transparency_);
  TCustomPlotGradient* gradient = GetGradientObject();
  // In 3D the front is filled, plus the back with full rotation. In 2D a gradient is drawn, then
  // the rectangle is outlined with a clear brush if the pen draws.
  if (is3D) {
    canvas->RectangleWithZ(r, z0);
    if (canvas->GetSupportsFullRotation()) canvas->RectangleWithZ(r, z1);
  } else if (gradient && gradient->GetVisible()) {
    gradient->Draw(*canvas, OrientRectangle(r));
    if (canvas->Pen->GetStyle() != platform::psClear) {
      canvas->Brush->SetStyle(platform::bsClear);
      canvas->Rectangle(r);
    }
  } else {
    canvas->Rectangle(r);
  }
  if (blend) canvas->EndBlending(std::move(blend));
  // The series pen traces the step only when it is visible and the area-lines pen is not.
  if (!GetPen()->GetVisible() || areaLinesPen_->GetVisible()) return;
  canvas->AssignVisiblePen(GetPen());
  const bool runFirst = vertical != invertedStairs_;
  const TPoint corner = runFirst ? TPoint{x, PrevY} : TPoint{PrevX, y};
  canvas->LineWithZ(PrevX, PrevY, corner.X, corner.Y, z0);
  canvas->LineWithZ(corner.X, corner.Y, x, y, z0);
}

void TCustomSeries::DrawAreaPolygon(int x, int y) {
  TCustomAxisPanel* chart = GetParentChart();
  TCanvas3D* canvas = CanvasOf(chart);
  const bool vertical = YIsValue();
  const bool is3D = chart->GetView3D();
  const int z0 = StartZ, z1 = EndZ;
  // The quad runs from the previous origin up to the previous point, across to this point, and
  // down to its origin.
  const TFourPoints p = vertical ? TFourPoints{TPoint{PrevX, PrevBottom}, TPoint{PrevX, PrevY},
                                               TPoint{x, y}, TPoint{x, CurrentBottom}}
                                 : TFourPoints{TPoint{PrevBottom, PrevY}, TPoint{PrevX, PrevY},
                                               TPoint{x, y}, TPoint{CurrentBottom, y}};
  const int rotation = chart->GetView3DOptions()->GetRotation();
  // Rotations from 91 to 269 show the back, so the face goes at EndZ; otherwise at StartZ. A
  // rotation of 180 uses EndZ.
  const int z = rotation < 91 || rotation > 269 ? z0 : z1;
  // Edges included: one more to the right and below.
  auto bounds = [](const TFourPoints& q) {
    TRect b{q[0].X, q[0].Y, q[0].X, q[0].Y};
    for (const TPoint& t : q) {
      b.Left = std::min(b.Left, t.X);
      b.Top = std::min(b.Top, t.Y);
      b.Right = std::max(b.Right, t.X);
      b.Bottom = std::max(b.Bottom, t.Y);
    }
    b.Right = Sat(b.Right + 1LL);
    b.Bottom = Sat(b.Bottom + 1LL);
    return b;
  };
  std::unique_ptr<TPlotBlend> blend;
  if (transparency_ != 0) {
    TFourPoints seen = p;
    if (is3D)
      for (TPoint& t : seen) t = canvas->Calculate3DPosition(t, z);
    // The blend bounds come from the quad as drawn, projected at the face's depth in 3D.
    blend = canvas->BeginBlending(bounds(seen), transparency_);
  }
  TCustomPlotGradient* gradient = GetGradientObject();
  const bool withGradient = gradient && gradient->GetVisible();
  if (is3D) {
    auto face = [&](int depth) {
      if (withGradient)
        gradient->Draw(*canvas, p, depth);
      else
        canvas->PlaneWithZ(p, depth);
    };
    face(z);
    if (canvas->GetSupportsFullRotation() && z != z1) face(z1);
  } else if (withGradient) {
    // One gradient over the value range, whatever part of it this segment covers.
    TRect g = bounds(p);
    // The gradient rectangle is stretched to the pixels of the series' lowest and highest values,
    // and the polygon clips it to this segment.
    if (const TChartAxis* axis = ValueAxis()) {
      const int a = axis->CalcPosValue(MainValues()->MaxValue());
      const int b = axis->CalcPosValue(MainValues()->MinValue());
      if (vertical) {
        g.Top = std::min({g.Top, a, b});
        g.Bottom = std::max({g.Bottom, Sat(a + 1LL), Sat(b + 1LL)});
      } else {
        g.Left = std::min({g.Left, a, b});
        g.Right = std::max({g.Right, Sat(a + 1LL), Sat(b + 1LL)});
      }
    }
    canvas->ClipPolygon(p);
    gradient->Draw(*canvas, g);
    canvas->UnClipRectangle();
    // With a drawing pen, only the side at the previous point gets a border line, from the point
    // down to its origin.
    if (canvas->Pen->GetStyle() != platform::psClear) {
      if (vertical)
        canvas->Line(PrevX, PrevY, PrevX, PrevBottom);
      else
        canvas->Line(PrevX, PrevY, PrevBottom, PrevY);
    }
  } else {
    canvas->Polygon(p);
  }
  if (blend) canvas->EndBlending(std::move(blend));
  // The series pen draws the top edge at StartZ.
  if (GetPen()->GetVisible()) {
    canvas->AssignVisiblePen(GetPen());
    canvas->LineWithZ(PrevX, PrevY, x, y, z0);
  }
}

}  // namespace chart
