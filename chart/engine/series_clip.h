// The clip series are drawn in: the chart rectangle with its bottom one pixel lower, to the
// chart's depth.
#pragma once

#include "chart/canvas/geometry.h"
#include "chart/engine/axis_panel.h"
#include "platform/gdi/types.h"

namespace chart {

// Removed when the scope ends, also when drawing fails.
class SeriesClip {
 public:
  SeriesClip() = default;
  SeriesClip(const SeriesClip&) = delete;
  SeriesClip& operator=(const SeriesClip&) = delete;
  ~SeriesClip() { End(); }
  void Begin(TCustomAxisPanel& chart) {
    if (canvas_ || !chart.CanClip()) return;
    canvas_ = chart.GetCanvas3D();
    TRect r = chart.ChartRect;
    r.Bottom = platform::SaturatedInt(static_cast<long long>(r.Bottom) + 1);
    canvas_->ClipCube(r, 0, chart.Width3D());
  }
  void End() {
    if (canvas_) canvas_->UnClipRectangle();
    canvas_ = nullptr;
  }
  bool Set() const { return canvas_ != nullptr; }

 private:
  TCanvas3D* canvas_ = nullptr;
};

// Whether the pixel (x, y) lies where the clip lets series show: on the chart rectangle, its
// edges included, or in 3D on the outline of the box it spans to the chart's depth.
inline bool InSeriesClip(TCustomAxisPanel& chart, int x, int y) {
  const TRect& r = chart.ChartRect;
  if (!chart.GetView3D()) return PointInRect(r, x, y);
  TCanvas3D& canvas = *chart.GetCanvas3D();
  TPointArray outline;
  for (int z : {0, chart.Width3D()})
    for (int cx : {r.Left, r.Right})
      for (int cy : {r.Top, r.Bottom}) outline.push_back(canvas.Calculate3DPosition(cx, cy, z));
  ConvexHull(outline);
  // Convex and in order: inside or on it, the point is on no edge's outer side.
  bool left = false, right = false;
  for (size_t i = 0; i < outline.size(); ++i) {
    const TPoint& a = outline[i];
    const TPoint& b = outline[(i + 1) % outline.size()];
    const long long cross =
        (static_cast<long long>(b.X) - a.X) * (static_cast<long long>(y) - a.Y) -
        (static_cast<long long>(b.Y) - a.Y) * (static_cast<long long>(x) - a.X);
    left = left || cross < 0;
    right = right || cross > 0;
  }
  return !(left && right);
}

}  // namespace chart
