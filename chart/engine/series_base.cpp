// The series base: construction and freeing, joining and leaving a chart, axis binding, copying,
// sample values, mouse hover and the resolution of stored source names.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "chart/common/chart_exception.h"
#include "chart/common/date_time.h"
#include "chart/common/plot_const.h"
#include "chart/engine/axis_panel.h"
#include "chart/engine/plot_function.h"
#include "chart/engine/series.h"
#include "chart/engine/series_list.h"
#include "chart/engine/series_pointer.h"

namespace chart {

// Shared state of PlotRandom. FillSampleValues reseeds it from the generator itself, so each fill
// continues the sequence instead of restarting it.
unsigned PlotRandomSeed = 0;

int PlotRandom(int range) {
  // Linear congruential step. Unsigned arithmetic wraps modulo 2^32, and the seed advances even
  // when range is below 1.
  PlotRandomSeed = PlotRandomSeed * 134775813u + 1u;
  if (range < 1) return 0;
  // The high 32 bits of seed*range lie in [0, range): a seed of 2^31 with range 100 gives 50.
  return static_cast<int>(
      (static_cast<std::uint64_t>(PlotRandomSeed) * static_cast<std::uint64_t>(range)) >> 32);
}

namespace {

// Defaults that IsValueFormatStored and IsPercentFormatStored compare against, so only changed
// formats are stored.
const char* const kValueFormat = "#,##0.###";
const char* const kPercentFormat = "##0.## %";
// Series colour given to gallery entries that PrepareForGallery shows as disabled.
constexpr TColor kGalleryDisabledColor = 0xC0C0C0;
// RandomBounds clamps spanY to plus or minus this, which bounds the sample span when axis ranges
// are huge.
constexpr double kMaxSampleSpan = 2147483647.0;

// Pairs BeginUpdate with EndUpdate, so the update is closed even if AddSampleValues throws.
struct UpdateGuard {
  explicit UpdateGuard(TChartSeries& s) : series(s) { series.BeginUpdate(); }
  ~UpdateGuard() { series.EndUpdate(); }
  TChartSeries& series;
};

// Midnight of the local current date, with time of day dropped, used as the first X of date-time
// samples.
TDateTime Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// The automatic range of axis over the active series with points on it; false when none.
bool AxisRange(const TCustomAxisPanel* chart, const TChartAxis* axis, double& minimum,
               double& maximum) {
  // The first matching series sets minimum and maximum outright, so the caller's incoming values
  // never enter the result.
  bool any = false;
  for (TChartSeries* s : chart->SeriesList().Items()) {
    // Inactive series, empty series and series on other axes do not shape the range.
    if (!s->GetActive() || s->Count() == 0 || !s->AssociatedToAxis(axis)) continue;
    const bool horizontal = axis->Horizontal();
    const double lo = horizontal ? s->MinXValue() : s->MinYValue();
    const double hi = horizontal ? s->MaxXValue() : s->MaxYValue();
    minimum = any ? std::min(minimum, lo) : lo;
    maximum = any ? std::max(maximum, hi) : hi;
    any = true;
  }
  return any;
}

// A range of no width grows upwards by its own size; one at 0 takes fallback.
void WidenRange(double& minimum, double& maximum, double fallback) {
  // Only a zero-width range changes. 5..5 becomes 5..10, -4..-4 becomes -4..0, and 0..0 becomes
  // 0..fallback.
  if (minimum != maximum) return;
  if (minimum == 0)
    maximum = fallback;
  else
    maximum = minimum + std::fabs(minimum);
}

}  // namespace

// ---- Lifecycle ---------------------------------------------------------------------------------

TChartSeries::TChartSeries(platform::TComponent* Owner) : TCustomChartSeries(Owner) {
  // Each list enters valuesList_ as it is made.
  xValues_ = new TChartValueList(this, "X");
  // X values keep ascending order by default; Y values keep no order.
  xValues_->SetOrder(loAscending);
  yValues_ = new TChartValueList(this, "Y");
  // The main list is Y and the position list is X. WriteData writes its value and position through
  // these two.
  mainValues_ = yValues_;
  positionValues_ = xValues_;
  marks_ = std::make_unique<TSeriesMarks>(this);
  linkedSeries_ = std::make_unique<TCustomSeriesList>();
  valueFormat_ = kValueFormat;
  percentFormat_ = kPercentFormat;
}

// The order matters: the chart is left while the series is whole, then watchers are told, then
// owned objects and links are freed.
TChartSeries::~TChartSeries() {
  // Leave the chart while whole: listeners hear seRemove, linked lists and cursor are put right.
  SetParentChart(nullptr);
  // Sources, functions and tools that watch this series forget it now.
  MarkDestroying();
  // The field is cleared and the function unhooked from this series before it is deleted.
  if (TPlotFunction* f = attachedFunction_) {
    attachedFunction_ = nullptr;
    f->StoreParentSeries(nullptr);
    delete f;
  }
  RemoveAllLinkedSeries();
  // Iterates a copy after clearing the list. Only sources owned by this series are deleted; the
  // others merely stop being sources.
  const std::vector<platform::TComponent*> sources = dataSources_.Items();
  dataSources_.InternalClear();
  for (platform::TComponent* c : sources) {
    if (c->Owner() == this) delete c;
  }
  // Iterates a copy, so the loop does not depend on the calls changing linkedSeries_.
  const std::vector<TChartSeries*> linked = linkedSeries_->Items();
  for (TChartSeries* l : linked) {
    if (l->DataSources().IndexOf(this) >= 0) l->RemoveDataSource(this);
    // Whatever the linked series decided, it must not keep this one.
    l->DataSources().InternalRemove(this);
  }
  // Points go before the linked list is emptied, because the loop above needed that list.
  Clear();
  linkedSeries_->Clear();
}

// ---- Chart membership --------------------------------------------------------------------------

void TChartSeries::SetActive(bool value) {
  TCustomChartSeries::SetActive(value);
}

// Moving to the same chart does nothing, so there is no needless remove and re-add. The marks
// follow the series to its new parent.
void TChartSeries::SetParentChart(TCustomAxisPanel* chart) {
  TCustomAxisPanel* old = GetParentChart();
  if (old == chart) return;
  if (old) old->RemoveSeries(this);
  StoreParentChart(chart);
  marks_->SetParent(chart);
  if (chart) chart->InternalAddSeries(this);
}

void TChartSeries::Added() {
  TCustomChartSeries::Added();
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) return;
  // A series with no colour of its own takes a free colour from the chart, and listeners are told
  // of the change.
  if (seriesColor_ == platform::clDefault) {
    InternalSeriesColor = chart->GetFreeSeriesColor(true, this);
    chart->BroadcastSeriesEvent(this, seChangeColor);
  }
  // Axes are resolved against the new chart before CheckDataSource runs.
  RecalcGetAxis();
  // Leaving a chart took this series off its sources' linked lists: it follows them again.
  for (platform::TComponent* c : dataSources_.Items())
    if (auto* source = dynamic_cast<TChartSeries*>(c)) source->AddLinkedSeries(this);
  CheckDataSource();
}

void TChartSeries::Removed() {
  if (TCustomAxisPanel* chart = GetParentChart()) {
    // The chart's saved cursor is restored only if the chart still shows this series' cursor and
    // is not being destroyed.
    if (!chart->Destroying() && chart->GetCursor() == Cursor) chart->SetCursor(chart->SavedCursor);
  }
  RemoveAllLinkedSeries();
  // Out of its sources' linked lists, the series still hears when a source goes.
  for (platform::TComponent* c : dataSources_.Items()) {
    // Only sources that are series get a free notification; other components are left alone.
    if (dynamic_cast<TChartSeries*>(c)) FreeNotification(c);
  }
  marks_->SetParent(nullptr);
  // Custom axes belong to the chart being left.
  customHorizAxis_ = nullptr;
  customVertAxis_ = nullptr;
  horizAxisObj_ = nullptr;
  vertAxisObj_ = nullptr;
  TCustomChartSeries::Removed();
}

void TChartSeries::SetPen(const TChartPen* value) {
  TCustomChartSeries::SetPen(value);
}

// ---- Base slots --------------------------------------------------------------------------------

void TChartSeries::CalcHorizMargins(int& left, int& right) {
  left = 0;
  right = 0;
}

void TChartSeries::CalcVerticalMargins(int& top, int& bottom) {
  top = 0;
  bottom = 0;
}

void TChartSeries::CreateSubGallery(const TAddSubChart& addSubChart) {
  if (addSubChart) addSubChart(PlotMsg_Normal);
}

void TChartSeries::DeletedValue(TChartSeries* source, int valueIndex) {
  // The copy holds the source's points in the source's order only when both append, or both
  // sort the same X values the same way; otherwise the index names another point here.
  if (source && source != this) {
    const TChartListOrder mine = xValues_->GetOrder();
    const TChartListOrder theirs = source->XValues()->GetOrder();
    // With both unsorted, the points share append order whatever yIsValue_ is. Sorted copies match
    // only if both sort the same role of values, which needs equal yIsValue_. Ascending here
    // against loNone there refills through AddValues.
    const bool sameOrder = mine == theirs && (mine == loNone || yIsValue_ == source->YIsValue());
    if (!sameOrder) {
      AddValues(source);
      return;
    }
  }
  // Also reached with no source or with this series itself, where the index is taken as this
  // series' own.
  Delete(valueIndex);
}

void TChartSeries::DoAfterDrawValues() {
  if (AfterDrawValues) AfterDrawValues(this);
}

void TChartSeries::DoBeforeDrawValues() {
  if (BeforeDrawValues) BeforeDrawValues(this);
}

void TChartSeries::SetColorEachPoint(bool value) {
  SetBooleanProperty(colorEachPoint_, value);
}

void TChartSeries::SetMarks(const TSeriesMarks* value) {
  if (value) marks_->Assign(value);
}

int TChartSeries::GetZOrder() const {
  // A stored -1 means automatic placement, and the chart-given AutoZOrder is reported instead.
  return zOrder_ == -1 ? AutoZOrder : zOrder_;
}

void TChartSeries::SetZOrder(int value) {
  SetIntegerProperty(zOrder_, value);
  // Setting -1 also resets AutoZOrder to 0; any other value copies into it.
  AutoZOrder = value == -1 ? 0 : value;
}

bool TChartSeries::IsValueFormatStored() const {
  return valueFormat_ != kValueFormat;
}

bool TChartSeries::IsPercentFormatStored() const {
  return percentFormat_ != kPercentFormat;
}

// ---- Axes --------------------------------------------------------------------------------------

void TChartSeries::RecalcGetAxis() {
  // Without a chart there are no axis objects, which makes AssociatedToAxis match nothing but
  // null.
  TCustomAxisPanel* chart = GetParentChart();
  if (!chart) {
    horizAxisObj_ = nullptr;
    vertAxisObj_ = nullptr;
    return;
  }
  // Only a live custom axis of this chart is ever used.
  if (customHorizAxis_ && chart->CustomAxisIndex(customHorizAxis_) < 0) customHorizAxis_ = nullptr;
  if (customVertAxis_ && chart->CustomAxisIndex(customVertAxis_) < 0) customVertAxis_ = nullptr;
  // Bottom is the fallback: aBothHorizAxis resolves to it, and so does aCustomHorizAxis with no
  // live custom axis.
  horizAxisObj_ = chart->BottomAxis();
  if (horizAxis_ == aTopAxis)
    horizAxisObj_ = chart->TopAxis();
  else if (horizAxis_ == aCustomHorizAxis && customHorizAxis_)
    horizAxisObj_ = customHorizAxis_;
  // Left is the fallback, the same as bottom is for horizontal axes.
  vertAxisObj_ = chart->LeftAxis();
  if (vertAxis_ == aRightAxis)
    vertAxisObj_ = chart->RightAxis();
  else if (vertAxis_ == aCustomVertAxis && customVertAxis_)
    vertAxisObj_ = customVertAxis_;
}

void TChartSeries::SetHorizAxis(THorizAxis value) {
  if (horizAxis_ == value) return;
  horizAxis_ = value;
  // While loading, the custom axis is kept because the axis kind and the axis pointer may be read
  // in either order.
  if (value != aCustomHorizAxis && !Loading()) customHorizAxis_ = nullptr;
  RecalcGetAxis();
  Repaint();
}

void TChartSeries::SetVertAxis(TVertAxis value) {
  if (vertAxis_ == value) return;
  vertAxis_ = value;
  if (value != aCustomVertAxis && !Loading()) customVertAxis_ = nullptr;
  RecalcGetAxis();
  Repaint();
}

void TChartSeries::SetCustomHorizAxis(TChartAxis* axis) {
  customHorizAxis_ = axis;
  // A null axis sends the series back to the bottom axis.
  horizAxis_ = axis ? aCustomHorizAxis : aBottomAxis;
  RecalcGetAxis();
  Repaint();
}

void TChartSeries::SetCustomVertAxis(TChartAxis* axis) {
  customVertAxis_ = axis;
  vertAxis_ = axis ? aCustomVertAxis : aLeftAxis;
  RecalcGetAxis();
  Repaint();
}

bool TChartSeries::AssociatedToAxis(const TChartAxis* axis) const {
  // A series that does not use axes, or a null axis, matches nothing.
  if (!axis || !UseAxis()) return false;
  const TCustomAxisPanel* chart = GetParentChart();
  if (axis->Horizontal()) {
    // The both-axes setting matches top and bottom. Without a chart it falls back to the resolved
    // object.
    if (horizAxis_ == aBothHorizAxis && chart)
      return axis == chart->BottomAxis() || axis == chart->TopAxis();
    return horizAxisObj_ == axis;
  }
  if (vertAxis_ == aBothVertAxis && chart)
    return axis == chart->LeftAxis() || axis == chart->RightAxis();
  return vertAxisObj_ == axis;
}

TChartValueList* TChartSeries::ValueListOfAxis(const TChartAxis* axis) {
  // A series off the axes (a pie) still counts as associated to every axis: it holds no list.
  if (!UseAxis() || !AssociatedToAxis(axis)) return nullptr;
  // The choice goes by the axis direction alone: horizontal gives X values whatever yIsValue_
  // says.
  return axis->Horizontal() ? xValues_ : yValues_;
}

TChartValueList* TChartSeries::GetYValueList(const std::string& name) {
  auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  };
  const std::string wanted = upper(name);
  // Lists 0 and 1 are X and Y, so only further lists are searched. The ASCII match ignores case,
  // so "high" finds "High"; no match returns Y.
  for (int i = 2; i < valuesList_.Count(); ++i) {
    TChartValueList* list = valuesList_.Get(i);
    if (upper(list->GetName()) == wanted) return list;
  }
  return yValues_;
}

// ---- Copying -----------------------------------------------------------------------------------

void TChartSeries::AssignFormat(const TChartSeries* source) {
  // Null or self is ignored. A data source is dropped first, so the copied settings do not keep a
  // link this series never asked for.
  if (!source || source == this) return;
  if (GetDataSource()) SetDataSource(nullptr);
  // When the two series hold values in different roles, X and Y settings are swapped so each list
  // keeps its role.
  const bool same = source->yIsValue_ == yIsValue_;
  xValues_->Assign(same ? source->xValues_ : source->yValues_);
  yValues_->Assign(same ? source->yValues_ : source->xValues_);
  labelsSource_ = source->labelsSource_;
  colorSource_ = source->colorSource_;
  // Further lists are copied by index, up to the shorter of the two counts.
  const int lists = std::min(valuesList_.Count(), source->valuesList_.Count());
  for (int i = 2; i < lists; ++i) valuesList_.Get(i)->Assign(source->valuesList_.Get(i));
  marks_->Assign(source->marks_.get());
  seriesColor_ = source->seriesColor_;
  InternalSeriesColor = source->InternalSeriesColor;
  colorEachPoint_ = source->colorEachPoint_;
  valueFormat_ = source->valueFormat_;
  percentFormat_ = source->percentFormat_;
  // Another chart's custom axes are copied too, but RecalcGetAxis below drops any not live in this
  // chart.
  customHorizAxis_ = source->customHorizAxis_;
  customVertAxis_ = source->customVertAxis_;
  horizAxis_ = source->horizAxis_;
  vertAxis_ = source->vertAxis_;
  RecalcTriggers = source->RecalcTriggers;
  Cursor = source->Cursor;
  depth_ = source->depth_;
  RecalcGetAxis();
  Repaint();
}

void TChartSeries::Assign(const platform::TPersistent* source) {
  const auto* other = dynamic_cast<const TChartSeries*>(source);
  // The base copy runs even when source is no series; the series-only part then stops.
  TCustomChartSeries::Assign(source);
  if (!other || other == this) return;
  AssignFormat(other);
  // The function moves over: it computes for one series only.
  if (other->attachedFunction_ && !attachedFunction_) {
    auto* from = const_cast<TChartSeries*>(other);
    TPlotFunction* f = from->attachedFunction_;
    from->attachedFunction_ = nullptr;
    from->RemoveFreeNotification(f);
    f->StoreParentSeries(nullptr);
    SetFunction(f);
  }
  HandEntered = other->HandEntered;
  // Own points are copied when the source has no data source or holds hand-entered ones. Otherwise
  // this series links to the same sources and refills from them.
  if (!other->GetDataSource() || other->HandEntered) {
    AssignValues(const_cast<TChartSeries*>(other));
    if (other->pointColors_)
      pointColors_ = std::make_unique<std::vector<TColor>>(*other->pointColors_);
    else
      pointColors_.reset();
    labels_.Assign(other->labels_);
  } else {
    for (platform::TComponent* c : other->dataSources_.Items()) InternalAddDataSource(c, false);
  }
  CheckDataSource();
}

// ---- Sample values -----------------------------------------------------------------------------

void TChartSeries::RandomBounds(int numValues, double& minX, double& stepX, double& minY,
                                double& spanY) {
  double maxX = 0, maxY = 0;
  minX = 0;
  minY = 0;
  const TCustomAxisPanel* chart = GetParentChart();
  bool chartHasPoints = false;
  if (chart) {
    for (TChartSeries* s : chart->SeriesList().Items())
      if (s->GetActive() && s->Count() > 0) chartHasPoints = true;
  }
  if (chartHasPoints) {
    // The range comes from the series already on the same axes; with none on an axis that side is
    // 0..0.
    if (!AxisRange(chart, vertAxisObj_, minY, maxY)) minY = maxY = 0;
    if (!AxisRange(chart, horizAxisObj_, minX, maxX)) minX = maxX = 0;
    WidenRange(minY, maxY, 1000);
    // The X fallback of numValues-1 gives a step of 1 when there is no range: 0..0 with 5 values
    // becomes 0..4.
    WidenRange(minX, maxX, numValues - 1);
    // For a series whose values run horizontally, the X and Y bounds trade places.
    if (!yIsValue_) {
      std::swap(minX, minY);
      std::swap(maxX, maxY);
    }
  } else {
    // In an empty chart, date-time X starts at today and plain X at 0, one unit apart, with Y
    // spanning 0..1000.
    minX = xValues_->GetDateTime() ? Today() : 0;
    maxX = minX + numValues - 1;
    maxY = 1000;
  }
  stepX = maxX - minX;
  // With 5 values over 0..4 the step is 1. With one value the step stays the whole width, which is
  // 0 in an empty chart.
  if (numValues > 1) stepX /= numValues - 1;
  spanY = std::clamp(maxY - minY, -kMaxSampleSpan, kMaxSampleSpan);
}

void TChartSeries::AddSampleValues(int numValues, bool onlyMandatory) {
  double x = 0, stepX = 0, minY = 0, spanY = 0;
  RandomBounds(numValues, x, stepX, minY, spanY);
  // The first Y lies between minY and 99% of the span above it.
  double y = minY + PlotRandom(100) * spanY / 100;
  const double d = spanY / 4;
  for (int i = 0; i < numValues; ++i) {
    // Each point drifts by a random amount in [-d/2, d/2), and fabs keeps it non-negative. With
    // spanY 1000, d is 250 and a draw of 0 moves y down 125.
    y = std::fabs(y + PlotRandom(100) * d / 100 - d / 2);
    // onlyMandatory adds the value alone and lets the series place it.
    if (onlyMandatory)
      Add(y);
    else if (yIsValue_)
      AddXY(x, y);
    else
      AddXY(y, x);
    x += stepX;
  }
}

void TChartSeries::FillSampleValues(int numValues) {
  // Negative counts throw. Zero falls to DefaultSampleCount, and then to NumSampleValues if that
  // is below 1.
  if (numValues < 0) throw ChartException(PlotMsg_FillSample);
  if (numValues == 0) {
    numValues = DefaultSampleCount;
    if (numValues < 1) numValues = NumSampleValues();
  }
  Clear();
  // The new seed is taken from the running sequence, so repeated fills differ.
  PlotRandomSeed = static_cast<unsigned>(PlotRandom(7774444));
  {
    UpdateGuard update(*this);
    AddSampleValues(numValues, false);
    // Order is checked inside the update, so listeners hear one change for the whole fill.
    CheckOrder();
  }
  // Sample points are not counted as hand-entered, so Assign copies them only when the source has
  // no data source.
  HandEntered = false;
}

void TChartSeries::PrepareForGallery(bool isEnabled) {
  FillSampleValues(4);
  marks_->SetVisible(false);
  marks_->GetFont()->SetSize(7);
  marks_->GetCallout()->SetLength(4);
  marks_->SetDrawEvery(2);
  SetColorEachPoint(false);
  if (!isEnabled) {
    SetSeriesColor(kGalleryDisabledColor);
  } else if (TCustomAxisPanel* chart = GetParentChart()) {
    // The first series of the chart takes default colour 0 and every other series takes 1.
    SetSeriesColor(chart->GetDefaultColor(chart->SeriesList().IndexOf(this) == 0 ? 0 : 1));
  }
}

// ---- Mouse -------------------------------------------------------------------------------------

bool TChartSeries::CheckMouse(int x, int y) {
  // Without a cursor or hover events there is nothing to do, so the hit test is skipped.
  if (Cursor == platform::crDefault && !OnMouseEnter && !OnMouseLeave) return false;
  TCustomAxisPanel* chart = GetParentChart();
  const int clicked = Clicked(x, y);
  // The hit test's events may have freed the series.
  if (Gone(chart, this)) return false;
  if (clicked == -1) {
    // Leave fires once, on the change from over to not over.
    if (MouseOver) {
      MouseOver = false;
      if (OnMouseLeave) OnMouseLeave(this);
    }
    return false;
  }
  // The cursor is set on every hit, not only on entry.
  if (chart && Cursor != platform::crDefault) chart->SetCursor(Cursor);
  if (!MouseOver) {
    MouseOver = true;
    if (OnMouseEnter) OnMouseEnter(this);
  }
  return true;
}

// ---- Streaming and links -----------------------------------------------------------------------

void TChartSeries::Loaded() {
  if (!SourceNamesToLoad.empty()) {
    // The names are moved out and the member cleared, so the member is empty whatever the move
    // left behind.
    const std::vector<std::string> names = std::move(SourceNamesToLoad);
    SourceNamesToLoad.clear();
    // The stored names replace whatever was linked while reading.
    RemoveAllLinkedSeries();
    // Notifications are dropped before the list is cleared, so no freed source can still reach
    // this series through one.
    for (platform::TComponent* c : dataSources_.Items()) RemoveFreeNotification(c);
    dataSources_.InternalClear();
    if (platform::TComponent* owner = Owner()) {
      for (const std::string& name : names) {
        // Names that no longer name a component are skipped without error.
        if (platform::TComponent* c = owner->FindComponent(name)) InternalAddDataSource(c, false);
      }
    }
  }
  TCustomChartSeries::Loaded();
  // The check runs after the base finishes loading.
  CheckDataSource();
}

void TChartSeries::Notification(platform::TComponent* component, platform::TOperation operation) {
  TCustomChartSeries::Notification(component, operation);
  if (operation != platform::opRemove || !component) return;
  // A freed function is forgotten only; it is not deleted again.
  if (component == attachedFunction_) attachedFunction_ = nullptr;
  if (dataSources_.IndexOf(component) >= 0) {
    // During destruction the series is not refilled from its remaining sources.
    if (!Destroying()) RemoveDataSource(component);
    // A source that is gone is never kept, whatever the refill decided.
    dataSources_.InternalRemove(component);
  }
}

}  // namespace chart
