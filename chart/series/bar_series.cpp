// Bar series geometry: how the chart's bar series share the slots of the bar axis, how thick a
// bar is, where it starts and ends, the room its marks need, the value-axis extent, depth and
// order, the legend and the gallery.
#include "chart/series/bar_series.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "chart/canvas/geometry.h"
#include "chart/common/plot_const.h"
#include "chart/engine/axis.h"
#include "chart/engine/axis_panel.h"
#include "chart/engine/series_pointer.h"
#include "chart/engine/series_source.h"

namespace chart {

namespace {

// Works out bar series geometry: how each bar series shares the bar axis with the chart's other
// bar series of its class, how thick its bars are, where each bar starts and ends, and the margins
// and value-axis extent that need. DoBeforeDrawChart runs first in a drawing pass and fills the
// working fields BarOrder, PointsBefore, SideBySideCount and SlotCount. CalcBarSize turns
// SlotCount and SideBySideCount into BarThickness, which BarMargin, ApplyBarOffset, CalcXPos and
// CalcBarBounds then read. PointOrigin and StackedPercent give where a bar starts in the stacked
// modes, feeding the origin pixel, CalcYPos and the min and max values. SetOtherBars copies
// MultiBar and SideMargins to every same-class bar series of the chart, so the whole group lays
// out the same way.
constexpr auto Sat = platform::SaturatedInt;

// "Series1", "Series2" ... the first name no component of owner has.
std::string FreeSeriesName(const platform::TComponent* owner) {
  // Counts up from 1 and returns the first "Series<n>" that the owner has no component by. With no
  // owner that is "Series1". The loop ends only when a free name is found.
  for (int n = 1;; ++n) {
    std::string name = "Series" + std::to_string(n);
    if (!owner || !owner->FindComponent(name)) return name;
  }
}

}  // namespace

// ---- Gradient ----------------------------------------------------------------------------------

TBarSeriesGradient::TBarSeriesGradient(std::function<void()> onChange)
    : TCustomPlotGradient(std::move(onChange)) {
  // White start colour; the end colour is the bar's own, so by default a bar shades from white to
  // its colour.
  SetStartColor(platform::clWhite);
  SetVisible(true);
}

void TBarSeriesGradient::Assign(const platform::TPersistent* source) {
  // relative_ comes only from another TBarSeriesGradient; the base Assign copies the rest for any
  // source.
  if (const auto* g = dynamic_cast<const TBarSeriesGradient*>(source)) relative_ = g->relative_;
  TCustomPlotGradient::Assign(source);
}

void TBarSeriesGradient::SetRelative(bool value) {
  // An unchanged value raises no change event, so no needless repaint.
  if (relative_ == value) return;
  relative_ = value;
  Changed();
}

// ---- Construction and settings -----------------------------------------------------------------

TCustomBarSeries::TCustomBarSeries(platform::TComponent* Owner) : TChartSeries(Owner) {
  // These callbacks repaint on any change to the gradient or tick-line pen. They capture this, and
  // the unique_ptr members that hold them die with the series.
  gradient_ = std::make_unique<TBarSeriesGradient>([this] { Repaint(); });
  tickLines_ = std::make_unique<TChartHiddenPen>([this] { Repaint(); });
  Marks()->SetVisible(true);
  TMarksCallout* callout = Marks()->GetCallout();
  callout->DefaultLength = 20;
  callout->SetLength(20);
}

TCustomBarSeries::~TCustomBarSeries() = default;

void TCustomBarSeries::SetBarStyle(TBarStyle value) {
  if (barStyle_ == value) return;
  barStyle_ = value;
  Repaint();
}

void TCustomBarSeries::SetGradient(const TBarSeriesGradient* value) {
  // A null value leaves the gradient as it is; otherwise its settings are copied into the owned
  // object.
  if (value) gradient_->Assign(value);
}

void TCustomBarSeries::SetMultiBar(TMultiBar value) {
  if (multiBar_ == value) return;
  multiBar_ = value;
  // Pushes the new mode to every same-class bar series of the chart before repainting, so all of
  // them group the same way.
  SetOtherBars(true);
  Repaint();
}

void TCustomBarSeries::SetSideMargins(bool value) {
  if (sideMargins_ == value) return;
  sideMargins_ = value;
  SetOtherBars(true);
  Repaint();
}

void TCustomBarSeries::SetTickLines(const TChartPen* value) {
  if (value) tickLines_->Assign(*value);
}

void TCustomBarSeries::SetCustomBarWidth(int value) {
  SetIntegerProperty(customBarWidth_, value);
}

int TCustomBarSeries::AddBar(double value, const std::string& label, TColor color) {
  return Add(value, label, color);
}

// SameClass decides; the cast only yields the bar interface. The result is null for any other
// class.
TCustomBarSeries* TCustomBarSeries::SameBar(TChartSeries* s) const {
  return SameClass(s) ? dynamic_cast<TCustomBarSeries*>(s) : nullptr;
}

TChartAxis* TCustomBarSeries::BarAxis() const {
  // When Y holds the values, bars stand on the horizontal axis; otherwise they stand on the
  // vertical one.
  return YIsValue() ? GetHorizAxisObj() : GetVertAxisObj();
}

TChartAxis* TCustomBarSeries::ValueAxis() const {
  return MandatoryAxis();
}

// ---- Grouping ----------------------------------------------------------------------------------

void TCustomBarSeries::SetOtherBars(bool setOthers) {
  // Does nothing outside a chart. The loop visits series in list order, and the list may include
  // this series itself.
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return;
  for (TChartSeries* s : chart->SeriesList().Items()) {
    TCustomBarSeries* bar = SameBar(s);
    if (!bar) continue;
    // Adopt mode: take the settings of the first same-class bar series in the list, which may be
    // this one, and stop.
    if (!setOthers) {
      multiBar_ = bar->multiBar_;
      sideMargins_ = bar->sideMargins_;
      return;
    }
    bar->multiBar_ = multiBar_;
    bar->sideMargins_ = sideMargins_;
    // Only self-stacked series turn LimitToVisible off, matching CalcFirstLastVisibleIndex, which
    // treats all their points as visible.
    bar->LimitToVisible = multiBar_ != mbSelfStack;
  }
}

void TCustomBarSeries::SetParentChart(TCustomAxisPanel* chart) {
  TChartSeries::SetParentChart(chart);
  // On joining a chart, the series adopts the grouping of the bars already there instead of
  // imposing its own.
  SetOtherBars(false);
}

// Each pass resets the working state and rebuilds it from the active same-class series, in list
// order.
void TCustomBarSeries::DoBeforeDrawChart() {
  TChartSeries::DoBeforeDrawChart();
  BarOrder = 1;
  PointsBefore = 0;
  SideBySideCount = 0;
  SlotCount = -1;
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return;
  std::vector<int> groups;
  bool found = false;
  // Example with three active side-by-side series A, B and C of 4, 6 and 5 points, side margins
  // on, run for B: SlotCount goes 5 then 7, SideBySideCount ends at 3, BarOrder at 2 and
  // PointsBefore at 4.
  for (TChartSeries* s : chart->SeriesList().Items()) {
    TCustomBarSeries* bar = SameBar(s);
    if (!bar || !s->GetActive()) continue;
    // Set before the switch, so this series' own column no longer raises BarOrder.
    if (s == this) found = true;
    const int n = s->Count();
    // SlotCount takes a series' count, plus one with side margins, whenever that count exceeds the
    // current value.
    if (SlotCount == -1 || SlotCount < n) {
      SlotCount = n;
      if (sideMargins_ && n > 0) SlotCount = Sat(n + 1LL);
    }
    // Switches on this series' mode, which SetOtherBars keeps equal across the group.
    switch (multiBar_) {
      case mbNone:
      case mbSelfStack:
        SideBySideCount = 1;
        break;
      case mbSide:
      case mbSideAll:
        ++SideBySideCount;
        if (!found) ++BarOrder;
        break;
      case mbStacked:
      case mbStacked100:
        // Each distinct stack group is one column. BarOrder is then overwritten below by the
        // position of this series' own group.
        if (std::find(groups.begin(), groups.end(), bar->stackGroup_) == groups.end()) {
          groups.push_back(bar->stackGroup_);
          ++SideBySideCount;
          if (!found) ++BarOrder;
        }
        break;
    }
    // Sums the points of the series before this one. mbSideAll uses the sum to place this series'
    // points after theirs on a shared axis.
    if (!found) PointsBefore = Sat(static_cast<long long>(PointsBefore) + n);
  }
  const auto own = std::find(groups.begin(), groups.end(), stackGroup_);
  // The group's 1-based place in first-seen order, so all series of one stack share one column.
  if (own != groups.end()) BarOrder = static_cast<int>(own - groups.begin()) + 1;
  // A page size overrides the slot count. Self-stacked series use SideBySideCount, which is 1 once
  // any active bar was seen, when the page size is 0.
  const int perPage = chart->GetPointsPerPage();
  if (multiBar_ == mbSelfStack)
    SlotCount = perPage != 0 ? perPage : SideBySideCount;
  else if (perPage > 0)
    SlotCount = perPage;
}

// ---- Thickness and margins ---------------------------------------------------------------------

void TCustomBarSeries::CalcBarSize() {
  // A non-zero CustomBarWidth is the thickness in pixels as is, skipping the slot arithmetic.
  if (customBarWidth_ != 0) {
    BarThickness = customBarWidth_;
    return;
  }
  BarThickness = 0;
  TChartAxis* axis = BarAxis();
  // No slots or no group (an inactive series): no bar rather than a division by zero.
  if (SlotCount <= 0 || SideBySideCount <= 0 || !axis) return;
  const int length = axis->IAxisSize();
  long long slot;
  // Example with auto size: length 600 and axis 0 to 4 give 6 units and a slot of 100. At 70 %
  // with 2 series side by side that is 70 / 2 = 35, rounded up to 36.
  if (autoBarSize_) {
    const double units = 2.0 + axis->GetMaximum() - axis->GetMinimum();
    // A NaN, infinite or non-positive range leaves the thickness at 0.
    if (!(units > 0) || !std::isfinite(units)) return;
    slot = Round(length / static_cast<long double>(units));
  } else {
    // Integer division, for example 600 / 7 = 85.
    slot = length / SlotCount;
  }
  long long t = Round(barWidthPercent_ * 0.01L * slot) / SideBySideCount;
  // Positive odd thicknesses become even, so CalcXPos's BarThickness >> 1 halves them exactly.
  if (t > 0 && t % 2 != 0) ++t;
  BarThickness = Sat(t);
}

int TCustomBarSeries::BarMargin() const {
  // mbSideAll gives each slot one bar; the other modes reserve the whole group. Example: thickness
  // 36 with 3 series gives 108, or 54 without side margins.
  long long m =
      static_cast<long long>(BarThickness) * (multiBar_ == mbSideAll ? 1 : SideBySideCount);
  if (!sideMargins_) m /= 2;
  return Sat(m);
}

void TCustomBarSeries::InternalApplyBarMargin(int& margin1, int& margin2) {
  // BarMargin reads BarThickness, so the thickness must be computed first.
  CalcBarSize();
  const int m = BarMargin();
  margin1 = Sat(static_cast<long long>(margin1) + m);
  margin2 = Sat(static_cast<long long>(margin2) + m);
}

int TCustomBarSeries::ApplyBarOffset(int pos) const {
  // A percentage of the thickness along the bar axis; 50 % of 36 moves the bar by 18 pixels.
  if (offsetPercent_ == 0) return pos;
  return Sat(pos + static_cast<long long>(
                       Round(offsetPercent_ * static_cast<long double>(BarThickness) * 0.01L)));
}

// ---- Origin ------------------------------------------------------------------------------------

double TCustomBarSeries::PointOrigin(int valueIndex, bool sumAll) {
  switch (multiBar_) {
    case mbStacked:
    case mbStacked100: {
      TCustomAxisPanel* chart = GetParentChart();
      // Returns 0 for an index outside this series.
      if (!chart || valueIndex < 0 || valueIndex >= Count()) return 0;
      // Only values of this point's sign stack under it. Example: earlier values 3, -2 and 5 give
      // an origin of 8 for a value of 4, and -2 for a value of -1.
      const bool positive = MainValues()->GetValue(valueIndex) >= 0;
      double sum = 0;
      for (TChartSeries* s : chart->SeriesList().Items()) {
        // Without sumAll the sum stops at this series. With it, this series and later ones count
        // too.
        if (!sumAll && s == this) break;
        TCustomBarSeries* bar = SameBar(s);
        if (!bar || !s->GetActive() || s->Count() <= valueIndex || bar->stackGroup_ != stackGroup_)
          continue;
        const double v = s->GetOriginValue(valueIndex);
        if (positive ? v > 0 : v < 0) sum += v;
      }
      return sum;
    }
    case mbSelfStack: {
      double sum = 0;
      // Sums this series' earlier points, clamped to Count. For values 2, 3 and 4, point 2 starts
      // at 5.
      const int n = std::min(valueIndex, Count());
      for (int i = 0; i < n; ++i) sum += MainValues()->GetValue(i);
      return sum;
    }
    default:
      // YOrigin is returned whether or not UseYOrigin is set; callers decide whether to use it.
      return yOrigin_;
  }
}

double TCustomBarSeries::StackedPercent(int valueIndex, double value) {
  // A share of the point's total of absolute values, so that a stack of both signs spans 100 %
  // in all: positives upward from 0, negatives downward.
  double total = 0;
  if (TCustomAxisPanel* chart = GetParentChart(); chart && valueIndex >= 0)
    for (TChartSeries* s : chart->SeriesList().Items()) {
      const TCustomBarSeries* bar = SameBar(s);
      if (bar && s->GetActive() && s->Count() > valueIndex && bar->stackGroup_ == stackGroup_)
        total += std::fabs(s->GetOriginValue(valueIndex));
    }
  // Example: a stack holding 3 and -1 has a total of 4, so a top of 3 maps to 75. A total of 0
  // divides to inf or NaN, which the next line catches.
  const double r = value * 100.0 / total;
  // A point whose values are all 0 has no height: it sits at the axis origin.
  return total == 0 || !std::isfinite(r) ? 0 : r;
}

int TCustomBarSeries::GetOriginPos(int valueIndex) {
  TChartAxis* axis = GetVertAxisObj();
  // Without a value axis the fallback is the vertical axis' IEndPos pixel, or 0.
  return InternalGetOriginPos(valueIndex, axis ? axis->IEndPos() : 0);
}

int TCustomBarSeries::InternalGetOriginPos(int valueIndex, int defaultPos) {
  TChartAxis* axis = ValueAxis();
  if (!axis) return defaultPos;
  const double o = PointOrigin(valueIndex, false);
  // Stacked100 maps the summed origin through StackedPercent. Stacked and self-stacked always use
  // the summed origin. Other modes use YOrigin only when UseYOrigin is set, and otherwise use
  // defaultPos.
  switch (multiBar_) {
    case mbStacked100:
      return axis->CalcPosValue(StackedPercent(valueIndex, o));
    case mbStacked:
    case mbSelfStack:
      return axis->CalcPosValue(o);
    default:
      return useYOrigin_ ? axis->CalcPosValue(o) : defaultPos;
  }
}

// ---- Marks -------------------------------------------------------------------------------------

int TCustomBarSeries::CalcMarkLength(int valueIndex) {
  TSeriesMarks* marks = Marks();
  if (Count() == 0 || !marks->GetVisible() || !ValueAxisTakesMargins()) return 0;
  TCustomAxisPanel* chart = GetParentChart();
  // The marks' font goes onto the canvas first, so InternalCalcMarkLength measures text in that
  // font.
  if (chart && chart->GetCanvas3D()) chart->GetCanvas3D()->AssignFont(marks->GetFont());
  // The mark stands Length + Distance off the bar's end.
  const long long box = InternalCalcMarkLength(valueIndex);
  if (Gone(chart, this)) return 0;
  const TMarksCallout* callout = marks->GetCallout();
  long long l = box + callout->GetLength() + callout->GetDistance();
  // The frame counts on both sides. Example: box 14, length 20, distance 0 and frame width 1 give
  // 36.
  if (marks->GetFrame()->GetVisible()) l += 2LL * marks->GetFrame()->GetWidth();
  return Sat(l);
}

// ---- Axis extent -------------------------------------------------------------------------------

double TCustomBarSeries::MaxMandatoryValue(double value) {
  double r = value;
  // Stacked100 always tops out at 100 and self-stacking at the series' total. Stacked takes the
  // highest top over all points, seeded with the base maximum.
  switch (multiBar_) {
    case mbStacked100:
      r = 100;
      break;
    case mbSelfStack:
      r = MainValues()->Total();
      break;
    case mbStacked:
      for (int i = 0; i < Count(); ++i)
        r = std::max(r, PointOrigin(i, false) + MainValues()->GetValue(i));
      break;
    default:
      break;
  }
  // With UseYOrigin the origin is kept in range, so bars rising from it fit.
  return useYOrigin_ ? std::max(r, yOrigin_) : r;
}

double TCustomBarSeries::MinMandatoryValue(double value) {
  double r = value;
  switch (multiBar_) {
    case mbStacked100:
      // Negative values stack below 0.
      r = 0;
      // Starts at 0 and goes lower only for stacks whose tops are negative percentages.
      for (int i = 0; i < Count(); ++i)
        r = std::min(r, StackedPercent(i, PointOrigin(i, false) + MainValues()->GetValue(i)));
      break;
    case mbStacked:
    case mbSelfStack:
      for (int i = 0; i < Count(); ++i)
        r = std::min(r, PointOrigin(i, false) + MainValues()->GetValue(i));
      break;
    default:
      break;
  }
  return useYOrigin_ ? std::min(r, yOrigin_) : r;
}

// ---- Depth, order and visible range ------------------------------------------------------------

void TCustomBarSeries::CalcZOrder() {
  // In any grouped mode, the series takes the z order of the first active same-class series before
  // it, so the group shares one depth row. mbNone and the first such series fall back to the base.
  if (TCustomAxisPanel* chart = GetParentChart(); chart && multiBar_ != mbNone) {
    for (TChartSeries* s : chart->SeriesList().Items()) {
      if (s == this) break;
      if (s->GetActive() && SameBar(s)) {
        AutoZOrder = s->GetZOrder();
        return;
      }
    }
  }
  TChartSeries::CalcZOrder();
}

bool TCustomBarSeries::SharesStackWith(const TChartSeries* other) const {
  const auto* bar =
      other != this && SameClass(other) ? dynamic_cast<const TCustomBarSeries*>(other) : nullptr;
  // True only for another same-class series in the same stacked mode and stack group.
  return bar && (multiBar_ == mbStacked || multiBar_ == mbStacked100) &&
         bar->multiBar_ == multiBar_ && bar->stackGroup_ == stackGroup_;
}

void TCustomBarSeries::CalcDepthPositions() {
  TChartSeries::CalcDepthPositions();
  if (depthPercent_ == 0) return;
  // Keeps depthPercent of the depth, centred; 0 returns early and so keeps the full depth.
  // Example: Z 0 to 100 at 60 % gives d = 20, so 20 to 80.
  const int d = Round((100 - depthPercent_) * (static_cast<long double>(EndZ) - StartZ) * 0.005L);
  StartZ = Sat(static_cast<long long>(StartZ) + d);
  EndZ = Sat(static_cast<long long>(EndZ) - d);
}

void TCustomBarSeries::CalcFirstLastVisibleIndex() {
  TCustomAxisPanel* chart = GetParentChart();
  if (multiBar_ == mbSelfStack) {
    // A self-stacked series is one bar, so every point is visible; with no points the range is -1
    // to -1.
    FirstVisible = Count() > 0 ? 0 : -1;
    LastVisible = Count() - 1;
  } else if (chart && chart->GetPointsPerPage() == 1) {
    // One point per page: only the current page's point (pages count from 1), or -1 when out of
    // range.
    const int i = chart->GetPage() - 1;
    FirstVisible = LastVisible = (i >= 0 && i < Count()) ? i : -1;
  } else {
    TChartSeries::CalcFirstLastVisibleIndex();
  }
}

// ---- Legend ------------------------------------------------------------------------------------

void TCustomBarSeries::DrawLegendShape(int valueIndex, const TRect& rect) {
  TCustomAxisPanel* chart = GetParentChart();
  TCanvas3D* canvas = chart ? chart->GetCanvas3D() : nullptr;
  const platform::TPicture* image = GetBrush()->ImageIfAny();
  // A brush with a non-empty picture is set on the canvas before the base draws the legend shape.
  if (canvas && image && image->Graphic() && !image->Graphic()->Empty())
    canvas->AssignBrushColor(GetBrush(),
                             canvas->Brush ? canvas->Brush->GetColor() : platform::clWhite,
                             canvas->GetBackColor());
  TChartSeries::DrawLegendShape(valueIndex, rect);
}

void TCustomBarSeries::PrepareLegendCanvas(int /*valueIndex*/, TColor& backColor,
                                           platform::TBrushStyle& brushStyle) {
  TCustomAxisPanel* chart = GetParentChart();
  if (chart && chart->GetCanvas3D()) chart->GetCanvas3D()->AssignVisiblePen(GetPen());
  brushStyle = GetBrush()->GetStyle();
  backColor = GetBrush()->GetColor();
  // A brush left at clDefault shows the chart's colour.
  if (backColor == platform::clDefault && chart) backColor = chart->GetColor();
}

// ---- Gallery and samples -----------------------------------------------------------------------

void TCustomBarSeries::PrepareForGallery(bool isEnabled) {
  TChartSeries::PrepareForGallery(isEnabled);
  // Gallery previews use 85 % gradient rectangles with no grouping.
  SetBarWidthPercent(85);
  SetBarStyle(bsRectGradient);
  gradient_->SetVisible(true);
  SetMultiBar(mbNone);
}

void TCustomBarSeries::CreateSubGallery(const TAddSubChart& addSubChart) {
  TChartSeries::CreateSubGallery(addSubChart);
  if (!addSubChart) return;
  // SetSubGallery maps indexes 1 to 5 to these entries in this order, and 6 onward to the grouping
  // entries. The two must change together.
  for (const std::string* s : {&PlotMsg_Colors, &PlotMsg_Pyramid, &PlotMsg_Ellipse,
                               &PlotMsg_InvPyramid, &PlotMsg_Gradient})
    addSubChart(*s);
  if (SubGalleryStack())
    for (const std::string* s : {&PlotMsg_Stack, &PlotMsg_Stack100, &PlotMsg_SelfStack})
      addSubChart(*s);
  addSubChart(PlotMsg_Sides);
  addSubChart(PlotMsg_SideAll);
}

void TCustomBarSeries::SetSubGallery(int index) {
  switch (index) {
    case 1:
      SetColorEachPoint(true);
      return;
    case 2:
      SetBarStyle(bsPyramid);
      return;
    case 3:
      SetBarStyle(bsEllipse);
      return;
    case 4:
      SetBarStyle(bsInvPyramid);
      return;
    case 5:
      SetBarStyle(bsRectGradient);
      return;
    default:
      break;
  }
  // Indexes below 6 not handled above, such as 0, change nothing.
  if (index < 6) return;
  std::vector<TMultiBar> modes{mbSide, mbSideAll};
  // Index 6 is the first mode. With stack entries, 8 gives mbSelfStack; without them, 7 gives
  // mbSideAll.
  if (SubGalleryStack()) modes = {mbStacked, mbStacked100, mbSelfStack, mbSide, mbSideAll};
  const size_t k = static_cast<size_t>(index - 6);
  if (k >= modes.size()) return;
  TCustomAxisPanel* chart = GetParentChart();
  // A lone series gets a companion so the grouping shows. The companion is added before its own
  // SetSubGallery, so the count is then 2 and it makes no companion of its own.
  if (chart && chart->SeriesCount() == 1) {
    // Series belong to their owner; without one the chart keeps the companion.
    platform::TComponent* owner = Owner() ? Owner() : chart;
    if (TCustomBarSeries* other = NewSameClass(owner)) {
      other->SetName(FreeSeriesName(owner));
      other->SetTitle("");
      other->Marks()->SetVisible(false);
      other->SetBarWidthPercent(barWidthPercent_);
      chart->AddSeries(other);
      other->SetSubGallery(index);
      Marks()->SetVisible(false);
    }
  }
  SetMultiBar(modes[k]);
}

// Matches the point count of another bar series that has points, so previews line up; otherwise 6.
int TCustomBarSeries::NumSampleValues() const {
  if (TCustomAxisPanel* chart = GetParentChart())
    for (TChartSeries* s : chart->SeriesList().Items())
      if (s != this && dynamic_cast<TCustomBarSeries*>(s) && s->Count() > 0) return s->Count();
  return 6;
}

void TCustomBarSeries::AddSampleValues(int numValues, bool onlyMandatory) {
  bool keepFlag = false;
  if (TCustomAxisPanel* chart = GetParentChart())
    for (TChartSeries* s : chart->SeriesList().Items())
      if (s != this && SameBar(s) && HasNoMandatoryValues(s)) keepFlag = true;
  // One run: a second one would only double the preview's points.
  TChartSeries::AddSampleValues(numValues, keepFlag ? onlyMandatory : true);
}

void TCustomBarSeries::Assign(const platform::TPersistent* source) {
  // Assigning to itself skips the copy. The gradient and tick lines are copied into the owned
  // objects, not replaced.
  if (const auto* b = dynamic_cast<const TCustomBarSeries*>(source); b && b != this) {
    autoMarkPosition_ = b->autoMarkPosition_;
    barWidthPercent_ = b->barWidthPercent_;
    barStyle_ = b->barStyle_;
    bevelSize_ = b->bevelSize_;
    customBarWidth_ = b->customBarWidth_;
    dark3D_ = b->dark3D_;
    depthPercent_ = b->depthPercent_;
    gradient_->Assign(b->gradient_.get());
    multiBar_ = b->multiBar_;
    offsetPercent_ = b->offsetPercent_;
    yOrigin_ = b->yOrigin_;
    sideMargins_ = b->sideMargins_;
    stackGroup_ = b->stackGroup_;
    tickLines_->Assign(*b->tickLines_);
    Transparency = b->Transparency;
    useYOrigin_ = b->useYOrigin_;
  }
  TChartSeries::Assign(source);
}

// ---- Vertical bars -----------------------------------------------------------------------------

TBarSeries::TBarSeries(platform::TComponent* Owner) : TCustomBarSeries(Owner) {
  // Vertical bars shade from top to bottom.
  GetGradient()->SetDirection(gdTopBottom);
  YValues()->SetName(PlotMsg_ValuesBar);
}

TCustomBarSeries* TBarSeries::NewSameClass(platform::TComponent* owner) const {
  return new TBarSeries(owner);
}

void TBarSeries::CalcHorizMargins(int& left, int& right) {
  TChartSeries::CalcHorizMargins(left, right);
  // The base margins come first; the bar group's margin is then added at both ends of the
  // horizontal axis.
  InternalApplyBarMargin(left, right);
}

void TBarSeries::CalcVerticalMargins(int& top, int& bottom) {
  TChartSeries::CalcVerticalMargins(top, bottom);
  // The mark length of point 0 stands for all marks.
  const int l = CalcMarkLength(0);
  if (l <= 0) return;
  const TChartAxis* axis = GetVertAxisObj();
  const bool inverted = axis && axis->GetInverted();
  // Example: a mark length of 36 reserves 37 pixels.
  const int room = Sat(l + 1LL);
  // Bars hanging below YOrigin need room at the bottom (the top when inverted). Bars above it, or
  // any bars without YOrigin, need room at the other end.
  if (GetUseYOrigin() && MinYValue() < GetYOrigin()) {
    int& m = inverted ? top : bottom;
    m = Sat(static_cast<long long>(m) + room);
  }
  if (!GetUseYOrigin() || MaxYValue() > GetYOrigin()) {
    int& m = inverted ? bottom : top;
    m = Sat(static_cast<long long>(m) + room);
  }
}

int TBarSeries::CalcXPos(int valueIndex) {
  const int half = BarThickness >> 1;
  long long x;
  switch (GetMultiBar()) {
    case mbSideAll: {
      const TChartAxis* axis = GetHorizAxisObj();
      // mbSideAll gives each point its own slot after PointsBefore earlier points, centred on it.
      x = (axis ? axis->CalcXPosValue(static_cast<double>(valueIndex) + PointsBefore) : 0) - half;
      break;
    }
    case mbSelfStack:
      // Every point of a self-stacked series sits at one x, the series' list index.
      x = static_cast<long long>(CalcXPosValue(MinXValue())) - half;
      break;
    case mbNone:
      x = static_cast<long long>(TChartSeries::CalcXPos(valueIndex)) - half;
      break;
    default:
      // Shifts the bar within its group. Example: thickness 36 and 3 series give -54, -18 and +18
      // for orders 1, 2 and 3, so the group is centred on the point.
      x = TChartSeries::CalcXPos(valueIndex) +
          static_cast<long long>(Round((BarOrder - SideBySideCount * 0.5L - 1.0L) *
                                       static_cast<long double>(BarThickness)));
      break;
  }
  return ApplyBarOffset(Sat(x));
}

int TBarSeries::CalcYPos(int valueIndex) {
  switch (GetMultiBar()) {
    case mbStacked:
    case mbSelfStack:
      // The bar's top is its origin plus its value, taken as a percentage for Stacked100.
      return CalcYPosValue(PointOrigin(valueIndex, false) + YValues()->GetValue(valueIndex));
    case mbStacked100:
      return CalcYPosValue(StackedPercent(
          valueIndex, PointOrigin(valueIndex, false) + YValues()->GetValue(valueIndex)));
    default:
      return TChartSeries::CalcYPos(valueIndex);
  }
}

void TBarSeries::CalcBarBounds(int valueIndex) {
  const TChartPen* pen = GetBarPen();
  const int w = pen->GetVisible() ? std::max(1, pen->GetWidth()) : 0;
  const int left = CalcXPos(valueIndex);
  long long right;
  // Narrower or custom bars end one pixel past their thickness. At full width a bar reaches the
  // next bar's x (the previous one on an inverted axis), less half the pen width, so there is no
  // gap.
  if (GetBarWidthPercent() != 100 || customBarWidth_ != 0 || GetMultiBar() == mbSelfStack) {
    right = static_cast<long long>(left) + BarThickness + 1;
  } else if (const TChartAxis* axis = GetHorizAxisObj(); axis && axis->GetInverted()) {
    right =
        valueIndex > 0 ? CalcXPos(valueIndex - 1) : static_cast<long long>(left) + BarThickness + w;
  } else {
    right = valueIndex < Count() - 1 ? CalcXPos(valueIndex + 1) + 1LL - w / 2
                                     : static_cast<long long>(left) + BarThickness + 1 - w / 2;
  }
  int top = CalcYPos(valueIndex);
  int bottom = GetOriginPos(valueIndex);
  // Without a pen, the rectangle grows by one pixel at whichever of top and bottom is larger, and
  // on the right.
  if (!pen->GetVisible()) {
    if (bottom > top)
      bottom = Sat(bottom + 1LL);
    else
      top = Sat(top + 1LL);
    ++right;
  }
  BarRect = TRect{left, top, Sat(right), bottom};
}

void TBarSeries::DrawMark(int valueIndex, const std::string& text, TSeriesMarkPosition& position) {
  const TMarksCallout* callout = Marks()->GetCallout();
  const int distance = callout->GetDistance();
  long long d = static_cast<long long>(callout->GetLength()) + distance;
  // A smaller origin pixel than the arrow start means the bar hangs down. d turns negative and
  // includes the mark's height, so the mark lands below the bar's end.
  if (GetOriginPos(valueIndex) < position.ArrowStart.Y) {
    // A bar that hangs down: the mark goes below its end.
    position.ArrowStart.Y = Sat(position.ArrowStart.Y + static_cast<long long>(distance));
    d = -d - position.Height;
  } else {
    position.ArrowStart.Y = Sat(position.ArrowStart.Y - static_cast<long long>(distance));
  }
  const int half = BarThickness / 2;
  // Mark and arrow move right by half the bar thickness.
  position.TopLeft.X = Sat(position.TopLeft.X + static_cast<long long>(half));
  position.TopLeft.Y = Sat(position.TopLeft.Y - d);
  position.ArrowEnd.X = Sat(position.ArrowEnd.X + static_cast<long long>(half));
  position.ArrowEnd.Y = Sat(position.ArrowEnd.Y - d);
  position.ArrowStart.X = Sat(position.ArrowStart.X + static_cast<long long>(half));
  // Runs after the positions are final, so the overlap check sees where the mark will be drawn.
  if (GetAutoMarkPosition()) Marks()->AntiOverlap(FirstVisible, valueIndex, position);
  TChartSeries::DrawMark(valueIndex, text, position);
}

double TBarSeries::MaxXValue() {
  switch (GetMultiBar()) {
    case mbSideAll:
      // Example: PointsBefore 4 and 6 points give a maximum x of 9.
      return static_cast<double>(Count()) + PointsBefore - 1;
    case mbSelfStack:
      return MinXValue();
    default:
      return TChartSeries::MaxXValue();
  }
}

double TBarSeries::MinXValue() {
  if (GetMultiBar() == mbSelfStack) {
    TCustomAxisPanel* chart = GetParentChart();
    // The list index puts each self-stacked series in its own column.
    return chart ? chart->SeriesList().IndexOf(this) : 0;
  }
  return TChartSeries::MinXValue();
}

double TBarSeries::MaxYValue() {
  return MaxMandatoryValue(TChartSeries::MaxYValue());
}

double TBarSeries::MinYValue() {
  return MinMandatoryValue(TChartSeries::MinYValue());
}

bool TBarSeries::MoreSameZOrder() const {
  // In mbSideAll the series always reports false.
  return GetMultiBar() == mbSideAll ? false : TChartSeries::MoreSameZOrder();
}

bool TBarSeries::DrawSeriesForward(int valueIndex) const {
  const TChartAxis* axis = GetVertAxisObj();
  const bool inverted = axis && axis->GetInverted();
  switch (GetMultiBar()) {
    case mbStacked:
    case mbSelfStack: {
      // Stacked and self-stacked bars are drawn forward when they rise from YOrigin, reversed on
      // an inverted axis. Stacked100 depends only on the inversion.
      const bool up = YValues()->GetValue(valueIndex) >= GetYOrigin();
      return inverted ? !up : up;
    }
    case mbStacked100:
      return !inverted;
    default:
      return TChartSeries::DrawSeriesForward(valueIndex);
  }
}

// The tallest mark inside its frame: every line of it.
int TBarSeries::InternalCalcMarkLength(int /*valueIndex*/) {
  // One height for every point, since valueIndex is ignored.
  return LargestMarkBox(false).Height;
}

}  // namespace chart
