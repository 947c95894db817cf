/*
 * Printing arithmetic without state: margins in fractional percent that keep a panel's
 * proportions, their whole-percent copies, percent margins turned into a pixel rectangle, and the
 * panel's logical drawing size with the printed rectangle rescaled into it. The print code draws
 * with the fine margins, keeps the whole ones, and runs its rectangle through CalcMetaBounds
 * before setting the device mapping.
 */
#include "chart/panel/print_margins.h"

#include <algorithm>
#include <utility>

#include "chart/canvas/geometry.h"
#include "platform/gdi/dc.h"

namespace chart {

namespace {

// Half the page percent left over when the side takes a x (ratio-corrected) of 70 % of the
// other page side.
long double ProportionalMargin(long double a, long double b, long double x, long double ratio) {
  // used is the number of pixels the chart takes on the other page side. Example: panel 800 x 400,
  // page 4800 x 6400, square pixels: used = 3360 x 0.5 = 1680, margin = (6400 - 1680) x 100 / 6400
  // / 2 = 36.875.
  const long double used = (a - a * 30 * 0.01L) * x * ratio;
  return (b - used) * 100 / b / 2;
}

int Percent(long double margin, int side) {
  return Round(margin * side / 100);
}

}  // namespace

TFineMargins CalcFineProportionalMargins(int panelWidth, int panelHeight, int pageWidth,
                                         int pageHeight, int dpiX, int dpiY) {
  TFineMargins m;
  if (panelWidth <= 0 || panelHeight <= 0 || pageWidth <= 0 || pageHeight <= 0) return m;
  if (dpiX <= 0 || dpiY <= 0) dpiX = dpiY = 1;
  const long double w = panelWidth, h = panelHeight;
  // Only one pair is computed; the other keeps 15, which leaves the panel 70 % of that page side.
  // Square panels take the else branch.
  if (h < w) {
    // The page width sets the chart's width in X pixels; its height in Y pixels needs dpiY/dpiX.
    m.Top = m.Bottom =
        ProportionalMargin(pageWidth, pageHeight, h / w, static_cast<long double>(dpiY) / dpiX);
  } else {
    m.Left = m.Right =
        ProportionalMargin(pageHeight, pageWidth, w / h, static_cast<long double>(dpiX) / dpiY);
  }
  return m;
}

TRect WholeMargins(const TFineMargins& m) {
  auto whole = [](long double v) { return Round(v * 2) / 2; };
  return TRect{whole(m.Left), whole(m.Top), whole(m.Right), whole(m.Bottom)};
}

TRect CalcProportionalMargins(int panelWidth, int panelHeight, int pageWidth, int pageHeight,
                              int dpiX, int dpiY) {
  return WholeMargins(
      CalcFineProportionalMargins(panelWidth, panelHeight, pageWidth, pageHeight, dpiX, dpiY));
}

// Right and bottom count back from the far edge: 15 % of 4800 gives 720 and 4080.
TRect ChartPrintRect(const TFineMargins& m, int pageWidth, int pageHeight) {
  return TRect{Percent(m.Left, pageWidth), Percent(m.Top, pageHeight),
               pageWidth - Percent(m.Right, pageWidth), pageHeight - Percent(m.Bottom, pageHeight)};
}

TRect ChartPrintRect(const TRect& m, int pageWidth, int pageHeight) {
  return ChartPrintRect(
      TFineMargins{static_cast<long double>(m.Left), static_cast<long double>(m.Top),
                   static_cast<long double>(m.Right), static_cast<long double>(m.Bottom)},
      pageWidth, pageHeight);
}

int ClampPrintResolution(int value) {
  return std::clamp(value, kMinPrintResolution, kMaxPrintResolution);
}

bool CalcMetaBounds(TRect& r, const TRect& panel, int resolution, int& deviceWidth,
                    int& deviceHeight, int& logicalWidth, int& logicalHeight) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  deviceWidth = r.Right - r.Left;
  deviceHeight = r.Bottom - r.Top;
  resolution = ClampPrintResolution(resolution);
  const int pw = panel.Right - panel.Left, ph = panel.Bottom - panel.Top;
  // Example: an 800-pixel side at resolution 20 gives 640; at -100 it gives 1600.
  logicalWidth = pw - platform::gdi::MulDiv(pw, resolution, 100);
  logicalHeight = ph - platform::gdi::MulDiv(ph, resolution, 100);
  // Logical equal to device makes a mapping built from them one to one.
  if (deviceWidth <= 0 || deviceHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) {
    logicalWidth = deviceWidth;
    logicalHeight = deviceHeight;
    return false;
  }
  r.Left = platform::gdi::MulDiv(r.Left, logicalWidth, deviceWidth);
  r.Right = platform::gdi::MulDiv(r.Right, logicalWidth, deviceWidth);
  r.Top = platform::gdi::MulDiv(r.Top, logicalHeight, deviceHeight);
  r.Bottom = platform::gdi::MulDiv(r.Bottom, logicalHeight, deviceHeight);
  return true;
}

}  // namespace chart
