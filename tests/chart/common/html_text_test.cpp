// The HTML text renderer on a real canvas: what is drawn where, in which font and colour, how
// much room it takes, and that mark-up it cannot read is drawn as the text it is.
#include "chart/common/html_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "html_test_support.h"
#include "platform/vcl/picture.h"

using htmltest::HtmlScene;
namespace gdi = platform::gdi;
using platform::TColor;
using platform::TFontStyles;

namespace {

// One expected piece of text and the font it should be drawn in.
struct Want {
  // The defaults are the font the canvas starts with and gets back after each draw: 8 points, no
  // style, black, Liberation Sans. A piece listed with its text alone therefore expects the
  // caller's own font.
  Want(std::string text, int size = 8, TFontStyles style = {}, TColor color = platform::clBlack,
       std::string face = "Liberation Sans")
      : Text(std::move(text)), Size(size), Style(style), Color(color), Face(std::move(face)) {}
  std::string Text;
  int Size;
  TFontStyles Style;
  TColor Color;
  std::string Face;
};

// Shared style sets for the cases below. BI asks for both styles at once, as nested bold and
// italic tags produce.
const TFontStyles B{platform::fsBold};
const TFontStyles I{platform::fsItalic};
const TFontStyles BI{platform::fsBold, platform::fsItalic};

// Copies face, size, style and colour onto a font. The same Want then serves both to measure a
// piece and to build the font its drawing must match.
void Use(platform::TFont& f, const Want& w) {
  f.SetName(w.Face);
  f.SetSize(w.Size);
  f.SetStyle(w.Style);
  f.SetColor(w.Color);
}

// Checks a one-line text drawn at (x, y): the pieces stand side by side on a common bottom.
void ExpectLine(HtmlScene& s, const std::string& html, const std::vector<Want>& want) {
  // Each failure report names the markup that produced it.
  SCOPED_TRACE(html);
  std::vector<int> w, h;
  // The line is as tall as its tallest piece. Every piece is pushed down by the difference so all
  // end on one bottom. With heights 14 and 11, the 11-high piece is drawn at y 20 + 3.
  int tallest = 0;
  for (const Want& p : want) {
    // Each piece is measured in its own font. The sum of these widths gives each piece's x and the
    // line's extent.
    w.push_back(s.WidthIn(p.Text, [&](platform::TFont& f) { Use(f, p); }));
    h.push_back(s.HeightIn(p.Text, [&](platform::TFont& f) { Use(f, p); }));
    tallest = std::max(tallest, h.back());
  }
  s.Clear();
  chart::HtmlTextOut(s.canvas, 10, 20, html);
  const auto drawn = s.Texts();
  // ASSERT rather than EXPECT, because the loop below indexes drawn by the expected pieces.
  ASSERT_EQ(drawn.size(), want.size());
  int x = 10;
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].Text);
    platform::TFont f;
    Use(f, want[i]);
    // The expected font is turned into its LOGFONT so height and weight are compared in device
    // terms rather than points.
    const auto lf = f.ToLogFont();
    EXPECT_EQ(drawn[i].Text, want[i].Text);
    EXPECT_EQ(drawn[i].X, x);
    // The bottom-alignment rule from above: the tallest piece is drawn at y 20, shorter ones
    // lower.
    EXPECT_EQ(drawn[i].Y, 20 + tallest - h[i]);
    EXPECT_EQ(drawn[i].Font.Height, lf.Height);
    EXPECT_EQ(drawn[i].Font.Weight, lf.Weight);
    EXPECT_EQ(drawn[i].Font.Italic, lf.Italic);
    EXPECT_EQ(drawn[i].Font.Underline, lf.Underline);
    EXPECT_EQ(drawn[i].Font.StrikeOut, lf.StrikeOut);
    EXPECT_EQ(drawn[i].Font.FaceName, want[i].Face);
    EXPECT_EQ(drawn[i].Color, want[i].Color);
    x += w[i];
  }
  // The extent is the summed width (x has moved from 10) and the tallest piece's height.
  EXPECT_EQ(chart::HtmlTextExtent(s.canvas, html), (chart::THtmlSize{x - 10, tallest}));
  // The caller's font comes back unchanged.
  EXPECT_EQ(s.canvas.Font->GetSize(), 8);
  EXPECT_TRUE(s.canvas.Font->GetStyle() == TFontStyles{});
  EXPECT_EQ(s.canvas.Font->GetColor(), platform::clBlack);
}

}  // namespace

// Each markup is checked for its runs, their fonts and positions, and its extent. Adjacent text in
// an identical font merges into one run.
TEST(HtmlText, StylesSizesAndColours) {
  HtmlScene s;
  const TFontStyles none;
  const TFontStyles U{platform::fsUnderline};
  const TFontStyles S{platform::fsStrikeOut};
  // A colour given as #RRGGBB is stored with red in the low byte. So #102030 is expected as
  // 0x302010 and RED as 0x0000FF.
  const struct {
    std::string Html;
    std::vector<Want> Pieces;
  } cases[] = {
      {"Hello", {{"Hello"}}},
      {"<B>bold</B> plain", {{"bold", 8, B}, {" plain"}}},
      {"<i>it</i><U>u</U><strike>s</strike>", {{"it", 8, I}, {"u", 8, U}, {"s", 8, S}}},
      // Text that goes on in the same font is one run.
      {"<STRONG>s</STRONG><BOLD>t</BOLD>n", {{"st", 8, B}, {"n"}}},
      {"<B><I>bi</I>b</B>n", {{"bi", 8, BI}, {"b", 8, B}, {"n"}}},
      {"<B>x</>y", {{"x", 8, B}, {"y"}}},
      {"<B><I>a</>b</>c", {{"a", 8, BI}, {"b", 8, B}, {"c"}}},
      // Combined styles come back whole after a size change is closed.
      {"<B><I><BIG>x</BIG>y", {{"x", 10, BI}, {"y", 8, BI}}},
      {"<BIG></>x", {{"x"}}},
      // The token before "</>" pushed no font: the last style closes, the heading stays.
      {"<B><H1>x</>y", {{"x", 48, B}, {"y", 48, none}}},
      {"</>x", {{"x"}}},
      {"</B></FONT></SUB></SUPER></PRE>x", {{"x"}}},
      {"<BIG>a</BIG>b", {{"a", 10}, {"b"}}},
      {"<SMALL>a</SMALL>b", {{"a", 6}, {"b"}}},
      {"<H1>a</H1><H3>b</H3><h6>c</h6>d", {{"a", 48}, {"b", 24}, {"cd", 8}}},
      {"<FONT SIZE=+2>a</FONT><FONT SIZE=-1>b</FONT><FONT size=10>c</FONT>d",
       {{"a", 10}, {"b", 7}, {"c", 10}, {"d"}}},
      {"<FONT COLOR=RED>r</FONT><FONT COLOR=#102030>h</FONT><FONT COLOR=navy>n</FONT>k",
       {{"r", 8, none, 0x0000FF},
        {"h", 8, none, 0x302010},
        {"n", 8, none, platform::clNavy},
        {"k"}}},
      {"<FONT COLOR=clTeal>t</FONT><FONT COLOR=255>d</FONT><FONT color=\"lime\">l</FONT>",
       {{"t", 8, none, platform::clTeal}, {"d", 8, none, 0xFF}, {"l", 8, none, 0x00FF00}}},
      {"<FONT NAME=\"Liberation Serif\" SIZE=12 COLOR=BLUE WEIGHT=BOLD>a</FONT>b",
       {{"a", 12, B, 0xFF0000, "Liberation Serif"}, {"b"}}},
      {"<FONT FAMILY=Liberation Serif WEIGHT=normal>a</FONT>",
       {{"a", 8, none, platform::clBlack, "Liberation Serif"}}},
      // Sizes stay within 1000 points.
      {"<FONT SIZE=5000 COLOR=maroon>a</FONT>b", {{"a", 1000, none, platform::clMaroon}, {"b"}}},
      {"<PRE>code</PRE>x", {{"code", 8, none, platform::clBlack, "Courier New"}, {"x"}}},
      // A tag of another kind is text, measured with the text after it.
      {"<TD>x", {{"<TD>x"}}},
      {"a &lt;b&gt; &amp;&quot; &amp;lt; &copy;", {{"a <b> &\" &lt; &copy;"}}},
  };
  // ExpectLine sets no font of its own, so every case also checks that the previous one left the
  // canvas font as it found it.
  for (const auto& c : cases) ExpectLine(s, c.Html, c.Pieces);
}

// Breaks by <BR>, <p> or CR LF. A trailing break adds no line ("a<BR>" is one line). A leading one
// does ("<BR>a" is two, its text on the second).
TEST(HtmlText, LineBreaksAdvanceOneLineEachAndTheExtentSumsTheLines) {
  HtmlScene s;
  // The default font's line height. Every line here is one such line tall.
  const int fh = s.canvas.GetFontHeight();
  const int wa = s.canvas.TextWidth("a");
  const int wbb = s.canvas.TextWidth("bbb");
  const struct {
    std::string Html;
    // Ys counts lines, not pixels. The check multiplies by fh.
    std::vector<int> Ys;  // of each text drawn, from 0
    int Lines;
  } cases[] = {
      {"a<BR>bbb", {0, 1}, 2},     {"a\r\nbbb", {0, 1}, 2},     {"a<p>bbb", {0, 1}, 2},
      {"a<BR><BR>bbb", {0, 2}, 3}, {"a\r\n\r\nbbb", {0, 2}, 3}, {"<BR>a", {1}, 2},
      {"a<BR>", {0}, 1},           {"a\r\n<B>bbb", {0, 1}, 2},  {"a", {0}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Html);
    s.Clear();
    chart::HtmlTextOut(s.canvas, 10, 20, c.Html);
    const auto drawn = s.Texts();
    ASSERT_EQ(drawn.size(), c.Ys.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].X, 10);
      // Every line starts again at the left edge x 10.
      EXPECT_EQ(drawn[i].Y, 20 + c.Ys[i] * fh);
    }
    // The extent is as wide as the widest line. That is "bbb" whenever it appears, measured bold
    // if a <B> precedes it.
    const bool hasB = c.Html.find("bbb") != std::string::npos;
    const int width = hasB ? std::max(wa, s.WidthIn("bbb", c.Html.find("<B>") != std::string::npos
                                                               ? htmltest::Bold
                                                               : htmltest::Plain))
                           : wa;
    // Lines counts the trailing blank lines of "a<BR><BR>bbb" but not a final break, matching the
    // cases above.
    EXPECT_EQ(chart::HtmlTextExtent(s.canvas, c.Html), (chart::THtmlSize{width, c.Lines * fh}));
  }
  // Guarantees the max above really picks "bbb", so the widest-line rule is exercised.
  EXPECT_GT(wbb, wa);

  // Lines of different heights: the extent is their sum, and the second line starts below the
  // first one's tallest text.
  const auto h1 = [](platform::TFont& f) { f.SetSize(48); };
  // A 48-point line is taller than fh. The next line must start below it rather than one fh down.
  const int big = s.HeightIn("Big", h1);
  s.Clear();
  chart::HtmlTextOut(s.canvas, 0, 0, "<H1>Big</H1><BR>small<BR>end");
  const auto drawn = s.Texts();
  ASSERT_EQ(drawn.size(), 3u);
  // Line two starts at the first line's height, line three one default line further.
  EXPECT_EQ(drawn[1].Y, big);
  EXPECT_EQ(drawn[2].Y, big + fh);
  EXPECT_EQ(chart::HtmlTextExtent(s.canvas, "<H1>Big</H1><BR>small<BR>end"),
            (chart::THtmlSize{s.WidthIn("Big", h1), big + 2 * fh}));
  // Empty text takes no room at all, not one empty line.
  EXPECT_EQ(chart::HtmlTextExtent(s.canvas, ""), (chart::THtmlSize{0, 0}));
}

// Each case holds something the parser rejects: an unknown attribute or value, a malformed number,
// an unclosed tag or an attribute with no name. The whole string is then drawn once as literal
// text in the caller's font, even tags before the fault.
TEST(HtmlText, BadMarkupIsDrawnAsPlainText) {
  HtmlScene s;
  const std::string cases[] = {
      "a < b",
      "<FONT FACE=Arial>x</FONT>",
      "<FONT WEIGHT=HEAVY>x</FONT>",
      "<B><I><FONT WEIGHT=BOLD, ITALIC>x",
      "<FONT COLOR=#12>x",
      "<FONT COLOR=#GG0000>x",
      "<FONT COLOR=mauve>x",
      "<FONT SIZE=big>x",
      "<FONT SIZE=1e3>x",
      "<FONT SIZE=99999999999999999999>x",
      "<B>bold then <",
      "<CENTER><H1>a<BR>b</H1><FONT =1>c",
  };
  const int fh = s.canvas.GetFontHeight();
  for (const std::string& raw : cases) {
    SCOPED_TRACE(raw);
    s.Clear();
    chart::HtmlTextOut(s.canvas, 7, 9, raw);
    const auto drawn = s.Texts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Text, raw);
    EXPECT_EQ(drawn[0].X, 7);
    EXPECT_EQ(drawn[0].Y, 9);
    // Normal weight and the default height show that a <B> or <H1> ahead of the fault was not
    // applied.
    EXPECT_EQ(drawn[0].Font.Weight, 400);
    EXPECT_EQ(drawn[0].Font.Height, -11);
    // The extent is then plain-text measurement, but never less than one line high.
    EXPECT_EQ(chart::HtmlTextExtent(s.canvas, raw),
              (chart::THtmlSize{s.canvas.TextWidth(raw), std::max(fh, s.canvas.TextHeight(raw))}));
    EXPECT_TRUE(s.canvas.Font->GetStyle() == TFontStyles{});
    EXPECT_EQ(s.canvas.Font->GetSize(), 8);
  }
}

// Tags left open by one call must not carry into the state of the next call.
TEST(HtmlText, NothingBleedsFromOneTextIntoTheNext) {
  HtmlScene s;
  chart::HtmlTextOut(s.canvas, 0, 0, "<B><I><FONT COLOR=RED SIZE=20><SUB>x");
  // Only this call's tags count: bold plus two BIGs of two points each take 8 to 12, with nothing
  // left of the earlier red, italic, size 20 or subscript.
  EXPECT_EQ(chart::HtmlTextExtent(s.canvas, "<B><BIG><BIG>y").Width,
            s.WidthIn("y", [](platform::TFont& f) {
              f.SetStyle(B);
              f.SetSize(12);
            }));
  s.Clear();
  // The "</>" finds no style opened by this text.
  chart::HtmlTextOut(s.canvas, 5, 6, "</>y");
  const auto drawn = s.Texts();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].Text, "y");
  EXPECT_EQ(drawn[0].Y, 6);
  EXPECT_EQ(drawn[0].Font.Weight, 400);
  EXPECT_FALSE(drawn[0].Font.Italic);
  EXPECT_EQ(drawn[0].Font.Height, -11);
  EXPECT_EQ(drawn[0].Color, platform::clBlack);
}

// Each pop must restore the exact font height, not one recomputed from points.
TEST(HtmlText, SizesComeBackExactlyAfterAPop) {
  HtmlScene s;
  // A positive height (cell height) is a negative size; it must not be re-read as "minus".
  s.canvas.Font->SetHeight(20);
  chart::HtmlTextOut(s.canvas, 0, 0, "<FONT SIZE=+2>a</FONT>b<SMALL>c</SMALL>d<SUB>e</SUB>f");
  auto drawn = s.Texts();
  ASSERT_EQ(drawn.size(), 6u);
  // b, d and f follow a closed size change, a SMALL and a SUB, and each must be back at height 20.
  for (size_t i : {1u, 3u, 5u}) EXPECT_EQ(drawn[i].Font.Height, 20) << drawn[i].Text;
  EXPECT_NE(drawn[0].Font.Height, 20);
  EXPECT_EQ(s.canvas.Font->GetHeight(), 20);

  // SMALL past zero and back.
  s.canvas.Font->SetSize(2);
  s.Clear();
  chart::HtmlTextOut(s.canvas, 0, 0, "<SMALL><SMALL>a<BIG>b</BIG>c");
  drawn = s.Texts();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].Font.Height, drawn[2].Font.Height);
  EXPECT_GT(drawn[0].Font.Height, 0);
}

// Subscript and superscript runs, alignment of centred runs, the horizontal rule, and the canvas's
// own HTML hook.
TEST(HtmlText, SubscriptSuperscriptCentringRuleAndTheCanvasHook) {
  HtmlScene s;
  const int fh = s.canvas.GetFontHeight();
  // Sub- and superscript text is expected in a 4-point font, half the 8-point base.
  const auto small = [](platform::TFont& f) { f.SetSize(4); };
  const int fhSmall = s.HeightIn("W", small);
  const int h2 = s.HeightIn("2", small);
  const int hH = s.canvas.TextHeight("H");
  chart::HtmlTextOut(s.canvas, 10, 20, "H<SUB>2</SUB>O<SUPER>3</SUPER>");
  auto drawn = s.Texts();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].Y, 20);
  // The subscript first shares the line's bottom with "H", then drops by half the small font's
  // height.
  EXPECT_EQ(drawn[1].Y, 20 + hH - h2 + fhSmall / 2);  // stands half its height below the line
  EXPECT_EQ(drawn[2].Y, 20);
  EXPECT_EQ(drawn[3].Y, 20);  // its top with the line's top
  EXPECT_EQ(drawn[1].Font.Height, -5);
  EXPECT_EQ(drawn[2].Font.Height, -11);
  // The dropped subscript deepens the line by that same half height.
  EXPECT_EQ(chart::HtmlTextExtent(s.canvas, "H<SUB>2</SUB>O").Height, fh + fhSmall / 2);

  // A centred run is centred in the text's box (its widest line), after what stands before it;
  // the box starts at, is centred on or ends at x 100 by the alignment. The texts' starts:
  const int wab = s.canvas.TextWidth("ab"), wx = s.canvas.TextWidth("x");
  // Under TA_CENTER each line is centred on x by its own width. So the first line of case five,
  // "x" then "ab", starts at c0 and "ab" right after "x".
  const int wl = s.canvas.TextWidth("a longer line"), c0 = 100 - (wx + wab) / 2;
  // Each entry gives the alignment, the markup, the expected left start of each drawn text, and
  // the extent width. For example, with TA_LEFT a centred "ab" over "a longer line" starts (wl -
  // wab) / 2 inside the box that begins at 100.
  const std::tuple<unsigned, std::string, std::vector<int>, int> centring[] = {
      {gdi::TA_LEFT, "<CENTER>ab</CENTER>", {100}, wab},
      {gdi::TA_LEFT, "<CENTER>ab</CENTER><BR>a longer line", {100 + (wl - wab) / 2, 100}, wl},
      {gdi::TA_LEFT, "x<CENTER>ab</CENTER><BR>ab", {100, 100 + wx, 100}, wx + wab},
      {gdi::TA_CENTER, "<CENTER>ab</CENTER>", {100 - wab / 2}, wab},
      {gdi::TA_CENTER, "x<CENTER>ab<BR>a longer line", {c0, c0 + wx, 100 - wl / 2}, wl},
      {gdi::TA_RIGHT, "ab<BR>a longer line", {100 - wab, 100 - wl}, wl},
  };
  for (const auto& [align, html, want, width] : centring) {
    SCOPED_TRACE(html);
    // Clears the record, sets the alignment, then draws at x 100.
    s.Clear(), s.canvas.SetTextAlign(align), chart::HtmlTextOut(s.canvas, 100, 20, html);
    std::vector<int> starts;
    for (const auto& d : s.Texts())  // drawn from x less the width, or half of it, or x
      starts.push_back(d.X - s.canvas.TextWidth(d.Text) / (align == gdi::TA_CENTER ? 2 : 1) *
                                 (align != gdi::TA_LEFT));
    EXPECT_EQ(starts, want);
    EXPECT_EQ(chart::HtmlTextExtent(s.canvas, html).Width, width);
  }
  // Later checks expect left-aligned drawing again.
  s.canvas.SetTextAlign(gdi::TA_LEFT);

  // The rule takes a line of its own.
  s.Clear();
  chart::HtmlTextOut(s.canvas, 10, 20, "a<HR>b");
  drawn = s.Texts();
  ASSERT_EQ(drawn.size(), 2u);
  // The rule fills the second line, so "b" goes on the third.
  EXPECT_EQ(drawn[1].Y, 20 + 2 * fh);
  const auto lines = s.Calls("LineTo");
  ASSERT_EQ(lines.size(), 1u);
  // The rule runs 100 pixels from x 10 to 110 along the top of the second line. Its width is also
  // the extent width below.
  EXPECT_EQ(lines[0].Args, (std::vector<int>{110, 20 + fh}));
  EXPECT_EQ(lines[0].Pen.Color, 0x808080);
  EXPECT_EQ(s.Calls("MoveToEx").at(0).Args.at(0), 10);
  EXPECT_EQ(chart::HtmlTextExtent(s.canvas, "a<HR>b"), (chart::THtmlSize{100, 3 * fh}));

  // The canvas draws HTML through the renderer with no further set-up.
  EXPECT_EQ(chart::PlotHtmlTextOut, &chart::HtmlTextOut);
  s.Clear();
  s.canvas.TextOut(3, 4, "<B>x</B>y", true);
  drawn = s.Texts();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].Font.Weight, 700);
  EXPECT_EQ(drawn[1].Text, "y");
  EXPECT_EQ(drawn[1].Font.Weight, 400);
}

namespace {

// A 24-bit BMP file image, every pixel one colour.
std::string Bmp(int w, int h, TColor c) {
  // BMP rows are padded to a multiple of 4 bytes. A width of 4 gives 12 bytes a row, a width of 5
  // gives 15 rounded up to 16.
  const int row = (w * 3 + 3) / 4 * 4;
  // 54 bytes of headers (14 file, 40 info) come before the pixels.
  const int size = 54 + row * h;
  std::string b(size, '\0');
  const auto put = [&](int at, int v, int n) {
    // Writes v little-endian over n bytes, as the BMP header fields are stored.
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, w, 4);
  // A positive height means rows stored bottom-up. For a single colour, the order does not matter.
  put(22, h, 4);
  put(26, 1, 2);
  // 24 bits a pixel, three bytes each, with no palette.
  put(28, 24, 2);
  put(34, row * h, 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int at = 54 + y * row + x * 3;
      // BMP pixels are blue, green, red. TColor holds red in its low byte, so bits 16 to 23 (blue)
      // are written first.
      b[at] = static_cast<char>((c >> 16) & 0xFF);
      b[at + 1] = static_cast<char>((c >> 8) & 0xFF);
      b[at + 2] = static_cast<char>(c & 0xFF);
    }
  return b;
}

// Resets the global image hooks when the test ends, even after a failed ASSERT, so later tests
// start with none.
struct Hooks {
  ~Hooks() {
    chart::GraphicFileExtension = nullptr;
    chart::GraphicDownload = nullptr;
  }
};

}  // namespace

TEST(HtmlText, ImagesAndPlaceholders) {
  HtmlScene s;
  Hooks reset;
  const int fh = s.canvas.GetFontHeight();
  // No source: nothing drawn, nothing moved.
  chart::HtmlTextOut(s.canvas, 10, 20, "<IMG WIDTH=20 HEIGHT=10>x");
  ASSERT_EQ(s.Texts().size(), 1u);
  EXPECT_EQ(s.Texts()[0].X, 10);
  EXPECT_TRUE(s.Calls("Rectangle").empty());

  // No hooks, a failed download, a hook that throws: a placeholder of the image's size, drawn
  // where the image would be; x and y stay.
  const std::vector<std::function<void()>> setUps = {
      [] {},
      [] {
        chart::GraphicFileExtension = [](const std::string&) {
          return std::make_unique<platform::TBitmap>();
        };
        // A non-zero return from the download is treated as failure here, since a placeholder is
        // expected.
        chart::GraphicDownload = [](const std::string&, std::string&) { return 1; };
      },
      [] { chart::GraphicDownload = [](const std::string&, std::string&) -> int { throw 5; }; },
      [] {
        // The download succeeds, but its bytes cannot be read as an image.
        chart::GraphicDownload = [](const std::string&, std::string& bytes) {
          bytes = "not an image";
          return 0;
        };
      },
  };
  for (size_t i = 0; i < setUps.size(); ++i) {
    SCOPED_TRACE(i);
    // The set-ups add to each other: the third keeps the extension hook from the second, replacing
    // only the download.
    setUps[i]();
    s.Clear();
    chart::HtmlTextOut(s.canvas, 10, 20, "<IMG SRC=\"pic.bmp\" WIDTH=20 HEIGHT=30>x");
    const auto rects = s.Calls("Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    // The placeholder is 20 by 30 at the drawing origin, from (10, 20) to (30, 50).
    EXPECT_EQ(rects[0].Args, (std::vector<int>{10, 20, 30, 50}));
    EXPECT_EQ(rects[0].Pen.Color, platform::clRed);
    EXPECT_EQ(rects[0].Brush.Color, platform::clWhite);
    EXPECT_EQ(s.Calls("LineTo").size(), 2u);
    const auto drawn = s.Texts();
    ASSERT_EQ(drawn.size(), 1u);
    // Unlike a loaded image, the placeholder does not move the text that follows.
    EXPECT_EQ(drawn[0].X, 10);
    EXPECT_EQ(drawn[0].Y, 20);
    // A failed image also adds nothing to the extent.
    EXPECT_EQ(chart::HtmlTextExtent(s.canvas, "<IMG SRC=a.bmp>x"),
              (chart::THtmlSize{s.canvas.TextWidth("x"), fh}));
  }
  EXPECT_EQ(chart::HtmlTextExtent(s.canvas, "<IMG SRC=a.bmp>"), (chart::THtmlSize{0, 0}));

  // A loaded image is drawn at its own size, or stretched to the size asked for, and moves
  // what follows right by its width and down by its height.
  std::string asked;
  // Records the extension the renderer asks a graphic for. "dir.x/pic.bmp" must yield "BMP": the
  // dot in the directory is not taken, and the result is upper-cased.
  chart::GraphicFileExtension = [&](const std::string& ext) {
    asked = ext;
    return std::make_unique<platform::TBitmap>();
  };
  chart::GraphicDownload = [](const std::string&, std::string& bytes) {
    // A 4 by 3 all-blue bitmap, so the pixels show where each image landed.
    bytes = Bmp(4, 3, platform::clBlue);
    return 0;
  };
  s.Clear();
  chart::HtmlTextOut(s.canvas, 100, 100, "<IMG SRC=\"dir.x/pic.bmp\">x<IMG SRC=p.bmp WIDTH=8>");
  EXPECT_EQ(asked, "BMP");
  // The image covers 100..103 by 100..102 and nothing to its left or above.
  EXPECT_EQ(s.Pixel(100, 100), platform::clBlue);
  EXPECT_EQ(s.Pixel(103, 102), platform::clBlue);
  EXPECT_EQ(s.Pixel(100, 99), platform::clWhite);
  EXPECT_EQ(s.Pixel(99, 100), platform::clWhite);
  const int wx = s.canvas.TextWidth("x");
  // The second image starts after the text at 104 + wx and is stretched to 8 columns, so its last
  // column is 7 further on.
  EXPECT_EQ(s.Pixel(104 + wx + 7, 103), platform::clBlue);
  EXPECT_EQ(s.Pixel(104 + wx + 8, 103), platform::clWhite);
  EXPECT_EQ(s.Pixel(104 + wx, 102), platform::clWhite);
  ASSERT_EQ(s.Texts().size(), 1u);
  // The first image pushed the text right by its width 4 and down by its height 3.
  EXPECT_EQ(s.Texts()[0].X, 104);
  EXPECT_EQ(s.Texts()[0].Y, 103);
  const struct {
    std::string html;
    chart::THtmlSize extent;
  } extents[] = {{"<IMG SRC=a.bmp>", {4, 3}},
                 {"<IMG SRC=\"dir.x/pic.bmp\">x<IMG SRC=p.bmp WIDTH=8>", {4 + wx + 8, fh + 6}},
                 {"<IMG SRC=a.bmp><BR>x", {std::max(4, wx), 3 + 2 * fh}}};
  for (const auto& e : extents)
    EXPECT_EQ(chart::HtmlTextExtent(s.canvas, e.html), e.extent) << e.html;
}

// Random token soup must give a non-negative extent and leave the canvas font unchanged.
TEST(HtmlText, RandomMarkupNeverBreaksTheCanvas) {
  HtmlScene s;
  // The parts mix whole tags with fragments: an open "<", an unterminated "<FONT ", empty
  // attribute values, a lone quote, bare ampersands, and oversized sizes and widths.
  const std::vector<std::string> parts = {"<",
                                          ">",
                                          "</>",
                                          "<B>",
                                          "</B>",
                                          "<I>",
                                          "</I>",
                                          "<BIG>",
                                          "</BIG>",
                                          "<SMALL>",
                                          "<SUB>",
                                          "</SUB>",
                                          "<SUPER>",
                                          "</SUPER>",
                                          "<H1>",
                                          "<H4>",
                                          "</H1>",
                                          "<PRE>",
                                          "</PRE>",
                                          "<CENTER>",
                                          "</CENTER>",
                                          "<FONT SIZE=+300>",
                                          "<FONT SIZE=-40 COLOR=#FF0000>",
                                          "</FONT>",
                                          "<FONT WEIGHT=BOLD>",
                                          "<FONT ",
                                          "<FONT =>",
                                          "<FONT SIZE=>",
                                          "<HR>",
                                          "<BR>",
                                          "<P>",
                                          "\r\n",
                                          "\r",
                                          "<IMG SRC=a.png WIDTH=99999999999>",
                                          "<IMG >",
                                          "<IMG SRC=\">",
                                          "&amp;",
                                          "&lt",
                                          "&",
                                          "text",
                                          " ",
                                          "=",
                                          "\"",
                                          "<U>",
                                          "<STRIKE>",
                                          "<TD>"};
  // A fixed seed makes any failing text reproducible. The trace also prints it.
  std::mt19937 rng(20261209);
  std::uniform_int_distribution<size_t> pick(0, parts.size() - 1);
  // Up to 24 parts per text. A length of zero tests the empty string too.
  std::uniform_int_distribution<int> len(0, 24);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 1500; ++i) {
    std::string text;
    for (int n = len(rng); n > 0; --n) {
      text += parts[pick(rng)];
      // Every seventh count adds one random byte, which may be zero or above 127.
      if (n % 7 == 0) text += static_cast<char>(byte(rng));
    }
    SCOPED_TRACE(text);
    const chart::THtmlSize size = chart::HtmlTextExtent(s.canvas, text);
    EXPECT_GE(size.Width, 0);
    EXPECT_GE(size.Height, 0);
    s.Clear();
    chart::HtmlTextOut(s.canvas, 5, 5, text);
    // After every draw, height, face and style must be the caller's again.
    EXPECT_EQ(s.canvas.Font->GetHeight(), -11);
    EXPECT_EQ(s.canvas.Font->GetName(), "Liberation Sans");
    ASSERT_TRUE(s.canvas.Font->GetStyle() == TFontStyles{});
  }
}
