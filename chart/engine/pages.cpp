// Point pages: the page count, the clamped page change with its notifications, and the index
// window of the current page for each series.
#include "chart/engine/pages.h"

#include <algorithm>
#include <string>

#include "chart/common/plot_const.h"
#include "chart/engine/axis_panel.h"
#include "chart/engine/series.h"

namespace chart {

void TChartPage::SetAutoScale(bool value) {
  chart_->SetBooleanProperty(autoScale_, value);
}

void TChartPage::SetScaleLastPage(bool value) {
  chart_->SetBooleanProperty(scaleLastPage_, value);
}

// One page without paging or series. Otherwise it is the most pages any axis of the pair needs.
// The pair is picked by the first series' orientation, and each axis counts its longest active
// series: 25 points at 10 per page give (25 - 1) / 10 + 1 = 3.
int TChartPage::Count() const {
  if (maxPointsPerPage_ <= 0 || chart_->SeriesCount() == 0) return 1;
  const bool yIsValue = chart_->GetSeries(0)->YIsValue();
  TChartAxis* pair[2] = {yIsValue ? chart_->BottomAxis() : chart_->RightAxis(),
                         yIsValue ? chart_->TopAxis() : chart_->LeftAxis()};
  int result = 1;
  for (TChartAxis* axis : pair) {
    int most = 0;
    for (TChartSeries* s : chart_->SeriesList().Items())
      if (s->GetActive() && s->AssociatedToAxis(axis)) most = std::max(most, s->Count());
    if (most > 0) result = std::max(result, (most - 1) / maxPointsPerPage_ + 1);
  }
  return result;
}

void TChartPage::SetCurrent(int value) {
  // While a form is read the series have not got their points yet: kept as stored until the
  // chart is loaded.
  if (chart_->Loading()) {
    current_ = value;
    return;
  }
  // Clamped to 1..Count(). An unchanged page sends neither a repaint nor notifications.
  value = std::min(value, Count());
  if (value < 1) value = 1;
  if (value == current_) return;
  // The new page is stored before the repaint, the broadcast and OnPageChange, so each of them
  // reads it.
  current_ = value;
  chart_->Invalidate();
  TChartChangePage event;
  chart_->BroadcastPlotEvent(event);
  if (chart_->OnPageChange) chart_->OnPageChange(this);
}

void TChartPage::SetMaxPointsPerPage(int value) {
  // Negative sizes raise. Zero turns paging off, since Count then gives one page.
  if (value < 0) throw ChartException(PlotMsg_MaxPointsPerPage);
  chart_->SetIntegerProperty(maxPointsPerPage_, value);
  // A larger page size can leave fewer pages, so the current page moves to the new last one.
  if (!chart_->Loading() && Count() < current_) SetCurrent(Count());
  // Listeners hear of the change even when the current page stays as it was.
  TChartChangePage event;
  chart_->BroadcastPlotEvent(event);
}

void TChartPage::NextPage() {
  // Moves only with paging on and short of the last page.
  if (maxPointsPerPage_ > 0 && current_ < Count()) SetCurrent(current_ + 1);
}

void TChartPage::PreviousPage() {
  if (maxPointsPerPage_ > 0 && current_ > 1) SetCurrent(current_ - 1);
}

// Worked in long long so the product cannot overflow int: page 3 at 10 points per page starts at
// index 20.
long long TChartPage::FirstValueIndex() const {
  // Assign copies Current unchecked: never start before the first point.
  return (static_cast<long long>(std::max(current_, 1)) - 1) * maxPointsPerPage_;
}

void TChartPage::Assign(const platform::TPersistent* source) {
  const auto* other = dynamic_cast<const TChartPage*>(source);
  if (!other) platform::AssignError(source, this);
  // Copies the settings as they are, without clamping or notifying.
  autoScale_ = other->autoScale_;
  current_ = other->current_;
  maxPointsPerPage_ = other->maxPointsPerPage_;
  scaleLastPage_ = other->scaleLastPage_;
}

// ---- The series' page window -------------------------------------------------------------

void TChartSeries::CalcFirstLastPage(int& first, int& last) const {
  const int n = Count();
  if (n == 0) {
    first = last = -1;
    return;
  }
  const TCustomAxisPanel* chart = GetParentChart();
  const long long per = chart ? chart->Pages().GetMaxPointsPerPage() : 0;
  if (per <= 0) {
    first = 0;
    last = n - 1;
    return;
  }
  long long f = chart->Pages().FirstValueIndex();
  // A page start past the series' end falls back: 25 points at 10 per page on page 4 (f = 30)
  // restart at 10 * (25 / 10 - 1) = 10, ending at 19.
  if (f >= n) f = per * std::max(0LL, n / per - 1);
  long long l = f + per - 1;
  // A short last page ends at the last point: f = 20 with 25 points gives 25 % 10 + 20 - 1 = 24.
  if (l >= n) l = n % per + f - 1;
  first = static_cast<int>(f);
  last = static_cast<int>(l);
}

// ---- The chart's forwards ----------------------------------------------------------------

void TCustomAxisPanel::SetPages(const TChartPage* value) {
  pages_->Assign(value);
}

void TCustomAxisPanel::Loaded() {
  TCustomPlotPanelExtended::Loaded();
  // Runs the stored page through SetCurrent, which clamps it to the pages the loaded points make
  // and announces it if it moved.
  pages_->SetCurrent(pages_->GetCurrent());
}

void TCustomAxisPanel::NextPage() {
  pages_->NextPage();
}

void TCustomAxisPanel::PreviousPage() {
  pages_->PreviousPage();
}

}  // namespace chart
