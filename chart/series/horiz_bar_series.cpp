// Horizontal bar series: the bar geometry with the axes swapped (margins, top edge, value end,
// origin, bounds with the touching rules), marks, extent and drawing order.
#include <algorithm>
#include <climits>
#include <string>

#include "chart/canvas/geometry.h"
#include "chart/common/plot_const.h"
#include "chart/engine/axis.h"
#include "chart/engine/axis_panel.h"
#include "chart/engine/series_pointer.h"
#include "chart/series/bar_series.h"

namespace chart {

namespace {

constexpr auto Sat = platform::SaturatedInt;

// The sum is done in long long and clamped to int, so a large offset saturates instead of
// overflowing.
void Grow(int& v, long long by) {
  v = Sat(v + by);
}

}  // namespace

THorizBarSeries::THorizBarSeries(platform::TComponent* Owner) : TCustomBarSeries(Owner) {
  // The bar lengths live in the X values, left in the order they were added. The rows live in the
  // Y values, kept ascending.
  SetHorizontal();
  XValues()->SetOrder(loNone);
  YValues()->SetOrder(loAscending);
  GetGradient()->SetDirection(gdLeftRight);
  XValues()->SetName(PlotMsg_ValuesBar);
}

TCustomBarSeries* THorizBarSeries::NewSameClass(platform::TComponent* owner) const {
  return new THorizBarSeries(owner);
}

// ---- Margins -----------------------------------------------------------------------------------

void THorizBarSeries::CalcVerticalMargins(int& top, int& bottom) {
  TChartSeries::CalcVerticalMargins(top, bottom);
  InternalApplyBarMargin(top, bottom);
}

// Room for the widest mark plus one pixel is added on each side that bars point to. An inverted
// axis swaps left and right. For example, values from -5 to 10 with origin 0 grow both sides.
// Without an origin, only the right side grows.
void THorizBarSeries::CalcHorizMargins(int& left, int& right) {
  TChartSeries::CalcHorizMargins(left, right);
  int l = CalcMarkLength(-1);
  if (l <= 0) return;
  l = Sat(l + 1LL);
  const TChartAxis* axis = GetHorizAxisObj();
  const bool inverted = axis && axis->GetInverted();
  if (GetUseYOrigin() && MinXValue() < GetYOrigin()) Grow(inverted ? right : left, l);
  if (!GetUseYOrigin() || MaxXValue() > GetYOrigin()) Grow(inverted ? left : right, l);
}

// A mark's width inside its frame, its padding included; for -1 the widest.
int THorizBarSeries::InternalCalcMarkLength(int valueIndex) {
  // -1 asks for the widest box. An index out of range, or a failed measurement, gives 0.
  if (valueIndex == -1) return LargestMarkBox(false).Width;
  std::string text;
  TMarkSize size;
  if (valueIndex < 0 || valueIndex >= Count() || !MarkBoxSize(valueIndex, false, text, size))
    return 0;
  return size.Width;
}

// ---- Positions ---------------------------------------------------------------------------------

int THorizBarSeries::CalcYPos(int valueIndex) {
  // The result is the top edge of the bar. In mbSideAll, every series' points run down the axis
  // from PointsBefore. mbSelfStack puts the whole series in the row from MinYValue. In the
  // side-by-side default, with 3 bars of thickness 10, BarOrder 1, 2 and 3 start at -15, -5 and +5
  // from the point's position.
  const int half = BarThickness >> 1;
  long long y;
  switch (GetMultiBar()) {
    case mbSideAll: {
      const TChartAxis* axis = GetVertAxisObj();
      y = (axis ? axis->CalcYPosValue(static_cast<double>(valueIndex) + PointsBefore) : 0) -
          static_cast<long long>(half);
      break;
    }
    case mbSelfStack:
      y = static_cast<long long>(CalcYPosValue(MinYValue())) - half;
      break;
    case mbNone:
      y = static_cast<long long>(TChartSeries::CalcYPos(valueIndex)) - half;
      break;
    default:
      y = TChartSeries::CalcYPos(valueIndex) +
          static_cast<long long>(Round((SideBySideCount * 0.5L - (SideBySideCount - BarOrder + 1)) *
                                       static_cast<long double>(BarThickness)));
      break;
  }
  return ApplyBarOffset(Sat(y));
}

int THorizBarSeries::CalcXPos(int valueIndex) {
  switch (GetMultiBar()) {
    case mbStacked:
    case mbSelfStack:
      // A stacked bar ends where the stack below it ends, plus its own value. For mbStacked100
      // that sum is first turned into a percentage.
      return CalcXPosValue(PointOrigin(valueIndex, false) + XValues()->GetValue(valueIndex));
    case mbStacked100:
      return CalcXPosValue(StackedPercent(
          valueIndex, PointOrigin(valueIndex, false) + XValues()->GetValue(valueIndex)));
    default:
      return TChartSeries::CalcXPos(valueIndex);
  }
}

int THorizBarSeries::GetOriginPos(int valueIndex) {
  const TChartAxis* axis = GetHorizAxisObj();
  return InternalGetOriginPos(valueIndex, axis ? axis->IStartPos() : 0);
}

void THorizBarSeries::CalcBarBounds(int valueIndex) {
  const TChartPen* pen = GetBarPen();
  const long long w = pen->GetVisible() ? pen->GetWidth() : 0;
  const int top = CalcYPos(valueIndex);
  long long bottom;
  // Bars have a fixed thickness when the width percent is not 100, a custom width is set, or the
  // series stacks on itself. Otherwise each bar reaches its neighbour's top edge; on an inverted
  // vertical axis, the neighbour is the next point. An end bar gets the thickness less the pen
  // width. For example, if point 1 has top 100 and point 0 has top 130, then bar 1 has bottom 130.
  if (GetBarWidthPercent() != 100 || customBarWidth_ != 0 || GetMultiBar() == mbSelfStack) {
    bottom = static_cast<long long>(top) + BarThickness - 1;
  } else if (const TChartAxis* axis = GetVertAxisObj(); axis && axis->GetInverted()) {
    bottom = valueIndex < Count() - 1 ? CalcYPos(valueIndex + 1)
                                      : static_cast<long long>(top) + BarThickness - w;
  } else {
    // Bars that touch: each reaches the top edge of the point below it.
    bottom =
        valueIndex > 0 ? CalcYPos(valueIndex - 1) : static_cast<long long>(top) + BarThickness - w;
  }
  // Left is the origin and right is the value end. For a bar pointing left, Left is greater than
  // Right.
  int right = CalcXPos(valueIndex);
  int left = GetOriginPos(valueIndex);
  // Without a border, the filled area grows by a pixel downward. A bar pointing right grows one
  // pixel at its value end. Otherwise Left, the origin, gains a pixel and Right, the value end,
  // loses one.
  if (!pen->GetVisible()) {
    if (right > left) {
      Grow(right, 1);
    } else {
      Grow(left, 1);
      Grow(right, -1);
    }
    ++bottom;
  }
  BarRect = TRect{left, top, right, Sat(bottom)};
}

// ---- Marks -------------------------------------------------------------------------------------

void THorizBarSeries::DrawMark(int valueIndex, const std::string& text,
                               TSeriesMarkPosition& position) {
  const TMarksCallout* callout = Marks()->GetCallout();
  const long long distance = callout->GetDistance();
  long long d = callout->GetLength() + distance;
  // The mark is moved down by half the thickness to the middle of the bar, and out from the bar
  // end by the callout. For example, with length 10, distance 5 and a mark width of 40, TopLeft.X
  // moves by 35 for a bar pointing right. For a bar pointing left, d is -55 and TopLeft.X moves by
  // -35.
  const bool leftward = position.ArrowStart.X < GetOriginPos(valueIndex);
  // A bar that points left: the mark goes left of its end.
  if (leftward) d = -d - position.Width;
  const long long down = BarThickness / 2;
  Grow(position.TopLeft.X, d + position.Width / 2);
  Grow(position.TopLeft.Y, down + position.Height / 2);
  Grow(position.ArrowEnd.X, d);
  Grow(position.ArrowEnd.Y, down);
  Grow(position.ArrowStart.Y, down);
  Grow(position.ArrowStart.X, leftward ? -distance : distance);
  TChartSeries::DrawMark(valueIndex, text, position);
}

// ---- Axis extent -------------------------------------------------------------------------------

double THorizBarSeries::MaxXValue() {
  // The extent of the bar lengths comes from the X values through the bar's mandatory-value rules.
  return MaxMandatoryValue(TChartSeries::MaxXValue());
}

double THorizBarSeries::MinXValue() {
  return MinMandatoryValue(TChartSeries::MinXValue());
}

double THorizBarSeries::MinYValue() {
  // A self-stacked series occupies a single row: its index in the chart's series list, or 0
  // without a chart.
  if (GetMultiBar() == mbSelfStack) {
    TCustomAxisPanel* chart = GetParentChart();
    return chart ? chart->SeriesList().IndexOf(this) : 0;
  }
  return TChartSeries::MinYValue();
}

double THorizBarSeries::MaxYValue() {
  switch (GetMultiBar()) {
    case mbSideAll:
      // For example, 5 points with 3 before them end at row 7.
      return static_cast<double>(Count()) + PointsBefore - 1;
    case mbSelfStack:
      return MinYValue();
    default:
      return TChartSeries::MaxYValue();
  }
}

// ---- Order -------------------------------------------------------------------------------------

bool THorizBarSeries::DrawSeriesForward(int valueIndex) const {
  const TChartAxis* axis = GetHorizAxisObj();
  const bool inverted = axis && axis->GetInverted();
  // Side-by-side modes always give false. In stacked modes, a non-negative value gives true, and
  // an inverted horizontal axis reverses this. mbStacked100 gives true unless the axis is
  // inverted.
  switch (GetMultiBar()) {
    case mbSide:
    case mbSideAll:
      return false;
    case mbStacked:
    case mbSelfStack: {
      const bool right = XValues()->GetValue(valueIndex) >= 0;
      return inverted ? !right : right;
    }
    case mbStacked100:
      return !inverted;
    default:
      return TChartSeries::DrawSeriesForward(valueIndex);
  }
}

}  // namespace chart
