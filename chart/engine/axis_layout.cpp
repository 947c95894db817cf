// The layout of one paint, without drawing: the series' Z slots and depths, the 3D depth of the
// chart, which axes show, the room each axis takes from the chart rectangle (titles outermost,
// then labels, then wall and ticks), the axes' spans and ranges, and the series' margins.
#include <algorithm>
#include <climits>

#include "chart/common/plot_const.h"
#include "chart/engine/axis.h"
#include "chart/engine/axis_panel.h"
#include "chart/engine/series.h"

namespace chart {

namespace {

constexpr auto Sat = platform::SaturatedInt;

// The common part of a and b when it is not empty.
bool Intersect(const TRect& a, const TRect& b, TRect& out) {
  const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
  if (r.Left >= r.Right || r.Top >= r.Bottom) return false;
  out = r;
  return true;
}

std::string FormatPercentMessage(std::string text, int low, int high) {
  for (int v : {low, high}) {
    const size_t at = text.find("%d");
    if (at == std::string::npos) break;
    text.replace(at, 2, std::to_string(v));
  }
  return text;
}

}  // namespace

// ---- Room of one axis --------------------------------------------------------------------------

int TChartAxis::SizeTickAxis() const {
  long long size = 0;
  if (axisPen_->GetVisible()) size += axisPen_->GetWidth() + 1LL;
  if (ticks_->GetVisible()) size += tickLength_;
  if (minorTicks_->GetVisible() && minorTickLength_ > size) size = minorTickLength_;
  return Sat(size);
}

int TChartAxis::InternalCalcSize(TPlotFont* font, int angle, int size, const std::string& text) {
  if (size != 0) return size;
  TCanvas3D* canvas = chart_ ? chart_->GetCanvas3D() : nullptr;
  if (!font || !canvas) return 0;
  const bool alongThin = horizontal_ ? (angle == 0 || angle == 180) : (angle == 90 || angle == 270);
  if (alongThin) {
    canvas->AssignFont(font);
    return canvas->GetFontHeight();
  }
  if (text.empty()) return EndLabelsWidth();
  canvas->AssignFont(font);
  return canvas->TextWidth(text);
}

int TChartAxis::SizeLabels() {
  const int size = std::max(InternalCalcSize(GetLabelsFont(), labelsAngle_, labelsSize_, ""),
                            labelsSize_ == 0 ? labelsRoom_ : 0);
  return labelsAlternate_ ? Sat(2LL * size) : size;
}

bool TChartAxis::FitLabelsRoom(const std::vector<TRect>& boxes) {
  TCanvas3D* canvas = chart_ ? chart_->GetCanvas3D() : nullptr;
  if (labelsSize_ != 0 || IsDepthAxis() || !canvas) return false;
  const int a = labelsAngle_;
  const bool thin = horizontal_ ? (a == 0 || a == 180) : (a == 90 || a == 270);
  canvas->AssignFont(GetLabelsFont());
  // Beside the widest label, a blank before the title, as the ends' size keeps it.
  const int blank = thin ? 0 : canvas->TextWidth(" ");
  // Labels aligned to the far side of the room need their width, wherever they stand now.
  const bool far = !horizontal_ && labelsAlign_ != alDefault && a % 360 == 0;
  long long need = 0;
  for (const TRect& box : boxes) {
    const long long left = box.Left, top = box.Top, right = box.Right, bottom = box.Bottom;
    long long reach;
    if (far)
      reach = right - left;
    else if (horizontal_)
      reach = otherSide_ ? PosLabels - top : bottom - PosLabels;
    else
      reach = otherSide_ ? right - PosLabels : PosLabels - left;
    need = std::max(need, reach + blank);
  }
  // Grows only: a labels-size hook that takes some back is not fought pass after pass.
  const int room = labelsAlternate_ ? SizeLabels() / 2 : SizeLabels();
  if (need <= room || need <= labelsRoom_) return false;
  labelsRoom_ = Sat(need);
  return true;
}

int TChartAxis::InflateAxisPos(int pos, int amount) const {
  // Top and left axes grow upwards and leftwards.
  return horizontal_ == otherSide_ ? Sat(static_cast<long long>(pos) - amount)
                                   : Sat(static_cast<long long>(pos) + amount);
}

void TChartAxis::InflateAxisRect(TRect& r, int amount) const {
  if (horizontal_) {
    if (otherSide_)
      r.Top = Sat(static_cast<long long>(r.Top) + amount);
    else
      r.Bottom = Sat(static_cast<long long>(r.Bottom) - amount);
  } else if (otherSide_) {
    r.Right = Sat(static_cast<long long>(r.Right) - amount);
  } else {
    r.Left = Sat(static_cast<long long>(r.Left) + amount);
  }
}

void TChartAxis::CalcRect(TRect& r, bool inflateChartRectangle) {
  isDateTime_ = IsDateTime();
  if (!inflateChartRectangle) {
    PosAxis = ApplyPosition(GetRectangleEdge(r), r);
    PosLabels = InflateAxisPos(PosAxis, SizeTickAxis());
    PosTitle = InflateAxisPos(PosLabels, SizeLabels());
    return;
  }
  if (IsDepthAxis()) {
    PosTitle = otherSide_ ? r.Right : r.Left;
  } else if (title_->GetVisible() && !title_->GetCaption().empty()) {
    InflateAxisRect(r, InternalCalcSize(title_->GetFont(), title_->GetAngle(), titleSize_,
                                        title_->GetCaption()));
    PosTitle = GetRectangleEdge(r);
  }
  if (GetLabels()) {
    int size = SizeLabels();
    if (chart_ && chart_->Axes().OnCalcLabelsSize) chart_->Axes().OnCalcLabelsSize(this, size);
    InflateAxisRect(r, size);
    PosLabels = GetRectangleEdge(r);
  }
  const long long room =
      static_cast<long long>(chart_ ? chart_->CalcWallSize(this) : 0) + SizeTickAxis();
  if (room > 0) InflateAxisRect(r, Sat(room));
  PosTitle = ApplyPosition(PosTitle, r);
  PosLabels = ApplyPosition(PosLabels, r);
}

// ---- Layout pass of the panel ------------------------------------------------------------------

void TCustomAxisPanel::Set3DPercent(int value) {
  if (value < 1 || value > 100)
    throw platform::Exception(FormatPercentMessage(PlotMsg_3dPercent, 1, 100));
  SetIntegerProperty(chart3DPercent_, value);
}

void TCustomAxisPanel::BroadcastToolEvent(TChartToolEvent event) {
  // By index: a tool may change the list.
  for (int i = 0; i < tools_->Count(); ++i) {
    TPlotCustomTool* tool = tools_->Get(i);
    if (tool->GetActive()) tool->ChartEvent(event);
  }
}

void TCustomAxisPanel::MouseLeave() {
  TCustomPlotPanelExtended::MouseLeave();
  BroadcastToolEvent(cteMouseLeave);
}

void TCustomAxisPanel::FreeTools() {
  for (int i = 0; i < tools_->Count(); ++i)
    if (auto* t = dynamic_cast<TPlotCustomToolAxis*>(tools_->Get(i))) t->ForgetAxis();
  tools_->Clear();
}

void TCustomAxisPanel::CalcLayout(const TRect& chartRect) {
  // Settings changed on the way (events, automatic ranges) queue no paint.
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{AutoRepaint, AutoRepaint};
  AutoRepaint = false;
  ChartRect = chartRect;
  ReCalcWidthHeight();
  CalcInvertedRotation();
  CalcZOrder();
  CalcWallsRect();
  // Laid out alone, on a rectangle of the caller's choosing: the room the end labels need
  // against the panel's edges and the legend is the paint's.
  LabelsArea = TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  CalcAxesAndMargins();
  // The line where drawing puts it, so that the layout alone describes every axis.
  for (TChartAxis* axis : AxesList())
    if (axis->LayoutVisible())
      axis->PosAxis = axis->ApplyPosition(axis->GetRectangleEdge(ChartRect), ChartRect);
}

void TCustomAxisPanel::CalcInvertedRotation() {
  RotationInverted = false;
  if (!GetView3D()) return;
  const TView3DOptions* o = GetView3DOptions();
  RotationInverted = o->GetOrthogonal() ? o->GetOrthoAngle() > 90 : o->GetRotation() <= 179;
}

void TCustomAxisPanel::CalcZOrder() {
  const bool is3D = GetView3D();
  MaxZOrder = is3D ? -1 : 0;
  // Each series takes its slot (bar series may share one with an earlier bar series).
  for (TChartSeries* s : SeriesList().Items())
    if (s->GetActive()) s->CalcZOrder();
  const bool inverted = DepthAxis()->GetInverted();
  for (TChartSeries* s : SeriesList().Items()) {
    if (!s->GetActive()) continue;
    if (!is3D)
      s->ZPosition = 0;
    else
      s->ZPosition =
          inverted ? s->GetZOrder() : Sat(static_cast<long long>(MaxZOrder) - s->GetZOrder());
  }
}

void TCustomAxisPanel::CalcSize3DWalls() {
  if (!GetView3D()) {
    SeriesWidth3D = SeriesHeight3D = Depth3D = Depth3DY = 0;
    return;
  }
  const TView3DOptions* o = GetView3DOptions();
  long double f = chart3DPercent_ * 0.001L;
  if (!o->GetOrthogonal()) f *= 2;
  SeriesWidth3D = PlotClampPixel(ChartWidth * f);
  const double r = o->CalcOrthoRatio();
  if (r > 1) SeriesWidth3D = PlotClampPixel(SeriesWidth3D / static_cast<long double>(r));
  SeriesHeight3D = PlotClampPixel(SeriesWidth3D * static_cast<long double>(r));
  const long long c = std::max(1LL, static_cast<long long>(MaxZOrder) + 1);
  Depth3DY = Sat(c * SeriesHeight3D);
  Depth3D = Sat(c * SeriesWidth3D);
}

bool TCustomAxisPanel::HasActiveSeries(const TChartAxis* axis) const {
  bool anyActive = false;
  for (TChartSeries* s : SeriesList().Items()) {
    if (!s->GetActive()) continue;
    anyActive = true;
    if (!s->UseAxis()) return false;
    if (s->AssociatedToAxis(axis)) return true;
  }
  return !anyActive;
}

bool TCustomAxisPanel::NoActiveSeries(const TChartAxis* axis) const {
  for (TChartSeries* s : SeriesList().Items())
    if (s->GetActive() && s->AssociatedToAxis(axis)) return false;
  return true;
}

bool TCustomAxisPanel::CalcIsAxisVisible(const TChartAxis* axis) const {
  if (!axis || !GetAxisVisible() || !axis->GetVisible()) return false;
  return axis->IsDepthAxis() ? GetView3D() : HasActiveSeries(axis);
}

void TCustomAxisPanel::CalcAxesLayout() {
  for (TChartAxis* axis : AxesList()) {
    axis->SetLayoutVisible(CalcIsAxisVisible(axis));
    axis->AdjustMaxMin();
  }
  for (TChartAxis* axis : AxesList()) axis->InternalCalcPositions();
  TRect r = ChartRect;
  const auto& axes = AxesList();
  for (size_t i = 0; i < axes.size(); ++i) {
    if (!axes[i]->LayoutVisible()) {
      // A hidden axis takes no room; the program may still want its labels placed.
      if (!Axes().OnCalcPosLabels) continue;
      TRect edge = r;
      axes[i]->CalcRect(edge, false);
      Axes().OnCalcPosLabels(axes[i], axes[i]->PosLabels);
      continue;
    }
    TRect room = r;
    axes[i]->CalcRect(room, i < 5);
    Intersect(room, r, r);
  }
  ChartRect = r;
  ReCalcWidthHeight();
  for (TChartAxis* axis : AxesList()) axis->InternalCalcPositions();
}

void TCustomAxisPanel::CalcAxesAndMargins() {
  // A label wider than the whole area would take room for ever: a few passes settle any other.
  constexpr int kPasses = 4;
  const TRect start = ChartRect;
  TRect inset{0, 0, 0, 0};
  const auto& axes = AxesList();
  for (TChartAxis* axis : axes) axis->ResetLabelsRoom();
  for (TChartSeries* s : SeriesList().Items()) s->MarksRoom = TRect{0, 0, 0, 0};
  for (int pass = 0;; ++pass) {
    CalcAxesLayout();
    for (TChartSeries* s : SeriesList().Items())
      if (s->GetActive()) s->CalcDepthPositions();
    CalcSeriesMargins();
    if (pass == kPasses) return;
    // What the labels drawn now need: their own room across the axis (the axes that take room),
    // and room beside the chart for the end labels that stand past LabelsArea along it.
    bool fits = true;
    TRect past{0, 0, 0, 0};
    const TRect& area = LabelsArea;
    std::vector<TChartAxis*> measured;
    for (size_t i = 0; i < axes.size(); ++i) {
      TChartAxis* axis = axes[i];
      if (!axis->LayoutVisible() || axis->IsDepthAxis() || !axis->GetLabels()) continue;
      if (i >= 5 && FixedChartRect) continue;
      // Each label measured once: for the axis' own room and for the room beside the chart; when
      // this layout stands, the axis draws them as they are.
      axis->CalcLabelsAndTicks();
      measured.push_back(axis);
      std::vector<TRect> boxes;
      for (const TChartAxis::TAxisLabelItem& label : axis->LabelItems)
        if (label.Shown) boxes.push_back(axis->LabelBounds(label.Pixel, label.Text, label.Format));
      if (i < 5 && axis->FitLabelsRoom(boxes)) fits = false;
      if (FixedChartRect) continue;
      for (const TRect& box : boxes) {
        if (axis->Horizontal()) {
          past.Left = std::max(past.Left, Sat(static_cast<long long>(area.Left) - box.Left));
          past.Right = std::max(past.Right, Sat(static_cast<long long>(box.Right) - area.Right));
        } else {
          past.Top = std::max(past.Top, Sat(static_cast<long long>(area.Top) - box.Top));
          past.Bottom =
              std::max(past.Bottom, Sat(static_cast<long long>(box.Bottom) - area.Bottom));
        }
      }
    }
    if (KeepMovedMarksRoom()) fits = false;
    if (fits && past.Left == 0 && past.Top == 0 && past.Right == 0 && past.Bottom == 0) {
      for (TChartAxis* axis : measured) axis->KeepLaidOutLabels();
      return;
    }
    inset.Left = Sat(static_cast<long long>(inset.Left) + past.Left);
    inset.Top = Sat(static_cast<long long>(inset.Top) + past.Top);
    inset.Right = Sat(static_cast<long long>(inset.Right) + past.Right);
    inset.Bottom = Sat(static_cast<long long>(inset.Bottom) + past.Bottom);
    TRect r{Sat(static_cast<long long>(start.Left) + inset.Left),
            Sat(static_cast<long long>(start.Top) + inset.Top),
            Sat(static_cast<long long>(start.Right) - inset.Right),
            Sat(static_cast<long long>(start.Bottom) - inset.Bottom)};
    // Never turned inside out, nor empty (an empty side means the whole panel).
    r.Right = std::max(r.Right, Sat(r.Left + 1LL));
    r.Bottom = std::max(r.Bottom, Sat(r.Top + 1LL));
    ChartRect = r;
    ReCalcWidthHeight();
  }
}

bool TCustomAxisPanel::KeepMovedMarksRoom() {
  bool grew = false;
  // Over a copy of the list: a mark-text event may free a series.
  const std::vector<TChartSeries*> series = SeriesList().Items();
  for (TChartSeries* s : series) {
    if (TChartSeries::Gone(this, s) || !s->GetActive() || !s->MovesMarks() || !s->MandatoryAxis())
      continue;
    // Along the values, up to half the chart each way: past that no room would do.
    const bool vertical = !s->MandatoryAxis()->Horizontal();
    const int most = (vertical ? ChartHeight : ChartWidth) / 2;
    TRect& room = s->MarksRoom;
    if (std::max({room.Left, room.Top, room.Right, room.Bottom}) >= most) continue;
    // Marks pushed up or down a whole chart past it would take the most room anyway.
    const long long h = ChartHeight;
    const TRect b = s->PlacedMarksBounds(
        TRect{ChartRect.Left, Sat(ChartRect.Top - h), ChartRect.Right, Sat(ChartRect.Bottom + h)});
    if (b.Left > b.Right || TChartSeries::Gone(this, s)) continue;
    auto grow = [&](int& side, long long past) {
      const int wanted = Sat(std::min<long long>(side + std::max(0LL, past), most));
      if (wanted <= side) return;
      side = wanted;
      grew = true;
    };
    if (vertical) {
      grow(room.Top, static_cast<long long>(ChartRect.Top) - b.Top);
      grow(room.Bottom, static_cast<long long>(b.Bottom) - ChartRect.Bottom);
    } else {
      grow(room.Left, static_cast<long long>(ChartRect.Left) - b.Left);
      grow(room.Right, static_cast<long long>(b.Right) - ChartRect.Right);
    }
  }
  return grew;
}

void TCustomAxisPanel::CalcSeriesMargins() {
  for (TChartAxis* axis : AxesList()) {
    TRect m{0, 0, 0, 0};
    // Over a copy of the list: a mark-text event may free a series.
    const std::vector<TChartSeries*> series = SeriesList().Items();
    for (TChartSeries* s : series) {
      if (TChartSeries::Gone(this, s) || !s->GetActive() || !s->AssociatedToAxis(axis)) continue;
      int a = 0, b = 0;
      // Moved marks stand along the values.
      const TRect room = s->MandatoryAxis() == axis ? s->MarksRoom : TRect{0, 0, 0, 0};
      if (axis->Horizontal()) {
        s->CalcHorizMargins(a, b);
        a = Sat(a + static_cast<long long>(room.Left));
        b = Sat(b + static_cast<long long>(room.Right));
        if (axis->GetAutomaticMinimum()) m.Left = std::max(m.Left, a);
        if (axis->GetAutomaticMaximum()) m.Right = std::max(m.Right, b);
      } else {
        s->CalcVerticalMargins(a, b);
        a = Sat(a + static_cast<long long>(room.Top));
        b = Sat(b + static_cast<long long>(room.Bottom));
        if (axis->GetAutomaticMaximum()) m.Top = std::max(m.Top, a);
        if (axis->GetAutomaticMinimum()) m.Bottom = std::max(m.Bottom, b);
      }
    }
    int minOffset = axis->GetMinimumOffset();
    int maxOffset = axis->GetMaximumOffset();
    const bool offset = minOffset != 0 || maxOffset != 0;
    if (axis->GetInverted()) std::swap(minOffset, maxOffset);
    if (axis->Horizontal()) {
      m.Left = Sat(static_cast<long long>(m.Left) + minOffset);
      m.Right = Sat(static_cast<long long>(m.Right) + maxOffset);
    } else {
      m.Bottom = Sat(static_cast<long long>(m.Bottom) + minOffset);
      m.Top = Sat(static_cast<long long>(m.Top) + maxOffset);
    }
    // No margins: the range stays exactly as AdjustMaxMin left it.
    if (m.Left != 0 || m.Right != 0 || m.Top != 0 || m.Bottom != 0) axis->AdjustMaxMinRect(m);
    // The wider range may need wider labels: the title stands outside the labels' new size.
    if (offset && axis->LayoutVisible() && !axis->IsDepthAxis() && axis->GetLabels())
      axis->PosTitle = axis->InflateAxisPos(axis->PosLabels, axis->SizeLabels());
  }
}

}  // namespace chart
