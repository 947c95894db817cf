// The legend's layout and drawing: style and paging, rows and columns that fit, the texts and
// their column widths, the box, the title, the items, and the room taken off the chart.
#include <algorithm>
#include <climits>

#include "chart/canvas/canvas3d.h"
#include "chart/canvas/geometry.h"
#include "chart/common/html_text.h"
#include "chart/component/chart.h"
#include "chart/component/legend.h"
#include "chart/engine/engine_globals.h"
#include "chart/panel/editor_controls.h"

namespace chart {

namespace {

// AutoRepaint off while the legend draws, whatever leaves the drawing.
class RepaintOff {
 public:
  // Saves the panel's AutoRepaint and turns it off; the destructor puts the saved value back, so
  // every return from DrawLegend, the early one included, restores it. Copying is deleted so that
  // the value is restored only once.
  explicit RepaintOff(TCustomPlotPanel& panel) : panel_(panel), saved_(panel.AutoRepaint) {
    panel_.AutoRepaint = false;
  }
  ~RepaintOff() { panel_.AutoRepaint = saved_; }
  RepaintOff(const RepaintOff&) = delete;
  RepaintOff& operator=(const RepaintOff&) = delete;

 private:
  TCustomPlotPanel& panel_;
  bool saved_;
};

// Tells whether a text column is drawn right-aligned for a text style. Column 0 is right-aligned
// for the value, percent, X-value and X-and styles. Any other column index is right-aligned only
// for the right-value, right-percent and X-and styles. For example, ltsXAndValue right-aligns both
// columns, while ltsRightValue right-aligns only the second.
bool RightAlignedColumn(int column, TLegendTextStyle style) {
  if (column == 0)
    return style == ltsLeftValue || style == ltsLeftPercent || style == ltsXValue ||
           style == ltsValue || style == ltsPercent || style == ltsXAndValue ||
           style == ltsXAndPercent;
  return style == ltsRightValue || style == ltsRightPercent || style == ltsXAndValue ||
         style == ltsXAndPercent;
}

// Narrows a 64-bit count to an int clamped to 0..INT_MAX: a negative count such as -3 becomes 0,
// and a count above INT_MAX becomes INT_MAX.
int ClampCount(long long v) {
  return static_cast<int>(std::clamp<long long>(v, 0, INT_MAX));
}

}  // namespace

// The title is reparented as well, so it always draws on the same panel as its legend.
void TCustomChartLegend::SetParent(TCustomPlotPanel* panel) {
  TPlotCustomShapePosition::SetParent(panel);
  title_->SetParent(panel);
}

// A set bevel wins over the frame pen. A missing or hidden frame counts as 0 pixels.
int TCustomChartLegend::FrameWidthForLayout() const {
  if (GetBevel() != platform::bvNone) return GetBevelWidth();
  const TChartPen* frame = GetFrame();
  return frame && frame->GetVisible() ? frame->GetWidth() : 0;
}

// Counts how many steps of step pixels fit between start and the chart's end, with the frame taken
// off both sides. The end is ChartRect.Bottom for rows and ChartWidth for columns, and the count
// is capped at ItemCount. It returns 0 when there is no chart, when start is at or past the limit,
// or when step is not positive. For example, Bottom 400, frame 1, start 100 and step 20 give
// (400-2-100)/20 = 14.
int TCustomChartLegend::FitCount(int start, int step, bool rows) const {
  const TCustomChart* chart = Chart();
  if (!chart) return 0;
  const int limit = rows ? chart->ChartRect.Bottom : chart->ChartRect.Right;
  if (start >= limit || step <= 0) return 0;
  const long long size = rows ? chart->ChartRect.Bottom : chart->ChartWidth;
  const long long fit = (size - 2LL * FrameWidthForLayout() - start) / step;
  return std::min(ClampCount(fit), ItemCount);
}

// Fills Texts for values firstValue_..LastIndex, so Texts[k] belongs to value firstValue_+k, and
// Texts is empty when LastIndex < firstValue_. Each formatted legend text is split at
// PlotColumnSeparator: the part before the first separator goes to column 0 and the part up to the
// second separator goes to column 1. Anything after the second separator is dropped, and a text
// with no separator leaves column 1 empty.
void TCustomChartLegend::StoreTexts() {
  TCustomChart* chart = Chart();
  Texts.clear();
  if (!chart) return;
  for (int i = firstValue_; i <= LastIndex; ++i) {
    const std::string text = chart->FormattedLegend(i);
    std::array<std::string, 2> columns;
    const size_t sep = text.find(PlotColumnSeparator);
    columns[0] = text.substr(0, sep);
    if (sep != std::string::npos) {
      const std::string rest = text.substr(sep + 1);
      columns[1] = rest.substr(0, rest.find(PlotColumnSeparator));
    }
    Texts.push_back(std::move(columns));
  }
}

// Only with AutoColumnWidths are ColWidths measured again, as the widest text in each column (HTML
// extent in HTML format); otherwise the stored widths stand. With custom items, column 0 is
// measured from the items' own texts. The result adds two space widths less one, so spaces of 4
// and columns of 50 and 20 give 77.
int TCustomChartLegend::CalcTextWidth() {
  TCanvas3D& canvas = *ParentChart()->GetCanvas3D();
  const bool html = GetTextFormat() == ttfHtml;
  auto width = [&](const std::string& s) {
    if (s.empty()) return 0;
    return html ? HtmlTextExtent(canvas, s).Width : canvas.TextWidth(s);
  };
  if (AutoColumnWidths) {
    ColWidths = {0, 0};
    for (size_t i = 0; i < Texts.size(); ++i) {
      const std::string& first =
          Items.Custom ? Items.Get(static_cast<int>(i))->GetText() : Texts[i][0];
      ColWidths[0] = std::max(ColWidths[0], width(first));
      ColWidths[1] = std::max(ColWidths[1], width(Texts[i][1]));
    }
  }
  return 2 * canvas.TextWidth(" ") - 1 + ColWidths[0] + ColWidths[1];
}

void TCustomChartLegend::DrawLegend() {
  TCustomChart* chart = Chart();
  if (!chart || !chart->GetCanvas3D()) return;
  // Stays alive until the end of the method, so layout changes made to the panel below never
  // trigger a repaint partway through.
  RepaintOff repaintOff(*chart);
  TCanvas3D& canvas = *chart->GetCanvas3D();
  // DrawItem pushes one click cell per drawn item, so the cells always describe this pass only.
  cells_.clear();
  CalcLegendStyle();
  const int fw = FrameWidthForLayout();
  const bool custom = GetCustomPosition();

  // A position in percent is turned into pixels, and the box keeps its size. For example,
  // leftPercent_ 25 on a chart 800 wide puts Left at 200.
  if (custom && positionUnits_ == muPercent) {
    const int w = ShapeBounds.Right - ShapeBounds.Left;
    const int h = ShapeBounds.Bottom - ShapeBounds.Top;
    ShapeBounds.Left = Round(leftPercent_ * static_cast<long double>(chart->GetWidth()) * 0.01L);
    ShapeBounds.Top = Round(topPercent_ * static_cast<long double>(chart->GetHeight()) * 0.01L);
    ShapeBounds.Right = ShapeBounds.Left + w;
    ShapeBounds.Bottom = ShapeBounds.Top + h;
  }

  const int perPage = chart->Pages().GetMaxPointsPerPage();
  // With the values style on a current page, the first value comes from the page. Other styles on
  // a paged chart start at 0, and otherwise firstValue_ keeps its earlier value.
  const bool pageValues = ResolvedStyle == lsValues && currentPage_ && perPage > 0;
  if (pageValues)
    firstValue_ = ClampCount(chart->Pages().FirstValueIndex());
  else if (perPage > 0 && ResolvedStyle != lsValues)
    firstValue_ = 0;

  int n = 0;
  if (ResolvedStyle == lsValues) {
    TChartSeries* s = GetLegendSeries();
    // A legend series hidden from the legend gives no items.
    n = s && s->GetShowInLegend() ? s->CountLegendItems() : 0;
  } else {
    n = CountShownSeries();
  }
  // ItemCount never goes below 0, and on a page it never exceeds the page's point count.
  ItemCount = std::max(0, n - firstValue_);
  if (pageValues) ItemCount = std::min(ItemCount, perPage);

  chart->LegendBackColor = GetColor();
  canvas.AssignFont(GetFont());
  TitleShown = title_->GetVisible() && title_->GetText()->Count() > 0;
  if (TitleShown) {
    titleHeight_ = title_->CalcHeight();
    // The legend font is assigned again because the title's height was measured in between.
    canvas.AssignFont(GetFont());
  }
  const int space = canvas.TextWidth(" ");
  const int itemHeight = CalcItemHeight();
  const int checkExtra = HasCheckBoxes() ? 15 : 0;
  // The box's height less its rows.
  const int margin = Round(itemHeight * 0.1L);
  // With itemHeight 20, the margin is Round(2.0) = 2 and the box starts at 6 pixels, before the
  // title's height plus 2 and any title shadow are added.
  int boxHeight = 2 + 2 * margin;
  if (TitleShown) {
    boxHeight += titleHeight_ + 2;
    if (!title_->GetTransparent() && title_->GetShadow())
      boxHeight += std::abs(title_->GetShadow()->GetVertSize());
  }

  int textWidth = 0;
  if (GetVertical()) {
    // A vertical box's top sits topPos_ percent down the chart bounds. Its rows are those that fit
    // between the first item and the chart bottom, and texts are stored only for those rows.
    if (!custom)
      ShapeBounds.Top =
          chart->ChartBounds.Top +
          Round(topPos_ *
                static_cast<long double>(chart->ChartBounds.Bottom - chart->ChartBounds.Top) *
                0.01L);
    ColumnCount = 1;
    RowCount = FitCount(FirstItemTop(), itemHeight, true);
    LastIndex = firstValue_ + std::min(ItemCount, RowCount) - 1;
    StoreTexts();
  } else {
    // Texts for every item are stored first, because the column width depends on them. LastIndex
    // is then narrowed once the columns and rows are known.
    LastIndex = firstValue_ + ItemCount - 1;
    StoreTexts();
    textWidth = CalcTextWidth();
    SymbolPixels = symbol_->CalcWidth(textWidth);
    if (!custom) {
      if (alignment_ == laBottom) {
        // The bottom edge stands above ChartRect.Bottom by the chart shadow, the frame and 1
        // pixel. OnLegendSize receives that amount before the edge is set.
        int amount = (chart->GetShadow() ? chart->GetShadow()->GetVertSize() : 0) + fw + 1;
        if (OnLegendSize) OnLegendSize(this, amount);
        ShapeBounds.Bottom = chart->ChartRect.Bottom - amount;
      } else {
        ShapeBounds.Top = chart->ChartRect.Top + fw + 1;
      }
    }
    // Columns step by symbol plus text plus 8 pixels (35 with check boxes) from x 8. Rows round
    // up, so 7 items in 3 columns give (7-1)/3+1 = 3 rows, capped at maxNumRows_.
    ColumnCount = FitCount(8, SymbolPixels + textWidth + (HasCheckBoxes() ? 35 : 8), false);
    if (ColumnCount < 1)
      RowCount = 0;
    else
      RowCount = std::min((ItemCount - 1) / ColumnCount + 1, maxNumRows_);
    // A box in its place takes at most half the height the titles leave: the chart keeps the
    // other half, and the rows that do not fit are hidden, the last first.
    if (!custom) {
      // For example, ChartRect 300 high gives half = 150. With boxHeight 6 and itemHeight 20 that
      // allows (150-6)/20 = 7 rows.
      const long long half =
          (static_cast<long long>(chart->ChartRect.Bottom) - chart->ChartRect.Top) / 2;
      RowCount = std::min<long long>(RowCount, (half - boxHeight) / std::max(itemHeight, 1));
    }
    RowCount = std::max(RowCount, 0);
    // Columns times rows is formed in 64 bits so the product cannot overflow before it is capped
    // at ItemCount.
    LastIndex = firstValue_ +
                static_cast<int>(std::min<long long>(
                    ItemCount, static_cast<long long>(ColumnCount) * RowCount)) -
                1;
  }
  // With no item to show, nothing is drawn and the chart rectangle is not resized.
  if (LastIndex < firstValue_) return;

  // Height.
  const int height = itemHeight * RowCount + boxHeight;
  // A bottom-aligned box in its place keeps its bottom edge and grows upward; any other box grows
  // down from its top.
  if (alignment_ == laBottom && !custom)
    ShapeBounds.Top = ShapeBounds.Bottom - height;
  else
    ShapeBounds.Bottom = ShapeBounds.Top + height;

  // Width.
  int itemStart = 0;
  if (GetVertical()) {
    // The vertical width is the text width plus 10 plus the symbol, widened to the title's width
    // when needed. A right-aligned box ends at the chart's right edge, less the legend shadow, the
    // frame, 1 pixel and the check-box room. Right is set from itemStart, so the box includes that
    // room.
    textWidth = CalcTextWidth();
    SymbolPixels = symbol_->CalcWidth(textWidth + 10);
    int width = textWidth + 10 + SymbolPixels;
    if (OnLegendSize) OnLegendSize(this, width);
    if (TitleShown) {
      width = std::max(width, title_->TotalWidth());
      canvas.AssignFont(GetFont());
    }
    if (!custom) {
      if (alignment_ == laLeft) {
        ShapeBounds.Left = chart->ChartRect.Left + fw + 1;
      } else {
        const int shadow = GetShadow() ? GetShadow()->GetHorizSize() : 0;
        ShapeBounds.Left = chart->ChartRect.Right - shadow - fw - 1 - width - checkExtra;
      }
    }
    itemStart = ShapeBounds.Left + checkExtra;
    ShapeBounds.Right = itemStart + width;
  } else {
    // Each column takes text plus symbol plus 6 pixels, and check boxes add 13 per column plus 8.
    int width = ColumnCount * (textWidth + SymbolPixels + 6) + 10;
    if (HasCheckBoxes()) width += ColumnCount * 13 + 8;
    if (TitleShown) {
      width = std::max(width, title_->TotalWidth());
      canvas.AssignFont(GetFont());
    }
    // The width is capped at the chart width and halved, so an odd width loses a pixel: 301
    // becomes 300. With topPos_ 0 the box centres on ChartXCenter, and each percent moves it right
    // by one percent of the bounds width left over.
    const int half = std::min(chart->ChartWidth, width) / 2;
    if (!custom)
      ShapeBounds.Left = Round(topPos_ *
                               static_cast<long double>(chart->ChartBounds.Right -
                                                        chart->ChartBounds.Left - 2 * half) *
                               0.01L) +
                         chart->ChartXCenter - half;
    ShapeBounds.Right = ShapeBounds.Left + 2 * half;
    itemStart = ShapeBounds.Left + checkExtra;
  }

  // The hook receives the final bounds before anything is drawn.
  if (chart->OnGetLegendRect) chart->OnGetLegendRect(chart, ShapeBounds);
  Draw();
  // The title is placed inside the drawn box. The legend font is assigned again afterwards,
  // because the items draw in the legend font.
  if (TitleShown) {
    title_->CalcShapeBounds(ShapeBounds);
    title_->Draw();
    title_->DrawText();
  }
  canvas.AssignFont(GetFont());
  // The last field is the check boxes' left edge, 4 pixels inside the box.
  DrawItems(ItemLayout{margin, itemHeight, space, textWidth, itemStart, ShapeBounds.Left + 4});
  chart->LegendPen = nullptr;
  // Runs only after the box is drawn, since it uses the final ShapeBounds.
  ResizeChartRect();
}

void TCustomChartLegend::DrawItems(const ItemLayout& layout) {
  // Without custom items the list starts empty, and DrawItem writes each item's text, position and
  // symbol rectangle back into it. Custom items are instead read back as they stand.
  if (!Items.Custom) Items.Clear();
  const int shown = LastIndex - firstValue_ + 1;
  for (int k = 0; k < shown; ++k) DrawItem(k, shown, layout);
}

void TCustomChartLegend::DrawItem(int k, int shown, const ItemLayout& l) {
  TCustomChart* chart = Chart();
  TCanvas3D& canvas = *chart->GetCanvas3D();
  // An inverted legend lists values from LastIndex down to firstValue_.
  const int valueIndex = inverted_ ? LastIndex - k : firstValue_ + k;
  const bool checks = HasCheckBoxes();

  canvas.Brush->SetColor(GetColor());
  canvas.Brush->SetStyle(platform::bsClear);
  PrepareSymbolPen();

  int row = k;
  int offset = 0;
  if (!GetVertical()) {
    // Items fill each row left to right. With 3 columns, item 5 sits in row 1, column 2, offset by
    // 2 column widths (plus 15 pixels each with check boxes).
    row = k / ColumnCount;
    offset = (k % ColumnCount) * (l.textWidth + SymbolPixels + 6 + (checks ? 15 : 0));
  }
  const int start = l.itemStart + offset;
  int symbolLeft = start + 6;
  int textLeft = start + SymbolPixels + 10;
  // With the symbol on the left, the text starts after the symbol plus 10 pixels, moved right by
  // the symbol's shadow. Otherwise the text starts at the column and the symbol follows after the
  // text width.
  if (symbol_->GetPosition() == spLeft) {
    if (symbol_->GetShadow()->GetHorizSize() > 0) textLeft += symbol_->GetShadow()->GetHorizSize();
  } else {
    textLeft = start + 6;
    symbolLeft = start + l.textWidth + 6;
  }
  // Half the vertical spacing goes above the item, so the text sits in the middle of its spaced
  // row.
  int y = FirstItemTop() + l.margin + 1 + row * l.itemHeight + vertSpacing_ / 2;
  // The item answers clicks in its row, from its column's start (its check box, else the item)
  // to the next column's; the outer columns reach the box's sides.
  const int columnStart = (checks ? l.checkLeft : l.itemStart) + offset;
  TRect cell{ShapeBounds.Left, y, ShapeBounds.Right, y + l.itemHeight};
  if (!GetVertical()) {
    if (k % ColumnCount > 0) cell.Left = columnStart;
    if (k % ColumnCount < ColumnCount - 1)
      cell.Right = columnStart + l.textWidth + SymbolPixels + 6 + (checks ? 15 : 0);
  }
  // Each cell maps a click area to the value it shows, in drawing order.
  cells_.push_back({cell, valueIndex});
  if (chart->OnGetLegendPos) chart->OnGetLegendPos(chart, valueIndex, symbolLeft, y, textLeft);

  // The values style takes every item from the legend series. The other styles take the series
  // listed at this index.
  TChartSeries* listed = ResolvedStyle == lsValues ? nullptr : ListedSeries(valueIndex);
  TChartSeries* legendSeries = ResolvedStyle == lsValues ? GetLegendSeries() : nullptr;
  if (fontSeriesColor_) {
    if (listed)
      canvas.Font->SetColor(listed->GetSeriesColor());
    else if (legendSeries)
      canvas.Font->SetColor(legendSeries->LegendItemColor(valueIndex));
  }

  // Texts, two columns.
  canvas.SetBackMode(cbmTransparent);
  const bool html = GetTextFormat() == ttfHtml;
  const size_t textIndex = static_cast<size_t>(valueIndex - firstValue_);
  TLegendItem* item = Items.Get(k);
  int x = textLeft;
  for (int column = 0; column < 2; ++column) {
    // The series style never right-aligns. A right-aligned text is anchored at its column's right
    // edge, so x plus the column width.
    const bool right = ResolvedStyle != lsSeries && RightAlignedColumn(column, textStyle_);
    // An index past the stored texts draws nothing.
    std::string text = textIndex < Texts.size() ? Texts[textIndex][column] : std::string();
    int tx = right ? x + ColWidths[column] : x;
    int ty = y + (checks ? 1 : 0);
    platform::TAlignment align = right ? platform::taRightJustify : platform::taLeftJustify;
    if (column == 0) {
      // Only column 0 is tied to the item. Custom items supply its place, text and alignment, and
      // otherwise the computed ones are saved into the item. Column 1 always comes from Texts.
      if (Items.Custom) {
        tx = item->Left;
        ty = item->Top;
        text = item->GetText();
        align = item->Align;
      } else {
        item->Left = tx;
        item->Top = ty;
        item->text_ = text;
        item->Align = align;
      }
    }
    if (!text.empty()) {
      canvas.SetTextAlign(align == platform::taRightJustify ? 2u : 0u);
      canvas.TextOut(tx, ty, text, html);
    }
    x += ColWidths[column] + l.space;
  }
  // Text alignment goes back to left so later drawing starts from the default.
  canvas.SetTextAlign(0);

  // Symbol.
  TRect r;
  if (Items.Custom) {
    r = item->SymbolRect;
  } else {
    r = TRect{symbolLeft, y + 2, symbolLeft + SymbolPixels,
              y + l.itemHeight + 1 - (vertSpacing_ + 3)};
    // Continuous symbols grow to touch their neighbours. The first item keeps its top gap and the
    // last keeps its bottom gap, so the strip has ends.
    if (symbol_->GetContinuous()) {
      if (k > 0) r.Top = y;
      if (k < shown - 1) r.Bottom = y + l.itemHeight + 1;
    }
    item->SymbolRect = r;
  }
  // Values draw the legend series' symbol for the mapped value index. Series draw their check box
  // and then their symbol with index -1.
  if (ResolvedStyle == lsValues) {
    if (legendSeries) DrawSymbol(legendSeries, legendSeries->LegendToValueIndex(valueIndex), r);
  } else {
    if (checks && listed) {
      // The check box is centred in the row less its spacing, taking an 11-pixel box as the
      // height.
      PlotDrawCheckBox(l.checkLeft + offset, y - 1 + (l.itemHeight - vertSpacing_ - 11) / 2,
                       canvas.PlatformCanvas, listed->GetActive(), GetColor(),
                       checkBoxesStyle_ == cbsCheck);
    }
    DrawSymbol(listed, -1, r);
  }

  // Dividing lines between items.
  TChartHiddenPen* lines = dividingLines_.get();
  // A line goes before every item but the first. A vertical list draws a horizontal line in the
  // spacing above the item. Columns draw a full-height line at the column's start, only for items
  // past the first column, so the line is drawn again for each row.
  if (k > 0 && lines->GetVisible()) {
    canvas.AssignVisiblePen(lines);
    if (GetVertical()) {
      const int ly = y - vertSpacing_ / 2;
      canvas.Line(ShapeBounds.Left, ly, ShapeBounds.Right, ly);
    } else if (offset > 0) {
      const int lx = ShapeBounds.Left + offset + 2;
      canvas.Line(lx, ShapeBounds.Top, lx, ShapeBounds.Bottom);
    }
  }
}

// An OnDraw handler replaces the default drawing completely, even when SymbolPixels is 0.
// Otherwise nothing is drawn without symbol width, and an item with no series gets a white symbol.
void TCustomChartLegend::DrawSymbol(TChartSeries* series, int valueIndex, const TRect& r) {
  if (symbol_->OnDraw) {
    symbol_->OnDraw(this, series, valueIndex, r);
    return;
  }
  if (SymbolPixels <= 0) return;
  if (series)
    series->DrawLegend(valueIndex, r);
  else
    symbol_->Draw(platform::clWhite, r);
}

void TCustomChartLegend::ResizeChartRect() {
  TCustomChart* chart = Chart();
  // Nothing changes with a fixed chart rectangle, with resizeChart_ off, or for a legend in a
  // custom position.
  if (chart->FixedChartRect || !resizeChart_ || GetCustomPosition()) return;
  TRect& cr = chart->ChartRect;
  // Axis labels that stand past the chart rectangle stop before the legend.
  TRect& labels = chart->LabelsArea;
  switch (alignment_) {
    case laLeft:
      cr.Left = ShapeBounds.Right;
      labels.Left = std::max(labels.Left, ShapeBounds.Right);
      break;
    case laRight:
      cr.Right = ShapeBounds.Left;
      labels.Right = std::min(labels.Right, ShapeBounds.Left);
      break;
    case laTop:
      // A top legend also leaves room for the chart's shadow below the box.
      cr.Top = ShapeBounds.Bottom + (chart->GetShadow() ? chart->GetShadow()->GetVertSize() : 0);
      labels.Top = std::max(labels.Top, ShapeBounds.Bottom);
      break;
    case laBottom:
      cr.Bottom = ShapeBounds.Top;
      labels.Bottom = std::min(labels.Bottom, ShapeBounds.Top);
      break;
  }
  if (GetVertical()) {
    // The gap is horizMargin_, or 3% of the chart width when that is 0, so a chart 600 wide leaves
    // 18 pixels.
    const int m = horizMargin_ != 0 ? horizMargin_ : 3 * chart->ChartWidth / 100;
    if (alignment_ == laLeft)
      cr.Left += m;
    else
      cr.Right -= m;
  } else {
    // The gap is vertMargin_, or 4% of the chart height when that is 0.
    const int m = vertMargin_ != 0 ? vertMargin_ : 4 * chart->ChartHeight / 100;
    if (alignment_ == laTop)
      cr.Top += m;
    else
      cr.Bottom -= m;
  }
  chart->ReCalcWidthHeight();
}

}  // namespace chart
