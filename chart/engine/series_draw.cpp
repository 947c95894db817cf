// How a series takes part in the chart's drawing pass: its Z slot and depths, the order its
// points are drawn in, the measuring and placing of its marks, its legend symbol, the mapping of
// its points to pixels and texts through its axes, and what lies under the mouse.
#include <algorithm>
#include <climits>
#include <string>

#include "chart/common/format_float.h"
#include "chart/common/html_text.h"
#include "chart/engine/axis.h"
#include "chart/engine/axis_panel.h"
#include "chart/engine/series.h"
#include "chart/engine/series_clip.h"

namespace chart {

namespace {

// Sums below are worked in long long and brought back to int through this.
constexpr auto Sat = platform::SaturatedInt;

// AutoRepaint off for a scope.
struct NoRepaint {
  explicit NoRepaint(TCustomAxisPanel& c) : chart(c), saved(c.AutoRepaint) {
    chart.AutoRepaint = false;
  }
  // Restores the saved value rather than true, so a guard nested inside another leaves the outer
  // guard's setting in place.
  ~NoRepaint() { chart.AutoRepaint = saved; }
  // Copying is deleted so the saved value is put back only once.
  NoRepaint(const NoRepaint&) = delete;
  NoRepaint& operator=(const NoRepaint&) = delete;
  TCustomAxisPanel& chart;
  bool saved;
};

}  // namespace

// ---- Z order and depth --------------------------------------------------------------------------

void TChartSeries::CalcZOrder() {
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return;
  const bool is3D = chart->GetView3D();
  // A fixed Z order only raises the chart's running maximum. An automatic series in 3D takes the
  // next slot: with MaxZOrder 2 it gets 3, and MaxZOrder becomes 3.
  if (!IsZOrderAutomatic()) {
    if (is3D) chart->MaxZOrder = std::max(chart->MaxZOrder, GetZOrder());
  } else if (is3D) {
    AutoZOrder = Sat(static_cast<long long>(chart->MaxZOrder) + 1);
    chart->MaxZOrder = AutoZOrder;
  } else {
    // In 2D every automatic series shares slot 0.
    AutoZOrder = 0;
  }
}

// Each Z slot is SeriesWidth3D deep. The series starts at its slot times that width and spans its
// own depth, or the whole slot when depth_ is -1. Example: width 10, ZPosition 2 and depth -1 give
// StartZ 20, EndZ 30 and MiddleZ 25, where the marks stand.
void TChartSeries::CalcDepthPositions() {
  const int width = GetParentChart() ? GetParentChart()->SeriesWidth3D : 0;
  const long long start = static_cast<long long>(width) * ZPosition;
  const long long end = start + (depth_ == -1 ? width : depth_);
  StartZ = Sat(start);
  EndZ = Sat(end);
  MiddleZ = Sat((start + end) / 2);
  marks_->ZPosition = MiddleZ;
}

// True only in 3D, and only when some other active series has this Z order.
bool TChartSeries::MoreSameZOrder() const {
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart || !chart->GetView3D()) return false;
  for (TChartSeries* s : chart->SeriesList().Items())
    if (s != this && s->GetActive() && s->GetZOrder() == GetZOrder()) return true;
  return false;
}

// The first active series in list order with this Z order answers true. An inactive series, or one
// whose Z order no active series holds, gets false.
bool TChartSeries::FirstInZOrder() const {
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return false;
  for (TChartSeries* s : chart->SeriesList().Items())
    if (s->GetActive() && s->GetZOrder() == GetZOrder()) return s == this;
  return false;
}

// ---- Points -------------------------------------------------------------------------------------

void TChartSeries::DrawAllValues() {
  // A negative FirstVisible leaves nothing to draw.
  if (FirstVisible < 0) return;
  const TCustomAxisPanel* chart = GetParentChart();
  // By index and checked each time: a DrawValue may change the points, or free the series.
  if (DrawValuesForward()) {
    for (int i = FirstVisible; i <= LastVisible && i < Count(); ++i) {
      DrawValue(i);
      if (Gone(chart, this)) return;
    }
  } else {
    // Going backwards, an index beyond a shrunk series is skipped rather than ending the loop, so
    // the lower points still draw.
    for (int i = LastVisible; i >= FirstVisible; --i) {
      if (i < Count()) DrawValue(i);
      if (Gone(chart, this)) return;
    }
  }
}

// When Y holds the values, the points run along the horizontal axis, so that axis's inversion
// decides, and RotationInverted flips the answer again. Otherwise the vertical axis decides. A
// missing axis counts as not inverted.
bool TChartSeries::DrawValuesForward() const {
  if (yIsValue_) {
    bool forward = !(horizAxisObj_ && horizAxisObj_->GetInverted());
    if (GetParentChart() && GetParentChart()->RotationInverted) forward = !forward;
    return forward;
  }
  return !(vertAxisObj_ && vertAxisObj_->GetInverted());
}

// The same for every point: only the chart's RotationInverted decides.
bool TChartSeries::DrawSeriesForward(int /*valueIndex*/) const {
  return !(GetParentChart() && GetParentChart()->RotationInverted);
}

// ---- Marks --------------------------------------------------------------------------------------

bool TChartSeries::MarkBoxSize(int valueIndex, bool withFrame, std::string& text, TMarkSize& size) {
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart || !chart->GetCanvas3D()) return false;
  TCanvas3D& canvas = *chart->GetCanvas3D();
  TSeriesMarks& marks = *marks_;
  // Only every DrawEvery-th point gets a mark, and a setting of 0 or less counts as 1, so the
  // modulo never divides by zero. Example: DrawEvery 3 marks indices 0, 3 and 6. Null points get
  // no mark.
  if (valueIndex % std::max(1, marks.GetDrawEvery()) != 0 || IsNull(valueIndex)) return false;
  text = GetMarkText(valueIndex);
  // GetMarkText may free the series, so that is checked before the series is touched again.
  if (Gone(chart, this) || text.empty()) return false;
  TPlotCustomShape* item = marks.MarkItem(valueIndex);
  if (!item || !item->GetVisible()) return false;
  canvas.AssignFont(item->GetFont());
  // With 3D zoom and zoomed text on a canvas that cannot turn text itself, the font is scaled by
  // the zoom percent. Example: size 10 at zoom 150 becomes 15, and never less than 1.
  if (chart->GetView3D() && !canvas.GetSupports3DText() &&
      chart->GetView3DOptions()->GetZoomText() && chart->GetView3DOptions()->GetZoom() != 100 &&
      canvas.Font) {
    const long double zoomed = static_cast<long double>(canvas.Font->GetSize()) *
                               chart->GetView3DOptions()->GetZoom() * 0.01L;
    canvas.Font->SetSize(std::max(1, PlotClampPixel(zoomed)));
  }
  const int fontHeight = canvas.GetFontHeight();
  long long width, height;
  // Measured as DrawText writes it: in the marks' format, not the item's.
  if (marks.GetTextFormat() == ttfHtml) {
    const THtmlSize extent = HtmlTextExtent(canvas, text);
    width = extent.Width;
    height = extent.Height;
  } else {
    int lines = 0;
    width = chart->MultiLineTextWidth(text, lines);
    height = static_cast<long long>(lines) * fontHeight;
  }
  // The width of a W pads the text across.
  width += canvas.TextWidth("W");
  const TSeriesMarksSymbol* symbol = marks.SymbolIfAny();
  // DrawMarks draws the symbol as a fontHeight square, so the box widens by that less 4.
  if (symbol && symbol->ShouldDraw()) width += fontHeight - 4;
  if (withFrame) {
    const TChartPen* frame = item->GetFrame();
    // A visible frame adds its width on each side, and a hidden one still adds 1. Example: frame
    // width 2 grows both the width and the height by 4.
    const long long grow = frame && frame->GetVisible() ? 2LL * frame->GetWidth() : 1;
    width += grow;
    height += grow;
  }
  size = TMarkSize{Sat(width), Sat(height)};
  return true;
}

// True unless the mandatory axis has both ends fixed. It is also true when there is no such axis.
bool TChartSeries::ValueAxisTakesMargins() const {
  const TChartAxis* axis = MandatoryAxis();
  return !axis || axis->GetAutomaticMinimum() || axis->GetAutomaticMaximum();
}

TMarkSize TChartSeries::TurnedMarkSize(TMarkSize size) const {
  // Multiples of 360 count as unturned.
  const int angle = marks_->GetAngle() % 360;
  if (angle == 0) return size;
  // Turned, the box covers the bounds of its turned corners.
  const TFourPoints p = RectToFourPoints(TRect{0, 0, size.Width, size.Height}, angle);
  const auto [left, right] = std::minmax({p[0].X, p[1].X, p[2].X, p[3].X});
  const auto [top, bottom] = std::minmax({p[0].Y, p[1].Y, p[2].Y, p[3].Y});
  return TMarkSize{right - left, bottom - top};
}

// Width and height are maxed separately, so the result may be wider and taller than any single
// box.
TMarkSize TChartSeries::LargestMarkBox(bool withFrame) {
  TMarkSize largest;
  std::string text;
  const TCustomAxisPanel* chart = GetParentChart();
  for (int i = 0; i < Count(); ++i) {
    TMarkSize size;
    if (!MarkBoxSize(i, withFrame, text, size)) {
      // A skipped point ends the loop only when the series was freed. What was measured so far is
      // returned.
      if (Gone(chart, this)) return largest;
      continue;
    }
    size = TurnedMarkSize(size);
    largest.Width = std::max(largest.Width, size.Width);
    largest.Height = std::max(largest.Height, size.Height);
  }
  return largest;
}

// Both boxes stay empty when marks are hidden. The result is false only when the series was freed
// while measuring.
bool TChartSeries::EndMarkBoxes(TMarkSize& lowest, TMarkSize& highest) {
  lowest = highest = TMarkSize{};
  if (!marks_->GetVisible()) return true;
  const TCustomAxisPanel* chart = GetParentChart();
  const int n = Count();
  std::string text;
  bool gone = false;
  auto shown = [&](int i, TMarkSize& size) {
    if (!MarkBoxSize(i, true, text, size)) {
      // A mark-text event may free the series.
      gone = Gone(chart, this);
      return false;
    }
    size = TurnedMarkSize(size);
    return true;
  };
  const TChartListOrder order = positionValues_->GetOrder();
  // With sorted positions, the ends are the first and last points that show a mark, scanned
  // inwards. Ascending or descending order decides which end is lowest.
  if (order != loNone) {
    TMarkSize& first = order == loAscending ? lowest : highest;
    TMarkSize& last = order == loAscending ? highest : lowest;
    int i = 0;
    while (i < n && !shown(i, first) && !gone) ++i;
    if (gone) return false;
    int j = n - 1;
    while (j > i && !shown(j, last) && !gone) --j;
    if (gone) return false;
    // When no mark after i shows, j stops at i and the single mark stands at both ends. When no
    // mark shows at all, both boxes stay empty.
    if (j == i) last = first;
    return true;
  }
  // With unsorted positions every point is measured, keeping the boxes at the smallest and largest
  // position values. On ties the earlier point wins.
  double low = 0, high = 0;
  bool any = false;
  for (int i = 0; i < n; ++i) {
    TMarkSize size;
    if (!shown(i, size)) {
      if (gone) return false;
      continue;
    }
    const double v = positionValues_->GetValue(i);
    if (!any || v < low) low = v, lowest = size;
    if (!any || v > high) high = v, highest = size;
    any = true;
  }
  return true;
}

void TChartSeries::KeepEndMarksRoom(int& before, int& after) {
  TMarkSize lowest, highest;
  // A freed series leaves the margins untouched.
  if (!EndMarkBoxes(lowest, highest)) return;
  const TChartAxis* axis = yIsValue_ ? horizAxisObj_ : vertAxisObj_;
  // Pixels grow rightwards and downwards: the lowest position stands left, or at the bottom.
  const bool lowFirst = yIsValue_ != (axis && axis->GetInverted());
  const TMarkSize& first = lowFirst ? lowest : highest;
  const TMarkSize& second = lowFirst ? highest : lowest;
  // A mark stands centred on its point across the positions.
  const int a = yIsValue_ ? first.Width : first.Height;
  const int b = yIsValue_ ? second.Width : second.Height;
  // The first mark claims its half rounded down and the second its half rounded up, so odd sizes
  // are fully covered. Example: a second mark 9 wide asks for 5 after. Larger margins already
  // given are kept.
  before = std::max(before, a / 2);
  after = std::max(after, b - b / 2);
}

void TChartSeries::DrawMarks() {
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart || FirstVisible < 0) return;
  TCanvas3D& canvas = *chart->GetCanvas3D();
  TSeriesMarks& marks = *marks_;
  // Placing is held for the whole pass, and Drop is called on it if the series is freed partway.
  TSeriesMarks::Placing placing(marks);
  TSeriesMarkPosition position;
  std::string text;
  // With LastBeyondEdge, the last visible point gets no mark.
  const int last = LastBeyondEdge ? LastVisible - 1 : LastVisible;
  for (int i = FirstVisible; i <= last && i < Count(); ++i) {
    if (!PointInChartRect(i)) continue;
    TMarkSize size;
    if (!MarkBoxSize(i, true, text, size)) {
      if (!Gone(chart, this)) continue;
      placing.Drop();
      return;
    }
    const int fontHeight = canvas.GetFontHeight();
    // MarkBoxSize succeeded, so MarkItem(i) exists here.
    if (TChartPen* frame = marks.MarkItem(i)->GetFrame()) canvas.AssignVisiblePen(frame);

    position = TSeriesMarkPosition{};
    position.Width = size.Width;
    position.Height = size.Height;
    const int x = CalcXPos(i);
    const int y = CalcYPos(i);
    position.ArrowStart = TPoint{x, y};
    position.ArrowEnd = TPoint{x, y};
    // The box is centred across the point with its bottom row on the point's pixel, and the arrow
    // starts and ends there. Example: point (100,50) with a box 30 by 12 gives top-left (85,39).
    position.TopLeft = TPoint{Sat(x - static_cast<long long>(position.Width / 2)),
                              Sat(static_cast<long long>(y) - position.Height + 1)};
    const TSeriesMarksSymbol* symbol = marks.SymbolIfAny();
    if (symbol && symbol->ShouldDraw()) {
      TSeriesMarksSymbol* s = marks.GetSymbol();
      // The symbol sits 2 pixels in from the box's left and top as a fontHeight square, which
      // matches the fontHeight - 4 widening in MarkBoxSize.
      s->ShapeBounds.Left = Sat(position.TopLeft.X + 2LL);
      s->ShapeBounds.Top = Sat(static_cast<long long>(y) - position.Height + 3);
      s->SetWidth(fontHeight);
      s->SetHeight(fontHeight);
    }
    DrawMark(i, text, position);
  }
}

// Runs the real mark pass inside a Measuring scope over within and returns the bounds it gathered.
// The visible range is recomputed first because DrawMarks walks it.
TRect TChartSeries::PlacedMarksBounds(const TRect& within) {
  const TCustomAxisPanel* chart = GetParentChart();
  TSeriesMarks::Measuring measuring(*marks_, within);
  CalcFirstLastVisibleIndex();
  if (Count() > 0 && marks_->GetVisible()) DrawMarks();
  if (Gone(chart, this)) {
    // A mark-text event freed the series, its marks with it.
    measuring.Drop();
    // Left past Right: an empty rectangle.
    return TRect{1, 0, 0, 0};
  }
  return measuring.Bounds();
}

bool TChartSeries::PointInChartRect(int valueIndex) {
  const TCustomAxisPanel* chart = GetParentChart();
  // Without a chart or axes, every point counts as inside.
  if (!chart || !UseAxis()) return true;
  const TRect& r = chart->ChartRect;
  // Along the positions the visible range holds only points inside, unless every point is
  // drawn whatever its position.
  const bool allDrawn = !LimitToVisible || positionValues_->GetOrder() == loNone;
  // Only the value direction needs checking when the visible range has already trimmed the
  // positions: Y when yIsValue_, X otherwise. Both are checked when allDrawn. The rect's edges
  // count as inside.
  if (yIsValue_ || allDrawn) {
    const int y = CalcYPos(valueIndex);
    if (y < r.Top || y > r.Bottom) return false;
  }
  if (!yIsValue_ || allDrawn) {
    const int x = CalcXPos(valueIndex);
    if (x < r.Left || x > r.Right) return false;
  }
  return true;
}

void TChartSeries::DrawMark(int valueIndex, const std::string& text,
                            TSeriesMarkPosition& position) {
  marks_->InternalDraw(valueIndex, GetValueColor(valueIndex), text, position);
}

// Stops at the width found so far if the series is freed. Neither DrawEvery nor null points are
// considered here.
int TChartSeries::MaxMarkWidth() {
  const TCustomAxisPanel* chart = GetParentChart();
  int widest = 0;
  for (int i = 0; i < Count(); ++i) {
    TPlotCustomShape* item = marks_->MarkItem(i);
    if (!item || !item->GetVisible()) continue;
    widest = std::max(widest, marks_->TextWidth(i));
    if (Gone(chart, this)) break;
  }
  return widest;
}

// ---- Legend symbol ------------------------------------------------------------------------------

void TChartSeries::DrawLegend(int valueIndex, const TRect& rect) {
  // Index -1 stands for the series as a whole, which has no single colour when each point is
  // coloured.
  if (valueIndex == -1 && colorEachPoint_) return;
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return;
  // Repaints are held off while the brush and pens change, and restored on every return.
  NoRepaint noRepaint(*chart);
  TCanvas3D& canvas = *chart->GetCanvas3D();
  const TColor color = valueIndex == -1 ? GetSeriesColor() : LegendItemColor(valueIndex);
  if (canvas.Brush) canvas.Brush->SetColor(color);
  // clNone draws nothing, though the brush colour is already set.
  if (color == platform::clNone) return;
  TChartBrush* brush = GetBrush();
  if (!brush) return;
  TColor backColor = chart->LegendBackColor;
  platform::TBrushStyle brushStyle = brush->GetStyle();
  canvas.AssignVisiblePen(GetPen());
  // PrepareLegendCanvas may change backColor and brushStyle.
  PrepareLegendCanvas(valueIndex, backColor, brushStyle);
  if (chart->LegendPen) canvas.AssignVisiblePen(chart->LegendPen);
  // A default colour falls back to the legend's back colour, then to the chart's own colour.
  if (backColor == platform::clDefault) {
    backColor = chart->LegendBackColor;
    if (backColor == platform::clDefault) backColor = chart->GetColor();
  }
  const platform::TBrushStyle saved = brush->GetStyle();
  const platform::TPicture* image = brush->ImageIfAny();
  const bool noImage = !image || !image->Graphic() || image->Graphic()->Empty();
  // The style changes only when the brush has no image to show. PutBack restores it when the
  // method leaves, even by an exception.
  const bool changeStyle = brushStyle != saved && noImage;
  if (changeStyle) brush->SetStyle(brushStyle);
  struct PutBack {
    TChartBrush* brush;
    platform::TBrushStyle style;
    bool active;
    ~PutBack() {
      if (active) brush->SetStyle(style);
    }
  } putBack{brush, saved, changeStyle};
  chart->SetBrushCanvas(color, brush, backColor);
  DrawLegendShape(valueIndex, rect);
}

void TChartSeries::DrawLegendShape(int /*valueIndex*/, const TRect& rect) {
  if (TCustomAxisPanel* chart = GetParentChart()) chart->DrawLegendShape(rect);
}

// ---- Pixels -------------------------------------------------------------------------------------

int TChartSeries::CalcXPos(int valueIndex) {
  // Every mapping below gives 0 when its axis is missing.
  return horizAxisObj_ ? horizAxisObj_->CalcXPosValue(GetxValue(valueIndex)) : 0;
}

int TChartSeries::CalcYPos(int valueIndex) {
  return vertAxisObj_ ? vertAxisObj_->CalcYPosValue(GetyValue(valueIndex)) : 0;
}

int TChartSeries::CalcXPosValue(double value) const {
  return horizAxisObj_ ? horizAxisObj_->CalcXPosValue(value) : 0;
}

int TChartSeries::CalcYPosValue(double value) const {
  return vertAxisObj_ ? vertAxisObj_->CalcYPosValue(value) : 0;
}

int TChartSeries::CalcPosValue(double value) const {
  return yIsValue_ ? CalcYPosValue(value) : CalcXPosValue(value);
}

int TChartSeries::CalcXSizeValue(double value) const {
  return horizAxisObj_ ? horizAxisObj_->CalcSizeValue(value) : 0;
}

int TChartSeries::CalcYSizeValue(double value) const {
  return vertAxisObj_ ? vertAxisObj_->CalcSizeValue(value) : 0;
}

double TChartSeries::XScreenToValue(int pixel) const {
  return horizAxisObj_ ? horizAxisObj_->CalcPosPoint(pixel) : 0;
}

double TChartSeries::YScreenToValue(int pixel) const {
  return vertAxisObj_ ? vertAxisObj_->CalcPosPoint(pixel) : 0;
}

std::string TChartSeries::XValueToText(double value) const {
  // Without the axis, the text falls back to the series' valueFormat_.
  return horizAxisObj_ ? horizAxisObj_->LabelValue(value) : FormatFloat(valueFormat_, value);
}

std::string TChartSeries::YValueToText(double value) const {
  return vertAxisObj_ ? vertAxisObj_->LabelValue(value) : FormatFloat(valueFormat_, value);
}

// ---- The mouse ----------------------------------------------------------------------------------

bool TChartSeries::Gone(const TCustomAxisPanel* chart, const TChartSeries* series) {
  // True only when there is a chart that no longer lists the series. Callers fetch chart before
  // the work that may free the series, since GetParentChart cannot be called on a freed one.
  return chart && !chart->SeriesList().Contains(series);
}

bool TChartSeries::ClippedOut(int x, int y) {
  TCustomAxisPanel* chart = GetParentChart();
  // Nothing is clipped out without a chart or axes, or when point clipping is off or cannot be
  // done.
  if (!chart || !UseAxis() || !chart->GetClipPoints() || !chart->CanClip()) return false;
  return !InSeriesClip(*chart, x, y);
}

int TChartSeries::GetCursorValueIndex() {
  const TCustomAxisPanel* chart = GetParentChart();
  // -1 when there is no chart.
  if (!chart) return -1;
  const TPoint p = chart->GetCursorPos();
  return Clicked(p.X, p.Y);
}

void TChartSeries::GetCursorValues(double& x, double& y) const {
  // Both stay 0 without a chart. Each is converted through its own axis.
  x = y = 0;
  const TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return;
  const TPoint p = chart->GetCursorPos();
  x = XScreenToValue(p.X);
  y = YScreenToValue(p.Y);
}

}  // namespace chart
