// Moving a mark off the marks stored before it. While a series places its marks one after
// another, each stored mark's screen box is worked out once and kept by its left edge, so a mark
// is compared only with the boxes that can reach it.
#include <algorithm>
#include <climits>
#include <vector>

#include "chart/engine/axis_panel.h"
#include "chart/engine/series.h"
#include "chart/engine/series_marks.h"

namespace chart {

namespace {

constexpr auto Sat = platform::SaturatedInt;

// Right and bottom edges are exclusive: boxes that only touch do not overlap.
bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// What a mark covers on screen: its box as drawn (turned), its frame's width at the right and
// bottom, and its shadow on the side the shadow falls.
TRect CoveredRect(const TSeriesMarks& marks, const TSeriesMarkPosition& p,
                  TPlotCustomShape& format) {
  TRect r = marks.DrawnBounds(p);
  if (format.GetFrame()->GetVisible()) {
    r.Right += format.GetFrame()->GetWidth();
    r.Bottom += format.GetFrame()->GetWidth();
  }
  if (const TPlotShadow* shadow = format.GetShadow()) {
    const int h = shadow->GetHorizSize(), v = shadow->GetVertSize();
    (h > 0 ? r.Right : r.Left) += h;
    (v > 0 ? r.Bottom : r.Top) += v;
  }
  return r;
}

}  // namespace

TRect TSeriesMarks::Area() const {
  const TCustomAxisPanel* chart = series_ ? series_->GetParentChart() : nullptr;
  if (!chart) return TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  const TRect& a = chart->LabelsArea;
  return a.Left < a.Right && a.Top < a.Bottom ? a : TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
}

TSeriesMarks::Placing::Placing(TSeriesMarks& marks) : marks_(&marks) {
  marks_->placed_ = PlacedBoxes{};
  marks_->placed_.Placing = true;
}

TSeriesMarks::Placing::~Placing() {
  if (marks_) marks_->placed_ = PlacedBoxes{};
}

void TSeriesMarks::PlacedBoxes::Add(const TRect& rect, int index) {
  ByLeft.emplace(rect.Left, Box{rect, index});
  Widest = std::max(Widest, static_cast<long long>(rect.Right) - rect.Left);
}

std::vector<TSeriesMarks::PlacedBoxes::Box> TSeriesMarks::PlacedBoxes::Reaching(int left,
                                                                                int right) const {
  // No box is wider than Widest: one whose left edge is that far before left ends before it.
  const long long from = left - Widest;
  std::vector<Box> out;
  for (auto b = from < INT_MIN ? ByLeft.begin() : ByLeft.upper_bound(static_cast<int>(from));
       b != ByLeft.end() && b->first < right; ++b)
    if (b->second.Rect.Right > left) out.push_back(b->second);
  std::sort(out.begin(), out.end(), [](const Box& a, const Box& b) { return a.Index < b.Index; });
  return out;
}

void TSeriesMarks::AntiOverlap(int first, int index, TSeriesMarkPosition& position) {
  first = std::max(0, first);
  const TRect area = Area();
  TPlotCustomShape& own = *MarkItem(index);
  // Across the moves the mark stays clear of the legend and of the panel's sides.
  TRect n = CoveredRect(*this, position, own);
  const long long dx = n.Left < area.Left     ? static_cast<long long>(area.Left) - n.Left
                       : n.Right > area.Right ? static_cast<long long>(area.Right) - n.Right
                                              : 0;
  if (dx != 0) {
    position.TopLeft.X = Sat(position.TopLeft.X + dx);
    position.ArrowEnd.X = Sat(position.ArrowEnd.X + dx);
    n = CoveredRect(*this, position, own);
  }
  if (index <= first) return;
  PlacedBoxes& met = placed_;
  // Outside a placing, or out of its order, every box is worked out again.
  if (!met.Placing || met.First != first || met.Z != ZPosition || index < met.Next) {
    const bool placing = met.Placing;
    met = PlacedBoxes{};
    met.Placing = placing;
    met.First = met.Next = first;
    met.Z = ZPosition;
  }
  for (; met.Next < index; ++met.Next)
    if (const TSeriesMarkPosition* p = positions_.Get(met.Next))
      met.Add(CoveredRect(*this, *p, *MarkItem(met.Next)), met.Next);

  const TSeriesMarkPosition start = position;
  const TRect startBox = n;
  // Measured for the room the axes keep, the marks go where the moves take them.
  const int direction = MoveOff(first, index, position, n, 0, measuring_ ? &measureWithin_ : &area);
  if (direction == 0 || measuring_) return;
  auto past = [&](const TRect& box, int towards) {
    return towards < 0 ? box.Top < area.Top : box.Bottom > area.Bottom;
  };
  if (!past(n, direction)) return;
  // Pushed past the panel's edge or onto the legend: the other way, or else up to that edge.
  TSeriesMarkPosition other = start;
  TRect otherBox = startBox;
  if (MoveOff(first, index, other, otherBox, -direction, &area) != 0 &&
      !past(otherBox, -direction)) {
    position = other;
    return;
  }
  const long long dy = direction < 0 ? static_cast<long long>(area.Top) - n.Top
                                     : static_cast<long long>(area.Bottom) - n.Bottom;
  position.TopLeft.Y = Sat(position.TopLeft.Y + dy);
  position.ArrowEnd.Y = Sat(position.ArrowEnd.Y + dy);
}

int TSeriesMarks::MoveOff(int first, int index, TSeriesMarkPosition& position, TRect& n,
                          int direction, const TRect* within) {
  const PlacedBoxes& met = placed_;
  TPlotCustomShape& own = *MarkItem(index);
  // The columns the box has covered; a turned view moves it sideways as it moves up or down.
  int reachLeft = n.Left, reachRight = n.Right;
  std::vector<PlacedBoxes::Box> near = met.Reaching(reachLeft, reachRight);
  // The stored marks in index order, pass after pass, as if every one were compared: the others
  // cannot reach the box. The first overlap decides the direction unless one is given; every
  // later one pushes the same way, so a mark never moves back onto one it has left and each
  // stored mark moves it at most once.
  bool overlapped = false;
  for (int pass = first; pass <= index; ++pass) {
    bool moved = false;
    for (size_t k = 0; k < near.size(); ++k) {
      const TRect o = near[k].Rect;
      if (!Overlap(n, o)) continue;
      if (direction == 0) direction = n.Top < o.Top ? -1 : 1;
      overlapped = true;
      const long long dy = direction < 0 ? static_cast<long long>(o.Top) - n.Bottom
                                         : static_cast<long long>(o.Bottom) - n.Top;
      position.TopLeft.Y = Sat(position.TopLeft.Y + dy);
      position.ArrowEnd.Y = Sat(position.ArrowEnd.Y + dy);
      moved = true;
      n = CoveredRect(*this, position, own);
      // Past the edge it goes on only further.
      if (within && (direction < 0 ? n.Top < within->Top : n.Bottom > within->Bottom))
        return direction;
      if (n.Left < reachLeft || n.Right > reachRight) {
        reachLeft = std::min(reachLeft, n.Left);
        reachRight = std::max(reachRight, n.Right);
        const int at = near[k].Index;
        near = met.Reaching(reachLeft, reachRight);
        k = static_cast<size_t>(
            std::find_if(near.begin(), near.end(), [at](const auto& b) { return b.Index == at; }) -
            near.begin());
      }
    }
    if (!moved) break;
  }
  return overlapped ? direction : 0;
}

}  // namespace chart
