// Drawing one axis: the title, then the labels the loops computed, placed, aligned and rotated
// by angle, in optional boxes, multi-line and with exponents; then the line work.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "chart/canvas/geometry.h"
#include "chart/engine/axis.h"
#include "chart/engine/axis_panel.h"

namespace chart {

namespace {

// LabelBounds uses this to turn the long long corner sums of quarter-turned labels back into int
// pixels.
constexpr auto Sat = platform::SaturatedInt;

// Lines of a label: separators, plus one when text follows the last one.
int CountLines(const std::string& text) {
  // Empty text gives 0 lines, which makes WriteAxisLabel skip writing and LabelBounds return a
  // bare point.
  int lines = 0;
  for (size_t start = 0, next = 0; start < text.size(); start = next) {
    PlotLineEnd(text, start, next);
    ++lines;
  }
  return lines;
}

// The offset of line `line` of a label turned by a degrees (not a quarter turn) from its first
// line: one line height further across the text direction for each line.
TPoint LinesAcross(int a, int fh, int line) {
  const long double r = a * static_cast<long double>(M_PI) / 180,
                    d = static_cast<long double>(line) * fh;
  return TPoint{Round(d * std::sin(r)), Round(d * std::cos(r))};
}

}  // namespace

void TChartAxis::Draw(bool calcPosAxis) {
  // Without a chart or canvas, nothing is drawn, not even the lines.
  TCanvas3D* canvas = chart_ ? chart_->GetCanvas3D() : nullptr;
  if (!canvas) return;
  // Refreshed before the labels are computed so that the loops and label texts see the current
  // date-time state.
  isDateTime_ = IsDateTime();
  if (calcPosAxis) PosAxis = ApplyPosition(GetRectangleEdge(chart_->ChartRect), chart_->ChartRect);
  if (title_->GetVisible() && !title_->GetCaption().empty()) {
    if (IsDepthAxis())
      DrawTitle(PosTitle, DepthAxisPos());
    else if (horizontal_)
      DrawTitle(iCenterPos_, PosTitle);
    else
      DrawTitle(PosTitle, iCenterPos_);
  }
  // The same for every label: measured once, before the labels (measuring may walk them).
  const bool far = !horizontal_ && labelsAlign_ != alDefault && labelsAngle_ % 360 == 0;
  const int room = far ? SizeLabels() : -1;
  const int outer = labelsAlternate_ && !horizontal_ ? MaxLabelsWidth() : 0;
  // Labels kept by the layout are reused only on a drawing that also places the axis line. Because
  // of the short-circuit, a draw with calcPosAxis false recomputes the labels without consuming
  // the kept set.
  if (!calcPosAxis || !TakeLaidOutLabels()) CalcLabelsAndTicks();

  // The axis drawn before this one leaves the text background opaque.
  canvas->SetBackMode(cbmTransparent);
  // Counts shown labels only, so the push-out alternates across the labels actually drawn.
  int alternate = 0;
  for (TAxisLabelItem& label : LabelItems) {
    if (!label.Shown) continue;
    TPlotCustomShape* format = label.Format;
    canvas->AssignFont(format ? format->GetFont() : GetLabelsFont());
    canvas->Brush->SetStyle(platform::bsClear);
    const int fh = canvas->GetFontHeight();
    if (IsDepthAxis()) {
      int p = label.Pixel;
      const TView3DOptions* view = chart_->GetView3DOptions();
      // On a straight-on or orthogonal view, depth labels move half a font height along the depth.
      if (view && (view->GetRotation() == 360 || view->GetOrthogonal())) p += fh / 2;
      const int x = otherSide_ ? PosLabels : PosLabels - canvas->TextWidth("W") / 2 - 2;
      canvas->SetTextAlign(DepthAxisAlign());
      canvas->TextOut3D(x, DepthAxisPos(), p, label.Text);
      continue;
    }
    int pos = PosLabels;
    if (labelsAlternate_) {
      // Horizontal axes start plain, vertical ones pushed out.
      const bool pushed = horizontal_ ? alternate % 2 == 1 : alternate % 2 == 0;
      if (pushed) {
        if (horizontal_)
          pos += otherSide_ ? -fh : fh;
        else
          pos += otherSide_ ? outer : -outer;
      }
      ++alternate;
    }
    // The label's pixel is x on a horizontal axis and y on a vertical one; the labels row gives
    // the other coordinate.
    const TLabelPlace at =
        horizontal_ ? PlaceAxisLabel(label.Pixel, pos, labelsAngle_, label.Text, true, room)
                    : PlaceAxisLabel(pos, label.Pixel, labelsAngle_, label.Text, true, room);
    WriteAxisLabel(at, labelsAngle_, label.Text, format);
  }
  DrawAxisLines();
}

void TChartAxis::DrawTitle(int x, int y) {
  TCanvas3D* canvas = chart_ ? chart_->GetCanvas3D() : nullptr;
  if (!canvas) return;
  canvas->AssignFont(title_->GetFont());
  canvas->SetBackMode(cbmTransparent);
  if (IsDepthAxis()) {
    canvas->SetTextAlign(DepthAxisAlign());
    canvas->TextOut3D(x, y, chart_->Depth3D / 2, title_->GetCaption());
    return;
  }
  // WriteWithExponent splits at the first E of any case, so a caption such as a word containing E
  // would be split. The flag is cleared for the title.
  const bool exponent = labelsExponent_;
  labelsExponent_ = false;
  // The destructor puts the flag back even if drawing throws.
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{labelsExponent_, exponent};
  DrawAxisLabel(x, y, title_->GetAngle(), title_->GetCaption(), nullptr);
}

void TChartAxis::DrawAxisLabel(int x, int y, int angle, const std::string& text,
                               TPlotCustomShape* format) {
  if (!chart_ || !chart_->GetCanvas3D()) return;
  // With outward false the corner placement for turned labels is skipped. Room -1 makes
  // PlaceAxisLabel measure the far-alignment room itself.
  WriteAxisLabel(PlaceAxisLabel(x, y, angle, text, false, -1), angle, text, format);
}

TChartAxis::TLabelPlace TChartAxis::PlaceAxisLabel(int x, int y, int angle, const std::string& text,
                                                   bool outward, int room) {
  TCanvas3D* canvas = chart_->GetCanvas3D();
  const int fh = canvas->GetFontHeight();
  const int h = fh / 2;
  // Label angles are kept below 360 by their setter, but a title angle may be 360.
  const int a = angle == 360 ? 0 : angle;
  // A turned label stands on the outer side of its axis: the corner of its box nearest the axis
  // at the label's point, as the bottom axis' 45 degrees place it. The top axis keeps its place.
  int lines = 0;
  // Bottom-axis 45 degrees and top-axis turned labels skip this and are handled below.
  if (outward && a % 90 != 0 && !(horizontal_ && (otherSide_ || a == 45))) {
    const long double w = chart_->MultiLineTextWidth(text, lines);
    const long double across = static_cast<long double>(fh) * std::max(lines, 1);
    const long double r = a * static_cast<long double>(M_PI) / 180;
    const long double c = std::cos(r), s = std::sin(r);
    long double cx = 0, cy = 0;
    for (const auto& [u, v] :
         {std::pair<long double, long double>{w, 0}, {0, across}, {w, across}}) {
      // Each box corner rotated by a; the origin (0, 0) is the first candidate. Example for a
      // bottom axis, a = 30, w = 40, one line of 10: corner (40, 0) maps to (34.64, -20), which is
      // the highest, so the label starts at (x - 35, y + 20).
      const long double px = u * c + v * s, py = v * c - u * s;
      // The bottom axis wants the topmost corner, the left axis the rightmost and the right axis
      // the leftmost.
      const bool nearer = horizontal_ ? py < cy : otherSide_ ? px < cx : px > cx;
      if (nearer) cx = px, cy = py;
    }
    return {x - Round(cx), y - Round(cy), 0, fh};
  }
  unsigned align = 0;
  if (horizontal_) {
    switch (a) {
      case 0:
        // As LabelBounds and WriteAxisLabel read align: (align & 6) of 6 centres on x, of 2 ends
        // at x, of 0 starts at x; bit 8 puts the text above y.
        align = otherSide_ ? 14 : 6;
        break;
      case 45:
        if (!otherSide_) {
          const int d = Round(chart_->MultiLineTextWidth(text, lines) * std::sin(M_PI / 4));
          x -= d;
          y += d;
        } else {
          const int d = canvas->TextWidth("Wj");
          x -= d;
          y -= d;
        }
        break;
      case 90:
        align = otherSide_ ? 0 : 2;
        x -= h;
        break;
      case 180:
        align = otherSide_ ? 6 : 14;
        break;
      case 270:
        align = otherSide_ ? 2 : 0;
        x += h;
        break;
      default:
        break;
    }
  } else {
    switch (a) {
      case 0:
        if (labelsAlign_ == alDefault) {
          align = otherSide_ ? 0 : 2;
        } else {
          // Draw passes the room measured once. A caller passing -1 gets it measured here.
          if (room < 0) {
            TPlotFont* font = canvas->CurrentFont();
            room = SizeLabels();
            // SizeLabels may leave another font on the canvas, so the label's font is put back.
            if (font) canvas->AssignFont(font);
          }
          align = otherSide_ ? 2 : 0;
          // Far alignment flips the alignment and moves the point across the labels' whole room,
          // so the labels line up on the edge away from the axis.
          x += otherSide_ ? room : -room;
        }
        y -= h;
        break;
      case 90:
        align = otherSide_ ? 6 : 14;
        break;
      case 180:
        align = otherSide_ ? 2 : 0;
        y += h;
        break;
      case 270:
        align = otherSide_ ? 14 : 6;
        break;
      default:
        break;
    }
  }

  const int n = CountLines(text);
  // Turned lines on the top axis stack towards it: the last stands where a single one would.
  if (horizontal_ && otherSide_ && a % 90 != 0 && n > 1) {
    const TPoint back = LinesAcross(a, fh, n - 1);
    x -= back.X;
    y -= back.Y;
  }
  // Lines at 180 and 270 degrees advance the opposite way, so the per-line step is negative.
  const int H = (a == 180 || a == 270) ? -fh : fh;
  // Example with fh = 12 on a vertical axis at 0 degrees: one line gives half = 12, and together
  // with y -= 6 and the first advance of 12 the line starts 6 above the pixel. Three lines give
  // 24, so the lines start at y - 18, y - 6 and y + 6, centred on the pixel.
  const int half = Round(H * 0.5 * (n + 1));
  if (horizontal_) {
    // On the bottom axis the first advance brings the text back to the labels row, hanging below
    // it. On the top axis the last line's bottom lands on the row.
    if (a == 0) y -= otherSide_ ? H * n : H;
    if (a == 90 || a == 270) x -= half;
    if (a == 180) y -= otherSide_ ? H : H * n;
  } else {
    if (a == 0 || a == 180) y -= half;
    if (a == 90) x -= otherSide_ ? H : H * n;
    if (a == 270) x -= otherSide_ ? H * n : H;
  }
  return {x, y, align, H};
}

TRect TChartAxis::LabelBounds(int pixel, const std::string& text, TPlotCustomShape* format) {
  TCanvas3D* canvas = chart_ ? chart_->GetCanvas3D() : nullptr;
  if (!canvas) return TRect{};
  canvas->AssignFont(format ? format->GetFont() : GetLabelsFont());
  // Room 0 keeps PlaceAxisLabel from calling SizeLabels and leaves far-aligned labels unshifted.
  const TLabelPlace at = horizontal_
                             ? PlaceAxisLabel(pixel, PosLabels, labelsAngle_, text, true, 0)
                             : PlaceAxisLabel(PosLabels, pixel, labelsAngle_, text, true, 0);
  const int fh = canvas->GetFontHeight();
  const int a = labelsAngle_ == 360 ? 0 : labelsAngle_;
  const long double r = a * static_cast<long double>(M_PI) / 180;
  const long double c = std::cos(r), s = std::sin(r);
  const bool quarter = a % 90 == 0;
  // At quarter turns cos and sin round to exactly -1, 0 or 1.
  const int qc = static_cast<int>(std::lround(c)), qs = static_cast<int>(std::lround(s));
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  int line = 0;
  // Each line's reference point follows the same advance WriteAxisLabel uses when writing, so the
  // box matches the drawn text.
  for (size_t start = 0, next = 0; start < text.size(); start = next, ++line) {
    const size_t end = PlotLineEnd(text, start, next);
    const int w = canvas->TextWidth(text.substr(start, end - start));
    // The line's reference point, and its cell around it as the alignment lays it out.
    int x = at.X, y = at.Y;
    if (a == 0 || a == 180) y += (line + 1) * at.H;
    if (a == 90 || a == 270) x += (line + 1) * at.H;
    if (a % 90 != 0) {
      const TPoint step = LinesAcross(a, fh, line);
      x += step.X;
      y += step.Y;
    }
    // The line's cell relative to its reference point: u along the text, v across it from the top,
    // per the alignment bits.
    const int u0 = (at.Align & 6) == 6 ? -(w / 2) : (at.Align & 6) == 2 ? -w : 0;
    const int v0 = at.Align & 8 ? -fh : 0;
    for (const int u : {u0, u0 + w})
      for (const int v : {v0, v0 + fh}) {
        // A quarter turn moves whole pixels: no rounding to do.
        const long long qx = static_cast<long long>(u) * qc + static_cast<long long>(v) * qs,
                        qy = static_cast<long long>(v) * qc - static_cast<long long>(u) * qs;
        const int px = quarter ? Sat(x + qx) : Round(x + u * c + v * s),
                  py = quarter ? Sat(y + qy) : Round(y + v * c - u * s);
        left = std::min(left, px), right = std::max(right, px);
        top = std::min(top, py), bottom = std::max(bottom, py);
      }
  }
  // No lines, as with empty text, give an empty box at the label's point.
  if (left > right) return TRect{at.X, at.Y, at.X, at.Y};
  return TRect{left, top, right, bottom};
}

void TChartAxis::WriteAxisLabel(const TLabelPlace& at, int angle, const std::string& text,
                                TPlotCustomShape* format) {
  TCanvas3D* canvas = chart_->GetCanvas3D();
  const int fh = canvas->GetFontHeight();
  const int a = angle == 360 ? 0 : angle;
  int x = at.X, y = at.Y;
  const unsigned align = at.Align;
  const int H = at.H;
  int n = CountLines(text);

  const int z = iZPos_;
  // A label without its own format uses the labels' common format for its box.
  TPlotCustomShape* box = format ? format : items_->Format();
  if (!box->GetTransparent()) {
    int lines = 0;
    const int width = chart_->MultiLineTextWidth(text, lines);
    const int height = fh * lines;
    const int m = canvas->TextWidth("W") / 2;
    // The box starts one line advance down, where the first line is written, and spans every line.
    TRect r{x, y + H, x + width, y + H + height};
    if (align > 7) {
      r.Top -= height;
      r.Bottom -= height;
    }
    if ((align & 6) == 2) {
      r.Left -= width;
      r.Right -= width;
    } else if ((align & 6) == 6) {
      r.Left -= width / 2;
      r.Right -= width / 2;
    }
    // Half a W of padding on each side.
    r.Left -= m;
    r.Right += m;
    // Boxes off the flat plane are projected to their depth first.
    if (z != 0) r = canvas->CalcRect3D(r, z);
    box->DrawRectRotated(r, labelsAngle_, z);
    canvas->Brush->SetStyle(platform::bsClear);
    canvas->SetBackMode(cbmTransparent);
  }

  canvas->SetTextAlign(align);
  std::string shown = text;
  bool drawLabel = true;
  int zz = z;
  // The handler may move the point, change depth or text, or cancel the label. The box above stays
  // sized from the original text.
  if (OnDrawLabel) {
    OnDrawLabel(this, x, y, zz, shown, drawLabel);
    n = CountLines(shown);
  }
  if (drawLabel && n > 0) {
    size_t start = 0;
    for (int line = 0; line < n; ++line) {
      size_t next = 0;
      const size_t end = PlotLineEnd(shown, start, next);
      const std::string part = shown.substr(start, end - start);
      start = next;
      // Straight labels advance a line before writing, matching the offsets PlaceAxisLabel took
      // off.
      if (a == 0) {
        y += H;
        if (labelsExponent_)
          WriteWithExponent(x, y, zz, part, align);
        else
          canvas->TextOut3D(x, y, zz, part);
        continue;
      }
      if (a == 90 || a == 270) x += H;
      if (a == 180) y += H;
      // Turned labels keep the same point and step across the text direction per line.
      const TPoint step = a % 90 != 0 ? LinesAcross(a, fh, line) : TPoint{0, 0};
      canvas->RotateLabel3D(x + step.X, y + step.Y, zz, part, angle);
    }
  }
  // Reset so later text on the canvas is not aligned by this label.
  canvas->SetTextAlign(0);
}

void TChartAxis::WriteWithExponent(int x, int y, int z, const std::string& text, unsigned align) {
  TCanvas3D* canvas = chart_->GetCanvas3D();
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t e = upper.find('E');
  if (e == std::string::npos) {
    canvas->TextOut3D(x, y, z, text);
    return;
  }
  const std::string mantissa = text.substr(0, e), exponent = text.substr(e + 1);
  const int fh = canvas->GetFontHeight();
  // Example: fh = 13 raises the exponent 4 pixels above the baseline point.
  const int raise = (fh - 1) / 2 - 2;
  const int size = canvas->Font->GetSize();
  // A quarter smaller in integer steps, e.g. size 10 becomes 8 and size 8 becomes 6.
  const auto small = [&] { canvas->Font->SetSize(size - size / 4); };
  // Left-aligned text starts with the mantissa at x. With any other alignment the exponent is
  // written at x and the mantissa is written to its left, one pixel apart.
  if ((align & 6) == 0) {
    const int mantissaWidth = canvas->TextWidth(mantissa);
    canvas->TextOut3D(x, y, z, mantissa);
    small();
    canvas->TextOut3D(x + mantissaWidth + 1, y - raise, z, exponent);
  } else {
    small();
    const int exponentWidth = canvas->TextWidth(exponent);
    canvas->TextOut3D(x, y - raise, z, exponent);
    canvas->Font->SetSize(size);
    canvas->TextOut3D(x - exponentWidth - 1, y, z, mantissa);
  }
  // Always restores the font size taken before either branch shrank it.
  canvas->Font->SetSize(size);
}

}  // namespace chart
