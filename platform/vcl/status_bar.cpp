/*
 * Draws a TStatusBar through a Qt widget: StatusWidget paints either one simple panel across the
 * whole bar or the panels from left to right, each with a sunken edge and its text. A text too
 * wide for its panel is elided at the right and shown whole as a tool tip. Panel and bar setters
 * store their value and call PanelsChanged, which only schedules a repaint; the widget reads the
 * bar's state back while painting.
 */
#include "platform/vcl/status_bar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QWidget>
#include <optional>

#include "platform/vcl/exception.h"
#include "platform/vcl/qt_bridge.h"

namespace platform {

namespace {

class StatusWidget : public QWidget {
 public:
  explicit StatusWidget(TStatusBar* bar) : bar_(bar) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    if (bar_->GetSimplePanel()) {
      DrawPanel(p, rect(), bar_->GetSimpleText(), taLeftJustify);
      return;
    }
    // Panels are laid out from x = 0, each starting where the last ended.
    int x = 0;
    const int n = bar_->Panels.Count();
    for (int i = 0; i < n; ++i) {
      const TStatusPanel& panel = bar_->Panels[i];
      // The last panel takes the rest: a 300-wide bar with panels of 100, 80 and 50 gives the last
      // one 120.
      const int w = PanelWidth(i, x);
      DrawPanel(p, QRect(x, 0, w, height()), panel.GetText(), panel.GetAlignment());
      x += w;
    }
  }

  // A text cut short in its panel is shown whole under the mouse.
  bool event(QEvent* e) override {
    // Other events go to the base class unchanged.
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    const QPoint at = static_cast<QHelpEvent*>(e)->pos();
    std::optional<std::string> text;
    QRect r = rect();
    if (bar_->GetSimplePanel()) {
      text = bar_->GetSimpleText();
    } else {
      // Hit-tests with the same layout as paintEvent, so the tip matches the panel under the
      // mouse.
      for (int i = 0, x = 0; i < bar_->Panels.Count(); ++i) {
        const int w = PanelWidth(i, x);
        if (at.x() >= x && at.x() < x + w) {
          text = bar_->Panels[i].GetText();
          r = QRect(x, 0, w, height());
          break;
        }
        x += w;
      }
    }
    if (text && !Fits(TextRect(r), *text)) {
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), qt::Str(*text), this);
    } else {
      QToolTip::hideText();
      // With nothing cut short, any shown tip is hidden and the event ignored, yet it still counts
      // as handled.
      e->ignore();
    }
    return true;
  }

 private:
  int PanelWidth(int i, int x) const {
    // Clamped to 0 when earlier panels already fill the bar.
    return i == bar_->Panels.Count() - 1 ? std::max(0, width() - x) : bar_->Panels[i].GetWidth();
  }
  // Insets 2 on the left and top and 4 on the right; Fits and the drawing share it so both agree
  // on width.
  static QRect TextRect(const QRect& r) { return r.adjusted(2, 2, -4, 0); }
  bool Fits(const QRect& r, const std::string& text) const {
    return fontMetrics().horizontalAdvance(qt::Str(text)) <= r.width();
  }

  void DrawPanel(QPainter& p, const QRect& r, const std::string& text, TAlignment a) {
    const QRect inner = r.adjusted(0, 2, -2, 0);
    p.save();
    // Dark top and left edges with light bottom and right ones give the sunken look.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(inner.topLeft(), inner.topRight());
    p.drawLine(inner.topLeft(), inner.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(inner.bottomLeft(), inner.bottomRight());
    p.drawLine(inner.topRight(), inner.bottomRight());
    p.restore();
    const QRect box = TextRect(r);
    if (!Fits(box, text)) {
      // Too long for its panel: its start (the port, the host) stays readable, the rest is
      // elided and shown whole in the tool tip.
      p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                 fontMetrics().elidedText(qt::Str(text), Qt::ElideRight, box.width()));
      return;
    }
    // The panel's alignment applies only to text that fits; cut text is always left-aligned.
    Qt::Alignment align = Qt::AlignLeft;
    if (a == taCenter) align = Qt::AlignHCenter;
    if (a == taRightJustify) align = Qt::AlignRight;
    p.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine, qt::Str(text));
  }

  TStatusBar* bar_;
};

}  // namespace

void TStatusPanel::SetText(const std::string& v) {
  text_ = v;
  // Each setter repaints the bar, even when the value is unchanged.
  bar_->PanelsChanged();
}

void TStatusPanel::SetWidth(int v) {
  // A negative width is stored as 0.
  width_ = std::max(0, v);
  bar_->PanelsChanged();
}

void TStatusPanel::SetAlignment(TAlignment v) {
  alignment_ = v;
  bar_->PanelsChanged();
}

TStatusPanel& TStatusPanels::operator[](int index) const {
  // Out-of-range indexes throw EListError instead of reading past the list.
  if (index < 0 || index >= Count()) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return *panels_[static_cast<size_t>(index)];
}

TStatusPanel* TStatusPanels::Add() {
  panels_.push_back(std::make_unique<TStatusPanel>(bar_));
  bar_->PanelsChanged();
  return panels_.back().get();
}

void TStatusPanels::Clear() {
  panels_.clear();
  bar_->PanelsChanged();
}

TStatusBar::TStatusBar(TComponent* Owner) : TWinControl(Owner) {
  auto* w = new StatusWidget(this);
  // The widget fills its background before paintEvent, which draws only edges and text.
  w->setAutoFillBackground(true);
  width_ = 150;
  height_ = 19;
  SetWidget(w);
  SetAlign(alBottom);
}

void TStatusBar::SetSimplePanel(bool v) {
  simplePanel_ = v;
  PanelsChanged();
}

void TStatusBar::SetSimpleText(const std::string& v) {
  simpleText_ = v;
  PanelsChanged();
}

void TStatusBar::PanelsChanged() {
  // Only schedules a repaint; several changes merge into one paint.
  if (Widget()) Widget()->update();
}

}  // namespace platform
