// At pixel ratio 2 (a process of its own: Qt fixes the ratio at start) the signal chart and the
// sky plot are drawn as finely as the screen shows, not at one pixel in four and stretched.
#include <stdlib.h>

#include <QImage>
#include <QWidget>

#include "chart/component/chart.h"
#include "chart/engine/series.h"
#include "tests/console/command_util.h"
#include "tests/support/gdi_test_support.h"

using namespace consoletest;

namespace {

const bool kScaled = (setenv("QT_SCALE_FACTOR", "2", 1), true);

TEST_F(CommandTest, ChartAndSkyPlotAreDrawnAtTheScreensPixelRatio) {
  ASSERT_TRUE(kScaled && gditest::SetUpText());
  OpenQuiet();
  form->Show();
  link->EmitCycleNow(), link->EmitCycleNow(), link->SendRaw(Release());
  ASSERT_TRUE(WaitUntil([&] { return form->ChartSNR->GetSeries(0)->Count() >= 4; }));
  platform::Application->ProcessMessages();
  const QImage shot = form->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.devicePixelRatio(), 2.0);
  // Stretched, each pixel is a 2 x 2 block of one colour; drawn finely, many blocks are not.
  for (auto* c : std::initializer_list<platform::TControl*>{form->ChartSNR, form->ImgSV}) {
    const QRect area(c->Widget()->mapTo(form->Widget(), QPoint()), c->Widget()->size());
    int mixed = 0;
    for (int y = 2 * area.top(); y <= 2 * area.bottom(); y += 2)
      for (int x = 2 * area.left(); x <= 2 * area.right(); x += 2)
        mixed += shot.pixel(x + 1, y) != shot.pixel(x, y) ||
                 shot.pixel(x, y + 1) != shot.pixel(x, y) ||
                 shot.pixel(x + 1, y + 1) != shot.pixel(x, y);
    EXPECT_GT(mixed, area.width() * area.height() / 50) << c->GetName();
  }
  // The same chart drawn one to one: its blue bars are blue in the finer picture (but where a
  // value's box, sized by the finer text, reaches a pixel further).
  const QImage flat = *form->ChartSNR->PlotCreateBitmap()->Image();
  const QPoint o = form->ChartSNR->Widget()->mapTo(form->Widget(), QPoint());
  int blue = 0, kept = 0;
  for (int y = 0; y < flat.height(); ++y)
    for (int x = 0; x < flat.width(); ++x)
      if (flat.pixel(x, y) == qRgb(0, 0, 255))
        ++blue, kept += shot.pixel(2 * (o.x() + x), 2 * (o.y() + y)) == qRgb(0, 0, 255);
  EXPECT_GT(blue, 1000);
  EXPECT_GT(kept, blue * 97 / 100);
}

}  // namespace
