/*
 * Connects a TForm to a top-level Qt widget. FormWidget passes the window system's close requests
 * and resizes to the form, and the form pushes geometry, window flags, colour and visibility back
 * to the widget. Outer size minus client size is the frame, and SetClientWidth, SetClientHeight,
 * SetBounds and WindowResized all keep it constant. Visibility set while loading or before
 * AfterConstruction is only recorded and is applied later. ShowModal runs a nested event loop that
 * SetModalResult quits, and Close ends that loop, terminates the application, releases the form or
 * hides it once OnClose agrees.
 */
#include "platform/vcl/form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include "platform/vcl/accessible_names.h"
#include "platform/vcl/application.h"
#include "platform/vcl/exception.h"
#include "platform/vcl/layout_reader.h"
#include "platform/vcl/qt_bridge.h"

namespace platform {

namespace {

// The form's window; it points at its form without owning it.
class FormWidget : public QWidget {
 public:
  explicit FormWidget(TForm* form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The form decides (OnClose); the window system only asks.
    e->ignore();
    // Close asks OnClose first, so a handler that sets caNone keeps the window open.
    form_->CloseRequested();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    // WindowResized ignores a size it already holds, so the resize that ApplyGeometry itself
    // causes does not realign the form a second time.
    form_->WindowResized(e->size().width(), e->size().height());
  }

 private:
  TForm* form_;
};

// Only the two sizeable styles let the user resize; every other style gets a fixed widget size in
// ApplyGeometry.
bool FixedSize(TFormBorderStyle s) {
  return s != bsSizeable && s != bsSizeToolWin;
}

}  // namespace

// The form starts hidden with a 320x240 client area and a zero frame, since its outer size equals
// its client size.
TForm::TForm(TComponent* Owner) : TWinControl(Owner) {
  visible_ = false;
  clientWidth_ = 320;
  clientHeight_ = 240;
  width_ = clientWidth_;
  height_ = clientHeight_;
  auto* w = new FormWidget(this);
  w->setAutoFillBackground(true);
  SetWidget(w);
  ApplyWindowFlags();
}

TForm::~TForm() {
  Application->FormDestroyed(this);
  DestroyComponents();
}

void TForm::LoadLayout(std::string_view text, const TLayoutBindings& bindings) {
  ReadLayout(*this, text, bindings);
  // Boxes are named after the layout is read, so every control already exists and has its position
  // when captions are looked up beside it.
  NameBoxesByCaptions(*this);
}

void TForm::AfterConstruction() {
  // creating_ is cleared first, so a SetVisible inside OnCreate is no longer held back by it.
  creating_ = false;
  if (OnCreate) RunHandler([this] { OnCreate(this); }, true);
  if (visible_) ApplyVisible();
}

void TForm::BeforeDestruction() {
  // OnDestroy runs at most once per form, even if Release has already called this.
  if (destroyed_) return;
  destroyed_ = true;
  if (OnDestroy) RunHandler([this] { OnDestroy(this); }, true);
}

void TForm::SetClientWidth(int v) {
  // Example: outer 400 and client 384 give a frame of 16, so SetClientWidth(500) sets the outer
  // width to 516. A negative value becomes 0.
  const int frame = width_ - clientWidth_;
  clientWidth_ = std::max(0, v);
  width_ = clientWidth_ + frame;
  ApplyGeometry();
  Realign();
}

void TForm::SetClientHeight(int v) {
  const int frame = height_ - clientHeight_;
  clientHeight_ = std::max(0, v);
  height_ = clientHeight_ + frame;
  ApplyGeometry();
  Realign();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  const int frameW = width_ - clientWidth_;
  const int frameH = height_ - clientHeight_;
  left_ = left;
  top_ = top;
  // The outer size never drops below the frame, so the client size stays at or above 0. With a
  // frame of 16, a width of 10 becomes 16 and the client width 0.
  width_ = std::max(frameW, width);
  height_ = std::max(frameH, height);
  clientWidth_ = width_ - frameW;
  clientHeight_ = height_ - frameH;
  ApplyGeometry();
  Realign();
}

void TForm::ApplyGeometry() {
  QWidget* w = Widget();
  if (!w) return;
  if (FixedSize(borderStyle_)) {
    w->setFixedSize(clientWidth_, clientHeight_);
  } else {
    // Both limits are reset before resizing, which undoes an earlier setFixedSize when the style
    // changed from fixed to sizeable.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->resize(clientWidth_, clientHeight_);
  }
  // The stored position is applied only for poDesigned, or once PlaceWindow has placed the window.
  if (position_ == poDesigned || placed_) w->move(left_, top_);
}

void TForm::WindowResized(int clientWidth, int clientHeight) {
  if (clientWidth == clientWidth_ && clientHeight == clientHeight_) return;
  // The outer size grows by the client's change, which keeps the frame as it was.
  width_ += clientWidth - clientWidth_;
  height_ += clientHeight - clientHeight_;
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  Realign();
}

void TForm::SetCaption(const std::string& v) {
  caption_ = v;
  if (Widget()) Widget()->setWindowTitle(qt::Str(v));
}

void TForm::SetBorderStyle(TFormBorderStyle v) {
  borderStyle_ = v;
  ApplyWindowFlags();
  ApplyGeometry();
}

void TForm::SetBorderIcons(TBorderIcons v) {
  borderIcons_ = v;
  ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
  QWidget* w = Widget();
  if (!w) return;
  Qt::WindowFlags f;
  switch (borderStyle_) {
    case bsDialog:
      f = Qt::Dialog;
      break;
    case bsToolWindow:
    case bsSizeToolWin:
      f = Qt::Tool;
      break;
    default:
      f = Qt::Window;
      break;
  }
  if (borderStyle_ == bsNone) {
    f |= Qt::FramelessWindowHint;
  } else {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Without biSystemMenu there is no close button either; minimize and maximize buttons appear
    // only on bsSingle and bsSizeable windows.
    if (borderIcons_.Contains(biSystemMenu)) {
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      const bool normal = borderStyle_ == bsSingle || borderStyle_ == bsSizeable;
      if (normal && borderIcons_.Contains(biMinimize)) f |= Qt::WindowMinimizeButtonHint;
      if (normal && borderIcons_.Contains(biMaximize)) f |= Qt::WindowMaximizeButtonHint;
    }
  }
  // Setting window flags on a shown widget hides it, so the widget is shown again afterwards.
  const bool shown = w->isVisible();
  w->setWindowFlags(f);
  if (shown) w->show();
}

void TForm::ApplyColor() {
  if (QWidget* w = Widget()) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, qt::Color(color_));
    w->setPalette(pal);
  }
  TWinControl::ApplyColor();
}

// The form reports its own colour as the backdrop under any rectangle.
bool TForm::BackdropUnder(const TRect&, TColor* colour) const {
  *colour = color_;
  return true;
}

void TForm::SetVisible(bool v) {
  visible_ = v;
  // While loading or creating, only visible_ is recorded, and AfterConstruction applies it.
  if (Loading() || creating_) return;
  ApplyVisible();
}

void TForm::Show() {
  // Clearing creating_ lets Show work even before AfterConstruction has run.
  creating_ = false;
  SetVisible(true);
  if (QWidget* w = Widget()) w->raise();
}

void TForm::PlaceWindow() {
  QWidget* w = Widget();
  // The window is placed only on its first showing, so later showings keep wherever it was moved.
  if (placed_ || !w) return;
  placed_ = true;
  if (position_ == poScreenCenter || position_ == poDesktopCenter ||
      position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      // Example: an available area of 1920x1040 at (0,0) and an outer width of 516 give left =
      // (1920 - 516) / 2 = 702.
      left_ = area.x() + (area.width() - width_) / 2;
      top_ = area.y() + (area.height() - height_) / 2;
    }
  }
  // poDefault and poDefaultPosOnly leave the position to the window system.
  if (position_ != poDefault && position_ != poDefaultPosOnly) w->move(left_, top_);
}

void TForm::ApplyVisible() {
  QWidget* w = Widget();
  if (!w) return;
  if (visible_) {
    PlaceWindow();
    w->show();
    w->activateWindow();
  } else {
    w->hide();
  }
}

void TForm::SetModalResult(TModalResult v) {
  modalResult_ = v;
  // Only a real result ends the modal loop; setting mrNone leaves it running.
  if (modalLoop_ && v != mrNone) modalLoop_->quit();
}

TModalResult TForm::ShowModal() {
  TModalRequest request;
  request.Kind = mkForm;
  request.Text = GetName();
  request.Caption = caption_;
  return Application->RunModal(request, [this]() -> int {
    // A form that is already visible cannot become modal; the check runs inside RunModal's
    // callback.
    if (visible_) throw EInvalidOperation("Cannot make a visible window modal");
    QWidget* w = Widget();
    modalResult_ = mrNone;
    w->setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    modalLoop_ = &loop;
    for (;;) {
      if (modalResult_ == mrNone && !Application->Terminated()) loop.exec();
      // No result means the loop never ran because the application is terminating, or it ended
      // without one; either way the result becomes mrCancel.
      if (modalResult_ == mrNone) {
        modalResult_ = mrCancel;
        break;
      }
      TCloseAction action = caHide;
      // If OnClose refuses with caNone, the result is cleared and the loop runs again. Termination
      // always ends the loop.
      if (RunClose(action, false) || Application->Terminated()) break;
      modalResult_ = mrNone;
    }
    modalLoop_ = nullptr;
    // The form is hidden and made non-modal again before the result is returned.
    SetVisible(false);
    w->setWindowModality(Qt::NonModal);
    return modalResult_;
  });
}

bool TForm::RunClose(TCloseAction& action, bool fromEventLoop) {
  // action starts as the caller's default and OnClose may change it; the close goes ahead unless
  // it became caNone.
  if (OnClose) RunHandler([this, &action] { OnClose(this, action); }, fromEventLoop);
  return action != caNone;
}

void TForm::Close() {
  // During ShowModal, Close only sets mrCancel; the modal loop then runs OnClose itself.
  if (modalLoop_) {
    SetModalResult(mrCancel);
    return;
  }
  TCloseAction action = caHide;
  if (!RunClose(action, false)) return;
  // Closing the main form terminates the application, whatever action OnClose chose other than
  // caNone.
  if (Application->MainForm() == this) {
    Application->Terminate();
  } else if (action == caFree) {
    Release();
  } else {
    Hide();
  }
}

void TForm::CloseRequested() {
  RunHandler([this] { Close(); }, true);
}

void TForm::Release() {
  // Deletion is queued, so the form is not deleted while one of its own handlers is still on the
  // stack; the QPointer skips the deletion if the widget is already gone.
  QPointer<QWidget> alive(Widget());
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [this, alive] {
        if (!alive) return;
        BeforeDestruction();
        delete this;
      },
      Qt::QueuedConnection);
}

}  // namespace platform
