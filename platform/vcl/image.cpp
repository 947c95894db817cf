#include "platform/vcl/image.h"

#include <QPainter>
#include <QWidget>

#include "platform/vcl/exception.h"
#include "platform/vcl/qt_bridge.h"

namespace platform {

namespace {

class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(TImage* image) : image_(image) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const QImage* img = qt::GraphicImage(image_->Picture->Graphic());
    if (!img || img->isNull()) return;
    QPainter p(this);
    // A bitmap drawn at the screen's pixel ratio holds more pixels than its size.
    const TGraphic* g = image_->Picture->Graphic();
    const QSize size(g->GetWidth(), g->GetHeight());
    if (image_->GetStretch()) {
      p.drawImage(rect(), *img);
    } else {
      const QPoint at = image_->GetCenter()
                            ? QPoint((width() - size.width()) / 2, (height() - size.height()) / 2)
                            : QPoint(0, 0);
      if (img->size() == size)
        p.drawImage(at, *img);
      else
        p.drawImage(QRect(at, size), *img);
    }
  }

 private:
  TImage* image_;
};

}  // namespace

TImage::TImage(TComponent* Owner) : TControl(Owner), Picture(new TPicture) {
  width_ = 105;
  height_ = 105;
  SetWidget(new ImageWidget(this));
  Picture->OnChange = [this] { PictureChanged(); };
}

TImage::~TImage() {
  Picture->OnChange = nullptr;
  delete Widget();
  delete Picture;
}

TCanvas* TImage::GetCanvas() {
  TGraphic* g = Picture->Graphic();
  TBitmap* b = g ? dynamic_cast<TBitmap*>(g) : Picture->Bitmap();
  if (!b) throw EInvalidOperation("Can only modify an image if it contains a bitmap");
  if (!g) b->SetSize(width_, height_);
  // What is drawn from here on is as sharp as the screen shows it.
  if (QWidget* w = Widget()) b->SetPixelRatio(w->devicePixelRatioF());
  return b->Canvas;
}

void TImage::SetStretch(bool v) {
  stretch_ = v;
  ApplyOpaque();
  Invalidate();
}

void TImage::SetCenter(bool v) {
  center_ = v;
  Invalidate();
}

void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  PictureChanged();
}

void TImage::PictureChanged() {
  if (autoSize_ && Picture->Width() > 0 && Picture->Height() > 0) {
    SetBounds(left_, top_, Picture->Width(), Picture->Height());
  }
  ApplyOpaque();
  Invalidate();
}

// An opaque picture that covers the control paints all of it, so a change of the picture
// repaints the control alone and not its parents beneath.
void TImage::ApplyOpaque() {
  QWidget* w = Widget();
  const QImage* img = qt::GraphicImage(Picture->Graphic());
  const bool covers = img && !img->isNull() && !img->hasAlphaChannel() &&
                      (stretch_ || (img->width() >= width_ && img->height() >= height_));
  if (w && w->testAttribute(Qt::WA_OpaquePaintEvent) != covers)
    w->setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

}  // namespace platform
