// Circled series: where the circle goes in the chart rectangle, angles and pixels, rotation, the
// circle's back colour, and the 3D view the series wants while it is active.
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "chart/canvas/canvas3d.h"
#include "chart/canvas/geometry.h"
#include "chart/common/plot_const.h"
#include "chart/engine/axis.h"
#include "chart/engine/axis_panel.h"
#include "chart/engine/series_pointer.h"
#include "chart/series/pie_series.h"

namespace chart {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

constexpr auto Sat = platform::SaturatedInt;

// Maps any angle into [0, 2π): std::fmod keeps the sign of its first argument, so a negative
// remainder is moved up by one full turn. For example, -π/2 becomes 3π/2.
double NormalAngle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// The chart's own 3D view, kept while any circled series holds it. Saved once by the first
// holder and given back when the last one leaves, so the order pies come and go in does not
// matter.
struct HeldView {
  // The chart's view options from before the first holder changed them. They are copied back when
  // holders becomes empty.
  TView3DOptions saved{{}};
  // The series that hold this chart's view. On release a series is erased by pointer, and the view
  // is restored once none are left.
  std::vector<const TCircledSeries*> holders;
};

// A function-local static, created on first use, keyed by chart panel and shared by every circled
// series.
std::map<const TCustomAxisPanel*, HeldView>& HeldViews() {
  static std::map<const TCustomAxisPanel*, HeldView> views;
  return views;
}

}  // namespace

TCircledSeries::TCircledSeries(platform::TComponent* Owner) : TChartSeries(Owner) {
  // Any change to the gradient repaints the series. By default it is radial and starts from white.
  gradient_ = std::make_unique<TPlotGradient>([this] { Repaint(); });
  gradient_->SetStartColor(platform::clWhite);
  gradient_->SetDirection(gdRadial);
  XValues()->SetName(PlotMsg_ValuesAngle);
  // The positions are the slice order, renumbered before every drawing.
  StorePositions = false;
}

// Releasing the held view here gives the chart back its saved view if this series was the last
// holder.
TCircledSeries::~TCircledSeries() {
  // The base destructor leaves the chart, but by then this class's slots are gone.
  SetParentProperties(true);
}

// ---- Settings ----------------------------------------------------------------------------------

namespace {

// This series and every other series of its class on the chart.
template <typename F>
void ForSameClass(TCircledSeries* self, F&& f) {
  // The callback always runs for this series first. Without a chart, it runs for no other series.
  f(self);
  TCustomAxisPanel* chart = self->GetParentChart();
  if (!chart) return;
  for (TChartSeries* s : chart->SeriesList().Items()) {
    if (s == self || !self->SameClass(s)) continue;
    if (auto* c = dynamic_cast<TCircledSeries*>(s)) f(c);
  }
}

}  // namespace

// The flag is shared by every series of the same class on the chart. Outside loading, the custom
// radii are reset to 0 so that CalcRadius falls back to the size of the box. While loading, radii
// read from storage are kept.
void TCircledSeries::SetCircled(bool value) {
  ForSameClass(this, [value](TCircledSeries* s) {
    s->circled_ = value;
    if (!s->Loading()) s->customXRadius_ = s->customYRadius_ = 0;
  });
  Repaint();
}

void TCircledSeries::SetCustomXRadius(int value) {
  // A value of 0 means the radius comes from the circle box in CalcRadius.
  ForSameClass(this, [value](TCircledSeries* s) { s->customXRadius_ = value; });
  Repaint();
}

void TCircledSeries::SetCustomYRadius(int value) {
  ForSameClass(this, [value](TCircledSeries* s) { s->customYRadius_ = value; });
  Repaint();
}

void TCircledSeries::SetRotationAngle(int value) {
  // The C++ remainder keeps the sign of the dividend, so adding 360 and taking the remainder again
  // gives 0..359. For example, -90 gives ((-90) + 360) % 360 = 270, and 725 gives 5.
  const int angle = ((value % 360) + 360) % 360;
  rotationRadians_ = angle * std::numbers::pi / 180.0;
  SetIntegerProperty(rotationAngle_, angle);
}

void TCircledSeries::Rotate(int degrees) {
  // degrees % 360 stays within ±359, so the long long sum cannot overflow. Sat clamps the sum to
  // int, and SetRotationAngle wraps it. For example, 350 rotated by 20 gives 370, which is stored
  // as 10.
  SetRotationAngle(Sat(static_cast<long long>(rotationAngle_) + degrees % 360));
}

void TCircledSeries::SetGradient(const TCustomPlotGradient* value) {
  // A null gradient leaves the current one unchanged.
  if (value) gradient_->Assign(value);
}

// ---- Angles and pixels -------------------------------------------------------------------------

void TCircledSeries::AngleToPos(double angle, double xRadius, double yRadius, int& x,
                                int& y) const {
  // Angles run counterclockwise from the positive x direction, with the rotation added. y is
  // subtracted because screen y grows downward. For example, angle 0 with a rotation of 90° gives
  // x = CentreX and y = CentreY - yRadius, the top of the ellipse.
  const double a = angle + rotationRadians_;
  x = Sat(static_cast<long long>(CentreX) + Round(std::cos(a) * xRadius));
  y = Sat(static_cast<long long>(CentreY) - Round(std::sin(a) * yRadius));
}

double TCircledSeries::PointToAngle(int x, int y) const {
  const double dx = static_cast<double>(x) - CentreX;
  // dy is flipped so that up is positive, matching AngleToPos. Dividing by the radii below undoes
  // the stretch of the ellipse.
  const double dy = static_cast<double>(CentreY) - y;
  double a;
  // On the vertical line through the centre the angle is π/2 above it, and -π/2 below it or at the
  // centre itself. A zero radius gives angle 0.
  if (dx == 0)
    a = dy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  else if (RadiusX == 0 || RadiusY == 0)
    a = 0;
  else
    a = std::atan2(dy / RadiusY, dx / RadiusX);
  // The first wrap turns atan2's (-π, π] into [0, 2π). The second wrap runs after the rotation is
  // removed. For example, a point straight above the centre with a rotation of π/2 gives π/2 - π/2
  // = 0.
  return NormalAngle(NormalAngle(a) - rotationRadians_);
}

double TCircledSeries::PointToRadius(int x, int y) const {
  const TChartAxis* axis = GetVertAxisObj();
  if (!axis) return 0;
  // The distance is measured in ellipse units, where 1 is the rim. It is scaled by the vertical
  // axis range and offset by its minimum. For example, on an axis from 0 to 100, a point halfway
  // to the rim gives 50. A zero or reversed range gives just the minimum.
  const double dx = RadiusX != 0 ? (static_cast<double>(x) - CentreX) / RadiusX : 0;
  const double dy = RadiusY != 0 ? (static_cast<double>(y) - CentreY) / RadiusY : 0;
  const double range = axis->GetMaximum() - axis->GetMinimum();
  return (range > 0 ? range : 0) * std::sqrt(dx * dx + dy * dy) + axis->GetMinimum();
}

// ---- Circle placement --------------------------------------------------------------------------

void TCircledSeries::AdjustCircleRect() {
  TRect& r = CircleBox;
  // Width and height are made even so that the centre falls on a whole pixel, and then kept at no
  // less than 4. For example, Left 0 and Right 9 become Right 8, with CircleW 8 and CentreX 4.
  // Differences are taken in long long so that extreme coordinates cannot overflow.
  if ((static_cast<long long>(r.Right) - r.Left) % 2 != 0) --r.Right;
  if ((static_cast<long long>(r.Bottom) - r.Top) % 2 != 0) --r.Bottom;
  if (static_cast<long long>(r.Right) - r.Left < 4) r.Right = Sat(r.Left + 4LL);
  if (static_cast<long long>(r.Bottom) - r.Top < 4) r.Bottom = Sat(r.Top + 4LL);
  CircleW = Sat(static_cast<long long>(r.Right) - r.Left);
  CircleH = Sat(static_cast<long long>(r.Bottom) - r.Top);
  CentreX = Sat(r.Left + static_cast<long long>(CircleW) / 2);
  CentreY = Sat(r.Top + static_cast<long long>(CircleH) / 2);
}

void TCircledSeries::CalcRadius() {
  // A custom radius overrides the box and resizes it. Otherwise the radius is half the even size
  // set by AdjustCircleRect. The box is then rebuilt around the same centre. For example, with
  // CircleW 200 and a custom radius of 50, RadiusX is 50, CircleW becomes 100, and Left becomes
  // CentreX - 50.
  if (customXRadius_ != 0) {
    RadiusX = customXRadius_;
    CircleW = Sat(2LL * RadiusX);
  } else {
    RadiusX = CircleW >> 1;
  }
  if (customYRadius_ != 0) {
    RadiusY = customYRadius_;
    CircleH = Sat(2LL * RadiusY);
  } else {
    RadiusY = CircleH >> 1;
  }
  CircleBox = TRect{Sat(static_cast<long long>(CentreX) - RadiusX),
                    Sat(static_cast<long long>(CentreY) - RadiusY),
                    Sat(static_cast<long long>(CentreX) + RadiusX),
                    Sat(static_cast<long long>(CentreY) + RadiusY)};
}

void TCircledSeries::CalcFirstLastVisibleIndex() {
  CalcFirstLastPage(FirstVisible, LastVisible);
}

void TCircledSeries::DoBeforeDrawValues() {
  TCustomAxisPanel* chart = GetParentChart();
  TChartSeries::DoBeforeDrawValues();
  // Gone is checked after the base step and after each mark measurement, before this series or the
  // chart is used again.
  if (!chart || Gone(chart, this)) return;
  TCanvas3D& canvas = *chart->GetCanvas3D();
  CircleBox = chart->ChartRect;
  AdjustCircleRect();
  TSeriesMarks* marks = Marks();
  if (marks->GetVisible()) {
    const TMarksCallout* callout = marks->GetCallout();
    // Room for the callout: its length plus distance, plus the frame width on both sides when the
    // frame is visible.
    long long l = static_cast<long long>(callout->GetLength()) + callout->GetDistance();
    if (marks->GetFrame()->GetVisible()) l += 2LL * marks->GetFrame()->GetWidth();
    canvas.AssignFont(marks->GetFont());
    const long long fontHeight = canvas.GetFontHeight();
    const long long w = canvas.TextWidth("W");
    const long long maxMarkWidth = chart->MaxMarkWidth();
    if (Gone(chart, this)) return;
    // The marks' boxes as drawn: every line, turned when the marks are.
    const TMarkSize box = LargestMarkBox(false);
    if (Gone(chart, this)) return;
    // For example, with l 10, font height 12 and a tallest mark of 20, vert is 30. In a rectangle
    // 300 high the cap is 100, so 30 stays. In a rectangle 60 high it is cut to 20.
    long long vert = l + std::max<long long>(fontHeight, box.Height);
    long long horiz = l + std::max<long long>(w + maxMarkWidth, box.Width);
    // The circle keeps a third of the rectangle each way: past that the marks give up room.
    vert = std::min(vert, (static_cast<long long>(CircleBox.Bottom) - CircleBox.Top) / 3);
    horiz = std::min(horiz, (static_cast<long long>(CircleBox.Right) - CircleBox.Left) / 3);
    // The margin is taken from both sides, so the centre does not move.
    CircleBox.Top = Sat(CircleBox.Top + vert);
    CircleBox.Bottom = Sat(CircleBox.Bottom - vert);
    CircleBox.Left = Sat(CircleBox.Left + horiz);
    CircleBox.Right = Sat(CircleBox.Right - horiz);
    AdjustCircleRect();
  } else {
    // With its own marks hidden, the series takes the box of the first other series that shows
    // marks, so the circles line up.
    CheckOtherSeriesMarks();
  }
  if (circled_) {
    // Round on the canvas drawn on: a printer page has other dots than the screen, and its
    // mapping stretches the panel onto it.
    double r = canvas.PlatformCanvas ? canvas.PlatformCanvas->LogicalDotRatio() : 0;
    if (!(r > 0) || !std::isfinite(r)) r = 1;
    CalcRadius();
    const long long c = Round(RadiusY * static_cast<long double>(r));
    // The longer side is shrunk so that the ellipse looks round. For example, with a ratio of 1,
    // RadiusX 150 and RadiusY 100, c is 100 and d is 50, so the width goes from 300 to 200. With
    // RadiusX 100 and RadiusY 150, the else branch takes 50 off the top and the bottom.
    if (c < RadiusX) {
      const long long d = RadiusX - c;
      CircleBox.Left = Sat(CircleBox.Left + d);
      CircleBox.Right = Sat(CircleBox.Right - d);
    } else {
      const long long d =
          RadiusY - static_cast<long long>(Round(RadiusX / static_cast<long double>(r)));
      CircleBox.Top = Sat(CircleBox.Top + d);
      CircleBox.Bottom = Sat(CircleBox.Bottom - d);
    }
    AdjustCircleRect();
  }
  // This runs in every case, so the radii and CircleBox match the final box, whether or not the
  // series is circled.
  CalcRadius();
}

void TCircledSeries::CheckOtherSeriesMarks() {
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return;
  for (TChartSeries* s : chart->SeriesList().Items()) {
    // The loop returns at the first candidate, even when it is not a TCircledSeries. In that case
    // the box stays as it was.
    if (s == this || !s->GetActive() || !SameClass(s) || !s->Marks()->GetVisible()) continue;
    if (const auto* c = dynamic_cast<const TCircledSeries*>(s)) {
      CircleBox = c->CircleBox;
      AdjustCircleRect();
    }
    return;
  }
}

// ---- Colours -----------------------------------------------------------------------------------

bool TCircledSeries::HasBackColor() const {
  // Both clDefault and clNone mean that the series has no back colour of its own.
  return circleBackColor_ != platform::clDefault && circleBackColor_ != platform::clNone;
}

// The colour is chosen in order: the series' own colour; white when there is no chart or the chart
// is monochrome; otherwise the chart's background colour.
TColor TCircledSeries::CalcCircleBackColor() {
  if (HasBackColor()) return circleBackColor_;
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return platform::clWhite;
  if (chart->GetMonochrome()) return platform::clWhite;
  return chart->GetBackColor();
}

// ---- 3D view -----------------------------------------------------------------------------------

void TCircledSeries::InitCustom3DOptions(TView3DOptions& /*options*/) const {}

// true releases and false takes the view. Releasing clears viewChart_ before any early return, so
// a second release does nothing. When the last holder leaves, the saved view is restored unless
// the chart is being destroyed. Taking does nothing without a chart or when this chart is already
// held. It first releases another chart, and skips canvases that support full rotation; viewChart_
// then stays null, so a later call tries again. The first holder saves the view before
// InitCustom3DOptions sees it.
void TCircledSeries::SetParentProperties(bool enableParentProps) {
  auto& views = HeldViews();
  if (enableParentProps) {
    if (!viewChart_) return;
    const auto it = views.find(viewChart_);
    TCustomAxisPanel* chart = viewChart_;
    viewChart_ = nullptr;
    if (it == views.end()) return;
    auto& holders = it->second.holders;
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    if (!holders.empty()) return;
    if (!chart->Destroying()) chart->GetView3DOptions()->Assign(&it->second.saved);
    views.erase(it);
    if (!chart->Destroying()) chart->Invalidate();
    return;
  }
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart || viewChart_ == chart) return;
  if (viewChart_) SetParentProperties(true);
  if (chart->GetCanvas3D()->GetSupportsFullRotation()) return;
  auto [it, first] = views.try_emplace(chart);
  if (first) it->second.saved.Assign(chart->GetView3DOptions());
  it->second.holders.push_back(this);
  viewChart_ = chart;
  InitCustom3DOptions(*chart->GetView3DOptions());
}

void TCircledSeries::UpdateHeldView() {
  // The view is held only while the series is active and on a chart; otherwise it is released.
  SetParentProperties(!(GetActive() && GetParentChart()));
}

void TCircledSeries::SetActive(bool value) {
  // The update runs after the base call, so GetActive and GetParentChart already give the new
  // state.
  TChartSeries::SetActive(value);
  UpdateHeldView();
}

void TCircledSeries::SetParentChart(TCustomAxisPanel* chart) {
  TChartSeries::SetParentChart(chart);
  UpdateHeldView();
}

void TCircledSeries::Added() {
  TChartSeries::Added();
  UpdateHeldView();
}

void TCircledSeries::Removed() {
  // The release runs before the base removal, while viewChart_ still names the chart.
  SetParentProperties(true);
  TChartSeries::Removed();
}

void TCircledSeries::DisableRotation() {
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return;
  TView3DOptions* o = chart->GetView3DOptions();
  o->SetOrthogonal(false);
  o->SetRotation(0);
  o->SetElevation(305);
}

// A 3D gallery turns circling off and a 2D gallery turns it on. Through SetCircled this applies to
// every series of the same class and resets the custom radii.
void TCircledSeries::GalleryChanged3D(bool value) {
  TChartSeries::GalleryChanged3D(value);
  DisableRotation();
  SetCircled(!value);
}

// ---- Series slots ------------------------------------------------------------------------------

void TCircledSeries::Assign(const platform::TPersistent* source) {
  if (const auto* c = dynamic_cast<const TCircledSeries*>(source)) {
    // The cached radians are copied with the degrees, so they stay in step without a call to
    // SetRotationAngle. The base fields are assigned for any source.
    circled_ = c->circled_;
    rotationAngle_ = c->rotationAngle_;
    rotationRadians_ = c->rotationRadians_;
    customXRadius_ = c->customXRadius_;
    customYRadius_ = c->customYRadius_;
    circleBackColor_ = c->circleBackColor_;
    gradient_->Assign(c->gradient_.get());
  }
  TChartSeries::Assign(source);
}

void TCircledSeries::CalcZOrder() {
  // No slot of its own: the circle stands in front of the chart's depth.
  if (IsZOrderAutomatic())
    AutoZOrder = -1;
  else
    TChartSeries::CalcZOrder();
}

// The extents come from the axes themselves, so this series never widens them with its own values.
// With no axis, each extent is 0.
double TCircledSeries::MaxXValue() {
  const TChartAxis* axis = GetHorizAxisObj();
  return axis ? axis->GetMaximum() : 0;
}

double TCircledSeries::MinXValue() {
  const TChartAxis* axis = GetHorizAxisObj();
  return axis ? axis->GetMinimum() : 0;
}

double TCircledSeries::MaxYValue() {
  const TChartAxis* axis = GetVertAxisObj();
  return axis ? axis->GetMaximum() : 0;
}

double TCircledSeries::MinYValue() {
  const TChartAxis* axis = GetVertAxisObj();
  return axis ? axis->GetMinimum() : 0;
}

}  // namespace chart
