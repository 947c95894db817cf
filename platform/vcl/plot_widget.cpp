/*
 * Connects a TCustomPanel to a Qt widget. PlotWidget turns Qt's paint, mouse, wheel, key,
 * enter/leave and palette events into the panel's Perform methods, which run the virtual handlers
 * through Guarded so an exception ends only that event. Drawing goes into the panel's window
 * image: paintEvent runs Paint only while paintPending_ is set, and otherwise just copies the
 * image to the screen. A single-shot timer of the double-click interval holds clicks back, so a
 * double click reaches only DblClick. A headless panel has no widget, so View returns null and
 * each widget step is skipped.
 */
#include "platform/vcl/plot_widget.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/gdi/dc.h"
#include "platform/gdi/dc_impl.h"
#include "platform/vcl/application.h"
#include "platform/vcl/exception.h"
#include "platform/vcl/picture.h"
#include "platform/vcl/qt_bridge.h"

namespace platform {

namespace {

// Grows the set one flag at a time, so Shift held with the left button down gives {ssShift,
// ssLeft}.
TShiftState Shift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s = s << ssShift;
  if (modifiers & Qt::AltModifier) s = s << ssAlt;
  if (modifiers & Qt::ControlModifier) s = s << ssCtrl;
  if (buttons & Qt::LeftButton) s = s << ssLeft;
  if (buttons & Qt::RightButton) s = s << ssRight;
  if (buttons & Qt::MiddleButton) s = s << ssMiddle;
  return s;
}

// Only left, right and middle map; for other buttons it returns false and leaves out untouched,
// and callers then drop the event.
bool Button(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton:
      out = mbLeft;
      return true;
    case Qt::RightButton:
      out = mbRight;
      return true;
    case Qt::MiddleButton:
      out = mbMiddle;
      return true;
    default:
      return false;
  }
}

// The virtual key of a Qt key; 0 for keys that have none here.
unsigned short VirtualKey(int key) {
  static constexpr struct {
    int qt;
    unsigned short vk;
  } kKeys[] = {
      {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},
      {Qt::Key_Down, VK_DOWN},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
      {Qt::Key_Home, VK_HOME},     {Qt::Key_End, VK_END},       {Qt::Key_Insert, VK_INSERT},
      {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Return, VK_RETURN},
      {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Space, VK_SPACE}};
  // Searches the table first, so keypad Enter and Return both become VK_RETURN before the letter
  // and digit range is tried.
  for (const auto& k : kKeys)
    if (k.qt == key) return k.vk;
  // Qt's letter and digit keys are their upper-case characters.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<unsigned short>(key);
  return 0;
}

// The four arrow codes are consecutive (left, up, right, down), so one range check covers them
// all.
bool IsArrow(unsigned short key) {
  return key >= VK_LEFT && key <= VK_DOWN;
}

// Shapes with no Qt counterpart listed here fall back to the arrow.
Qt::CursorShape QtShape(TCursorShape shape) {
  switch (shape) {
    case TCursorShape::Cross:
      return Qt::CrossCursor;
    case TCursorShape::IBeam:
      return Qt::IBeamCursor;
    case TCursorShape::SizeAll:
      return Qt::SizeAllCursor;
    case TCursorShape::PointingHand:
      return Qt::PointingHandCursor;
    case TCursorShape::OpenHand:
      return Qt::OpenHandCursor;
    case TCursorShape::ClosedHand:
      return Qt::ClosedHandCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

// The Qt application must exist before the screen is asked for; 600 x 340 mm gives about 1.76.
double ScreenAspectRatio() {
  qt::EnsureApplication();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  const QSizeF mm = screen->physicalSize();
  return mm.height() > 0 ? mm.width() / mm.height() : 0;
}

// The window of a TCustomPanel: shows the panel's window image and hands its events over.
class PlotWidget : public QWidget {
 public:
  // The widget keeps a raw pointer to its panel; Detach clears it, and each handler and the timer
  // lambda check it before use.
  explicit PlotWidget(TCustomPanel* owner) : owner_(owner) {
    // Qt does not erase before paintEvent; EraseBackground and the image copy cover the widget
    // instead.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking delivers moves with no button held, so MouseMove also sees hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    clickTimer_.setSingleShot(true);
    // The timeout hands the held-back click to the panel, which runs Click if one is still
    // pending.
    QObject::connect(&clickTimer_, &QTimer::timeout, this, [this] {
      if (owner_) owner_->PerformDoubleClickTimePassed();
    });
  }
  // The panel is going: events that still arrive are dropped.
  void Detach() {
    owner_ = nullptr;
    // Stopping the timer keeps a pending click from reaching a panel that is gone.
    clickTimer_.stop();
  }
  // A click waits for the double-click time.
  void StartClickTimer() {
    // Starting an already running timer restarts the wait from now.
    clickTimer_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  }
  void StopClickTimer() { clickTimer_.stop(); }

 protected:
  bool event(QEvent* e) override {
    // Arrow keys the panel wants are its own, not a shortcut's.
    if (owner_ && e->type() == QEvent::ShortcutOverride &&
        IsArrow(VirtualKey(static_cast<QKeyEvent*>(e)->key())) && owner_->WantArrows()) {
      // Accepting ShortcutOverride makes Qt deliver the key to keyPressEvent instead of firing a
      // shortcut with it.
      e->accept();
      return true;
    }
    return QWidget::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const unsigned short key = owner_ ? VirtualKey(e->key()) : 0;
    // With no owner, an unmapped key or an arrow the panel leaves alone, the base class ignores
    // the event and Qt passes it on to the parent.
    if (key == 0 || !owner_->PerformKeyDown(key, Shift(e->modifiers(), Qt::NoButton))) {
      QWidget::keyPressEvent(e);
      return;
    }
    e->accept();
  }
  void paintEvent(QPaintEvent*) override {
    if (!owner_) return;
    // On a screen of another pixel ratio the panel draws itself again, as finely as it shows.
    if (owner_->TakePixelRatio(devicePixelRatioF())) owner_->paintPending_ = true;
    // Erasing comes before the pending check because EraseBackground, unless the colour is clNone,
    // fills the image and sets paintPending_, so Paint then redraws what was wiped.
    owner_->PerformEraseBackground();
    if (owner_->paintPending_) owner_->PerformPaint();
    QPainter p(this);
    const TBitmap& window = *owner_->windowImage_;
    if (const QImage* image = window.Image(); image && !image->isNull()) {
      // At ratio 1 the image is copied pixel for pixel; otherwise it is scaled into the Width x
      // Height logical rectangle, so a 200 x 100 panel at ratio 2 draws its finer image into 200 x
      // 100.
      if (window.GetPixelRatio() == 1)
        p.drawImage(0, 0, *image);
      else
        p.drawImage(QRect(0, 0, window.GetWidth(), window.GetHeight()), *image);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!owner_) return;
    TMouseButton b;
    if (!Button(e->button(), b)) return;
    const QPoint pos = e->position().toPoint();
    owner_->PerformMouseDown(b, Shift(e->modifiers(), e->buttons()), pos.x(), pos.y());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (!owner_) return;
    TMouseButton b;
    if (!Button(e->button(), b)) return;
    const QPoint pos = e->position().toPoint();
    // Qt sends press, release, double-click, release; the double-click event stands for the second
    // press, so DblClick runs first and MouseDown then carries ssDouble, which keeps the next
    // release from counting as a click.
    owner_->PerformDblClick();
    owner_->PerformMouseDown(b, Shift(e->modifiers(), e->buttons()) << ssDouble, pos.x(), pos.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!owner_) return;
    TMouseButton b;
    if (!Button(e->button(), b)) return;
    const QPoint pos = e->position().toPoint();
    owner_->PerformMouseUp(b, Shift(e->modifiers(), e->buttons()), pos.x(), pos.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!owner_) return;
    const QPoint pos = e->position().toPoint();
    owner_->PerformMouseMove(Shift(e->modifiers(), e->buttons()), pos.x(), pos.y());
  }
  void wheelEvent(QWheelEvent* e) override {
    const QPoint pos = e->position().toPoint();
    // Only the vertical wheel delta is passed on; an unused turn is ignored so Qt hands it to the
    // parent widget.
    if (owner_ && owner_->PerformMouseWheel(Shift(e->modifiers(), e->buttons()),
                                            e->angleDelta().y(), pos.x(), pos.y()))
      e->accept();
    else
      e->ignore();
  }
  void enterEvent(QEnterEvent*) override {
    if (owner_) owner_->PerformMouseEnter();
  }
  void leaveEvent(QEvent*) override {
    if (owner_) owner_->PerformMouseLeave();
  }
  void changeEvent(QEvent* e) override {
    // The base class still handles the change after the panel has reacted.
    if (owner_ && e->type() == QEvent::PaletteChange) owner_->PerformSysColorChange();
    QWidget::changeEvent(e);
  }

 private:
  TCustomPanel* owner_;
  QTimer clickTimer_;
};

TCustomPanel::TCustomPanel(TComponent* Owner, TPanelSurface surface)
    : TWinControl(Owner),
      headless_(surface == TPanelSurface::Headless),
      windowImage_(std::make_unique<TBitmap>()) {
  width_ = 185;
  height_ = 41;
  // The image starts at the panel's default size, so Canvas can be drawn on before any bounds
  // change.
  windowImage_->SetSize(width_, height_);
  if (!headless_) {
    SetWidget(new PlotWidget(this));
    // The image takes the widget's pixel ratio at once, so it starts as fine as the screen it
    // shows on.
    TakePixelRatio(Widget()->devicePixelRatioF());
  }
}

bool TCustomPanel::TakePixelRatio(double ratio) {
  // Returns true only when the ratio differs, which paintEvent uses to force a full Paint.
  if (ratio == windowImage_->GetPixelRatio()) return false;
  windowImage_->SetPixelRatio(ratio);
  return true;
}

TCustomPanel::~TCustomPanel() {
  // Events may still reach the widget after the panel is gone; Detach makes it drop them.
  if (PlotWidget* w = View()) w->Detach();
}

PlotWidget* TCustomPanel::View() const {
  // Headless panels never set a widget, so they answer null without asking Widget().
  return headless_ ? nullptr : static_cast<PlotWidget*>(Widget());
}

TCanvas* TCustomPanel::GetCanvas() const {
  return windowImage_->Canvas;
}

void TCustomPanel::SetBevelInner(const TBevelCut& v) {
  // An equal value changes nothing and costs no repaint.
  if (v == bevelInner_) return;
  bevelInner_ = v;
  Invalidate();
}

void TCustomPanel::SetBevelOuter(const TBevelCut& v) {
  if (v == bevelOuter_) return;
  bevelOuter_ = v;
  Invalidate();
}

void TCustomPanel::SetBevelWidth(const int& v) {
  // Clamped first, so SetBevelWidth(0) stores 1 and a second call with 0 is then a no-op.
  const int w = std::max(1, v);
  if (w == bevelWidth_) return;
  bevelWidth_ = w;
  Invalidate();
}

void TCustomPanel::SetBorderWidth(const int& v) {
  const int w = std::max(0, v);
  if (w == borderWidth_) return;
  borderWidth_ = w;
  Invalidate();
}

void TCustomPanel::SetCursor(const TCursor& v) {
  // Applied even when unchanged, so the widget's cursor is always brought back in line.
  cursor_ = v;
  ApplyCursor();
}

void TCustomPanel::ApplyCursor() {
  // Headless panels only keep cursor_.
  if (PlotWidget* w = View()) w->setCursor(QCursor(QtShape(ScreenCursorShape(cursor_))));
}

void TCustomPanel::Invalidate() {
  InvalidateWindow();
}

void TCustomPanel::InvalidateWindow() {
  // Counted and marked for headless panels too; update only schedules a paint event, and Qt merges
  // several into one.
  ++invalidateCount_;
  paintPending_ = true;
  if (PlotWidget* w = View()) w->update();
}

void TCustomPanel::Repaint() {
  Invalidate();
  // Invalidate is virtual and a descendant may gate it, so paintPending_ is read afterwards: when
  // it stayed clear there is nothing to paint.
  if (!paintPending_) return;
  if (PlotWidget* w = View(); w && w->isVisible()) {
    // A visible widget paints at once through paintEvent, which also copies the image to the
    // screen; a hidden or headless panel only brings its image up to date.
    w->repaint();
  } else {
    PerformPaint();
  }
}

void TCustomPanel::WindowImageChanged() {
  // Inside a paint the image is copied anyway.
  PlotWidget* w = View();
  // During a paint, paintEvent copies the image once PerformPaint returns, so no further update is
  // needed.
  if (w && !painting_) w->update();
}

void TCustomPanel::ProcessPaint() {
  if (paintPending_) PerformPaint();
}

void TCustomPanel::SetWindowRound(int round) {
  windowRound_ = std::max(0, round);
  ApplyMask();
}

void TCustomPanel::ApplyMask() {
  PlotWidget* w = View();
  if (!w) return;
  // A mask needs a positive round and size; otherwise the window is left unmasked. BoundsChanged
  // reapplies it for the new size.
  if (windowRound_ > 0 && width_ > 0 && height_ > 0) {
    const gdi::Region r = gdi::Region::RoundRect(0, 0, width_, height_, windowRound_, windowRound_);
    w->setMask(r.impl().rgn);
  } else {
    w->clearMask();
  }
}

TPoint TCustomPanel::ClientCursorPos() const {
  PlotWidget* w = View();
  if (!w) return lastMouse_;
  // The live cursor position, mapped into the widget, so it can be negative or beyond the panel.
  const QPoint p = w->mapFromGlobal(QCursor::pos());
  return TPoint{p.x(), p.y()};
}

void TCustomPanel::DrawParentBackground(TCanvas* canvas, const TRect& r) const {
  const TWinControl* parent = GetParent();
  // Does nothing for a null canvas, no parent, or an empty rectangle.
  if (!canvas || !parent || r.Width() <= 0 || r.Height() <= 0) return;
  // As finely as the canvas draws.
  const double ratio = canvas->PixelRatio();
  // Sized in device pixels: a 100 x 20 rectangle at ratio 1.5 gives a 150 x 30 image.
  QImage under(static_cast<int>(std::lround(r.Width() * ratio)),
               static_cast<int>(std::lround(r.Height() * ratio)), QImage::Format_RGB32);
  // The parent's colour comes first and is all that remains when there is no widget or parent
  // widget to render.
  under.fill(qt::Color(ColorToRGB(parent->GetColor())));
  if (PlotWidget* self = View(); self && self->parentWidget()) {
    QPainter p(&under);
    // Maps the panel's Width x Height onto the image: a 200 x 40 panel drawn into 100 x 20 at
    // ratio 2 scales by 1 both ways; max(1, ...) keeps a zero size from dividing by zero.
    p.scale(ratio * r.Width() / std::max(1, width_), ratio * r.Height() / std::max(1, height_));
    // Renders the parent's region under this widget with only DrawWindowBackground, so no child
    // widgets, siblings or this panel, appear.
    self->parentWidget()->render(&p, QPoint(), QRegion(self->geometry()),
                                 QWidget::DrawWindowBackground);
  }
  canvas->GetHandle()->DrawImage(r, under);
}

void TCustomPanel::Guarded(const std::function<void()>& event) {
  RunHandler(
      [&] {
        try {
          // EAbort ends the event with nothing shown; other exceptions are left to RunHandler.
          event();
        } catch (const EAbort&) {
        }
      },
      true);
}

void TCustomPanel::PerformPaint() {
  // A paint started from inside Paint, through Repaint or ProcessPaint, is dropped.
  if (painting_) return;
  // Cleared before Paint runs, so an Invalidate during Paint sets it again and survives for the
  // next paint event.
  paintPending_ = false;
  ++paintCount_;
  painting_ = true;
  Guarded([this] { Paint(); });
  // Reached even when Paint throws, since Guarded catches the exception.
  painting_ = false;
}

void TCustomPanel::PerformMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  lastMouse_ = TPoint{x, y};
  // Only the left button is tracked for Click; ssDouble marks the second press of a double click.
  if (button == mbLeft) {
    leftPressed_ = true;
    doublePress_ = shift.Contains(ssDouble);
  }
  Guarded([&] { MouseDown(button, shift, x, y); });
}

void TCustomPanel::PerformMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  lastMouse_ = TPoint{x, y};
  // MouseUp runs for each button before the click logic, which needs a left press seen first.
  Guarded([&] { MouseUp(button, shift, x, y); });
  if (button != mbLeft || !leftPressed_) return;
  leftPressed_ = false;
  // The release that ends a double click is no click; nor is one away from the panel.
  if (doublePress_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Held back until the timer fires; a headless panel's caller must call
  // PerformDoubleClickTimePassed itself.
  clickPending_ = true;
  if (PlotWidget* w = View()) w->StartClickTimer();
}

void TCustomPanel::PerformDoubleClickTimePassed() {
  // Without a pending click nothing runs, so a late timeout after a double click does no harm.
  if (!clickPending_) return;
  clickPending_ = false;
  // Also stops a running timer when a caller invokes this directly.
  if (PlotWidget* w = View()) w->StopClickTimer();
  Guarded([this] { Click(); });
}

void TCustomPanel::PerformMouseMove(TShiftState shift, int x, int y) {
  lastMouse_ = TPoint{x, y};
  Guarded([&] { MouseMove(shift, x, y); });
}

bool TCustomPanel::PerformMouseWheel(TShiftState shift, int delta, int x, int y) {
  lastMouse_ = TPoint{x, y};
  bool handled = false;
  // Stays false when the handler throws.
  Guarded([&] { handled = DoMouseWheel(shift, delta, TPoint{x, y}); });
  return handled;
}

bool TCustomPanel::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // Example: 0 plus 300 gives two DoMouseWheelUp calls and keeps 60; a later -90 leaves -30 and
  // runs no step.
  constexpr int kStep = 120;
  // Clamped: a flood of huge deltas neither overflows nor queues endless steps.
  wheelDelta_ = std::clamp(wheelDelta_ + std::clamp(wheelDelta, -100 * kStep, 100 * kStep),
                           -100 * kStep, 100 * kStep);
  bool handled = false;
  while (wheelDelta_ >= kStep || wheelDelta_ <= -kStep) {
    // Each step moves the remainder towards zero by one step, in the direction of its sign.
    const bool down = wheelDelta_ < 0;
    wheelDelta_ += down ? kStep : -kStep;
    // The call comes before the || so every step runs even after an earlier one was handled.
    handled =
        (down ? DoMouseWheelDown(shift, mousePos) : DoMouseWheelUp(shift, mousePos)) || handled;
  }
  return handled;
}

void TCustomPanel::PerformDblClick() {
  // The click before it was the double click's first half.
  clickPending_ = false;
  if (PlotWidget* w = View()) w->StopClickTimer();
  // The later MouseDown with ssDouble sets leftPressed_ again; doublePress_ then keeps its release
  // from making a click.
  leftPressed_ = false;
  doublePress_ = true;
  Guarded([this] { DblClick(); });
}

void TCustomPanel::PerformMouseEnter() {
  Guarded([this] { MouseEnter(); });
}

void TCustomPanel::PerformMouseLeave() {
  Guarded([this] { MouseLeave(); });
}

void TCustomPanel::PerformSysColorChange() {
  Guarded([this] { SysColorChange(); });
}

void TCustomPanel::PerformEraseBackground() {
  Guarded([this] { EraseBackground(); });
}

bool TCustomPanel::PerformKeyDown(unsigned short key, TShiftState shift) {
  // Unwanted arrows return false before any handler runs; every other key returns true, even when
  // no handler is set.
  if (IsArrow(key) && !WantArrows()) return false;
  Guarded([&] { KeyDown(key, shift); });
  return true;
}

void TCustomPanel::KeyDown(unsigned short& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TCustomPanel::EraseBackground() {
  // With clNone the image and paintPending_ are left as they are.
  if (color_ == clNone) return;
  gdi::LogBrush brush;
  brush.Style = gdi::BS_SOLID;
  brush.Color = ColorToRGB(color_);
  GetCanvas()->GetHandle()->FillRect(ClientRect(), brush);
  // The image lost what the panel drew: the paint puts it back.
  paintPending_ = true;
}

void TCustomPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TCustomPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TCustomPanel::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TCustomPanel::Click() {
  if (OnClick) OnClick(this);
}

void TCustomPanel::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TCustomPanel::Resize() {
  if (OnResize) OnResize(this);
}

void TCustomPanel::ApplyColor() {
  TWinControl::ApplyColor();
  // The base class runs first; only a colour that differs from the last applied one invalidates.
  if (color_ == appliedColor_) return;
  appliedColor_ = color_;
  Invalidate();
}

void TCustomPanel::BoundsChanged() {
  TWinControl::BoundsChanged();
  // The image is resized before Resize runs, so OnResize handlers draw into an image of the new
  // size.
  windowImage_->SetSize(width_, height_);
  ApplyMask();
  Resize();
  // A panel repaints whole after a resize.
  Invalidate();
}

}  // namespace platform
