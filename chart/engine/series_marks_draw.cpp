// Where marks go and how they are drawn: positions the user placed, callouts, the symbol, the
// text lines, and finding the mark under the mouse.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "chart/canvas/canvas3d.h"
#include "chart/common/hit_test.h"
#include "chart/engine/engine_globals.h"
#include "chart/engine/series.h"
#include "chart/engine/series_marks.h"
#include "chart/engine/series_pointer.h"
#include "chart/panel/plot_panel.h"

namespace chart {

namespace {

// Sums are worked out in long long and passed through Sat to come back as int coordinates.
constexpr auto Sat = platform::SaturatedInt;

// Always returns at least one line, an empty one for empty text. The loop stops only when a line
// ends at text.size(), so PlotLineEnd must return that for the last line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type next = 0;
    const auto end = PlotLineEnd(text, start, next);
    lines.push_back(text.substr(start, end - start));
    if (end == text.size()) return lines;
    start = next;
  }
}

// Whether a line from a to b one pixel wide passes through p.
bool OnSegment(TPoint p, TPoint a, TPoint b) {
  // The differences are taken in long double so coordinates near the int limits cannot overflow.
  const long double dx = static_cast<long double>(b.X) - a.X;
  const long double dy = static_cast<long double>(b.Y) - a.Y;
  // Steps along the major axis, X when the line is at least as wide as it is tall. Example:
  // a=(0,0), b=(10,2), p=(5,1) gives t=0.5 and across=1, so p is on the line.
  const bool wide = std::fabs(dx) >= std::fabs(dy);
  const int along = wide ? p.X : p.Y, from = wide ? a.X : a.Y, to = wide ? b.X : b.Y;
  // A point beyond either end along the major axis is never on the segment.
  if (along < std::min(from, to) || along > std::max(from, to)) return false;
  // Only a zero-length segment gets here, and then wide holds and p must be that point. Returning
  // here also keeps the division below from dividing by zero.
  if (from == to) return wide ? p.Y == a.Y : p.X == a.X;
  const long double t =
      (static_cast<long double>(along) - from) / (static_cast<long double>(to) - from);
  const long double across = wide ? a.Y + t * dy : a.X + t * dx;
  // The point counts when it lies within half a pixel of the line, measured across the major axis.
  return std::fabs((wide ? p.Y : p.X) - across) <= 0.5L;
}

int NormalAngle(int angle) {
  // Brings any angle into 0..359, e.g. -90 becomes 270 and 450 becomes 90; angle % 360 + 360
  // cannot overflow.
  return ((angle % 360) + 360) % 360;
}

// What a box turned about its centre covers.
TRect TurnedBounds(const TRect& r, int angle) {
  if (angle == 0) return r;
  // The covered box is the min/max of the four corners that RectToFourPoints gives for the turned
  // box.
  const TFourPoints q = RectToFourPoints(r, angle);
  const auto [left, right] = std::minmax({q[0].X, q[1].X, q[2].X, q[3].X});
  const auto [top, bottom] = std::minmax({q[0].Y, q[1].Y, q[2].Y, q[3].Y});
  return TRect{left, top, right, bottom};
}

// A box turned about its centre reaches past the edge of the unturned box that faces the point,
// where the callout meets it; this moves it back along the callout so that its own edge nearest
// the point stands there, as the unturned box does. (dx, dy) leads from the point to the centre.
TPoint StandOnCallout(const TRect& r, long long dx, long long dy, int angle) {
  // An unturned box, or one whose centre is the point itself, needs no shift.
  if (angle == 0 || (dx == 0 && dy == 0)) return TPoint{0, 0};
  const TFourPoints p = RectToFourPoints(r, angle);
  const auto [minX, maxX] = std::minmax({p[0].X, p[1].X, p[2].X, p[3].X});
  const auto [minY, maxY] = std::minmax({p[0].Y, p[1].Y, p[2].Y, p[3].Y});
  // The box lies off the point most steeply across its top or bottom edge, or across a side.
  const long long w = static_cast<long long>(r.Right) - r.Left;
  const long long h = static_cast<long long>(r.Bottom) - r.Top;
  // Compares slopes: when |dy|/|dx| >= h/w, the callout reaches the box through its top or bottom
  // edge. Example: w=40, h=10, dx=10, dy=-20 gives 800 >= 100, so the box is above the point. Its
  // lowest turned corner is moved onto the unturned bottom edge by r.Bottom - maxY.
  if (std::llabs(dy) * w >= std::llabs(dx) * h)
    return TPoint{0, dy < 0 ? r.Bottom - maxY : r.Top - minY};
  // Otherwise a side faces the point: the left edge when the box lies to the right (dx > 0), else
  // the right edge.
  return TPoint{dx > 0 ? r.Left - minX : r.Right - maxX, 0};
}

}  // namespace

// ---- TSeriesMarksGradient, TSeriesMarksSymbol --------------------------------------------------

TSeriesMarksGradient::TSeriesMarksGradient(std::function<void()> onChange) {
  // Defaults, not changes: nobody is told.
  SetDirection(gdRightLeft);
  SetEndColor(platform::clWhite);
  SetStartColor(platform::clSilver);
  // The handler is set only after the defaults, so the setters above find none to call.
  onChange_ = std::move(onChange);
}

TSeriesMarksSymbol::TSeriesMarksSymbol(TCustomPlotPanel* parent) : TPlotCustomShape(parent) {
  // A new symbol starts hidden, so ShouldDraw is false until it is shown. Its shadow gets size 1
  // as both its value and its default.
  SetVisible(false);
  if (TPlotShadow* shadow = GetShadow()) {
    shadow->SetSize(1);
    shadow->DefaultSize = 1;
  }
}

// ---- Settings ----------------------------------------------------------------------------------

void TSeriesMarks::SetAngle(int value) {
  // With a series, the change goes through series_->SetIntegerProperty, which is given the field
  // itself. Without one, the field is written directly.
  if (series_)
    series_->SetIntegerProperty(angle_, value);
  else
    angle_ = value;
}

void TSeriesMarks::SetClip(bool value) {
  if (series_)
    series_->SetBooleanProperty(clip_, value);
  else
    clip_ = value;
}

void TSeriesMarks::SetDrawEvery(int value) {
  // Every index is tested against it with a modulo: 0 and below mean every mark.
  value = std::max(1, value);
  if (series_)
    series_->SetIntegerProperty(drawEvery_, value);
  else
    drawEvery_ = value;
}

TMarksCallout* TSeriesMarks::GetCallout() {
  if (!callout_) {
    // Made on demand with the series and the current chart panel. SetParent keeps it following the
    // marks after that.
    callout_ = std::make_unique<TMarksCallout>(series_);
    callout_->SetParent(ParentChart());
  }
  return callout_.get();
}

void TSeriesMarks::SetCallout(const TMarksCallout* value) {
  // Passing the marks' own callout does nothing. Null frees it and repaints. Any other value has
  // its settings assigned to the marks' own callout, made on demand, and the value itself is not
  // kept.
  if (value == callout_.get()) return;
  if (!value) {
    callout_.reset();
    Repaint();
    return;
  }
  GetCallout()->Assign(value);
}

TSeriesMarksSymbol* TSeriesMarks::GetSymbol() {
  // Made on demand with the current chart panel as its parent; SetSymbol follows the same null and
  // self rules as SetCallout.
  if (!symbol_) symbol_ = std::make_unique<TSeriesMarksSymbol>(ParentChart());
  return symbol_.get();
}

void TSeriesMarks::SetSymbol(const TSeriesMarksSymbol* value) {
  if (value == symbol_.get()) return;
  if (!value) {
    symbol_.reset();
    Repaint();
    return;
  }
  GetSymbol()->Assign(value);
}

void TSeriesMarks::Assign(const platform::TPersistent* source) {
  // The fields are copied directly, so the series property setters and the DrawEvery floor are
  // skipped. Copying from itself skips this block, but the shape settings below are assigned for
  // any source.
  if (const auto* other = dynamic_cast<const TSeriesMarks*>(source); other && other != this) {
    angle_ = other->angle_;
    // When other has no callout or symbol, the setters free the marks' own.
    SetCallout(other->callout_.get());
    clip_ = other->clip_;
    drawEvery_ = other->drawEvery_;
    style_ = other->style_;
    multiLine_ = other->multiLine_;
    SetSymbol(other->symbol_.get());
    items_.Assign(other->items_);
  }
  TPlotCustomShape::Assign(source);
}

void TSeriesMarks::SetParent(TCustomPlotPanel* panel) {
  TPlotCustomShape::SetParent(panel);
  if (callout_) callout_->SetParent(panel);
  if (symbol_) symbol_->SetParent(panel);
  // Items keep no pointer to a chart the series has left.
  for (int i = 0; i < items_.Count(); ++i)
    if (TMarksItem* item = items_.Existing(i)) item->SetParent(panel);
}

void TSeriesMarks::InitShadow(TPlotShadow* shadow) {
  // A null shadow is ignored; otherwise gray and size 1 become both its values and its defaults.
  if (!shadow) return;
  shadow->SetColor(platform::clGray);
  shadow->SetSize(1);
  shadow->DefaultColor = platform::clGray;
  shadow->DefaultSize = 1;
}

TPlotCustomShape* TSeriesMarks::MarkItem(int index) {
  // Existing makes no item, so looking up formats while drawing never grows the item list.
  if (TMarksItem* item = items_.Existing(index)) return item;
  return this;
}

// ---- Placement ---------------------------------------------------------------------------------

void TSeriesMarks::ApplyArrowLength(TSeriesMarkPosition& position) {
  if (callout_) callout_->ApplyArrowLength(position);
}

void TSeriesMarks::UsePosition(int index, TSeriesMarkPosition& position) {
  // First drawing of a point: Put marks every entry it makes as custom, so the entry is handed to
  // Automatic at once.
  if (index < 0) return;
  TSeriesMarkPosition* stored = positions_.Get(index);
  if (!stored) {
    positions_.Put(index, position);
    positions_.Automatic(index);
    return;
  }
  // A stored entry that is not custom follows the drawn mark, taking its points and size.
  if (!stored->Custom) {
    stored->Assign(position);
    return;
  }
  // A custom entry overrides the drawn position. Assign copies no flags, so ArrowStartFixed is the
  // caller's own, and it keeps the new arrow start instead of the stored one.
  const TPoint start = position.ArrowStart;
  position.Assign(*stored);
  if (position.ArrowStartFixed) position.ArrowStart = start;
}

TPoint TSeriesMarks::ConvertTo2D(TPoint arrow, TPoint topLeft) const {
  TCustomPlotPanel* chart = ParentChart();
  // Only a 3D view whose canvas cannot draw 3D text is projected here. Otherwise the corner is
  // returned unchanged.
  if (!chart || !chart->GetView3D()) return topLeft;
  TCanvas3D* canvas = chart->GetCanvas3D();
  if (!canvas || canvas->GetSupports3DText()) return topLeft;
  const TPoint a = canvas->Calculate3DPosition(arrow, ZPosition);
  // The arrow end is projected at ZPosition, and the corner keeps its offset from it. Example:
  // arrow (100,50), corner (90,20), projected (110,45) gives (100,15).
  return TPoint{a.X + topLeft.X - arrow.X, a.Y - (arrow.Y - topLeft.Y)};
}

TRect TSeriesMarks::DrawnRect(const TSeriesMarkPosition& p, TPoint* topLeft2D) const {
  // (dx, dy) leads from the arrow start to the box centre in stored, unprojected coordinates. The
  // 2LL keeps the sum in long long.
  const long long dx = p.TopLeft.X + p.Width / 2LL - p.ArrowStart.X;
  const long long dy = p.TopLeft.Y + p.Height / 2LL - p.ArrowStart.Y;
  const TPoint tl = ConvertTo2D(p.ArrowEnd, p.TopLeft);
  if (topLeft2D) *topLeft2D = tl;
  const TRect r{tl.X, tl.Y, Sat(static_cast<long long>(tl.X) + p.Width),
                Sat(static_cast<long long>(tl.Y) + p.Height)};
  const TPoint stand = StandOnCallout(r, dx, dy, NormalAngle(angle_));
  return TRect{Sat(static_cast<long long>(r.Left) + stand.X),
               Sat(static_cast<long long>(r.Top) + stand.Y),
               Sat(static_cast<long long>(r.Right) + stand.X),
               Sat(static_cast<long long>(r.Bottom) + stand.Y)};
}

TRect TSeriesMarks::DrawnBounds(const TSeriesMarkPosition& p) const {
  return TurnedBounds(DrawnRect(p), NormalAngle(angle_));
}

int TSeriesMarks::Clicked(int x, int y) {
  const int every = std::max(1, drawEvery_);
  const int angle = NormalAngle(angle_);
  const TPoint at{x, y};
  // Walks from the last index down, so when marks overlap, the highest index is found first.
  for (int i = positions_.Count() - 1; i >= 0; --i) {
    // Indices skipped by DrawEvery are not drawn, so they cannot be clicked.
    if (i % every != 0) continue;
    const TSeriesMarkPosition* p = positions_.Get(i);
    if (!p) continue;
    const TRect r = DrawnRect(*p);
    if (angle == 0) {
      // Unturned, the right and bottom edges are outside the box.
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return i;
      continue;
    }
    // Turned, the box is a polygon whose outline the frame's pen draws on its edges.
    const TFourPoints q = RectToFourPoints(r, angle);
    // Turned, the point must be inside the four corners, or on an outline edge from one corner to
    // the next.
    if (PointInPolygon(at, q.data(), 3)) return i;
    for (size_t k = 0; k < q.size(); ++k)
      if (OnSegment(at, q[k], q[(k + 1) % q.size()])) return i;
  }
  return -1;
}

int TSeriesMarks::TextWidth(int index) {
  TCustomPlotPanel* chart = ParentChart();
  TCanvas3D* canvas = chart ? chart->GetCanvas3D() : nullptr;
  // Without a canvas or a series the width is 0. The point's own font is used, and the widest line
  // is kept.
  if (!canvas || !series_) return 0;
  canvas->AssignFont(MarkItem(index)->GetFont());
  int widest = 0;
  for (const std::string& line : SplitLines(series_->GetMarkText(index)))
    widest = std::max(widest, canvas->TextWidth(line));
  return widest;
}

void TSeriesMarks::ResetPositions() {
  // Every entry is handed to Automatic, then the series repaints.
  for (int i = 0; i < positions_.Count(); ++i) positions_.Automatic(i);
  if (series_) series_->Repaint();
}

// ---- Drawing -----------------------------------------------------------------------------------

TSeriesMarks::Measuring::Measuring(TSeriesMarks& marks, const TRect& within) : marks_(&marks) {
  marks_->measuring_ = true;
  marks_->measureWithin_ = within;
  // The inverted box is replaced by the first measured mark through the min/max in InternalDraw.
  marks_->measured_ = TRect{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
}

TSeriesMarks::Measuring::~Measuring() {
  // After Drop marks_ is null, so nothing is touched.
  if (marks_) marks_->measuring_ = false;
}

void TSeriesMarks::InternalDraw(int index, TColor color, const std::string& text,
                                TSeriesMarkPosition& position) {
  // Runs before both paths, so measuring and drawing use the stored or user-placed position.
  UsePosition(index, position);
  if (measuring_) {
    // Where the layout keeps room for it: on the chart's own plane, before any projection.
    TPoint onScreen;
    TRect b = TurnedBounds(DrawnRect(position, &onScreen), NormalAngle(angle_));
    const long long dx = static_cast<long long>(position.TopLeft.X) - onScreen.X;
    const long long dy = static_cast<long long>(position.TopLeft.Y) - onScreen.Y;
    // The turned box is moved back by the projection's offset. Example: TopLeft (90,20) and
    // onScreen (100,15) give dx=-10 and dy=5.
    b = TRect{Sat(b.Left + dx), Sat(b.Top + dy), Sat(b.Right + dx), Sat(b.Bottom + dy)};
    measured_ = TRect{std::min(measured_.Left, b.Left), std::min(measured_.Top, b.Top),
                      std::max(measured_.Right, b.Right), std::max(measured_.Bottom, b.Bottom)};
    return;
  }
  TPlotCustomShape& format = *MarkItem(index);
  TCustomPlotPanel* chart = ParentChart();
  TCanvas3D* canvas = chart ? chart->GetCanvas3D() : nullptr;
  // Without a canvas, pen and brush nothing is drawn, not even the callout.
  if (!canvas || !canvas->Pen || !canvas->Brush) return;

  // The callout is drawn first, at ZPosition, so the box drawn at ZPosition + 1 comes after it.
  if (callout_ && (callout_->GetVisible() || callout_->GetArrow()->GetVisible()))
    callout_->Draw(color, position.ArrowStart, ZPosition, position.ArrowEnd);

  if (format.GetTransparent()) {
    canvas->Brush->SetStyle(platform::bsClear);
    canvas->SetBackMode(cbmTransparent);
  } else {
    canvas->AssignBrushColor(format.GetBrush(), format.GetColor(), chart->GetBackColor());
  }
  canvas->AssignVisiblePen(format.GetFrame());

  const int angle = NormalAngle(angle_);
  // DrawnRect writes the on-screen corner back into position.TopLeft, so the caller's position
  // ends up holding the drawn corner; the measuring path does not do this.
  TRect r = DrawnRect(position, &position.TopLeft);
  format.DrawRectRotated(r, angle, ZPosition + 1);

  // Stays -1 when no symbol is drawn, so the text keeps only its 2-pixel inset.
  int symbolWidth = -1;
  if (symbol_ && symbol_->ShouldDraw()) {
    symbol_->SetColor(series_ ? series_->GetValueColor(index) : color);
    const int fh = canvas->GetFontHeight();
    // The symbol is square with side fh - 5, set 4 in and 3 down. Example: fh=16 gives 11, so the
    // text starts 2 + 11 + 4 = 17 pixels in.
    const TRect box{r.Left + 4, r.Top + 3, r.Left + fh - 1, r.Top + fh - 2};
    symbol_->DrawRectRotated(box, angle, ZPosition + 1);
    symbolWidth = box.Right - box.Left;
  }

  canvas->Brush->SetStyle(platform::bsClear);
  canvas->SetBackMode(cbmTransparent);
  canvas->SetTextAlign(TA_CENTER);
  r.Left += 2;
  if (symbolWidth >= 0) r.Left += symbolWidth + 4;
  DrawText(r, text);
}

void TSeriesMarks::DrawText(const TRect& r, const std::string& text) {
  TCustomPlotPanel* chart = ParentChart();
  TCanvas3D* canvas = chart ? chart->GetCanvas3D() : nullptr;
  if (!canvas) return;
  int x = 0, y = 0;
  // Lines are centred on x, since InternalDraw sets TA_CENTER.
  RectCenter(r, x, y);
  // HTML text is drawn in one call from the box's top, with no line splitting or turning.
  if (GetTextFormat() == ttfHtml) {
    canvas->TextOut(x, r.Top, text, true);
    return;
  }
  const int angle = NormalAngle(angle_);
  const bool text3D = canvas->GetSupports3DText();
  const int fh = canvas->GetFontHeight();
  // A visible frame moves the unturned lines down by its width.
  const int frame = GetFrame()->GetVisible() ? GetFrame()->GetWidth() : 0;
  const long double a = static_cast<long double>(angle) * std::numbers::pi_v<long double> / 180;
  const std::vector<std::string> lines = SplitLines(text);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    int lx = x, ly = 0;
    if (angle == 0) {
      ly = r.Top + i * fh + frame;
    } else {
      const long double d = static_cast<long double>(i) * fh + y - r.Bottom;
      lx = x + Round(std::sin(a) * d);
      ly = y + Round(std::cos(a) * d);
      if (angle == 90) ++lx;
    }
    const std::string& line = lines[static_cast<size_t>(i)];
    // Canvases with 3D text get the marks' depth; the others draw in 2D.
    if (text3D) {
      if (angle != 0)
        canvas->RotateLabel3D(lx, ly, ZPosition, line, angle);
      else
        canvas->TextOut3D(lx, ly, ZPosition, line);
    } else if (angle != 0) {
      canvas->RotateLabel(lx, ly, line, angle);
    } else {
      canvas->TextOut(lx, ly, line);
    }
  }
}

}  // namespace chart
