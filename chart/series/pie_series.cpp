// Pie series: settings, slice angles, the other slice, explosion and heights, the grid of pies,
// the per-slice lists following the points, samples and gallery.
#include "chart/series/pie_series.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>

#include "chart/canvas/canvas3d.h"
#include "chart/canvas/geometry.h"
#include "chart/common/plot_const.h"
#include "chart/component/legend.h"
#include "chart/engine/axis_panel.h"
#include "chart/engine/series_pointer.h"

namespace chart {

namespace {

constexpr auto Sat = platform::SaturatedInt;

}  // namespace

// ---- Per-slice lists ---------------------------------------------------------------------------

int TSliceValueList::Get(int index) const {
  // Any index outside the list reads 0, so a list shorter than the series behaves as if it were
  // padded with zeros.
  return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)] : 0;
}

void TSliceValueList::Set(int index, int value) {
  if (index < 0) return;
  // The limit comes from the owner's point count, so the list can grow only a bounded distance
  // past the last point; with no owner the limit is computed from a count of 0.
  CheckListIndex(index, PointListLimit(owner_ ? owner_->Count() : 0));
  if (index >= Count()) items_.resize(static_cast<size_t>(index) + 1, 0);
  int& item = items_[static_cast<size_t>(index)];
  // An unchanged value returns before the repaint, but any zero padding added by the resize above
  // is kept.
  if (item == value) return;
  item = value;
  if (owner_) owner_->Repaint();
}

void TSliceValueList::Delete(int index) {
  // Out-of-range indexes are ignored; later entries shift down by one, in step with the series
  // deleting the same point.
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

void TSliceValueList::Swap(int a, int b, int count) {
  // An empty list reads 0 at every index, so swapping two of its entries changes nothing and needs
  // no storage.
  if (items_.empty()) return;
  // Padding to the point count makes both indexes valid when the list was shorter than the series:
  // with 3 items, count 5 and swap(1, 4), the list grows to 5 and item 1 trades places with the
  // padded 0.
  if (Count() < count) items_.resize(static_cast<size_t>(count), 0);
  if (a < 0 || b < 0 || a >= Count() || b >= Count()) return;
  std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
}

// ---- The other slice ---------------------------------------------------------------------------

TPieOtherSlice::TPieOtherSlice(TChartSeries* owner) : owner_(owner) {}

TPieOtherSlice::~TPieOtherSlice() = default;

void TPieOtherSlice::Changed() {
  if (owner_) owner_->Repaint();
}

void TPieOtherSlice::SetColor(TColor value) {
  if (color_ == value) return;
  color_ = value;
  Changed();
}

TChartLegend* TPieOtherSlice::GetLegend() {
  // The legend is built on first request, parented to the owner's chart, or to null when there is
  // no owner.
  if (!legend_)
    legend_ = std::make_unique<TChartLegend>(owner_ ? owner_->GetParentChart() : nullptr);
  return legend_.get();
}

void TPieOtherSlice::SetLegend(const TChartLegend* value) {
  // A non-null source is copied into this slice's own legend (creating it if needed), so the
  // caller keeps ownership of the source.
  if (value)
    GetLegend()->Assign(value);
  else
    legend_.reset();
  Changed();
}

void TPieOtherSlice::SetStyle(TPieOtherStyle value) {
  if (style_ == value) return;
  style_ = value;
  Changed();
}

std::string TPieOtherSlice::GetText() const {
  return text_.empty() ? PlotMsg_PieOther : text_;
}

void TPieOtherSlice::SetText(const std::string& value) {
  if (text_ == value) return;
  text_ = value;
  Changed();
}

void TPieOtherSlice::SetValue(double value) {
  if (value_ == value) return;
  value_ = value;
  Changed();
}

void TPieOtherSlice::Assign(const platform::TPersistent* source) {
  const auto* o = dynamic_cast<const TPieOtherSlice*>(source);
  if (!o) platform::AssignError(source, this);
  // Self-assignment returns early, before the legend copy below.
  if (o == this) return;
  color_ = o->color_;
  // The legend follows the source's state: it is copied when the source has one, and dropped
  // otherwise.
  if (o->legend_)
    GetLegend()->Assign(o->legend_.get());
  else
    legend_.reset();
  style_ = o->style_;
  text_ = o->text_;
  value_ = o->value_;
  Changed();
}

TPieShadow::TPieShadow(std::function<void()> onChange) : TPlotShadow(std::move(onChange)) {
  // The default is set before SetColor so that the current colour equals the default.
  DefaultColor = 0xA0A0A0;
  SetColor(DefaultColor);
}

// ---- Construction and settings -----------------------------------------------------------------

TPieSeries::TPieSeries(platform::TComponent* Owner) : TCircledSeries(Owner) {
  otherSlice_ = std::make_unique<TPieOtherSlice>(this);
  shadow_ = std::make_unique<TPieShadow>([this] { Repaint(); });
  // The X values get no name because DoBeforeDrawChart overwrites them with each point's index and
  // with the other slice's markers.
  XValues()->SetName({});
  YValues()->SetName(PlotMsg_ValuesPie);
  // Each slice takes its own colour.
  SetColorEachPoint(true);
  Marks()->SetVisible(true);
  TMarksCallout* callout = Marks()->GetCallout();
  // The default and the current callout length are both set to 8, so the current length matches
  // the default.
  callout->DefaultLength = 8;
  callout->SetLength(8);
}

TPieSeries::~TPieSeries() {
  // Freed by an event between its before- and after-draw events, the pie still gives the chart
  // back the rectangle its grid cell took.
  if (TCustomAxisPanel* chart = GetParentChart(); chart && chartRectSaved_)
    chart->ChartRect = savedChartRect_;
}

void TPieSeries::SetAngleSize(int value) {
  if (angleSize_ == value) return;
  // The cached angles scale with the angle size, so they are cleared here and recomputed on the
  // next CheckAngles.
  SliceAngles.clear();
  SetIntegerProperty(angleSize_, value);
}

void TPieSeries::SetExplodeBiggest(int value) {
  explodeBiggest_ = value;
  // Written also when 0: the slice pulled out before goes back.
  CalcExplodeBiggest();
  Repaint();
}

void TPieSeries::SetMultiPie(TMultiPie value) {
  if (multiPie_ == value) return;
  multiPie_ = value;
  Repaint();
}

void TPieSeries::SetOtherSlice(const TPieOtherSlice* value) {
  if (value) otherSlice_->Assign(value);
}

void TPieSeries::SetShadow(const TPlotShadow* value) {
  if (value) shadow_->Assign(value);
}

void TPieSeries::SetDonutPercent(int value) {
  SetIntegerProperty(donutPercent_, value);
}

int TPieSeries::AddPie(double value, const std::string& label, TColor color) {
  return Add(value, label, color);
}

// ---- Angles ------------------------------------------------------------------------------------

void TPieSeries::CalcAngles() {
  const int n = Count();
  // One zeroed entry per point, so points outside the visible range keep all-zero angles.
  SliceAngles.assign(static_cast<size_t>(n), TPieAngle{});
  const int first = std::max(FirstVisible, 0);
  const int last = std::min(LastVisible, n - 1);
  TChartValueList* values = YValues();
  double total = 0;
  // With an other slice, or with FirstVisible negative, the total is TotalABS over all points,
  // which DoBeforeDrawChart lowers by the members' sum. Otherwise only the visible page counts.
  // When FirstVisible is negative, the loop below does not run and every angle stays 0.
  if (otherSlice_->GetStyle() != poNone || FirstVisible < 0) {
    total = values->TotalABS();
  } else {
    for (int i = first; i <= last; ++i) total += std::fabs(values->GetValue(i));
  }
  // The angle size is in degrees: 360 gives 2π, and 180 gives π for a semi pie.
  const double full = angleSize_ * std::numbers::pi / 180.0;
  double sum = 0;
  double previousEnd = 0;
  for (int i = first; FirstVisible >= 0 && i <= last; ++i) {
    TPieAngle& a = SliceAngles[static_cast<size_t>(i)];
    // Slices are contiguous: the first starts at 0 and each later slice starts where the previous
    // one ended.
    a.StartAngle = i == first ? 0 : previousEnd;
    if (total == 0) {
      // When every value is zero, each visible slice is given the whole angle.
      a.EndAngle = full;
    } else {
      // Members of the other slice add nothing to the running sum, so their start equals their end
      // and they have zero width.
      if (!BelongsToOtherSlice(i)) sum += std::fabs(values->GetValue(i));
      // The exact-equality test makes the last counted slice end at the full angle. Example:
      // values 1, 2, 1 with full 2π end at π/2 and 3π/2, and then the sum equals the total, giving
      // exactly 2π.
      a.EndAngle = sum == total ? full : sum * full / total;
    }
    if (a.EndAngle - a.StartAngle > full) a.EndAngle = a.StartAngle + full;
    a.MidAngle = (a.StartAngle + a.EndAngle) * 0.5;
    previousEnd = a.EndAngle;
  }
}

void TPieSeries::CheckAngles() {
  if (SliceAngles.empty()) CalcAngles();
}

// ---- Explosion and heights ---------------------------------------------------------------------

void TPieSeries::CalcExplodeBiggest() {
  const int n = Count();
  if (n == 0) return;
  TChartValueList* values = YValues();
  int biggest = -1;
  const TCustomAxisPanel* chart = GetParentChart();
  // With paging, the biggest slice is searched on the visible page only. A strictly greater value
  // is needed to replace the current pick, so ties go to the earliest index.
  if (chart && chart->GetPointsPerPage() > 0 && FirstVisible >= 0) {
    for (int i = FirstVisible; i <= std::min(LastVisible, n - 1); ++i)
      if (biggest < 0 || values->GetValue(i) > values->GetValue(biggest)) biggest = i;
  } else {
    // Without paging, the first point whose value equals MaxValue is chosen.
    const double top = values->MaxValue();
    for (int i = 0; i < n && biggest < 0; ++i)
      if (values->GetValue(i) == top) biggest = i;
  }
  // The slice pulled out as the biggest before goes back, unless its value was set since.
  const int before = std::exchange(biggestIndex_, -1);
  // The old slice counts as ours only if its explode value still equals the one given to it. If
  // the user has set it since, it is left alone.
  const bool ours = before >= 0 && SliceExplode.Get(before) == biggestValue_;
  if (ours && before != biggest) SliceExplode.Set(before, biggestBefore_);
  if (biggest < 0) return;
  // The slice's prior value is saved only when a different slice is pulled out, so a repeated call
  // never saves the value it gave itself. Example: slice 2 had 10 and explodeBiggest is 30, so 10
  // is saved and slice 2 gets 30. If the biggest later moves to 4, slice 2 goes back to 10.
  if (!ours || before != biggest) biggestBefore_ = SliceExplode.Get(biggest);
  SliceExplode.Set(biggest, explodeBiggest_);
  // With explodeBiggest_ at 0, the chosen slice is written 0 and no index is kept, so the next
  // call restores nothing.
  if (explodeBiggest_ > 0) biggestIndex_ = biggest;
  biggestValue_ = explodeBiggest_;
}

void TPieSeries::CalcExplodedOffset(int valueIndex, int& x, int& y) const {
  x = y = 0;
  // Nothing moves unless Exploding is set and the slice has a computed angle.
  if (!Exploding || SliceExplode.Count() == 0 || valueIndex < 0 ||
      static_cast<size_t>(valueIndex) >= SliceAngles.size())
    return;
  const int e = SliceExplode.Get(valueIndex);
  // The explode value is a percentage of the radius. Example: e 20, RadiusX 100, angle 0 gives x
  // 20 and y 0.
  if (e <= 0) return;
  double angle = SliceAngles[static_cast<size_t>(valueIndex)].MidAngle + RotationRadians();
  const TCustomAxisPanel* chart = GetParentChart();
  if (chart && chart->GetCanvas3D()->GetSupportsFullRotation())
    angle += angleSize_ * std::numbers::pi / 45.0 + std::numbers::pi;
  x = Round(std::cos(angle) * RadiusX * e / 100.0);
  y = Round(std::sin(angle) * e / 100.0 * RadiusY);
}

void TPieSeries::CalcExplodedRadius(int valueIndex, int& x, int& y) const {
  // A point with no explode entry reads 0, so its radius stays unchanged. With 50 and a radius of
  // 80, the result is 120.
  const double f = 1 + SliceExplode.Get(valueIndex) / 100.0;
  x = Round(RadiusX * f);
  y = Round(RadiusY * f);
}

int TPieSeries::SliceEndZ(int valueIndex) const {
  // A slice with no height entry reaches the full depth EndZ.
  if (valueIndex < 0 || valueIndex >= SliceHeightPct.Count()) return EndZ;
  const long long span = static_cast<long long>(EndZ) - StartZ;
  // The percentage applies to the depth span, computed wide before narrowing back to int. Example:
  // StartZ 0, EndZ 100 and height 40 give 40.
  return Sat(StartZ + static_cast<long long>(Round(SliceHeightPct.Get(valueIndex) * span * 0.01L)));
}

// ---- Brush and pen -----------------------------------------------------------------------------

platform::TBrushStyle TPieSeries::SliceBrushStyle(int valueIndex) const {
  static constexpr platform::TBrushStyle kHatches[] = {
      platform::bsHorizontal, platform::bsVertical, platform::bsFDiagonal,
      platform::bsBDiagonal,  platform::bsCross,    platform::bsDiagCross};
  TCustomAxisPanel* chart = GetParentChart();
  // A monochrome chart forces patterns even when usePatterns_ is off.
  const bool patterns = usePatterns_ || (chart && chart->GetMonochrome());
  if (!patterns) return platform::bsSolid;
  // The six hatches repeat every six slices. The unsigned cast keeps the table index in range for
  // any input.
  return kHatches[static_cast<unsigned>(valueIndex) % 6u];
}

void TPieSeries::PreparePiePen(int valueIndex) {
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return;
  TCanvas3D& canvas = *chart->GetCanvas3D();
  // With a positive darkPen_, the pen takes the slice colour passed through ApplyDark with 255
  // minus its low byte. For example, 32 gives 223.
  if (darkPen_ <= 0)
    canvas.AssignVisiblePen(GetPen());
  else
    canvas.AssignVisiblePenColor(GetPen(),
                                 ApplyDark(GetValueColor(valueIndex), 255 - (darkPen_ & 0xFF)));
}

// ---- Several pies ------------------------------------------------------------------------------

int TPieSeries::PieCount() const {
  const TCustomAxisPanel* chart = GetParentChart();
  // With no chart, the series counts only itself, and only while it is active.
  if (!chart) return GetActive() ? 1 : 0;
  int n = 0;
  for (const TChartSeries* s : chart->SeriesList().Items())
    if (s->GetActive() && SameClass(s)) ++n;
  return n;
}

void TPieSeries::DoBeforeDrawValues() {
  TCustomAxisPanel* chart = GetParentChart();
  if (chart) {
    // The rectangle is saved on every draw, grid or not. DoAfterDrawValues, or the destructor,
    // puts it back.
    savedChartRect_ = chart->ChartRect;
    chartRectSaved_ = true;
    const int n = PieCount();
    if (multiPie_ == mpAutomatic && n >= 2) {
      // k is this pie's position among the active pies of its class that come before it in the
      // chart's series list.
      int k = 0;
      for (const TChartSeries* s : chart->SeriesList().Items()) {
        if (s == this) break;
        if (s->GetActive() && SameClass(s)) ++k;
      }
      // An exact grid: no empty extra row to shrink every pie.
      const int columns = std::max(1, Round(std::sqrt(static_cast<double>(n))));
      const int rows = (n + columns - 1) / columns;
      const TRect r = chart->ChartRect;
      // Widths and offsets are computed in long long so large rectangles do not overflow int
      // before Sat narrows them.
      const long long w = (static_cast<long long>(r.Right) - r.Left) / columns;
      const long long h = (static_cast<long long>(r.Bottom) - r.Top) / rows;
      const long long left = r.Left + (k % columns) * w;
      const long long top = r.Top + (k / columns) * h;
      const TRect cell{Sat(left), Sat(top), Sat(left + w), Sat(top + h)};
      chart->ChartRect = chart->GetCanvas3D()->CalcRect3D(cell, 0);
    }
  }
  TCircledSeries::DoBeforeDrawValues();
}

void TPieSeries::DoAfterDrawValues() {
  if (chartRectSaved_) {
    if (TCustomAxisPanel* chart = GetParentChart()) chart->ChartRect = savedChartRect_;
    // Clearing the flag keeps the destructor from restoring the rectangle a second time.
    chartRectSaved_ = false;
  }
  TCircledSeries::DoAfterDrawValues();
}

// ---- The other slice ---------------------------------------------------------------------------

bool TPieSeries::BelongsToOtherSlice(int valueIndex) const {
  // Members are the points whose X is -1, as marked by DoBeforeDrawChart. With the style poNone,
  // no point is a member.
  return otherSlice_->GetStyle() != poNone && valueIndex >= 0 && valueIndex < Count() &&
         XValues()->GetValue(valueIndex) == -1;
}

int TPieSeries::OtherSliceIndex() const {
  // The search runs from the end because the other point is appended last.
  for (int i = Count() - 1; i >= 0; --i)
    if (XValues()->GetValue(i) == OtherSliceX) return i;
  return -1;
}

void TPieSeries::RemoveOtherSlice() {
  const int i = OtherSliceIndex();
  if (i >= 0) Delete(i);
}

void TPieSeries::BeforeWriteData() {
  // The generated other point is removed before writing, so it is not saved as ordinary data.
  RemoveOtherSlice();
}

void TPieSeries::DoBeforeDrawChart() {
  TCircledSeries::DoBeforeDrawChart();
  SliceAngles.clear();
  // The legend is only re-parented if it already exists; none is created here.
  if (TChartLegend* legend = otherSlice_->LegendIfAny())
    if (GetParentChart() && legend->ParentChart() != GetParentChart())
      legend->SetParent(GetParentChart());
  TSeriesMarkPosition kept;
  bool keep = false;
  // A custom mark position on the old other point is kept. Removing and re-adding the point gives
  // it a new index, where the position is put back.
  if (const int old = OtherSliceIndex(); old >= 0) {
    if (const TSeriesMarkPosition* p = Marks()->Positions().Get(old); p && p->Custom) {
      kept.Assign(*p);
      keep = true;
    }
  }
  TChartValueList* values = YValues();
  if (values->GetOrder() != loNone) values->Sort();
  RemoveOtherSlice();
  TChartValueList* x = XValues();
  const int n = Count();
  // X is reset to each point's index, which also clears the -1 marks left by the previous draw.
  for (int i = 0; i < n; ++i) x->SetValue(i, i);
  const TPieOtherStyle style = otherSlice_->GetStyle();
  const double total = values->TotalABS();
  // The `!(total > 0)` test also stops on a NaN total.
  if (style == poNone || !(total > 0)) return;
  double sum = 0;
  bool moved = false;
  for (int i = 0; i < n; ++i) {
    const double v = std::fabs(values->GetValue(i));
    // poBelowPercent compares each value's share of the total in percent; poBelowValue compares
    // the absolute value. Example: values 50, 30, 15, 5 with a 10 percent limit move only the 5,
    // and the other point gets 5.
    const double measure = style == poBelowPercent ? v * 100.0 / total : v;
    if (measure < otherSlice_->GetValue()) {
      x->SetValue(i, -1);
      sum += v;
      moved = true;
    }
  }
  if (!moved) return;
  const TCustomAxisPanel* chart = GetParentChart();
  // The other point's X is OtherSliceX rather than -1, so OtherSliceIndex finds it and it is never
  // itself a member.
  const int index = AddXY(OtherSliceX, sum, otherSlice_->GetText(), otherSlice_->GetColor());
  // The add events may have freed the series.
  if (Gone(chart, this)) return;
  // The slices keep their share of the whole: the members count once, through the other point.
  values->SetTotalABS(values->TotalABS() - sum);
  if (keep && index >= 0) Marks()->Positions().Put(index, kept);
  // The appended point makes the angle table stale.
  SliceAngles.clear();
}

// ---- Lists following the points ----------------------------------------------------------------

void TPieSeries::CheckOrder() {
  SliceAngles.clear();
  TCircledSeries::CheckOrder();
}

void TPieSeries::Clear() {
  SliceAngles.clear();
  TCircledSeries::Clear();
}

void TPieSeries::ClearLists() {
  TCircledSeries::ClearLists();
  // The explode list is emptied, so no slice is still being tracked as exploded.
  biggestIndex_ = -1;
  SliceExplode.Clear();
  SliceHeightPct.Clear();
  SliceAngles.clear();
}

void TPieSeries::Delete(int valueIndex) {
  TCircledSeries::Delete(valueIndex);
  // Tracking follows the deletion: the deleted slice is dropped and later slices shift down by
  // one.
  if (biggestIndex_ == valueIndex)
    biggestIndex_ = -1;
  else if (biggestIndex_ > valueIndex)
    --biggestIndex_;
  SliceExplode.Delete(valueIndex);
  SliceHeightPct.Delete(valueIndex);
  SliceAngles.clear();
}

void TPieSeries::Delete(int start, int quantity, bool removeGap) {
  TCircledSeries::Delete(start, quantity, removeGap);
  // A tracked slice inside the deleted range is dropped, and one after it shifts down by quantity.
  // Example: start 2, quantity 3 turns 6 into 3 and 4 into -1.
  if (biggestIndex_ >= start && quantity > 0)
    biggestIndex_ =
        biggestIndex_ - static_cast<long long>(start) < quantity ? -1 : biggestIndex_ - quantity;
  for (int i = 0; i < quantity; ++i) {
    // Each delete at start shifts the next entry into place, so the loop removes the whole range.
    SliceExplode.Delete(start);
    SliceHeightPct.Delete(start);
  }
  SliceAngles.clear();
}

void TPieSeries::SwapValueIndex(int a, int b) {
  TCircledSeries::SwapValueIndex(a, b);
  // The tracked index moves with its slice.
  if (biggestIndex_ == a || biggestIndex_ == b) biggestIndex_ = biggestIndex_ == a ? b : a;
  // Passing the point count pads a short list, so both indexes exist before the swap.
  SliceExplode.Swap(a, b, Count());
  SliceHeightPct.Swap(a, b, Count());
  SliceAngles.clear();
}

// ---- Draw order --------------------------------------------------------------------------------

int TPieSeries::CompareSlice(int a, int b) const {
  const int n = static_cast<int>(SliceAngles.size());
  // Indexes outside the angle table compare as equal.
  if (a < 0 || b < 0 || a >= n || b >= n) return 0;
  double full = angleSize_ * std::numbers::pi / 180.0;
  // A non-positive angle size falls back to a full circle.
  if (!(full > 0)) full = 2 * std::numbers::pi;
  const double quarter = full * 0.25;
  auto distance = [&](int i) {
    // The rotated mid-angle is wrapped into the range from 0 up to the full angle.
    double m = std::fmod(SliceAngles[static_cast<size_t>(i)].MidAngle + RotationRadians(), full);
    if (m < 0) m += full;
    double d = std::fabs(m - quarter);
    // Distances over π are folded back. Example with full 2π: mid π/2 gives 0, mid 0 gives π/2,
    // and mid 3π/2 gives π.
    if (d > std::numbers::pi) d = 2 * std::numbers::pi - d;
    return d;
  };
  const double da = distance(a), db = distance(b);
  return da < db ? -1 : (da > db ? 1 : 0);
}

void TPieSeries::SwapSlice(int a, int b) {
  const int n = static_cast<int>(SliceOrder.size());
  // Indexes outside SliceOrder are ignored.
  if (a < 0 || b < 0 || a >= n || b >= n) return;
  std::swap(SliceOrder[static_cast<size_t>(a)], SliceOrder[static_cast<size_t>(b)]);
}

// ---- Legend ------------------------------------------------------------------------------------

int TPieSeries::CountLegendItems() {
  int n = 0;
  for (int i = 0; i < Count(); ++i)
    if (BelongsToOtherSlice(i) == LegendForOtherSlice) ++n;
  return n;
}

int TPieSeries::LegendToValueIndex(int legendIndex) const {
  int n = 0;
  for (int i = 0; i < Count(); ++i) {
    if (BelongsToOtherSlice(i) != LegendForOtherSlice) continue;
    if (n == legendIndex) return i;
    ++n;
  }
  // A legend index past the counted points is returned unchanged.
  return legendIndex;
}

// ---- Copying, samples and gallery --------------------------------------------------------------

void TPieSeries::Assign(const platform::TPersistent* source) {
  // Pie fields are copied only from another pie; the base Assign runs for any source.
  if (const auto* p = dynamic_cast<const TPieSeries*>(source); p && p != this) {
    angleSize_ = p->angleSize_;
    autoMarkPosition_ = p->autoMarkPosition_;
    dark3D_ = p->dark3D_;
    darkPen_ = p->darkPen_;
    explodeBiggest_ = p->explodeBiggest_;
    SliceExplode.Assign(p->SliceExplode);
    // The tracking fields travel with SliceExplode so that a later CalcExplodeBiggest restores the
    // right values.
    biggestIndex_ = p->biggestIndex_;
    biggestValue_ = p->biggestValue_;
    biggestBefore_ = p->biggestBefore_;
    SliceHeightPct.Assign(p->SliceHeightPct);
    usePatterns_ = p->usePatterns_;
    otherSlice_->Assign(p->otherSlice_.get());
    shadow_->Assign(p->shadow_.get());
  }
  TCircledSeries::Assign(source);
  // Angles are cleared and colour-per-point is forced again after the base copy, whatever the
  // source held.
  SliceAngles.clear();
  SetColorEachPoint(true);
}

void TPieSeries::InitCustom3DOptions(TView3DOptions& options) const {
  options.SetOrthogonal(false);
  options.SetRotation(360);
  options.SetElevation(315);
  options.SetPerspective(0);
  options.SetTilt(0);
}

void TPieSeries::AddSampleValues(int numValues, bool /*onlyMandatory*/) {
  const std::string* labels[] = {&PlotMsg_PieSample1, &PlotMsg_PieSample2, &PlotMsg_PieSample3,
                                 &PlotMsg_PieSample4, &PlotMsg_PieSample5, &PlotMsg_PieSample6,
                                 &PlotMsg_PieSample7, &PlotMsg_PieSample8};
  // The labels repeat every eight points, so the ninth point reuses the first label.
  for (int i = 0; i < numValues; ++i) AddPie(1 + PlotRandom(1000), *labels[i % 8]);
}

void TPieSeries::PrepareForGallery(bool isEnabled) {
  TCircledSeries::PrepareForGallery(isEnabled);
  FillSampleValues(8);
  if (TCustomAxisPanel* chart = GetParentChart()) chart->Set3DPercent(75);
  Marks()->GetCallout()->SetLength(0);
  Marks()->SetDrawEvery(1);
  GetGradient()->SetVisible(true);
  DisableRotation();
  SetColorEachPoint(true);
}

void TPieSeries::CreateSubGallery(const TAddSubChart& addSubChart) {
  TCircledSeries::CreateSubGallery(addSubChart);
  if (!addSubChart) return;
  for (const std::string* s :
       {&PlotMsg_Patterns, &PlotMsg_Exploded, &PlotMsg_Shadow, &PlotMsg_Marks, &PlotMsg_SemiPie,
        &PlotMsg_NoBorder, &PlotMsg_DarkPen})
    addSubChart(*s);
}

void TPieSeries::SetSubGallery(int index) {
  switch (index) {
    case 1:
      SetUsePatterns(true);
      break;
    case 2:
      SetExplodeBiggest(30);
      break;
    case 3:
      shadow_->SetHorizSize(10);
      shadow_->SetVertSize(10);
      break;
    case 4:
      Marks()->SetVisible(true);
      // Case 4 replaces all data with two labelled slices.
      Clear();
      AddPie(30, "A");
      AddPie(72, "B");
      break;
    case 5:
      SetAngleSize(180);
      break;
    case 6:
      GetPen()->SetVisible(false);
      break;
    case 7:
      SetDarkPen(32);
      break;
    default:
      break;
  }
}

}  // namespace chart
