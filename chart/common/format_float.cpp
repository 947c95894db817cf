/*
 * Formats numbers for chart text with the separators in PlotFormatSettings. FormatFloat takes a
 * picture string through Parse, which splits it into ';' sections, turns each section into tokens
 * and sums the tokens into a Picture, caching the last few formats per thread. SectionOf picks a
 * section by the value's sign, and FormatSection rounds the value's shortest decimal digits and
 * lays them out among the literals. FloatToStr is the fallback for empty pictures, and Format
 * fills %s and %d directives from FormatArg values.
 */
#include "chart/common/format_float.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace chart {

TPlotFormatSettings PlotFormatSettings;

namespace {

struct Token {
  enum Kind { Literal, Digit, Point, Comma, Exponent } kind = Literal;
  std::string text;     // Literal
  bool zero = false;    // Digit: "0" rather than "#"
  bool always = false;  // Exponent: "E+" shows the sign of positive exponents too
  int expDigits = 0;    // Exponent: minimum digits
};

// Quoted text is kept whole with its quotes, so a ';' inside quotes does not split, and an
// unclosed quote runs to the end. Example: "0;(0)" gives "0" and "(0)", while an empty format
// gives one empty section.
std::vector<std::string> SplitSections(const std::string& format) {
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : format) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

Token Make(Token::Kind kind) {
  Token t;
  t.kind = kind;
  return t;
}

std::vector<Token> Tokenize(const std::string& s) {
  std::vector<Token> out;
  auto literal = [&out](const std::string& text) {
    // Consecutive literal characters and quoted runs merge into one token.
    if (out.empty() || out.back().kind != Token::Literal) out.push_back(Make(Token::Literal));
    out.back().text += text;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      const std::size_t end = s.find(c, i + 1);
      literal(s.substr(i + 1, (end == std::string::npos ? s.size() : end) - i - 1));
      // Jumps to the closing quote so that the loop's ++i steps past it; when the quote is
      // unclosed, i reaches the end.
      i = end == std::string::npos ? s.size() : end;
    } else if (c == '0' || c == '#') {
      out.push_back(Make(Token::Digit));
      out.back().zero = c == '0';
    } else if (c == '.') {
      out.push_back(Make(Token::Point));
    } else if (c == ',') {
      out.push_back(Make(Token::Comma));
    } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
      Token t = Make(Token::Exponent);
      t.text = std::string(1, c);
      t.always = s[i + 1] == '+';
      i += 2;
      while (i < s.size() && s[i] == '0') {
        ++t.expDigits;
        ++i;
      }
      // Steps back one so that the loop's ++i lands on the first character after the zeros.
      // Example: "E+00x" gives expDigits 2 and leaves x for the next round.
      --i;
      out.push_back(t);
    } else {
      literal(std::string(1, c));
    }
  }
  return out;
}

// The value's shortest decimal form: digits without leading zeros and the power of ten of the
// first digit. Zero gives empty digits.
void DecimalDigits(double v, std::string& digits, int& exponent) {
  digits.clear();
  exponent = 0;
  if (v == 0) return;
  char buf[64];
  // Example: 12.345 prints as "1.2345e+01", giving digits "12345" and exponent 1; 0.05 prints as
  // "5e-02", giving "5" and -2.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const std::string s(buf, r.ptr);
  const std::size_t e = s.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
  // std::from_chars rejects a leading '+', so it is skipped; a '-' is parsed as the sign.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Adds one unit at the last digit of num; returns true when it carried out of the front.
bool Increment(std::string& num) {
  // Example: "199" becomes "200" and returns false, while "99" becomes "00" and returns true,
  // leaving the caller to prepend a 1.
  for (std::size_t i = num.size(); i-- > 0;) {
    if (num[i] == '9') {
      num[i] = '0';
    } else {
      ++num[i];
      return false;
    }
  }
  return true;
}

struct Picture {
  int intMin = 0;  // "0" before the point
  int decMin = 0;  // "0" after the point
  int decMax = 0;  // "0" and "#" after the point
  bool grouping = false;
  bool scientific = false;
  bool expAlways = false;
  int expDigits = 0;
  std::string expLetter;
};

// Only the first exponent counts and everything after it is ignored. Integer digits count toward
// intMin from the first "0" on, so "#0#" needs two digits and "##0" needs one. decMin is the
// position of the last "0" after the point, so "0.#0" forces two places.
Picture Describe(const std::vector<Token>& tokens) {
  Picture p;
  bool afterPoint = false;
  for (const Token& t : tokens) {
    if (t.kind == Token::Exponent) {
      if (!p.scientific) {
        p.scientific = true;
        p.expAlways = t.always;
        p.expDigits = t.expDigits;
        p.expLetter = t.text;
      }
    } else if (p.scientific) {
      continue;
    } else if (t.kind == Token::Point) {
      afterPoint = true;
    } else if (t.kind == Token::Comma) {
      if (!afterPoint) p.grouping = true;
    } else if (t.kind == Token::Digit) {
      if (afterPoint) {
        ++p.decMax;
        if (t.zero) p.decMin = p.decMax;
      } else if (t.zero || p.intMin > 0) {
        ++p.intMin;
      }
    }
  }
  return p;
}

std::string Group(const std::string& intDigits) {
  std::string out;
  const std::size_t n = intDigits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A separator goes before every digit whose count to the end is a multiple of three, so
    // "1234567" gives 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += PlotFormatSettings.ThousandSeparator;
    out += intDigits[i];
  }
  return out;
}

// Integer and fraction digits of |v| rounded to decimals places.
void FixedDigits(double v, int decimals, std::string& intPart, std::string& frac) {
  std::string digits;
  int exponent = 0;
  DecimalDigits(std::fabs(v), digits, exponent);
  intPart.clear();
  frac.clear();
  if (!digits.empty()) {
    // Example: 12.345 (digits 12345, exponent 1) gives intPart "12" and frac "345"; 0.05 (exponent
    // -2) gives frac "05"; 1200 pads intPart to "1200".
    const int intCount = exponent + 1;
    if (intCount > 0) {
      for (int i = 0; i < intCount; ++i)
        intPart += i < static_cast<int>(digits.size()) ? digits[i] : '0';
      if (intCount < static_cast<int>(digits.size())) frac = digits.substr(intCount);
    } else {
      frac = std::string(static_cast<std::size_t>(-intCount), '0') + digits;
    }
  }
  if (static_cast<int>(frac.size()) > decimals) {
    // Rounds half up on the digit after the last kept place, working on |v|. A carry runs through
    // the integer part: 9.996 at two places becomes "10" and "00".
    const bool up = frac[decimals] >= '5';
    frac.resize(decimals);
    if (up) {
      std::string all = intPart + frac;
      if (Increment(all)) all.insert(all.begin(), '1');
      intPart = all.substr(0, all.size() - frac.size());
      frac = all.substr(all.size() - frac.size());
    }
  }
  while (intPart.size() > 1 && intPart[0] == '0') intPart.erase(0, 1);
  if (intPart == "0") intPart.clear();
}

std::string FormatSection(const std::vector<Token>& tokens, const Picture& p, double v,
                          bool& allZero) {
  std::string number;
  std::string exponentText;
  allZero = true;
  if (!p.scientific) {
    std::string intPart, frac;
    FixedDigits(v, p.decMax, intPart, frac);
    // Trailing zeros beyond decMin are dropped. With "0.0#", 2 gives "2.0" and 2.25 gives "2.25".
    while (static_cast<int>(frac.size()) > p.decMin && !frac.empty() && frac.back() == '0')
      frac.pop_back();
    if (static_cast<int>(frac.size()) < p.decMin) frac.append(p.decMin - frac.size(), '0');
    if (static_cast<int>(intPart.size()) < p.intMin)
      intPart.insert(0, static_cast<std::size_t>(p.intMin) - intPart.size(), '0');
    // allZero keeps FormatFloat from adding a minus sign when the value rounds to nothing, as
    // -0.001 does with "0.00".
    allZero = (intPart + frac).find_first_not_of('0') == std::string::npos;
    number = p.grouping ? Group(intPart) : intPart;
    if (!frac.empty()) number += PlotFormatSettings.DecimalSeparator + frac;
  } else {
    std::string digits;
    int exponent = 0;
    DecimalDigits(std::fabs(v), digits, exponent);
    std::string mant = digits.empty() ? std::string("0") : digits;
    // The mantissa keeps one digit before the point plus decMax after it. Example: 9.96 at one
    // place turns "99" into "10" and raises the exponent from 0 to 1.
    if (static_cast<int>(mant.size()) > p.decMax + 1) {
      const bool up = mant[p.decMax + 1] >= '5';
      mant.resize(p.decMax + 1);
      if (up && Increment(mant)) {
        mant.insert(mant.begin(), '1');
        mant.pop_back();
        ++exponent;
      }
    }
    std::string frac = mant.substr(1);
    while (static_cast<int>(frac.size()) > p.decMin && !frac.empty() && frac.back() == '0')
      frac.pop_back();
    if (static_cast<int>(frac.size()) < p.decMin) frac.append(p.decMin - frac.size(), '0');
    allZero = digits.empty();
    number = mant.substr(0, 1);
    if (!frac.empty()) number += PlotFormatSettings.DecimalSeparator + frac;
    // Example: an exponent of -7 with "E+00" gives "E-07"; an exponent of 3 gives "E3" with "E-0"
    // and "E+3" with "E+0".
    std::string e = PlotStr(std::abs(exponent));
    if (static_cast<int>(e.size()) < p.expDigits) e.insert(0, p.expDigits - e.size(), '0');
    exponentText = p.expLetter + (exponent < 0 ? "-" : (p.expAlways ? "+" : "")) + e;
  }
  // Literals before the first digit lead, the mantissa follows, then the rest in order.
  std::string out;
  bool placed = false;
  for (const Token& t : tokens) {
    if (t.kind == Token::Literal) {
      out += t.text;
    } else if (t.kind == Token::Exponent) {
      if (!placed) out += number;
      placed = true;
      out += exponentText;
      exponentText.clear();
    } else if (!placed) {
      out += number;
      placed = true;
    }
  }
  // A section with no number tokens, such as plain text, still writes the number at its end.
  if (!placed) out += number;
  return out;
}

}  // namespace

std::string PlotStr(long long value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

namespace {

// The section of the format that writes value.
std::size_t SectionOf(const std::vector<std::string>& sections, double value) {
  std::size_t use = 0;
  // The negative or zero section is used only when it exists and is non-empty; otherwise section 0
  // writes the value. Example: "0;(0)" writes -3 as "(3)" and 0 as "0".
  if (value < 0 && sections.size() > 1 && !sections[1].empty()) use = 1;
  if (value == 0 && sections.size() > 2 && !sections[2].empty()) use = 2;
  return use;
}

// A format taken apart: its sections, each as tokens and the picture they draw.
struct ParsedFormat {
  std::string format;
  std::vector<std::string> sections;
  std::vector<std::vector<Token>> tokens;
  std::vector<Picture> pictures;
};

// A chart writes its labels and marks through a few formats, value after value: each is taken
// apart once. The reference holds until the next call.
const ParsedFormat& Parse(const std::string& format) {
  constexpr std::size_t kKept = 4;
  // Once four formats are kept, each new one overwrites the slots in turn by insertion order,
  // however recently a slot was used.
  thread_local std::vector<ParsedFormat> kept;
  thread_local std::size_t next = 0;
  for (const ParsedFormat& p : kept)
    if (p.format == format) return p;
  ParsedFormat p{format, SplitSections(format), {}, {}};
  for (const std::string& section : p.sections) {
    p.tokens.push_back(Tokenize(section));
    p.pictures.push_back(Describe(p.tokens.back()));
  }
  if (kept.size() < kKept) return kept.emplace_back(std::move(p));
  ParsedFormat& slot = kept[next];
  next = (next + 1) % kKept;
  return slot = std::move(p);
}

}  // namespace

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  char buf[400];
  const double a = std::fabs(value);
  std::string mantissa, exponent;
  if (a >= 1e15 || a < 1e-5) {
    // Fourteen places after the first digit give 15 significant digits. atoi reparses the exponent
    // to drop its '+' and padding, so "1.50000000000000e-07" becomes "1.5" and "E-7".
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string text(buf, r.ptr);
    const auto e = text.find('e');
    mantissa = text.substr(0, e);
    exponent = "E" + std::to_string(std::atoi(text.c_str() + e + 1));
  } else {
    // The places are chosen so that 15 significant digits remain: 123.4 has a floor(log10) of 2,
    // so it gets 12 places.
    const int decimals = std::max(0, 14 - static_cast<int>(std::floor(std::log10(a))));
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    mantissa.assign(buf, r.ptr);
  }
  // Trailing zeros and a bare point are cut only when there is a point, so "100" keeps its zeros.
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  for (char& c : mantissa)
    if (c == '.') c = PlotFormatSettings.DecimalSeparator;
  return mantissa + exponent;
}

std::string FormatFloat(const std::string& format, double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const ParsedFormat& parsed = Parse(format);
  const std::size_t use = SectionOf(parsed.sections, value);
  // No picture to follow: the value as it is, not rounded to a whole number.
  if (parsed.sections[use].empty()) return FloatToStr(value);
  bool allZero = true;
  std::string text = FormatSection(parsed.tokens[use], parsed.pictures[use], value, allZero);
  // The negative section carries its own sign; "-0" is never shown.
  if (use == 0 && value < 0 && !allZero) text = "-" + text;
  return text;
}

int FormatFloatDecimals(const std::string& format, double value) {
  const ParsedFormat& parsed = Parse(format);
  const std::size_t use = SectionOf(parsed.sections, value);
  if (parsed.sections[use].empty()) return -1;
  const Picture& p = parsed.pictures[use];
  // Scientific pictures report -1 because their places count after the mantissa's first digit, not
  // after the value's point.
  return p.scientific ? -1 : p.decMax;
}

std::string FormatArg::Text() const {
  if (const auto* n = std::get_if<long long>(&value_)) return PlotStr(*n);
  return std::get<std::string>(value_);
}

std::string Format(const std::string& format, std::initializer_list<FormatArg> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A '%' as the last character is copied as it is.
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    const char d = format[i + 1];
    if (d == '%') {
      out += '%';
      ++i;
    } else if ((d == 's' || d == 'd') && next != args.end()) {
      out += next->Text();
      ++next;
      ++i;
    } else {
      // Unknown directives, and %s or %d past the last argument, keep the '%', and the next
      // character is copied on the following round.
      out += c;
    }
  }
  return out;
}

}  // namespace chart
