// Number pictures, message formatting and the message table's texts.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "chart/common/chart_exception.h"
#include "chart/common/format_float.h"
#include "chart/common/plot_const.h"

namespace {

using namespace chart;

// Each case passes one picture and one value to FormatFloat and compares the whole text, covering
// grouping, optional and required digits, percent, quoted literals, exponents and sections split
// by semicolons.
TEST(FormatFloat, LibraryPictures) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  };
  // Traced: '#,##0.###' of 999.9996 rounds at three decimals to 1000.000, drops the optional zeros
  // and the point, then groups the result to 1,000. In '0.0;(0.0);zero' the second section takes
  // negatives without their sign and the third takes zero; ';(0)' has an empty first section, so
  // 2.5 falls back to the shortest text.
  const Case cases[] = {
      {"#,##0.###", 1234.5678, "1,234.568"},
      {"#,##0.###", -1234.5678, "-1,234.568"},
      {"#,##0.###", 0, "0"},
      {"#,##0.###", 0.0004, "0"},
      {"#,##0.###", -0.0004, "0"},     // never "-0"
      {"#,##0.###", 0.0005, "0.001"},  // ties away from zero, on the decimal digits
      {"#,##0.###", -0.0005, "-0.001"},
      {"#,##0.###", 2.5, "2.5"},
      {"#,##0.###", 999.9996, "1,000"},
      {"#,##0.###", 1234567, "1,234,567"},
      {"#,##0.###", 100, "100"},
      {"#,##0.###", 1e21, "1,000,000,000,000,000,000,000"},
      {"##0.## %", 12.345, "12.35 %"},
      {"##0.## %", 12.344, "12.34 %"},
      {"##0.## %", 0.5, "0.5 %"},
      {"##0.## %", 100, "100 %"},
      {"##0.## %", -7.125, "-7.13 %"},
      {"#.0 \"x10\" E+0", 1234.5, "1.2 x10 E+3"},
      {"#.0 \"x10\" E+0", 0.00125, "1.3 x10 E-3"},
      {"#.0 \"x10\" E+0", 9.96, "1.0 x10 E+1"},
      {"#.0 \"x10\" E+0", 5, "5.0 x10 E+0"},
      {"#.0 \"x10\" E+0", -250, "-2.5 x10 E+2"},
      {"0.00", 1.005, "1.01"},  // 1.005 is 1.00499999... in binary; the decimal form rounds up
      {"0.00", 35, "35.00"},
      {"000", 7, "007"},
      {"#", 0.4, ""},
      {"0.0;(0.0);zero", -3.25, "(3.3)"},
      {"0.0;(0.0);zero", 0, "zero"},
      {"0.00E-00", 12345, "1.23E04"},
      {"0.00E-00", 0.012345, "1.23E-02"},
      // No picture: the value's shortest text.
      {"", 12.5, "12.5"},
      {"", 0.25, "0.25"},
      {"", 0, "0"},
      {"", -3.75, "-3.75"},
      {";(0)", 2.5, "2.5"},
  };
  // The picture and value are streamed into the failure message because several cases share a
  // picture.
  for (const Case& c : cases)
    EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " of " << c.value;
}

TEST(FormatFloat, NotFiniteAndOddPictures) {
  // With this picture, values that are not finite give fixed upper-case words, and only negative
  // infinity keeps a sign.
  EXPECT_EQ(FormatFloat("#,##0.###", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatFloat("#,##0.###", std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatFloat("#,##0.###", -std::numeric_limits<double>::infinity()), "-INF");
  // Unclosed quotes, stray exponent letters, empty pictures and extreme values stay in bounds.
  for (const char* f : {"", "\"open", "E+", "e-", ";;;", "'x", ".", ",", "0.#E+", "%%%"}) {
    // The values are zero, the largest finite magnitudes of both signs and the smallest subnormal,
    // so each odd picture meets both the longest integer part and the deepest fraction.
    for (double v : {0.0, 1.5, -1e308, 5e-324, 1e308}) {
      const std::string text = FormatFloat(f, v);
      EXPECT_LT(text.size(), 450u) << f;  // 309 digits and their separators at most
    }
  }
}

// Format fills %s and %d from the brace list in order, taking strings, integers, sizes and
// std::string alike, and turns %% into one percent sign.
TEST(Format, FillsDirectivesInOrder) {
  EXPECT_EQ(Format(PlotMsg_SeriesDelete, {7, 3}),
            "Series Delete: ValueIndex 7 out of bounds (0 to 3).");
  EXPECT_EQ(Format(PlotMsg_3dPercent, {1, 100}), "3D effect percent must be between 1 and 100");
  EXPECT_EQ(Format(PlotMsg_InvalidEditorClass, {"Series1", "TFoo"}),
            "Series1: Invalid Editor Class: TFoo");
  EXPECT_EQ(Format("100%% of %s", {"x"}), "100% of x");
  // Missing arguments leave the directive; a lone % at the end stays.
  EXPECT_EQ(Format("%s and %d", {"a"}), "a and %d");
  EXPECT_EQ(Format("50%", {}), "50%");
  // Negative integers keep their sign, and the std::size_t argument below prints as a plain
  // integer.
  EXPECT_EQ(Format(PlotMsg_PageOfPages, {-2, 9}), "Page -2 of 9");
  const std::size_t size = 4096;
  EXPECT_EQ(Format(PlotMsg_FileSize, {size}), "4096 bytes");
  EXPECT_EQ(Format(PlotMsg_SeriesInvDataSource, {std::string("Table1")}),
            "No valid DataSource: Table1");
  // A null pointer fills its %s with nothing, so the text starts with the space before 'of'.
  EXPECT_EQ(Format(PlotMsg_DefaultPercentOf, {nullptr, "b"}), " of b");
}

// Each entry refers to a table string and compares it whole, so embedded \r characters, quotes and
// percent signs must match exactly.
TEST(MessageTable, TextsByteForByte) {
  struct Case {
    const std::string& message;
    const char* text;
  };
  const Case cases[] = {
      {PlotMsg_LegendColorWidth, "Legend Color Width must be > 0%"},
      {PlotMsg_AxisLogNotPositive, "Logarithmic Axis Min and Max values should be >= 0"},
      {PlotMsg_AxisLabelSep, "Labels Separation % must be greater than 0"},
      {PlotMsg_AxisLogBase, "Axis Logarithmic Base should be <> 1 and > 0"},
      {PlotMsg_WarningHiColor, "16k Color or greater required to get better look"},
      {PlotMsg_DefaultPercentOf2, "%s\rof %s"},
      {PlotMsg_DefPercentFormat, "##0.## %"},
      {PlotMsg_DefValueFormat, "#,##0.###"},
      {PlotMsg_DefLogValueFormat, "#.0 \"x10\" E+0"},
      {PlotMsg_SeriesParentNoSelf, "Series.ParentChart is not myself!"},
      {PlotMsg_ExportPanelNotSet, "Panel property is not set in Export format"},
      {PlotMsg_DefaultEditorSize, "414"},
      {PlotMsg_DefaultEditorHeight, "347"},
      {PlotMsg_GalleryLogoFont, "Courier New"},
      {PlotMsg_FunctionNone, "Copy"},
      {PlotMsg_FunctionCustom, "y = f(x)"},
      {PlotMsg_DepthAxis, "Depth Right"},
      {PlotMsg_DepthTopAxis, "Depth Top"},
      {PlotMsg_GalleryHorizBar, "Horizontal\rBar"},
      {PlotMsg_PieSample6, "Keyboards"},
      {PlotMsg_GanttSample7, "Manufac."},
      {PlotMsg_GanttSample9, "New Version"},
      {PlotMsg_BMPFilter, "Bitmaps (*.bmp)|*.bmp"},
      {PlotMsg_JPEGFilter, "JPEG files (*.jpg)|*.jpg"},
      {PlotMsg_EMFFilter, "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf"},
      {PlotMsg_InvalidPlotFile, "Invalid Chart in *.kvc file"},
      {PlotMsg_WrongPlotFileFormat, "Wrong *.kvc file format"},
      {PlotMsg_EmptyPlotFile, "Empty *.kvc file"},
      {tcDControls, "Data Controls"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, c.text);
  // substr(size - 13) takes exactly the 13 characters of '(*.kvc)|*.kvc', so the native filter
  // must end with the same pattern that the default extension gives.
  EXPECT_EQ(PlotDefaultFilterExtension(), "(*.kvc)|*.kvc");
  const std::string native = PlotMsg_NativeFilter;
  EXPECT_EQ(native.substr(native.size() - 13), "(*.kvc)|*.kvc");
  EXPECT_FALSE(PlotLanguageHotKeyAtEnd);
  EXPECT_TRUE(PlotLanguageCanUpper);
  EXPECT_EQ(PlotLanguage, nullptr);
}

TEST(MessageTable, FormatsFromTheTable) {
  EXPECT_EQ(FormatFloat(PlotMsg_DefValueFormat, 1234.5678), "1,234.568");
  EXPECT_EQ(FormatFloat(PlotMsg_DefPercentFormat, 12.345), "12.35 %");
  // 0.5 is 5 x 10^-1, so the log picture gives the one-decimal mantissa 5.0 and exponent E-1.
  EXPECT_EQ(FormatFloat(PlotMsg_DefLogValueFormat, 0.5), "5.0 x10 E-1");
}

// The table counts its users: the texts stay while any user remains, become empty when the last
// one ends, and extra ends change nothing.
TEST(MessageTable, LastEndEmptiesAndStartRefills) {
  PlotConstUnitStart();  // a second user
  PlotConstUnitEnd();
  EXPECT_EQ(PlotMsg_AxisMinMax, "Axis Minimum Value must be <= Maximum");
  PlotConstUnitEnd();  // the load-time user goes too
  EXPECT_EQ(PlotMsg_AxisMinMax, "");
  EXPECT_EQ(PlotMsg_PlotExtension, "");
  PlotConstUnitEnd();  // one end too many changes nothing
  // Starting again after the table was emptied refills every text, including those built from the
  // extension.
  PlotConstUnitStart();
  EXPECT_EQ(PlotMsg_AxisMinMax, "Axis Minimum Value must be <= Maximum");
  EXPECT_EQ(PlotMsg_EmptyPlotFile, "Empty *.kvc file");
  // A translation may change the extension; the joined texts follow on the next fill.
  PlotMsg_PlotExtension = "abc";
  // Only this refill rebuilds the texts that join in the extension; assigning
  // PlotMsg_PlotExtension alone leaves them as they were.
  PlotSetConstants();
  EXPECT_EQ(PlotMsg_InvalidPlotFile, "Invalid Chart in *.abc file");
  EXPECT_EQ(PlotDefaultFilterExtension(), "(*.abc)|*.abc");
  // Both the assignment and the refill are needed so that later tests see the kvc texts again.
  PlotMsg_PlotExtension = "kvc";
  PlotSetConstants();
}

// The ChartException is caught as platform::Exception, so the filled text is checked through both
// Message and what().
TEST(ChartException, CarriesTheFilledMessage) {
  try {
    throw ChartException(Format(PlotMsg_FieldNotFound, {"Sales"}));
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message, "Field Sales does not exist");
    EXPECT_STREQ(e.what(), "Field Sales does not exist");
  }
}

}  // namespace
