// The window on a screen of pixel ratio 2 (a process of its own: the ratio is fixed when Qt
// starts): the signal chart and the sky plot are drawn as finely as the screen shows, not at
// one pixel in four and stretched.
#include <stdlib.h>

#include <QImage>
#include <QWidget>

#include "chart/component/chart.h"
#include "chart/engine/series.h"
#include "tests/console/command_util.h"
#include "tests/support/gdi_test_support.h"

namespace consoletest {
namespace {

const bool kScaled = (setenv("QT_SCALE_FACTOR", "2", 1), true);

// The 2 x 2 blocks of area (logical pixels) that hold more than one colour.
int MixedBlocks(const QImage& shot, const QRect& area) {
  int mixed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb c = shot.pixel(2 * x, 2 * y);
      mixed += shot.pixel(2 * x + 1, 2 * y) != c || shot.pixel(2 * x, 2 * y + 1) != c ||
               shot.pixel(2 * x + 1, 2 * y + 1) != c;
    }
  return mixed;
}

TEST_F(CommandTest, ChartAndSkyPlotAreDrawnAtTheScreensPixelRatio) {
  ASSERT_TRUE(kScaled && gditest::SetUpText());
  OpenQuiet();
  form->Show();
  link->EmitCycleNow();
  link->EmitCycleNow();
  link->SendRaw(Release());
  ASSERT_TRUE(WaitUntil([&] { return form->ChartSNR->GetSeries(0)->Count() >= 4; }));
  platform::Application->ProcessMessages();
  QImage shot = form->Widget()->grab().toImage();
  ASSERT_EQ(shot.devicePixelRatio(), 2.0);
  shot = shot.convertToFormat(QImage::Format_RGB32);
  struct Case {
    const char* name;
    platform::TControl* control;
  } const cases[] = {{"chart", form->ChartSNR}, {"sky plot", form->ImgSV}};
  for (const Case& c : cases) {
    const QRect area(c.control->Widget()->mapTo(form->Widget(), QPoint(0, 0)),
                     c.control->Widget()->size());
    EXPECT_GT(MixedBlocks(shot, area), area.width() * area.height() / 50) << c.name;
  }

  // The same chart drawn one to one: its blue bars are blue in the finer picture (but where a
  // value's box, sized by the finer text, reaches a pixel further).
  const QImage flat = *form->ChartSNR->PlotCreateBitmap()->Image();
  const QPoint at = form->ChartSNR->Widget()->mapTo(form->Widget(), QPoint(0, 0));
  int blue = 0, kept = 0;
  for (int y = 0; y < flat.height(); ++y)
    for (int x = 0; x < flat.width(); ++x)
      if (flat.pixel(x, y) == qRgb(0, 0, 255))
        ++blue, kept += shot.pixel(2 * (at.x() + x), 2 * (at.y() + y)) == qRgb(0, 0, 255);
  EXPECT_GT(blue, 1000);
  EXPECT_GT(kept, blue * 97 / 100);
}

}  // namespace
}  // namespace consoletest
