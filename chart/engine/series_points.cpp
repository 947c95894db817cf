// The points of a series: adding in X order, deleting, clearing, colours, labels, sorting, and
// telling linked series and the chart about changes.
#include <algorithm>

#include "chart/common/chart_exception.h"
#include "chart/common/format_float.h"
#include "chart/common/general.h"
#include "chart/common/palette.h"
#include "chart/common/plot_const.h"
#include "chart/engine/axis_panel.h"
#include "chart/engine/plot_function.h"
#include "chart/engine/series.h"
#include "chart/engine/series_list.h"

namespace chart {

namespace {

// Brackets a run of adds between BeginUpdate and EndUpdate. Per-point notices are skipped inside
// it, and one refresh follows when the outermost guard ends, even if an add throws.
struct UpdateGuard {
  explicit UpdateGuard(TChartSeries& s) : series(s) { series.BeginUpdate(); }
  ~UpdateGuard() { series.EndUpdate(); }
  TChartSeries& series;
};

}  // namespace

// ---- Adding ------------------------------------------------------------------------------------

int TChartSeries::AddXY(double x, double y, const std::string& label, TColor color) {
  // X and Y are staged in TempValue before the OnBeforeAdd handler runs, so the handler can read
  // them. A handler that returns false rejects the point: nothing is stored and -1 is returned.
  xValues_->TempValue = x;
  yValues_->TempValue = y;
  if (OnBeforeAdd && !OnBeforeAdd(this)) return -1;

  // The X list returns the index where the point goes. Y and every other value list are inserted
  // at that same index, so all lists stay parallel.
  const int index = xValues_->AddChartValue();
  yValues_->InsertChartValue(index, y);
  // Lists from index 2 on are the extra value lists beyond X and Y. Each inserts its own staged
  // TempValue.
  for (int i = 2; i < valuesList_.Count(); ++i) {
    TChartValueList* list = valuesList_.Get(i);
    list->InsertChartValue(index, list->TempValue);
  }

  // Colours are kept only once some point has a non-default colour. From then on the vector holds
  // one entry per point, inserted at the point's index.
  if (pointColors_) {
    pointColors_->insert(pointColors_->begin() + index, color);
  } else if (color != platform::clDefault) {
    // One entry per point: the points before this one keep the default colour.
    pointColors_ = std::make_unique<std::vector<TColor>>(static_cast<size_t>(Count() - 1),
                                                         platform::clDefault);
    pointColors_->insert(pointColors_->begin() + index, color);
  }
  // Labels are sparse in the same way. Nothing is stored while every label is empty, but once any
  // label exists each new point gets a slot, so indices stay aligned.
  if (!label.empty() || labels_.Count() > 0) labels_.InsertLabel(index, label);
  if (marks_) marks_->PointInserted(index, Count());

  // Inside an update bracket this per-point notice is skipped. EndUpdate refreshes linked series
  // once instead.
  if (updateCount_ == 0) NotifyNewValue(this, index);
  return index;
}

int TChartSeries::Add(double value, const std::string& label, TColor color) {
  // When Y carries the value, the point's X is the current count. For example, adding to a 3-point
  // series gives X = 3. After SetHorizontal the roles swap.
  if (yIsValue_) return AddXY(xValues_->Count(), value, label, color);
  return AddXY(value, yValues_->Count(), label, color);
}

int TChartSeries::AddX(double x, const std::string& label, TColor color) {
  return AddXY(x, Count(), label, color);
}

int TChartSeries::AddY(double y, const std::string& label, TColor color) {
  return AddXY(Count(), y, label, color);
}

// A null point is an ordinary point whose own colour is clNone, the same marker that SetNull
// writes.
int TChartSeries::AddNull(const std::string& label) {
  return Add(0, label, platform::clNone);
}

int TChartSeries::AddNull(double value) {
  return Add(value, std::string(), platform::clNone);
}

int TChartSeries::AddNullXY(double x, double y, const std::string& label) {
  return AddXY(x, y, label, platform::clNone);
}

int TChartSeries::AddArray(const std::vector<double>& values) {
  UpdateGuard update(*this);
  for (double v : values) Add(v, std::string(), platform::clDefault);
  // Returns how many values were given, not the index of any added point.
  return static_cast<int>(values.size());
}

void TChartSeries::NotifyNewValue(TChartSeries* sender, int valueIndex) {
  // The chart is read before OnAfterAdd runs and is passed with this series to Gone. When Gone
  // reports true, the method stops before notifying linked series or repainting.
  const TCustomAxisPanel* chart = GetParentChart();
  if (OnAfterAdd) OnAfterAdd(sender, valueIndex);
  if (Gone(chart, this)) return;
  NotifyValue(veAdd, valueIndex);
  if (GetActive()) Repaint();
}

// ---- Deleting and clearing ---------------------------------------------------------------------

void TChartSeries::DeletePointLists(int index) {
  // The colour and label lists can be shorter than the value lists because they are sparse, so
  // each is trimmed only when it reaches the index.
  if (pointColors_ && index < static_cast<int>(pointColors_->size()))
    pointColors_->erase(pointColors_->begin() + index);
  if (index < labels_.Count()) labels_.DeleteLabel(index);
  if (marks_) {
    marks_->Positions().Delete(index);
    marks_->Items().Delete(index);
  }
}

void TChartSeries::Delete(int valueIndex) {
  if (valueIndex < 0 || valueIndex >= Count())
    throw ChartException(Format(PlotMsg_SeriesDelete, {valueIndex, Count() - 1}));
  // Every value list loses the point, then the side lists, and linked series are told which index
  // went.
  for (int i = 0; i < valuesList_.Count(); ++i) valuesList_.Get(i)->Delete(valueIndex);
  DeletePointLists(valueIndex);
  NotifyValue(veDelete, valueIndex);
  if (GetActive()) Repaint();
}

void TChartSeries::Delete(int start, int quantity, bool removeGap) {
  CHART_ASSERT(quantity > 0, "Quantity of data points to delete must be greater than zero.");
  if (start < 0) throw ChartException(Format(PlotMsg_SeriesDelete, {start, Count() - 1}));
  // start >= 0: this difference cannot overflow, the sum could.
  CHART_ASSERT(quantity <= Count() - start, "Quantity of data to delete must be less than Count.");
  // For example, with Count 10, start 7 and quantity 3, points 7 to 9 go; quantity 4 would fail
  // the check above.
  for (int i = 0; i < valuesList_.Count(); ++i) valuesList_.Get(i)->Delete(start, quantity);
  // The colour vector may end before the range does, so the end is clamped to its size. An emptied
  // vector is dropped, which returns the series to storing no colours.
  if (pointColors_ && start < static_cast<int>(pointColors_->size())) {
    const auto end = std::min(pointColors_->size(), static_cast<size_t>(start) + quantity);
    pointColors_->erase(pointColors_->begin() + start, pointColors_->begin() + end);
    if (pointColors_->empty()) pointColors_.reset();
  }
  // The label list clamps the range itself and ignores a start past its end.
  labels_.DeleteRange(start, quantity);
  if (marks_) {
    marks_->Positions().DeleteRange(start, quantity);
    marks_->Items().DeleteRange(start, quantity);
  }
  // Linked series refill as a whole: there is no single index to delete in them.
  NotifyValue(veRefresh, 0);
  if (GetActive()) Repaint();
  // With removeGap, the position list is refilled by FillSequence once the notice and repaint are
  // done.
  if (removeGap) positionValues_->FillSequence();
}

void TChartSeries::ClearLists() {
  for (int i = 0; i < valuesList_.Count(); ++i) valuesList_.Get(i)->ClearValues();
  pointColors_.reset();
  labels_.Clear();
  if (marks_) marks_->Clear();
}

void TChartSeries::Clear() {
  // The visible range is reset to -1 so that no stale indices remain until
  // CalcFirstLastVisibleIndex runs again.
  FirstVisible = -1;
  LastVisible = -1;
  ClearLists();
  if (OnClearValues) OnClearValues(this);
  NotifyValue(veClear, 0);
  // An attached function is cleared as well, after linked series have been told.
  if (attachedFunction_) attachedFunction_->Clear();
  TCustomAxisPanel* chart = GetParentChart();
  // The repaint is skipped while the chart is being destroyed.
  if (GetActive() && chart && !chart->platform::TComponent::Destroying()) Repaint();
}

// Swaps two points across every parallel list and is the swap step of SortByLabels. Each value
// list checks both indices. Colours swap only when both indices lie inside the vector, and labels
// swap whenever any exist, since Exchange grows the list to fit.
void TChartSeries::SwapValueIndex(int a, int b) {
  for (int i = 0; i < valuesList_.Count(); ++i) {
    TChartValueList* list = valuesList_.Get(i);
    list->CheckIndex(a);
    list->CheckIndex(b);
    std::swap(list->values_[static_cast<size_t>(a)], list->values_[static_cast<size_t>(b)]);
    list->modified_ = true;
  }
  if (pointColors_) {
    const int n = static_cast<int>(pointColors_->size());
    if (a < n && b < n)
      std::swap((*pointColors_)[static_cast<size_t>(a)], (*pointColors_)[static_cast<size_t>(b)]);
  }
  if (labels_.Count() > 0) labels_.Exchange(a, b);
  if (marks_) {
    marks_->Positions().Exchange(a, b);
    marks_->Items().Exchange(a, b);
  }
}

// ---- Values ------------------------------------------------------------------------------------

double TChartSeries::GetxValue(int valueIndex) const {
  return xValues_->GetValue(valueIndex);
}

double TChartSeries::GetyValue(int valueIndex) const {
  return yValues_->GetValue(valueIndex);
}

// Writes straight into the stored value, with no re-sort and no notice to linked series; only a
// repaint follows.
void TChartSeries::SetXValue(int index, double value) {
  xValues_->CheckIndex(index);
  xValues_->values_[static_cast<size_t>(index)] = value;
  xValues_->modified_ = true;
  Repaint();
}

void TChartSeries::SetYValue(int index, double value) {
  yValues_->CheckIndex(index);
  yValues_->values_[static_cast<size_t>(index)] = value;
  yValues_->modified_ = true;
  Repaint();
}

void TChartSeries::SetXLabel(int index, const std::string& text) {
  CheckListIndex(index, Count() - 1LL);
  labels_.SetLabel(index, text);
}

void TChartSeries::SetXValues(const TChartValueList* value) {
  xValues_->Assign(value);
  Repaint();
}

void TChartSeries::SetYValues(const TChartValueList* value) {
  yValues_->Assign(value);
  Repaint();
}

// Swaps the roles: X now carries the values and Y the positions, so Add puts the value on X and
// the count on Y.
void TChartSeries::SetHorizontal() {
  mainValues_ = xValues_;
  positionValues_ = yValues_;
  yIsValue_ = false;
}

void TChartSeries::ReplaceList(TChartValueList* oldList, TChartValueList* newList) {
  // Puts newList where oldList was in valuesList_, taking ownership of newList and freeing
  // oldList. Nothing happens when newList is null, is oldList, or oldList is not one of this
  // series' lists.
  if (!newList || oldList == newList || valuesList_.IndexOf(oldList) < 0) return;
  // Another series' list stays with it: taking it would leave that series a freed list.
  if (newList->owner_ && newList->owner_ != this)
    throw ChartException("ReplaceList: the new value list belongs to another series.");
  // If newList is already one of this series' lists it is pulled out first, so it is not held
  // twice; otherwise the raw pointer is adopted.
  std::unique_ptr<TChartValueList> owned = valuesList_.Extract(newList);
  if (!owned) owned.reset(newList);
  owned->owner_ = this;
  // The new list takes the old list's name and each role pointer (X, Y, main, position) that
  // pointed at the old one.
  owned->SetName(oldList->GetName());
  if (xValues_ == oldList) xValues_ = newList;
  if (yValues_ == oldList) yValues_ = newList;
  if (mainValues_ == oldList) mainValues_ = newList;
  if (positionValues_ == oldList) positionValues_ = newList;
  // The index is looked up after newList was extracted, because removing it can shift oldList's
  // position.
  const int index = valuesList_.IndexOf(oldList);
  valuesList_.Extract(oldList);  // frees it
  valuesList_.Insert(index, owned.release());
}

// ---- Colours -----------------------------------------------------------------------------------

TColor TChartSeries::GetValueColor(int valueIndex) {
  TColor own = platform::clDefault;
  if (pointColors_ && valueIndex >= 0 && valueIndex < static_cast<int>(pointColors_->size()))
    own = (*pointColors_)[static_cast<size_t>(valueIndex)];
  // A stored clDefault, or no entry at all, falls through to the plain colour. Any other stored
  // colour wins, clNone included.
  return own != platform::clDefault ? own : PlainValueColor(valueIndex);
}

TColor TChartSeries::PlainValueColor(int valueIndex) {
  // With colorEachPoint_ off, every point shares the series colour. Otherwise the colour comes by
  // index from the chart's palette, or from the global default palette when there is no chart.
  if (!colorEachPoint_) return GetSeriesColor();
  if (TCustomAxisPanel* chart = GetParentChart()) return chart->GetDefaultColor(valueIndex);
  return chart::GetDefaultColor(valueIndex);
}

void TChartSeries::SetValueColor(int index, TColor color) {
  // Setting clDefault when no vector exists changes nothing. Otherwise the vector is created with
  // Count() clDefault entries before the index check.
  if (!pointColors_) {
    if (color == platform::clDefault) return;
    pointColors_ =
        std::make_unique<std::vector<TColor>>(static_cast<size_t>(Count()), platform::clDefault);
  }
  if (index < 0 || index >= static_cast<int>(pointColors_->size())) ListIndexError(index);
  (*pointColors_)[static_cast<size_t>(index)] = color;
  Repaint();
}

void TChartSeries::SetNull(int index, bool value) {
  SetValueColor(index, value ? platform::clNone : platform::clDefault);
}

// Colours each non-null point whose value in list lies within [fromValue, toValue], bounds
// included. Only the first min(Count, list count) points are tried. For example, values 1, 5, 9
// with range 2..9 colour points 1 and 2.
void TChartSeries::ColorRange(TChartValueList* list, double fromValue, double toValue,
                              TColor color) {
  if (!list) return;
  const int n = std::min(Count(), list->Count());
  for (int i = 0; i < n; ++i) {
    const double v = list->GetValue(i);
    if (v < fromValue || v > toValue || IsNull(i)) continue;
    if (!pointColors_) {
      if (color == platform::clDefault) break;
      pointColors_ =
          std::make_unique<std::vector<TColor>>(static_cast<size_t>(Count()), platform::clDefault);
    }
    (*pointColors_)[static_cast<size_t>(i)] = color;
  }
  Repaint();
}

TColor TChartSeries::GetSeriesColor() const {
  // clDefault in seriesColor_ means the series shows InternalSeriesColor.
  return seriesColor_ == platform::clDefault ? InternalSeriesColor : seriesColor_;
}

void TChartSeries::SetSeriesColor(TColor color) {
  // Returns early when no explicit colour is set and the requested colour already equals the
  // internal one. Otherwise the colour is stored and the chart hears seChangeColor.
  if (seriesColor_ == platform::clDefault && color == InternalSeriesColor) return;
  SetColorProperty(seriesColor_, color);
  InternalSeriesColor = color;
  if (TCustomAxisPanel* chart = GetParentChart()) chart->BroadcastSeriesEvent(this, seChangeColor);
}

// ---- Order -------------------------------------------------------------------------------------

int TChartSeries::CompareLabelIndex(int a, int b) const {
  // A byte-wise string compare, reduced to -1, 0 or 1 and negated for descending order, so
  // PlotSort uses one comparator for both directions.
  const int c = GetXLabel(a).compare(GetXLabel(b));
  const int result = c < 0 ? -1 : (c > 0 ? 1 : 0);
  return LabelSortOrder == loDescending ? -result : result;
}

void TChartSeries::SortByLabels(TChartListOrder order) {
  if (order == loNone) return;
  // CompareLabelIndex reads LabelSortOrder, so it is set for the sort only. The guard resets it to
  // loNone even if the sort throws.
  struct OrderGuard {
    TChartListOrder& order;
    ~OrderGuard() { order = loNone; }
  } guard{LabelSortOrder};
  LabelSortOrder = order;
  PlotSort(
      0, Count() - 1, [this](int a, int b) { return CompareLabelIndex(a, b); },
      [this](int a, int b) { SwapValueIndex(a, b); });
  LabelSortOrder = loNone;
  // Points have moved, so positions are refilled.
  positionValues_->FillSequence();
  Repaint();
}

void TChartSeries::CheckOrder() {
  // Only an ordered main list is sorted. Positions are refilled only when the position list has no
  // value source.
  if (mainValues_->GetOrder() == loNone) return;
  mainValues_->Sort();
  if (positionValues_->GetValueSource().empty()) positionValues_->FillSequence();
  Repaint();
}

// ---- Notification ------------------------------------------------------------------------------

void TChartSeries::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored. With nested brackets, only the
  // outermost end refreshes.
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) RefreshSeries();
}

void TChartSeries::RefreshSeries() {
  NotifyValue(veRefresh, 0);
  if (TCustomAxisPanel* chart = GetParentChart()) chart->BroadcastSeriesEvent(this, seDataChanged);
}

void TChartSeries::NotifyValue(TValueEvent valueEvent, int valueIndex) {
  // Nothing is sent while updates are bracketed, or when no series is linked.
  if (updateCount_ > 0 || !linkedSeries_) return;
  // By index: a linked series may leave the list while it refills.
  for (int i = 0; i < linkedSeries_->Count(); ++i) {
    TChartSeries* linked = linkedSeries_->Items()[static_cast<size_t>(i)];
    const TSeriesRecalcOptions triggers = linked->RecalcTriggers;
    // A function's result depends on every point: it is worked out again, not patched.
    const bool hasFunction = linked->FunctionOf() != nullptr;
    // veRefresh always makes a linked series reload from this one, whatever its RecalcTriggers.
    // Every other event obeys its matching trigger flag.
    switch (valueEvent) {
      case veClear:
        if (triggers & rOnClear) linked->Clear();
        break;
      case veAdd:
        if (!(triggers & rOnInsert)) break;
        if (hasFunction)
          linked->AddValues(this);
        else
          linked->AddedValue(this, valueIndex);
        break;
      case veDelete:
        if (!(triggers & rOnDelete)) break;
        if (hasFunction)
          linked->AddValues(this);
        else
          linked->DeletedValue(this, valueIndex);
        break;
      case veRefresh:
        linked->AddValues(this);
        break;
      case veModify:
        if (triggers & rOnModify) linked->AddValues(this);
        break;
    }
  }
}

}  // namespace chart
