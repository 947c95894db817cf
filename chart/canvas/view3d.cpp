/*
 * Holds a panel's 3D view settings and reports every change. Each setter stores a value only when
 * it differs, then calls Repaint, which runs the invalidate callback given at construction if one
 * was set. The offset and zoom setters also raise OnScrolled or OnChangedZoom, while Assign copies
 * the fields silently. CalcOrthoRatio and DepthStraightUp both read orthoAngle_ folded below 90
 * degrees through FoldedRadians.
 */
#include "chart/canvas/view3d.h"

#include <cmath>

#include "chart/canvas/geometry.h"

namespace chart {

TView3DOptions::TView3DOptions(std::function<void()> invalidate)
    : invalidate_(std::move(invalidate)) {}

void TView3DOptions::Repaint() {
  if (invalidate_) invalidate_();
}

void TView3DOptions::SetIntegerProperty(int& variable, int value) {
  if (variable == value) return;
  variable = value;
  Repaint();
}

void TView3DOptions::SetBooleanProperty(bool& variable, bool value) {
  if (variable == value) return;
  variable = value;
  Repaint();
}

int TView3DOptions::GetElevation() const {
  return Round(elevation_);
}
int TView3DOptions::GetRotation() const {
  return Round(rotation_);
}

// The comparison is between doubles, so a change of less than a whole degree still repaints.
void TView3DOptions::SetElevation(double v) {
  if (v == elevation_) return;
  elevation_ = v;
  Repaint();
}
void TView3DOptions::SetRotation(double v) {
  if (v == rotation_) return;
  rotation_ = v;
  Repaint();
}

void TView3DOptions::SetHorizOffset(const int& v) {
  if (v == horizOffset_) return;
  horizOffset_ = v;
  Repaint();
  // The event is raised after Repaint, so the handler already sees the new offset stored.
  if (OnScrolled) OnScrolled(true);
}
void TView3DOptions::SetVertOffset(const int& v) {
  if (v == vertOffset_) return;
  vertOffset_ = v;
  Repaint();
  if (OnScrolled) OnScrolled(false);
}

void TView3DOptions::SetZoom(const int& v) {
  if (v == zoom_) return;
  // The handler still sees the old zoom.
  if (OnChangedZoom) OnChangedZoom(v);
  zoom_ = v;
  Repaint();
}

void TView3DOptions::Assign(const platform::TPersistent* source) {
  const auto* other = dynamic_cast<const TView3DOptions*>(source);
  if (!other || other == this) return;
  elevation_ = other->elevation_;
  fontZoom_ = other->fontZoom_;
  horizOffset_ = other->horizOffset_;
  orthoAngle_ = other->orthoAngle_;
  orthogonal_ = other->orthogonal_;
  perspective_ = other->perspective_;
  rotation_ = other->rotation_;
  tilt_ = other->tilt_;
  vertOffset_ = other->vertOffset_;
  zoom_ = other->zoom_;
  zoomText_ = other->zoomText_;
}

namespace {

// The oblique angle folded below 90, in radians.
long double FoldedRadians(int orthoAngle) {
  // Example: 135 folds to 45 and 90 stays 90, so angles mirrored about 90 give the same ratio.
  const int angle = orthoAngle > 90 ? 180 - orthoAngle : orthoAngle;
  return static_cast<long double>(angle) * (std::acos(-1.0L) / 180.0L);
}

}  // namespace

double TView3DOptions::CalcOrthoRatio() const {
  if (!orthogonal_) return 1.0;
  const long double a = FoldedRadians(orthoAngle_);
  // Near 90 degrees the tangent runs away; the canvas uses 1 there as well.
  const long double c = std::cos(a);
  // Example: an orthoAngle_ of 45 gives sin/cos = 1. At 89 the cosine is about 0.0175, still above
  // the cutoff, so the ratio is about 57.
  if (std::fabs(c) < 0.01L) return 1.0;
  return static_cast<double>(std::sin(a) / c);
}

bool TView3DOptions::DepthStraightUp() const {
  // This uses the same cutoff as CalcOrthoRatio, so it is true exactly where that ratio falls back
  // to 1 in the oblique view.
  return orthogonal_ && std::fabs(std::cos(FoldedRadians(orthoAngle_))) < 0.01L;
}

}  // namespace chart
