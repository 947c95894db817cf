/*
 * Keeps one named column of doubles for a chart series in a vector that grows in blocks, with
 * count_ marking how many leading slots are in use. Appends can keep the column in ascending or
 * descending order, and inserts, deletes and swaps shift the raw doubles directly. Minimum,
 * maximum, total and absolute total are cached and recomputed lazily whenever modified_ is set. An
 * owning series, when present, takes the list into its ValuesList, hears about edits and performs
 * sort swaps. TChartValueLists owns lists through unique_ptr, skipping null and duplicates, and
 * hands ownership back on Extract.
 */
#include "chart/engine/value_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "chart/common/chart_exception.h"
#include "chart/common/format_float.h"
#include "chart/common/general.h"
#include "chart/engine/series.h"
#include "chart/engine/series_source.h"

namespace chart {

TChartValueList::TChartValueList(TChartSeries* owner, const std::string& name)
    : name_(name), owner_(owner) {
  modified_ = true;
  // The owner's ValuesList takes ownership through a unique_ptr, so the owner's collection, not
  // the caller, ends the list's life.
  if (owner_) owner_->ValuesList().Add(this);
  ClearValues();
}

TChartValueList::~TChartValueList() {
  ClearValues();
}

void TChartValueList::CheckIndex(int index) const {
  // Throws on an empty list for every index, which is also how First and Last fail when there are
  // no values.
  if (index < 0 || index >= count_) {
    throw ChartException(
        Format("ValueList %s: index %d out of bounds (0 to %d).", {name_, index, count_ - 1}));
  }
}

double TChartValueList::GetValue(int index) const {
  CheckIndex(index);
  return values_[static_cast<size_t>(index)];
}

void TChartValueList::SetValue(int index, double value) {
  CheckIndex(index);
  values_[static_cast<size_t>(index)] = value;
  modified_ = true;
  if (owner_) owner_->NotifyValue(veModify, index);
}

double TChartValueList::First() const {
  return GetValue(0);
}

double TChartValueList::Last() const {
  // On an empty list this asks for index -1 and throws.
  return GetValue(count_ - 1);
}

int TChartValueList::Count() const {
  CHART_ASSERT(count_ <= Capacity(), "ValueList Count (" + std::to_string(count_) +
                                         ") greater than array length (" +
                                         std::to_string(Capacity()) + ").");
  return count_;
}

void TChartValueList::SetCount(int value) {
  CHART_ASSERT(value >= 0, "ValueList Count must be greater than zero.");
  while (value > Capacity()) Grow();
  count_ = value;
  modified_ = true;
}

void TChartValueList::Grow() {
  // The block is at least one slot, so the loop in SetCount always ends.
  const size_t step = static_cast<size_t>(std::max(1, PlotDefaultCapacity));
  const size_t length = values_.size() + step;
  // The array's length grows by whole blocks; the storage under it doubles, so that appending
  // stays cheap for long series.
  if (length > values_.capacity()) values_.reserve(std::max(length, values_.capacity() * 2));
  values_.resize(length);
}

int TChartValueList::AddChartValue(double value) {
  TempValue = value;
  return AddChartValue();
}

int TChartValueList::AddChartValue() {
  const double t = TempValue;
  const int n = count_;
  int index = n;
  // The search only runs when the new value would break the order; otherwise it lands at the end.
  // For ascending 1,3,5 with t = 3, the walk stops at v[1] = 3 (not greater), so index is 2 and
  // the list becomes 1,3,3,5: equal values go after the ones already stored.
  if (order_ != loNone && n > 0) {
    const double* v = values_.data();
    if (order_ == loAscending) {
      if (t < v[n - 1]) {
        int i = n - 1;
        while (i >= 0 && v[i] > t) --i;
        index = i + 1;
      }
    } else if (t > v[n - 1]) {
      int i = n - 1;
      while (i >= 0 && v[i] < t) --i;
      index = i + 1;
    }
  }
  // Grow may reallocate, so the data pointer is fetched again below rather than reusing the one
  // taken for the search.
  if (n >= Capacity()) Grow();
  double* v = values_.data();
  if (index < n)
    std::memmove(v + index + 1, v + index, sizeof(double) * static_cast<size_t>(n - index));
  v[index] = t;
  ++count_;
  modified_ = true;
  return index;
}

void TChartValueList::InsertChartValue(int index, double value) {
  // index may equal count_, which appends; this path neither checks the list's order nor notifies
  // the owner.
  if (index < 0 || index > count_) {
    throw ChartException(
        Format("ValueList %s: insert index %d out of bounds (0 to %d).", {name_, index, count_}));
  }
  if (count_ >= Capacity()) Grow();
  double* v = values_.data();
  if (index < count_)
    std::memmove(v + index + 1, v + index, sizeof(double) * static_cast<size_t>(count_ - index));
  v[index] = value;
  ++count_;
  modified_ = true;
}

void TChartValueList::Delete(int index) {
  CheckIndex(index);
  double* v = values_.data();
  // Deleting the last element moves zero bytes.
  std::memmove(v + index, v + index + 1, sizeof(double) * static_cast<size_t>(count_ - index - 1));
  --count_;
  modified_ = true;
}

void TChartValueList::Delete(int start, int quantity) {
  // Returns before any index check, so deleting nothing from an empty list does not throw.
  if (quantity == 0) return;
  if (quantity < 0) {
    throw ChartException(
        Format("ValueList %s: quantity %d to delete is negative.", {name_, quantity}));
  }
  CheckIndex(start);
  // start is inside the list: this difference cannot overflow, the sum could.
  CHART_ASSERT(quantity <= count_ - start, "Quantity of data to delete must be less than Count.");
  double* v = values_.data();
  const int rest = count_ - start - quantity;
  if (rest > 0)
    std::memmove(v + start, v + start + quantity, sizeof(double) * static_cast<size_t>(rest));
  count_ -= quantity;
  modified_ = true;
}

void TChartValueList::ClearValues() {
  count_ = 0;
  // Swapping with an empty vector releases the storage itself, not just the elements, so the next
  // append starts growing from zero.
  std::vector<double>().swap(values_);
  modified_ = true;
}

int TChartValueList::Locate(double value) const {
  return Locate(value, 0, count_ - 1);
}

// A linear scan with exact equality that returns the first match; the range is clamped to the
// list, and a NaN is never found.
int TChartValueList::Locate(double value, int first, int last) const {
  first = std::max(first, 0);
  last = std::min(last, count_ - 1);
  for (int i = first; i <= last; ++i)
    if (values_[static_cast<size_t>(i)] == value) return i;
  return -1;
}

double TChartValueList::MaxValue() {
  if (modified_) RecalcStats();
  return maximum_;
}

double TChartValueList::MinValue() {
  if (modified_) RecalcStats();
  return minimum_;
}

double TChartValueList::Total() {
  if (modified_) RecalcStats();
  return total_;
}

double TChartValueList::TotalABS() {
  if (modified_) RecalcStats();
  return totalAbs_;
}

double TChartValueList::Range() {
  if (modified_) RecalcStats();
  return maximum_ - minimum_;
}

void TChartValueList::RecalcStats() {
  // Shrinks count_ back to the array length before computing, so the scan never reads past the
  // storage.
  if (count_ > Capacity()) count_ = Capacity();
  if (count_ <= 0) {
    minimum_ = maximum_ = total_ = totalAbs_ = 0;
    modified_ = false;
  } else {
    RecalcStats(0);
  }
}

// A nonzero startIndex folds values from there into the stats already held, so the earlier values
// must already be counted in minimum_, maximum_ and the totals. From zero, 2,-5,4 gives minimum
// -5, maximum 4, total 1 and absolute total 11.
void TChartValueList::RecalcStats(int startIndex) {
  const double* v = values_.data();
  int i = std::max(startIndex, 0);
  if (i == 0 && count_ > 0) {
    minimum_ = maximum_ = total_ = v[0];
    totalAbs_ = std::fabs(v[0]);
    i = 1;
  }
  for (; i < count_; ++i) {
    const double x = v[i];
    // After seeding, minimum never exceeds maximum, so a value cannot be both new minimum and new
    // maximum, and the else is enough.
    if (x < minimum_)
      minimum_ = x;
    else if (x > maximum_)
      maximum_ = x;
    total_ += x;
    totalAbs_ += std::fabs(x);
  }
  modified_ = false;
}

void TChartValueList::Scroll() {
  // Moves the first value to the end and shifts the rest left by one; the cached stats remain
  // valid because the same values remain.
  if (count_ > 1) std::rotate(values_.begin(), values_.begin() + 1, values_.begin() + count_);
}

void TChartValueList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(values_[static_cast<size_t>(index1)], values_[static_cast<size_t>(index2)]);
  modified_ = true;
  if (owner_) owner_->NotifyValue(veModify, index1);
}

void TChartValueList::FillSequence() {
  for (int i = 0; i < count_; ++i) values_[static_cast<size_t>(i)] = i;
  modified_ = true;
  if (owner_) owner_->NotifyValue(veModify, 0);
}

int TChartValueList::CompareValueIndex(int a, int b) const {
  const double va = GetValue(a), vb = GetValue(b);
  const int result = va < vb ? -1 : (va > vb ? 1 : 0);
  // Negating the result makes one comparison serve both orders.
  return order_ == loDescending ? -result : result;
}

void TChartValueList::Sort() {
  if (order_ == loNone) return;
  const TPlotCompareProc compare = [this](int a, int b) { return CompareValueIndex(a, b); };
  TPlotSwapProc swap;
  // With an owner, the sort leaves every swap to the owner's SwapValueIndex instead of swapping
  // here.
  if (owner_) {
    swap = [this](int a, int b) { owner_->SwapValueIndex(a, b); };
  } else {
    swap = [this](int a, int b) {
      std::swap(values_[static_cast<size_t>(a)], values_[static_cast<size_t>(b)]);
      modified_ = true;
    };
  }
  PlotSort(0, count_ - 1, compare, swap);
}

// Copies only the settings, not the values or the count.
void TChartValueList::Assign(const TChartValueList* source) {
  if (!source || source == this) return;
  order_ = source->order_;
  dateTime_ = source->dateTime_;
  valueSource_ = source->valueSource_;
}

std::string TChartValueList::ToString(int index) const {
  return FloatToStr(GetValue(index));
}

void TChartValueList::SetDateTime(bool value) {
  // Goes through the owner's setter so the owner handles the change.
  if (owner_)
    owner_->SetBooleanProperty(dateTime_, value);
  else
    dateTime_ = value;
}

void TChartValueList::InitDateTime(bool value) {
  dateTime_ = value;
  // Also records the value as the default.
  defaultDateTime_ = value;
}

void TChartValueList::SetValueSource(const std::string& value) {
  if (value == valueSource_) return;
  valueSource_ = value;
  if (owner_) owner_->CheckDataSource();
}

void TChartValueList::ReadMultiplier(double value) {
  // Any multiplier other than 1 only produces a message; the value is not stored.
  if (value != 1)
    ShowMessageUser(
        "Error: Multiplier property is obsolete.\r"
        "Modify PlotDefs.inc (enable Multiplier) and recompile.");
}

// ---- TChartValueLists --------------------------------------------------------------------------

TChartValueList* TChartValueLists::Get(int index) const {
  // Null for any index outside the list instead of throwing.
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

int TChartValueLists::IndexOf(const TChartValueList* list) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == list) return static_cast<int>(i);
  return -1;
}

void TChartValueLists::Add(TChartValueList* list) {
  if (!list || IndexOf(list) >= 0) return;
  // The collection now owns the list; a null or already-present pointer is ignored, so no list is
  // owned twice.
  items_.emplace_back(list);
}

std::unique_ptr<TChartValueList> TChartValueLists::Extract(TChartValueList* list) {
  const int i = IndexOf(list);
  if (i < 0) return nullptr;
  // The caller takes ownership, and the list stays alive after leaving the collection; an unknown
  // pointer yields null.
  std::unique_ptr<TChartValueList> result = std::move(items_[static_cast<size_t>(i)]);
  items_.erase(items_.begin() + i);
  return result;
}

void TChartValueLists::Insert(int index, TChartValueList* list) {
  if (!list || IndexOf(list) >= 0) return;
  // Out-of-range indexes are clamped, so a negative index inserts first and a large one appends.
  index = std::clamp(index, 0, Count());
  items_.emplace(items_.begin() + index, list);
}

}  // namespace chart
