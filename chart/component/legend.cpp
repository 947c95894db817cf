/*
 * Implements the legend's settings, its symbol, title and item list, the text shown for each item,
 * and hit-testing of clicks. Setters store a new value and repaint: the symbol goes through its
 * owning legend, title text goes through the parent chart's CanvasChanged, and integer legend
 * settings go through the panel when there is one. CalcLegendStyle writes ResolvedStyle, which
 * HasCheckBoxes, FormattedLegend and CountShownSeries-style queries then read, so it has to run
 * before they give meaningful results. Clicked and DoMouseDown work on cells_, which drawing
 * fills; ForgetItemAreas empties it.
 */
#include "chart/component/legend.h"

#include <algorithm>
#include <cstdlib>

#include "chart/canvas/canvas3d.h"
#include "chart/canvas/geometry.h"
#include "chart/common/plot_const.h"
#include "chart/component/chart.h"
#include "chart/engine/engine_globals.h"

namespace chart {

namespace {

// A null or hidden pen takes no room, so layout sums can add this for any frame or line. A hidden
// pen of width 3 adds 0.
int VisiblePenWidth(const TChartPen* pen) {
  return pen && pen->GetVisible() ? pen->GetWidth() : 0;
}

}  // namespace

// --- TChartLegendGradient ---

TChartLegendGradient::TChartLegendGradient(std::function<void()> onChange)
    : TPlotGradient(std::move(onChange)) {
  SetDirection(gdLeftRight);
  SetStartColor(platform::clSilver);
  SetEndColor(platform::clWhite);
}

// --- TLegendSymbol ---

TLegendSymbol::TLegendSymbol(TCustomChartLegend* legend) : legend_(legend) {
  // All three sub-objects share one callback, so editing the symbol's gradient, pen or shadow
  // repaints the owning legend.
  auto changed = [this] { Repaint(); };
  gradient_ = std::make_unique<TPlotGradient>(changed);
  pen_ = std::make_unique<TChartPen>(changed);
  shadow_ = std::make_unique<TPlotShadow>(changed);
}

TLegendSymbol::~TLegendSymbol() = default;

void TLegendSymbol::Repaint() {
  // A symbol with no legend stores its changes without repainting.
  if (legend_) legend_->Repaint();
}

namespace {

// Stores value; true when it changed.
template <class T>
bool Change(T& variable, const T& value) {
  if (variable == value) return false;
  variable = value;
  return true;
}

}  // namespace

// Repaint only runs when Change reports a different value, so setting an equal value costs no
// redraw.
void TLegendSymbol::SetContinuous(const bool& v) {
  if (Change(continuous_, v)) Repaint();
}
void TLegendSymbol::SetDefaultPen(const bool& v) {
  if (Change(defaultPen_, v)) Repaint();
}
void TLegendSymbol::SetGradient(const TCustomPlotGradient* v) {
  // Null sources are ignored, and the symbol keeps its own instances, filling them through Assign.
  if (v) gradient_->Assign(v);
}
void TLegendSymbol::SetPen(const TChartPen* v) {
  if (v) pen_->Assign(*v);
}
void TLegendSymbol::SetPosition(const TLegendSymbolPosition& v) {
  if (Change(position_, v)) Repaint();
}
void TLegendSymbol::SetShadow(const TPlotShadow* v) {
  if (v) shadow_->Assign(v);
}
void TLegendSymbol::SetSquared(const bool& v) {
  if (Change(squared_, v)) Repaint();
}
void TLegendSymbol::SetVisible(const bool& v) {
  if (Change(visible_, v)) Repaint();
}
void TLegendSymbol::SetWidth(const int& v) {
  if (Change(width_, v)) Repaint();
}
void TLegendSymbol::SetWidthUnits(const TLegendSymbolSize& v) {
  if (Change(widthUnits_, v)) Repaint();
}

// CalcHeight is bound to the legend's CalcItemHeight in the legend's constructor. Percent example:
// textWidth 150 and width_ 20 give 150 × 20 × 0.01 = 30. The product is computed in long double,
// so it is not done in int.
int TLegendSymbol::CalcWidth(int textWidth) const {
  if (!visible_) return 0;
  if (squared_) return (CalcHeight ? CalcHeight() : 0) - 5;
  if (widthUnits_ == lcsPixels) return width_;
  return Round(static_cast<long double>(textWidth) * width_ * 0.01L);
}

void TLegendSymbol::Draw(TColor color, const TRect& r) {
  // Nothing is drawn unless the legend has a parent panel with a 3D canvas.
  TCustomPlotPanel* panel = legend_ ? legend_->ParentChart() : nullptr;
  if (!panel || !panel->GetCanvas3D()) return;
  TCanvas3D& canvas = *panel->GetCanvas3D();
  if (shadow_->GetSize() != 0) shadow_->Draw(canvas, r);
  canvas.AssignVisiblePen(pen_.get());
  if (gradient_->GetVisible()) {
    // The gradient's end color is overwritten with each item's color on every call. The brush is
    // then cleared so that Rectangle only outlines the symbol and leaves the gradient visible.
    gradient_->SetEndColor(color);
    gradient_->Draw(canvas, r);
    canvas.Brush->SetStyle(platform::bsClear);
  } else {
    canvas.Brush->SetStyle(platform::bsSolid);
    canvas.Brush->SetColor(color);
  }
  if (pen_->GetVisible()) canvas.Rectangle(r);
}

void TLegendSymbol::Assign(const platform::TPersistent* source) {
  // Sources of other types and self-assignment are ignored. Fields are copied directly, skipping
  // the per-field setter repaints, and the symbol repaints once at the end.
  const auto* other = dynamic_cast<const TLegendSymbol*>(source);
  if (!other || other == this) return;
  continuous_ = other->continuous_;
  defaultPen_ = other->defaultPen_;
  gradient_->Assign(other->gradient_.get());
  pen_->Assign(*other->pen_);
  position_ = other->position_;
  shadow_->Assign(other->shadow_.get());
  squared_ = other->squared_;
  visible_ = other->visible_;
  width_ = other->width_;
  widthUnits_ = other->widthUnits_;
  Repaint();
}

// --- TLegendTitle ---

TLegendTitle::TLegendTitle(TCustomPlotPanel* parent) : TPlotShape(parent) {
  text_ = std::make_unique<platform::TStringList>();
  // Title text edits notify the parent chart's CanvasChanged rather than calling Repaint.
  text_->OnChange = [this] {
    if (ParentChart()) ParentChart()->CanvasChanged();
  };
  // Each default is written both as the current value and as its Default field, so the two agree
  // after construction.
  SetTransparent(true);
  DefaultTransparent = true;
  const platform::TFontStyles bold{platform::fsBold};
  GetFont()->SetStyle(bold);
  GetFont()->DefaultStyle = bold;
  if (TPlotShadow* shadow = GetShadow()) {
    shadow->SetSize(2);
    shadow->SetColor(platform::clSilver);
    shadow->DefaultSize = 2;
    shadow->DefaultColor = platform::clSilver;
  }
}

TLegendTitle::~TLegendTitle() = default;

void TLegendTitle::SetText(const platform::TStrings* v) {
  if (!v) return;
  text_->Assign(*v);
  Repaint();
}

void TLegendTitle::SetTextAlignment(const platform::TAlignment& v) {
  if (textAlignment_ == v) return;
  textAlignment_ = v;
  Repaint();
}

std::string TLegendTitle::GetCaption() const {
  return text_->Count() > 0 ? text_->Get(0) : std::string();
}

void TLegendTitle::SetCaption(const std::string& v) {
  // An empty caption leaves no lines at all, so GetCaption then returns an empty string.
  text_->Clear();
  if (!v.empty()) text_->Add(v);
}

int TLegendTitle::FrameWidth() const {
  return VisiblePenWidth(GetFrame());
}

// Leaves the canvas font set to the title font and caches the result in height_, which
// CalcShapeBounds reads. Example: 2 lines at font height 14 with an opaque frame of width 1 give
// 28 + 2 + 2 = 32.
int TLegendTitle::CalcHeight() {
  if (!ParentChart() || !ParentChart()->GetCanvas3D()) return 0;
  TCanvas3D& canvas = *ParentChart()->GetCanvas3D();
  canvas.AssignFont(GetFont());
  height_ = text_->Count() * canvas.GetFontHeight();
  if (!GetTransparent()) height_ += 2 + 2 * FrameWidth();
  return height_;
}

int TLegendTitle::TotalWidth() {
  if (!ParentChart() || !ParentChart()->GetCanvas3D()) return 0;
  TCanvas3D& canvas = *ParentChart()->GetCanvas3D();
  canvas.AssignFont(GetFont());
  int widest = 0;
  for (int i = 0; i < text_->Count(); ++i)
    widest = std::max(widest, canvas.TextWidth(text_->Get(i)));
  int w = widest + canvas.TextWidth("W");
  if (!GetTransparent()) w += 2 * FrameWidth() + (GetShadow() ? GetShadow()->GetHorizSize() : 0);
  return w;
}

void TLegendTitle::CalcShapeBounds(const TRect& r) {
  // The bounds are inset 2 pixels, and their height is the height_ from the last CalcHeight call,
  // so CalcHeight must run first.
  ShapeBounds = TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Top + 2 + height_};
  if (GetTransparent() || !GetShadow()) return;
  const int h = GetShadow()->GetHorizSize();
  const int v = GetShadow()->GetVertSize();
  // The box shrinks on the side the shadow falls toward. A horizontal shadow of 3 moves Right in
  // by 3, and -3 moves Left right by 3 (Left -= -3). A negative vertical shadow lowers Top, while
  // a positive one leaves the bounds as they are.
  if (h > 0) ShapeBounds.Right -= h;
  if (h < 0) ShapeBounds.Left -= h;
  if (v < 0) ShapeBounds.Top -= v;
}

void TLegendTitle::DrawText() {
  if (!ParentChart() || !ParentChart()->GetCanvas3D()) return;
  TCanvas3D& canvas = *ParentChart()->GetCanvas3D();
  canvas.AssignFont(GetFont());
  canvas.SetTextAlign(0);
  canvas.SetBackMode(cbmTransparent);
  const int m = canvas.TextWidth("W");
  const int fh = canvas.GetFontHeight();
  const TRect& r = ShapeBounds;
  if (GetTextFormat() == ttfHtml) {
    // Every line at once; the HTML renderer breaks the lines itself.
    canvas.TextOut(r.Left + m / 2, r.Top + 1, text_->GetText(), true);
    return;
  }
  for (int i = 0; i < text_->Count(); ++i) {
    const std::string line = text_->Get(i);
    const int w = canvas.TextWidth(line);
    // Example: bounds Left 10 and Right 110, a line of width 40 and "W" 10. Left alignment gives x
    // 15, right gives 65, and centered gives 60 - 20 = 40. Line i is drawn fh × i below r.Top + 1.
    int x = r.Left + m / 2;
    if (textAlignment_ == platform::taRightJustify)
      x = r.Right - w - m / 2;
    else if (textAlignment_ == platform::taCenter)
      x = (r.Left + r.Right) / 2 - w / 2;
    canvas.TextOut(x, r.Top + 1 + i * fh, line);
  }
}

void TLegendTitle::Assign(const platform::TPersistent* source) {
  // Title fields are copied only from another TLegendTitle, but the base shape's Assign runs for
  // every source.
  if (const auto* other = dynamic_cast<const TLegendTitle*>(source); other && other != this) {
    text_->Assign(*other->text_);
    textAlignment_ = other->textAlignment_;
  }
  TPlotShape::Assign(source);
}

// --- TLegendItem, TLegendItems ---

void TLegendItem::SetText(const std::string& v) {
  // owner_ is the list that created the item in TLegendItems::Get.
  if (text_ == v) return;
  text_ = v;
  owner_->Custom = true;
  if (owner_->Legend()) owner_->Legend()->Repaint();
}

TLegendItem* TLegendItems::Get(int index) {
  if (index < 0) return nullptr;
  CheckListIndex(index, kMostItems - 1);
  // The list grows sparsely. Get(5) on an empty list makes 6 slots but creates only slot 5, and
  // the others are created when first requested. The resize runs only after the bound check has
  // passed.
  if (index >= Count()) items_.resize(static_cast<size_t>(index) + 1);
  auto& slot = items_[static_cast<size_t>(index)];
  if (!slot) slot = std::make_unique<TLegendItem>(this);
  return slot.get();
}

void TLegendItems::Clear() {
  // Custom is left as it was.
  items_.clear();
  if (legend_) legend_->Repaint();
}

// --- TCustomChartLegend: settings ---

TCustomChartLegend::TCustomChartLegend(TCustomPlotPanel* parent)
    : TPlotCustomShapePosition(parent, {}, [](std::function<void()> onChange) {
        // The base receives a factory that builds a TChartLegendGradient, so the legend background
        // gets the silver-to-white defaults.
        return std::unique_ptr<TCustomPlotGradient>(
            std::make_unique<TChartLegendGradient>(std::move(onChange)));
      }) {
  dividingLines_ = std::make_unique<TChartHiddenPen>([this] { Repaint(); });
  symbol_ = std::make_unique<TLegendSymbol>(this);
  // A squared symbol's width therefore follows the legend's item height.
  symbol_->CalcHeight = [this] { return CalcItemHeight(); };
  // The title's parent is the panel, not the legend, so title text edits reach the chart's
  // CanvasChanged.
  title_ = std::make_unique<TLegendTitle>(parent);
}

// An unowned component that the watched series is registered with through FreeNotification. When
// that series is removed, it clears series_ so the legend keeps no pointer to a freed series.
class TCustomChartLegend::SeriesWatch : public platform::TComponent {
 public:
  explicit SeriesWatch(TCustomChartLegend& legend) : TComponent(nullptr), legend_(legend) {}
  void Notification(platform::TComponent* component, platform::TOperation operation) override {
    if (operation == platform::opRemove && component == legend_.series_) legend_.series_ = nullptr;
  }

 private:
  TCustomChartLegend& legend_;
};

TCustomChartLegend::~TCustomChartLegend() = default;

TCustomChart* TCustomChartLegend::Chart() const {
  return dynamic_cast<TCustomChart*>(ParentChart());
}

void TCustomChartLegend::SetAlignment(const TLegendAlignment& v) {
  if (alignment_ == v) return;
  alignment_ = v;
  Repaint();
}

void TCustomChartLegend::SetCheckBoxes(const bool& v) {
  SetBooleanProperty(checkBoxes_, v);
}

void TCustomChartLegend::SetCheckBoxesStyle(const TCheckBoxesStyle& v) {
  if (checkBoxesStyle_ == v) return;
  checkBoxesStyle_ = v;
  // Example: shown series A (active), B (inactive) and C (active) in list order. Switching to
  // radio deactivates C and leaves A active. Series with ShowInLegend off are left untouched.
  if (v == cbsRadio && Chart()) {
    bool first = true;
    for (TChartSeries* s : Chart()->SeriesList().Items()) {
      if (!s->GetShowInLegend() || !s->GetActive()) continue;
      if (!first) s->SetActive(false);
      first = false;
    }
  }
  Repaint();
}

// ColorWidth is the symbol's Width under another name.
int TCustomChartLegend::GetColorWidth() const {
  return symbol_->GetWidth();
}

void TCustomChartLegend::SetColorWidth(const int& v) {
  symbol_->SetWidth(v);
}

void TCustomChartLegend::SetCurrentPage(const bool& v) {
  SetBooleanProperty(currentPage_, v);
}

void TCustomChartLegend::SetDividingLines(const TChartPen* v) {
  if (v) dividingLines_->Assign(*v);
}

void TCustomChartLegend::SetFirstValue(const int& v) {
  // The check runs before anything is stored.
  if (v < 0) throw LegendException(PlotMsg_LegendFirstValue);
  SetIntegerProperty(firstValue_, v);
}

void TCustomChartLegend::SetIntegerProperty(int& variable, int value) {
  if (ParentChart())
    ParentChart()->SetIntegerProperty(variable, value);
  else
    variable = value;
}

void TCustomChartLegend::SetFontSeriesColor(const bool& v) {
  SetBooleanProperty(fontSeriesColor_, v);
}
void TCustomChartLegend::SetHorizMargin(const int& v) {
  SetIntegerProperty(horizMargin_, v);
}
void TCustomChartLegend::SetVertMargin(const int& v) {
  SetIntegerProperty(vertMargin_, v);
}
void TCustomChartLegend::SetInverted(const bool& v) {
  SetBooleanProperty(inverted_, v);
}
void TCustomChartLegend::SetLeftPercent(const int& v) {
  SetIntegerProperty(leftPercent_, v);
}
void TCustomChartLegend::SetTopPercent(const int& v) {
  SetIntegerProperty(topPercent_, v);
}

void TCustomChartLegend::SetLegendStyle(const TLegendStyle& v) {
  if (legendStyle_ == v) return;
  legendStyle_ = v;
  // The style is resolved at once, so ResolvedStyle is current before the repaint.
  CalcLegendStyle();
  Repaint();
}

void TCustomChartLegend::SetMaxNumRows(const int& v) {
  SetIntegerProperty(maxNumRows_, v);
}

void TCustomChartLegend::SetPositionUnits(const TPlotUnits& v) {
  if (positionUnits_ == v) return;
  positionUnits_ = v;
  Repaint();
}

void TCustomChartLegend::SetResizeChart(const bool& v) {
  SetBooleanProperty(resizeChart_, v);
}

void TCustomChartLegend::SetSymbol(const TLegendSymbol* v) {
  symbol_->Assign(v);
}

void TCustomChartLegend::SetTextStyle(const TLegendTextStyle& v) {
  if (textStyle_ == v) return;
  textStyle_ = v;
  Repaint();
}

void TCustomChartLegend::SetTitle(const TLegendTitle* v) {
  title_->Assign(v);
}

void TCustomChartLegend::SetTopPos(const int& v) {
  SetIntegerProperty(topPos_, v);
}

void TCustomChartLegend::SetVertSpacing(const int& v) {
  SetIntegerProperty(vertSpacing_, v);
}

void TCustomChartLegend::SetSeries(TChartSeries* v) {
  // The watch is created on the first change. It stops watching the old series and starts watching
  // the new one. The legend repaints even when the series is unchanged.
  if (v != series_) {
    if (!seriesWatch_) seriesWatch_ = std::make_unique<SeriesWatch>(*this);
    if (series_) seriesWatch_->RemoveFreeNotification(series_);
    if (v) seriesWatch_->FreeNotification(v);
  }
  series_ = v;
  Repaint();
}

void TCustomChartLegend::Assign(const platform::TPersistent* source) {
  // Fields are copied directly, bypassing the setters: no per-field repaint, no radio fix-up of
  // series, no FirstValue check, and ResolvedStyle is not recalculated. The base Assign always
  // runs.
  if (const auto* o = dynamic_cast<const TCustomChartLegend*>(source); o && o != this) {
    alignment_ = o->alignment_;
    checkBoxes_ = o->checkBoxes_;
    checkBoxesStyle_ = o->checkBoxesStyle_;
    currentPage_ = o->currentPage_;
    dividingLines_->Assign(*o->dividingLines_);
    firstValue_ = o->firstValue_;
    fontSeriesColor_ = o->fontSeriesColor_;
    horizMargin_ = o->horizMargin_;
    vertMargin_ = o->vertMargin_;
    inverted_ = o->inverted_;
    leftPercent_ = o->leftPercent_;
    topPercent_ = o->topPercent_;
    legendStyle_ = o->legendStyle_;
    maxNumRows_ = o->maxNumRows_;
    positionUnits_ = o->positionUnits_;
    resizeChart_ = o->resizeChart_;
    symbol_->Assign(o->symbol_.get());
    textStyle_ = o->textStyle_;
    title_->Assign(o->title_.get());
    topPos_ = o->topPos_;
    vertSpacing_ = o->vertSpacing_;
  }
  TPlotCustomShapePosition::Assign(source);
}

// --- TCustomChartLegend: queries ---

bool TCustomChartLegend::ShouldDraw() const {
  if (!GetVisible()) return false;
  // A legend with check boxes draws even when no series is active, so the user can switch series
  // back on.
  if (HasCheckBoxes()) return true;
  const TCustomChart* chart = Chart();
  return chart && chart->CountActiveSeries() > 0;
}

TChartSeries* TCustomChartLegend::GetLegendSeries() const {
  TCustomChart* chart = Chart();
  if (!chart) return nullptr;
  // A series that left the chart is no longer the legend's.
  if (series_) {
    const auto& items = chart->SeriesList().Items();
    if (std::find(items.begin(), items.end(), series_) != items.end()) return series_;
  }
  return chart->GetASeries();
}

void TCustomChartLegend::PrepareSymbolPen() {
  // LegendPen is null when DefaultPen is on; otherwise it points to the symbol's pen.
  if (TCustomChart* chart = Chart())
    chart->LegendPen = symbol_->GetDefaultPen() ? nullptr : symbol_->GetPen();
}

int TCustomChartLegend::CalcItemHeight() {
  TCustomPlotPanel* panel = ParentChart();
  if (!panel || !panel->GetCanvas3D()) return 0;
  // Example: font height 13 with check boxes is raised to 17. VertSpacing 2 makes 19, and a
  // vertical legend with a visible dividing line of width 1 makes 20.
  int h = panel->GetCanvas3D()->GetFontHeight();
  if (HasCheckBoxes()) h = std::max(h, 17);
  h += vertSpacing_;
  if (GetVertical()) h += VisiblePenWidth(dividingLines_.get());
  return h;
}

int TCustomChartLegend::FirstItemTop() {
  // Example: bounds Top 50, titleHeight_ 20 and an opaque title with vertical shadow -2 give 50 +
  // 22 + 2 = 74. titleHeight_ and TitleShown are set outside this function.
  int top = ShapeBounds.Top;
  if (TitleShown) {
    top += titleHeight_ + 2;
    if (!title_->GetTransparent() && title_->GetShadow())
      top += std::abs(title_->GetShadow()->GetVertSize());
  }
  return top;
}

void TCustomChartLegend::CalcLegendStyle() {
  // In auto mode, check boxes force the series style. Otherwise two or more active series list
  // series, and one or none lists the values of a single series.
  if (legendStyle_ != lsAuto) {
    ResolvedStyle = legendStyle_;
  } else if (checkBoxes_) {
    ResolvedStyle = lsSeries;
  } else {
    const TCustomChart* chart = Chart();
    ResolvedStyle = chart && chart->CountActiveSeries() > 1 ? lsSeries : lsValues;
  }
}

TChartSeries* TCustomChartLegend::ListedSeries(int index) const {
  const TCustomChart* chart = Chart();
  // Passes !checkBoxes_, the same flag CountShownSeries applies: with check boxes, inactive series
  // are counted too.
  return chart ? chart->SeriesLegend(index, !checkBoxes_) : nullptr;
}

int TCustomChartLegend::CountShownSeries() const {
  const TCustomChart* chart = Chart();
  if (!chart) return 0;
  int n = 0;
  for (const TChartSeries* s : chart->SeriesList().Items())
    if (s->GetShowInLegend() && (checkBoxes_ || s->GetActive())) ++n;
  return n;
}

std::string TCustomChartLegend::FormattedLegend(int index) {
  TCustomChart* chart = Chart();
  if (!chart) return {};
  switch (ResolvedStyle) {
    case lsSeries:
      return chart->SeriesTitleLegend(index, !checkBoxes_);
    case lsValues:
      return chart->FormattedValueLegend(GetLegendSeries(), index);
    case lsLastValues: {
      // Here index is a series position, and CountLegendItems() - 1 selects that series' last
      // legend value.
      TChartSeries* s = ListedSeries(index);
      return s ? chart->FormattedValueLegend(s, s->CountLegendItems() - 1) : std::string();
    }
    default:
      return {};
  }
}

std::string TCustomChartLegend::FormattedValue(TChartSeries* series, int valueIndex) {
  // A null series or value index -1 gives an empty string.
  if (!series || valueIndex == -1) return {};
  const std::string s = series->LegendString(valueIndex, textStyle_);
  // One row: a blank for each line break, CR LF ones included.
  std::string row;
  // PlotLineEnd returns where the current line ends and sets next to the start of the following
  // line. A blank is added only between lines, so "A\r\nB" becomes "A B".
  for (size_t start = 0, next = 0; start < s.size(); start = next) {
    const size_t end = PlotLineEnd(s, start, next);
    row.append(s, start, end - start);
    if (end < s.size()) row += ' ';
  }
  return row;
}

// --- TCustomChartLegend: clicks ---

int TCustomChartLegend::Clicked(int x, int y) {
  TRect r = ShapeBounds;
  // OnLegendSize can reserve room on the legend's right edge, and points in that room never hit an
  // item.
  if (OnLegendSize) {
    int extra = 0;
    OnLegendSize(this, extra);
    r.Right -= extra;
  }
  if (!PointInRect(r, x, y)) return -1;
  // Cells are half-open rectangles tested in drawing order, and the first match wins. With no
  // recorded cells, every click returns -1.
  for (const ItemCell& cell : cells_)
    if (x >= cell.Rect.Left && x < cell.Rect.Right && y >= cell.Rect.Top && y < cell.Rect.Bottom)
      return cell.ValueIndex;
  return -1;
}

bool TCustomChartLegend::DoMouseDown(int index) {
  // Without check boxes, or for index -1, the click is left unhandled.
  if (!HasCheckBoxes() || index == -1) return false;
  if (checkBoxesStyle_ == cbsRadio) {
    // Radio style walks the listed series until ListedSeries returns null and activates only the
    // series at index. Check style toggles just that one series. Both report the click as handled,
    // even when index names no series.
    for (int i = 0;; ++i) {
      TChartSeries* s = ListedSeries(i);
      if (!s) break;
      s->SetActive(i == index);
    }
  } else if (TChartSeries* s = ListedSeries(index)) {
    s->SetActive(!s->GetActive());
  }
  return true;
}

}  // namespace chart
