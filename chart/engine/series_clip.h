// The clip series are drawn in: the chart rectangle with its bottom one pixel lower, to the
// chart's depth.
#pragma once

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

}  // namespace chart
